/*
 * Exercises Recordset against a real database file that the fixture fills with two small tables, T
 * and L, before each test. A test opens a recordset through db_, moves, finds, seeks or edits,
 * then checks the outcome either on the recordset or by passing the file's path to scalar(), so
 * that a write is looked up in the file and not just in the recordset's memory. An edit runs in a
 * fixed order: edit() or addNew(), then setValue(), then update() or cancelUpdate(). Expected
 * failures go through errorOf(), whose result is compared with an err:: code, or with 0 where no
 * error is wanted.
 */
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include "support/db_fixture.h"

#include <ctime>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::db;

namespace {

// Null gets a visible marker, so a null field can't pass for an empty string in a comparison.
std::string text(const Variant &v)
{
    return v.isNull() ? "<Null>" : v.toString().toStdString();
}

// The counters number rows in insertion order, and the expected IDs throughout rest on that: T
// gets 1, 2, 3 with codes A, B, C, and L gets 1 to 4. Adding or reordering a row here changes
// positions, counts and seek results in many tests.
class Recordsets : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base version must be called by hand, because this override replaces it.
        DbTest::SetUp();
        // The rows of T differ on purpose: A has a plain date, B has null AMOUNT and FEE and a day
        // with a time, C has a null DAY. NOTE is left out of the INSERT, so it is null in each
        // row.
        p_ = makeDb(QStringLiteral("P001.MDB"),
                    {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(30), "
                                    "AMOUNT DOUBLE, FEE CURRENCY, PAID BOOLEAN DEFAULT 0, DAY DATETIME, "
                                    "NOTE LONGTEXT, CODE VARCHAR(10) UNIQUE)"),
                     QStringLiteral("CREATE TABLE L (LID INTEGER PRIMARY KEY AUTOINCREMENT, TID INTEGER, "
                                    "LESSON VARCHAR(20))"),
                     QStringLiteral("CREATE INDEX L_BYLESSON ON L (LESSON, TID)"),
                     QStringLiteral("INSERT INTO T (NAME, AMOUNT, FEE, PAID, DAY, CODE) VALUES "
                                    "('Άννα', 10.5, 12.25, 1, '2024-09-01', 'A'), "
                                    "('Βασίλης', NULL, NULL, 0, '2024-09-02 10:30:00', 'B'), "
                                    "('Γιώργος', 3, 0, 0, NULL, 'C')"),
                     QStringLiteral("INSERT INTO L (TID, LESSON) VALUES (1, 'Πιάνο'), (1, 'Κιθάρα'), "
                                    "(2, 'Πιάνο'), (3, 'Βιολί')")});
        // Opened once the tables are filled. Some tests open the same path again to play a second
        // program.
        db_ = Database::open(p_);
    }
    QString p_;
    Database db_;
};

TEST_F(Recordsets, SnapshotFieldsKeepTypesAndNullStaysNull)
{
    // DOUBLED is computed, so no table column declares its type; the test still expects Double for
    // it.
    auto rs = db_.openRecordset(QStringLiteral("SELECT T.*, AMOUNT * 2 AS DOUBLED FROM T ORDER BY ID"),
                                RecordsetType::Snapshot);
    // ASSERT stops the test here on a wrong count, since the reads below need the rows.
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.updatable());
    // The lower-case name finds the column NAME: field lookup ignores case, and below it also
    // takes a table prefix, as in T.ID.
    EXPECT_EQ(rs.field(QStringLiteral("name")).type(), FieldType::Text);
    EXPECT_EQ(rs.field(QStringLiteral("NAME")).size(), 30);
    // Masked with the flag, so other attribute bits may be set without failing the check.
    EXPECT_EQ(rs.field(QStringLiteral("T.ID")).attributes() & AutoIncrement, AutoIncrement);
    EXPECT_EQ(rs.field(QStringLiteral("DOUBLED")).type(), FieldType::Double);

    EXPECT_EQ(rs.value(QStringLiteral("AMOUNT")).type(), Variant::Type::Double);
    // 12.25 in the CURRENCY column comes back as an exact amount of 1225 cents, not as a double.
    EXPECT_EQ(rs.value(QStringLiteral("FEE")), Variant(Money::fromCents(1225)));
    EXPECT_EQ(rs.value(QStringLiteral("PAID")), Variant(true));
    // The stored text has no time, so a QDate is expected; row B, stored with 10:30:00, gives a
    // QDateTime further down.
    EXPECT_EQ(rs.value(QStringLiteral("DAY")), Variant(QDate(2024, 9, 1)));
    EXPECT_TRUE(rs.value(QStringLiteral("NOTE")).isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.value(QStringLiteral("AMOUNT")).isNull());
    // NULL * 2 is NULL in SQL, so the computed column is null too rather than 0.
    EXPECT_TRUE(rs.value(QStringLiteral("DOUBLED")).isNull());
    EXPECT_EQ(rs.value(QStringLiteral("DAY")), Variant(QDateTime(QDate(2024, 9, 2), QTime(10, 30))));
    EXPECT_EQ(testsupport::errorOf([&] { rs.value(QStringLiteral("MISSING")); }), err::ItemNotFound);
    EXPECT_EQ(testsupport::errorOf([&] { rs.edit(); }), err::ReadOnly);
}

TEST_F(Recordsets, MovesPositionsAndBookmarksBehaveAsTheRunTimeDid)
{
    // No ID is below zero, so this opens with no rows: bof and eof hold together, and both moving
    // and reading raise NoCurrentRecord.
    auto empty = db_.openRecordset(QStringLiteral("SELECT * FROM T WHERE ID < 0"), RecordsetType::Snapshot);
    EXPECT_TRUE(empty.bof() && empty.eof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(testsupport::errorOf([&] { empty.moveFirst(); }), err::NoCurrentRecord);
    EXPECT_EQ(testsupport::errorOf([&] { empty.value(QStringLiteral("NAME")); }), err::NoCurrentRecord);

    auto rs = db_.openRecordset(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    // Positions count from 0, so the last of three rows is 2, and -1 means there is no current
    // row.
    EXPECT_EQ(rs.absolutePosition(), 0);
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 2);
    // Stepping off the last row is allowed and lands on eof; only a further moveNext from there is
    // an error.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_EQ(testsupport::errorOf([&] { rs.moveNext(); }), err::NoCurrentRecord);
    // A position can be set straight from eof; 1 is the second row, code B.
    rs.setAbsolutePosition(1);
    const Bookmark b = rs.bookmark();
    // A clone starts without a current row, but takes bookmarks of the recordset it came from.
    Recordset copy = rs.clone();
    EXPECT_EQ(copy.absolutePosition(), -1);
    copy.setBookmark(b);
    EXPECT_EQ(text(copy.value(QStringLiteral("NAME"))), "Βασίλης");
    copy.moveFirst();
    EXPECT_EQ(text(rs.value(QStringLiteral("NAME"))), "Βασίλης");  // the clone moves on its own
    // A recordset opened on its own refuses the bookmark, even though it reads the same table.
    auto other = db_.openRecordset(QStringLiteral("T"));
    EXPECT_EQ(testsupport::errorOf([&] { other.setBookmark(b); }), err::NotAValidBookmark);
}

TEST_F(Recordsets, FindWalksRowsByAnSqlConditionAndReportsNoMatch)
{
    auto rs = db_.openRecordset(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    // Rows B and C have PAID = 0. findFirst lands on B, findNext begins after the current row and
    // lands on C, and the next call finds nothing, sets noMatch and leaves C current.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("PAID = 0")));
    EXPECT_EQ(text(rs.value(QStringLiteral("NAME"))), "Βασίλης");
    EXPECT_TRUE(rs.findNext(QStringLiteral("PAID = 0")));
    EXPECT_EQ(text(rs.value(QStringLiteral("NAME"))), "Γιώργος");
    EXPECT_FALSE(rs.findNext(QStringLiteral("PAID = 0")));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(text(rs.value(QStringLiteral("NAME"))), "Γιώργος");  // unmoved
    // Only B meets both parts: A's day is earlier and C's day is null. A successful find also
    // clears the noMatch left by the failed one.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("DAY >= '2024-09-02' AND NAME LIKE 'Β%'")));
    EXPECT_FALSE(rs.noMatch());
    // AMOUNT is 10.5, null and 3, so A and C qualify and the last of them is C.
    EXPECT_TRUE(rs.findLast(QStringLiteral("AMOUNT > 1")));
    EXPECT_EQ(text(rs.value(QStringLiteral("CODE"))), "C");

    // Only the columns a condition names take part; names in brackets count, texts do not.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("[NAME] = 'Γιώργος' AND 'CODE' = 'CODE'")));
    EXPECT_EQ(text(rs.value(QStringLiteral("CODE"))), "C");
    // A condition that names no column is still evaluated, and being true it matches the first
    // row.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("1 = 1")));
    EXPECT_EQ(text(rs.value(QStringLiteral("CODE"))), "A");
    // An unknown name in a condition is reported as a missing parameter, not as a missing item.
    EXPECT_EQ(testsupport::errorOf([&] { rs.findFirst(QStringLiteral("NOSUCH = 1")); }), err::TooFewParameters);
}

// Dates are read, shown, written and compared as the wall clock gives them, whatever the zone:
// 03:30 on 31/03/2024 does not exist on Athens clocks (summer time starts at 03:00), and 03:30 on
// 27/10/2024 comes twice there.
TEST_F(Recordsets, DatesKeepTheirClockReadingInAnyTimeZone)
{
    // Read before the variable is changed; a null QByteArray records that TZ was not set at all.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Athens");
    // Makes the C library take up the new TZ value; Restore calls it again after putting the old
    // one back.
    tzset();
    // Puts the zone back when the test body is left, by an exception too, so that later tests in
    // the process don't run on Athens time.
    struct Restore {
        QByteArray zone;
        ~Restore()
        {
            // isNull, not isEmpty: a variable that was set to an empty text is restored as such
            // instead of being removed.
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
            tzset();
        }
    } restore{zone};

    // Written by plain SQL, so the reading under test comes from the stored text and not from a
    // QDateTime.
    db_.execute(QStringLiteral("UPDATE T SET DAY = '2024-03-31 03:30:00' WHERE CODE = 'C'"));
    auto rs = db_.openRecordset(QStringLiteral("SELECT * FROM T WHERE CODE = 'C'"), RecordsetType::Dynaset);
    const Variant gap = rs.value(QStringLiteral("DAY"));
    // Athens clocks go from 03:00 straight to 04:00 that night, so a conversion through local time
    // could not keep 03:30.
    EXPECT_EQ(gap.toString(), QStringLiteral("31/03/2024 03:30:00"));
    EXPECT_EQ(sqlQuote(gap), QStringLiteral("'2024-03-31 03:30:00'"));
    // Typed text is read day first, and day, month and hour may lack their leading zeros.
    EXPECT_EQ(Variant::compare(gap, Variant(QStringLiteral("31/3/2024 3:30")).toDateTime()), 0);
    EXPECT_TRUE(rs.findFirst(QStringLiteral("DAY = '2024-03-31 03:30:00'")));

    // a value of the computer's clock keeps its reading when stored
    rs.edit();
    // This QDateTime is in local time, and the hour occurs twice that night; only the clock
    // reading is expected to reach the table.
    rs.setValue(QStringLiteral("DAY"), Variant(QDateTime(QDate(2024, 10, 27), QTime(3, 30))));
    rs.update();
    // Joining an empty text makes the result a text expression, so the comparison sees the stored
    // characters and not a date shown day first.
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT DAY || '' FROM T WHERE CODE = 'C'"))), "2024-10-27 03:30:00");
    EXPECT_EQ(Variant::compare(rs.value(QStringLiteral("DAY")), Variant(QDateTime(QDate(2024, 10, 27), QTime(3, 30)))),
              0);
    // A plain date compares as midnight of its day, so 03:30 on the same day is greater.
    EXPECT_EQ(Variant::compare(rs.value(QStringLiteral("DAY")), Variant(QDate(2024, 10, 27))), 1);
}

TEST_F(Recordsets, DynasetEditsWriteBackByKeyAndAddNewKnowsItsCounterAtOnce)
{
    // The query doesn't select ID, yet the recordset must be updatable and write to the right row.
    // Leaving out B gives two rows, A and C.
    auto rs = db_.openRecordset(QStringLiteral("SELECT NAME, AMOUNT, UPPER(NAME) AS BIG FROM T WHERE CODE <> 'B'"));
    ASSERT_TRUE(rs.updatable());
    // A value can be set only after edit() or addNew().
    EXPECT_EQ(testsupport::errorOf([&] { rs.setValue(QStringLiteral("NAME"), Variant("x")); }), err::UpdateWithoutEdit);
    rs.moveLast();
    rs.edit();
    EXPECT_EQ(rs.editMode(), EditMode::Editing);
    // The quote and the SQL inside the value must be stored as plain data; the read-back through
    // scalar() expects the same characters.
    rs.setValue(QStringLiteral("NAME"), Variant("x'); DROP TABLE T;--"));
    // Text with a decimal comma is converted to the column's type, so 7.5 is read back as a
    // double.
    rs.setValue(QStringLiteral("AMOUNT"), Variant("7,5"));
    // BIG is computed and has no column to write to. This refusal and the failed conversion below
    // leave the edit open with its earlier values, which update() then stores.
    EXPECT_EQ(testsupport::errorOf([&] { rs.setValue(QStringLiteral("BIG"), Variant("no")); }), err::FieldNotUpdatable);
    EXPECT_EQ(testsupport::errorOf([&] { rs.setValue(QStringLiteral("AMOUNT"), Variant("πολύ")); }),
              err::ConversionError);
    rs.update();
    EXPECT_EQ(rs.editMode(), EditMode::None);
    EXPECT_EQ(rs.value(QStringLiteral("AMOUNT")), Variant(7.5));
    EXPECT_EQ(rs.lastModified(), rs.bookmark());
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT NAME FROM T WHERE CODE = 'C'"))), "x'); DROP TABLE T;--");

    auto table = db_.openRecordset(QStringLiteral("T"));
    table.addNew();
    // The counter value is there before update(): three rows exist, so the new one is 4.
    const Variant id = table.value(QStringLiteral("ID"));
    EXPECT_EQ(id, Variant(4));
    EXPECT_EQ(table.value(QStringLiteral("PAID")), Variant(false));  // the table's default
    table.setValue(QStringLiteral("NAME"), Variant("Δήμητρα"));
    // Read day first, as 5 October; the ISO text checked below would show a swap of day and month.
    table.setValue(QStringLiteral("DAY"), Variant("05/10/2024"));
    table.update();
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.absolutePosition(), 0);  // the current row stays
    // lastModified is the way to the new row, since addNew followed by update doesn't move there.
    table.setBookmark(table.lastModified());
    EXPECT_EQ(table.value(QStringLiteral("ID")), id);
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT DAY || '' FROM T WHERE ID = 4"))),
              "2024-10-05");  // stored as ISO text

    // A cancelled row never reaches the table, so the count stays 4.
    table.addNew();
    table.setValue(QStringLiteral("NAME"), Variant("Ακύρωση"));
    table.cancelUpdate();
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM T")), Variant(4));

    table.addNew();
    // CODE is UNIQUE and A is taken, so update() fails. The failure also ends the edit: the mode
    // is back to None with no call to cancelUpdate().
    table.setValue(QStringLiteral("CODE"), Variant("A"));
    EXPECT_EQ(testsupport::errorOf([&] { table.update(); }), err::DuplicateKey);
    EXPECT_EQ(table.editMode(), EditMode::None);
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM T")), Variant(4));
}

TEST_F(Recordsets, DeleteLeavesNoCurrentRowUntilTheNextMove)
{
    auto rs = db_.openRecordset(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    // Goes to the middle row, so that there is a row on either side of the deleted one.
    rs.moveNext();
    rs.deleteRecord();
    EXPECT_EQ(rs.recordCount(), 2);
    // The position stays on the deleted row, which can't be read, and the count has already
    // dropped to 2.
    EXPECT_EQ(testsupport::errorOf([&] { rs.value(QStringLiteral("NAME")); }), err::RecordDeleted);
    // The move goes to the row right after the deleted one; no row is skipped.
    rs.moveNext();
    EXPECT_EQ(text(rs.value(QStringLiteral("NAME"))), "Γιώργος");
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM T")), Variant(2));
}

TEST_F(Recordsets, JoinedDynasetWritesOnlyToTablesWhoseKeyItSelects)
{
    // LID is the key of L and is selected, while T.ID appears only in the join condition. So
    // LESSON can be written and NAME can't.
    auto rs = db_.openRecordset(QStringLiteral("SELECT L.LID, L.LESSON, T.NAME FROM L INNER JOIN T ON T.ID = L.TID "
                                               "ORDER BY L.LID"));
    ASSERT_TRUE(rs.updatable());
    rs.edit();
    rs.setValue(QStringLiteral("LESSON"), Variant("Ακορντεόν"));
    EXPECT_EQ(testsupport::errorOf([&] { rs.setValue(QStringLiteral("NAME"), Variant("x")); }), err::FieldNotUpdatable);
    rs.update();
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT LESSON FROM L WHERE LID = 1"))), "Ακορντεόν");
    EXPECT_EQ(testsupport::errorOf([&] { rs.addNew(); }), 0);  // one keyed table: rows go to it
    rs.cancelUpdate();

    // A grouped row stands for several rows of L, so there is no single row to write back to.
    auto grouped = db_.openRecordset(QStringLiteral("SELECT TID, count(*) AS N FROM L GROUP BY TID"));
    EXPECT_FALSE(grouped.updatable());
}

TEST_F(Recordsets, EditHoldsTheWriteLockAndStartsFromTheStoredRow)
{
    auto rs = db_.openRecordset(QStringLiteral("SELECT NAME, AMOUNT FROM T WHERE CODE = 'A'"));
    auto other = Database::open(p_);
    // A short wait, so the attempt against the held lock fails soon instead of stalling the test.
    other.setBusyTimeout(50);
    // Changes the row after rs has been opened; edit() must read it again and show 99, not the
    // 10.5 of the opening.
    other.execute(QStringLiteral("UPDATE T SET AMOUNT = 99 WHERE CODE = 'A'"));
    rs.edit();
    EXPECT_EQ(rs.value(QStringLiteral("AMOUNT")), Variant(99.0));
    EXPECT_EQ(testsupport::errorOf([&] { other.execute(QStringLiteral("UPDATE T SET AMOUNT = 1")); }), err::Locked);
    // The Database is a temporary that is gone after this statement, yet the recordset is used
    // below, so it can't depend on that object staying alive.
    auto second = Database::open(p_).openRecordset(QStringLiteral("SELECT NAME FROM T WHERE CODE = 'A'"));
    // tryEdit reports a held lock by returning false, where edit() reports failure by an error.
    EXPECT_FALSE(second.tryEdit(20));
    rs.setValue(QStringLiteral("AMOUNT"), Variant(100));
    rs.update();
    EXPECT_TRUE(second.tryEdit(20));
    // Ends the second edit and with it the write lock, which the DELETE below needs.
    second.cancelUpdate();

    other.execute(QStringLiteral("DELETE FROM T WHERE CODE = 'A'"));
    EXPECT_EQ(testsupport::errorOf([&] { rs.edit(); }), err::RecordDeleted);
    EXPECT_NO_THROW(other.execute(QStringLiteral("UPDATE T SET AMOUNT = 1")));  // the failed edit let go
}

TEST_F(Recordsets, EditsInsideATransactionGoWithIt)
{
    {
        // Never committed, so leaving the block undoes the changed name and the added row
        // together. The recordset is declared later and is therefore destroyed first.
        Transaction t(db_);
        auto rs = db_.openRecordset(QStringLiteral("T"));
        rs.edit();
        rs.setValue(QStringLiteral("NAME"), Variant("αλλαγή"));
        rs.update();
        rs.addNew();
        // No field was set, so this adds a row of defaults; the count after the block shows it is
        // gone as well.
        rs.update();
    }
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT NAME FROM T WHERE ID = 1"))), "Άννα");
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM T")), Variant(3));
}

TEST_F(Recordsets, TableRecordsetSeeksByIndex)
{
    auto rs = db_.openRecordset(QStringLiteral("L"), RecordsetType::Table);
    EXPECT_EQ(rs.value(QStringLiteral("LID")), Variant(1)) << "on its first row from the start";
    // seek needs an index chosen first; a table recordset doesn't fall back to its primary key.
    EXPECT_EQ(testsupport::errorOf([&] { rs.seek(QStringLiteral("="), {Variant(1)}); }), err::NoCurrentIndex);
    EXPECT_EQ(testsupport::errorOf([&] { rs.setIndex(QStringLiteral("NOSUCH")); }), err::NotAnIndex);

    // The index is created as L_BYLESSON, but it is chosen without the table's prefix.
    rs.setIndex(QStringLiteral("BYLESSON"));
    EXPECT_EQ(rs.recordCount(), 4);
    struct Case {
        const char *op;
        QList<Variant> keys;
        qint64 lid;  // 0: no match
    };
    // In the index's order, LESSON then TID, the rows are LID 4, 2, 1, 3. Keys may cover just the
    // leading fields: Πιάνο alone gives the first of its two rows, LID 1, and with TID 2 it gives
    // LID 3. The operators > and >= take the nearest row after the key, < and <= the nearest
    // before it, so < Κιθάρα gives LID 4.
    const Case cases[] = {
        {"=", {Variant("Πιάνο")}, 1},
        {"=", {Variant("Πιάνο"), Variant(2)}, 3},
        {"=", {Variant("Τύμπανα")}, 0},
        {">=", {Variant("Κ")}, 2},
        {">", {Variant("Πιάνο"), Variant(1)}, 3},
        {"<", {Variant("Κιθάρα")}, 4},
        {"<=", {Variant("Πιάνο"), Variant(1)}, 1},
        {"<", {Variant("Α")}, 0},
    };
    for (const Case &c : cases) {
        const bool found = rs.seek(QString::fromLatin1(c.op), c.keys);
        EXPECT_EQ(found, c.lid != 0) << c.op;
        EXPECT_EQ(rs.noMatch(), c.lid == 0);
        if (found) {
            EXPECT_EQ(rs.value(QStringLiteral("LID")), Variant(c.lid)) << c.op;
        }
    }
    // rows follow the index after a seek
    rs.seek(QStringLiteral("="), {Variant("Κιθάρα")});
    // LID 2 is followed by LID 1 in the index; in key order the next row would have been 3.
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("LID")), Variant(1));

    rs.setIndex(QStringLiteral("PrimaryKey"));
    // A text key is converted to the column's type, so "3" finds the integer 3.
    EXPECT_TRUE(rs.seek(QStringLiteral("="), {Variant("3")}));
    EXPECT_EQ(text(rs.value(QStringLiteral("LESSON"))), "Πιάνο");
    rs.edit();
    rs.setValue(QStringLiteral("LESSON"), Variant("Τσέλο"));
    rs.update();
    EXPECT_EQ(text(scalar(p_, QStringLiteral("SELECT LESSON FROM L WHERE LID = 3"))), "Τσέλο");

    rs.setIndex(QStringLiteral("TID"));  // a field of that name orders as well
    // Ordered by TID the last row is the one with the greatest value, 3.
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("TID")), Variant(3));

    // a row added after the first seek is found; one that another program added is not a row of
    // this recordset; a deleted one is gone
    EXPECT_TRUE(rs.seek(QStringLiteral("="), {Variant(2)}));
    rs.addNew();
    rs.setValue(QStringLiteral("TID"), Variant(9));
    rs.setValue(QStringLiteral("LESSON"), Variant("Άρπα"));
    rs.update();
    EXPECT_TRUE(rs.seek(QStringLiteral("="), {Variant(9)}));
    EXPECT_EQ(text(rs.value(QStringLiteral("LESSON"))), "Άρπα");
    Database::open(p_).execute(QStringLiteral("INSERT INTO L (TID, LESSON) VALUES (7, 'Όμποε')"));
    EXPECT_FALSE(rs.seek(QStringLiteral("="), {Variant(7)}));
    EXPECT_TRUE(rs.seek(QStringLiteral("="), {Variant(9)}));
    rs.deleteRecord();
    EXPECT_FALSE(rs.seek(QStringLiteral("="), {Variant(9)}));

    auto empty = db_.openRecordset(QStringLiteral("L"), RecordsetType::Table);
    // Runs after the recordset is opened but before its first use, and the recordset must still
    // come up empty.
    db_.execute(QStringLiteral("DELETE FROM L"));
    EXPECT_TRUE(empty.bof() && empty.eof()) << "keys read at the first use";
}

TEST_F(Recordsets, ForwardOnlyReadsOnePassAndRefusesTheRest)
{
    auto rs = db_.openRecordset(QStringLiteral("SELECT NAME FROM T ORDER BY ID"), RecordsetType::ForwardOnly);
    QStringList names;
    // The one pass this type allows; the full count of 3 is checked after it has reached the end.
    for (; !rs.eof(); rs.moveNext())
        names.append(rs.value(QStringLiteral("NAME")).toString());
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(testsupport::errorOf([&] { rs.movePrevious(); }), err::NotSupported);
    EXPECT_EQ(testsupport::errorOf([&] { rs.clone(); }), err::NotSupported);
}

}  // namespace
