#pragma once
// This run of the main program among the running instances of its data folder (the instance
// registry of platform/os, keyed by the run's InstanceGUID). Start-up registers the run; the exit
// and the new-school-year roll-over, which must work alone, hold new instances back and then ask
// whether others run.

#include "platform/os/instance_registry.h"

namespace varto {

// Registers this run for the working state's data folder, waiting up to `waitMs` while an
// instance that works alone holds new ones back; true when registered. A run registered for
// another data folder before leaves that registry.
bool InstanceRegister(int waitMs = 0);
// Leaves the registry (the system does it too when the process ends in any way).
void InstanceUnregister();
bool InstanceIsRegistered();

// True when another instance of the main program runs on the working state's data folder.
bool OtherInstancesRunning();

// Keeps new instances of the data folder from registering while the returned lock lives; not held
// when another instance already works alone after `waitMs`. The work that must be alone asks
// OtherInstancesRunning() only once it holds the lock, and leaves the registry before letting go.
platform::os::RegistryLock InstancesHoldBack(int waitMs = 0);

}  // namespace varto
