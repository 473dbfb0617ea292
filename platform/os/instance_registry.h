#pragma once
// The running instances of a program on one data folder, on advisory file locks that the system
// drops when a process ends in any way (also killed), so a dead instance never counts and no
// instance has to answer a probe: a program that handles no events for minutes still counts.
//
// The registry lives in the hidden folder ".instances" of the data folder. Each registered
// instance holds an exclusive flock on its own file "<id>.run" for as long as it runs; an
// instance is running exactly while its file is locked. Registering takes a shared lock on the
// file "gate" for the moment it takes to appear; an instance that must work alone (the exit that
// scrambles every database, the new-school-year roll-over) takes "gate" exclusively, so that no
// new instance registers until it lets go, and then asks whether others run. The locks are flock
// locks as the databases' ".ldb" sidecars take them, so the registry works across computers on
// the same shares as those do.

#include <QString>

namespace platform::os {

// A held lock on a file of the registry; released (and its file handle closed) on destruction.
class RegistryLock {
public:
    RegistryLock() = default;
    ~RegistryLock() { release(); }
    RegistryLock(RegistryLock &&o) noexcept : fd_(o.fd_), removeOnRelease_(std::move(o.removeOnRelease_))
    {
        o.fd_ = -1;
    }
    RegistryLock &operator=(RegistryLock &&o) noexcept;
    RegistryLock(const RegistryLock &) = delete;
    RegistryLock &operator=(const RegistryLock &) = delete;

    bool isHeld() const { return fd_ >= 0; }
    void release() noexcept;

private:
    friend class RegistryLockMaker;
    int fd_ = -1;
    QString removeOnRelease_;  // the instance's own file goes with its registration
};

// The registry folder of a data folder.
QString instanceRegistryFolder(const QString &dataFolder);

// Registers this process as the instance `id` (a name that no other instance uses, such as the
// run's GUID). While an instance works alone, waits for it up to `waitMs` with events passing;
// the lock is not held when it still works alone after that, when an instance of that id is
// running already or when the folder cannot hold the registry.
RegistryLock registerInstance(const QString &dataFolder, const QString &id, int waitMs = 0);

// True when an instance other than `ownId` is registered and running (one of this process under
// another id counts as well). Answers at once: nothing waits for the other instances. Files left
// by instances that ended without leaving the registry are removed on the way.
bool otherInstancesRunning(const QString &dataFolder, const QString &ownId);
// How many instances other than `ownId` are registered and running, on any computer that shares
// the folder (a program that must not run beside them names the number).
int otherInstancesCount(const QString &dataFolder, const QString &ownId);

// Keeps new instances from registering while the lock is held: waits up to `waitMs` (events
// passing) for registrations under way and for another instance that works alone. Not held when
// the wait ran out or the folder cannot hold the registry. An instance that leaves the registry
// before it lets go of this lock is never counted by the next instance that works alone.
RegistryLock holdBackNewInstances(const QString &dataFolder, int waitMs = 0);

}  // namespace platform::os
