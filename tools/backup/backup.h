#pragma once
// The folder back-up program's work, without windows: the command line, the remembered target
// folder, the log, sizes and free space, the copy into a dated folder of the target and the
// removal of the oldest copies.
//
// A copy grows under a hidden name in the target and takes its dated name "YYYY_MM_DD-HH.NN"
// only when it is whole; a second copy of the same minute gets "_2", "_3", ... behind that name,
// never the folder of the first. Databases are copied through the engine's online back-up (one
// moment of the file, keyed as the original, while main programs go on writing), other files as
// they are; the open-lock sidecars, rollback journals and the instance registry are not copied.
// Only folders named as copies count as copies: other folders of the target are never removed.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace pakfold {

inline constexpr char kProgramTitle[] = "Pakfold";
inline constexpr char kLogFileName[] = "Pakfold.log";
inline constexpr char kSeparatorLine[] = "-----------------------------------------------";

// What the command line names: the title of the back-up set and the source folder.
struct BackUpVars {
    QString commandLine;
    QString title;
    QString sourceFolder;
    QString iniPath;  // the remembered target folder of this title
};

// "<title> - Αντίγραφα ασφαλείας".
QString WindowCaption(const QString &title);
// The INI file of a title in the program folder: "Pakfold-<title>.INI", the title made safe
// for a file name.
QString IniPathOf(const QString &title);

// Reads the command line (exactly two fields separated by "|", each trimmed). A bad line gets
// its message and log lines and gives nothing: the program then ends.
std::optional<BackUpVars> SetVars(const QString &commandLine);
// The start: logs it, reads the command line (SetVars) and logs that it was read; nothing when
// the line is bad.
std::optional<BackUpVars> PakfoldStart(const QString &commandLine);
// The stored target folder of the INI file; "" when there is none.
QString StoredTargetRead(const BackUpVars &vars);
// Writes the target folder as the INI file's whole content; false when it could not be written.
bool StoredTargetWrite(const BackUpVars &vars, const QString &targetFolder);

// The folder browser for the target: the chosen path, "" when the operator cancels.
QString FolderSelect();

// Appends "dd/mm/yyyy HH:NN:SS; " + text to the log in the program folder; false when the file
// cannot be written. Never raises.
bool BackUpLogWrite(const QString &text);

// With available: the space free for this user on the file system that holds path; else with
// totalSize: that file system's size; else the total size of the files under the folder path.
// Bytes, or megabytes when asked. -1 after a message when the size cannot be read.
double DiskOrFolderSize(const QString &path, bool totalSize, bool available, bool inMegabytes);

// Where the free space of a target comes from (tests put a disk of the size they need); nullptr
// puts back the file system's. Returns the previous one.
using FreeSpaceReader = std::function<double(const QString &path)>;
FreeSpaceReader SetFreeSpaceReader(FreeSpaceReader reader);

// The results of BackUpMake.
enum BackUpResult {
    BackUpWhole = -1,  // the copy is made and every file of it checked
    BackUpSizesDiffer = 1,  // the copy is made, but a file of it differs from its source
    BackUpNotMade = 0,  // too little space, or the copy failed (nothing of it is left)
};

// The name of the copy folder made at that time.
QString CopyFolderName(const QDateTime &time);
// Whether a folder name has the form of a copy folder (with or without its "_n" suffix).
bool IsCopyFolderName(const QString &name);

// Copies the source folder into a new copy folder of the target (see above) and removes the
// oldest copies when the copy is whole. Messages and log lines as the operator sees them.
int BackUpMake(const BackUpVars &vars, const QString &targetFolder);

// The number of copies that the free space allows: free / 2 / size, rounded halfway to even,
// at most 365; 0 for a source of size 0 (no number can be told).
int AllowedCopies(double freeSpace, double sourceSize);
// Removes the oldest copy folders of the target beyond the allowed number, only when there are
// more than that and more than one. A source of size 0 removes nothing.
void OldCopiesRemove(double freeSpace, double sourceSize, const QString &targetFolder);
// The sub-folder of folder changed longest ago (the first found wins a tie), with its path or as
// its bare name; "" when folder does not exist or has none. With copiesOnly, only copy folders.
QString OldestSubfolderGet(const QString &folder, bool withPath, bool copiesOnly = false);

}  // namespace pakfold
