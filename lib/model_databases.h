#pragma once
// The model databases, made from the text files of the models folder: one schema file per
// database kind and the reference rows of each of its tables.

#include <QString>
#include <QStringList>

namespace varto {

// The kinds, as the schema files are named: COMMON, P001, UserActions, YPPOBOOK, Ttable, TEMPLATE.
QStringList ModelDatabaseKinds();

// Where the database of a kind lies in a data folder, relative to it and with "/" between folder
// and file: "COMMON.MDB", "P001.MDB", "UserActions.MDB", "YPPOBOOK.MDB", "SCRAP/Ttable.mdb",
// "REPORTS/TEMPLATE.MDB". The file names are the ones outside programs and back-ups look for.
QString ModelDatabasePlace(const QString &kind);

// The model database files that a new version ships beside its programs for the upgrade program,
// one per kind that an installation's databases are brought to: P001 "Pmodel.mdb" (every branch
// database and year archive), COMMON "Cmodel.mdb", TEMPLATE "Tmodel.mdb", YPPOBOOK
// "YPPOBOOK_MODEL.MDB". Plain files of structure and reference rows, nothing personal.
QStringList UpgradeModelKinds();
QString UpgradeModelFileName(const QString &kind);

// The models folder: $VARTO_MODELS_DIR when set, else "models" beside the program, else the
// source tree's models folder that the build names.
QString ModelsFolder();

// Creates the database of a kind at targetPath (which must not exist) from the models folder:
// the schema, then every row file of rows/<kind>/ in name order, in one transaction. Raises
// platform::Error when a file is missing or a statement fails.
void ModelDatabaseBuild(const QString &kind, const QString &targetPath, bool encrypted = true,
                        const QString &modelsFolder = QString());

}  // namespace varto
