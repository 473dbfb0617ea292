#pragma once
// An installation as the side programs find it, under a folder of the test:
//   - the machine-scope record of "Varto 2000" in the registry stand-in, naming the program folder;
//   - the program folder "<root>/PROGRAM FILES/VARTO 2000" holding an executable "Varto2000";
//   - the data folder "DB" in it, made as VartoNewData makes one (every database of the models,
//     encrypted, and the first operator);
//   - the working folder "<root>/work" with the model files of the build (Pmodel.mdb, Cmodel.mdb,
//     Tmodel.mdb, YPPOBOOK_MODEL.MDB), where an upgrade program starts.
// The registry root and the installation password are the test's own (DbTest sets them).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// The environment of a side program run with that program folder: the test's registry root,
// VARTO_PROGRAM_FOLDER, offscreen windows, and the test script when given.
QProcessEnvironment SideProgramEnvironment(const QString &programFolder, const QString &scriptPath = QString());

class FakeInstallation {
public:
    struct Options {
        bool registryRecord = true;  // false: only the drive walk finds the installation
        bool models = true;  // false: the working folder starts without model files
    };
    explicit FakeInstallation(const QString &root) : FakeInstallation(root, Options()) {}
    FakeInstallation(const QString &root, Options options);

    QString root;
    QString programFolder;
    QString dataFolder;
    QString workFolder;

    // A file of the data folder ("COMMON.MDB", "REPORTS/TEMPLATE.MDB").
    QString data(const QString &name) const;
    // The model files of the build, copied into the working folder ("" names all four).
    static QStringList modelFileNames();
    void copyModels(const QStringList &names = modelFileNames()) const;
    // The folder where the build put the programs (and their model files).
    static QString binFolder();

    // The environment of a side program run on this installation from its working folder (the
    // program folder of the side program): the test's registry root, VARTO_PROGRAM_FOLDER, and
    // the test script when given.
    QProcessEnvironment environment(const QString &scriptPath = QString()) const;
};

}  // namespace testsupport
