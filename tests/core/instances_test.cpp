/*
 * Checks how a run registers itself for its data folder, sees other runs there and holds new ones
 * back. The other runs are played by locks taken under different names within this same process.
 */
#include "core/instances.h"

#include "core/working_state.h"
#include "core_state_fixture.h"

#include <gtest/gtest.h>

using namespace varto;

namespace {

class Instances : public testsupport::CoreStateTest {
protected:
    // Unregisters even when an assertion ended the test early, so that no registration reaches the
    // next test.
    void TearDown() override
    {
        InstanceUnregister();
        CoreStateTest::TearDown();
    }
};

TEST_F(Instances, TheRunRegistersForItsDataFolderUnderItsGuid)
{
    State().InstanceGUID = QStringLiteral("0b5c0a8e-1f0e-4f5e-9a57-3c1d2e4f6a7b");
    ASSERT_TRUE(InstanceRegister());
    EXPECT_TRUE(InstanceIsRegistered());
    // A run does not count itself as another instance.
    EXPECT_FALSE(OtherInstancesRunning());
    {
        // The registration lasts as long as the lock object, so it ends with this block.
        platform::os::RegistryLock other =
            platform::os::registerInstance(State().DataFolderPath, QStringLiteral("another-run"));
        ASSERT_TRUE(other.isHeld());
        EXPECT_TRUE(OtherInstancesRunning());
    }
    EXPECT_FALSE(OtherInstancesRunning());

    // While this run works alone, a new one cannot register.
    platform::os::RegistryLock alone = InstancesHoldBack();
    ASSERT_TRUE(alone.isHeld());
    EXPECT_FALSE(platform::os::registerInstance(State().DataFolderPath, QStringLiteral("late")).isHeld());
    alone.release();
    EXPECT_TRUE(platform::os::registerInstance(State().DataFolderPath, QStringLiteral("late")).isHeld());

    InstanceUnregister();
    EXPECT_FALSE(InstanceIsRegistered());
    // Asked in the name of another run, this would still find our registration if it had stayed.
    EXPECT_FALSE(platform::os::otherInstancesRunning(State().DataFolderPath, QStringLiteral("late")));
}

}  // namespace
