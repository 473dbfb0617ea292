/*
 * Checks the upkeep of encrypted database files (compacting, testing for damage, repairing), and
 * also saved queries and the lists of open databases and recordsets. The fixture fills a table
 * that spans many pages and can overwrite bytes in one of them behind the database's back; the
 * tests then call compact, isSound or repair and read the rows again. Where an operation has to
 * fail, the raw bytes before and after are compared. compact needs the file to itself, so the
 * handles on it have to be closed first.
 */
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/db/recordset.h"

#include "support/db_fixture.h"
#include "support/unwritable_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::db;
using testsupport::errorOf;

namespace {

class DbMaintenance : public testsupport::DbTest {
protected:
    // A table of `rows` rows of about 300 bytes each, so that it spans many pages.
    QString makeFilled(const QString &name, int rows)
    {
        // AUTOINCREMENT makes SQLite remember the highest ID given out, apart from the rows; the
        // tests of compaction and repair rely on that counter.
        const QString p = makeDb(name, {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                                       "NAME VARCHAR(255), NOTE LONGTEXT)")});
        auto db = Database::open(p);
        // One transaction for all rows: a commit for each would be far slower. In a new table the
        // IDs run from 1, so the number in the name equals the ID.
        Transaction t(db);
        for (int i = 1; i <= rows; ++i)
            db.execute(QStringLiteral("INSERT INTO T (NAME, NOTE) VALUES (?, ?)"),
                       {Variant(QStringLiteral("Μαθητής %1").arg(i)), Variant(QString(250, QLatin1Char('x')))});
        t.commit();
        return p;
    }
    static int count(const QString &p) { return int(scalar(p, QStringLiteral("SELECT COUNT(*) FROM T")).toInt()); }
    // Spoils a run of bytes in the middle of a page (pages are 4 KiB).
    void damagePage(const QString &p, int page)
    {
        // Pages count from 1: page 10 starts at 9 * 4096 = 36864 and is hit at 37864. ReadWrite is
        // needed to keep the rest, since WriteOnly would empty the file.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(page - 1) * 4096 + 1000));
        f.write(QByteArray(64, '\x5a'));
    }
    static bool plainHeader(const QString &p) { return readFile(p).startsWith("SQLite format 3"); }
};

TEST_F(DbMaintenance, CompactionShrinksTheFileAndKeepsRowsCountersAndKey)
{
    const QString p = makeFilled(QStringLiteral("P001.MDB"), 2000);
    exec(p, QStringLiteral("PRAGMA user_version = 7"));
    // Deleted rows leave free pages behind and the file keeps its size, so the size taken next is
    // still that of 2000 rows.
    exec(p, QStringLiteral("DELETE FROM T WHERE ID > 10"));
    const qint64 before = QFileInfo(p).size();

    Database::compact(p);

    EXPECT_LT(QFileInfo(p).size(), before / 4);
    EXPECT_EQ(count(p), 10);
    EXPECT_EQ(scalar(p, QStringLiteral("PRAGMA user_version")), Variant(7));
    EXPECT_FALSE(plainHeader(p));
    EXPECT_TRUE(Database::isSound(p));
    exec(p, QStringLiteral("INSERT INTO T (NAME) VALUES ('νέος')"));
    // Counted on from the highest ID left, it would be 11.
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT MAX(ID) FROM T")), Variant(2001)) << "the counter goes on";
    // Comes last, because the reads above need the installation's password.
    setPassword(QStringLiteral("another installation"));
    EXPECT_EQ(errorOf([&] { Database::open(p); }), err::NotValidPassword);
}

TEST_F(DbMaintenance, CompactionOfAFileInUseOrDamagedChangesNothing)
{
    const QString p = makeFilled(QStringLiteral("P001.MDB"), 600);
    {
        auto other = Database::open(p);
        const QByteArray bytes = readFile(p);
        EXPECT_EQ(errorOf([&] { Database::compact(p); }), err::CouldNotLockFile);
        EXPECT_EQ(readFile(p), bytes);
    }
    damagePage(p, 10);
    const QByteArray damaged = readFile(p);
    EXPECT_FALSE(Database::isSound(p));
    // The file must stay byte for byte as it was, for a repair still has rows to save from it.
    EXPECT_EQ(errorOf([&] { Database::compact(p); }), err::UnrecognizedFormat);
    EXPECT_EQ(readFile(p), damaged);
}

TEST_F(DbMaintenance, RepairSavesTheReadableRowsIntoASoundEncryptedFile)
{
    const QString p = makeFilled(QStringLiteral("COMMON.MDB"), 1500);
    exec(p, QStringLiteral("CREATE INDEX T_NAME ON T (NAME)"));
    exec(p, QStringLiteral("CREATE VIEW V AS SELECT NAME FROM T WHERE ID < 5"));
    EXPECT_FALSE(Database::repair(p)) << "a sound file needs no repair";

    // The 1500 rows fill about 100 pages, so page 50 lies in the middle of the table. A page holds
    // little more than a dozen rows, hence the expected loss of fewer than 100.
    damagePage(p, 50);
    ASSERT_FALSE(Database::isSound(p));
    ASSERT_TRUE(Database::repair(p));

    EXPECT_TRUE(Database::isSound(p));
    EXPECT_FALSE(plainHeader(p));
    const int left = count(p);
    EXPECT_GT(left, 1400) << "rows on both sides of the damage are saved";
    EXPECT_LT(left, 1500);
    // The first rows lie before the damage and row 1500 behind it, so this check and the next show
    // that the saving does not stop at the spoiled page.
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT COUNT(*) FROM V")), Variant(4));
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT NAME FROM T WHERE ID = 1500")), Variant("Μαθητής 1500"));
    auto db = Database::open(p);
    // The primary key counts as an index too, beside T_NAME.
    EXPECT_EQ(db.tableDef(QStringLiteral("T")).indexes.size(), 2);
    db.execute(QStringLiteral("INSERT INTO T (NAME) VALUES ('νέος')"));
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT MAX(ID) AS M FROM T")).value(QStringLiteral("M")), Variant(1501));
    db.close();
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              QStringList({QStringLiteral("COMMON.ldb"), QStringLiteral("COMMON.MDB")}))
        << "no copy is left behind";
}

TEST_F(DbMaintenance, ARepairThatCannotSaveLeavesTheDamagedFileAsItWas)
{
    const QString p = makeFilled(QStringLiteral("data/COMMON.MDB"), 600);
    damagePage(p, 20);
    const QByteArray damaged = readFile(p);
    {
        testsupport::UnwritableFolder folder(path(QStringLiteral("data")));
        // If the folder took writes after all, the repair could succeed and the test would show
        // nothing.
        ASSERT_TRUE(folder.holds());
        EXPECT_EQ(errorOf([&] { Database::repair(p); }), err::NoPermission) << "the copy cannot be made";
    }
    EXPECT_EQ(readFile(p), damaged);
    EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(DbMaintenance, SavedQueriesWithParameters)
{
    const QString p =
        makeDb(QStringLiteral("P001.MDB"),
               {QStringLiteral("CREATE TABLE O_APOD (ID INTEGER PRIMARY KEY, D DATETIME, AMMOUNT CURRENCY)"),
                QStringLiteral("INSERT INTO O_APOD VALUES (1, '2025-09-01', 10), (2, '2025-10-15', 20.5), "
                               "(3, '2026-01-10', 7)")});
    auto db = Database::open(p);
    EXPECT_TRUE(db.queryDefNames().isEmpty());
    // The test for NULL makes the upper date optional: left out, :p1 is Null and that condition
    // holds for each row.
    db.createQueryDef(QStringLiteral("Payments"),
                      QStringLiteral("SELECT ID, AMMOUNT FROM O_APOD WHERE D >= :p0 AND (:p1 IS NULL OR D <= :p1)"));
    db.createQueryDef(QStringLiteral("AllPayments"), QStringLiteral("SELECT ID FROM O_APOD"));
    EXPECT_EQ(db.queryDefNames(), QStringList({QStringLiteral("Payments"), QStringLiteral("AllPayments")}));

    // The names of parameters ignore case, so P1 fills :p1. The range drops 2025-09-01 and
    // 2026-01-10 and leaves row 2.
    Recordset rs = db.openQueryDef(QStringLiteral("Payments"), {{QStringLiteral("p0"), Variant("2025-09-02")},
                                                                {QStringLiteral("P1"), Variant("2025-12-31")}});
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("ID")), Variant(2));
    EXPECT_EQ(rs.type(), RecordsetType::Dynaset);
    EXPECT_EQ(
        db.openQueryDef(QStringLiteral("Payments"), {{QStringLiteral("p0"), Variant("2025-01-01")}}).recordCount(), 3)
        << "a parameter left out is Null";
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM AllPayments")).value(QStringLiteral("N")),
              Variant(3))
        << "a saved query without parameters reads like a table";

    EXPECT_EQ(errorOf([&] {
                  db.openQueryDef(QStringLiteral("Payments"), {{QStringLiteral("p7"), Variant(1)}});
              }),
              err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { db.openQueryDef(QStringLiteral("payments")); }), err::ItemNotFound) << "names are exact";
    // Lookups are exact, but a new name may not differ from a taken one by case alone, and tables
    // count as well: o_apod clashes with O_APOD.
    EXPECT_EQ(errorOf([&] { db.createQueryDef(QStringLiteral("PAYMENTS"), QStringLiteral("SELECT 1")); }),
              err::ObjectExists);
    EXPECT_EQ(errorOf([&] { db.createQueryDef(QStringLiteral("o_apod"), QStringLiteral("SELECT 1")); }),
              err::ObjectExists);
    EXPECT_EQ(errorOf([&] { db.createQueryDef(QStringLiteral("Broken"), QStringLiteral("SELECT FROM WHERE")); }),
              err::SyntaxError);
    EXPECT_EQ(db.queryDefNames().size(), 2) << "a refused text is not saved";

    EXPECT_EQ(errorOf([&] { db.deleteQueryDef(QStringLiteral("allpayments")); }), err::ItemNotFound);
    db.deleteQueryDef(QStringLiteral("AllPayments"));
    EXPECT_EQ(db.queryDefNames(), QStringList({QStringLiteral("Payments")}));
    EXPECT_EQ(errorOf([&] { db.openRecordset(QStringLiteral("SELECT * FROM AllPayments")); }), err::TableNotFound);
    EXPECT_FALSE(db.tableNames().contains(QStringLiteral("AllPayments")));
}

TEST_F(DbMaintenance, OpenDatabasesAndRecordsetsAreListed)
{
    const QString p = makeFilled(QStringLiteral("P001.MDB"), 3);
    auto db = Database::open(p);
    Recordset a = db.openRecordset(QStringLiteral("T"));
    Recordset b = db.openRecordset(QStringLiteral("SELECT NAME FROM T"), RecordsetType::Snapshot);
    Recordset c = a.clone();
    QStringList names;
    for (const Recordset &rs : db.openRecordsets())
        names.append(rs.name());
    // A clone is listed in its own right, under the name of its source, and the list follows the
    // order of opening.
    EXPECT_EQ(names, QStringList({QStringLiteral("T"), QStringLiteral("SELECT NAME FROM T"), QStringLiteral("T")}));
    b.close();
    EXPECT_EQ(db.openRecordsets().size(), 2);

    auto isListed = [&] {
        for (const Database &d : Database::openDatabases())
            if (d.name() == p)
                return true;
        return false;
    };
    EXPECT_TRUE(isListed());
    // Recordsets a and c are still in scope, yet the closed database leaves the list.
    db.close();
    EXPECT_FALSE(isListed());
}

}  // namespace
