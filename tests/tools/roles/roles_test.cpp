// The user roles program on an installation as the side programs find it: the login window, the
// roles grid and the permissions window driven offscreen, their prompts scripted; the program's
// own user-action rows, and its checks read directly.
#include "tools/roles/roles.h"
#include "tools/roles/roles_windows.h"

#include "lib/access_code.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace roles;
using platform::Variant;
using platform::ui::Answer;
using testsupport::FakeInstallation;
using testsupport::ScriptedPrompts;

namespace {

// The code of operator 7. SetUp stores only its hash, and the admission test types it in lower
// case with blanks around it, so the check has to level both out. The literal is UTF-8 and goes
// through fromUtf8 wherever it is used.
constexpr char kMariaCode[] = "Πιάνο 12";

// Every test gets its own installation folder. COMMON.MDB holds the roles and operators,
// UserActions.MDB the log of user actions; the tests put rows there with plain SQL, run the
// program's windows or functions, and read the rows back with SQL. The windows find both databases
// through the shared State(), which therefore has to be filled before a window is made.
class Roles : public testsupport::DbTest {
protected:
    // The order matters: the base class comes first because path() and writeFile() are its own,
    // the installation has to exist before its paths are searched, and State() is cleared before
    // RolesPathsFind() fills it.
    void SetUp() override
    {
        DbTest::SetUp();
        // The variable names an empty file of this test, so no mount of the machine running the
        // tests takes part in the search for the installation. TearDown removes the variable
        // again, since it would otherwise stay set for the tests that follow in the same process.
        qputenv("VARTO_MOUNT_TABLE", QFile::encodeName(writeFile(QStringLiteral("mounts"), QByteArray())));
        inst_ = std::make_unique<FakeInstallation>(path(QStringLiteral("inst")));
        // State() outlives a single test; without this a login accepted in one test would still
        // count in the next.
        State() = RolesState();
        RolesPathsFind();
        common_ = inst_->data(QStringLiteral("COMMON.MDB"));
        actions_ = inst_->data(QStringLiteral("UserActions.MDB"));
        // One visible administrators' role 1 besides the roles of the tests.
        exec(common_, QStringLiteral("DELETE FROM PersonsRoles WHERE ID <> 1"));
        exec(common_, QStringLiteral("UPDATE PersonsRoles SET HIDDEN = 0, NAME = 'Διαχειριστής' WHERE ID = 1"));
        // Role 5 may administer operators; Μαρία (7) holds it.
        exec(common_, QStringLiteral("INSERT INTO PersonsRoles (ID, NAME, OperationsExcluded, Active) "
                                     "VALUES (5, 'Γραμματεία', ' ', 1)"));
        // Only the hash of the code goes into USER_CODE. The role is 5, so a test that changes the
        // list of role 5 changes what this operator may do.
        exec(common_, QStringLiteral("INSERT INTO USERS (USER_ID, USER_NAME, USER_CODE, USER_ROLE) VALUES (7, ?, ?, 5)"),
             {Variant(QStringLiteral("Μαρία")), Variant(varto::AccessCodeHash(QString::fromUtf8(kMariaCode)))});
    }
    void TearDown() override
    {
        inst_.reset();
        qunsetenv("VARTO_MOUNT_TABLE");
        DbTest::TearDown();
    }
    // Writes the list as given, past the program's own normalising, so that tests can also store
    // forms such as "" or "24, 135".
    void setList(qint32 role, const QString &list)
    {
        exec(common_, QStringLiteral("UPDATE PersonsRoles SET OperationsExcluded = ? WHERE ID = ?"),
             {Variant(list), Variant(qint64(role))});
    }
    // Reads the list from the database and not from a window, so an edit still pending in the grid
    // does not show here. A role with nothing excluded gives a single blank, not an empty string.
    QString list(qint32 role) const
    {
        return scalar(common_, QStringLiteral("SELECT OperationsExcluded FROM PersonsRoles WHERE ID = %1").arg(role))
            .toString();
    }
    int actionCount() const { return int(scalar(actions_, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt()); }
    // The newest row is the one with the highest ID. The field name is put straight into the SQL
    // text, so pass only column names; numbers come back as text.
    QString lastAction(const char *field) const
    {
        return scalar(actions_, QStringLiteral("SELECT %1 FROM Actions ORDER BY ID DESC LIMIT 1").arg(QLatin1String(field)))
            .toString();
    }
    // Enter in the code field starts the check, as an operator would do it; OK is not clicked.
    // What came of it is read from State(), the window and the prompts.
    static void login(frm_Password &w, const QString &name, const QString &code)
    {
        testsupport::typeText(w.txtName, name);
        testsupport::typeText(w.txtPassword, code);
        QTest::keyClick(w.txtPassword, Qt::Key_Return);
    }

    std::unique_ptr<FakeInstallation> inst_;
    QString common_;
    QString actions_;
};

TEST_F(Roles, TheInstallationIsFoundAndItsDatabasesNamed)
{
    EXPECT_EQ(State().CommonDBPath, inst_->data(QStringLiteral("COMMON.MDB")));
    EXPECT_EQ(State().UserActionsDBPath, inst_->data(QStringLiteral("UserActions.MDB")));
    EXPECT_FALSE(State().LoginAccepted);
}

TEST_F(Roles, OnlyRolesThatMayAdministerOperatorsGetIn)
{
    struct Case {
        const char *list;
        bool admitted;
    };
    // Either 24 or 135 in the list shuts the role out: "24" and "5,135" are both refused. Numbers
    // are compared whole, so "124,1350" is admitted although it contains both as text. The blank
    // after the comma in "24, 135" must not hide the second number.
    const Case cases[] = {{"124,1350", true}, {" ", true}, {"", true}, {"24", false}, {"5,135", false}, {"24, 135", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        setList(5, QString::fromUtf8(c.list));
        // Set back in each round, since an admitted case would otherwise leave true behind for the
        // refused case after it.
        State().LoginAccepted = false;
        ScriptedPrompts prompts;
        const int before = actionCount();
        // The first argument is how the window waits after refusals: it gets the seconds and a
        // function to call when they are over. This one ignores both, which is enough because each
        // round makes a new window and tries only once.
        frm_Password w([](int, std::function<void()>) {});
        w.show();
        // The name with blanks and in other letters' case, the code likewise.
        login(w, QStringLiteral("  μαρία "), QStringLiteral(" πιάνο 12  "));
        EXPECT_EQ(State().LoginAccepted, c.admitted);
        EXPECT_EQ(w.result() == QDialog::Accepted, c.admitted);
        EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();  // a refused role gets no message
        if (!c.admitted) {
            // A refused role leaves the window open with both fields emptied, ready for another
            // operator.
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.txtName->text().isEmpty());
            EXPECT_TRUE(w.txtPassword->text().isEmpty());
        }
        // Every operator found leaves the action of the login, refused or not.
        ASSERT_EQ(actionCount(), before + 1);
        EXPECT_EQ(lastAction("ActionTitle"), QStringLiteral("VartoUseRoles εισαγωγή κωδικού"));
        // The data are the row that the logged query returns, so the name here is the stored one.
        EXPECT_EQ(lastAction("ActionData"), QStringLiteral("7;Μαρία"));
        EXPECT_EQ(lastAction("ActionQuery"), QStringLiteral("SELECT USER_ID, USER_NAME FROM USERS WHERE USER_ID=7"));
        EXPECT_EQ(lastAction("ProgramInstanceGUID"), QStringLiteral("VartoUserRoles"));
        EXPECT_EQ(lastAction("ProgramUserID"), QStringLiteral("7"));
        // This is the name as it was typed, blanks and lower case included, unlike the stored name
        // in ActionData.
        EXPECT_EQ(lastAction("ProgramUserName"), QStringLiteral("  μαρία "));
        EXPECT_EQ(lastAction("aPPhInstance").toLongLong(), QCoreApplication::applicationPid());
        EXPECT_EQ(lastAction("CurBranch"), QStringLiteral("0"));
        EXPECT_EQ(lastAction("CurSchool"), QStringLiteral("0"));
        // The code must not reach the logged data. The comparison ignores case because the code
        // was typed in lower case.
        EXPECT_FALSE(lastAction("ActionData").contains(QStringLiteral("Πιάνο"), Qt::CaseInsensitive));
    }
}

TEST_F(Roles, UnknownOperatorsAndBuiltInCodesAreRefusedAndRefusalsSlowTheNextTry)
{
    // A row holding the built-in administrator's code, with a role that admits: still refused.
    exec(common_, QStringLiteral("INSERT INTO USERS (USER_ID, USER_NAME, USER_CODE, USER_ROLE) VALUES (8, 'ADMIN', ?, 5)"),
         {Variant(varto::BuiltInAdminCodeHash())});
    exec(common_, QStringLiteral("INSERT INTO USERS (USER_ID, USER_NAME, USER_CODE, USER_ROLE) VALUES (9, 'NOCODE', ?, 5)"),
         {Variant(varto::BuiltInUserCode())});
    // An operator without a role.
    exec(common_, QStringLiteral("INSERT INTO USERS (USER_ID, USER_NAME, USER_CODE, USER_ROLE) VALUES (10, 'Νίκος', ?, NULL)"),
         {Variant(varto::AccessCodeHash(QStringLiteral("νίκος")))});
    QList<int> waits;
    std::function<void()> release;
    // The test plays the clock: each wait asked for is noted in waits, and the function that ends
    // it is kept in release until the test calls it.
    frm_Password w([&](int seconds, std::function<void()> done) {
        waits << seconds;
        release = std::move(done);
    });
    w.show();
    ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    const int before = actionCount();
    login(w, QStringLiteral("Μαρία"), QStringLiteral("λάθος"));
    login(w, QStringLiteral("ADMIN"), QStringLiteral("ΛΥΜΠΕΘΟΖΑΝ"));
    // Two refusals cost nothing; the third, on the next line, switches OK off and asks for a wait
    // of one second.
    EXPECT_TRUE(w.cmdOK->isEnabled());
    login(w, QStringLiteral("NOCODE"), QString::fromUtf8("*NOCODE*"));
    EXPECT_EQ(prompts.texts(), QStringList(3, text::WrongData));
    EXPECT_EQ(waits, QList<int>{1});
    EXPECT_FALSE(w.cmdOK->isEnabled());
    // While OK is off, Enter checks nothing.
    login(w, QStringLiteral("Μαρία"), QString::fromUtf8(kMariaCode));
    EXPECT_FALSE(State().LoginAccepted);
    EXPECT_EQ(prompts.count(), 3);
    release();
    EXPECT_TRUE(w.cmdOK->isEnabled());
    // The try made while OK was off was not checked, so it did not empty the fields the way a
    // refusal does. The test empties them before typing the next name.
    w.txtName->clear();
    w.txtPassword->clear();
    // The code is right, but an operator without a role is treated as unknown: there is a message
    // and no action row. An operator whose role excludes the program gets the opposite, an action
    // row and no message.
    login(w, QStringLiteral("Νίκος"), QStringLiteral("νίκος"));
    EXPECT_EQ(prompts.count(), 4);
    // After the first wait one more refusal is enough for the next, longer one: three refusals
    // gave 1 second, the fourth gives 2.
    EXPECT_EQ(waits, (QList<int>{1, 2}));
    EXPECT_EQ(actionCount(), before);  // nobody was found
    release();
    // Once the wait is over a right name and code get in at the first try; earlier refusals only
    // delay, they do not lock.
    login(w, QStringLiteral("Μαρία"), QString::fromUtf8(kMariaCode));
    EXPECT_TRUE(State().LoginAccepted);
}

TEST_F(Roles, AMissingRoleRowShowsTheLookupsMessageAndRefuses)
{
    // Name and code still match, so the operator is found and the login is logged; only the lookup
    // of role 99 fails. Its message is the only one shown, without the one for wrong data.
    exec(common_, QStringLiteral("UPDATE USERS SET USER_ROLE = 99 WHERE USER_ID = 7"));
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    const int before = actionCount();
    EXPECT_FALSE(UserIsValid(QStringLiteral("Μαρία"), QString::fromUtf8(kMariaCode)));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("GETFIELD ERROR. Find=ID=99")});
    EXPECT_EQ(actionCount(), before + 1);
}

TEST_F(Roles, WithoutTheActionLogTheProgramSaysSoAndEnds)
{
    // Removed after SetUp has found the path, so it is the writing of the action that meets the
    // missing file.
    QFile::remove(actions_);
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    QString detail;
    // The operator is valid, so the call gets as far as the log and has to end the program there
    // instead of returning an answer.
    EXPECT_FATAL(UserIsValid(QStringLiteral("Μαρία"), QString::fromUtf8(kMariaCode)), detail);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), text::NoUserActions.arg(actions_));
    EXPECT_FALSE(QFile::exists(actions_));  // never made here
}

TEST_F(Roles, TheActionDataTextIsThisProgramsOwn)
{
    // Row 1 has a value of each kind and row 2 mostly nulls. Fields are joined with ";" and rows
    // with CR LF; a date loses its time, a yes/no field becomes Yes or No, and a memo shows only
    // {Memo}. The ";" inside 'α;β' turns into "|" so that it cannot pass for a separator. A null
    // memo gives NULL, not {Memo}.
    const QString db = makeDb(QStringLiteral("t.MDB"),
                              {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, D DATETIME, B YESNO, M LONGTEXT, "
                                              "S TEXT(50))"),
                               QStringLiteral("INSERT INTO T VALUES (1, '2026-03-04 10:11:12', 1, 'μακρύ', 'α;β')"),
                               QStringLiteral("INSERT INTO T VALUES (2, NULL, 0, NULL, NULL)"),
                               QStringLiteral("CREATE TABLE One (C TEXT(5))"), QStringLiteral("INSERT INTO One VALUES ('x')")});
    EXPECT_EQ(ActionDataText(db, QStringLiteral("SELECT * FROM T")),
              QStringLiteral("1;04/03/2026;Yes;{Memo};α|β\r\n2;NULL;No;NULL;NULL"));
    // A line of one one-character value keeps its ";".
    EXPECT_EQ(ActionDataText(db, QStringLiteral("SELECT * FROM One")), QStringLiteral("x;"));
    // A query without rows gives "No record", which is not the same as "No Data" below, where
    // there was no query to run.
    EXPECT_EQ(ActionDataText(db, QStringLiteral("SELECT * FROM T WHERE ID = 3")), QStringLiteral("No record"));

    // A long query is stored cut to 255 characters; its rows are those of the whole query.
    const QString query = QStringLiteral("SELECT USER_ID, USER_NAME FROM USERS WHERE USER_ID=7 AND '") +
                          QString(300, QLatin1Char('z')) + QStringLiteral("' <> ''");
    // The query is 365 characters long and the cut at 255 falls among the z's, leaving a quote
    // open. The cut text could not be run, so the row found in ActionData proves that the whole
    // query was.
    UserActionLog(QStringLiteral("t"), query, false);
    EXPECT_EQ(lastAction("ActionQuery"), query.left(255));
    EXPECT_EQ(lastAction("ActionData"), QStringLiteral("7;Μαρία"));
    // This text stands for an action without a query: it is stored as such and not run as SQL.
    UserActionLog(QStringLiteral("t"), QStringLiteral("No Query"), false);
    EXPECT_EQ(lastAction("ActionData"), QStringLiteral("No Data"));
}

TEST_F(Roles, TypedListsAreStoredNormalisedOrRefused)
{
    struct Case {
        const char *typed;
        const char *stored;  // nullptr: refused
    };
    // Blanks around a number and leading zeros are dropped, and an empty list becomes a single
    // blank, the stored form of "nothing excluded". An empty item, another separator, a sign or a
    // letter refuses the whole list instead of dropping the item.
    const Case cases[] = {{"3 ,17", "3,17"}, {" 3, 17 ", "3,17"}, {"", " "}, {"   ", " "}, {"007", "7"},
                          {"x", nullptr},    {"3,,17", nullptr},   {"3;17", nullptr}, {"-3", nullptr}};
    for (const Case &c : cases) {
        QString bad;
        const std::optional<QString> got = OperationsExcludedNormalise(QString::fromUtf8(c.typed), &bad);
        EXPECT_EQ(got.has_value(), c.stored != nullptr) << c.typed;
        if (got && c.stored) {
            EXPECT_EQ(*got, QString::fromUtf8(c.stored)) << c.typed;
        }
    }
}

TEST_F(Roles, SomeActiveVisibleRoleMustStillAdmitThisProgram)
{
    // Roles 1 (Διαχειριστής) and 5 admit.
    exec(common_, QStringLiteral("UPDATE PersonsRoles SET OperationsExcluded = '24' WHERE ID = 1"));
    // A RoleChange describes one role as it would be after a change. AdmittingRoleRemains judges
    // the table as if that change were made, without writing it, so the windows can ask before
    // they store anything. Here role 5 gets the list "3", which has neither 24 nor 135, so it
    // still admits.
    RoleChange c;
    c.id = 5;
    c.operationsExcluded = QStringLiteral("3");
    EXPECT_TRUE(AdmittingRoleRemains(c));
    // The four ways in which role 5 stops counting: deleted, inactive, hidden, or excluding 135.
    // The list starts as a blank so that each round has one reason only.
    for (int kind = 0; kind < 4; ++kind) {
        RoleChange last;
        last.id = 5;
        last.operationsExcluded = QStringLiteral(" ");
        if (kind == 0)
            last.deleted = true;
        else if (kind == 1)
            last.active = false;
        else if (kind == 2)
            last.hidden = true;
        else
            last.operationsExcluded = QStringLiteral("3, 135");
        EXPECT_FALSE(AdmittingRoleRemains(last)) << kind;
    }
    // A hidden or inactive role does not count.
    exec(common_, QStringLiteral("INSERT INTO PersonsRoles (ID, NAME, OperationsExcluded, Active, HIDDEN) VALUES "
                                 "(6, 'Κρυφός', ' ', 1, 1), (7, 'Ανενεργός', ' ', 0, 0)"));
    // Roles 6 and 7 have lists that admit, yet with role 5 gone they do not save the answer, being
    // hidden and inactive.
    RoleChange gone;
    gone.id = 5;
    gone.deleted = true;
    EXPECT_FALSE(AdmittingRoleRemains(gone));
    // The refusal names the role and the number of operators holding it, here one, Μαρία.
    EXPECT_EQ(RoleDeleteRefusal(5, QStringLiteral("Γραμματεία")), text::RoleInUse.arg(QStringLiteral("Γραμματεία")).arg(1));
}

// ---- the roles window ----

class RolesWindow : public Roles {
protected:
    // Puts the state after a good login in place, so the windows open without the login window. It
    // has to follow the base SetUp, which clears State().
    void SetUp() override
    {
        Roles::SetUp();
        State().LoginAccepted = true;
        State().CurrentUserID = 7;
        State().CurrentUserName = QStringLiteral("Μαρία");
    }
    // Finds a role by its ID, or gives -1 when the grid does not list it. Ask again after each
    // change: deleting, adding or storing a row can move the others.
    static int rowOf(frm_UPCTool_SelectRole &w, qint64 id)
    {
        for (int r = 0; r < w.DataRoles->rowCount(); ++r)
            if (w.DataRoles->value(r, QStringLiteral("ID")).toInt() == id)
                return r;
        return -1;
    }
    // Changes a cell through the grid's model, as its editor would, after making it the current
    // cell. This alone does not store the row; it is written when the current cell moves to
    // another row.
    static void edit(frm_UPCTool_SelectRole &w, int row, const char *field, const QString &text)
    {
        const QModelIndex i = w.DBGrid1->model()->index(row, w.DataRoles->fieldIndex(QLatin1String(field)));
        w.DBGrid1->setCurrentIndex(i);
        w.DBGrid1->model()->setData(i, text, Qt::EditRole);
    }
    // Goes through the Delete key, so the window's own checks and messages run as they do for an
    // operator.
    static void deleteRow(frm_UPCTool_SelectRole &w, int row)
    {
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(row, 0));
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    }
};

TEST_F(RolesWindow, TheGridListsActiveVisibleRolesWithItsColumns)
{
    exec(common_, QStringLiteral("INSERT INTO PersonsRoles (ID, NAME, OperationsExcluded, Active, HIDDEN) VALUES "
                                 "(6, 'Κρυφός', ' ', 1, 1), (8, 'Ανενεργός', ' ', 0, 0)"));
    ScriptedPrompts prompts;
    frm_UPCTool_SelectRole w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VartoUserRoles Διαχείριση ρόλων"));
    // Only roles 1 and 5 remain: 6 is hidden and 8 inactive.
    EXPECT_EQ(w.DataRoles->rowCount(), 2);
    EXPECT_GE(rowOf(w, 1), 0);
    EXPECT_GE(rowOf(w, 5), 0);
    QStringList headings;
    const QHeaderView *h = w.DBGrid1->horizontalHeader();
    // Walks the columns in the order seen on screen and leaves out the hidden ones, so a moved or
    // newly shown column fails the test.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!w.DBGrid1->isColumnHidden(c))
            headings << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings, (QStringList{QStringLiteral("ID"), QStringLiteral("System"), QStringLiteral("Name"),
                                     QStringLiteral("Description"), QStringLiteral("OperationsExcluded")}));
    testsupport::saveTestPicture(&w, QStringLiteral("VartoUserRoles_frm_UPCTool_SelectRole"));
}

TEST_F(RolesWindow, WithoutAListedRoleANewOneIsMade)
{
    // With no active role the grid would open empty. The window then adds a role with ready texts
    // and stores it at once, which the count in the database below confirms.
    exec(common_, QStringLiteral("UPDATE PersonsRoles SET Active = 0"));
    ScriptedPrompts prompts;
    frm_UPCTool_SelectRole w;
    w.show();
    ASSERT_EQ(w.DataRoles->rowCount(), 1);
    EXPECT_EQ(w.DataRoles->value(0, QStringLiteral("NAME")).toString(), QStringLiteral("Νέος Ρόλος"));
    EXPECT_EQ(w.DataRoles->value(0, QStringLiteral("Description")).toString(),
              QStringLiteral("Σύντομη περιγραφή του ρόλου"));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM PersonsRoles WHERE Active AND NAME = 'Νέος Ρόλος'"))
                  .toInt(),
              1);
}

TEST_F(RolesWindow, TypedListsDeletionsAndNewRowsFollowTheRules)
{
    exec(common_, QStringLiteral("INSERT INTO PersonsRoles (ID, NAME, OperationsExcluded, Active) VALUES (6, 'Ταμίας', "
                                 "'24', 1)"));
    ScriptedPrompts prompts;
    frm_UPCTool_SelectRole w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Typed lists: stored normalised when the row is left; a wrong one is refused with a message.
    edit(w, rowOf(w, 6), "OperationsExcluded", QStringLiteral("3 ,17"));
    // An answer is queued before the step that brings up the prompt, because the prompt is
    // answered while that step is still running.
    prompts.answer(Answer::Ok);
    edit(w, rowOf(w, 6), "OperationsExcluded", QStringLiteral("x"));
    EXPECT_EQ(prompts.lastText(), text::ListItemNotNumber.arg(QStringLiteral("x")));
    // Moving to another row stores the edited one. "3 ,17" arrives as "3,17", and the refused "x"
    // has not replaced it.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(rowOf(w, 1), 2));
    EXPECT_EQ(list(6), QStringLiteral("3,17"));

    // Role 5 is held by Μαρία: not deleted.
    prompts.answer(Answer::Ok);
    deleteRow(w, rowOf(w, 5));
    EXPECT_EQ(prompts.lastText(), text::RoleInUse.arg(QStringLiteral("Γραμματεία")).arg(1));
    EXPECT_GE(rowOf(w, 5), 0);
    // Role 6 nobody holds: deleted.
    deleteRow(w, rowOf(w, 6));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM PersonsRoles WHERE ID = 6")).toInt(), 0);

    // Role 1 and 5 admit; closing role 5 to this program leaves role 1, closing role 1 then is refused.
    exec(common_, QStringLiteral("UPDATE USERS SET USER_ROLE = 1 WHERE USER_ID = 7"));
    edit(w, rowOf(w, 5), "OperationsExcluded", QStringLiteral("135"));
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(rowOf(w, 1), 2));
    EXPECT_EQ(list(5), QStringLiteral("135"));
    prompts.answer(Answer::Ok);
    // Role 5 now excludes 135, so role 1 is the last that admits. The refusal comes at the edit
    // itself, before the row is left.
    edit(w, rowOf(w, 1), "OperationsExcluded", QStringLiteral("24"));
    EXPECT_EQ(prompts.lastText(), text::LastAdminRole);
    // With Μαρία back on role 5 and the other holders of role 1 removed, nobody holds role 1. The
    // refusal for a role in use cannot apply, so the message must be the one for the last role
    // that admits.
    exec(common_, QStringLiteral("UPDATE USERS SET USER_ROLE = 5 WHERE USER_ID = 7"));
    exec(common_, QStringLiteral("DELETE FROM USERS WHERE USER_ROLE = 1"));
    prompts.answer(Answer::Ok);
    deleteRow(w, rowOf(w, 1));
    EXPECT_EQ(prompts.lastText(), text::LastAdminRole);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM PersonsRoles WHERE ID = 1")).toInt(), 1);

    // Insert adds a role; its line has no ID until it is stored, and then it is a role.
    QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
    // The new line is the last of the grid. It is kept by its number because it has no ID yet for
    // rowOf to look up.
    const int added = w.DataRoles->rowCount() - 1;
    prompts.answer(Answer::Ok);
    QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
    EXPECT_EQ(prompts.lastText(), text::EmptyRow);
    edit(w, added, "NAME", QStringLiteral("Καθηγητές"));
    // Leaving the line stores it, and the new role comes out active although only its name was
    // typed.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(rowOf(w, 1), 2));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM PersonsRoles WHERE NAME = 'Καθηγητές' AND Active"))
                  .toInt(),
              1);
}

// ---- the permissions window ----

class Permissions : public RolesWindow {
protected:
    // The permissions window of role 5 as the roles window opens it; `drive` runs while it is open.
    void openFor(frm_UPCTool_SelectRole &w, const std::function<void(frm_SelectPermitions &)> &drive)
    {
        // The button opens the permissions of the role in the current row, so role 5 is made
        // current first.
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(rowOf(w, 5), 2));
        bool driven = false;
        // The click below does not return until the permissions window closes. The timer is set
        // before it, so that drive runs inside the event loop of the open window.
        QTimer::singleShot(0, [&] {
            frm_SelectPermitions *p = w.permissions();
            if (!p)
                return;
            driven = true;
            drive(*p);
            // A window still open here would keep the click from ever returning. It is looked up
            // again because drive may have closed it.
            if (w.permissions() && p->isVisible())
                p->done(QDialog::Rejected);  // what the test left open
        });
        QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
        // Fails the test when the window never opened, since the checks inside drive would
        // otherwise be skipped silently.
        EXPECT_TRUE(driven);
    }
    // Finds the line by the operation ID kept in its user data, as the order on screen is not that
    // of the IDs. Gives null for an operation that is not listed.
    static QListWidgetItem *itemOf(frm_SelectPermitions &p, qint32 id)
    {
        for (int i = 0; i < p.List1->count(); ++i)
            if (p.List1->item(i)->data(Qt::UserRole).toInt() == id)
                return p.List1->item(i);
        return nullptr;
    }
    // Counts the permitted operations: a tick means allowed, and the stored list holds the
    // unticked ones.
    static int ticked(frm_SelectPermitions &p)
    {
        int n = 0;
        for (int i = 0; i < p.List1->count(); ++i)
            n += p.List1->item(i)->checkState() == Qt::Checked;
        return n;
    }
};

TEST_F(Permissions, UntickedOperationsAreSavedInListOrderWithTheRowBeforeInTheLog)
{
    setList(5, QStringLiteral("3"));
    ScriptedPrompts prompts;
    frm_UPCTool_SelectRole w;
    w.show();
    const int before = actionCount();
    openFor(w, [&](frm_SelectPermitions &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Επιλογή Διαδικασιών"));
        EXPECT_EQ(p.lblUserRole->text(), QStringLiteral("Γραμματεία"));
        EXPECT_FALSE(itemOf(p, 3)->checkState() == Qt::Checked);
        // Operation 3 starts unticked because the stored list is "3"; ticking it must take it out
        // of the list.
        itemOf(p, 3)->setCheckState(Qt::Checked);
        // Operation 12 (Γραφείο) comes before 7 (Οικονομικά).
        itemOf(p, 7)->setCheckState(Qt::Unchecked);
        // The heading follows the current line, not the last one changed, and is struck through
        // while that operation is unticked.
        p.List1->setCurrentItem(itemOf(p, 12));
        itemOf(p, 12)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(p.lblActionHeader->text(), QStringLiteral("Varto 2000 -> Γραφείο -> Εξετασθέντες στα γενικά"));
        EXPECT_TRUE(p.lblActionHeader->font().strikeOut());
        // With some operations ticked and some not, both buttons have something to do, so both
        // show.
        EXPECT_TRUE(p.cmdCheckAll->isVisible());
        EXPECT_TRUE(p.cmdUncheckAll->isVisible());
        testsupport::saveTestPicture(&p, QStringLiteral("VartoUserRoles_frm_SelectPermitions"));
        // No to the question: nothing is written.
        prompts.answer(Answer::No);
        QTest::mouseClick(p.cmdSaveList, Qt::LeftButton);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(list(5), QStringLiteral("3"));
        EXPECT_EQ(actionCount(), before);
        // Two prompts follow: Yes to the question, then Ok to the message that the list was saved.
        prompts.answer(Answer::Yes).answer(Answer::Ok);
        QTest::mouseClick(p.cmdSaveList, Qt::LeftButton);
    });
    // 7 was unticked before 12, yet the list is "12,7": it follows the lines on screen, neither
    // the order of the clicks nor that of the numbers.
    EXPECT_EQ(list(5), QStringLiteral("12,7"));
    ASSERT_EQ(actionCount(), before + 1);
    EXPECT_EQ(lastAction("ActionTitle"), QStringLiteral("VartoUserRole, Αλλαγή πρόσβασης διαδικασιών"));
    EXPECT_EQ(lastAction("ActionQuery"), QStringLiteral("SELECT * FROM PersonsRoles WHERE ID=5"));
    // The row as it stood: the list is a memo field.
    EXPECT_EQ(lastAction("ActionData"), QStringLiteral("5;Γραμματεία;No;{Memo};NULL;NULL;Yes"));
    // The question answered No, the question answered Yes, and the message after saving.
    ASSERT_EQ(prompts.count(), 3);
    EXPECT_EQ(prompts.texts().at(1), text::SaveQuestion.arg(QStringLiteral("Γραμματεία")));
    EXPECT_EQ(prompts.messages().at(1).request.title, text::SaveQuestionTitle);
    EXPECT_EQ(prompts.lastText(), text::Saved);
}

TEST_F(Permissions, SelectionButtonsEnterDiscardAndAllTicked)
{
    exec(common_, QStringLiteral("INSERT INTO AppOperations (ID, Name, TeamDefinition, Description) VALUES "
                                 "(900, 'Μακριά', 'Ομάδα με πολύ μακρύ όνομα', 'Περιγραφή')"));
    setList(5, QStringLiteral("900"));
    ScriptedPrompts prompts;
    frm_UPCTool_SelectRole w;
    w.show();
    const int before = actionCount();
    openFor(w, [&](frm_SelectPermitions &p) {
        // The team name takes exactly 20 characters: a longer one is cut, here just after a blank,
        // and a shorter one is filled up with dots, so Οικονομικά with its 10 letters gets 10
        // dots. An empty description still leaves the ", " at the end.
        EXPECT_EQ(itemOf(p, 900)->text(), QStringLiteral("Ομάδα με πολύ μακρύ  - Μακριά, Περιγραφή"));
        EXPECT_EQ(itemOf(p, 7)->text(), QStringLiteral("Οικονομικά.......... - Συνοπτική γενική εικόνα, "));
        // Enter clears every tick.
        QTest::keyClick(p.List1, Qt::Key_Return);
        EXPECT_EQ(ticked(p), 0);
        // A button that would change nothing is hidden: with no ticks only the one that ticks all
        // remains, with all ticked only the other.
        EXPECT_TRUE(p.cmdCheckAll->isVisible());
        EXPECT_FALSE(p.cmdUncheckAll->isVisible());
        QTest::mouseClick(p.cmdCheckAll, Qt::LeftButton);
        EXPECT_EQ(ticked(p), p.List1->count());
        EXPECT_FALSE(p.cmdCheckAll->isVisible());
        EXPECT_TRUE(p.cmdUncheckAll->isVisible());
        EXPECT_EQ(p.List1->currentRow(), 0);
        // A discard answered No stays; Esc does not close.
        prompts.answer(Answer::No);
        QTest::mouseClick(p.cmdCancel, Qt::LeftButton);
        QTest::keyClick(p.List1, Qt::Key_Escape);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(prompts.messages().back().request.title, text::DiscardTitle);
        // With every operation ticked nothing is excluded, and that too is saved and logged as a
        // change; the list becomes a single blank.
        prompts.answer(Answer::Yes).answer(Answer::Ok);
        QTest::mouseClick(p.cmdSaveList, Qt::LeftButton);
    });
    EXPECT_EQ(list(5), QStringLiteral(" "));
    EXPECT_EQ(actionCount(), before + 1);
    // A discard answered Yes stores nothing.
    openFor(w, [&](frm_SelectPermitions &p) {
        itemOf(p, 7)->setCheckState(Qt::Unchecked);
        prompts.answer(Answer::Yes);
        QTest::mouseClick(p.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(list(5), QStringLiteral(" "));
    EXPECT_EQ(actionCount(), before + 1);
}

TEST_F(Permissions, AListThatWouldLockEveryoneOutIsNotSaved)
{
    // Leaves role 5 as the only one that admits; unticking operation 24 for it would then shut
    // everybody out of this program.
    setList(1, QStringLiteral("24"));
    ScriptedPrompts prompts;
    frm_UPCTool_SelectRole w;
    w.show();
    openFor(w, [&](frm_SelectPermitions &p) {
        itemOf(p, 24)->setCheckState(Qt::Unchecked);
        // Only one answer is queued: the refusal comes in place of the question, and the window
        // stays open so that the choice can be corrected.
        prompts.answer(Answer::Ok);
        QTest::mouseClick(p.cmdSaveList, Qt::LeftButton);
        EXPECT_EQ(prompts.lastText(), text::LastAdminRole);
        EXPECT_TRUE(p.isVisible());
    });
    EXPECT_EQ(list(5), QStringLiteral(" "));
}

// ---- the whole program ----

TEST_F(Roles, TheProgramRunsLoginThenRolesAndEndsWithItsMessageWhenRefused)
{
    ScriptedPrompts prompts;
    // Exit: the end without a message.
    QTimer::singleShot(0, [] {
        auto *login = dynamic_cast<frm_Password *>(QApplication::activeModalWidget());
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->txtPassword->echoMode() == QLineEdit::Password);
        // Ticking the box shows the typed code in clear, unticking it hides it again.
        login->Check1->setChecked(true);
        EXPECT_TRUE(login->txtPassword->echoMode() == QLineEdit::Normal);
        login->Check1->setChecked(false);
        testsupport::saveTestPicture(login, QStringLiteral("VartoUserRoles_frm_Password"));
        QTest::mouseClick(login->cmdExit, Qt::LeftButton);
    });
    // Leaving by the exit button is a normal end: the result is 0 and there is no message.
    EXPECT_EQ(RolesMain([](int, std::function<void()>) {}), 0);
    EXPECT_EQ(prompts.count(), 0);

    // A good login opens the roles window; its end ends the program.
    bool rolesShown = false;
    QTimer::singleShot(0, [&] {
        auto *login = dynamic_cast<frm_Password *>(QApplication::activeModalWidget());
        ASSERT_TRUE(login);
        login->txtName->setText(QStringLiteral("Μαρία"));
        login->txtPassword->setText(QString::fromUtf8(kMariaCode));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
    });
    // The roles window appears only after the login has closed, at a moment the test cannot know,
    // so a timer looks for it every 20 ms.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto *roles = dynamic_cast<frm_UPCTool_SelectRole *>(QApplication::activeModalWidget());
        // Also skips the ticks that come after the click, while the roles window may still be
        // closing.
        if (!roles || rolesShown)
            return;
        rolesShown = true;
        QTest::mouseClick(roles->cmdEndProgram, Qt::LeftButton);
    });
    poll->start(20);
    EXPECT_EQ(RolesMain([](int, std::function<void()>) {}), 0);
    // Stopped before the test ends, because its function refers to the local rolesShown.
    delete poll;
    EXPECT_TRUE(rolesShown);
}

// Runs the real program in a process of its own, which covers its start-up without the state this
// fixture prepares.
TEST_F(Roles, TheProgramStartsOnTheInstallationAndWaitsForTheLogin)
{
    QProcess p;
    QProcessEnvironment env = inst_->environment();
    // The process gets the installation's environment in place of the test's own, so the variable
    // set in SetUp has to be passed on by hand.
    env.insert(QStringLiteral("VARTO_MOUNT_TABLE"), qEnvironmentVariable("VARTO_MOUNT_TABLE"));
    p.setProcessEnvironment(env);
    p.start(QDir(FakeInstallation::binFolder()).filePath(QStringLiteral("VartoUserRoles")), {});
    ASSERT_TRUE(p.waitForStarted());
    // The login window waits for the operator: the program neither ends nor fails on its own.
    EXPECT_FALSE(p.waitForFinished(1500));
    // The program would wait for an operator for ever, so it is killed. Waiting for its end lets
    // the process be gone before the installation folder is taken down.
    p.kill();
    p.waitForFinished();
}

}  // namespace
