/*
 * Finds the folder of an installed program, the folder of its database and its version.
 * InstallFolderFind tries a registry record, then the output of the registry program, then a walk
 * over the local disks; DatabaseFolderFind leads from that folder to the data, and
 * InstalledVersionRead reads the version there. A search without a result gives an empty string,
 * which the next step tests. The pauses go through one shared function that SetFinderWait can
 * replace.
 */
#include "lib/install_finder.h"

#include "lib/db_access.h"
#include "lib/registry.h"
#include "lib/text_utils.h"

#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/os/network.h"
#include "platform/os/program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <utility>

namespace varto {

namespace os = platform::os;

namespace {

// The one wait function, shared by pause and SetFinderWait through the reference. While it is
// empty, pause really sleeps.
FinderWait &finderWait()
{
    static FinderWait wait;
    return wait;
}

void pause(int milliseconds)
{
    if (finderWait())
        finderWait()(milliseconds);
    else
        QThread::msleep(ulong(milliseconds));
}

// The entry of `folder` named `name` in any letter case (the exact spelling first); "" when none.
QString entryAnyCase(const QString &folder, const QString &name, bool wantFolder)
{
    const QString exact = os::joinPath(folder, name);
    const QFileInfo exactInfo(exact);
    // A file does not pass for a wanted folder, nor a folder for a file; the search then goes on
    // among the other spellings.
    if (exactInfo.exists() && exactInfo.isDir() == wantFolder)
        return exact;
    const QDir::Filters filters = (wantFolder ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot;
    // The listing leaves out hidden entries, so those are found only by their exact spelling.
    for (const QString &entry : QDir(folder).entryList(filters)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return os::joinPath(folder, entry);
    }
    return QString();
}

// The folder reached from `root` through the names of `folders` (each in any letter case) when it
// holds the file `file` in any letter case; "" otherwise.
QString folderWithFile(const QString &root, const QStringList &folders, const QString &file)
{
    QString at = root;
    for (const QString &f : folders) {
        at = entryAnyCase(at, f, true);
        if (at.isEmpty())
            return QString();
    }
    return entryAnyCase(at, file, false).isEmpty() ? QString() : at;
}

QString driveWalk(const QStringList &folders)
{
    for (const QString &root : LocalDiskFolders()) {
        const QString found = folderWithFile(root, folders, QStringLiteral("Varto2000"));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString withoutTrailingSeparator(QString folder)
{
    // The size test keeps "/" itself from becoming empty; "/opt/x//" becomes "/opt/x".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The registry program in this program's own folder, with or without ".exe", in any letter case.
QString registryProgramPath()
{
    const QString folder = os::programFolder();
    const QString name = QString::fromLatin1(kRegistryProgramName);
    for (const QString &pattern : {name, name + QStringLiteral(".exe")}) {
        const QList<os::DirEntry> found = os::listFolder(folder, pattern, 0);
        if (!found.isEmpty())
            return os::joinPath(folder, found.first().name);
    }
    return QString();
}

// A text file of paths: its bytes as the file system encodes names.
QString pathText(const QByteArray &bytes)
{
    return QFile::decodeName(bytes);
}

// The version's parts as numbers; empty when the text is no version.
QList<qlonglong> versionParts(const QString &version)
{
    QList<qlonglong> parts;
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty())
        return parts;
    for (const QString &p : trimmed.split(QLatin1Char('.'))) {
        bool ok = false;
        const qlonglong n = p.toLongLong(&ok);
        // One bad part makes the whole text unreadable: "2.10.3" gives 2, 10, 3, but "2..3" gives
        // nothing. The digit test also rejects "+5" and " 5", which toLongLong would accept.
        if (!ok || n < 0 || p.isEmpty() || !p.at(0).isDigit())
            return {};
        parts.append(n);
    }
    return parts;
}

}  // namespace

QStringList LocalDiskFolders()
{
    QStringList roots{QStringLiteral("/")};
    for (const os::MountEntry &m : os::mountTable()) {
        if (roots.contains(m.mountPoint))
            continue;
        // Kernel file systems (proc, sysfs, cgroup, ...) have no device file; "/" may be an
        // overlay and still is the first disk.
        if (!m.device.startsWith(QLatin1String("/dev/")))
            continue;
        if (os::driveTypeOf(m.type, m.device) != os::DriveType::Fixed)
            continue;
        // A bind mount can have a single file as its mount point, which is no place to search.
        if (QFileInfo(m.mountPoint).isDir())
            roots.append(m.mountPoint);
    }
    return roots;
}

FinderWait SetFinderWait(FinderWait wait)
{
    // The previous function goes back to the caller, who can set it again afterwards.
    return std::exchange(finderWait(), std::move(wait));
}

QString RegistryProgramRead()
{
    const QString program = registryProgramPath();
    if (program.isEmpty())
        return QString();
    // Taken before the launch, so that output left by an earlier run is too old to count. With a
    // start at 5.7 s the limit is 4.7 s, and a file written at 5.9 s but stamped 5.0 s still
    // passes.
    const QString folder = os::programFolder();
    // File times have whole seconds on some file systems: a file of the start's second counts.
    const QDateTime started = QDateTime::currentDateTimeUtc().addMSecs(-1000);
    os::launcher().start({program, {}, folder});
    pause(1000);
    const QString output = os::joinPath(folder, QString::fromLatin1(kRegistryProgramOutput));
    // The first look comes after 1 second and the tenth after 1000 + 9 * 500 = 5500 ms of pauses.
    // A file that cannot be opened yet is tried again at the next look.
    for (int look = 0; look < 10; ++look) {
        const QFileInfo info(output);
        if (info.isFile() && info.lastModified().toUTC() >= started) {
            QFile f(output);
            if (f.open(QIODevice::ReadOnly))
                return pathText(f.readAll());
        }
        pause(500);
    }
    return QString();
}

QString InstallFolderFind(QString &record)
{
    // record works both ways: a filled one skips both lookups, and whatever was found stays in the
    // caller's variable, even when its folder does not exist and the disk walk gives the answer.
    if (record.isEmpty())
        record = ProgramRegistryRecordRead(QString::fromLatin1(kMainProgramTitle), false);
    if (record.isEmpty())
        record = RegistryProgramRead();
    if (!record.isEmpty()) {
        QString sep = QStringLiteral(";");
        if (ListItemCount(record, sep) >= 2) {
            const QString candidate = os::nativePath(ListItemGet(record, 2, sep));
            if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
                return withoutTrailingSeparator(candidate);
        }
    }
    return InstallFolderDriveWalk();
}

QString InstallFolderDriveWalk()
{
    // The place is the outer loop, so all disks are searched for the first place before any disk
    // is searched for the second.
    for (const QString &place : {QStringLiteral("PROGRAM FILES"), QStringLiteral("KELSORIA")}) {
        const QString found = driveWalk({place, QStringLiteral("VARTO 2000")});
        if (!found.isEmpty())
            return withoutTrailingSeparator(found);
    }
    return QString();
}

QString DatabaseFolderFind(const QString &programFolder, bool mustExist)
{
    const QString folder = os::nativePath(programFolder);
    const QString pathFile = os::joinPath(folder, QStringLiteral("DBPATH.TXT"));
    // When DBPATH.TXT exists it alone decides: an unreadable file, an empty first line or, with
    // mustExist, a missing folder gives "" and does not fall back to "DB". Without mustExist the
    // named path is returned unchecked.
    if (QFileInfo(pathFile).isFile()) {
        QFile f(pathFile);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        QByteArray line = f.readLine();
        // The line feed must go first, since only then does the carriage return of a "\r\n" ending
        // stand last.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QString dataFolder = os::nativePath(pathText(line));
        if (dataFolder.isEmpty() || (mustExist && !QFileInfo(dataFolder).isDir()))
            return QString();
        return dataFolder;
    }
    const QString db = os::joinPath(folder, QStringLiteral("DB"));
    return QFileInfo(db).isDir() ? db : QString();
}

QString InstalledVersionRead()
{
    QString record;
    const QString program = InstallFolderFind(record);
    const QString data = program.isEmpty() ? QString() : DatabaseFolderFind(program, false);
    if (data.isEmpty())
        return QString();
    return GetField(os::joinPath(data, QStringLiteral("COMMON.MDB")), QStringLiteral("SYSTEM_ZQ"),
                    QStringLiteral("LINE_NAME='PrVersion'"), QStringLiteral("LINE_VALUE"), true)
        .toString();
}

bool VersionIsBelow(const QString &version, const QString &than)
{
    const QList<qlonglong> a = versionParts(version);
    const QList<qlonglong> b = versionParts(than);
    // The order of these two tests matters: with an unreadable limit nothing is below it, not even
    // an unreadable version; with a readable limit an unreadable version counts as below.
    if (b.isEmpty())
        return false;
    if (a.isEmpty())
        return true;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Missing parts count as 0, so "2.1" equals "2.1.0". Parts compare as numbers, so "2.9" is
        // below "2.10".
        const qlonglong x = i < a.size() ? a.at(i) : 0;
        const qlonglong y = i < b.size() ? b.at(i) : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

bool InstalledVersionIsBelow(const QString &version)
{
    // When no installation or version is found the text is empty, which counts as below every
    // readable version.
    return VersionIsBelow(InstalledVersionRead(), version);
}

bool VersionIsReadable(const QString &version)
{
    return !versionParts(version).isEmpty();
}

QString PathInAnyCase(const QString &folder, const QString &relative)
{
    QString at = os::nativePath(folder);
    // Empty parts are dropped, so a leading "/" in relative still starts from folder. A relative
    // path without names returns folder itself, with no check that it exists.
    const QStringList names = os::nativePath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString next = entryAnyCase(at, names.at(i), true);
        // Only the last name may be a file, and a folder that matches it in any letter case is
        // preferred.
        if (next.isEmpty() && i == names.size() - 1)
            next = entryAnyCase(at, names.at(i), false);
        if (next.isEmpty())
            return QString();
        at = next;
    }
    return at;
}

}  // namespace varto
