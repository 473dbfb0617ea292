/*
 * Works on paths, folders, files and drives with POSIX calls where Qt does not give the needed
 * guarantee. Most functions pass their paths through nativePath(), so stored Windows paths work
 * too. Contents that must appear whole are first written under a hidden name in the target's own
 * folder and then renamed over it, which replaces the old file in one step. Failures come back as
 * results, with the system's reason in `error` where a function takes one.
 */
#include "platform/os/files.h"
#include "platform/os/volume_lister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QtEndian>
#include <QTemporaryFile>
#include <utility>
#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

namespace {

// write() may take only part of the bytes, so the loop goes on from where it stopped: of 100 bytes
// with 60 taken, the next call gets the last 40. A call interrupted by a signal is repeated. On
// false, part of the bytes may already be in the file.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Turns "doc?.tx*" into "doc.\.tx.*", anchored at both ends so that the whole name must match.
// Other characters are escaped, so a dot in the pattern is only a dot. Case is ignored.
QRegularExpression wildcardExpression(const QString &pattern)
{
    QString rx;
    rx.reserve(pattern.size() * 2 + 4);
    for (QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// Holds the compiled pattern, so that a folder listing compiles it once and not for every name. An
// empty pattern, "*" and "*.*" match every name, even one without a dot, which the expression for
// "*.*" would refuse.
struct Matcher {
    explicit Matcher(const QString &pattern)
        : all(pattern.isEmpty() || pattern == QLatin1String("*") || pattern == QLatin1String("*.*")),
          rx(wildcardExpression(pattern))
    {
        // "name.*" also finds "name" itself, as the Windows listing does.
        if (!all && pattern.endsWith(QLatin1String(".*")))
            bare = wildcardExpression(pattern.chopped(2));
    }
    bool operator()(const QString &name) const
    {
        if (all)
            return true;
        if (rx.match(name).hasMatch())
            return true;
        return bare && bare->match(name).hasMatch();
    }
    bool all;
    QRegularExpression rx;
    // Set only for a pattern that ends in ".*": "name.*" gives the expression for "name".
    std::optional<QRegularExpression> bare;
};

}  // namespace

QString nativePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString folderPart(const QString &path)
{
    const qsizetype i = lastSeparator(path);
    if (i < 0)
        return QString();
    // The root keeps its separator: "/a" gives "/", not "", which would mean that the path has no
    // folder.
    if (i == 0)
        return path.left(1);
    return path.left(i);
}

qsizetype lastSeparator(const QString &path)
{
    // Gives -1 when there is no separator of either kind; namePart() relies on this, since -1 + 1
    // makes it take the whole text.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString namePart(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString joinPath(const QString &folder, const QString &name)
{
    // No separator is added to an empty folder, as that would turn a relative name into one at the
    // root.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool hasWildcards(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool wildcardMatch(const QString &pattern, const QString &name)
{
    return Matcher(pattern)(name);
}

bool isHiddenName(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}

// An empty folder name means the current folder, and a folder that does not exist gives an empty
// list.
QList<DirEntry> listFolder(const QString &folder, const QString &pattern, int mask)
{
    QList<DirEntry> out;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : nativePath(folder));
    if (!dir.exists())
        return out;
    const Matcher match(pattern);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &fi : infos) {
        const QString name = fi.fileName();
        if (!match(name))
            continue;
        DirEntry e;
        e.name = name;
        e.folder = fi.isDir();
        e.hidden = isHiddenName(name);
        // Neither folder nor regular file: a device, a socket or a link whose target is gone.
        e.system = !fi.isDir() && !fi.isFile();
        // An entry needs the mask bit of every kind it belongs to, so a hidden folder is listed
        // only with both ListHidden and ListFolders. Plain visible files need no bit.
        if ((e.hidden && !(mask & ListHidden)) || (e.system && !(mask & ListSystem)) ||
            (e.folder && !(mask & ListFolders)))
            continue;
        out.append(e);
    }
    std::sort(out.begin(), out.end(), [](const DirEntry &a, const DirEntry &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by their exact characters, so the order does
        // not change from one listing to the next.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return out;
}

// Until the rename the target stays as it was, and each earlier failure leaves the partial copy to
// the destructor of `tmp`, which removes it.
bool copyFileReplacing(const QString &source, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString src = nativePath(source);
    const QString dst = nativePath(target);
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const QFileInfo dstInfo(dst);
    if (dstInfo.isDir())
        return fail(QStringLiteral("the target is a folder"));
    // The copy grows under a hidden name beside the target and takes its place in one rename.
    QTemporaryFile tmp(
        joinPath(dstInfo.absolutePath(), QStringLiteral(".") + dstInfo.fileName() + QStringLiteral(".XXXXXX")));
    if (!tmp.open())
        return fail(tmp.errorString());
    QByteArray buffer;
    for (;;) {
        // Read in pieces of 1 MiB, so a large file does not fill the memory. An empty piece means
        // the end or a read error; the check after the loop tells them apart.
        buffer = in.read(1 << 20);
        if (buffer.isEmpty())
            break;
        if (tmp.write(buffer) != buffer.size())
            return fail(tmp.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return fail(in.errorString());
    // flush() hands Qt's buffer to the system and fsync() puts it on the disk. Both come before
    // the rename, so that a power cut does not leave the target's name on an unfinished copy.
    if (!tmp.flush() || ::fsync(tmp.handle()) != 0)
        return fail(QStringLiteral("the copy could not be written to the disk"));
    const QFileInfo srcInfo(src);
    // Set after the last write, since a later one would change the time again.
    tmp.setFileTime(srcInfo.lastModified(), QFileDevice::FileModificationTime);
    tmp.setPermissions(QFile::permissions(src));
    tmp.close();
    if (::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(dst).constData()) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    // The file now lives under the target's name, so there is no temporary one left to remove.
    tmp.setAutoRemove(false);
    return true;
}

// The file is created empty, which reserves the name; the caller must then rename or remove it. It
// is in the target's folder because a rename cannot cross file systems.
QString temporaryFileBeside(const QString &path, QString *error)
{
    const QString target = nativePath(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            joinPath(folderPart(target), QLatin1Char('.') + namePart(target) + QLatin1Char('.') +
                                             QString::number(QRandomGenerator::global()->generate(), 36));
        // 0666 less the umask: the file that takes the place of the target has a new file's mode.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a name already in use is worth another try; a missing folder or a lack of rights
        // would fail with any name.
        if (errno != EEXIST)
            break;
    }
    if (error)
        *error = QString::fromLocal8Bit(strerror(errno));
    return QString();
}

bool renameOver(const QString &temporary, const QString &path, QString *error)
{
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(nativePath(path)).constData()) == 0)
        return true;
    // The reason is read before the temporary file is removed, since that call may change errno.
    if (error)
        *error = QString::fromLocal8Bit(strerror(errno));
    QFile::remove(temporary);
    return false;
}

CreateResult createNewFile(const QString &path)
{
    // O_EXCL makes the check and the creation one step, so of two programs that ask for the same
    // name only one gets Created.
    const int fd =
        ::open(QFile::encodeName(nativePath(path)).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    ::close(fd);
    return CreateResult::Created;
}

// Exists leaves `error` untouched; only Failed fills it in.
CreateResult renameToNewName(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(nativePath(from));
    const QByteArray target = QFile::encodeName(nativePath(to));
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return CreateResult::Created;
    if (errno == EEXIST || errno == ENOTEMPTY)
        return CreateResult::Exists;
    if (errno == EINVAL) {
        // A file system without the no-replace rename (some network shares): look, then rename.
        struct stat st;
        // lstat() looks at the name itself, so a link whose target is gone still counts as a name
        // in use.
        if (::lstat(target.constData(), &st) == 0)
            return CreateResult::Exists;
        if (::rename(source.constData(), target.constData()) == 0)
            return CreateResult::Created;
    }
    if (error)
        *error = QString::fromLocal8Bit(strerror(errno));
    return CreateResult::Failed;
}

bool appendToFile(const QString &path, const QByteArray &bytes)
{
    const int fd =
        ::open(QFile::encodeName(nativePath(path)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // Whole or nothing: a full disk may take part of the bytes, and the next append would be glued
    // to that part. The other appenders wait on the lock meanwhile, so what is cut off is ours.
    ::flock(fd, LOCK_EX);
    // The size is taken after the lock is held; taken earlier, it could miss what another appender
    // has just added, and the cut would remove that too.
    struct stat st;
    const bool sized = ::fstat(fd, &st) == 0;
    bool ok = writeAll(fd, bytes);
    if (!ok && sized) {
        // Back to the old size: if 40 of 60 bytes went into a file of 100, it is cut from 140 to
        // 100.
        while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
        }
    }
    // close() stands first so that it runs even after a failed write; its own failure also counts,
    // as some file systems report a lost write only then.
    ok = ::close(fd) == 0 && ok;  // closing releases the lock
    return ok;
}

// Nothing is cut off: bytes beyond the new ones stay, so "XY" written to a file with "abcdef"
// leaves "XYcdef".
bool writeAtStart(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(nativePath(path)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes);
    return ::close(fd) == 0 && ok;
}

// The file system's type is asked first, and the device only when the type does not settle it.
// What remains unknown counts as Fixed.
DriveType driveTypeOf(const QString &fileSystemType, const QString &device)
{
    const QString fs = fileSystemType.toLower();
    if (fs == QLatin1String("cifs") || fs == QLatin1String("smb3") || fs == QLatin1String("smbfs")
        || fs.startsWith(QLatin1String("nfs")) || fs == QLatin1String("fuse.sshfs") || fs == QLatin1String("9p"))
        return DriveType::Network;
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return DriveType::CdRom;
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs"))
        return DriveType::RamDisk;
    if (device.startsWith(QLatin1String("/dev/"))) {
        // A partition's "removable" flag lives with its whole disk, one folder up.
        const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName()).canonicalFilePath();
        if (!sys.isEmpty()) {
            for (const QString &candidate : {sys + QStringLiteral("/removable"), sys + QStringLiteral("/../removable")}) {
                QFile f(candidate);
                if (f.open(QIODevice::ReadOnly))
                    return f.readAll().trimmed() == "1" ? DriveType::Removable : DriveType::Fixed;
            }
        }
    }
    return DriveType::Fixed;
}

namespace {
VolumeLister &volumeLister()
{
    // Made on first use, so it is ready even for a call during the start of the program.
    static VolumeLister lister;
    return lister;
}
}  // namespace

VolumeLister setVolumeLister(VolumeLister lister)
{
    // Hands back the previous lister, so that the caller can restore it later.
    return std::exchange(volumeLister(), std::move(lister));
}

QList<Volume> mountedVolumes()
{
    // An installed lister replaces the system's list entirely.
    if (volumeLister())
        return volumeLister()();
    QList<Volume> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        Volume vol;
        vol.rootPath = v.rootPath();
        vol.label = v.name();
        vol.type = driveTypeOf(QString::fromLatin1(v.fileSystemType()), QString::fromLocal8Bit(v.device()));
        vol.ready = v.isValid() && v.isReady();
        out.append(vol);
    }
    return out;
}

bool isPlainFileName(const QString &name)
{
    // Both separators are refused, since nativePath() would turn a backslash into a slash. A zero
    // character would end the name early in a system call.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Joins a stored relative name to the folder: "sub\a.txt" in "/data" gives "/data/sub/a.txt". The
// result is "" for a name from the root, one with a colon as its second character ("C:x") and one
// with ".." as a part. Backslashes are converted first, so "..\x" is caught as well; "a..b" is an
// ordinary name and passes.
QString pathInFolder(const QString &folder, const QString &storedName)
{
    const QString name = nativePath(storedName);
    if (name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return QString();
    return joinPath(folder, name);
}

QString fileVersion(const QString &path)
{
    QFile f(nativePath(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() < 64)
        return QString();
    // The file is mapped, not read, so only the pages that the search touches are loaded. The
    // mapping ends when `f` is destroyed.
    const uchar *data = f.map(0, f.size());
    if (!data || data[0] != 'M' || data[1] != 'Z')
        return QString();
    const QByteArrayView file(reinterpret_cast<const char *>(data), f.size());
    // The version block is keyed "VS_VERSION_INFO" in UTF-16; its fixed part, which starts with
    // the signature FEEF04BD, follows on the next 32-bit boundary.
    static const QByteArray key = QByteArray::fromRawData("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0", 30);
    // The key's text may also occur elsewhere in the file, so the search goes on until one is
    // followed by the signature.
    for (qsizetype at = file.indexOf(key); at >= 0; at = file.indexOf(key, at + 1)) {
        // The 16 bytes cover the signature and the two version words read at 8 and 12, so no read
        // goes past the end of the file.
        for (qsizetype p = at + key.size(); p + 16 <= file.size() && p < at + key.size() + 12; ++p) {
            if (qFromLittleEndian<quint32>(data + p) != 0xFEEF04BDu)
                continue;
            const quint32 ms = qFromLittleEndian<quint32>(data + p + 8);
            const quint32 ls = qFromLittleEndian<quint32>(data + p + 12);
            return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xffff).arg(ls >> 16).arg(ls & 0xffff);
        }
    }
    return QString();
}

}  // namespace platform::os
