// The various-settings window: operators with their codes, names and roles, the administrator
// guarantee and the AskCode option; holidays, the editable settings with their text copies, and
// the general printer. Service code directly, the window offscreen, on a data folder made as the
// data-folder command makes it (operator 1 the built-in one without a code, operator 2 the first
// administrator).
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/codepage.h"
#include "settings/frmT_Various.h"
#include "settings/various_operators.h"
#include "settings/various_settings.h"
#include "shell/login.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Rows that come with the new data folder; the tests look them up by these ids and do not insert
// them.
constexpr qint32 kNoCodeId = 1, kFirstId = 2;

// Fixture for these tests. Each one starts logged in as the first administrator, on terminal PC1
// with two made-up printers. The helpers query the databases directly, so a check sees what was
// stored and not what a grid still holds.
class VariousTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        // The text copies of the settings are written to this folder, and the tests open them
        // there.
        QDir().mkpath(State().ReportsFolderPath);
        State().CurrentBranchID = 1;
        State().CurrentSchoolID = 1;
        State().TerminalName = QStringLiteral("PC1");
        // The general printer is kept in the row of the terminal, so a row with the name given to
        // State has to exist before a window opens.
        exec(common(), QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('PC1')"));
        loginAs(kFirstId);
        // Message boxes that a test does not mention are answered with Ok. A test that needs Yes
        // or No queues it before the click.
        prompts_.answerAllWith(Answer::Ok);
    }

    static QString common() { return State().CommonDBPath; }

    // Opens the database anew at each call and returns the first field of the first row. A query
    // without rows gives an empty Variant, so a missing row does not stop the test here. Values
    // are bound, not pasted into the text.
    static Variant value(const QString &db, const QString &sql, const QList<Variant> &params = {})
    {
        platform::db::Database d = platform::db::Database::open(db);
        platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot, params);
        return rs.eof() ? Variant() : rs.field(0).value();
    }
    // Fields come in the order of the SELECT, and callers pick them by position: got[0][1] is the
    // second column of the first row.
    static QList<QList<Variant>> rows(const QString &db, const QString &sql)
    {
        QList<QList<Variant>> out;
        platform::db::Database d = platform::db::Database::open(db);
        for (platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot); !rs.eof(); rs.moveNext()) {
            QList<Variant> row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row.append(rs.field(c).value());
            out.append(row);
        }
        return out;
    }

    // The working state of the operator of that row, as the login leaves it.
    static void loginAs(qint32 id)
    {
        // The code is read as stored, which is a hash for operators with a code, and handed on in
        // that form. A failed ASSERT in here leaves this helper but not the test that called it.
        const QString code = value(common(), QStringLiteral("SELECT USER_CODE FROM USERS WHERE USER_ID = ?"), {Variant(id)}).toString();
        ASSERT_TRUE(VartoUserInfoGet(code));
        State().CurrentUserCode = code;
    }
    // Replaces the whole list. Call it after loginAs, so that the list given here is the one in
    // force.
    static void excluded(const QString &list) { State().CurrentUserOperationsExcluded = list; }

    // The column name becomes part of the SQL text, so it has to be a column of USERS written in
    // the test; the id is bound.
    static Variant user(qint32 id, const char *field)
    {
        return value(common(), QStringLiteral("SELECT ") + QLatin1String(field) + QStringLiteral(" FROM USERS WHERE USER_ID = ?"),
                      {Variant(id)});
    }
    static int users() { return value(common(), QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt(); }
    // For a name that may be missing, the caller checks that the id is above 0 before using it.
    static qint32 idOf(const QString &name)
    {
        return qint32(value(common(), QStringLiteral("SELECT USER_ID FROM USERS WHERE USER_NAME = ?"), {Variant(name)}).toInt());
    }
    // The title has to match in full, so a changed wording in the log counts as 0.
    static int actions(const QString &title)
    {
        return value(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = ?"), {Variant(title)})
            .toInt();
    }
    // The bar between fields keeps a search from matching across two neighbouring columns. Mostly
    // useful to prove that something, such as a code, was not logged.
    static QString allActions()
    {
        QString all;
        const auto got = rows(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle, ActionQuery, ActionData FROM Actions"));
        for (const auto &row : got)
            for (const Variant &v : row)
                all += v.toString() + QLatin1Char('|');
        return all;
    }
    static QString setting(const char *name) { return value(common(), QStringLiteral("SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = ?"), {Variant(QLatin1String(name))}).toString(); }

    // The window, shown, on the function chosen.
    std::unique_ptr<frmT_Various> open(int function = frmT_Various::Holidays)
    {
        auto f = std::make_unique<frmT_Various>();
        f->show();
        // A new window already stands on Holidays, and choosing the same index again would emit no
        // change signal, so there is nothing to do for it.
        if (function != frmT_Various::Holidays)
            f->cmbFunctions->setCurrentIndex(function);
        return f;
    }
    // Gives -1 when the operator is not listed. Rows move when the grid is read again, so the row
    // is looked up right before use.
    static int rowOf(frmT_Various &f, qint32 id)
    {
        for (int r = 0; r < f.dt_Users->rowCount(); ++r)
            if (f.dt_Users->value(r, QStringLiteral("USER_ID")).toInt() == id)
                return r;
        return -1;
    }
    static void key(QWidget *w, Qt::Key k)
    {
        // Sent straight to the widget and handled before the call returns, so it does not depend
        // on the window being active on the desktop.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    // Both members are built before SetUp runs, so the scripted answers and the made-up printers
    // are in place before a window can ask for them.
    testsupport::ScriptedPrompts prompts_;
    testsupport::FakePrinters printers_{{QStringLiteral("Laser"), QStringLiteral("Receipt")}, QStringLiteral("Laser")};
};

}  // namespace

TEST_F(VariousTest, NewOperatorsAreCountedNamesWithCheckedCodesStoredAsHashes)
{
    // OperatorAdd returns the id of the new row. Later checks go by that id, because the name
    // changes during the test.
    const qint32 first = OperatorAdd(QStringLiteral("abc1234567"));
    const qint32 second = OperatorAdd(QStringLiteral("xyz"));
    EXPECT_EQ(user(first, "USER_NAME").toString(), QStringLiteral("!!!NewUser0"));
    EXPECT_EQ(user(second, "USER_NAME").toString(), QStringLiteral("!!!NewUser1"));
    EXPECT_EQ(user(first, "USER_ROLE").toInt(), kNewOperatorRole);
    EXPECT_FALSE(user(first, "USER_ISADMIN").toBool());
    // Spaces around the name are dropped before it is stored.
    OperatorNameStore(first, QStringLiteral("  Μαρία  "));
    EXPECT_EQ(user(first, "USER_NAME").toString(), QStringLiteral("Μαρία"));
    // After the rename one counted name is left, so the next number is 1, although second still
    // carries that name.
    EXPECT_EQ(OperatorNewName(), QStringLiteral("!!!NewUser1"));  // a count, not the highest number

    // One code check: the typed text, the operator whose own code may match (0 for a new one), and
    // the expected message number, where 0 means accepted.
    struct Case {
        QString typed;
        qint32 own;
        long refusal;
    };
    // Ten characters pass and eleven give 244; blanks count as empty and give 243. The same text
    // ABC1234567 is refused for a new operator and accepted for first, whose own row is left out
    // of the comparison. The other taken codes are not added in this test, so they are known to
    // the program or come with the new data folder.
    const Case codes[] = {
        {QString(), 0, 243},
        {QStringLiteral("   "), 0, 243},
        {QStringLiteral("0123456789"), 0, 0},
        {QStringLiteral("01234567890"), 0, 244},
        {QStringLiteral("ABC1234567"), 0, kMsgCodeTaken},  // another's code in other letter case
        {QStringLiteral("Δοκιμή-42"), 0, kMsgCodeTaken},
        {QStringLiteral("λυμπεθοζαν"), 0, kMsgCodeTaken},  // the built-in administrator's
        {QStringLiteral("ABC1234567"), first, 0},  // his own code again
    };
    for (const Case &c : codes)
        EXPECT_EQ(AccessCodeRefusal(c.typed, c.own), c.refusal) << c.typed.toStdString();
    // The limit for names is 50 characters, and 51 are refused. A blank name shares message 243
    // with a blank code.
    EXPECT_EQ(OperatorNameRefusal(QString(50, QLatin1Char('x'))), 0);
    EXPECT_EQ(OperatorNameRefusal(QString(51, QLatin1Char('x'))), 245);
    EXPECT_EQ(OperatorNameRefusal(QStringLiteral("  ")), 243);

    // Row 1 is left out because it has no code to hash.
    for (const auto &row : rows(common(), QStringLiteral("SELECT USER_CODE FROM USERS WHERE USER_ID <> 1")))
        EXPECT_TRUE(AccessCodeIsHashed(row[0].toString()));
    // The action of a new operator keeps the row without its code.
    EXPECT_EQ(actions(QStringLiteral("User New, cmdNewUser_Click. USER_ID: ") + QString::number(first)), 1);
    EXPECT_FALSE(allActions().contains(user(first, "USER_CODE").toString()));
    // Shows that the row was really logged, so that the missing code above is not just the result
    // of an empty log.
    EXPECT_TRUE(allActions().contains(QStringLiteral("!!!NewUser0")));
}

TEST_F(VariousTest, TheWindowAddsOperatorsAndRefusesBadCodesWithTheirMessages)
{
    auto f = open(frmT_Various::Operators);
    ASSERT_TRUE(f->fraUsers->isVisible());
    const int before = users();

    // Three failed tries: a cancelled input, eleven characters, and a code already taken but typed
    // in other letter case. No row may be added by them.
    prompts_.cancelInput();
    f->cmdNewUser->click();
    prompts_.input(QStringLiteral("01234567890"));
    f->cmdNewUser->click();
    prompts_.input(QStringLiteral("δΟΚΙΜΉ-42"));
    f->cmdNewUser->click();
    EXPECT_EQ(users(), before);
    // Each try leaves two texts, the request 241 and then the refusal. Cancelling is answered like
    // an empty code, with 243.
    EXPECT_EQ(prompts_.texts(), (QStringList{GetMessage(241), GetMessage(243), GetMessage(241), GetMessage(244),
                                             GetMessage(241), GetMessage(kMsgCodeTaken)}));

    prompts_.clear();
    prompts_.input(QStringLiteral("κλειδί"));
    f->cmdNewUser->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(240));
    const qint32 added = idOf(QStringLiteral("!!!NewUser0"));
    // Guards the checks below: an id of 0 would mean that the counted name was not found.
    ASSERT_GT(added, 0);
    // The new operator becomes the current row, so the role chosen further down goes to that row
    // and not to the one selected before.
    EXPECT_EQ(f->dt_Users->value(f->dt_Users->currentRow(), QStringLiteral("USER_ID")).toInt(), added);
    // No code in the grid: the code column shows the mask.
    const int codeColumn = f->dt_Users->fieldIndex(QStringLiteral("USER_CODE"));
    for (int r = 0; r < f->dt_Users->rowCount(); ++r)
        EXPECT_EQ(f->grdUsers->model()->index(r, codeColumn).data().toString(), QString::fromUtf8(kCodeMask));
    EXPECT_FALSE(f->grdUsers->isColumnHidden(f->dt_Users->fieldIndex(QStringLiteral("Name"))));
    EXPECT_TRUE(f->grdUsers->isColumnHidden(f->dt_Users->fieldIndex(QStringLiteral("USER_ID"))));

    // The role from the roles list: the built-in roles are not offered.
    QStringList offered;
    for (int i = 0; i < f->ListRoles->count(); ++i)
        offered << f->ListRoles->item(i)->text();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("3 Διαχειριστής"), QStringLiteral("4 Χειριστής")}));
    // The handlers are called directly. The first opens the list over the current row; choosing an
    // entry stores the role and hides the list again.
    f->RoleButton_Click();
    EXPECT_TRUE(f->ListRoles->isVisible());
    f->ListRoles->setCurrentRow(0);
    f->ListRoles_Click();
    EXPECT_FALSE(f->ListRoles->isVisible());
    // Row 0 of the list is "3 Διαχειριστής", so the stored role is 3 and not the row number.
    EXPECT_EQ(user(added, "USER_ROLE").toInt(), 3);
    // The same operator is still current after the role is stored.
    EXPECT_EQ(f->dt_Users->value(f->dt_Users->currentRow(), QStringLiteral("USER_ID")).toInt(), added);
    testsupport::saveTestPicture(f.get(), QStringLiteral("frmT_Various_operators"));
}

TEST_F(VariousTest, WithoutTheOperatorsRightOnlyTheOwnRowAndTheOwnCodeChangeLogsInAnew)
{
    const qint32 other = OperatorAdd(QStringLiteral("pass1"));
    loginAs(other);
    // With these two numbers excluded the window has to restrict itself to the operator's own row.
    excluded(QStringLiteral("135,136"));
    auto f = open(frmT_Various::Operators);
    EXPECT_TRUE(f->fraUsers->isVisible());
    // USERS holds three rows here, yet the operator sees just his own, and the Name column is
    // hidden. Adding and deleting are off, while the own code and own name can still be changed.
    ASSERT_EQ(f->dt_Users->rowCount(), 1);
    EXPECT_EQ(f->dt_Users->value(0, QStringLiteral("USER_ID")).toInt(), other);
    EXPECT_TRUE(f->grdUsers->isColumnHidden(f->dt_Users->fieldIndex(QStringLiteral("Name"))));
    EXPECT_FALSE(f->cmdNewUser->isEnabled());
    EXPECT_FALSE(f->cmdUserDelete->isEnabled());
    EXPECT_TRUE(f->cmdChangePass->isEnabled());
    EXPECT_TRUE(f->cmdChangeName->isEnabled());

    prompts_.input(QStringLiteral("Νέο-κλειδί"));
    f->cmdChangePass->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(237));
    // After changing his own code the operator is logged in anew and the window closes.
    EXPECT_FALSE(f->isVisible());
    // The working state must hold the new stored code. If it kept the old one, the code in memory
    // would no longer match any row of this operator.
    EXPECT_EQ(State().CurrentUserCode, user(other, "USER_CODE").toString());
    // The code was typed as Νέο and is compared here as νέο, so letter case does not count. The
    // login check below goes the full way with the typed text.
    EXPECT_TRUE(AccessCodeMatches(QStringLiteral("νέο-κλειδί"), State().CurrentUserCode));
    EXPECT_EQ(LoginCodeCheck(QStringLiteral("Νέο-κλειδί")), LoginOutcome::Accepted);
    EXPECT_EQ(State().CurrentUserID, other);
}

TEST_F(VariousTest, OnlyTheOwnRowChangesItsNameAndAClearedNameCellIsAnonymous)
{
    const qint32 other = OperatorAdd(QStringLiteral("pass1"));
    auto f = open(frmT_Various::Operators);
    f->dt_Users->setCurrentRow(rowOf(*f, other));
    // Even an administrator cannot change another operator's code or name with these buttons; they
    // follow the current row.
    EXPECT_FALSE(f->cmdChangePass->isEnabled());
    EXPECT_FALSE(f->cmdChangeName->isEnabled());
    f->dt_Users->setCurrentRow(rowOf(*f, kFirstId));
    EXPECT_TRUE(f->cmdChangePass->isEnabled());
    EXPECT_TRUE(f->cmdChangeName->isEnabled());

    prompts_.input(QStringLiteral("  Νίκος Παπάς  "));
    f->cmdChangeName->click();
    EXPECT_EQ(user(kFirstId, "USER_NAME").toString(), QStringLiteral("Νίκος Παπάς"));
    EXPECT_EQ(f->dt_Users->value(f->dt_Users->currentRow(), QStringLiteral("USER_ID")).toInt(), kFirstId);
    // One character over the limit: the refusal is shown and the name stored before stays.
    prompts_.input(QString(51, QLatin1Char('n')));
    f->cmdChangeName->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(245));
    EXPECT_EQ(user(kFirstId, "USER_NAME").toString(), QStringLiteral("Νίκος Παπάς"));

    // The name cell through the grid's editor: stored once the editor is gone.
    const QModelIndex cell = f->grdUsers->model()->index(rowOf(*f, other), f->dt_Users->fieldIndex(QStringLiteral("USER_NAME")));
    // The grid reaches another operator's name, which the button does not. An empty cell is not
    // stored as empty but becomes Ανώνυμος.
    f->grdUsers->model()->setData(cell, QString(), Qt::EditRole);
    // The store waits for the event loop, so without this the table would still hold the old name.
    QApplication::processEvents();
    EXPECT_EQ(user(other, "USER_NAME").toString(), QStringLiteral("Ανώνυμος"));
    EXPECT_EQ(actions(QStringLiteral("User name changed to Ανώνυμος")), 1);
}

TEST_F(VariousTest, DeletesKeepTheOwnRowAndTheLastAdministratorAndClearAskCodeWithTheList)
{
    const qint32 other = OperatorAdd(QStringLiteral("pass1"));
    auto f = open(frmT_Various::Operators);
    EXPECT_TRUE(f->Check1->isChecked());

    // The own row and the last listed administrator stay.
    f->dt_Users->setCurrentRow(rowOf(*f, kFirstId));
    // The own row is refused at once with a message, whatever other administrators exist.
    f->cmdUserDelete->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgDeleteSelf));
    // The operator changes while the window stays open, so the click is judged by the working
    // state of that moment. Now the first administrator is another's row, and the refusal has to
    // come from his being the last listed administrator: operators made with OperatorAdd are not
    // administrators.
    loginAs(other);
    excluded(QString());
    f->dt_Users->setCurrentRow(rowOf(*f, kFirstId));
    f->cmdUserDelete->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgDeleteLastAdmin, {Variant(user(kFirstId, "USER_NAME"))}));
    // The built-in operator, the first administrator and the added one: neither refusal removed a
    // row.
    EXPECT_EQ(users(), 3);

    // A delete in the grid asks as the button does.
    loginAs(kFirstId);
    f->dt_Users->setCurrentRow(rowOf(*f, other));
    // The Delete key leads to the question, which names the operator and has message 238 as title.
    // No keeps the row; the button then deletes it after a Yes.
    prompts_.answer(Answer::No);
    f->grdUsers->setFocus();
    key(f->grdUsers, Qt::Key_Delete);
    EXPECT_EQ(prompts_.lastText(), GetMessage(239, {Variant(QStringLiteral("!!!NewUser0"))}));
    EXPECT_EQ(prompts_.messages().back().request.title, GetMessage(238));
    EXPECT_EQ(users(), 3);
    prompts_.answer(Answer::Yes);
    f->cmdUserDelete->click();
    EXPECT_EQ(users(), 2);
    EXPECT_EQ(actions(QStringLiteral("User ") + QString::number(other) + QStringLiteral(" deleted. cmdUserDelete_Click")), 1);
    // The first administrator is still listed, so the option stays on. It goes off when the list
    // becomes empty, which the next test covers.
    EXPECT_EQ(setting("AskCode"), QStringLiteral("True"));
}

TEST_F(VariousTest, TheGuaranteeMakesTheOpenerAnAdministratorAndTheNoCodeOperatorEmptiesTheList)
{
    // Start without any administrator, so that opening the operators page has to make one.
    exec(common(), QStringLiteral("UPDATE USERS SET USER_ISADMIN = 0"));
    loginAs(kNoCodeId);
    auto f = open(frmT_Various::Operators);
    // No listed administrator: the opener became one, and so did every built-in operator.
    EXPECT_TRUE(user(kNoCodeId, "USER_ISADMIN").toBool());
    // The guarantee does not raise the listed operator, although he is the only one in the list.
    EXPECT_FALSE(user(kFirstId, "USER_ISADMIN").toBool());
    ASSERT_EQ(f->dt_Users->rowCount(), 1);  // the built-in operator is never listed
    EXPECT_TRUE(f->Check1->isChecked());

    prompts_.answer(Answer::Yes);
    f->dt_Users->setCurrentRow(0);
    // He can be deleted now: he is neither the operator logged in nor an administrator. That
    // empties the list, and AskCode is switched off in the window and in the table.
    f->cmdUserDelete->click();
    EXPECT_EQ(f->dt_Users->rowCount(), 0);
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_EQ(setting("AskCode"), QStringLiteral("False"));
    // Ticked without anyone listed, the option stays off.
    f->Check1->setChecked(true);
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_EQ(setting("AskCode"), QStringLiteral("False"));

    // A listed administrator is left alone, and the hidden operators are still made ones.
    exec(common(), QStringLiteral("UPDATE USERS SET USER_ISADMIN = 0"));
    // The new operator is not hidden, so the update below makes him a listed administrator, while
    // the built-in one has just lost the mark.
    OperatorAdd(QStringLiteral("pass2"));
    exec(common(), QStringLiteral("UPDATE USERS SET USER_ISADMIN = 1 WHERE HIDE_RECORD = 0"));
    AdministratorGuarantee();
    EXPECT_TRUE(user(kNoCodeId, "USER_ISADMIN").toBool());
}

TEST_F(VariousTest, HolidayCellsMustFormADateOf1999)
{
    // 1999 has 28 days in February, so 29/02 is refused, and a text that carries its own year is
    // refused too. Single digits are accepted, and an empty text passes so that a cell can be
    // cleared.
    const std::pair<const char *, bool> cells[] = {{"29/02", false}, {"25/12/2024", false}, {"31/12", true},
                                                   {"1/1", true},    {"32/01", false},      {"ab", false},
                                                   {"", true}};
    for (const auto &[text, kept] : cells)
        EXPECT_EQ(HolidayDayMonthValid(QString::fromUtf8(text)), kept) << text;

    auto f = open(frmT_Various::Holidays);
    ASSERT_TRUE(f->fraHolidays->isVisible());
    f->grdHolidays->setFocus();
    // The Insert key starts a new row in the empty grid, which then is row 0.
    key(f->grdHolidays, Qt::Key_Insert);
    const int row = f->dt_Holidays->currentRow();
    ASSERT_EQ(row, 0);
    QAbstractItemModel *m = f->grdHolidays->model();
    const int from = f->dt_Holidays->fieldIndex(QStringLiteral("HoFROM")), to = f->dt_Holidays->fieldIndex(QStringLiteral("HoTO"));
    // The bad date is turned away and the cell stays empty; the end date typed next is kept
    // regardless.
    m->setData(m->index(row, from), QStringLiteral("29/02"), Qt::EditRole);
    m->setData(m->index(row, to), QStringLiteral("31/12"), Qt::EditRole);
    EXPECT_EQ(m->index(row, from).data().toString(), QString());
    m->setData(m->index(row, from), QStringLiteral("1/1"), Qt::EditRole);
    m->setData(m->index(row, f->dt_Holidays->fieldIndex(QStringLiteral("HoReason"))), QStringLiteral("Χριστούγεννα"), Qt::EditRole);
    // The table is read after closing, so the row typed last has to be stored by then.
    f->close();
    // Holidays live in the branch database, unlike the operators and settings, which are in the
    // common one.
    const auto got = rows(State().BranchDBPath, QStringLiteral("SELECT HoFROM, HoTO, HoReason FROM AS_Holidays"));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][0].toString(), QStringLiteral("1/1"));
    EXPECT_EQ(got[0][1].toString(), QStringLiteral("31/12"));
}

TEST_F(VariousTest, SettingsListByGroupAndACopyIsWrittenAtEveryChoice)
{
    // Takes every setting off the list first, so that just the five lines marked below are shown
    // and the order can be given in full.
    exec(common(), QStringLiteral("UPDATE SYSTEM_ZQ SET USEREDIT = 0"));
    const std::pair<const char *, const char *> lines[] = {
        {"VATRate", "*Β* ΦΠΑ"}, {"AskCode", "*Α* Κωδικός"}, {"AutoPackInterval", "Χωρίς ομάδα"}, {"WebMessageShow", "*Β* Web"},
        {"MainCaption", "*Α* Τίτλος"}};
    for (const auto &[name, comments] : lines)
        exec(common(), QStringLiteral("UPDATE SYSTEM_ZQ SET USEREDIT = 1, COMMENTS = ? WHERE LINE_NAME = ?"),
             {Variant(QString::fromUtf8(comments)), Variant(QLatin1String(name))});
    // The key is the letter, star and space that follow the first star: "*Α* Κωδικός" gives "Α* ".
    // A comment without a group gives an empty key, which sorts first and puts AutoPackInterval on
    // top.
    EXPECT_EQ(SettingsGroupKey(QStringLiteral("*Α* Κωδικός")), QStringLiteral("Α* "));
    EXPECT_EQ(SettingsGroupKey(QStringLiteral("Χωρίς ομάδα")), QString());

    auto f = open(frmT_Various::Settings);
    ASSERT_TRUE(f->fraSystem->isVisible());
    QStringList order;
    for (int r = 0; r < f->dt_System->rowCount(); ++r)
        order << f->dt_System->value(r, QStringLiteral("LINE_NAME")).toString();
    // Table order inside a group: AskCode (41) before MainCaption (83), VATRate before WebMessageShow.
    EXPECT_EQ(order, (QStringList{QStringLiteral("AutoPackInterval"), QStringLiteral("AskCode"), QStringLiteral("MainCaption"),
                                  QStringLiteral("VATRate"), QStringLiteral("WebMessageShow")}));

    // Leaving and coming back chooses the settings a second time, which writes file 000002 beside
    // the 000001 of the first choice.
    f->cmbFunctions->setCurrentIndex(frmT_Various::Holidays);
    f->cmbFunctions->setCurrentIndex(frmT_Various::Settings);
    const QString dir = State().ReportsFolderPath;
    QFile one(QDir(dir).filePath(QStringLiteral("SYSTEM_ZQ000001.TXT"))), two(QDir(dir).filePath(QStringLiteral("SYSTEM_ZQ000002.TXT")));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    ASSERT_TRUE(two.open(QIODevice::ReadOnly));
    QString expected;
    for (int r = 0; r < f->dt_System->rowCount(); ++r)
        expected += QLatin1Char(' ') + f->dt_System->value(r, QStringLiteral("LINE_NO")).toString() + QChar(2) +
                    order[r] + QChar(2) + f->dt_System->value(r, QStringLiteral("LINE_VALUE")).toString() + QStringLiteral("\r\n");
    const QByteArray bytes = one.readAll();
    EXPECT_EQ(bytes, platform::os::toCodePage(expected, platform::os::CodePage::Windows1253));
    // No setting changed between the two choices, so the copies are equal byte for byte.
    EXPECT_EQ(two.readAll(), bytes);
    // Checks the start against fixed bytes, independent of the loop above. The literals are split
    // because a hex escape would otherwise swallow the A or the 7 that follows as further hex
    // digits.
    EXPECT_TRUE(bytes.startsWith(" 42\x02" "AutoPackInterval\x02" "7\r\n"));
    // Coming back to the page leaves the first line selected.
    EXPECT_EQ(f->dt_System->currentRow(), 0);
}

TEST_F(VariousTest, ValuesMustReadAsTheirTypeAndTheChangeIsLoggedAfterTheStore)
{
    auto f = open(frmT_Various::Settings);
    // Looks a setting up by name in the current grid order, and gives -1 if it is not listed.
    const auto rowOfLine = [&](const char *name) {
        for (int r = 0; r < f->dt_System->rowCount(); ++r)
            if (f->dt_System->value(r, QStringLiteral("LINE_NAME")).toString() == QLatin1String(name))
                return r;
        return -1;
    };
    const int b = rowOfLine("WebMessageShow");
    ASSERT_GE(b, 0);
    // Calls the handler with the row and the typed text, as if a cell edit had just ended. A text
    // that is neither True nor False is refused: the value stays, and nothing is logged.
    f->grdSystem_AfterColEdit(b, QStringLiteral("abc"));
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgSettingType, {Variant(QStringLiteral("WebMessageShow")), Variant(QStringLiteral("True ή False"))}));
    EXPECT_EQ(setting("WebMessageShow"), QStringLiteral("False"));
    EXPECT_EQ(actions(QStringLiteral("System value Changed")), 0);
    f->grdSystem_AfterColEdit(b, QStringLiteral("True"));
    EXPECT_EQ(setting("WebMessageShow"), QStringLiteral("True"));
    EXPECT_EQ(actions(QStringLiteral("System value Changed")), 1);
    // The logged query names the line by its number, which allows the changed row to be found
    // again from the log.
    EXPECT_TRUE(allActions().contains(QStringLiteral("SELECT * FROM SYSTEM_ZQ WHERE LINE_NO=148")));
    EXPECT_EQ(f->dt_System->value(f->dt_System->currentRow(), QStringLiteral("LINE_VALUE")).toString(), QStringLiteral("True"));

    // N takes a point as decimal sign and a minus, but no comma and no empty text. D wants a day
    // that exists, so 31/02/2026 fails. S takes any text.
    const std::tuple<const char *, const char *, bool> values[] = {
        {"N", "12.5", true}, {"N", "12,5", false}, {"N", "", false}, {"N", "-3", true},
        {"B", "False", true}, {"B", "abc", false}, {"D", "31/12/2026", true}, {"D", "31/02/2026", false},
        {"S", "anything", true}};
    for (const auto &[type, text, ok] : values)
        EXPECT_EQ(SettingValueReadable(QLatin1String(type), QLatin1String(text)), ok) << type << " " << text;

    // Opened on one setting, as the registry-book window does.
    auto g = std::make_unique<frmT_Various>();
    // The record source is replaced after load() and before the settings are chosen, so the page
    // works with the single line selected here. Loading later could put the usual list back.
    g->load();
    g->dt_System->setRecordSource(QStringLiteral("SELECT * FROM SYSTEM_ZQ WHERE LINE_NAME='YppoBookStudentsLineHeight'"));
    g->dt_System->refresh();
    g->cmbFunctions->setCurrentIndex(frmT_Various::Settings);
    // The window opened at the start of the test wrote copy 000001, so this one is 000002. It
    // holds the one chosen line and not the full list.
    QFile copy(QDir(State().ReportsFolderPath).filePath(QStringLiteral("SYSTEM_ZQ000002.TXT")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(" 157\x02" "YppoBookStudentsLineHeight\x02" "10\r\n"));
    g->show();
    testsupport::saveTestPicture(g.get(), QStringLiteral("frmT_Various_settings"));
}

TEST_F(VariousTest, ARemovedGeneralPrinterFallsBackAndNoPrinterStillOpensTheWindow)
{
    exec(common(), QStringLiteral("UPDATE TERMINALS SET PrinterGeneral = 'Gone', PrinterApod = 'Receipt'"));
    {
        // The block destroys the window before the table is read.
        auto f = open();
        EXPECT_EQ(f->cmbPrinters->currentText(), QStringLiteral("Laser"));
    }
    EXPECT_EQ(value(common(), QStringLiteral("SELECT PrinterGeneral FROM TERMINALS")).toString(), QStringLiteral("Laser"));
    // Receipt is among the printers, so this column is left alone while the missing general
    // printer is replaced with Laser and logged once.
    EXPECT_EQ(value(common(), QStringLiteral("SELECT PrinterApod FROM TERMINALS")).toString(), QStringLiteral("Receipt"));
    EXPECT_EQ(actions(QStringLiteral("main printer changed. Laser")), 1);

    exec(common(), QStringLiteral("UPDATE TERMINALS SET PrinterGeneral = 'Gone', PrinterApod = 'Gone too'"));
    {
        auto f = open();
        f->cmbPrinters->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for choices by the
        // user, so the test emits it by hand.
        emit f->cmbPrinters->activated(1);
    }
    EXPECT_EQ(value(common(), QStringLiteral("SELECT PrinterGeneral FROM TERMINALS")).toString(), QStringLiteral("Receipt"));
    // Both names were gone. The general printer becomes the one just chosen, whereas this column
    // takes Laser, the fallback, and does not follow the choice.
    EXPECT_EQ(value(common(), QStringLiteral("SELECT PrinterApod FROM TERMINALS")).toString(), QStringLiteral("Laser"));

    // From here on the system has no printer at all. The window must still open, with the printer
    // box disabled and message 111 told once.
    testsupport::FakePrinters none{{}};
    auto f = open();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->cmbPrinters->isEnabled());
    EXPECT_EQ(prompts_.texts().count(GetMessage(111)), 1);
    testsupport::saveTestPicture(f.get(), QStringLiteral("frmT_Various"));
}
