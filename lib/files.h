#pragma once
// File and folder procedures that every program uses. Paths may be written with "\" or "/";
// paths made here use "/". Text files are single-byte Windows Greek with CR LF line ends.
// Nothing here shows a message except TextRead, and only TextRead raises errors; the others
// report failure by their result.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>

namespace varto {

using platform::Variant;

// True for an ordinary file (hidden ones, named with a leading ".", read as missing); a name
// with wildcards is true when any ordinary file matches.
bool FileExists(const Variant &path);
// True for a folder or an ordinary file that is not hidden.
bool FolderExists(const Variant &path);
// True only for an existing folder.
bool FolderExistsFso(const QString &path);
// The names (without folder) that a listing of the pattern gives; mask 0 ordinary files, 2 adds
// hidden, 4 system and 16 folder entries. One element "" when nothing matches.
QStringList DirListFiles(const QString &pattern, int attributes);
// Deletes the file, or every ordinary file that a pattern matches; true when nothing matching
// exists afterwards.
bool FileKill(const QString &path);
// "OK! File <source> copied to <target>", or "%ERROR%". The target is replaced only by a
// complete copy: a failed copy leaves it as it was.
QString FileCopyReplace(const QString &source, const QString &target);
// Creates and returns folder/prefix + six-digit number + extension, the first number whose name
// is free; a non-empty extension gets its "." (written back). Two programs never get the same
// file. A prefix too long for a file name is shortened to fit (written back). "" when all numbers
// are taken; folder/prefix + "@ERROR" when the file cannot be made.
QString FileCreateNumbered(QString &folder, QString &prefix, QString &extension);
// The path when no file has it, else the first free name with "(n)" before the extension.
// Creates nothing.
QString FileNewNameIfExist(const QString &path);

// Path texts; "\" and "/" both separate folders, and an extension is a "." in the file name.
QString FileNameWithoutExtension(const QString &path);
QString FileNameOfPath(const QString &path);
QString FileExtensionOf(const QString &path);
QString FolderOfPath(const QString &path);

// The whole file as text. A missing or unreadable file raises platform::Error.
QString TextRead(const QString &path);
// The file's text with the RTF escapes \'a0 to \'ff (lower-case hex) turned into characters.
QString RtfFileTextDecoded(const QString &path);
// Appends the text and CR LF (the file is created when missing); false on any failure.
bool TextFileAppend(const QString &path, const QString &text);
// Writes the text's bytes from the start of the file (created when missing).
bool FileWriteBinary(const QString &path, const QString &text);
bool FileWriteBinaryData(const QString &text, const QString &path);
// Up to 10 tries of FileWriteBinary, 0.1 s apart.
bool FileWriteBinaryRetry(const QString &path, const QString &text);
// folder/name.extension for each extension of the comma list (trimmed) in order: the first that
// exists, or "".
QString FileFindWithExtensions(const QString &folder, const QString &name, const QString &extensions);
// As FileFindWithExtensions with the items as they are; an empty folder becomes the program
// folder followed by "/" (written back).
QString AppFileFind(const QString &name, QString &folder, const QString &extensions);
// The root folder of the first ready volume of that type (-1 any; 1 removable, 2 fixed,
// 3 network, 4 CD-ROM, 5 RAM disk) whose label is the name in upper case; "" when none.
QString DriveLetterOfVolume(const QString &volumeName, int driveType);
// 0 the system's folder, 1 its library folder, 2 the temporary folder; no trailing "/".
QString FsoSpecialFolderPath(int kind);
// Deletes the files directly in the folder changed more calendar days ago than given; the number
// deleted, or -1 when the folder does not exist.
double FolderDeleteOldFiles(const QString &folder, double days);
// The program registered for files with this extension (without its dot), "" when none.
QString ExtensionProgramGet(const QString &extension);

}  // namespace varto
