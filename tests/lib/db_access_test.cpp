/*
 * Tests the database procedures against real database files: opening with retries, reading and
 * writing single fields, counting, adding rows, locking a row for editing and binding a form's
 * data sources. The fixture replaces the library's wait with one that returns at once, notes its
 * length and can run a callback, so a test can free a lock at an exact try. A second connection,
 * opened with openOwn, or a child process plays the other computer. Message boxes are answered
 * from a script, which also records their texts. Two tests put the program's own timings back
 * because they need real waiting.
 */
#include "lib/db_access.h"
#include "lib/fatal_error.h"

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/program_folder.h"

#include "support/db_fixture.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

using namespace varto;
using platform::Error;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace err = platform::db::err;
namespace ui = platform::ui;

namespace {

// Keeps Null and Empty apart in comparisons and failure messages, where toString alone might show
// both as blank.
std::string text(const Variant &v)
{
    return v.isNull() ? "<Null>" : v.isEmpty() ? "<Empty>" : v.toString().toStdString();
}

// Gives each test a fresh COMMON.MDB with two users, numbered 1 and 2 in the order of the INSERT,
// and short lock timings. The wait function captures this object, so it must not stay installed
// after the test.
class DbAccess : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The log's name starts with the program name; logLines looks for
        // Varto2000.OpenDBError.log.
        platform::os::setProgramName(QStringLiteral("Varto2000"));
        DbAccessTimings t;
        t.wait = [this](int ms) {
            // Appended before the callback runs, so onWait_ gets 1 at the first wait. Clearing
            // waits_ starts the count again.
            waits_.append(ms);
            if (onWait_)
                onWait_(int(waits_.size()));
        };
        t.busyTimeoutMs = 100;
        t.lockPatienceMs = 200;
        // Setting new timings returns the ones in force, which TearDown puts back.
        saved_ = SetDbAccessTimings(t);
        p_ = makeDb(QStringLiteral("data/COMMON.MDB"),
                    {QStringLiteral("CREATE TABLE USERS (USER_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                    "USER_NAME VARCHAR(50), USER_CODE VARCHAR(20), ROLE INTEGER, NOTE LONGTEXT, "
                                    "DELETED BOOLEAN DEFAULT 0)"),
                     QStringLiteral("CREATE TABLE ROLES (ROLE INTEGER, TITLE VARCHAR(20))"),
                     QStringLiteral("INSERT INTO USERS (USER_NAME, USER_CODE, ROLE) VALUES ('Διαχειριστής', 'A1', 1), "
                                    "('Ταμίας', 'B2', 2)"),
                     QStringLiteral("INSERT INTO ROLES VALUES (1, 'Όλα'), (2, 'Ταμείο')")});
    }
    void TearDown() override
    {
        SetDbAccessTimings(saved_);
        DbTest::TearDown();
    }
    // Opens a database that is not there, which ends the program; returns the fatal detail.
    QString openMissing(const QString &file, bool exclusive, bool readOnly)
    {
        // The answer has to be queued before OpenDB runs, because the fatal message is shown
        // inside that call.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(ui::Answer::Ok);
        QString detail;
        EXPECT_FATAL(OpenDB(file, exclusive, readOnly), detail);
        EXPECT_TRUE(prompts.lastText().endsWith(QString::fromUtf8(kFatalErrorSentence)));
        return detail;
    }
    QStringList logLines() const
    {
        // The log is written in the Greek Windows code page, so it is decoded from that and not
        // from UTF-8. Every line ends in CR LF; the last pair is cut off so that split does not
        // add an empty line at the end, which would upset the line counts in the tests.
        const QByteArray bytes = readFile(QDir(programFolder()).filePath(QStringLiteral("Varto2000.OpenDBError.log")));
        QString text = platform::os::fromCodePage(bytes, platform::os::CodePage::Windows1253);
        EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
        text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }

    QString p_;
    QList<int> waits_;
    std::function<void(int)> onWait_;
    DbAccessTimings saved_;
};

TEST_F(DbAccess, AMissingDatabaseIsTriedTwentyTimesLoggedDiagnosedAndEndsTheProgram)
{
    // With the clock held still the time stamp in all twenty lines can be compared exactly.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 9, 5), QTime(8, 0, 7)));
    const QString missing = path(QStringLiteral("data/P001.MDB"));
    const QString detail = openMissing(missing, false, true);

    const QStringList lines = logLines();
    // Twenty tries, an empty line and one line of diagnosis.
    ASSERT_EQ(lines.size(), 22);
    for (int i = 0; i < 20; ++i) {
        const QStringList f = lines[i].split(QLatin1Char(';'));
        // Seven fields also means that the error text, which comes last, holds no semicolon of its
        // own.
        ASSERT_EQ(f.size(), 7) << lines[i].toStdString();
        EXPECT_EQ(f[0], QStringLiteral("05/09/2024 08:00:07"));
        EXPECT_TRUE(f[3].isEmpty());
        EXPECT_EQ(f[4], QString::number(QCoreApplication::applicationPid()));
        EXPECT_TRUE(f[6].startsWith(QStringLiteral("OpenDB ") + missing +
                                    QStringLiteral(" Exclusive: False ReadOnly: True try ") + QString::number(i + 1) +
                                    QStringLiteral(" error: 3024 ")))
            << f[6].toStdString();
    }
    EXPECT_EQ(lines[20], QString());
    EXPECT_EQ(lines[21], QStringLiteral("Δεν εντοπίζεται το αρχείο: ") + missing);
    // As many waits as tries: there is a pause after the last failed try too, before the
    // diagnosis.
    EXPECT_EQ(waits_, QList<int>(20, 200));
    EXPECT_TRUE(detail.startsWith(QStringLiteral("Open Database Error\r\n3024\r\n")));
    EXPECT_TRUE(detail.endsWith(QStringLiteral("\r\n\r\nΔεν εντοπίζεται το αρχείο: ") + missing));
}

TEST_F(DbAccess, AMissingFolderIsNamedBeforeTheFile)
{
    const QString missing = path(QStringLiteral("gone/P001.MDB"));
    openMissing(missing, true, false);
    const QStringList lines = logLines();
    // One line more than for a missing file: 20 tries, an empty line, the folder, then the file.
    // The error number differs as well, 3044 in place of 3024.
    ASSERT_EQ(lines.size(), 23);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" Exclusive: True ReadOnly: False try 1 error: 3044 ")));
    EXPECT_EQ(lines[20], QString());
    EXPECT_EQ(lines[21], QStringLiteral("Δεν εντοπίζεται ο φάκελος: ") + path(QStringLiteral("gone")));
    EXPECT_EQ(lines[22], QStringLiteral("Δεν εντοπίζεται το αρχείο: ") + missing);
}

TEST_F(DbAccess, ADatabaseFreedDuringTheRetriesOpensAtTheNextTry)
{
    // Opened exclusively, so OpenDB is refused until the holder closes.
    Database holder = Database::open(p_, true);
    // The third wait follows the third failed try, so the fourth try is the first that can
    // succeed.
    onWait_ = [&](int calls) {
        if (calls == 3)
            holder.close();
    };
    Database db = OpenDB(p_, false, false);
    EXPECT_TRUE(db.isOpen());
    const QStringList lines = logLines();
    // Only the three failures are logged. A try that succeeds adds no line, and no diagnosis
    // follows since the program goes on.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" try 3 error: 3050 ")));
}

TEST_F(DbAccess, GetFieldReadsTheFirstRowAndReportsNoRowAsTheErrorValue)
{
    testsupport::ScriptedPrompts prompts;
    EXPECT_EQ(text(GetField(p_, QStringLiteral(" USERS "), QStringLiteral("USER_CODE = 'B2'"),
                            QStringLiteral("USER_NAME"), true)),
              "Ταμίας");
    // A row whose field is Null gives Null. The error value is kept for when no row is found, so
    // callers can tell the two apart.
    EXPECT_TRUE(
        GetField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 1"), QStringLiteral("NOTE"), false).isNull());
    // Table, condition and field go into the SQL as they are, which lets a caller pass a join, an
    // ORDER BY or an expression. Sorting by USER_ID downwards puts user 2 first, hence the cashier
    // and his title.
    EXPECT_EQ(text(GetField(p_, QStringLiteral("USERS, ROLES"),
                            QStringLiteral("USERS.ROLE = ROLES.ROLE ORDER BY USER_ID DESC"),
                            QStringLiteral("USER_NAME || ', ' || TITLE"), false)),
              "Ταμίας, Ταμείο");
    // The quote inside the text would end the literal early. Once quoted by sqlQuote the whole
    // text is one value that matches no row, and the lookups further down show that USERS is still
    // there.
    const QString evil = QStringLiteral("x'); DROP TABLE USERS;--");
    EXPECT_TRUE(IsErrorValue(GetField(p_, QStringLiteral("USERS"),
                                      QStringLiteral("USER_CODE = ") + platform::db::sqlQuote(evil),
                                      QStringLiteral("USER_NAME"), false)));
    // The last argument decides whether a missing row is reported: the lookup just above passed
    // false and stayed silent, the next one passes true and shows one message.
    EXPECT_EQ(prompts.count(), 0);
    prompts.answer(ui::Answer::Ok);
    EXPECT_TRUE(IsErrorValue(
        GetField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 9"), QStringLiteral("USER_NAME"), true)));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("GETFIELD ERROR. Find=USER_ID = 9")});
    EXPECT_TRUE(IsErrorValue(GetFieldTopRecord(p_, QStringLiteral("SELECT * FROM USERS WHERE ROLE = 7"),
                                               QStringLiteral("USER_NAME"), false)));
    // This variant takes a whole SELECT and picks a field of its first row. The field name may
    // differ in case, as user_code does from USER_CODE.
    EXPECT_EQ(text(GetFieldTopRecord(p_, QStringLiteral("SELECT * FROM USERS ORDER BY USER_NAME DESC"),
                                     QStringLiteral("user_code"), false)),
              "B2");
}

TEST_F(DbAccess, RecordCountsMaximaAndNewRows)
{
    // The recursive query fills X with 1 to 1234, one row each, so the count and the maximum are
    // the same number.
    makeDb(QStringLiteral("data/P001.MDB"),
           {QStringLiteral(
                "CREATE TABLE R (ID INTEGER PRIMARY KEY AUTOINCREMENT, X INTEGER, STAMP VARCHAR(10) DEFAULT 'νέο')"),
            QStringLiteral(
                "INSERT INTO R (X) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1234) "
                "SELECT n FROM c")});
    const QString p = path(QStringLiteral("data/P001.MDB"));
    // A full SELECT, even with ORDER BY and a closing semicolon, and a bare table name are both
    // accepted. The count comes back as a double.
    EXPECT_EQ(DbRecordCount(QStringLiteral("SELECT * FROM R ORDER BY X DESC;"), p), 1234.0);
    EXPECT_EQ(DbRecordCount(QStringLiteral("R"), p), 1234.0);
    EXPECT_EQ(DbRecordCount(QStringLiteral("SELECT X FROM R WHERE X > 5000"), p), 0.0);

    EXPECT_EQ(DbMaxValue(p, QStringLiteral("R"), QStringLiteral("X")), Variant(1234));
    DbExecute(QStringLiteral("DELETE FROM R"), p);
    const Variant none = DbMaxValue(p, QStringLiteral("R"), QStringLiteral("X"));
    // With no rows the maximum is Empty and not Null, so the usual "maximum plus one" gives 0 + 1
    // = 1 for the first record.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.toInt() + 1, 1);

    // The row is added even when no field is asked for; only the result is Empty. AUTOINCREMENT
    // does not reuse the numbers of deleted rows, so this row gets 1235 and the next one 1236.
    EXPECT_TRUE(DbAddNewRecord(p, QStringLiteral("R"), QString::fromLatin1(kNoField)).isEmpty());
    EXPECT_EQ(DbAddNewRecord(p, QStringLiteral("SELECT * FROM R"), QStringLiteral("ID")), Variant(1236));
    // Here the case of the field name counts: "id" gives Empty although the row is added, as the
    // final count of 4 shows.
    EXPECT_TRUE(DbAddNewRecord(p, QStringLiteral("R"), QStringLiteral("id")).isEmpty());
    // The result is read from the stored row, so a column default comes back as well.
    EXPECT_EQ(DbAddNewRecord(p, QStringLiteral("R"), QStringLiteral("STAMP")), Variant("νέο"));
    EXPECT_EQ(DbRecordCount(QStringLiteral("R"), p), 4.0);
}

TEST_F(DbAccess, PutFieldWritesAndReadsBackOrGivesTheErrorValue)
{
    testsupport::ScriptedPrompts prompts;
    const QString evil = QStringLiteral("x'); DROP TABLE USERS;--");
    // The value needs no quoting by the caller; it is stored and returned letter for letter.
    EXPECT_EQ(text(PutField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 2"), QStringLiteral("USER_NAME"),
                            Variant(evil), true)),
              evil.toStdString());
    // Text goes in and a number comes out, because the result is what the INTEGER column holds
    // after the write.
    EXPECT_EQ(PutField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 2"), QStringLiteral("ROLE"), Variant("7"),
                       true),
              Variant(7));
    // Queued only now, for the missing row below; the two writes above are expected to show
    // nothing.
    prompts.answer(ui::Answer::Ok);
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT USER_NAME || ROLE FROM USERS WHERE USER_ID = 2"))),
              evil.toStdString() + "7");
    EXPECT_TRUE(IsErrorValue(PutField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 5"),
                                      QStringLiteral("ROLE"), Variant(1), true)));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("PUTFIELD ERROR. Find=USER_ID = 5")});

    // another computer is editing: the lock's message, then PutField's own, and nothing changes
    prompts.clear();
    prompts.answerAllWith(ui::Answer::Ok);
    Database other = Database::openOwn(p_);
    // Starting the transaction is enough to hold the write lock, with no statement run on it.
    platform::db::Transaction holding(other);
    // The last argument is false, yet both lock messages are shown: it silences only the report of
    // a missing row.
    EXPECT_TRUE(IsErrorValue(PutField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 1"),
                                      QStringLiteral("ROLE"), Variant(5), false)));
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Message number 3260\r")));
    EXPECT_EQ(prompts.texts()[1], QStringLiteral("Field locked by other user. Can not PUTFIELD. \r\nUSERS->ROLE->5"));
    holding.rollback();
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT ROLE FROM USERS WHERE USER_ID = 1")), Variant(1));
}

TEST_F(DbAccess, LockEditWaitsLettingMessagesThroughAndAsksAfterALongWait)
{
    // The test goes through the outcomes in turn: fatal on an empty recordset, false when the
    // operator gives up, true once the lock is free, and an error for a deleted row.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Ok);  // the fatal message
    Database db = OpenDB(p_, false, false);
    Recordset empty = db.openRecordset(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = 0"));
    QString detail;
    EXPECT_FATAL(LockEdit(empty, true), detail);
    EXPECT_EQ(detail, QStringLiteral("LockEdit Error. Attempt to lock empty recordset"));
    prompts.clear();

    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = 1"));
    Database other = Database::openOwn(p_);
    auto holding = std::make_unique<platform::db::Transaction>(other);

    // the operator retries once, then gives up
    prompts.answer(ui::Answer::Retry).answer(ui::Answer::Cancel);
    EXPECT_FALSE(LockEdit(rs, true));
    EXPECT_EQ(prompts.count(), 2);
    EXPECT_EQ(prompts.messages()[0].request.buttons, ui::Buttons::RetryCancel);
    EXPECT_FALSE(waits_.isEmpty());

    // the other side lets go while we wait
    waits_.clear();
    onWait_ = [&](int calls) {
        if (calls == 2)
            holding.reset();
    };
    EXPECT_TRUE(LockEdit(rs, true));
    EXPECT_EQ(rs.editMode(), platform::db::EditMode::Editing);
    EXPECT_TRUE(LockEdit(rs, true));  // already editing
    // Ends the edit first, since the other connection must be able to write to delete the row.
    rs.cancelUpdate();

    // a row someone deleted is not waited for
    other.execute(QStringLiteral("DELETE FROM USERS WHERE USER_ID = 1"));
    // rs still stands on the row it read earlier. Waiting could not bring that row back, so
    // LockEdit throws at once.
    EXPECT_EQ(testsupport::errorOf([&] { LockEdit(rs, true); }), err::RecordDeleted);
}

TEST_F(DbAccess, AWaitingLockEditRunsTimersButDropsTheOperatorsClicks)
{
    // The fixture's wait returns at once without running the event loop, so neither timer nor
    // click would be handled during it.
    SetDbAccessTimings(saved_);  // the program's own waits
    QPushButton save(QStringLiteral("Αποθήκευση"));
    int clicks = 0;
    QObject::connect(&save, &QPushButton::clicked, [&] { ++clicks; });
    save.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&save));

    Database db = OpenDB(p_, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = 1"));
    Database other = Database::openOwn(p_);  // another program holds the lock
    auto holding = std::make_unique<platform::db::Transaction>(other);
    int ticks = 0;
    QTimer timer;
    // Runs inside LockEdit's wait. Each tick clicks the button, and the third lets the lock go; if
    // timers stood still during the wait, the lock would never be freed.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QTest::mouseClick(&save, Qt::LeftButton);  // a second click on Save while the first one waits
        if (++ticks == 3)
            holding.reset();
    });
    timer.start(40);
    EXPECT_TRUE(LockEdit(rs, true));
    timer.stop();
    // Three or more, as the timer may fire again before LockEdit notices that the lock is free.
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(clicks, 0);
    rs.cancelUpdate();
    // A click after the wait arrives, and the count is 1 and not 4 or more: the earlier clicks
    // were thrown away, not kept for later.
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DbAccess, InsideATransactionTheProceduresJoinItAndGoBackWithIt)
{
    testsupport::ScriptedPrompts prompts;  // none may be shown: nothing waits for a lock
    // Puts names and roles into one string, "Διαχειριστής:1,Ταμίας:2" at the start. group_concat
    // skips Null, so a new row without a name does not show here and is counted separately.
    const auto state = [&] {
        return text(scalar(p_, QStringLiteral("SELECT group_concat(USER_NAME || ':' || ROLE, ',') FROM USERS")));
    };
    const std::string before = state();
    // The first pass leaves the block without commit, which rolls back; the second does the same
    // work and commits.
    for (const bool commit : {false, true}) {
        if (commit) {
            EXPECT_EQ(state(), before);  // the rollback took all of it back
        }
        // The procedures below get only the path, yet must work on this connection's transaction.
        // On a connection of their own they would run into its lock.
        Database db = OpenDB(p_, false, false);
        platform::db::Transaction t(db);
        DbExecute(QStringLiteral("UPDATE USERS SET ROLE = ? WHERE USER_ID = 1"), p_, {Variant(9)});
        EXPECT_EQ(PutField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 2"), QStringLiteral("ROLE"),
                           Variant(8), false),
                  Variant(8));
        const Variant added = DbAddNewRecord(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID"));
        // Finds the new row before any commit, which only works from inside the same transaction.
        EXPECT_EQ(GetField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = ") + added.toString(),
                           QStringLiteral("count(*)"), false),
                  Variant(1));
        // Two users plus the new one. In the second pass this also shows that the row added in the
        // first was taken back, or it would be 4.
        EXPECT_EQ(DbRecordCount(QStringLiteral("USERS"), p_), 3.0);
        if (commit)
            t.commit();
    }
    EXPECT_NE(state(), before);
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM USERS")), Variant(3));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT ROLE FROM USERS WHERE USER_ID = 2")), Variant(8));
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(DbAccess, DbExecuteChangesAllRowsOrReportsTheLock)
{
    // The values are bound to the question marks in order, so they need no quoting.
    DbExecute(QStringLiteral("UPDATE USERS SET NOTE = ? WHERE ROLE = ?"), p_, {Variant("σημείωση"), Variant(2)});
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT NOTE FROM USERS WHERE ROLE = 2"))), "σημείωση");

    Database other = Database::openOwn(p_);
    {
        platform::db::Transaction holding(other);
        other.execute(QStringLiteral("UPDATE USERS SET ROLE = 3 WHERE USER_ID = 1"));
        // Unlike PutField and LockEdit, DbExecute asks the operator nothing; a lock comes back to
        // the caller as an error.
        EXPECT_EQ(testsupport::errorOf([&] { DbExecute(QStringLiteral("UPDATE USERS SET DELETED = 1"), p_); }),
                  err::Locked);
    }
    // The other transaction has ended without commit by now, and the refused UPDATE has marked no
    // row at all.
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM USERS WHERE DELETED = 1")), Variant(0));
}

TEST_F(DbAccess, FormDataControlsBindPointsOnlyTheDataSources)
{
    QObject form;
    auto *students = new platform::db::DataSource(&form);
    students->setObjectName(QStringLiteral("Dt_M_Master"));
    students->setRecordSource(QStringLiteral("SELECT * FROM USERS"));
    // Has no object name, to show that data sources are found by their type.
    auto *roles = new platform::db::DataSource(&form);
    roles->setRecordSource(QStringLiteral("ROLES"));
    auto *other = new QObject(&form);
    other->setObjectName(QStringLiteral("txtName"));
    // A property of the right name on another kind of object must not be enough to have it bound.
    other->setProperty("DatabaseName", QStringLiteral("untouched"));

    FormDataControlsBind(&form, p_, false);
    EXPECT_EQ(students->databaseName(), p_);
    EXPECT_FALSE(students->withPassword());
    EXPECT_EQ(students->recordSource(), QStringLiteral("SELECT * FROM USERS"));
    EXPECT_EQ(other->property("DatabaseName").toString(), QStringLiteral("untouched"));
    FormDataControlsBind(&form, p_, true);
    EXPECT_TRUE(roles->withPassword());

    // Binding only sets the path and the password flag; the rows are loaded by refresh.
    students->refresh();
    roles->refresh();
    EXPECT_EQ(students->rowCount(), 2);
    EXPECT_EQ(students->value(0, QStringLiteral("USER_NAME")), Variant("Διαχειριστής"));
    EXPECT_EQ(roles->rowCount(), 2);
    // the search key function is there on every connection of the library
    EXPECT_EQ(text(GetField(p_, QStringLiteral("USERS"), QStringLiteral("USER_ID = 1"),
                            QStringLiteral("TextGreekUpper(USER_NAME)"), false)),
              "ΔΙΑΧΕΙΡΙΣΤΗΣ");
}

// Run only in the child process of the next test: adds 1 to the counter 200 times.
TEST(DbAccessChild, DISABLED_AddOneTwoHundredTimes)
{
    const QString p = qEnvironmentVariable("VARTO_CHILD_DB");
    // endl flushes, which matters because output to a pipe is buffered: the parent waits for this
    // line before it starts its own loop, so that the two loops overlap.
    std::cout << "ready" << std::endl;
    for (int i = 0; i < 200; ++i) {
        Database db = OpenDB(p, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT N FROM COUNTER WHERE ID = 1"));
        ASSERT_TRUE(LockEdit(rs, true));
        // N is read after LockEdit, though the recordset was opened before it. The row must be
        // fresh at this point: if both processes had read 41 before the lock, both would write 42
        // and one step would be lost.
        rs.setValue(QStringLiteral("N"), Variant(rs.value(QStringLiteral("N")).toInt() + 1));
        rs.update();
    }
}

TEST_F(DbAccess, TwoProcessesAddingThroughLockEditLoseNoIncrement)
{
    // The fixture's 200 ms of patience could run out while the two processes take turns, and no
    // answer is scripted here for the message that would follow.
    SetDbAccessTimings(saved_);  // real waits and patience, as in the program
    const QString p = makeDb(QStringLiteral("data/P002.MDB"),
                             {QStringLiteral("CREATE TABLE COUNTER (ID INTEGER PRIMARY KEY, N INTEGER)"),
                              QStringLiteral("INSERT INTO COUNTER VALUES (1, 0)")});
    testsupport::ChildTest child(QStringLiteral("DbAccessChild.DISABLED_AddOneTwoHundredTimes"),
                                 {{QStringLiteral("VARTO_CHILD_DB"), p}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    for (int i = 0; i < 200; ++i) {
        Database db = OpenDB(p, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT N FROM COUNTER WHERE ID = 1"));
        ASSERT_TRUE(LockEdit(rs, true));
        rs.setValue(QStringLiteral("N"), Variant(rs.value(QStringLiteral("N")).toInt() + 1));
        rs.update();
    }
    // The child must have ended before the counter is read, or some of its 200 steps might still
    // be missing from the 400.
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT N FROM COUNTER")), Variant(400));
}

}  // namespace
