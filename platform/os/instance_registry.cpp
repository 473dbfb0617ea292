#include "platform/os/instance_registry.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/system_info.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::os {

namespace {

const QString kGateFile = QStringLiteral("gate");
const QString kRunSuffix = QStringLiteral(".run");

int openLockFile(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    // Close-on-exec: a program started from this one must not keep the instance alive.
    return ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
}

bool tryLock(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Tries to lock until the time runs out, letting events through between tries.
bool lockWithin(int fd, int operation, int limitMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (tryLock(fd, operation))
            return true;
        if (t.elapsed() >= limitMs)
            return false;
        waitMs(int(std::min<qint64>(20, limitMs - t.elapsed())));
    }
}

}  // namespace

// Builds held locks; the only code that fills a RegistryLock.
class RegistryLockMaker {
public:
    static RegistryLock make(int fd, const QString &removeOnRelease = QString())
    {
        RegistryLock lock;
        lock.fd_ = fd;
        lock.removeOnRelease_ = removeOnRelease;
        return lock;
    }
    // The gate of the registry folder (made when missing), locked shared or exclusively.
    static RegistryLock gate(const QString &folder, int operation, int waitMs)
    {
        if (!QDir().mkpath(folder))
            return {};
        const int fd = openLockFile(joinPath(folder, kGateFile), true);
        if (fd < 0)
            return {};
        RegistryLock lock = make(fd);
        if (!lockWithin(fd, operation, waitMs))
            return {};
        return lock;
    }
};

RegistryLock &RegistryLock::operator=(RegistryLock &&o) noexcept
{
    if (this != &o) {
        release();
        fd_ = o.fd_;
        removeOnRelease_ = std::move(o.removeOnRelease_);
        o.fd_ = -1;
    }
    return *this;
}

void RegistryLock::release() noexcept
{
    if (fd_ < 0)
        return;
    // The name goes before the lock, so no prober ever finds the file of a live instance unlocked.
    if (!removeOnRelease_.isEmpty())
        ::unlink(QFile::encodeName(removeOnRelease_).constData());
    ::close(fd_);
    fd_ = -1;
    removeOnRelease_.clear();
}

QString instanceRegistryFolder(const QString &dataFolder)
{
    return joinPath(nativePath(dataFolder), QStringLiteral(".instances"));
}

RegistryLock registerInstance(const QString &dataFolder, const QString &id, int waitMs)
{
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    const QString folder = instanceRegistryFolder(dataFolder);
    const RegistryLock gate = RegistryLockMaker::gate(folder, LOCK_SH, waitMs);
    if (!gate.isHeld())
        return {};

    // The file is made and locked under a name that probers do not look at, and only then given
    // its name: a prober can never take the lock of an instance that is still registering.
    const QString runFile = joinPath(folder, id + kRunSuffix);
    const QString newFile = joinPath(folder, id + QStringLiteral(".new"));
    const int fd = openLockFile(newFile, true);
    if (fd < 0)
        return {};
    if (!tryLock(fd, LOCK_EX)) {
        ::close(fd);
        return {};
    }
    const int running = openLockFile(runFile, false);
    if (running >= 0) {
        const bool alive = !tryLock(running, LOCK_EX);
        ::close(running);
        if (alive) {
            ::unlink(QFile::encodeName(newFile).constData());
            ::close(fd);
            return {};
        }
    }
    const QByteArray about =
        (computerHostName() + QLatin1Char(' ') + QString::number(::getpid()) + QLatin1Char('\n')).toUtf8();
    if (::ftruncate(fd, 0) != 0 || ::write(fd, about.constData(), size_t(about.size())) != about.size() ||
        ::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(runFile).constData()) != 0) {
        ::unlink(QFile::encodeName(newFile).constData());
        ::close(fd);
        return {};
    }
    return RegistryLockMaker::make(fd, runFile);
}

namespace {

// Counts the running instances other than `ownId`, stopping at `enough`.
int runningOthers(const QString &dataFolder, const QString &ownId, int enough)
{
    const QString folder = instanceRegistryFolder(dataFolder);
    const QString own = ownId + kRunSuffix;
    int running = 0;
    for (const DirEntry &e : listFolder(folder, QStringLiteral("*") + kRunSuffix, ListHidden)) {
        if (e.name == own)
            continue;
        const QString file = joinPath(folder, e.name);
        const int fd = openLockFile(file, false);
        if (fd < 0)
            continue;  // left the registry meanwhile
        if (!tryLock(fd, LOCK_EX)) {
            ::close(fd);
            if (++running >= enough)
                break;
            continue;
        }
        // Its instance ended without leaving the registry: the file is dropped while locked.
        ::unlink(QFile::encodeName(file).constData());
        ::close(fd);
    }
    return running;
}

}  // namespace

bool otherInstancesRunning(const QString &dataFolder, const QString &ownId)
{
    return runningOthers(dataFolder, ownId, 1) > 0;
}

int otherInstancesCount(const QString &dataFolder, const QString &ownId)
{
    return runningOthers(dataFolder, ownId, std::numeric_limits<int>::max());
}

RegistryLock holdBackNewInstances(const QString &dataFolder, int waitMs)
{
    return RegistryLockMaker::gate(instanceRegistryFolder(dataFolder), LOCK_EX, waitMs);
}

}  // namespace platform::os
