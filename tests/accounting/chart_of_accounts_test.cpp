/*
 * Checks the chart of accounts on two levels: the functions that store and rename accounts, and
 * the window driven by real key presses and clicks. The fixture empties the chart, so each test
 * knows every account in it, and scripted prompts answer the window's messages. Most tests add
 * rows straight to the database, open the window, act on it, then compare the tables, the action
 * log and the messages shown. Answers have to be queued before the click that raises the message.
 */
#include "accounting/chart_of_accounts.h"
#include "accounting/frmT_Accounts.h"

#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/registry.h"
#include "shell/main_commands.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace testsupport {

// An underscore (an untouched position) and a blank both become a dash, wherever they stand: "1
// 0.___.__9" gives "1-0.---.--9". Digits and dots keep their places, so the code always has the
// box's length.
TEST(AccountCodeFromBox, EveryEmptyPositionBecomesADash)
{
    const struct {
        const char *box;
        const char *code;
    } cases[] = {{"___.___.___", "---.---.---"},
                 {"100.2__.___", "100.2--.---"},
                 {"1 0.___.__9", "1-0.---.--9"},
                 {"123.456.789", "123.456.789"}};
    for (const auto &c : cases)
        EXPECT_EQ(AccountCodeFromBox(QString::fromUtf8(c.box)), QString::fromUtf8(c.code)) << c.box;
}

class ChartOfAccounts : public CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        QDir().mkpath(State().ScrapFolderPath);
        UserActionsDBEnsure();
        // Removes the accounts of the model database, so that counts such as accounts() are exact.
        exec(branch_, QStringLiteral("DELETE FROM ACCPLAN"));
        prompts_ = std::make_unique<ScriptedPrompts>();
    }
    void TearDown() override
    {
        // The window goes first, while the prompts it may call and the databases it reads are
        // still there; the base then clears up the rest.
        form_.reset();
        prompts_.reset();
        CoreStateTest::TearDown();
    }
    // Inserts the row directly, past the window and its checks, so nothing is logged and no
    // default is filled in; parameters left out are stored as NULL.
    void account(const QString &code, const Variant &description = Variant::null(),
                 const Variant &comments = Variant::null(), const Variant &category = Variant::null(),
                 const Variant &mdCode = Variant::null())
    {
        exec(branch_,
             QStringLiteral("INSERT INTO ACCPLAN (KVDIKOS, ANALYSH, SXOLIA, myDataCategory, myDataCode) VALUES (?, ?, ?, ?, ?)"),
             {Variant(code), description, comments, category, mdCode});
    }
    // Loads a new window each time and lets its pending events run, so the grid and buttons are
    // settled when the caller looks at them. Rows added afterwards are not shown until the window
    // reads again.
    frmT_Accounts &open()
    {
        form_ = std::make_unique<frmT_Accounts>();
        form_->show();
        QCoreApplication::processEvents();
        return *form_;
    }
    // Puts the grid on the row with the code, as a user's click would. A failed check here ends
    // only this helper and not the calling test, which goes on with the failure recorded.
    void select(const QString &code)
    {
        platform::db::DataSource *d = form_->Data1;
        // All rows are fetched first, since rowCount may otherwise cover only those read so far.
        d->fetchAll();
        for (int r = 0; r < d->rowCount(); ++r)
            if (d->value(r, QStringLiteral("KVDIKOS")).toString() == code) {
                form_->DBGrid1->setCurrentIndex(form_->DBGrid1->model()->index(r, d->fieldIndex(QStringLiteral("KVDIKOS"))));
                QCoreApplication::processEvents();
                ASSERT_EQ(form_->currentCode(), code);
                return;
            }
        FAIL() << "no row " << code.toStdString();
    }
    // NULL comes back as "<null>", so a test can tell it from an empty text. The column name goes
    // into the statement itself because only values can be bound.
    QString field(const QString &code, const char *name)
    {
        const Variant v = scalarBound(QStringLiteral("SELECT %1 FROM ACCPLAN WHERE KVDIKOS = ?").arg(QString::fromLatin1(name)), code);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // The value is bound, so a code with a quote in it, such as 1'0.100.001, needs no escaping.
    Variant scalarBound(const QString &sql, const QString &value) const
    {
        platform::db::Database db = platform::db::Database::open(branch_);
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot, {Variant(value)});
        return rs.eof() ? Variant() : rs.field(0).value();
    }
    int accounts() const { return int(scalar(branch_, QStringLiteral("SELECT count(*) FROM ACCPLAN")).toInt()); }
    // The titles in the order they were logged, so one comparison checks what was logged, how
    // often and in which sequence.
    QStringList actions() const
    {
        QStringList out;
        platform::db::Database db = platform::db::Database::open(State().UserActionsDBPath);
        for (auto rs = db.openRecordset(QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID"),
                                        platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.field(0).value().toString();
        return out;
    }
    QString lastActionData() const
    {
        return scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions ORDER BY ID DESC LIMIT 1"))
            .toString();
    }
    void click(QPushButton *b)
    {
        // Simulated clicks on a hidden or disabled button could pass without effect; this check
        // makes such a click a failure naming the button.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    bool boxesEmpty() const
    {
        // An empty code box still shows its mask, so it is compared with the mask's empty form and
        // not with an empty text.
        return form_->medBCode->displayText() == QLatin1String(kAccountCodeEmpty) && form_->txtAnalysis->text().isEmpty() &&
               form_->txtComments->text().isEmpty() && form_->txtMDCategory->text().isEmpty() &&
               form_->txtMDCode->text().isEmpty();
    }

    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<frmT_Accounts> form_;
};

// Goes through the ways an addition can end: saved with an untouched code, saved with a partly
// filled one, refused as a duplicate, and cancelled with Esc.
TEST_F(ChartOfAccounts, AddStoresTheBoxCodeWithDashesAndRefusesACodeAlreadyThere)
{
    account(QStringLiteral("000.100.001"), Variant("Δίδακτρα"));
    frmT_Accounts &f = open();
    saveTestPicture(&f, QStringLiteral("frmT_Accounts"));
    EXPECT_FALSE(f.fraEdit->isVisible());
    EXPECT_TRUE(f.mnuPrint->isEnabled());

    // an untouched code box
    click(f.cmdAdd);
    EXPECT_TRUE(f.fraEdit->isVisible());
    EXPECT_TRUE(f.cmdSave->isVisible());
    EXPECT_FALSE(f.cmdAdd->isVisible());
    EXPECT_FALSE(f.cmdExit->isVisible());
    EXPECT_FALSE(f.mnuPrint->isEnabled());
    EXPECT_EQ(f.medBCode->displayText(), QLatin1String(kAccountCodeEmpty));
    click(f.cmdSave);
    // An untouched box is a valid code made of dashes alone, and an empty description is stored as
    // three dots.
    EXPECT_EQ(field(QStringLiteral("---.---.---"), "ANALYSH"), QStringLiteral("..."));
    EXPECT_EQ(f.mode(), frmT_Accounts::Browse);
    EXPECT_FALSE(f.fraEdit->isVisible());
    EXPECT_EQ(f.currentCode(), QStringLiteral("---.---.---")) << "the grid stands on the new account";

    // 100 and 2 in the first two groups; an empty description, comments kept as typed
    click(f.cmdAdd);
    // The digits fill the mask from the left: 100 takes the first group and 2 the first place of
    // the second, giving 100.2--.--- once the empty places become dashes.
    QTest::keyClicks(f.medBCode, QStringLiteral("1002"));
    // Text with blanks at its ends goes into both boxes to show the difference: the comment keeps
    // its trailing blank, the category is trimmed.
    typeText(f.txtComments, QStringLiteral("Σχόλιο "));
    typeText(f.txtMDCategory, QStringLiteral("  category1_3 "));
    QTest::keyClick(f.txtMDCategory, Qt::Key_Return);  // Enter saves
    QCoreApplication::processEvents();
    const QString code = QStringLiteral("100.2--.---");
    EXPECT_EQ(field(code, "ANALYSH"), QStringLiteral("..."));
    EXPECT_EQ(field(code, "SXOLIA"), QStringLiteral("Σχόλιο "));
    EXPECT_EQ(field(code, "myDataCategory"), QStringLiteral("category1_3"));
    // One entry for the code of dashes and one for 100.2--.---; the account put in directly at the
    // start logged nothing.
    EXPECT_EQ(actions(), (QStringList{QStringLiteral("Accounts Account Added"), QStringLiteral("Accounts Account Added")}));
    EXPECT_TRUE(lastActionData().contains(code));
    EXPECT_TRUE(prompts_->texts().isEmpty());

    // the same code again: 158, nothing written, back to browse with empty boxes
    click(f.cmdAdd);
    QTest::keyClicks(f.medBCode, QStringLiteral("1002"));
    typeText(f.txtAnalysis, QStringLiteral("Διπλός"));
    prompts_->answer(Answer::Ok);
    click(f.cmdSave);
    EXPECT_EQ(prompts_->texts(), QStringList{GetMessage(158, {Variant(code)})});
    // The first account, the one of dashes and 100.2--.---; the refused one adds none.
    EXPECT_EQ(accounts(), 3);
    // The description typed with the duplicate must not overwrite that of the account already
    // there.
    EXPECT_EQ(field(code, "ANALYSH"), QStringLiteral("..."));
    EXPECT_EQ(f.mode(), frmT_Accounts::Browse);
    EXPECT_FALSE(f.fraEdit->isVisible());
    EXPECT_TRUE(boxesEmpty());
    EXPECT_EQ(actions().size(), 2);

    // Esc cancels an edit, then closes the window
    click(f.cmdAdd);
    QTest::keyClick(f.medBCode, Qt::Key_Escape);
    EXPECT_EQ(f.mode(), frmT_Accounts::Browse);
    EXPECT_TRUE(f.isVisible());
    // The same key now closes the window, because the edit was cancelled before and the window is
    // in Browse.
    QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// Saves an edit that leaves the code alone, and uses a trigger to prove that the cash lines are
// still updated.
TEST_F(ChartOfAccounts, AnEditKeepingItsCodeStillCarriesTheCodeAndFillsTheEmptyComment)
{
    const QString code = QStringLiteral("620.000.001");
    account(QStringLiteral("000.100.001"), Variant("Δίδακτρα"));
    account(code, Variant("Ενοίκια"), Variant("Μηνιαία"), Variant("category2_5"), Variant("E3_585_016"));
    exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, ACCOUNT_NO) VALUES (1, ?)"), {Variant(code)});
    // What the carrying statement does to the cash lines is recorded.
    exec(branch_, QStringLiteral("CREATE TABLE Seen (OldCode TEXT, NewCode TEXT)"));
    // SQLite fires an UPDATE OF trigger when the column is named in the SET list, even if its
    // value stays the same; that is why a carry from a code to itself leaves a row in Seen.
    exec(branch_, QStringLiteral("CREATE TRIGGER SeenCash AFTER UPDATE OF ACCOUNT_NO ON O_TAMEIO BEGIN "
                                 "INSERT INTO Seen VALUES (OLD.ACCOUNT_NO, NEW.ACCOUNT_NO); END"));
    frmT_Accounts &f = open();
    select(code);
    EXPECT_TRUE(f.cmdEdit->isEnabled()) << "cash lines alone leave the account editable";
    click(f.cmdEdit);
    EXPECT_EQ(f.medBCode->displayText(), code);
    // The whole code is selected, so typing replaces it.
    EXPECT_EQ(f.medBCode->selectedText(), code);
    EXPECT_EQ(f.txtAnalysis->text(), QStringLiteral("Ενοίκια"));
    EXPECT_EQ(f.txtComments->text(), QStringLiteral("Μηνιαία"));
    EXPECT_EQ(f.txtMDCode->text(), QStringLiteral("E3_585_016"));
    f.txtAnalysis->clear();
    f.txtComments->clear();
    click(f.cmdSave);
    EXPECT_TRUE(prompts_->texts().isEmpty()) << prompts_->lastText().toStdString();
    // On an edit a cleared description is stored as an empty text, unlike on an addition, where it
    // becomes three dots. The cleared comment does get the dots.
    EXPECT_EQ(field(code, "ANALYSH"), QString());
    EXPECT_EQ(field(code, "SXOLIA"), QStringLiteral("..."));
    EXPECT_EQ(field(code, "myDataCategory"), QStringLiteral("category2_5"));
    // The value read is that of the first row in Seen, with the same code on both sides.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT OldCode || '>' || NewCode FROM Seen")).toString(), code + '>' + code);
    EXPECT_EQ(actions(), QStringList{QStringLiteral("Accounts Account Changed from:") + code + QStringLiteral(" to ") + code});
    EXPECT_EQ(f.currentCode(), code);
    EXPECT_TRUE(boxesEmpty());
}

// Renames an account used in four tables, then tries two renames that must fail, one for a code
// already taken and one because of an error halfway through.
TEST_F(ChartOfAccounts, ACodeChangeReachesEveryReferringRowOrNone)
{
    const QString oldCode = QStringLiteral("000.100.001");
    const QString newCode = QStringLiteral("1'0.100.001");  // a quote is stored and found as typed
    account(oldCode, Variant("Δίδακτρα"));
    account(QStringLiteral("600.000.001"), Variant("Αμοιβές"));
    // The second account gets the same rows and is never renamed, so an update without the right
    // condition would show in its counts.
    for (const QString &c : {oldCode, QStringLiteral("600.000.001")}) {
        exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, ACCOUNT_NO) VALUES (1, ?)"), {Variant(c)});
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AGM, ACCOUNT_NO) VALUES (1, ?)"), {Variant(c)});
        exec(branch_, QStringLiteral("INSERT INTO TEMPLATE_DEBTS (SCENAR, ACCOUNT_NO) VALUES (1, ?)"), {Variant(c)});
        exec(branch_, QStringLiteral("INSERT INTO COOPERATORS (LNAME, AccountCode) VALUES ('Συνεργάτης', ?)"), {Variant(c)});
    }
    // Gives four digits, the rows holding the code in O_TAMEIO, M_DEBTS, TEMPLATE_DEBTS and
    // COOPERATORS in that order: 1111 means one in each, 0000 none. The numbered parameter ?1 lets
    // one bound value serve all four counts.
    const auto carried = [&](const QString &code) {
        return scalarBound(QStringLiteral("SELECT (SELECT count(*) FROM O_TAMEIO WHERE ACCOUNT_NO = ?1) || (SELECT count(*) FROM "
                                          "M_DEBTS WHERE ACCOUNT_NO = ?1) || (SELECT count(*) FROM TEMPLATE_DEBTS WHERE "
                                          "ACCOUNT_NO = ?1) || (SELECT count(*) FROM COOPERATORS WHERE AccountCode = ?1)"),
                           code)
            .toString();
    };
    EXPECT_EQ(AccountUpdate(oldCode, {newCode, QStringLiteral("Δίδακτρα"), QString(), QString(), QString()}),
              AccountSave::Saved);
    EXPECT_EQ(carried(newCode), QStringLiteral("1111"));
    EXPECT_EQ(carried(oldCode), QStringLiteral("0000"));
    EXPECT_EQ(carried(QStringLiteral("600.000.001")), QStringLiteral("1111"));
    EXPECT_TRUE(AccountCodeExists(newCode));
    EXPECT_FALSE(AccountCodeExists(oldCode));
    EXPECT_TRUE(AccountUsedByTemplate(newCode));

    // a code already there
    EXPECT_EQ(AccountUpdate(newCode, {QStringLiteral("600.000.001"), QString(), QString(), QString(), QString()}),
              AccountSave::Duplicate);
    // The refused rename moved nothing, although the other code has rows of its own in the same
    // tables.
    EXPECT_EQ(carried(newCode), QStringLiteral("1111"));

    // a failure in the middle of the carrying leaves the old code everywhere
    exec(branch_, QStringLiteral("CREATE TRIGGER NoPartners BEFORE UPDATE ON COOPERATORS BEGIN SELECT RAISE(ABORT, 'δοκιμή'); END"));
    // RAISE(ABORT) undoes only the statement that failed, so updates already made to other tables
    // come back only if the whole change runs in one transaction that is rolled back.
    EXPECT_NE(errorOf([&] { AccountUpdate(newCode, {QStringLiteral("700.000.001"), QString(), QString(), QString(), QString()}); }), 0);
    EXPECT_EQ(carried(newCode), QStringLiteral("1111"));
    EXPECT_TRUE(AccountCodeExists(newCode));
    EXPECT_FALSE(AccountCodeExists(QStringLiteral("700.000.001")));
}

TEST_F(ChartOfAccounts, AnEditWhileAnotherUserWritesGivesMessage8AndWritesNothing)
{
    account(QStringLiteral("000.100.001"), Variant("Δίδακτρα"));
    frmT_Accounts &f = open();
    click(f.cmdEdit);
    f.txtAnalysis->setText(QStringLiteral("Άλλο"));
    // A second connection plays the other user; an open transaction on it is enough to keep the
    // window's save from writing.
    platform::db::Database other = platform::db::Database::openOwn(branch_);
    {
        // The inner block ends this transaction before the checks that follow it.
        platform::db::Transaction busy(other);
        prompts_->answer(Answer::Ok);
        click(f.cmdSave);
        EXPECT_EQ(prompts_->texts(), QStringList{GetMessage(8)});
    }
    EXPECT_EQ(field(QStringLiteral("000.100.001"), "ANALYSH"), QStringLiteral("Δίδακτρα"));
    EXPECT_EQ(f.mode(), frmT_Accounts::Browse);
    // The window does not keep the typed text for another try: it returns to Browse with empty
    // boxes.
    EXPECT_TRUE(boxesEmpty());
    EXPECT_TRUE(actions().isEmpty());
}

// A use by a template blocks both editing and deleting, a use by a cash line only deleting. The
// first shows in the buttons, the second as a message when Delete is clicked.
TEST_F(ChartOfAccounts, UsesDecideWhatMayBeEditedOrDeleted)
{
    account(QStringLiteral("100.000.001"), Variant("Πρότυπο"));
    account(QStringLiteral("200.000.001"), Variant("Ταμείο"));
    account(QStringLiteral("300.000.001"), Variant("Ελεύθερος"));
    account(QStringLiteral("400.000.001"));  // no description
    // The other use, in the cash lines, is set up below with a cancelled line.
    exec(branch_, QStringLiteral("INSERT INTO TEMPLATE_DEBTS (SCENAR, ACCOUNT_NO) VALUES (1, '100.000.001')"));
    // a cancelled cash line still counts
    exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, ACCOUNT_NO, CANCELED) VALUES (1, '200.000.001', 1)"));
    frmT_Accounts &f = open();

    select(QStringLiteral("100.000.001"));
    EXPECT_FALSE(f.cmdEdit->isEnabled());
    EXPECT_FALSE(f.cmdDelete->isEnabled());

    select(QStringLiteral("200.000.001"));
    EXPECT_TRUE(f.cmdEdit->isEnabled());
    prompts_->answer(Answer::Ok);
    click(f.cmdDelete);
    // This message is a refusal and not a question: the account is in use, so all four remain.
    EXPECT_EQ(prompts_->texts(), QStringList{GetMessage(161, {Variant("200.000.001")})});
    EXPECT_EQ(accounts(), 4);

    // No keeps the account; the question names it, No is the default
    select(QStringLiteral("300.000.001"));
    prompts_->clear();
    prompts_->answer(Answer::No);
    click(f.cmdDelete);
    ASSERT_EQ(prompts_->messages().size(), 1u);
    // Refers into the recorded messages, so it may be used only until the next prompts_->clear().
    const platform::ui::MessageRequest &q = prompts_->messages().front().request;
    EXPECT_EQ(q.text, GetMessage(159, {Variant("Ελεύθερος")}));
    EXPECT_EQ(q.title, GetMessage(160, {Variant("300.000.001")}));
    EXPECT_EQ(q.buttons, platform::ui::Buttons::YesNo);
    // Button 2 of a Yes/No message is No, so pressing Enter by mistake keeps the account.
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(accounts(), 4);
    EXPECT_TRUE(actions().isEmpty());

    // Yes on the last row: logged with the row first, then removed; the grid on the new last row
    select(QStringLiteral("400.000.001"));
    prompts_->clear();
    prompts_->answer(Answer::Yes);
    click(f.cmdDelete);
    // The account has no description, so the question is built with an empty name where the
    // previous one said Ελεύθερος.
    EXPECT_EQ(prompts_->texts().value(0), GetMessage(159, {Variant("")}));
    EXPECT_EQ(accounts(), 3);
    EXPECT_EQ(actions(), QStringList{QStringLiteral("Accounts Account to delete: 400.000.001")});
    EXPECT_TRUE(lastActionData().contains(QStringLiteral("400.000.001"))) << lastActionData().toStdString();
    // The deleted row was the last, so the grid has to step back to the one before it, and the
    // buttons follow that row's uses.
    EXPECT_EQ(f.currentCode(), QStringLiteral("300.000.001"));
    EXPECT_TRUE(f.cmdDelete->isEnabled());

    // the rows go; with none left, edit and delete are off
    exec(branch_, QStringLiteral("DELETE FROM ACCPLAN WHERE KVDIKOS <> '300.000.001'"));
    // The rows were removed behind the window's back; it has to read the chart again before the
    // next delete.
    click(f.cmdRepaint);
    prompts_->answer(Answer::Yes);
    click(f.cmdDelete);
    EXPECT_EQ(accounts(), 0);
    EXPECT_FALSE(f.cmdEdit->isEnabled());
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    // Adding needs no current row, so it stays possible in an empty chart.
    EXPECT_TRUE(f.cmdAdd->isEnabled());
}

// Covers an empty chart, a normal print and a folder that cannot be written, checking each time
// both the file and whether a program was started.
TEST_F(ChartOfAccounts, PrintWritesTheChartAndOpensItInTheTextProgram)
{
    RecordingLauncher launcher;
    // The ^ marks where the document goes. The whole of ^.txt is replaced by the file's path, as
    // the single argument checked below shows, so the printed file keeps its own .TMP ending.
    QString editor = QStringLiteral("/usr/bin/textpad ^.txt");
    RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"),
                   QStringLiteral("txt"), editor);
    frmT_Accounts &f = open();

    // an empty chart writes and starts nothing
    f.mnuPrintAccount->trigger();
    EXPECT_EQ(QDir(State().ScrapFolderPath).entryList(QDir::Files), QStringList());
    EXPECT_EQ(launcher.count(), 0);

    // Added after the window was opened and in reverse order of code, so the print cannot rely on
    // the rows the grid had loaded.
    account(QStringLiteral("200.1--.---"), Variant("Ενοίκια"), Variant::null(), Variant::null(), Variant("E3_561_003"));
    account(QStringLiteral("100.000.001"), Variant("Δίδακτρα πιάνου για προχωρημένους Α"), Variant("Μηνιαία 'δόση'"),
            Variant("category1_3"), Variant(""));
    f.mnuPrintAccount->trigger();
    // Number 000001 also shows that the attempt on the empty chart used up no file number.
    const QString file = QDir(State().ScrapFolderPath).filePath(QStringLiteral("ACCOUNTS000001.TMP"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/accounting/golden/accounts_print.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change of encoding, line ends or column widths in the print
    // fails here as well; an intended change needs a new golden file.
    EXPECT_EQ(written.readAll(), golden.readAll());
    // ASSERT, because front() below must not be called on an empty list.
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().front().program, QStringLiteral("/usr/bin/textpad"));
    EXPECT_EQ(launcher.records().front().arguments, QStringList{file});
    EXPECT_EQ(f.Data1->rowCount(), 2) << "the chart is read again";
    EXPECT_TRUE(prompts_->texts().isEmpty());

    // a scrap folder that cannot take the file: a message and nothing started
    const QString scrap = State().ScrapFolderPath;
    // The parent folder does not exist either, so the file cannot be created there.
    State().ScrapFolderPath = path(QStringLiteral("missing/SCRAP"));
    prompts_->answer(Answer::Ok);
    f.mnuPrintAccount->trigger();
    EXPECT_EQ(prompts_->texts(), QStringList{GetMessage(1224, {Variant(State().ScrapFolderPath)})});
    // Still the one start from the print before.
    EXPECT_EQ(launcher.count(), 1);
    // State() is shared, so the real folder is put back before the teardown.
    State().ScrapFolderPath = scrap;
}

TEST(AccountingWindowsWiring, TheMainWindowKnowsBothWindows)
{
    MainWindowsRegisterAll();
    const WindowMaker maker = MainWindowMaker(QStringLiteral("frmT_Accounts"));
    // Stops the test when no maker is registered, as the next line calls it.
    ASSERT_TRUE(maker);
    // Made without a parent, so the test owns the window and must delete it itself.
    std::unique_ptr<QWidget> w(maker(nullptr));
    EXPECT_NE(dynamic_cast<frmT_Accounts *>(w.get()), nullptr);
    // This window is registered as a procedure and not as a maker; only its registration is
    // checked, and nothing is opened.
    EXPECT_TRUE(MainProcedure(QStringLiteral("frmT_InvoiceSchools")));
}

}  // namespace testsupport
