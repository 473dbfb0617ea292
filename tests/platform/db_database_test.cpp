/*
 * Checks the database layer against real files: encryption, the error numbers of failed opens,
 * locking between handles and processes, transactions, quoting, schema, collation and attached
 * files. A test usually builds its file with makeDb, acts on it through a Database handle and then
 * reads the result back with scalar or from the raw bytes; errorOf turns an expected error into
 * its number. Ordinary opens of one file share a connection and its transaction, so a test that
 * needs a rival takes openOwn or a child process. The password is shared state: a test that sets
 * another has to reset it before using the file again.
 */
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include "platform/os/installation.h"

#include "support/db_fixture.h"
#include "support/ordinary_user.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cstdio>
#include <iostream>
#include <unistd.h>

using namespace platform;
using namespace platform::db;

namespace {

class DbFile : public testsupport::DbTest {};

TEST_F(DbFile, EncryptedFileShowsNoRowTextAndOpensOnlyWithTheInstallationKey)
{
    const QString p = makeDb(QStringLiteral("P001.MDB"), {QStringLiteral("CREATE TABLE M (NAME VARCHAR(50))")});
    exec(p, QStringLiteral("INSERT INTO M VALUES (?)"), {Variant("Παπαδόπουλος marker-7731")});

    // The name is searched in two parts: the ASCII marker, and the Greek word as the UTF-8 bytes a
    // plain file would hold. An unencrypted file would also begin with the fixed SQLite header
    // text.
    const QByteArray bytes = readFile(p);
    EXPECT_FALSE(bytes.contains("marker-7731"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("Παπαδόπουλος").toUtf8()));
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    if (!QStandardPaths::findExecutable(QStringLiteral("strings")).isEmpty()) {
        QProcess strings;
        strings.start(QStringLiteral("strings"), {p});
        ASSERT_TRUE(strings.waitForFinished(10000));
        EXPECT_FALSE(strings.readAllStandardOutput().contains("marker-7731"));
    }
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT NAME FROM M")), Variant("Παπαδόπουλος marker-7731"));
    EXPECT_TRUE(Database::open(p).isEncrypted());

    // The bytes stay the same and the password changes, so the open must report a wrong password
    // and not an unknown format. The open after the reset shows that the failed one did the file
    // no harm.
    setPassword(QStringLiteral("another installation"));
    EXPECT_EQ(testsupport::errorOf([&] { Database::open(p); }), err::NotValidPassword);
    resetPassword();
    EXPECT_NO_THROW(Database::open(p));
}

TEST_F(DbFile, PlainFilesStillOpen)
{
    {
        auto db = Database::create(path(QStringLiteral("old.mdb")), false);
        db.execute(QStringLiteral("CREATE TABLE A (X INTEGER)"));
        db.execute(QStringLiteral("INSERT INTO A VALUES (5)"));
    }
    EXPECT_TRUE(readFile(path(QStringLiteral("old.mdb"))).startsWith("SQLite format 3"));
    auto db = Database::open(path(QStringLiteral("old.mdb")));
    EXPECT_FALSE(db.isEncrypted());
    EXPECT_EQ(db.openRecordset(QStringLiteral("A")).value(QStringLiteral("X")), Variant(5));
}

TEST_F(DbFile, OpenFailuresCarryTheNumbersCallersTest)
{
    writeFile(QStringLiteral("notes.MDB"), "just some text, not a database at all");
    // The length is given because the header ends in a NUL: 15 characters and the NUL make 16
    // bytes, and without the 16 the array would stop before the NUL. With a true header and 4096
    // bytes of filler this is a damaged plain file, not one with the wrong key.
    QByteArray damaged("SQLite format 3\0", 16);
    damaged += QByteArray(4096, '\x5a');
    writeFile(QStringLiteral("damaged.MDB"), damaged);
    writeFile(QStringLiteral("pages.MDB"), QByteArray(8192, '\x33'));  // whole pages: a key that does not fit
    writeFile(QStringLiteral("empty.MDB"), QByteArray());
    const QString whole = makeDb(QStringLiteral("whole.MDB"), {QStringLiteral("CREATE TABLE T (X INTEGER)")});
    // 3000 bytes are less than one page of 4096, so not even the first page can be decrypted.
    // Hence a format error, whereas the whole pages of pages.MDB count as a wrong password.
    writeFile(QStringLiteral("cut.MDB"), readFile(whole).left(3000));
    const struct {
        QString file;
        int number;
    } cases[] = {
        {path(QStringLiteral("missing.MDB")), err::FileNotFound},
        {path(QStringLiteral("nofolder/missing.MDB")), err::InvalidPath},
        {path(QStringLiteral("notes.MDB")), err::UnrecognizedFormat},
        {path(QStringLiteral("pages.MDB")), err::NotValidPassword},
        {path(QStringLiteral("damaged.MDB")), err::UnrecognizedFormat},
        {path(QStringLiteral("empty.MDB")), err::UnrecognizedFormat},
        {path(QStringLiteral("cut.MDB")), err::UnrecognizedFormat},
    };
    for (const auto &c : cases) {
        try {
            Database::open(c.file);
            ADD_FAILURE() << "opened " << c.file.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.number) << c.file.toStdString();
            EXPECT_FALSE(e.description().isEmpty());
            EXPECT_FALSE(e.description().contains(QString::fromLatin1(testsupport::kTestDbPassword)));
        }
    }
    // SQLite takes a file of no bytes for a new database and would fill it at the first write;
    // here it is an error, and the open must not write a header either.
    EXPECT_EQ(readFile(path(QStringLiteral("empty.MDB"))), QByteArray()) << "an empty file stays empty";
}

// Goes through three states of the settings, in this order: unreadable, without a password, gone.
// Each must give the same error for a create and an open, and a create must not fall back to a
// plain file.
TEST_F(DbFile, WithoutTheInstallationSettingsNothingOpensAndNoPlainFileIsMade)
{
    const QString existing = makeDb(QStringLiteral("data/COMMON.MDB"), {QStringLiteral("CREATE TABLE T (X INTEGER)")});
    const QString fresh = path(QStringLiteral("data/P001.MDB"));
    // Anybody may write the folder and the file: only the settings stand in the way.
    QFile::setPermissions(path(QStringLiteral("data")), QFileDevice::Permissions(0x7777));
    // Each hex digit holds the rights of one class, with 4 for read, 2 for write and 1 for
    // execute: 6 lets everybody read and write the file, while the folder's 7 also lets them enter
    // it.
    QFile::setPermissions(existing, QFileDevice::Permissions(0x6666));
    testsupport::letOthersReach(path(QStringLiteral("data")));
    testsupport::letOthersReach(os::registryRoot(os::RegistryScope::Machine));
    const QString settings = os::installationSettingsPath();
    // Drops the password held so far first, because a given password would be used without a look
    // at the settings and nothing would be refused.
    auto expectRefused = [&](const char *why) {
        resetPassword();
        try {
            Database::create(fresh);
            ADD_FAILURE() << why << ": a database was made";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), err::SettingsUnreadable) << why;
            EXPECT_TRUE(e.description().contains(settings)) << e.description().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(fresh)) << why;
        EXPECT_EQ(testsupport::errorOf([&] { Database::open(existing); }), err::SettingsUnreadable) << why;
    };
    {
        // An operator outside the operators' group (or, as an ordinary user, settings it may not read).
        if (geteuid() != 0)
            QFile::setPermissions(settings, QFileDevice::Permissions());
        testsupport::OrdinaryUser user;
        EXPECT_EQ(os::installationSettingsAccess(), os::SettingsAccess::Unreadable);
        expectRefused("settings that may not be read");
    }
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(os::setInstallationSetting(QString::fromLatin1(kPasswordSetting), QString()));
    expectRefused("settings without a password");
    ASSERT_TRUE(QFile::remove(settings));
    expectRefused("no settings at all");

    // A password given by the program itself is used as given, an empty one too.
    setPassword(QString());
    EXPECT_FALSE(Database::create(fresh).isEncrypted());
    resetPassword();
}

// Sharing is refused in both directions: an exclusive open (second argument) fails beside a shared
// one, and a shared one fails beside an exclusive one, even within one process.
TEST_F(DbFile, ExclusiveOpenIsRefusedWhileTheFileIsOpenAndTheSidecarTells)
{
    const QString p = makeDb(QStringLiteral("COMMON.MDB"));
    EXPECT_FALSE(isInUse(p));
    {
        auto shared = Database::open(p);
        EXPECT_TRUE(isInUse(p));
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("COMMON.ldb"))));
        EXPECT_EQ(testsupport::errorOf([&] { Database::open(p, true); }), err::CouldNotLockFile);
        EXPECT_NO_THROW(Database::open(p, false, true));  // another reader is welcome
    }
    // The file is free as soon as the last handle goes. The sidecar may stay in the folder after
    // that, so its mere presence does not mean that the file is in use.
    EXPECT_FALSE(isInUse(p));
    auto exclusive = Database::open(p, true);
    EXPECT_EQ(testsupport::errorOf([&] { Database::open(p); }), err::CouldNotLockFile);
    exclusive.close();
    EXPECT_NO_THROW(Database::open(p));
}

// Run only in the child process of the next test: holds the database open until told to stop.
TEST(DbChild, DISABLED_HoldOpen)
{
    auto db = Database::open(qEnvironmentVariable("VARTO_CHILD_DB"));
    // endl also flushes: a line left in the buffer would keep the parent waiting for it.
    std::cout << "ready" << std::endl;
    std::string line;
    // Returns on a line or at the end of input, so the child also ends when the parent goes away
    // without a word.
    std::getline(std::cin, line);
}

// Needs a true second process, because locks between handles of one process could be kept in
// memory alone.
TEST_F(DbFile, ExclusiveOpenIsRefusedWhileAnotherProcessHoldsTheFile)
{
    const QString p = makeDb(QStringLiteral("P001.MDB"));
    testsupport::ChildTest child(QStringLiteral("DbChild.DISABLED_HoldOpen"), {{QStringLiteral("VARTO_CHILD_DB"), p}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    EXPECT_TRUE(isInUse(p));
    EXPECT_EQ(testsupport::errorOf([&] { Database::open(p, true); }), err::CouldNotLockFile);
    EXPECT_NO_THROW(Database::open(p));
    child.writeLine(QStringLiteral("stop"));
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    EXPECT_FALSE(isInUse(p));
    EXPECT_NO_THROW(Database::open(p, true));
}

TEST_F(DbFile, AWriterWaitsForTheLockAndThenReportsIt)
{
    const QString p = makeDb(QStringLiteral("P001.MDB"), {QStringLiteral("CREATE TABLE A (X INTEGER)"),
                                                          QStringLiteral("INSERT INTO A VALUES (1)")});
    auto holder = Database::open(p);
    // open would return the holder's own connection, whose writes join its transaction, and there
    // would be no lock to wait for.
    auto other = Database::openOwn(p);  // another program
    other.setBusyTimeout(50);
    {
        Transaction t(holder);
        holder.execute(QStringLiteral("UPDATE A SET X = 2"));
        EXPECT_EQ(testsupport::errorOf([&] { other.execute(QStringLiteral("UPDATE A SET X = 3")); }), err::Locked);
        EXPECT_EQ(other.openRecordset(QStringLiteral("A"), RecordsetType::Snapshot).value(QStringLiteral("X")),
                  Variant(1));  // readers go on and see what is committed
        t.commit();
    }
    // Works on the committed 2 and gives 12. Had the refused update left its 3 behind, it would be
    // 13.
    other.execute(QStringLiteral("UPDATE A SET X = X + 10"));
    EXPECT_EQ(other.recordsAffected(), 1);
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT X FROM A")), Variant(12));
}

// Works through one file in stages: a shared transaction, an edit that holds the lock, an open
// closed in mid-edit and a file replaced on disk. X is 1, 1, 3 and 3 as they begin.
TEST_F(DbFile, OpensOfAFileShareOneConnectionAndItsTransaction)
{
    const QString p = makeDb(QStringLiteral("P001.MDB"), {QStringLiteral("CREATE TABLE A (X INTEGER)"),
                                                          QStringLiteral("INSERT INTO A VALUES (1)")});
    // The sums tell the views apart: 2 after the update, 2 + 30 = 32 with the inner insert, 2
    // again after the inner rollback, and 1 for an open outside the transaction.
    const auto sum = [](Database db) {
        return db.openRecordset(QStringLiteral("SELECT sum(X) FROM A"), RecordsetType::Snapshot).field(0).value();
    };
    auto first = Database::open(p);
    {
        Transaction t(first);
        auto second = Database::open(path(QStringLiteral(".")) + QStringLiteral("/./P001.MDB"));  // another spelling
        second.setBusyTimeout(50);
        second.execute(QStringLiteral("UPDATE A SET X = 2"));  // joins the transaction: no wait, no lock error
        {
            Transaction inner(second);  // a part of the outer one that can go back alone
            second.execute(QStringLiteral("INSERT INTO A VALUES (30)"));
            EXPECT_EQ(sum(first), Variant(32));
            inner.rollback();
        }
        EXPECT_EQ(sum(first), Variant(2));
        EXPECT_EQ(sum(Database::openOwn(p)), Variant(1));  // another program sees what is committed
        EXPECT_EQ(sum(Database::open(p, false, true)), Variant(1));  // and so does a read-only open
        second.close();  // one handle goes; the connection and its transaction stay
        EXPECT_EQ(testsupport::errorOf([&] { second.execute(QStringLiteral("UPDATE A SET X = 3")); }),
                  err::ObjectClosed);
        EXPECT_TRUE(first.inTransaction());
        // Also takes back the update made through the second handle, which is closed by now: the
        // sum returns to 1.
        t.rollback();
    }
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT sum(X) FROM A")), Variant(1));

    // An edit that took the lock for itself keeps the writes of other opens out, as it keeps
    // another program's: cancelling the edit must not take their work back with it. Its own
    // open's writes join it, as they always did.
    auto rs = first.openRecordset(QStringLiteral("SELECT X FROM A"));
    rs.edit();
    EXPECT_EQ(testsupport::errorOf([&] { Database::open(p).execute(QStringLiteral("UPDATE A SET X = 5")); }),
              err::Locked);
    EXPECT_EQ(testsupport::errorOf([&] {
                  Database other = Database::open(p);
                  Transaction t(other);
              }),
              err::Locked);
    first.execute(QStringLiteral("UPDATE A SET X = 7"));
    EXPECT_FALSE(Database::open(p).openRecordset(QStringLiteral("A")).tryEdit(10));
    // The recordset still holds the 1 it read before the direct update wrote 7, so it stores 1 + 1
    // = 2 and the next update makes 3. Reading the 7 again would lead to 9.
    rs.setValue(QStringLiteral("X"), Variant(rs.value(QStringLiteral("X")).toInt() + 1));
    rs.update();
    EXPECT_NO_THROW(Database::open(p).execute(QStringLiteral("UPDATE A SET X = X + 1")));
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT X FROM A")), Variant(3));
    {
        Database editing = Database::open(p);  // an open closed in the middle of its edit
        auto row = editing.openRecordset(QStringLiteral("A"));
        row.edit();
        row.setValue(QStringLiteral("X"), Variant(50));
        editing.close();
        // Setting X to itself needs the write lock but changes no value, so it shows that the
        // close let go of the lock, while the next line shows that the 50 was dropped.
        EXPECT_NO_THROW(Database::open(p).execute(QStringLiteral("UPDATE A SET X = X")));
        EXPECT_EQ(scalar(p, QStringLiteral("SELECT X FROM A")), Variant(3));
    }

    // a file put in the place of the open one (a back-up restored) is opened afresh
    const QString restored = makeDb(QStringLiteral("P001.new"), {QStringLiteral("CREATE TABLE A (X INTEGER)"),
                                                                 QStringLiteral("INSERT INTO A VALUES (99)")});
    // rename puts the new file under the old name in one step, while the open connection keeps the
    // old file alive. encodeName gives the path in the bytes the system call expects.
    ASSERT_EQ(::rename(QFile::encodeName(restored).constData(), QFile::encodeName(p).constData()), 0);
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT X FROM A")), Variant(99));
    // The older handle stays with the file it opened and still reads 3, so a new open must check
    // that the shared connection belongs to the file now at that path.
    EXPECT_EQ(first.openRecordset(QStringLiteral("A"), RecordsetType::Snapshot).value(QStringLiteral("X")), Variant(3));
}

TEST_F(DbFile, ExecuteRunsOneStatementAndBindsValuesLiterally)
{
    const QString p = makeDb(QStringLiteral("COMMON.MDB"), {QStringLiteral("CREATE TABLE USERS (NAME VARCHAR(50))")});
    auto db = Database::open(p);
    const QString evil = QStringLiteral("x'); DROP TABLE USERS;--");
    db.execute(QStringLiteral("INSERT INTO USERS (NAME) VALUES (?)"), {Variant(evil)});
    db.execute(QStringLiteral("INSERT INTO USERS (NAME) VALUES (") + sqlQuote(evil) + QLatin1Char(')'));
    // The text is refused as a whole: the DELETE before the semicolon does not run either, as the
    // two rows counted below show.
    EXPECT_EQ(testsupport::errorOf([&] { db.execute(QStringLiteral("DELETE FROM USERS; DROP TABLE USERS")); }),
              err::CharactersAfterStatement);
    // SQLite itself takes an unbound parameter as NULL; here a missing value is an error.
    EXPECT_EQ(testsupport::errorOf([&] { db.execute(QStringLiteral("DELETE FROM USERS WHERE NAME = ?")); }),
              err::TooFewParameters);
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("USERS")});
    auto rs = db.openRecordset(QStringLiteral("SELECT NAME FROM USERS WHERE NAME = ") + sqlQuote(evil),
                               RecordsetType::Snapshot);
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("NAME")), Variant(evil));

    // A NUL inside a value is kept, bound or quoted, and found again either way.
    const QString nul = QStringLiteral("Άννα\0Β");
    // The value has six characters with the NUL in fifth place. Passed on as a C string it would
    // end after four.
    db.execute(QStringLiteral("INSERT INTO USERS (NAME) VALUES (?)"), {Variant(nul)});
    db.execute(QStringLiteral("INSERT INTO USERS (NAME) VALUES (") + sqlQuote(nul) + QLatin1Char(')'));
    auto found = db.openRecordset(QStringLiteral("SELECT NAME FROM USERS WHERE NAME = ") + sqlQuote(nul),
                                  RecordsetType::Snapshot);
    EXPECT_EQ(found.recordCount(), 2);
    EXPECT_EQ(found.value(QStringLiteral("NAME")), Variant(nul));
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT NAME FROM USERS WHERE NAME = ?"), RecordsetType::Snapshot,
                               {Variant(nul)})
                  .recordCount(),
              2);
}

TEST_F(DbFile, TransactionsRollBackUnlessCommittedAndNestAsSavepoints)
{
    const QString p = makeDb(QStringLiteral("P001.MDB"), {QStringLiteral("CREATE TABLE A (X INTEGER)")});
    auto db = Database::open(p);
    {
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO A VALUES (1)"));
    }
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT count(*) FROM A")), Variant(0));
    {
        Transaction outer(db);
        db.execute(QStringLiteral("INSERT INTO A VALUES (1)"));
        {
            // An inner transaction is a savepoint: leaving it uncommitted loses the 2, while the
            // outer one and its 1 go on. The 3 is kept by its own commit and then by the outer
            // one.
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO A VALUES (2)"));
        }
        {
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO A VALUES (3)"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT group_concat(X) FROM A")), Variant("1,3"));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DbFile, SchemaIsReadAndCreatedWithItsTypesSizesAndIndexes)
{
    auto db = Database::create(path(QStringLiteral("TEMPLATE.MDB")));
    TableDef def;
    def.name = QStringLiteral("ZQ000001");
    def.fields = {
        {QStringLiteral("ID"), FieldType::Long, 0, AutoIncrement},
        {QStringLiteral("NAME"), FieldType::Text, 40},
        {QStringLiteral("AMOUNT"), FieldType::Double},
        {QStringLiteral("PAID"), FieldType::Boolean},
        {QStringLiteral("DAY"), FieldType::Date},
        {QStringLiteral("NOTE"), FieldType::Memo},
        {QStringLiteral("PHOTO"), FieldType::LongBinary},
        {QStringLiteral("HOURS"), FieldType::Integer},
    };
    def.fields[1].required = true;
    // The default is SQL text, so an empty string is written with its two quotes.
    def.fields[1].defaultValue = QStringLiteral("''");
    def.indexes = {{QStringLiteral("NAME"), {QStringLiteral("NAME"), QStringLiteral("DAY")}, true, false}};
    db.createTable(def);
    db.execute(QStringLiteral("CREATE TABLE PHRASES (ID INTEGER PRIMARY KEY, PHRASE LONGTEXT, KIND CHAR(3))"));
    EXPECT_EQ(testsupport::errorOf([&] { db.createTable(def); }), err::TableExists);

    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("ZQ000001"), QStringLiteral("PHRASES")}));
    const TableDef back = db.tableDef(QStringLiteral("zq000001"));
    EXPECT_EQ(back.name, QStringLiteral("ZQ000001"));
    ASSERT_EQ(back.fields.size(), def.fields.size());
    for (int i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].name, def.fields[i].name);
        EXPECT_EQ(back.fields[i].type, def.fields[i].type) << i;
    }
    EXPECT_EQ(back.fields[0].attributes & AutoIncrement, AutoIncrement);
    EXPECT_EQ(back.fields[1].size, 40);
    EXPECT_TRUE(back.fields[1].required);
    EXPECT_EQ(back.fields[3].size, 1);
    EXPECT_EQ(back.fields[5].size, 0);
    // The definition names one index; the other is the primary key that comes with the
    // AutoIncrement field, and it is listed first.
    ASSERT_EQ(back.indexes.size(), 2);
    EXPECT_EQ(back.indexes[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_EQ(back.indexes[1].name, QStringLiteral("NAME"));
    EXPECT_EQ(back.indexes[1].fields, (QStringList{QStringLiteral("NAME"), QStringLiteral("DAY")}));
    EXPECT_TRUE(back.indexes[1].unique);

    const TableDef phrases = db.tableDef(QStringLiteral("PHRASES"));
    // INTEGER PRIMARY KEY is enough: SQLite gives such a column its next number even without the
    // word AUTOINCREMENT.
    EXPECT_EQ(phrases.fields[0].attributes & AutoIncrement, AutoIncrement);
    EXPECT_EQ(phrases.fields[1].type, FieldType::Memo);
    EXPECT_EQ(phrases.fields[2].size, 3);
    EXPECT_EQ(testsupport::errorOf([&] { db.tableDef(QStringLiteral("NOPE")); }), err::TableNotFound);
}

TEST_F(DbFile, GreekCollationAndRegisteredFunctionsReachEveryConnection)
{
    registerFunction(QStringLiteral("TestReverse"), 1, [](const QList<Variant> &a) {
        QString s = a.at(0).toString();
        std::reverse(s.begin(), s.end());
        return Variant(s);
    });
    const QString p = makeDb(QStringLiteral("P001.MDB"), {QStringLiteral("CREATE TABLE N (NAME VARCHAR(20))")});
    auto db = Database::open(p);
    for (const char *name : {"Ωρίων", "Βήτα", "άλφα", "Άλφα", "Zeta", "αλφάβητο", "γάμμα"})
        db.execute(QStringLiteral("INSERT INTO N VALUES (?)"), {Variant(name)});
    // Plain byte order would put Zeta first and keep accented letters apart from the others. The
    // collation compares letters first: άλφα and Άλφα are equal in that and stand together, ahead
    // of the longer αλφάβητο.
    auto rs =
        db.openRecordset(QStringLiteral("SELECT NAME FROM N ORDER BY NAME COLLATE GREEK"), RecordsetType::Snapshot);
    QStringList order;
    for (; !rs.eof(); rs.moveNext())
        order.append(rs.value(QStringLiteral("NAME")).toString());
    // Greek letters first (the Greek order), accents and case only after the letters
    EXPECT_EQ(order.join(QLatin1Char(',')).toStdString(), "άλφα,Άλφα,αλφάβητο,Βήτα,γάμμα,Ωρίων,Zeta");
    EXPECT_EQ(Database::open(p)
                  .openRecordset(QStringLiteral("SELECT TestReverse('abc')"), RecordsetType::Snapshot)
                  .field(0)
                  .value(),
              Variant("cba"));
}

TEST_F(DbFile, QuotedValuesReadBackAsTheyWere)
{
    auto db = Database::open(makeDb(QStringLiteral("q.MDB")));
    // A bare literal has no column type to lead it back, so some values return in the form SQLite
    // stores: 1250 cents as 12.5, a date as ISO text, true as 1. Hence the second column.
    const struct {
        Variant value;
        Variant readBack;
    } cases[] = {
        {Variant("x'); DROP TABLE USERS;--"), Variant("x'); DROP TABLE USERS;--")},
        {Variant("O'Brien \"Ο Γιάννης\""), Variant("O'Brien \"Ο Γιάννης\"")},
        {Variant(0.1), Variant(0.1)},
        {Variant(Money::fromCents(1250)), Variant(12.5)},
        {Variant(QDate(2024, 9, 1)), Variant("2024-09-01")},
        {Variant(QDateTime(QDate(2024, 9, 1), QTime(8, 5, 3))), Variant("2024-09-01 08:05:03")},
        {Variant(true), Variant(1)},
        {Variant::null(), Variant::null()},
        {Variant(QByteArray("\x01\x02", 2)), Variant(QByteArray("\x01\x02", 2))},
        {Variant(QStringLiteral("a\0b'c\0")), Variant(QStringLiteral("a\0b'c\0"))},
    };
    for (const auto &c : cases) {
        auto rs = db.openRecordset(QStringLiteral("SELECT ") + sqlQuote(c.value), RecordsetType::Snapshot);
        EXPECT_EQ(rs.field(0).value(), c.readBack) << sqlQuote(c.value).toStdString();
    }
    // The backslash is escaped along with the wildcards, or one in the text would spoil the escape
    // after it. LIKE heeds it only with an ESCAPE clause, as SQLite has no escape character by
    // default.
    EXPECT_EQ(sqlLikeEscape(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b"));
    EXPECT_EQ(sqlIdentifier(QStringLiteral("M_MASTER")), QStringLiteral("[M_MASTER]"));
}

}  // namespace

namespace {

TEST_F(DbFile, AnAttachedFileCommitsAndRollsBackWithTheConnectionsTransaction)
{
    const QString main = makeDb(QStringLiteral("P001.MDB"), {QStringLiteral("CREATE TABLE D (N INTEGER)")});
    const QString other = makeDb(QStringLiteral("COMMON.MDB"), {QStringLiteral("CREATE TABLE C (N INTEGER)"),
                                                                QStringLiteral("INSERT INTO C VALUES (0)")});
    Database db = Database::open(main);
    db.attach(other, QStringLiteral("COMMON"));
    EXPECT_TRUE(db.isAttached(QStringLiteral("common")));
    EXPECT_TRUE(Database::open(main).isAttached(QStringLiteral("COMMON")));  // the connection's, for every handle
    EXPECT_EQ(testsupport::errorOf([&] { db.attach(other, QStringLiteral("COMMON")); }), err::ObjectExists);
    // The rollback pass comes first. Each pass raises N from 0 to 1 and copies the 1, so a
    // leftover of the first pass would show as a 2 in C or a second row in D.
    for (const bool commit : {false, true}) {
        Transaction t(db);
        EXPECT_EQ(testsupport::errorOf([&] { db.detach(QStringLiteral("COMMON")); }), err::InvalidArgument);
        db.execute(QStringLiteral("UPDATE COMMON.C SET N = N + 1"));
        db.execute(QStringLiteral("INSERT INTO D SELECT N FROM COMMON.C"));
        // the transaction holds the write lock of the attached file too
        Database another = Database::openOwn(other);
        another.setBusyTimeout(50);
        EXPECT_EQ(testsupport::errorOf([&] { another.execute(QStringLiteral("UPDATE C SET N = 9")); }), err::Locked);
        if (commit)
            t.commit();
    }
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT N FROM C")), Variant(1));
    EXPECT_EQ(scalar(main, QStringLiteral("SELECT group_concat(N) FROM D")), Variant("1"));
    db.detach(QStringLiteral("COMMON"));
    db.detach(QStringLiteral("COMMON"));  // nothing to end
    EXPECT_FALSE(db.isAttached(QStringLiteral("COMMON")));
    EXPECT_EQ(testsupport::errorOf([&] { db.execute(QStringLiteral("SELECT N FROM COMMON.C")); }), err::TableNotFound);
    // SQLite's own ATTACH would create a missing file; here it is an error.
    EXPECT_EQ(testsupport::errorOf([&] { db.attach(path(QStringLiteral("none.MDB")), QStringLiteral("X")); }),
              err::FileNotFound);
}

}  // namespace
