#pragma once
// A new data folder made from the model databases: every database of the folder, encrypted with
// the installation password, the folders of its layout and the first operator. The data-folder
// command (VartoNewData) and the test fixtures make their folders through it.

#include <QString>
#include <QStringList>

namespace varto {

// The folders of a data folder that an installation delivers and the main program never makes:
// PICT, REPORTS (with TEMPLATE.MDB) and SCRAP (with Ttable.mdb).
QStringList DataFolderDeliveredFolders();
// The folders that the main program makes at every start when they are missing, in the order it
// makes them (GENF before its subfolders).
QStringList DataFolderPreparedFolders();

// Makes sure the installation has its database password and its access-code key: an installation
// without a password gets a random one, and its key unless it has one. Raises platform::Error when
// the installation settings cannot be read or written, and when they hold a password but no key
// (a new key would void every stored access code).
void InstallationSecretsEnsure();

// The first operator of a new data folder: an administrator, whose access code is stored only as
// its keyed hash.
struct FirstOperator {
    QString name;
    QString accessCode;
};

// Creates the data folder (or fills an existing one that holds no database of the system): the
// installation secrets when missing, the folders of the layout, every model database at its place
// (ModelDatabasePlace), encrypted, and the first operator in USERS. Raises platform::Error when the
// folder already holds a database of the system, when the operator's name or code is empty, or
// when a folder or file cannot be made; databases made before the failure are removed again.
void NewDataFolderCreate(const QString &folder, const FirstOperator &firstOperator,
                         const QString &modelsFolder = QString());

}  // namespace varto
