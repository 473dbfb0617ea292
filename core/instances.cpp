/*
 * Holds this run's single registration and answers questions about other runs, reading the data
 * folder and InstanceGUID from the working state at each call.
 */
#include "core/instances.h"

#include "core/working_state.h"

namespace varto {

namespace {

platform::os::RegistryLock &registration()
{
    static platform::os::RegistryLock lock;
    return lock;
}

}  // namespace

bool InstanceRegister(int waitMs)
{
    // Released first: the new registration is requested before the assignment replaces the old
    // lock, which would otherwise still be held.
    registration().release();
    registration() = platform::os::registerInstance(State().DataFolderPath, State().InstanceGUID, waitMs);
    return registration().isHeld();
}

void InstanceUnregister()
{
    registration().release();
}

bool InstanceIsRegistered()
{
    return registration().isHeld();
}

bool OtherInstancesRunning()
{
    return platform::os::otherInstancesRunning(State().DataFolderPath, State().InstanceGUID);
}

platform::os::RegistryLock InstancesHoldBack(int waitMs)
{
    return platform::os::holdBackNewInstances(State().DataFolderPath, waitMs);
}

}  // namespace varto
