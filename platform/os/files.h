#pragma once
// File-system work as the programs expect it from their original platform: Windows-style name
// patterns, the hidden and system attributes, copies that replace a file without ever losing it,
// new files that two programs can never both create, and the mounted volumes.
//
// Attributes on Linux: a name that begins with "." is hidden; an entry that is neither a regular
// file nor a folder (socket, pipe, device) counts as a system entry.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::os {

// Stored paths carry "\" between folder and file; the file system wants "/".
QString nativePath(const QString &path);
// The folder part and the name part of a path ("/" or "\" separated); the folder keeps no
// trailing separator, except the root "/".
QString folderPart(const QString &path);
QString namePart(const QString &path);
// The position of the last "/" or "\" of a path; -1 when it has none.
qsizetype lastSeparator(const QString &path);
// Joins a folder and a name with one "/".
QString joinPath(const QString &folder, const QString &name);

bool hasWildcards(const QString &name);
// Windows name matching: "*" any run, "?" one character, letters compared without regard to
// case; "*.*" matches every name, also names without a dot.
bool wildcardMatch(const QString &pattern, const QString &name);
bool isHiddenName(const QString &name);

// Attribute bits of a listing, as the Windows listing numbers them.
enum ListAttribute { ListHidden = 2, ListSystem = 4, ListFolders = 16 };

struct DirEntry {
    QString name;
    bool folder = false;
    bool hidden = false;
    bool system = false;
};

// The entries of a folder whose names match the pattern, sorted by name without regard to case.
// Ordinary files always come; hidden, system and folder entries only when the mask asks for them
// (a hidden folder needs both bits). "." and ".." never come.
QList<DirEntry> listFolder(const QString &folder, const QString &pattern, int mask);

// Copies source over target: the copy is written to a temporary file in the target's folder and
// renamed over the target only once it is complete, so a failed copy leaves the old target as it
// was. The new target takes the source's permissions and modification time. A read-only target is
// replaced as well.
bool copyFileReplacing(const QString &source, const QString &target, QString *error = nullptr);

// A new, empty file beside `path` under a hidden name of its own (".<name>.<random>"), for a file
// that is written whole before renameOver puts it in the place of `path`; "" when the folder
// takes no file (then `error`, when given, says why).
QString temporaryFileBeside(const QString &path, QString *error = nullptr);
// Renames the complete temporary file over `path` (one step: `path` is the old file or the new
// one, never a part). On failure the temporary file is removed, `path` stays as it was and
// `error`, when given, says why.
bool renameOver(const QString &temporary, const QString &path, QString *error = nullptr);

enum class CreateResult { Created, Exists, Failed };
// Creates an empty file only when no entry of that name exists (one atomic step).
CreateResult createNewFile(const QString &path);
// Renames a file or folder to a name that no entry has yet, in one atomic step: Exists when the
// name is taken (also by an empty folder, which a plain rename would replace); Failed, with
// `error` when given, for any other reason. The entry keeps its old name unless Created.
CreateResult renameToNewName(const QString &from, const QString &to, QString *error = nullptr);

// Appends bytes in one write with the file opened for appending (created when missing), so that
// lines appended by several programs at once never interleave. Whole or nothing: when the disk
// cannot take all of them, the part written is cut off again and the result is false.
bool appendToFile(const QString &path, const QByteArray &bytes);
// Writes bytes from the start of the file (created when missing) without cutting it first; also
// works on device files such as printer ports.
bool writeAtStart(const QString &path, const QByteArray &bytes);

// Drive types as the Windows file system object numbers them.
enum class DriveType { Unknown = 0, Removable = 1, Fixed = 2, Network = 3, CdRom = 4, RamDisk = 5 };

struct Volume {
    QString rootPath;
    QString label;
    DriveType type = DriveType::Unknown;
    bool ready = false;
};
QList<Volume> mountedVolumes();
// The kind of a mounted file system, from its type ("ext4", "cifs", "tmpfs", ...) and its device
// ("/dev/sda1"): a device whose disk says it is removable is Removable.
DriveType driveTypeOf(const QString &fileSystemType, const QString &device);

// The path of a name stored in the data (a picture, a template) inside its folder: "" when the
// name is absolute or climbs out of the folder with "..", so stored data never reaches other files.
QString pathInFolder(const QString &folder, const QString &storedName);

// A file name of a folder itself, as a stored name of a database must be: not empty, no folder
// part (either separator), not "." or "..", no NUL.
bool isPlainFileName(const QString &name);

// The file version of a program as Windows programs carry it in their version resource
// ("major.minor.build.revision"); "" for a file without one (Linux programs have none).
QString fileVersion(const QString &path);

}  // namespace platform::os
