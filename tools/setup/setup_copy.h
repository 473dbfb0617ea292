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

// Copies the installed version into a dated back-up folder; the folder, or nothing when the
// back-up failed (its line logged and shown): the run then stops before anything is copied.
std::optional<QString> VersionBackUp(const InstallTarget &target, const LogFunction &log);

// Copies the medium's folders into the installation as the choices say; false when a copy
// failed (its lines logged): the run then stops and the main program is not started.
bool UpdateFilesCopy(const QString &mediumFolder, const InstallTarget &target, const CopyChoices &choices,
                     const LogFunction &log);

}  // namespace novamo
