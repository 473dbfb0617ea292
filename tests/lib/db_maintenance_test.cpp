/*
 * Runs the database upkeep functions against small database files built for the purpose: purging
 * marked rows, compacting, creating work tables, filling nulls, copying records and closing
 * recordsets left open. Much of the checking goes through ids, which opens the file again by path,
 * so it compares what is stored and not what an open recordset holds. The fixture shortens the
 * access timings shared by the whole process and puts them back afterwards, so a test that meets a
 * lock fails over quickly without slowing or changing other tests. Several tests go step by step
 * over one file, so row numbers and counts expected later depend on the calls before them.
 */
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/model_databases.h"

#include "platform/db/errors.h"
#include "platform/os/clock.h"

#include "support/db_fixture.h"
#include "support/scripted_prompts.h"
#include "support/unwritable_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace varto;
using platform::db::Database;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::RecordsetType;
using testsupport::errorOf;
namespace err = platform::db::err;

namespace {

// Installs its own access timings around each test. They are a setting of the library and not of a
// database object, so a test that left them changed would affect whatever runs after it in the
// same process.
class DbMaintenanceLib : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        DbAccessTimings t;
        // A wait that returns at once: wherever the library pauses through this hook, the test
        // loses no time.
        t.wait = [](int) {};
        t.busyTimeoutMs = 100;
        // The setter hands back the timings that were in force, and TearDown needs exactly that
        // value to undo the change.
        saved_ = SetDbAccessTimings(t);
    }
    void TearDown() override
    {
        SetDbAccessTimings(saved_);
        DbTest::TearDown();
    }
    // Joins the first column of the result with commas, so three rows 1, 3, 4 become "1,3,4". The
    // order is that of the query, so a test that compares several rows needs an ORDER BY. No rows
    // gives an empty text.
    static QString ids(const QString &p, const QString &sql)
    {
        auto db = Database::open(p);
        Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out.append(rs.field(0).value().toString());
        return out.join(QLatin1Char(','));
    }
    // Builds nine debts whose counter runs from 1 to 9 in the order of the list. Rows 2, 7, 8 and
    // 9 carry the deletion mark, and the last of these is also the highest number. Students 5 to 8
    // have two rows and student 9 has one. Adding or reordering rows changes the numbers expected
    // in several tests.
    QString debtsDb(const QString &name)
    {
        return makeDb(
            name, {QStringLiteral("CREATE TABLE M_DEBTS (M_DEBT_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "STUDENT INTEGER, AMMOUNT CURRENCY, NOTE LONGTEXT, DELETED YESNO DEFAULT 0)"),
                   QStringLiteral("INSERT INTO M_DEBTS (STUDENT, AMMOUNT, DELETED) VALUES (5, 10, 0), (5, 12.5, 1), "
                                  "(6, 20, 0), (6, 1, 0), (7, 2, 0), (7, 3, 0), (8, 4, 1), (8, 5, 1), (9, 6, 1)")});
    }

private:
    DbAccessTimings saved_;
};

// With no exceptions, the marked debts 2, 7 and 8 go, but 9 stays although it is marked, because
// it holds the highest counter value. PLAIN has no counter column, so both of its marked rows go.
TEST_F(DbMaintenanceLib, PurgeRemovesMarkedRowsButKeepsTheHighestCounter)
{
    struct Case {
        const char *exceptions;
        const char *debts;  // M_DEBT_ID left
        const char *plain;  // NAME left in the table without a counter
        const char *apod;  // ID left in APOD
    };
    // "*" exempts all tables. In the last case m_debts exempts M_DEBTS despite the letter case,
    // and APOD is exempt because its name is found inside O_APOD: the list is searched as text and
    // not split into names. PLAIN is not in that text, so it is purged.
    const Case cases[] = {
        {"*", "1,2,3,4,5,6,7,8,9", "a,b,c", "1,2,3"},
        {"", "1,3,4,5,6,9", "a", "1,3"},
        {"m_debts,O_APOD", "1,2,3,4,5,6,7,8,9", "a", "1,2,3"},  // APOD occurs in the text
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exceptions);
        // A new file per case, P1.MDB to P3.MDB, because a purge changes the rows that the next
        // case would start from.
        const QString p = debtsDb(QStringLiteral("P%1.MDB").arg(++n));
        // The mark column is spelled Deleted here and DELETED elsewhere; losing b and c shows that
        // the purge finds it in either spelling.
        exec(p, QStringLiteral("CREATE TABLE PLAIN (NAME VARCHAR(10), Deleted YESNO)"));
        exec(p, QStringLiteral("INSERT INTO PLAIN VALUES ('a', 0), ('b', 1), ('c', 1)"));
        exec(p, QStringLiteral("CREATE TABLE APOD (ID INTEGER PRIMARY KEY, DELETED YESNO)"));
        exec(p, QStringLiteral("INSERT INTO APOD VALUES (1, 0), (2, 1), (3, 0)"));
        // A table without a mark column has to be passed over, and its one row must survive in all
        // three cases.
        exec(p, QStringLiteral("CREATE TABLE NOMARK (ID INTEGER PRIMARY KEY)"));
        exec(p, QStringLiteral("INSERT INTO NOMARK VALUES (1)"));

        DbPurgeDeleted(p, QString::fromUtf8(c.exceptions));

        EXPECT_EQ(ids(p, QStringLiteral("SELECT M_DEBT_ID FROM M_DEBTS ORDER BY 1")), QString::fromUtf8(c.debts));
        EXPECT_EQ(ids(p, QStringLiteral("SELECT NAME FROM PLAIN ORDER BY 1")), QString::fromUtf8(c.plain));
        EXPECT_EQ(ids(p, QStringLiteral("SELECT ID FROM APOD ORDER BY 1")), QString::fromUtf8(c.apod));
        EXPECT_EQ(ids(p, QStringLiteral("SELECT ID FROM NOMARK")), QStringLiteral("1"));
    }

    // Another user's write lock: the purge leaves the rows for next time instead of failing.
    const QString p = debtsDb(QStringLiteral("locked.MDB"));
    auto other = Database::open(p);
    // The transaction has to stay open during the purge and end before the count. The count of 9
    // includes the four marked rows, so it proves that nothing was deleted.
    platform::db::Transaction hold(other);
    EXPECT_NO_THROW(DbPurgeDeleted(p, QString()));
    hold.rollback();
    EXPECT_EQ(ids(p, QStringLiteral("SELECT COUNT(*) FROM M_DEBTS")), QStringLiteral("9"));
}

// Compaction answers 0 when done and -4 when it could not be done. After the first two refusals
// the file is compared byte for byte with the copy taken beforehand, so a refusal may not alter
// the database at all.
TEST_F(DbMaintenanceLib, CompactionResultCodes)
{
    const QString p = debtsDb(QStringLiteral("data/P001.MDB"));
    exec(p, QStringLiteral("CREATE TABLE BULK (T LONGTEXT)"));
    // Inserts 200 texts of 2000 characters, about 400,000 in all, and then deletes them. The
    // deleted rows leave the file large, and the later check that compaction more than halves its
    // size depends on that.
    for (int i = 0; i < 200; ++i)
        exec(p, QStringLiteral("INSERT INTO BULK VALUES (?)"), {Variant(QString(2000, QLatin1Char('z')))});
    exec(p, QStringLiteral("DELETE FROM BULK"));
    const QByteArray before = readFile(p);

    {
        // The second connection lives in its own block, so it is gone before the following steps;
        // left open, it would cause the later refusals too and hide their real reason.
        auto other = Database::open(p);
        EXPECT_EQ(DbCompact(p, false), -4) << "open elsewhere";
        EXPECT_EQ(readFile(p), before);
    }
    {
        // The database itself may be written, its folder not: nothing can be compacted there.
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteGroup | QFileDevice::WriteOther);
        testsupport::UnwritableFolder folder(path(QStringLiteral("data")));
        // Stops the test here if the folder can still be written, since the -4 below would then
        // prove nothing about the folder.
        ASSERT_TRUE(folder.holds());
        EXPECT_EQ(DbCompact(p, true), -4);
        EXPECT_EQ(readFile(p), before);
        EXPECT_EQ(ids(p, QStringLiteral("SELECT COUNT(*) FROM M_DEBTS")), QStringLiteral("9")) << "still readable";
    }
    EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "nothing left beside the database";

    // The same call that was refused before succeeds now that the file is free and its folder
    // writable. All nine debts remain, marked ones included: compacting does not purge. The result
    // must also still be encrypted.
    EXPECT_EQ(DbCompact(p, false), 0);
    EXPECT_LT(QFileInfo(p).size(), before.size() / 2);
    EXPECT_EQ(ids(p, QStringLiteral("SELECT COUNT(*) FROM M_DEBTS")), QStringLiteral("9"));
    EXPECT_TRUE(Database::open(p).isEncrypted());

    // An empty or cut-off file is no database: compaction fails and leaves it as it was.
    const QString empty = writeFile(QStringLiteral("data/P002.MDB"), QByteArray());
    // The first 1000 bytes of a valid database: the beginning is genuine, but the rest is missing.
    const QString cut = writeFile(QStringLiteral("data/P003.MDB"), readFile(p).left(1000));
    // Opening the empty file raises an error, while DbCompact reports the same condition through
    // its result code.
    EXPECT_EQ(errorOf([&] { Database::open(empty); }), err::UnrecognizedFormat);
    EXPECT_EQ(DbCompact(empty, false), -4);
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_EQ(DbCompact(cut, false), -4);
    EXPECT_EQ(QFileInfo(cut).size(), 1000);
}

// Follows a table layout from the template to a work table: DbTableStructure reads the fields,
// TempTableCreate makes a table from them under a generated name, and reading that table back must
// give the same fields.
TEST_F(DbMaintenanceLib, WorkTablesFromTheTemplateDatabase)
{
    const QString templ = makeModelDb(QStringLiteral("TEMPLATE"));
    exec(templ, QStringLiteral("CREATE TABLE TeacherPay (TEACH_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "NAME TEXT(40), HOURS DOUBLE, PAY CURRENCY, DAY DATETIME, NOTE LONGTEXT, PAID YESNO)"));
    const TableStructure fields = DbTableStructure(templ, QStringLiteral("TeacherPay"));
    // An assertion that stops the test, because the checks below index into the list. The same
    // holds for the sizes checked further down.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields.at(1).name, QStringLiteral("NAME"));
    EXPECT_EQ(fields.at(1).type, int(FieldType::Text));
    EXPECT_EQ(fields.at(1).size, 40);
    EXPECT_TRUE(fields.at(1).allowZeroLength);
    EXPECT_EQ(fields.at(3).type, int(FieldType::Currency));
    EXPECT_FALSE(fields.at(3).allowZeroLength);
    // An unknown table gives an empty structure and no error. The last check of this test shows
    // where such a list is caught.
    EXPECT_TRUE(DbTableStructure(templ, QStringLiteral("teacherpay")).isEmpty()) << "letter case counts";
    EXPECT_TRUE(DbTableExists(QStringLiteral("TeacherPay"), templ));
    EXPECT_FALSE(DbTableExists(QStringLiteral("teacherpay"), templ));

    const QString work = path(QStringLiteral("SCRAP/Ttable.mdb"));
    // The folder must exist beforehand; the test relies on TempTableCreate for the database file
    // alone.
    QDir().mkpath(path(QStringLiteral("SCRAP")));
    EXPECT_EQ(TempTableCreate(work, fields), QStringLiteral("ZQ000001")) << "the missing work database is made";
    // Called without a field list, it makes a table with a single Boolean field, DelMark, as
    // checked below on ZQ000002.
    EXPECT_EQ(TempTableCreate(work), QStringLiteral("ZQ000002"));
    EXPECT_EQ(TempTableCreate(work), QStringLiteral("ZQ000003"));
    // Leaves ZQ000001 and ZQ000003, so the next name is the gap at 2 and not 4. A name can
    // therefore come back after its table was dropped.
    exec(work, QStringLiteral("DROP TABLE ZQ000002"));
    EXPECT_EQ(TempTableCreate(work), QStringLiteral("ZQ000002")) << "the first free number";

    const TableStructure made = DbTableStructure(work, QStringLiteral("ZQ000001"));
    ASSERT_EQ(made.size(), fields.size());
    for (int i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made.at(i).name, fields.at(i).name);
        EXPECT_EQ(made.at(i).type, fields.at(i).type);
        EXPECT_EQ(made.at(i).size, fields.at(i).size);
    }
    const TableStructure mark = DbTableStructure(work, QStringLiteral("ZQ000002"));
    ASSERT_EQ(mark.size(), 1);
    EXPECT_EQ(mark.at(0).name, QStringLiteral("DelMark"));
    EXPECT_EQ(mark.at(0).type, int(FieldType::Boolean));

    // An empty list is not the same as leaving the argument out: it raises an error instead of
    // giving the DelMark table.
    EXPECT_EQ(errorOf([&] { TempTableCreate(work, TableStructure()); }), platform::Error::SubscriptOutOfRange)
        << "the field list of a template table that does not exist";
}

// Nulls are filled according to field type: Long, Single and Double get 0, a date field gets the
// given date or today, and a short text gets empty text. Yes/no, small integer, currency and long
// text fields stay null, and a field that already has a value keeps it.
TEST_F(DbMaintenanceLib, FillNullsByFieldType)
{
    const QString p =
        makeDb(QStringLiteral("P001.MDB"),
               {QStringLiteral("CREATE TABLE R (ID INTEGER PRIMARY KEY AUTOINCREMENT, L INTEGER, S SINGLE, "
                               "D DOUBLE, DT DATETIME, T TEXT(20), B YESNO, I SMALLINT, C CURRENCY, "
                               "M LONGTEXT, KEPT TEXT(5))")});
    auto db = Database::open(p);
    Recordset rs = db.openRecordset(QStringLiteral("R"));
    // The first round passes 1 September 2025 and expects it back; the second passes no date and
    // expects the day of the fixed clock, 3 February 2026.
    for (const auto &date : {std::optional<QDate>(QDate(2025, 9, 1)), std::optional<QDate>()}) {
        platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 2, 3), QTime(10, 0)));
        rs.addNew();
        rs.setValue(QStringLiteral("KEPT"), Variant("κάτι"));
        // Has to come between addNew and update, as it sets values in the pending row.
        RecordFillNulls(rs, date);
        rs.update();
        // The clone moves to the row just stored, so the checks read the saved values while rs
        // keeps its own position.
        Recordset added = rs.clone();
        added.setBookmark(rs.lastModified());
        EXPECT_EQ(added.value(QStringLiteral("L")), Variant(0));
        EXPECT_EQ(added.value(QStringLiteral("S")).toDouble(), 0.0);
        EXPECT_EQ(added.value(QStringLiteral("D")).toDouble(), 0.0);
        EXPECT_EQ(added.value(QStringLiteral("DT")).toDate(), date ? *date : QDate(2026, 2, 3));
        EXPECT_EQ(added.value(QStringLiteral("T")), Variant(QString()));
        EXPECT_EQ(added.value(QStringLiteral("KEPT")), Variant("κάτι"));
        for (const char *stays : {"B", "I", "C", "M"})
            EXPECT_TRUE(added.value(QString::fromLatin1(stays)).isNull()) << stays;
    }
}

// Fields are paired by name and type. The test goes from a copy between two open recordsets to
// duplicating a row by path and condition, and then to duplicating through a join; the new numbers
// 10 and 11 follow from the nine rows at the start.
TEST_F(DbMaintenanceLib, CopyAndDuplicateRecords)
{
    const QString p = debtsDb(QStringLiteral("P001.MDB"));
    exec(p, QStringLiteral("CREATE TABLE OTHER (M_DEBT_ID INTEGER PRIMARY KEY AUTOINCREMENT, STUDENT TEXT(10), "
                           "AMMOUNT CURRENCY, note LONGTEXT)"));
    // Row 2 needs a note because the later check joins its fields with ||, and in SQL one null
    // would make the whole joined text null.
    exec(p, QStringLiteral("UPDATE M_DEBTS SET NOTE = 'σημείωση' WHERE M_DEBT_ID = 2"));
    auto db = Database::open(p);
    Recordset source = db.openRecordset(QStringLiteral("SELECT * FROM M_DEBTS WHERE M_DEBT_ID = 2"));
    Recordset target = db.openRecordset(QStringLiteral("OTHER"));
    target.addNew();
    // STUDENT differs in type and "note" in letter case: only the counter and AMMOUNT match.
    EXPECT_EQ(RecordCopyFieldsNoCounter(source, target), 1);
    EXPECT_EQ(target.value(QStringLiteral("AMMOUNT")).toMoney(), platform::Money::fromText(QStringLiteral("12.5")));
    EXPECT_TRUE(target.value(QStringLiteral("note")).isNull());
    EXPECT_EQ(errorOf([&] { RecordCopyFields(source, target); }), err::FieldNotUpdatable)
        << "the plain copy takes the counter too, which a new row's counter refuses";
    // Drops the pending row, so OTHER stays empty for the join below.
    target.cancelUpdate();
    db.close();

    // The counter is named in small letters and is still recognised. The copy takes over the other
    // fields, the deletion mark included, and gets the next number after 9.
    EXPECT_EQ(
        DbRecordDuplicate(p, QStringLiteral("M_DEBTS"), QStringLiteral("M_DEBT_ID = 2"), QStringLiteral("m_debt_id")),
        Variant(10))
        << "the copy's new number";
    EXPECT_EQ(ids(p, QStringLiteral("SELECT STUDENT || '/' || AMMOUNT || '/' || NOTE || '/' || DELETED FROM M_DEBTS "
                                    "WHERE M_DEBT_ID = 10")),
              QStringLiteral("5/12.5/σημείωση/1"));
    // When no row matches, the error value is returned and no row is added, so the next copy gets
    // 11.
    EXPECT_EQ(
        DbRecordDuplicate(p, QStringLiteral("M_DEBTS"), QStringLiteral("M_DEBT_ID = 99"), QStringLiteral("M_DEBT_ID")),
        Variant(kErrorValue));

    // Through a join: only the fields of the listed table are copied.
    auto db2 = Database::open(p);
    // The left join keeps the debts although OTHER has no rows, and the ORDER BY fixes which row
    // stands at which position.
    Recordset joined =
        db2.openRecordset(QStringLiteral("SELECT D.M_DEBT_ID, D.STUDENT, D.AMMOUNT, O.note FROM M_DEBTS D "
                                         "LEFT JOIN OTHER O ON O.M_DEBT_ID = D.M_DEBT_ID ORDER BY D.M_DEBT_ID"));
    // Positions count from 0, so 2 is the third row, debt 3 with student 6 and amount 20. X in the
    // table list matches nothing in the query and does no harm.
    EXPECT_EQ(RecordDuplicate(joined, 2, QStringLiteral("X,M_DEBTS"), QStringLiteral("M_DEBT_ID")), Variant(11));
    EXPECT_EQ(ids(p, QStringLiteral("SELECT STUDENT || '/' || AMMOUNT FROM M_DEBTS WHERE M_DEBT_ID = 11")),
              QStringLiteral("6/20"));
}

// Recordsets still open are reported one message at a time and then closed, together with their
// database. The result is false in all three calls here, so it does not tell whether anything was
// found.
TEST_F(DbMaintenanceLib, LeftOpenRecordsetsAreNamedAndClosed)
{
    testsupport::ScriptedPrompts prompts;
    // Expects no message, so it also depends on earlier tests in the same process having left no
    // recordset open.
    EXPECT_FALSE(DbCloseLeftRecordsets(false));
    EXPECT_EQ(prompts.count(), 0) << "nothing open, nothing shown";

    const QString p = debtsDb(QStringLiteral("P001.MDB"));
    Database db = OpenDB(p, false, false);
    Recordset a = db.openRecordset(QStringLiteral("SELECT * FROM M_DEBTS WHERE STUDENT = 5"));
    Recordset b = db.openRecordset(QStringLiteral("M_DEBTS"), RecordsetType::Table);
    // One answer for each of the two recordsets; the count below confirms that both were used.
    prompts.answer(platform::ui::Answer::Ok).answer(platform::ui::Answer::Ok);
    EXPECT_FALSE(DbCloseLeftRecordsets(false));
    ASSERT_EQ(prompts.count(), 2);
    // The message names the database path, the source of the recordset and its number of records:
    // student 5 has two debts.
    EXPECT_EQ(prompts.texts().at(0),
              QStringLiteral("The recordset \r\n") + p +
                  QStringLiteral("\r\nSELECT * FROM M_DEBTS WHERE STUDENT = 5\r\n2 record(s) was "
                                 "left open - now closing it."));
    EXPECT_EQ(prompts.messages().at(0).request.title, QStringLiteral("Validation"));
    EXPECT_EQ(prompts.messages().at(0).request.icon, platform::ui::Icon::Information);
    // The handles held by the caller report closed as well, so code that still holds one must not
    // go on using it.
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(db.isOpen());

    Database again = OpenDB(p, false, false);
    Recordset c = again.openRecordset(QStringLiteral("M_DEBTS"));
    // Passing true suppresses the messages but not the closing. No answer is scripted for this
    // call, and the count stays at 2.
    EXPECT_FALSE(DbCloseLeftRecordsets(true));
    EXPECT_EQ(prompts.count(), 2) << "silent";
    EXPECT_FALSE(again.isOpen());
}

}  // namespace
