// This computer's TERMINALS row: made with the defaults for a new station (once, also when two
// programs start at the same moment), left alone on an ordinary computer, and its printer names
// found again on a terminal server.
#include "core/core_state_fixture.h"

#include "core/settings.h"
#include "lib/registry.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/printer.h"
#include "platform/ui/twips.h"
#include "shell/terminal_record.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QScreen>
#include <gtest/gtest.h>
#include <iostream>

using platform::Variant;
using varto::State;
using varto::TerminalRecordPrepare;

namespace {

// Every test works as one fixed station, whose row the helpers read straight from the TERMINALS
// table, so the result of TerminalRecordPrepare is judged by what was stored and not by what it
// keeps in memory.
class TerminalRecordTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // Set after the base class has prepared the state; field() looks for this same name.
        State().TerminalName = QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ-1");
        // No desktop choice for "rtf": only what the registry stand-in of the test says counts.
        for (Env &e : env_) {
            e.had = qEnvironmentVariableIsSet(e.name);
            e.old = qgetenv(e.name);
            // Points the desktop's lookup folders at a path inside the test's directory, so
            // programs installed on the machine can't decide the result.
            qputenv(e.name, path(QStringLiteral("nothing")).toUtf8());
        }
    }
    void TearDown() override
    {
        for (const Env &e : env_) {
            if (e.had)
                qputenv(e.name, e.old);
            else
                qunsetenv(e.name);
        }
        CoreStateTest::TearDown();
    }
    // Writes the entry in the form that Windows uses there: the program, then "^.rtf" with ^ in
    // place of the file's name. The reader has to cut that tail off to get the program's path.
    void registerRtfProgram(const QString &program)
    {
        QString value = program + QStringLiteral(" ^.rtf");
        varto::RegStringWrite(varto::HKEY_CURRENT_USER,
                              QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"),
                              QStringLiteral("rtf"), value);
    }
    int rows(const QString &station) const
    {
        return scalar(common_, QStringLiteral("SELECT COUNT(*) FROM TERMINALS WHERE COMPUTERNAME = '") + station +
                                   QLatin1Char('\''))
            .toInt();
    }
    // A column that is NULL comes back as a null Variant, which the tests tell apart from an empty
    // text.
    Variant field(const QString &name) const
    {
        return scalar(common_, QStringLiteral("SELECT ") + name +
                                   QStringLiteral(" FROM TERMINALS WHERE COMPUTERNAME = 'ΓΡΑΜΜΑΤΕΙΑ-1'"));
    }

private:
    // The flag is kept beside the value because an unset variable and an empty one would both read
    // as empty text.
    struct Env {
        const char *name;
        bool had = false;
        QByteArray old;
    };
    Env env_[4] = {{"XDG_DATA_HOME", false, {}}, {"XDG_DATA_DIRS", false, {}}, {"XDG_CONFIG_HOME", false, {}},
                   {"XDG_CONFIG_DIRS", false, {}}};
};

TEST_F(TerminalRecordTest, ANewStationGetsOneRowWithTheDefaults)
{
    testsupport::FakePrinters printers({QStringLiteral("Laser"), QStringLiteral("Receipts")}, QStringLiteral("Laser"));
    // The file has to exist: a registered program whose file is missing is passed over, as the
    // next test shows.
    const QString editor = writeFile(QStringLiteral("bin/rtfedit"), "#!/bin/sh\n");
    registerRtfProgram(editor);
    // A row of another station, which must neither be taken for this one's nor be changed into it.
    exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΓΡΑΜΜΑΤΕΙΑ-2')"));

    TerminalRecordPrepare();
    // The second call finds the row made by the first and must not add another.
    TerminalRecordPrepare();

    EXPECT_EQ(rows(QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ-1")), 1);
    EXPECT_EQ(rows(QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ-2")), 1);
    const QRect screen = platform::ui::screenOf()->geometry();
    EXPECT_EQ(field(QStringLiteral("RTFEditor")), Variant(editor));
    EXPECT_EQ(field(QStringLiteral("PrinterGeneral")), Variant(QStringLiteral("Laser")));
    EXPECT_EQ(field(QStringLiteral("PrinterApod")), Variant(QStringLiteral("Laser")));
    EXPECT_EQ(field(QStringLiteral("MainFormX")), Variant(11160));
    EXPECT_EQ(field(QStringLiteral("MainFormY")), Variant(9555));
    // 4777 is half of the height 9555, rounded down, and 5580 half of the width 11160, so the
    // window is centred. A screen 1080 pixels high at 15 twips a pixel gives 16200 / 2 - 4777 =
    // 3323.
    EXPECT_DOUBLE_EQ(field(QStringLiteral("MAINFORMTOP")).toDouble(),
                     platform::ui::pixelsToTwipsY(screen.height()) / 2.0 - 4777);
    EXPECT_DOUBLE_EQ(field(QStringLiteral("MAINFORMLEFT")).toDouble(),
                     platform::ui::pixelsToTwipsX(screen.width()) / 2.0 - 5580);
    EXPECT_TRUE(field(QStringLiteral("PrinterStudentCard")).isNull());
}

TEST_F(TerminalRecordTest, WithoutAnExistingRtfProgramWordPadIsNamed)
{
    EXPECT_EQ(varto::TerminalRecordDefaultsGet().RTFEditor, QStringLiteral("C:\\PROGRAM FILES\\ACCESSORIES\\WORDPAD.EXE"))
        << "no program registered";
    // Nothing creates this file, so the entry is present but leads nowhere.
    registerRtfProgram(path(QStringLiteral("bin/gone")));
    EXPECT_EQ(varto::TerminalRecordDefaultsGet().RTFEditor, QStringLiteral("C:\\PROGRAM FILES\\ACCESSORIES\\WORDPAD.EXE"))
        << "the registered program's file is missing";
}

TEST_F(TerminalRecordTest, PrinterNamesAreFoundAgainOnlyOnTerminalServers)
{
    // The width of 9000 differs from the default 11160, so the check further down would notice a
    // row that was filled with the defaults again.
    exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME, PrinterGeneral, PrinterApod, MainFormX) "
                                 "VALUES ('ΓΡΑΜΜΑΤΕΙΑ-1', 'Laser (3)', 'Old receipts', 9000)"));
    testsupport::FakePrinters printers({QStringLiteral("Receipts"), QStringLiteral("Laser (6)"), QStringLiteral("Laser (7)")},
                                       QStringLiteral("Receipts"));
    // The first printer with a matching name is made unavailable, so the search has to go on to
    // the next.
    printers.down_.insert(QStringLiteral("Laser (6)"));

    TerminalRecordPrepare();
    EXPECT_EQ(field(QStringLiteral("PrinterGeneral")), Variant(QStringLiteral("Laser (3)"))) << "an ordinary computer";
    EXPECT_EQ(field(QStringLiteral("PrinterApod")), Variant(QStringLiteral("Old receipts")));

    varto::SettingPut(QStringLiteral("Sys_MultiSessionEnable"), Variant(true));
    TerminalRecordPrepare();
    // "Laser (3)" is cut at its marker to "Laser". "Laser (6)" matches but is down, so "Laser (7)"
    // is taken.
    EXPECT_EQ(field(QStringLiteral("PrinterGeneral")), Variant(QStringLiteral("Laser (7)")))
        << "the first ready printer of the same name before the marker";
    EXPECT_EQ(field(QStringLiteral("PrinterApod")), Variant(QStringLiteral("Receipts"))) << "no marker: the current printer";
    EXPECT_EQ(field(QStringLiteral("MainFormX")), Variant(9000));
    EXPECT_EQ(rows(QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ-1")), 1);

    // Another program writing to the table: the row keeps its names after the lock's message.
    exec(common_, QStringLiteral("UPDATE TERMINALS SET PrinterGeneral = 'Laser (3)'"));
    {
        // A connection of its own, because the lock has to come from somewhere other than the
        // connection that TerminalRecordPrepare uses.
        auto other = platform::db::Database::openOwn(common_);
        platform::db::Transaction held(other);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        TerminalRecordPrepare();
        EXPECT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Message number 3260"))) << prompts.lastText().toStdString();
    }
    // Read after the block has released the lock. Had the update gone through, the name would be
    // "Laser (7)" again.
    EXPECT_EQ(field(QStringLiteral("PrinterGeneral")), Variant(QStringLiteral("Laser (3)")));

    // A marker of the installation's own.
    varto::SettingPut(QStringLiteral("Sys_RDPPrinterAdditionalStringStartBy"), Variant(QStringLiteral(" on ")));
    // With " on " as the marker, "Colour on ts-2" is cut to "Colour", which matches the "Colour on
    // ts-9" added below.
    exec(common_, QStringLiteral("UPDATE TERMINALS SET PrinterGeneral = 'Colour on ts-2'"));
    printers.names_ << QStringLiteral("Colour on ts-9");
    TerminalRecordPrepare();
    EXPECT_EQ(field(QStringLiteral("PrinterGeneral")), Variant(QStringLiteral("Colour on ts-9")));
}

// Run only in the child process of the next test: prepares the rows of the stations that the
// parent prepares at the same time.
TEST(TerminalRecordChild, DISABLED_PrepareStations)
{
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    std::cout << "ready" << std::endl;
    std::string go;
    // Holds the child until the parent writes a line, so that both loops begin at about the same
    // time and not after the child's slower program start.
    std::getline(std::cin, go);
    for (int i = 0; i < 30; ++i) {
        // The names must be the same as in the parent's loop, or the two programs wouldn't compete
        // for a row.
        State().TerminalName = QStringLiteral("ΣΤΑΘΜΟΣ-%1").arg(i);
        TerminalRecordPrepare();
    }
    std::cout << "done" << std::endl;
}

TEST_F(TerminalRecordTest, TwoProgramsStartingOnOneNewStationMakeOneRow)
{
    testsupport::ChildTest child(QStringLiteral("TerminalRecordChild.DISABLED_PrepareStations"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    child.writeLine(QStringLiteral("go"));
    // Each of the 30 stations is new to both programs, which gives 30 chances for both to find no
    // row at the same moment.
    for (int i = 0; i < 30; ++i) {
        State().TerminalName = QStringLiteral("ΣΤΑΘΜΟΣ-%1").arg(i);
        TerminalRecordPrepare();
    }
    // The rows may be counted only when the child has finished its loop too; it gets up to a
    // minute, since the two programs can hold each other up.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("done"), 60000)) << child.output().toStdString();
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    // A count of 2 would mean that both programs had inserted a row, and 0 that each had left it
    // to the other.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(rows(QStringLiteral("ΣΤΑΘΜΟΣ-%1").arg(i)), 1) << i;
}

}  // namespace
