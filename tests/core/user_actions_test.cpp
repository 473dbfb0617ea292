/*
 * Checks the log of user actions by calling UserActionLog with a query and reading back, through
 * the ID it returns, the row it added to the Actions table. The fixture fills the session state
 * and puts two students in the branch database, so that the session columns and the data text can
 * be compared with known values. In a data text the fields are joined with semicolons and the rows
 * with CR LF. The last test deletes the log database and follows how UserActionsDBEnsure builds it
 * again.
 */
#include "core/data_folder_state.h"
#include "core/user_actions.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/system_info.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

// The IDs of user, branch and school are 2, 1 and 3, all different, so a value stored in the wrong
// column fails the comparison.
class UserActions : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.InstanceGUID = QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-0a1b2c3d4e5f");
        s.CurrentUserID = 2;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 3;
        // Student 15 carries the values that change on their way into the data text: a semicolon
        // inside ONOMA, a date, a DELETED of 0, and columns left unset such as PATRVNYMO.
        exec(s.BranchDBPath,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, BIRTHDATE, PubSchoolClassID, DELETED) "
                            "VALUES (15, 'ΠΑΠΑΔΟΠΟΥΛΟΣ', 'Νίκος; ο μικρός', '2010-04-03', 0, 0)"));
        // The surname here is the word null as real text. The log is expected to write it as NULL,
        // the same as an unset column.
        exec(s.BranchDBPath,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, MARK1) VALUES (16, 'null', 'Άννα', '@')"));
    }
    // The field goes into the SQL as it stands, so it must be a column name of Actions.
    static Variant action(qint32 id, const QString &field)
    {
        return scalar(State().UserActionsDBPath, QStringLiteral("SELECT ") + field +
                                                     QStringLiteral(" FROM Actions WHERE ID = ") + QString::number(id));
    }
    // The data text's fields of one row, by the table's field names.
    static QMap<QString, QString> byName(const QString &line, const QString &table)
    {
        // The names come from the table definition, so the line must hold all columns in the
        // table's order, as SELECT * gives them. Splitting at semicolons works because the log
        // turns a semicolon inside a value into a vertical bar.
        const auto fields = Database::open(State().BranchDBPath).tableDef(table).fields;
        const QStringList values = line.split(QLatin1Char(';'));
        // This check does not stop the function, so the loop below is bounded by both lists; a
        // short line leaves names out of the map.
        EXPECT_EQ(values.size(), fields.size());
        QMap<QString, QString> out;
        for (int i = 0; i < fields.size() && i < values.size(); ++i)
            out.insert(fields.at(i).name, values.at(i));
        return out;
    }
};

TEST_F(UserActions, AnActionOnAStudentStoresTheStudentsRowAsText)
{
    // The clock stands still until the end of the test, which lets Stamp be compared exactly.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 9, 1), QTime(10, 30, 0)));
    QString query = QStringLiteral("M_MASTER WHERE AGM=15");
    QString dbPath;
    // With true the text is taken as a table name with its condition. The call writes the full
    // SELECT back into query and the database it used into dbPath, which is why both are
    // variables.
    const qint32 id = UserActionLog(QStringLiteral("Αποθήκευση μαθητή"), query, true, dbPath);

    EXPECT_EQ(query, QStringLiteral("SELECT * FROM M_MASTER WHERE AGM=15"));
    EXPECT_EQ(dbPath, State().BranchDBPath);
    EXPECT_EQ(action(id, QStringLiteral("ActionQuery")), Variant(query));
    const QString data = action(id, QStringLiteral("ActionData")).toString();
    const QMap<QString, QString> row = byName(data, QStringLiteral("M_MASTER"));
    EXPECT_EQ(row.value(QStringLiteral("ID")), QStringLiteral("1"));
    EXPECT_EQ(row.value(QStringLiteral("AGM")), QStringLiteral("15"));
    EXPECT_EQ(row.value(QStringLiteral("EPVNYMO")), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"));
    // The semicolon became a bar, so the name still counts as one field.
    EXPECT_EQ(row.value(QStringLiteral("ONOMA")), QStringLiteral("Νίκος| ο μικρός"));
    EXPECT_EQ(row.value(QStringLiteral("PATRVNYMO")), QStringLiteral("NULL"));
    // Stored as 2010-04-03, written with the day first.
    EXPECT_EQ(row.value(QStringLiteral("BIRTHDATE")), QStringLiteral("03/04/2010"));
    EXPECT_EQ(row.value(QStringLiteral("DELETED")), QStringLiteral("No"));

    const struct {
        const char *field;
        Variant value;
    } columns[] = {
        {"ProgramInstanceGUID", State().InstanceGUID},
        {"Stamp", QDateTime(QDate(2024, 9, 1), QTime(10, 30, 0))},
        {"ProgramUserID", 2},
        {"ProgramUserName", "Δοκιμαστής"},
        {"ComputerName", platform::os::computerHostName()},
        {"ComputerUserName", platform::os::sessionUserName()},
        {"aPPhInstance", qint64(QCoreApplication::applicationPid())},
        {"ScreenActiveFormCaption", "Err 91"},  // no form was active
        {"CurBranch", 1},
        {"CurSchool", 3},
        {"ActionTitle", "Αποθήκευση μαθητή"},
    };
    for (const auto &c : columns)
        EXPECT_EQ(action(id, QString::fromUtf8(c.field)), c.value) << c.field;
}

TEST_F(UserActions, QueriesDataTextsAndTheActiveForm)
{
    // The text has 52 + 300 + 1 = 353 characters. Cut to 255 it loses its closing quote, so the
    // row can be read just when the query is run before the cut. The condition holds for student
    // 16, whose name is not a row of x.
    const QString longQuery = QStringLiteral("SELECT * FROM M_MASTER WHERE AGM = 16 AND ONOMA <> '") +
                              QString(300, QLatin1Char('x')) + QLatin1Char('\'');
    // An empty data asks the log to read the database itself. An empty storedData marks the case
    // whose whole row is checked through MARK1.
    const struct {
        QString query;
        bool isTable;
        QString data;
        QString storedQuery;
        QString storedData;
    } cases[] = {
        {QStringLiteral("No Query"), true, QString(), QStringLiteral("No Query"), QStringLiteral("No Data")},
        // the caller's own data text: the query is kept as given, even as a table
        {QStringLiteral("M_MASTER WHERE AGM=15"), true, QStringLiteral("δικό μου κείμενο"),
         QStringLiteral("M_MASTER WHERE AGM=15"), QStringLiteral("δικό μου κείμενο")},
        {QStringLiteral("M_MASTER WHERE AGM=99"), true, QString(),
         QStringLiteral("SELECT * FROM M_MASTER WHERE AGM=99"), QStringLiteral("No record")},
        {QStringLiteral("SELECT AGM, EPVNYMO, MARK1 FROM M_MASTER ORDER BY AGM"), false, QString(),
         QStringLiteral("SELECT AGM, EPVNYMO, MARK1 FROM M_MASTER ORDER BY AGM"),
         QStringLiteral("15;ΠΑΠΑΔΟΠΟΥΛΟΣ;NULL\r\n16;NULL;@")},
        // stored cut to 255 characters, run whole
        {longQuery, false, QString(), longQuery.left(255), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.left(60).toStdString());
        // A copy, because the call may rewrite the query.
        QString query = c.query;
        QString dbPath;
        const qint32 id = UserActionLog(QStringLiteral("Δοκιμή"), query, c.isTable, dbPath, c.data);
        EXPECT_EQ(action(id, QStringLiteral("ActionQuery")).toString(), c.storedQuery);
        const QString data = action(id, QStringLiteral("ActionData")).toString();
        if (c.storedData.isEmpty())
            EXPECT_EQ(byName(data, QStringLiteral("M_MASTER")).value(QStringLiteral("MARK1")), QStringLiteral("@"));
        else
            EXPECT_EQ(data, c.storedData);
    }

    // a long text shows as "{Memo}"; another database than the branch's; the active form's caption
    QWidget form;
    form.setWindowTitle(QStringLiteral("Σχολές"));
    form.show();
    // The caption is taken from the active window; with none active the log stores "Err 91", as
    // the first test expects.
    QApplication::setActiveWindow(&form);
    // The text is seven characters long, so the "{Memo}" below cannot come from its length.
    exec(State().BranchDBPath, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = 'κείμενο' WHERE SCHOOL_ID = 1"));
    const qint32 id = UserActionLog(QStringLiteral("Σχολή"), QStringLiteral("SCHOOLS WHERE SCHOOL_ID=1"), true);
    EXPECT_EQ(byName(action(id, QStringLiteral("ActionData")).toString(), QStringLiteral("SCHOOLS"))
                  .value(QStringLiteral("InvoiceForm")),
              QStringLiteral("{Memo}"));
    EXPECT_EQ(action(id, QStringLiteral("ScreenActiveFormCaption")), Variant("Σχολές"));
    const qint32 common =
        UserActionLog(QStringLiteral("Χειριστές"), QStringLiteral("SELECT USER_NAME FROM USERS WHERE USER_ID = 2"),
                      false, State().CommonDBPath);
    EXPECT_EQ(action(common, QStringLiteral("ActionData")), Variant("Δοκιμαστής"));
}

TEST_F(UserActions, TheLogDatabaseIsMadeEncryptedWithItsTableOnce)
{
    const QString model = makeModelDb(QStringLiteral("UserActions"), QStringLiteral("model/UserActions.MDB"));
    const QString p = State().UserActionsDBPath;
    // Removing the file proves that the one found after the next call is new.
    ASSERT_TRUE(QFile::remove(p));

    UserActionsDBEnsure();
    ASSERT_TRUE(QFileInfo::exists(p));
    // A plain SQLite file begins with these words, so their absence shows the encryption.
    EXPECT_FALSE(readFile(p).startsWith("SQLite format 3"));
    const auto made = Database::open(p).tableDef(QStringLiteral("Actions"));
    const auto modelDef = Database::open(model).tableDef(QStringLiteral("Actions"));
    ASSERT_EQ(made.fields.size(), 14);
    for (int i = 0; i < made.fields.size(); ++i) {
        EXPECT_EQ(made.fields.at(i).name, modelDef.fields.at(i).name);
        EXPECT_EQ(made.fields.at(i).type, modelDef.fields.at(i).type);
        EXPECT_EQ(made.fields.at(i).size, modelDef.fields.at(i).size);
    }
    QStringList indexes;
    for (const auto &i : made.indexes)
        indexes << i.name + QLatin1Char(':') + i.fields.join(QLatin1Char(','));
    // Name and fields are joined into one text, so a right name on a wrong column does not pass.
    EXPECT_TRUE(indexes.contains(QStringLiteral("UserID:ProgramUserID")))
        << indexes.join(QLatin1Char(' ')).toStdString();

    // This row gives the second call something to lose: afterwards the count must still be 1 and
    // the title unchanged.
    const qint32 id = UserActionLog(QStringLiteral("Είσοδος"), QStringLiteral("No Query"), false);
    UserActionsDBEnsure();  // the next start changes nothing
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt(), 1);
    EXPECT_EQ(action(id, QStringLiteral("ActionTitle")), Variant("Είσοδος"));

    // a log database without its table gets the table
    ASSERT_TRUE(QFile::remove(p));
    makeDb(QStringLiteral("data/UserActions.MDB"), {QStringLiteral("CREATE TABLE Other (X INTEGER)")});
    UserActionsDBEnsure();
    // The table that was there stays, and Actions is added after it.
    EXPECT_EQ(Database::open(p).tableNames(), (QStringList{QStringLiteral("Other"), QStringLiteral("Actions")}));
}

}  // namespace
