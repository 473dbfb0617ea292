/*
 * Writes and reads registry values through the lib functions while the registry lives in a
 * temporary folder, so nothing outside the test's own directory is touched. The fixture selects
 * that folder through an environment variable, and runningAs sets the process-wide program
 * identity that ProgramRegistryRecordWrite turns into a record. The identity and the fixed clock
 * must be in place before the write, because the record is built from them. Results are checked by
 * reading back through the lib and, in one test, by opening the stored ini files directly.
 */
#include "lib/registry.h"

#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/os/registry.h"
#include "platform/ui/prompts.h"

#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QSettings>
#include <gtest/gtest.h>

using namespace varto;

namespace {

const QString kRecordKey = QStringLiteral("SOFTWARE\\Kelsoria\\Varto 2000\\Application");

class RegistryTest : public testsupport::TempDirTest {
protected:
    void SetUp() override { qputenv("VARTO_REGISTRY_ROOT", path(QStringLiteral("registry")).toUtf8()); }
    // The variable and the program identity belong to the process, not to the fixture, so whatever
    // is left set here would leak into the next test.
    void TearDown() override
    {
        qunsetenv("VARTO_REGISTRY_ROOT");
        platform::ui::setProgramTitle(QString());
        platform::os::setProgramFolder(QString());
        platform::os::setProgramName(QString());
        QCoreApplication::setApplicationVersion(QString());
    }
    // The title selects the record that is read back later; the other three values become its
    // fields. The second test gives title and exe different spellings, which shows that they are
    // separate.
    void runningAs(const QString &title, const QString &folder, const QString &exe, const QString &version)
    {
        platform::ui::setProgramTitle(title);
        platform::os::setProgramFolder(folder);
        platform::os::setProgramName(exe);
        QCoreApplication::setApplicationVersion(version);
    }
};

TEST_F(RegistryTest, InstallationRecordIsWrittenAndReadBackUnderBothScopes)
{
    runningAs(QStringLiteral("Varto 2000"), QStringLiteral("/opt/Prog/"), QStringLiteral("Varto 2000"),
              QStringLiteral("22.3.1"));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(17, 8, 9)));
    ProgramRegistryRecordWrite();

    // Exe name with .EXE added, folder without its trailing slash, version, then date and time.
    // The fixed clock's 5 March 2024 17:08:09 becomes 20240305,170809.
    const QString expected = QStringLiteral("Varto 2000.EXE;/opt/Prog;22.3.1;20240305,170809");
    // The flag picks the scope: true reads the current user's record, false the machine's.
    EXPECT_EQ(ProgramRegistryRecordRead(QStringLiteral("Varto 2000"), true), expected);
    EXPECT_EQ(ProgramRegistryRecordRead(QStringLiteral("Varto 2000"), false), expected);
    EXPECT_EQ(ProgramRegistryRecordRead(QString(), true), expected) << "empty title: the running program's";

    // the two scopes are separate files: the machine one and the user one
    QSettings machine(path(QStringLiteral("registry/machine/HKEY_LOCAL_MACHINE.ini")), QSettings::IniFormat);
    // QSettings writes subkeys with slashes, so the backslashes of the registry path become
    // slashes in the lookups below.
    QSettings user(path(QStringLiteral("registry/user/HKEY_CURRENT_USER.ini")), QSettings::IniFormat);
    EXPECT_EQ(machine.value(QStringLiteral("SOFTWARE/Kelsoria/Varto 2000/Application/LU")).toString(),
              QStringLiteral("20240305,170809"));
    EXPECT_EQ(user.value(QStringLiteral("SOFTWARE/Kelsoria/Varto 2000/Application/EXEName")).toString(),
              QStringLiteral("Varto 2000.EXE"));

    // keys and value names are found whatever the case of their letters
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("software\\KELSORIA\\varto 2000\\application"),
                            QStringLiteral("version")),
              QStringLiteral("22.3.1"));
    // Nothing was written to this key itself; it exists because a deeper key below it was.
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Kelsoria")));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Other")));

    EXPECT_EQ(ProgramRegistryRecordRead(QStringLiteral("dParlino"), false), QString())
        << "no record is \"\", not \";;;\"";
}

TEST_F(RegistryTest, UserRecordIsWrittenWhereTheMachineScopeIsClosed)
{
    // With a plain file at this path no folder can be created there, which blocks the machine
    // scope even for a user whom permissions would not stop.
    writeFile(QStringLiteral("registry/machine"), "a file where the machine folder should be");
    // A two-part version is filled up to three parts: 1.2 is recorded as 1.2.0.
    runningAs(QStringLiteral("Varto 2000"), QStringLiteral("/opt/Prog"), QStringLiteral("Varto2000"),
              QStringLiteral("1.2"));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1)));
    ProgramRegistryRecordWrite();
    EXPECT_EQ(ProgramRegistryRecordRead(QStringLiteral("Varto 2000"), false), QString());
    EXPECT_EQ(ProgramRegistryRecordRead(QStringLiteral("Varto 2000"), true),
              QStringLiteral("Varto2000.EXE;/opt/Prog;1.2.0;20241231,000001"));
}

TEST_F(RegistryTest, StringValuesNeverStoredEmptyAndReadWithinTheirLimits)
{
    // The value is passed by reference: the write turns the empty string into one blank in the
    // caller's variable as well as in the store.
    QString empty;
    RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Blank"), empty);
    EXPECT_EQ(empty, QStringLiteral(" "));
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Blank")),
              QStringLiteral(" "));

    // Comma, semicolon, equals sign and quotes have a meaning in ini syntax, so they must survive
    // the round trip unchanged.
    QString commas = QStringLiteral("a,b;c=d \"e\"");
    RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Odd"), commas);
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Odd")), commas);

    // Stored as a number rather than text; reading it as a string gives its decimal digits.
    ASSERT_TRUE(platform::os::setRegistryValue(platform::os::RegistryHive::CurrentUser,
                                               QStringLiteral("Software\\Test"), QStringLiteral("Number"),
                                               QVariant(255u)));
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Number")),
              QStringLiteral("255"));

    EXPECT_EQ(RegStringRead(0x00001234u, QStringLiteral("Software\\Test"), QStringLiteral("Blank")), QString())
        << "an opened key's handle is not a root";
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Missing")), QString());

    // 254 characters is the longest value read back. One more gives an empty string, not a
    // shortened one.
    QString fits = QString(254, QLatin1Char('x')), tooLong = QString(255, QLatin1Char('y'));
    RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Fits"), fits);
    RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("TooLong"), tooLong);
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("Fits")), fits);
    EXPECT_EQ(RegStringRead(HKEY_CURRENT_USER, QStringLiteral("Software\\Test"), QStringLiteral("TooLong")), QString());

    const QString dflt = QStringLiteral("default");
    // The default comes back when the value is missing and also when the whole key is.
    EXPECT_EQ(RegGetString(QStringLiteral("Software\\Test"), QStringLiteral("Missing"), dflt, HKEY_CURRENT_USER), dflt);
    EXPECT_EQ(RegGetString(QStringLiteral("Software\\Nothing"), QStringLiteral("Blank"), dflt, HKEY_CURRENT_USER),
              dflt);
    EXPECT_EQ(RegGetString(QStringLiteral("Software\\Test"), QStringLiteral("Fits"), dflt, HKEY_CURRENT_USER), dflt)
        << "longer than the 250-byte buffer";
    EXPECT_EQ(RegGetString(QStringLiteral("Software\\Test"), QStringLiteral("Odd"), dflt, HKEY_CURRENT_USER), commas);
}

}  // namespace
