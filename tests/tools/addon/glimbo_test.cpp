// The sample add-on: its reading of the parameter line, the list of the set's students in the four
// display modes, its window driven offscreen, and the program itself run as a process.
#include "tools/addon/frmMain.h"
#include "tools/addon/glimbo.h"

#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/ui/script_file.h"
#include "platform/ui/twips.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "tools/addon/glimbo_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimbo;
using platform::ui::Answer;
using testsupport::GlimboLines;

namespace {

TEST(GlimboParamLine, ValuesOfTheLine)
{
    // Trimming a piece leaves the blank before its "=" alone: "SET_ID = 7" has the key "SET_ID "
    // with a trailing blank, which the trimmed key asked for can't match.
    const QString line = QStringLiteral("dbPath=/data/Σχολή|dbFullName=/data/P001.MDB|  ETHSIA_ID=5  | SET_ID = 7|USER=Ρένα=x|"
                                        "AGM=|Other|VartohInstance=12");
    // QString compares null and empty as equal, so the cases expecting QString() do not pin which
    // of the two comes back. An absent key, an empty value and a piece without "=" look alike to
    // the caller.
    const std::pair<const char *, QString> cases[] = {
        {"dbpath", QStringLiteral("/data/Σχολή")},  // keys in any letter case
        {" DBFULLNAME ", QStringLiteral("/data/P001.MDB")},  // the key asked is trimmed
        {"USER", QStringLiteral("Ρένα")},  // a second "=" ends the value
        {"ETHSIA_ID", QStringLiteral("5")},  // blanks around a piece go
        {"SET_ID", QString()},  // a blank before "=" makes another key
        {"AGM", QString()},
        {"Other", QString()},  // a piece without "="
        {"VartoPath", QString()},  // absent
        {"VartohInstance", QStringLiteral("12")},
    };
    for (const auto &[key, value] : cases)
        EXPECT_EQ(ParamLineValue(line, QString::fromUtf8(key)), value) << key;
    EXPECT_EQ(ParamLineValue(QStringLiteral("a=1|A=2"), QStringLiteral("a")), QStringLiteral("1")) << "the first piece wins";
    EXPECT_EQ(ParamLineValue(QString(), QStringLiteral("dbPath")), QString());
}

// Reading turns the pieces into checked values: SET_ID=007 comes out as 7 and " 77" as 77.
TEST(GlimboParamLine, TheWorkingStateAndItsRefusals)
{
    const ParamLineState s = ParamLineRead(QStringLiteral(
        "dbPath=/d|dbFullName=/d/P001.MDB|VartoPath=/p|SET_ID=007|AGM= 77 |ETHSIA_ID=|USER=Ρένα|VartoVersion=1.2.30|"
        "VartohInstance=πολλά"));
    EXPECT_EQ(s.dataFolder, QStringLiteral("/d"));
    EXPECT_EQ(s.branchDatabase, QStringLiteral("/d/P001.MDB"));
    EXPECT_EQ(s.programFolder, QStringLiteral("/p"));
    EXPECT_EQ(s.setId, QStringLiteral("7"));
    EXPECT_EQ(s.studentAgm, QStringLiteral("77"));
    EXPECT_EQ(s.enrolmentId, QString());  // the launcher sends it empty for a set without members
    EXPECT_EQ(s.user, QStringLiteral("Ρένα"));
    EXPECT_EQ(s.programVersion, QStringLiteral("1.2.30"));
    // Text that is no number gives instance 0 here, while the same in SET_ID is refused.
    EXPECT_EQ(s.programInstance, 0);
    // The line names no common database, so its path is derived. The data folder and the folder of
    // the branch database are both /d here, so the check does not tell which of them is used.
    EXPECT_EQ(s.commonDatabase, QStringLiteral("/d/COMMON.MDB"));

    // The three bad SET_ID lines carry a usable dbFullName, and the last line a usable SET_ID, so
    // the refusal can be traced to one cause. The text must quote the value as it was given.
    const std::pair<const char *, const char *> refused[] = {
        {"", "Missing Parameters Line"},
        {"   ", "Missing Parameters Line"},
        {"dbFullName=/d/P001.MDB|SET_ID=x", "SET_ID «x»"},
        {"dbFullName=/d/P001.MDB|SET_ID=", "SET_ID «»"},
        {"dbFullName=/d/P001.MDB|SET_ID=1.5", "SET_ID «1.5»"},
        {"dbFullName=|SET_ID=3", "(dbFullName)"},
    };
    for (const auto &[line, text] : refused) {
        // Caught by hand because the message is checked as well as the type. ADD_FAILURE does not
        // stop the test, so the remaining lines are still tried.
        try {
            ParamLineRead(QString::fromUtf8(line));
            ADD_FAILURE() << line << " was read";
        } catch (const platform::Error &e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(text))) << line << ": " << e.description().toStdString();
        }
    }
}

// GoogleTest makes a new object and calls SetUp for each test, so the set is built anew and its id
// belongs to that test's branch database.
class Glimbo : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The folder name has Greek letters and a blank, so the parameter line, and the command
        // line of the process tests, must carry both.
        branch_ = makeModelDb(QStringLiteral("P001"), QStringLiteral("Σχολή Α/P001.MDB"));
        set_ = testsupport::GlimboSetMake(branch_);
    }
    // The set id is taken as text so that a test can pass one that is no number, such as "x".
    QString line(const QString &setId) const
    {
        return QStringLiteral("dbPath=") + path(QStringLiteral("Σχολή Α")) + QStringLiteral("|dbFullName=") + branch_ +
               QStringLiteral("|VartoPath=/p|SET_ID=") + setId + QStringLiteral("|AGM=71|ETHSIA_ID=2|USER=Ρένα|VartoVersion=1.0.0|VartohInstance=1");
    }
    QString line() const { return line(QString::number(set_)); }
    // Keeps the order of the list box, so comparing with GlimboLines checks the sorting as well as
    // the texts.
    static QStringList listed(const frmMain &w)
    {
        QStringList lines;
        for (int i = 0; i < w.List1->count(); ++i)
            lines.append(w.List1->item(i)->text());
        return lines;
    }

    QString branch_;
    qint64 set_ = 0;
};

// Student 71 has two enrolments in the set, so a plain join would give that student two lines; the
// expected lines hold one.
TEST_F(Glimbo, EachDisplayModeListsTheMembersOnceEach)
{
    platform::db::DataSource data;
    StudentSourceBind(data, branch_);
    const QStringList names{QStringLiteral("EPVNYMO"), QStringLiteral("ONOMA"), QStringLiteral("PATRVNYMO"), QStringLiteral("AT")};
    struct Case {
        int mode;
        QStringList lines;
    };
    // The lines follow the order of the table's columns, whatever order the field text uses. The
    // column list in the fixture's insert is no guide to it: there POLH comes before TK.
    const Case cases[] = {
        {0, GlimboLines(names)},  // AT occurs inside PATRVNYMO
        {1, GlimboLines(names, true)},
        {2, GlimboLines({QStringLiteral("EPVNYMO"), QStringLiteral("ONOMA"), QStringLiteral("THLEFVNA")})},
        {3, GlimboLines({QStringLiteral("ODOS"), QStringLiteral("TK"), QStringLiteral("POLH")})},  // the table's order
    };
    for (const Case &c : cases)
        EXPECT_EQ(StudentListLines(data, QString::number(set_), QString::fromLatin1(kDisplayModes[c.mode].fieldText),
                                   kDisplayModes[c.mode].capitals),
                  c.lines)
            << c.mode;
    // "epvnymo" shows the surname alone: EPVNYMO_INDEX does not occur in it.
    EXPECT_EQ(StudentListLines(data, QString::number(set_), QString::fromLatin1(kStartFieldText), false),
              GlimboLines({QStringLiteral("EPVNYMO")}));
    // Checked after the queries, on the connection they used: listing must work without write
    // access.
    EXPECT_TRUE(data.database().isReadOnly());
    // The set just made has the highest id, so one above it names no set. That gives an empty
    // list, not an error.
    EXPECT_TRUE(StudentListLines(data, QString::number(set_ + 1), QStringLiteral("EPVNYMO"), false).isEmpty());
}

TEST_F(Glimbo, TheWindowOpensOnTheSurnamesAndTheOptionsChangeTheList)
{
    // Made before the window opens so that a message during opening is caught; the count of 0
    // below shows there was none.
    testsupport::ScriptedPrompts prompts;
    // Starts at a value other than 0, so the check for 0 proves that opening wrote it.
    int exitCode = -1;
    std::unique_ptr<frmMain> w = Glimbo01Open(line(), exitCode);
    ASSERT_TRUE(w);
    EXPECT_EQ(exitCode, 0);
    bool closed = false;
    w->closed = [&closed] { closed = true; };
    w->show();
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w->windowType(), Qt::Tool);  // not in the task bar
    // A twip is 1/1440 inch: at 96 dots per inch 15 twips make a pixel, and the window is 796 by
    // 595.
    EXPECT_EQ(w->size(), QSize(platform::ui::twipsToPixelsX(11940, w.get()), platform::ui::twipsToPixelsY(8925, w.get())));
    EXPECT_EQ(w->imgBackground->geometry(), w->rect());
    EXPECT_FALSE(w->imgBackground->pixmap().isNull());
    // Stops the test on a wrong count, since the loop and the clicks below index the options.
    ASSERT_EQ(w->Option1.size(), 4);
    const char *captions[] = {"Όπως είναι στο Varto", "Με κεφαλαία", "Με τηλέφωνα", "Η διεύθυνση"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->Option1[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(w->Option1[i]->isChecked(), i == 0);
    }
    EXPECT_EQ(w->lblClose->y(), 0);
    EXPECT_NEAR(w->lblClose->geometry().right(), w->width() - 1, 1);
    EXPECT_EQ(w->Data1->databaseName(), branch_);

    // The first option is checked, yet the list opens with surnames alone; the fields of that
    // option appear once it is clicked.
    const QStringList surnames = GlimboLines({QStringLiteral("EPVNYMO")});
    EXPECT_EQ(listed(*w), surnames);
    testsupport::saveTestPicture(w.get(), QStringLiteral("Glimbo01_frmMain"));
    // A radio button that is already checked emits clicked but not toggled, so filling the list
    // has to hang on the click.
    w->Option1[0]->click();  // chosen already, and still it fills
    EXPECT_EQ(listed(*w),
              GlimboLines({QStringLiteral("EPVNYMO"), QStringLiteral("ONOMA"), QStringLiteral("PATRVNYMO"), QStringLiteral("AT")}));
    w->Option1[3]->click();
    EXPECT_EQ(listed(*w), GlimboLines({QStringLiteral("ODOS"), QStringLiteral("TK"), QStringLiteral("POLH")}));
    // From the keyboard.
    QTest::keyClick(w->Option1[2], Qt::Key_Space);
    EXPECT_TRUE(w->Option1[2]->isChecked());
    EXPECT_EQ(listed(*w), GlimboLines({QStringLiteral("EPVNYMO"), QStringLiteral("ONOMA"), QStringLiteral("THLEFVNA")}));

    // The label at the top right closes the window.
    QTest::mouseClick(w->lblClose, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(closed);
    // Shown again and the flag cleared, so that Escape is tested apart from the label. The key
    // goes to the list box, and the window must still react to it.
    w->show();
    closed = false;
    QTest::keyClick(w->List1, Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

// Three ways to fail: a file that does not exist, a file that is no database, and a real database
// of another kind. Each must give one message naming the file, no window and a nonzero exit code.
TEST_F(Glimbo, ABranchDatabaseThatCannotBeReadEndsTheProgram)
{
    const QString common = makeModelDb(QStringLiteral("COMMON"), QStringLiteral("Σχολή Α/COMMON.MDB"));
    const QString text = writeFile(QStringLiteral("notes.txt"), "no database");
    for (const QString &db : {path(QStringLiteral("none.MDB")), text, common}) {
        // A new object in each round starts the count again, and the answer has to be queued
        // before the opening that asks for it.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        QString l = line();
        // The full file path occurs in dbFullName but not in dbPath, which holds the folder alone,
        // so the swap changes one value.
        l.replace(branch_, db);
        int exitCode = 0;
        EXPECT_FALSE(Glimbo01Open(l, exitCode)) << db.toStdString();
        EXPECT_NE(exitCode, 0);
        // Stops here if nothing was told, before the text of the last message is read.
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().contains(db)) << prompts.lastText().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.MDB")))) << "nothing is made";
}

// The program itself: the transcript of its script file shows what it told and listed.
class GlimboProgram : public Glimbo {
protected:
    // An exit code of -1 means that the program did not start or was killed at the time limit; the
    // tests compare with it to tell this from a failure the program reported itself.
    struct Run {
        int exitCode = -1;
        QString transcript;
    };
    Run run(const QStringList &arguments, const QByteArray &script)
    {
        const QString scriptFile = writeFile(QStringLiteral("script.txt"), script);
        // The script keeps its name from run to run, so a transcript left by an earlier run in the
        // same test could otherwise be read as this one's.
        QFile::remove(platform::ui::scriptTranscriptPath(scriptFile));
        QProcess p;
        // The script file is handed over through the environment, which leaves the arguments free
        // for the parameter line.
        p.setProcessEnvironment(testsupport::SideProgramEnvironment(programFolder(), scriptFile));
        // The program is looked for in the folder of the test executable, so both must be built
        // into the same place.
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Glimbo01")), arguments);
        Run r;
        if (!p.waitForStarted() || !p.waitForFinished(30000)) {
            p.kill();
            // Waits for the killed process to go before its transcript is read and the QProcess is
            // destroyed.
            p.waitForFinished(5000);
        } else {
            r.exitCode = p.exitCode();
        }
        r.transcript = QString::fromUtf8(readFile(platform::ui::scriptTranscriptPath(scriptFile)));
        return r;
    }
};

// The blank in the folder name occurs in both dbPath and dbFullName, so the split gives at least
// three arguments. The surnames are listed only if joining them restores the path.
TEST_F(GlimboProgram, ListsTheSetAndEndsWhenClosed)
{
    // The line split at its blanks, as a shell would hand it on: the program joins it again.
    const Run r = run(line().split(QLatin1Char(' ')), "items List1\nclick Option1\nitems List1\nclick lblClose\n");
    EXPECT_EQ(r.exitCode, 0);
    // The separator is a backslash and the letter n, not a line break: the transcript keeps the
    // items of a list on one line, with tabs between command, control and value.
    const auto listedText = [](const QStringList &lines) { return lines.join(QStringLiteral("\\n")); };
    EXPECT_EQ(r.transcript, QStringLiteral("items\tList1\t") + listedText(GlimboLines({QStringLiteral("EPVNYMO")})) +
                                QStringLiteral("\nclick\tOption1\t\nitems\tList1\t") +
                                listedText(GlimboLines({QStringLiteral("EPVNYMO"), QStringLiteral("ONOMA"),
                                                        QStringLiteral("PATRVNYMO"), QStringLiteral("AT")})) +
                                QStringLiteral("\nclick\tlblClose\t\n"));
}

// Both cases must end by themselves after the one scripted answer; a program still waiting would
// be killed and leave -1.
TEST_F(GlimboProgram, AnEmptyLineOrAWrongSetTellsAndEnds)
{
    Run r = run({}, "answer 1\n");
    EXPECT_EQ(r.transcript, QStringLiteral("message\t1\tMissing Parameters Line\n"));
    EXPECT_NE(r.exitCode, -1) << "it ended";
    r = run({line(QStringLiteral("x"))}, "answer 1\n");
    EXPECT_TRUE(r.transcript.startsWith(QStringLiteral("message\t1\t"))) << r.transcript.toStdString();
    EXPECT_TRUE(r.transcript.contains(QStringLiteral("SET_ID «x»")));
    EXPECT_NE(r.exitCode, 0);
    // Needed beside the check against 0, which a program that never started would pass too.
    EXPECT_NE(r.exitCode, -1);
}

}  // namespace
