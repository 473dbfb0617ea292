#pragma once
// The set-up program's changes to an installation, without windows: the back-up of the installed
// version and the copy of the update medium's folders into the program and data folders. Every
// step writes its lines through the log function it is given (the window's LogLine).

#include <QString>
#include <functional>
#include <optional>

namespace novamo {

using LogFunction = std::function<void(const QString &line)>;

// The installation as the window found it.
struct InstallTarget {
    QString record;  // the installation record (EXEName;FolderPath;Version;LU)
    QString programFolder;
    QString dataFolder;
    bool dataElsewhere = false;  // DBPATH.TXT names an existing folder
};

// What the operator chose.
struct CopyChoices {
    bool central = true;  // the central (or only) computer; false: a terminal
    bool newVersion = true;
    bool add = true;
    bool classChange = true;
};

// Copies the files that lie directly in sFromFolder into sDestDir (made first, one level, when
// bCreateDestinationFolder), each over a file of that name, in name order: a name that matches
// sExcludeFilesLike ("*.config", any letter case; "" excludes nothing) is logged "Εξαίρεση
// αντιγραφής <from>/<name> στο <to>/<name>" and left, every other is logged "Αντιγραφή αρχείου
// ...". A copy grows under a temporary name and is renamed over its target (a read-only target
// too); it keeps the medium file's execute bits, is writable by its owner and readable by the
// group. A relative sFromFolder is looked for in the current folder, names in any letter case; a
// source folder the medium does not have is logged and passed over. False at the first failure,
// after the line "Copy folder Error <number> <description>".
bool CF(const QString &sFromFolder, const QString &sDestDir, bool bCreateDestinationFolder,
        const QString &sExcludeFilesLike, const LogFunction &log);
// As CF without exclusion, except that a file the target holds already is passed over, with no
// line.
bool CFPreserveFiles(const QString &sFromFolder, const QString &sDestDir, bool bCreateDestinationFolder,
                     const LogFunction &log);
// The path when neither a folder nor a file has it, else the first free one with "(n)" put
// before its last "." (MyData.old, MyData(1).old, MyData(2).old ...).
QString FolderNewNameIfExist(const QString &path);
// Writes the data folder, escaped for XML, in place of every "@MDBDBPATH@" of the e-invoice
// sender's configuration; the file is rewritten through a temporary file and a rename, so a
// failed write leaves it as it was. False when it could not be written.
bool SenderConfigurationWrite(const QString &configPath, const QString &dataFolder);

// Copies the installed version into a dated back-up folder; the folder, or nothing when the
// back-up failed (its line logged and shown): the run then stops before anything is copied.
std::optional<QString> VersionBackUp(const InstallTarget &target, const LogFunction &log);

// Copies the medium's folders into the installation as the choices say; false when a copy
// failed (its lines logged): the run then stops and the main program is not started.
bool UpdateFilesCopy(const QString &mediumFolder, const InstallTarget &target, const CopyChoices &choices,
                     const LogFunction &log);

}  // namespace novamo
