// The memo editor: what reaches the database, the scrambled field, the trim, and the window on a
// row that another program holds or removed, on a data folder made as the data-folder command
// makes it.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/codepage.h"
#include "platform/os/installation.h"
#include "settings/frmT_MemoEdit.h"
#include "settings/memo_edit.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <iostream>
#include <string>

using namespace varto;
using testsupport::saveTestPicture;
using testsupport::typeText;
using platform::Variant;

namespace {

// Each test starts with one M_MASTER row, ID 7, whose memo fields are null. The target of the memo
// functions and the window opened by a test both point at that row, so what one writes can be read
// back through the other.
class MemoTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        // The order matters: the base set-up and the new data folder come first, because branch()
        // takes its path from State() and the row below needs the database to be there.
        WorkingStateTest::SetUp();
        useNewDataFolder();
        State().CurrentBranchID = 1;
        State().CurrentSchoolID = 1;
        // The ID is given, not left to the database, so that the key ID=7 is known to the tests.
        // CONFIG and Comments2 are left out and stay null, which the checks that nothing was
        // written rely on.
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (ID, AGM, EPVNYMO) VALUES (7, 815, 'Παπαδόπουλος')"));
    }
    static QString branch() { return State().BranchDBPath; }
    static MemoTarget target(const char *field, bool encrypt)
    {
        return {branch(), QStringLiteral("M_MASTER"), QString::fromLatin1(field), QStringLiteral("ID=7"), encrypt};
    }
    // Reads the column as it lies in the table, past MemoRead, so a scrambled field comes back
    // scrambled. The field name is put into the SQL as text and has to be a plain column name.
    static Variant stored(const char *field)
    {
        return scalar(branch(), QStringLiteral("SELECT %1 FROM M_MASTER WHERE ID = 7").arg(QLatin1String(field)));
    }
    // The editor shown on the field, loaded.
    std::unique_ptr<frmT_MemoEdit> open(const char *field, bool encrypt, const QString &where = QStringLiteral("ID=7"))
    {
        // The properties are set before show(), so the window has its target when it loads.
        auto w = std::make_unique<frmT_MemoEdit>();
        w->prpDataBase = branch();
        w->prpTable = QStringLiteral("M_MASTER");
        w->prpField = QString::fromLatin1(field);
        w->prpWhereClause = where;
        w->prpEncrypt = encrypt;
        w->show();
        // Runs the events that show() left waiting, so a test can read or type into Text1 at once.
        QCoreApplication::processEvents();
        return w;
    }
    // An answer is queued before the action that asks, because the prompt takes it while that
    // action is still running.
    testsupport::ScriptedPrompts prompts_;
};

TEST_F(MemoTest, OnlyPlainNamesAndAKeyEqualToANumberReachTheDatabase)
{
    // The valid rows cover a digit in a field name and blanks around the key. The others bring a
    // second condition, a quoted value, a second statement, a second field and an empty name.
    struct Case {
        const char *table, *field, *where;
        bool valid;
    } cases[] = {
        {"M_MASTER", "CONFIG", "ID=7", true},
        {"M_MASTER", "Comments2", " ID = 7 ", true},
        {"M_MASTER", "CONFIG", "ID=7 OR 1=1", false},
        {"M_MASTER", "CONFIG", "ID='7'", false},
        {"M_MASTER; DELETE FROM M_MASTER", "CONFIG", "ID=7", false},
        {"M_MASTER", "CONFIG, EPVNYMO", "ID=7", false},
        {"M_MASTER", "", "ID=7", false},
    };
    for (const Case &c : cases) {
        const MemoTarget t{branch(), QString::fromLatin1(c.table), QString::fromLatin1(c.field), QString::fromLatin1(c.where), false};
        EXPECT_EQ(MemoTargetIsValid(t), c.valid) << c.table << " " << c.field << " " << c.where;
        if (!c.valid) {
            // The store has to refuse the target by itself, even when the caller has not asked
            // MemoTargetIsValid first.
            EXPECT_THROW(MemoStore(t, QStringLiteral("x"), QString()), platform::Error) << c.table << c.field << c.where;
        }
    }
    // Still one row: the DELETE inside the table name did not run.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT count(*) FROM M_MASTER")), Variant(1));
    // The valid targets are only checked and not stored to, so a value here could come only from a
    // refused store.
    EXPECT_TRUE(stored("CONFIG").isNull());
}

TEST_F(MemoTest, TrimTakesOnlyTheBlanksAtTheEnds)
{
    // Blanks are cut, but tabs and line ends are kept. In the second case the tab in front stays,
    // the two blanks before the line end stay because they are inside the text, and the three
    // after γ go.
    const std::pair<const char *, const char *> cases[] = {
        {"  σημείωση\r\n", "σημείωση\r\n"},
        {"\tα β  \r\nγ   ", "\tα β  \r\nγ"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(MemoTextTrimmed(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(MemoTest, EveryCharacterOfTheCodePageSurvivesTheScrambledField)
{
    const QString key = MemoKey();
    ASSERT_EQ(key.size(), 71);
    EXPECT_EQ(MemoKey(), key) << "the key is made once";
    // The key is kept as an installation setting. A text stored under one key needs the same key
    // to be read again.
    EXPECT_EQ(platform::os::installationSetting(QString::fromLatin1(kMemoKeySetting)), key);

    QString all;
    // Codes 1 to 254 here and code 0 after the loop make 255 characters. Code 255 is left out
    // because the field refuses it, as the end of this test shows.
    for (int code = 1; code < 255; ++code)
        all.append(platform::os::charOfCode(uchar(code)));
    all.append(QChar(0));
    // An empty result means that the whole text can be kept; otherwise the result is the character
    // that cannot.
    ASSERT_FALSE(MemoCharacterNotScrambled(all));
    // blanks first and last would be trimmed away
    const QString plain = QStringLiteral("x") + all + QStringLiteral("x");
    ASSERT_EQ(MemoStore(target("CONFIG", true), plain, key), MemoWrite::Stored);
    const QString kept = stored("CONFIG").toString();
    // Scrambling replaces character by character, so the 255 characters and the two x's still make
    // 257.
    EXPECT_EQ(kept.size(), plain.size());
    EXPECT_NE(kept, plain);
    EXPECT_EQ(MemoRead(target("CONFIG", true), key), plain);

    // The unassigned last code would come back as code 0, and other scripts have no code at all.
    EXPECT_EQ(MemoCharacterNotScrambled(QStringLiteral("ab") + platform::os::charOfCode(255)), platform::os::charOfCode(255));
    EXPECT_EQ(MemoCharacterNotScrambled(QStringLiteral("Жx")), QChar(u'Ж'));
}

TEST_F(MemoTest, TheWindowOpensNullAsEmptyStoresTheTrimmedTextAndExitStoresNothing)
{
    // Null opens as ""; the plain comments are stored trimmed, line ends kept.
    auto w = open("Comments2", false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Σημείωση"));
    EXPECT_EQ(w->Text1->toPlainText(), QString());
    saveTestPicture(w.get(), QStringLiteral("frmT_MemoEdit"));
    typeText(w->Text1, QStringLiteral("  σημείωση"));
    // The editor holds this line end as \n, and the store writes it as \r\n. The two blanks typed
    // in front are cut on the way.
    QTest::keyClick(w->Text1, Qt::Key_Return);
    w->cmdSave->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored("Comments2"), Variant(QStringLiteral("σημείωση\r\n")));

    // Exit after editing leaves the field as it was.
    w = open("Comments2", false);
    // The stored \r\n comes back into the editor as a single \n.
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("σημείωση\n"));
    typeText(w->Text1, QStringLiteral("άλλο"));
    w->cmdExit->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored("Comments2"), Variant(QStringLiteral("σημείωση\r\n")));

    // The configuration text is kept scrambled and shown plain.
    w = open("CONFIG", true);
    typeText(w->Text1, QStringLiteral("ρύθμιση=1"));
    w->cmdSave->click();
    // The column itself must not hold the typed text; the window opened next shows that it can
    // still be read.
    EXPECT_NE(stored("CONFIG"), Variant(QStringLiteral("ρύθμιση=1")));
    w = open("CONFIG", true);
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("ρύθμιση=1"));
    // a character that the scrambled field cannot keep is refused, the window stays
    typeText(w->Text1, QStringLiteral("Ж"));
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(1649, {Variant(QStringLiteral("Ж"))}));
    EXPECT_TRUE(w->isVisible());
    w->cmdExit->click();
    // The one prompt is the refusal. Leaving with unsaved text does not ask again.
    EXPECT_EQ(prompts_.count(), 1);
}

TEST_F(MemoTest, ARowNotFoundOrRemovedIsSaidAndNothingIsWritten)
{
    // Queued before the window opens, since the missing row is reported during loading and not at
    // a save.
    prompts_.answer(platform::ui::Answer::Ok);
    auto w = open("Comments2", false, QStringLiteral("ID=999"));
    // Gives the event loop 20 ms to show the prompt and close the window.
    QTest::qWait(20);
    EXPECT_EQ(prompts_.lastText(), GetMessage(1648));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT count(*) FROM M_MASTER WHERE Comments2 IS NOT NULL")), Variant(0));

    w = open("Comments2", false);
    typeText(w->Text1, QStringLiteral("κείμενο"));
    // The row goes while the window is open, so the save finds nothing to update and must say so
    // without making a new row.
    exec(branch(), QStringLiteral("DELETE FROM M_MASTER WHERE ID = 7"));
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(1647));
    EXPECT_TRUE(w->isVisible());
    // The typed text stays in the window, so the user can still copy it elsewhere.
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("κείμενο"));
    w->cmdExit->click();
}

// Run only in the child process of the next test: holds the write lock of the database until a
// line comes on its input.
TEST(MemoChild, DISABLED_HoldWriteLock)
{
    // The path comes through the environment, because the child is a process of its own and does
    // not share the State() of the parent.
    platform::db::Database db = platform::db::Database::open(qEnvironmentVariable("VARTO_CHILD_DB"));
    platform::db::Transaction t(db);
    // Sets the column to itself: no value changes, but the write takes the lock, and the open
    // transaction keeps it.
    db.execute(QStringLiteral("UPDATE M_MASTER SET EPVNYMO = EPVNYMO"));
    // endl also flushes. Without that the word could stay in the buffer of the pipe while the
    // parent waits for it.
    std::cout << "held" << std::endl;
    std::string line;
    // Also returns at the end of the input, so the child does not stay behind when the parent is
    // gone.
    std::getline(std::cin, line);
}

TEST_F(MemoTest, ARowHeldByAnotherProgramKeepsTheWindowAndItsTextUntilASaveGoesThrough)
{
    auto w = open("CONFIG", true);
    typeText(w->Text1, QStringLiteral("  τιμή"));
    {
        testsupport::ChildTest child(QStringLiteral("MemoChild.DISABLED_HoldWriteLock"),
                                     {{QStringLiteral("VARTO_CHILD_DB"), branch()}});
        // The save must not start before the lock is held, or it could go through and the test
        // would prove nothing.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("held"))) << child.output().toStdString();
        prompts_.answer(platform::ui::Answer::Ok);
        w->cmdSave->click();
        EXPECT_EQ(prompts_.lastText(), GetMessage(1646));
        EXPECT_TRUE(w->isVisible());
        // The blanks in front are still there: the trim works on what is stored, not on the text
        // in the window.
        EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("  τιμή"));
        // Reading is still possible while the other process holds the write lock.
        EXPECT_TRUE(stored("CONFIG").isNull());
        child.writeLine(QStringLiteral("release"));
        // The child has to be gone before the second save, which would otherwise meet the same
        // lock.
        EXPECT_TRUE(child.finish()) << child.output().toStdString();
    }
    w->cmdSave->click();
    EXPECT_FALSE(w->isVisible());
    // The same window and text now go through. The value is read with the key, since the column
    // holds it scrambled.
    EXPECT_EQ(MemoRead(target("CONFIG", true), MemoKey()), QStringLiteral("τιμή"));
}

}  // namespace
