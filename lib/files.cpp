/*
 * Tests, finds, names, reads, writes and deletes files under paths written with either separator.
 * The tests and listings cut a path into folder and name; an empty name or a wildcard then means a
 * listing, anything else one single entry. Deleting, searching by extension and picking a free
 * name all rest on FileExists, so what it reads as missing, such as a hidden file, is missing for
 * them too. Text is converted through Windows-1253 both when read and when written.
 */
#include "lib/files.h"

#include "lib/registry.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/desktop_apps.h"
#include "platform/os/files.h"
#include "platform/os/program_folder.h"
#include "platform/os/system_info.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace varto {

namespace os = platform::os;

namespace {

// The largest number that fits the six digits FileCreateNumbered pads to. prefixThatFits reserves
// the same six bytes, so a wider number means changing all three places.
constexpr int kMaxNumber = 999999;

struct SplitPath {
    QString folder;  // "" for a bare name: the current folder
    QString name;
};

SplitPath split(const QString &path)
{
    const QString native = os::nativePath(path);
    return {os::folderPart(native), os::namePart(native)};
}

// A bare name has an empty folder part, which cannot be listed; "." makes the listing run in the
// current folder.
QString listingFolder(const QString &folder)
{
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// The position of the extension's dot, -1 when the file name has none.
qsizetype extensionDot(const QString &path)
{
    // Only a dot after the last separator belongs to the file name: in "a.b/file" the last dot is
    // at 1 and the separator at 3, so there is no extension. A name that begins with its only dot
    // counts as all extension.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > os::lastSeparator(path) ? dot : -1;
}

QByteArray bytesOf(const QString &text)
{
    return os::toCodePage(text, os::CodePage::Windows1253);
}

}  // namespace

bool FileExists(const Variant &path)
{
    const QString p = path.toString();
    if (p.isEmpty())
        return false;
    const SplitPath s = split(p);
    // A trailing separator lists the folder's content, as a wildcard does.
    if (s.name.isEmpty() || os::hasWildcards(s.name))
        return !os::listFolder(listingFolder(s.folder), s.name.isEmpty() ? QStringLiteral("*") : s.name, 0).isEmpty();
    // Reached only for one plain name. A folder of that name gives false here, unlike in
    // FolderExists.
    const QFileInfo fi(os::nativePath(p));
    return fi.isFile() && !os::isHiddenName(s.name);
}

bool FolderExists(const Variant &path)
{
    const QString p = path.toString();
    if (p.isEmpty())
        return false;
    const SplitPath s = split(p);
    // A trailing separator leaves no name, so the folder part itself is tested. On this way an
    // ordinary file does not count, and the hidden-name test is not made.
    if (s.name.isEmpty())
        return QFileInfo(s.folder.isEmpty() ? QStringLiteral("/") : s.folder).isDir();
    if (os::hasWildcards(s.name))
        return !os::listFolder(listingFolder(s.folder), s.name, os::ListFolders).isEmpty();
    const QFileInfo fi(os::nativePath(p));
    return (fi.isDir() || fi.isFile()) && !os::isHiddenName(s.name);
}

bool FolderExistsFso(const QString &path)
{
    return !path.isEmpty() && QFileInfo(os::nativePath(path)).isDir();
}

QStringList DirListFiles(const QString &pattern, int attributes)
{
    const SplitPath s = split(pattern);
    QStringList names;
    for (const os::DirEntry &e :
         os::listFolder(listingFolder(s.folder), s.name.isEmpty() ? QStringLiteral("*") : s.name, attributes))
        names << e.name;
    // The list is never empty, so a caller may read the first element without checking the size,
    // and finds "" there when nothing matched.
    if (names.isEmpty())
        names << QString();
    return names;
}

// The results of the single removals are not looked at; the closing FileExists decides. A file
// that was missing from the start therefore gives true, and a pattern gives false as soon as one
// matching file could not be removed.
bool FileKill(const QString &path)
{
    if (FileExists(path)) {
        const SplitPath s = split(path);
        if (s.name.isEmpty() || os::hasWildcards(s.name)) {
            const QString folder = listingFolder(s.folder);
            for (const os::DirEntry &e : os::listFolder(folder, s.name.isEmpty() ? QStringLiteral("*") : s.name, 0))
                QFile::remove(os::joinPath(folder, e.name));
        } else {
            QFile::remove(os::nativePath(path));
        }
    }
    return !FileExists(path);
}

QString FileCopyReplace(const QString &source, const QString &target)
{
    if (!os::copyFileReplacing(source, target))
        return QStringLiteral("%ERROR%");
    return QStringLiteral("OK! File ") + source + QStringLiteral(" copied to ") + target;
}

// The prefix shortened, where it must be, so that prefix + six digits + extension fits in a file
// name (255 bytes as the file system stores them); its closing blanks stay.
static QString prefixThatFits(const QString &prefix, const QString &extension)
{
    constexpr qsizetype kNameBytes = 255;
    // Bytes are counted, not characters, because a Greek letter takes two bytes in UTF-8. With the
    // extension ".txt" the prefix may have 255 - 6 - 4 = 245 bytes, which is 122 Greek letters.
    const qsizetype room = kNameBytes - 6 - QFile::encodeName(extension).size();
    if (QFile::encodeName(prefix).size() <= room)
        return prefix;
    // Splits the prefix into a head and its closing blanks; only the head is shortened, so the
    // blanks still part the text from the number.
    qsizetype body = prefix.size();
    while (body > 0 && prefix.at(body - 1).isSpace())
        --body;
    const QString tail = prefix.mid(body);
    QString head = prefix.left(body);
    while (!head.isEmpty() && QFile::encodeName(head + tail).size() > room)
        head.chop(head.size() > 1 && head.back().isLowSurrogate() ? 2 : 1);
    return head + tail;
}

// The extension must come in without its dot, as one is put before whatever is there: prefix "A"
// and extension "txt" give "A000001.txt", and the caller's variable then holds ".txt". The prefix
// is fitted after that, because the dot takes one of the bytes.
QString FileCreateNumbered(QString &folder, QString &prefix, QString &extension)
{
    if (!extension.isEmpty())
        extension = QLatin1Char('.') + extension;
    prefix = prefixThatFits(prefix, extension);
    const QString dir = os::nativePath(folder);
    for (int n = 1; n <= kMaxNumber; ++n) {
        const QString candidate =
            os::joinPath(dir, prefix + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) + extension);
        // Creating the file is itself the test for a free name, which leaves no gap between
        // looking and taking. A failure other than a taken name ends the search at once, instead
        // of trying up to 999999 names in a folder that refuses them.
        switch (os::createNewFile(candidate)) {
        case os::CreateResult::Created: return candidate;
        case os::CreateResult::Exists: continue;
        case os::CreateResult::Failed: return os::joinPath(dir, prefix + QStringLiteral("@ERROR"));
        }
    }
    return QString();
}

QString FileNewNameIfExist(const QString &path)
{
    if (!FileExists(path))
        return path;
    // The folder stays in the base, so the result is a full path again: "a/r.txt" becomes
    // "a/r(1).txt", then "a/r(2).txt". Without an extension the number simply closes the name. An
    // empty result means that every number is taken.
    const qsizetype dot = extensionDot(path);
    const QString base = dot < 0 ? path : path.left(dot);
    const QString ext = dot < 0 ? QString() : path.mid(dot);
    for (int n = 1; n <= kMaxNumber; ++n) {
        const QString candidate = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + ext;
        if (!FileExists(candidate))
            return candidate;
    }
    return QString();
}

QString FileNameWithoutExtension(const QString &path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString FileNameOfPath(const QString &path)
{
    return os::namePart(path);
}

QString FileExtensionOf(const QString &path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString FolderOfPath(const QString &path)
{
    // The separator itself is dropped, so "/a" gives "". A path without a separator comes back
    // whole, not empty.
    const qsizetype sep = os::lastSeparator(path);
    return sep < 0 ? path : path.left(sep);
}

QString TextRead(const QString &path)
{
    const QString native = os::nativePath(path);
    QFile f(native);
    // Tested before opening, so that a missing file, or a folder of that name, raises "not found"
    // and only a file that cannot be opened raises "permission denied".
    if (!QFileInfo(native).isFile())
        throw platform::Error(platform::Error::FileNotFound, QStringLiteral("File not found"),
                              QStringLiteral("TextRead"));
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::Error::PermissionDenied, QStringLiteral("Permission denied"),
                              QStringLiteral("TextRead"));
    // The size is taken before reading, to notice a short read. That only shows a message; the
    // bytes that did arrive are still returned as text.
    const qint64 length = f.size();
    const QByteArray bytes = f.readAll();
    if (bytes.size() < length)
        platform::ui::messageBox(QStringLiteral("TextRead function Error"));
    return os::fromCodePage(bytes, os::CodePage::Windows1253);
}

QString RtfFileTextDecoded(const QString &path)
{
    QString text = TextRead(path);
    // Starting at 160 keeps each code at two hex digits, as the escape is written: 225 looks for
    // \'e1. Escapes below \'a0 and those with capital hex digits stay in the text.
    for (int code = 160; code <= 255; ++code)
        text.replace(QStringLiteral("\\'") + QString::number(code, 16), QString(os::charOfCode(uchar(code))));
    return text;
}

bool TextFileAppend(const QString &path, const QString &text)
{
    return os::appendToFile(path, bytesOf(text) + "\r\n");
}

bool FileWriteBinary(const QString &path, const QString &text)
{
    return os::writeAtStart(path, bytesOf(text));
}

bool FileWriteBinaryData(const QString &text, const QString &path)
{
    return FileWriteBinary(path, text);
}

bool FileWriteBinaryRetry(const QString &path, const QString &text)
{
    // The pause follows each failed try, the tenth included, so a complete failure holds the
    // caller for at least a second.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (FileWriteBinary(path, text))
            return true;
        os::waitMs(100);
    }
    return false;
}

QString FileFindWithExtensions(const QString &folder, const QString &name, const QString &extensions)
{
    QString sep = QStringLiteral(",");
    const long n = ListItemCount(extensions, sep);
    for (long i = 1; i <= n; ++i) {
        const QString candidate =
            os::joinPath(folder, name + QLatin1Char('.') + TextTrim(ListItemGet(extensions, i, sep)));
        if (FileExists(candidate))
            return os::nativePath(candidate);
    }
    return QString();
}

QString AppFileFind(const QString &name, QString &folder, const QString &extensions)
{
    // The folder is written back to the caller's variable, so a later call with the same variable
    // skips this step and searches the same place.
    if (folder.isEmpty()) {
        folder = os::programFolder();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    }
    QString sep = QStringLiteral(",");
    const long n = ListItemCount(extensions, sep);
    for (long i = 1; i <= n; ++i) {
        // The item is used untrimmed: in "ini, txt" the second one looks for a name with a blank
        // after the dot.
        const QString candidate = os::joinPath(folder, name + QLatin1Char('.') + ListItemGet(extensions, i, sep));
        if (FileExists(candidate))
            return os::nativePath(candidate);
    }
    return QString();
}

QString DriveLetterOfVolume(const QString &volumeName, int driveType)
{
    const QString wanted = TextUpper(volumeName);
    for (const os::Volume &v : os::mountedVolumes()) {
        if (driveType != -1 && int(v.type) != driveType)
            continue;
        if (v.ready && TextUpper(v.label) == wanted)
            return v.rootPath;
    }
    return QString();
}

QString FsoSpecialFolderPath(int kind)
{
    switch (kind) {
    case 0: return os::specialFolder(os::kWindowsFolder);
    case 1: return os::specialFolder(os::kSystemFolder);
    case 2: return QDir::tempPath();
    default: return QString();
    }
}

double FolderDeleteOldFiles(const QString &folder, double days)
{
    if (!FolderExistsFso(folder))
        return -1;
    const QDate today = os::today();
    double deleted = 0;
    const QDir dir(os::nativePath(folder));
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Whole calendar days, whatever the hour: a file changed yesterday at 23:50 has age 1, so
        // it goes with days = 0 and stays with days = 1. A file dated in the future has a negative
        // age and stays for any days of 0 or more.
        const qint64 age = fi.lastModified().date().daysTo(today);
        if (age > days && QFile::remove(fi.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

QString ExtensionProgramGet(const QString &extension)
{
    static const QString keys[] = {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"),
                                   QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions")};
    QString found;
    // The first key with a non-empty value ends the search, even when that value turns out to have
    // no marker; the second key is then not read.
    for (const QString &key : keys) {
        found = RegGetString(key, extension, QString(), HKEY_CURRENT_USER);  // "" when the key is missing
        if (!found.isEmpty())
            break;
    }
    if (!found.isEmpty()) {
        // "program ^.ext"; a value without the marker names no program.
        const qsizetype marker = found.indexOf(QStringLiteral("^.") + extension, 0, Qt::CaseInsensitive);
        // For "txt" the value "notepad.exe ^.txt" gives "notepad.exe". Without the marker control
        // falls through to the desktop's own choice.
        if (marker >= 0)
            return TextTrim(found.left(marker));
    }
    // Nothing in the registry: the program that the desktop opens such files with.
    return os::desktopProgramForExtension(extension);
}

}  // namespace varto
