#include "platform/os/instance_registry.h"

#include "platform/os/clock.h"
#include "support/db_fixture.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace os = platform::os;

namespace {

class InstanceRegistry : public testsupport::TempDirTest {};

TEST_F(InstanceRegistry, RegisteredInstancesCountUntilTheyLeave)
{
    const QString data = path();
    EXPECT_FALSE(os::otherInstancesRunning(data, QStringLiteral("a")));
    os::RegistryLock a = os::registerInstance(data, QStringLiteral("a"));
    ASSERT_TRUE(a.isHeld());
    EXPECT_FALSE(os::otherInstancesRunning(data, QStringLiteral("a")));  // itself does not count
    os::RegistryLock b = os::registerInstance(data, QStringLiteral("b"));
    ASSERT_TRUE(b.isHeld());
    EXPECT_TRUE(os::otherInstancesRunning(data, QStringLiteral("a")));
    EXPECT_TRUE(os::otherInstancesRunning(data, QStringLiteral("b")));
    // The same id twice would make one instance invisible to the other.
    EXPECT_FALSE(os::registerInstance(data, QStringLiteral("b")).isHeld());
    b.release();
    EXPECT_FALSE(os::otherInstancesRunning(data, QStringLiteral("a")));
    EXPECT_EQ(QDir(os::instanceRegistryFolder(data)).entryList({QStringLiteral("*.run")}, QDir::Files),
              QStringList{QStringLiteral("a.run")});
}

TEST_F(InstanceRegistry, AnInstanceThatWorksAloneKeepsNewOnesOutUntilItLetsGo)
{
    const QString data = path();
    os::RegistryLock alone = os::holdBackNewInstances(data);
    ASSERT_TRUE(alone.isHeld());
    EXPECT_FALSE(os::holdBackNewInstances(data).isHeld());  // a second one cannot work alone now
    EXPECT_FALSE(os::registerInstance(data, QStringLiteral("late")).isHeld());
    EXPECT_FALSE(os::registerInstance(data, QStringLiteral("late"), 100).isHeld());

    // A new instance that waits gets in as soon as the other lets go.
    QTimer::singleShot(150, [&alone] { alone.release(); });
    os::RegistryLock late = os::registerInstance(data, QStringLiteral("late"), 5000);
    EXPECT_TRUE(late.isHeld());
    EXPECT_FALSE(alone.isHeld());
}

TEST_F(InstanceRegistry, ADataFolderThatCannotHoldTheRegistryRegistersNothing)
{
    const QString file = writeFile(QStringLiteral("not-a-folder"), "x");
    EXPECT_FALSE(os::registerInstance(file, QStringLiteral("a")).isHeld());
    EXPECT_FALSE(os::holdBackNewInstances(file).isHeld());
    EXPECT_FALSE(os::otherInstancesRunning(file, QStringLiteral("a")));
}

// Run only in the child process of the next test: registers, says so, then handles no events
// at all until it is killed.
TEST(InstanceRegistryChild, DISABLED_RegisterAndHang)
{
    os::RegistryLock lock = os::registerInstance(qEnvironmentVariable("VARTO_CHILD_DATA"), QStringLiteral("helper"));
    std::cout << (lock.isHeld() ? "registered" : "refused") << std::endl;
    ::sleep(120);
}

TEST_F(InstanceRegistry, AnotherProcessCountsWhileItLivesEvenWhenBusyAndNotAfterAKill)
{
    const QString data = path();
    os::RegistryLock own = os::registerInstance(data, QStringLiteral("own"));
    ASSERT_TRUE(own.isHeld());
    testsupport::ChildTest child(QStringLiteral("InstanceRegistryChild.DISABLED_RegisterAndHang"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), data}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("registered"))) << child.output().toStdString();
    EXPECT_TRUE(os::otherInstancesRunning(data, QStringLiteral("own")));
    // Ten seconds without handling a single event: still running, since nothing asks it anything.
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 10000)
        os::waitMs(100);
    EXPECT_TRUE(os::otherInstancesRunning(data, QStringLiteral("own")));
    child.kill();
    EXPECT_FALSE(os::otherInstancesRunning(data, QStringLiteral("own")));
    EXPECT_EQ(QDir(os::instanceRegistryFolder(data)).entryList({QStringLiteral("*.run")}, QDir::Files),
              QStringList{QStringLiteral("own.run")});  // the killed instance's file is gone too
}

}  // namespace
