/*
 * Checks an upgrade that brings a target database to a model's table structure while keeping its
 * values, and a refresh of reference rows that runs as a callback inside that upgrade. The first
 * group builds small model and target files by hand, upgrades, and reads the result back through
 * new connections. The failure tests compare hashes of the target file, so an aborted run has to
 * leave it byte for byte unchanged. The second group starts from a model and a common database of
 * the same kind, edits them separately and then checks which side's value wins.
 */
#include "tools/upgrade/reference_rows.h"
#include "tools/upgrade/structure_upgrade.h"

#include "lib/access_code.h"
#include "lib/model_databases.h"

#include "platform/base/error.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace upgrade;
using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

// Hashes the raw file, which is stricter than comparing rows: a change to the schema, a counter or
// a leftover page shows as well. Take the hash after the last deliberate write to the file.
QByteArray sha256(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class StructureUpgrade : public testsupport::DbTest {
protected:
    void TearDown() override
    {
        // The hook is set through a free function and outlives the test. One that throws would
        // stop the upgrades of later tests, so it is cleared even for tests that set none.
        SetTableHook({});
        DbTest::TearDown();
    }
    // A plain model database, as the build ships them.
    QString makeModel(const QString &name, const QStringList &statements) const
    {
        const QString p = path(name);
        Database db = Database::create(p, false);
        for (const QString &s : statements)
            db.execute(s);
        return p;
    }
    // Finds the field whatever its letter case but returns the name as stored, so callers can
    // check the spelling. A field that does not exist gives an empty record, and an empty name
    // therefore means "not there".
    static platform::db::FieldInfo field(const QString &db, const QString &table, const QString &name)
    {
        Database d = Database::open(db);
        for (const auto &f : d.tableDef(table).fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return {};
    }
    static QStringList indexNames(const QString &db, const QString &table)
    {
        QStringList names;
        Database d = Database::open(db);
        for (const auto &i : d.tableDef(table).indexes)
            names << i.name;
        return names;
    }
    // Runs the query as given and reads its first value as an integer. Some tests use it to fetch
    // a role number, not a number of rows.
    static int count(const QString &db, const QString &sql) { return scalar(db, sql).toInt(); }
    // The names in the schema (tables, indexes, views).
    static QStringList schemaNames(const QString &db)
    {
        QStringList names;
        Database d = Database::open(db);
        for (const auto &e : d.schemaEntries())
            names << e.name;
        return names;
    }
    static bool hasRebuildLeft(const QString &db)
    {
        // Looks for the word in the joined names of the schema, so a working table or index of the
        // upgrade that stayed behind is found whatever the rest of its name.
        return schemaNames(db).join(' ').contains(QStringLiteral("rebuild"));
    }

    // At 80 characters it is longer than the TEXT(30) and TEXT(50) sizes used below, so any
    // cutting to a declared size shows. The letter is outside ASCII, so a size counted in bytes
    // would show too.
    const QString longText = QString(80, QChar(u'Ω'));
};

// REQ is required with a default, to test Nulls in old rows, and NEWF is a field that older
// targets lack. MSysX has a system table's name and must not be carried over. T2 is missing from
// some targets and declared differently in another.
const QStringList kModel = {
    "CREATE TABLE T1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50), AGM INTEGER, "
    "REQ INTEGER NOT NULL DEFAULT 7, NEWF TEXT(10) DEFAULT 'x')",
    "CREATE INDEX T1_NAME ON T1 (NAME)",
    "CREATE TABLE MSysX (A INTEGER)",
    "CREATE TABLE T2 (A TEXT(30))",
};

TEST_F(StructureUpgrade, BringsEachTableToTheModelAndKeepsEveryValue)
{
    const QString model = makeModel(QStringLiteral("model.mdb"), kModel);
    // Differs from the model in several ways at once: letter case of the table and of Agm, a
    // shorter NAME, a REQ that allows Null, an additional field with its index, and a table the
    // model does not have.
    const QString target = makeDb(QStringLiteral("target.MDB"),
                                  {"CREATE TABLE t1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(30), Agm INTEGER, "
                                   "REQ INTEGER, ONLYT TEXT(5))",
                                   "CREATE INDEX t1_ONLYT ON t1 (ONLYT)", "CREATE TABLE OnlyTarget (Z INTEGER)",
                                   "INSERT INTO OnlyTarget VALUES (9)"});
    // The declared size does not stop the 80 characters from being stored in TEXT(30), so real
    // rows can be longer than their field and the upgrade has to copy them whole.
    exec(target, QStringLiteral("INSERT INTO t1 (ID, NAME, Agm, REQ, ONLYT) VALUES (1, ?, 5, NULL, 'a')"), {Variant(longText)});
    // Adding row 40 and deleting it moves the AUTOINCREMENT counter to 40, and row 2 added
    // afterwards does not bring it down. A rebuilt table that took its counter from the rows left
    // would start again at 3.
    exec(target, QStringLiteral("INSERT INTO t1 (ID, NAME, Agm, REQ, ONLYT) VALUES (40, 'b', 6, 3, 'b')"));
    exec(target, QStringLiteral("DELETE FROM t1 WHERE ID = 40"));
    exec(target, QStringLiteral("INSERT INTO t1 (ID, NAME, Agm, REQ, ONLYT) VALUES (2, 'b', 6, 3, 'b')"));
    {
        // The block closes this connection before the upgrade opens the file. The saved query
        // refers to T1, so it also tests that replacing the table leaves the queries on it usable.
        Database db = Database::open(target);
        db.createQueryDef(QStringLiteral("Names"), QStringLiteral("SELECT NAME, AGM FROM T1 ORDER BY ID"));
    }

    // With false as the last argument the rows are kept; the next test passes true, which empties
    // the model's tables.
    DatabaseUpgradeFromModel(model, target, false);

    EXPECT_EQ(field(target, "T1", "NAME").declared, QStringLiteral("TEXT(50)"));
    EXPECT_EQ(scalar(target, "SELECT NAME FROM T1 WHERE ID = 1").toString(), longText);  // kept whole
    EXPECT_EQ(field(target, "T1", "ONLYT").name, QString());  // only in the target: gone
    // Row 2 was there before the field, so the default has to reach old rows as well as new ones.
    EXPECT_EQ(scalar(target, "SELECT NEWF FROM T1 WHERE ID = 2").toString(), QStringLiteral("x"));
    // The old Null cannot be stored in a NOT NULL field, so the model's default of 7 takes its
    // place, while the 3 in row 2 stays.
    EXPECT_EQ(scalar(target, "SELECT REQ FROM T1 WHERE ID = 1").toInt(), 7);  // Null in a required field
    EXPECT_EQ(scalar(target, "SELECT REQ FROM T1 WHERE ID = 2").toInt(), 3);
    EXPECT_EQ(field(target, "T1", "AGM").name, QStringLiteral("AGM"));  // "Agm" against "AGM": one field
    // 5 from row 1 and 6 from row 2. The deleted row 40 must not come back, and values under "Agm"
    // must arrive under "AGM".
    EXPECT_EQ(scalar(target, "SELECT SUM(AGM) FROM T1").toInt(), 11);
    EXPECT_EQ(scalar(target, "SELECT Z FROM OnlyTarget").toInt(), 9);  // a table only in the target
    EXPECT_FALSE(schemaNames(target).contains(QStringLiteral("MSysX")));
    EXPECT_FALSE(hasRebuildLeft(target));
    EXPECT_EQ(count(target, "SELECT COUNT(*) FROM T2"), 0);  // a missing table, made empty
    const QStringList indexes = indexNames(target, "T1");
    // The index was created as T1_NAME but is listed without its table prefix, so the names
    // compared here are the short ones.
    EXPECT_TRUE(indexes.contains(QStringLiteral("NAME"))) << indexes.join(' ').toStdString();
    EXPECT_FALSE(indexes.contains(QStringLiteral("ONLYT"))) << indexes.join(' ').toStdString();
    // the counter goes on past the rows deleted before, and the saved query still opens
    exec(target, QStringLiteral("INSERT INTO T1 (NAME) VALUES ('c')"));
    // The counter stood at 40, so the new row gets 41 although the highest row left was 2.
    EXPECT_EQ(scalar(target, "SELECT MAX(ID) FROM T1").toInt(), 41);
    Database db = Database::open(target);
    auto rs = db.openQueryDef(QStringLiteral("Names"));
    EXPECT_EQ(rs.value(QStringLiteral("NAME")).toString(), longText);
    EXPECT_TRUE(db.isEncrypted());
}

TEST_F(StructureUpgrade, SizesFollowTheModelWithoutCuttingAndReplaceEmptiesEveryModelTable)
{
    const QString model = makeModel(QStringLiteral("model.mdb"), kModel);
    // T2 goes from LONGTEXT to the model's TEXT(30) with 80 characters in it, while T1 already
    // matches the model and has to keep its row.
    const QString target = makeDb(QStringLiteral("target.MDB"),
                                  {"CREATE TABLE T2 (A LONGTEXT)", "CREATE TABLE T1 (ID INTEGER PRIMARY KEY "
                                                                   "AUTOINCREMENT, NAME TEXT(50), AGM INTEGER, REQ "
                                                                   "INTEGER NOT NULL DEFAULT 7, NEWF TEXT(10) DEFAULT "
                                                                   "'x')",
                                   "CREATE INDEX T1_NAME ON T1 (NAME)", "INSERT INTO T1 (NAME) VALUES ('a')"});
    exec(target, QStringLiteral("INSERT INTO T2 VALUES (?)"), {Variant(longText)});
    DatabaseUpgradeFromModel(model, target, false);
    EXPECT_EQ(field(target, "T2", "A").declared, QStringLiteral("TEXT(30)"));
    EXPECT_EQ(scalar(target, "SELECT A FROM T2").toString(), longText);
    EXPECT_EQ(count(target, "SELECT COUNT(*) FROM T1"), 1);

    // The same call with true: T1 and T2 lose their rows but keep the model's structure, as the
    // check on NEWF shows.
    DatabaseUpgradeFromModel(model, target, true);
    EXPECT_EQ(count(target, "SELECT COUNT(*) FROM T1"), 0);
    EXPECT_EQ(count(target, "SELECT COUNT(*) FROM T2"), 0);
    EXPECT_EQ(field(target, "T1", "NEWF").declared, QStringLiteral("TEXT(10)"));
}

TEST_F(StructureUpgrade, AMissingTargetIsMadeEncryptedWithEveryModelTableEmpty)
{
    const QString model = path(QStringLiteral("Pmodel.mdb"));
    varto::ModelDatabaseBuild(QStringLiteral("P001"), model, false);
    const QString target = path(QStringLiteral("VARTO.MDB"));
    DatabaseUpgradeFromModel(model, target, false);
    Database m = Database::open(model, false, true);
    Database t = Database::open(target);
    EXPECT_TRUE(t.isEncrypted());
    // Compares the lists in order, so both a missing and an additional table fail.
    EXPECT_EQ(t.tableNames(), m.tableNames());
    // A snapshot that is at its end as soon as it is opened has no rows.
    for (const QString &table : t.tableNames())
        EXPECT_TRUE(t.openRecordset(table, RecordsetType::Snapshot).eof()) << table.toStdString();
}

TEST_F(StructureUpgrade, AFailureLeavesTheTargetAsItWas)
{
    const QString model = makeModel(QStringLiteral("model.mdb"), kModel + QStringList{"CREATE UNIQUE INDEX T1_AGM ON T1 (AGM)"});
    // Both rows have AGM 1, so the model's unique index on AGM cannot be built over them.
    const QString target = makeDb(QStringLiteral("target.MDB"),
                                  {"CREATE TABLE T1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(30), AGM INTEGER)",
                                   "INSERT INTO T1 (NAME, AGM) VALUES ('a', 1)", "INSERT INTO T1 (NAME, AGM) VALUES ('b', 1)"});
    const QByteArray before = sha256(target);
    // a model unique index that the rows break
    EXPECT_NE(testsupport::errorOf([&] { DatabaseUpgradeFromModel(model, target, false); }), 0);
    EXPECT_EQ(sha256(target), before);

    // a failure at the second table, after the first was rebuilt
    exec(target, QStringLiteral("UPDATE T1 SET AGM = 2 WHERE NAME = 'b'"));
    const QByteArray second = sha256(target);
    SetTableHook([](const QString &table, int position) {
        // Throws when the second table is reached. The error text carries the table's name, so the
        // check on "T2" proves where the run stopped.
        if (position == 2)
            throw platform::Error(3000, QStringLiteral("stop at ") + table);
    });
    try {
        DatabaseUpgradeFromModel(model, target, false);
        // Reached when the upgrade returns normally. It records a failure without throwing, so the
        // handler below does not swallow it.
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("T2"))) << e.description().toStdString();
    }
    // T1 had been rebuilt by then, so an equal hash means that finished work was undone too, not
    // just the step that failed.
    EXPECT_EQ(sha256(target), second);
    EXPECT_FALSE(hasRebuildLeft(target));
    EXPECT_FALSE(schemaNames(target).contains(QStringLiteral("T2")));
    // a target that the failed upgrade would have made is not left behind
    EXPECT_NE(testsupport::errorOf([&] { DatabaseUpgradeFromModel(model, path(QStringLiteral("new.MDB")), false); }), 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("new.MDB"))));
}

class ReferenceRows : public StructureUpgrade {
protected:
    void SetUp() override
    {
        StructureUpgrade::SetUp();
        model = path(QStringLiteral("Cmodel.mdb"));
        // Model and common database are built from the same definition, so they start with
        // matching reference rows and a test has to write only the differences it is about.
        varto::ModelDatabaseBuild(QStringLiteral("COMMON"), model, false);
        common = makeModelDb(QStringLiteral("COMMON"));
    }
    void refresh()
    {
        // The callback gets both databases from the upgrade and works inside it, so an error in it
        // undoes the structure changes as well.
        DatabaseUpgradeFromModel(model, common, false,
                                 [](Database &m, Database &t) { CommonReferenceRowsRefresh(m, t); });
    }
    void inModel(const QString &sql, const QList<Variant> &params = {})
    {
        // The connection closes on return, before the upgrade opens the model itself.
        Database db = Database::open(model);
        db.execute(sql, params);
    }
    QString setting(const QString &name) const
    {
        // The name is put straight into the SQL text, so it must not contain a quote.
        return scalar(common, "SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = '" + name + "'").toString();
    }
    QString model, common;
};

TEST_F(ReferenceRows, SettingsKeepTheirValuesExceptTheVersionAndName)
{
    inModel("UPDATE SYSTEM_ZQ SET LINE_VALUE = '21.10' WHERE LINE_NAME = 'PrVersion'");
    inModel("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'Νέο όνομα', LINE_TYPE = 'N', COMMENTS = 'νέο' WHERE LINE_NAME = 'PrName'");
    inModel("INSERT INTO SYSTEM_ZQ (LINE_NAME, LINE_VALUE, LINE_TYPE) VALUES ('BrandNew', '5', 'N')");
    exec(common, "UPDATE SYSTEM_ZQ SET LINE_VALUE = '20.9' WHERE LINE_NAME = 'PrVersion'");
    // Takes a setting from the model whose name does not begin with "Pr", so the test does not
    // depend on a particular one being there.
    const QString other = scalar(model, "SELECT LINE_NAME FROM SYSTEM_ZQ WHERE LINE_NAME NOT LIKE 'Pr%' LIMIT 1").toString();
    inModel("UPDATE SYSTEM_ZQ SET COMMENTS = 'σχόλιο', LINE_TYPE = 'S' WHERE LINE_NAME = ?", {Variant(other)});
    // The two sides now disagree on the same row: the model has a new comment and type, the
    // installation its own value. The refresh must take the first two and leave the value.
    exec(common, "UPDATE SYSTEM_ZQ SET LINE_VALUE = 'δικό μου' WHERE LINE_NAME = ?", {Variant(other)});

    refresh();
    EXPECT_EQ(setting(QStringLiteral("PrVersion")), QStringLiteral("21.10"));
    EXPECT_EQ(setting(QStringLiteral("PrName")), QStringLiteral("Νέο όνομα"));
    EXPECT_EQ(setting(QStringLiteral("BrandNew")), QStringLiteral("5"));
    EXPECT_EQ(setting(other), QStringLiteral("δικό μου"));
    // Joins both columns to check them at once: "σχόλιο" and "S" together give "σχόλιοS".
    EXPECT_EQ(scalar(common, "SELECT COMMENTS || LINE_TYPE FROM SYSTEM_ZQ WHERE LINE_NAME = '" + other + "'").toString(),
              QStringLiteral("σχόλιοS"));

    // a version row stored in other letters is found but keeps its own value
    exec(common, "UPDATE SYSTEM_ZQ SET LINE_NAME = 'prversion', LINE_VALUE = '20.9' WHERE LINE_NAME = 'PrVersion'");
    refresh();
    // The column compares without regard to letter case, so this finds the renamed row. Reading
    // the name along with the value shows that the row was neither renamed nor given the model's
    // 21.10.
    EXPECT_EQ(scalar(common, "SELECT LINE_NAME || '=' || LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = 'PrVersion'").toString(),
              QStringLiteral("prversion=20.9"));
}

TEST_F(ReferenceRows, AFailedRefreshLeavesTheOldVersion)
{
    exec(common, "UPDATE SYSTEM_ZQ SET LINE_VALUE = '20.9' WHERE LINE_NAME = 'PrVersion'");
    EXPECT_NE(testsupport::errorOf([&] {
                  DatabaseUpgradeFromModel(model, common, false, [](Database &m, Database &t) {
                      // The refresh completes its writes before the error is thrown, so the old
                      // version can survive only if they are rolled back. A version that had moved
                      // on would make a failed upgrade look finished.
                      CommonReferenceRowsRefresh(m, t);
                      throw platform::Error(3000, QStringLiteral("after the refresh"));
                  });
              }),
              0);
    EXPECT_EQ(setting(QStringLiteral("PrVersion")), QStringLiteral("20.9"));
    refresh();
    // This test does not set the model's version, so 21.5 is the one its build carries. The same
    // refresh without the error goes through, so the failed run left nothing in the way.
    EXPECT_EQ(setting(QStringLiteral("PrVersion")), QStringLiteral("21.5"));
}

TEST_F(ReferenceRows, DutiesPhrasesMessagesAndListQueriesFollowTheirRules)
{
    inModel("INSERT INTO DUTIES (DUTY_ID, TITLE, INTERVALTYPE) VALUES (5, 'Απογραφή', 1)");
    inModel("INSERT INTO PHRASES (ID, PHRASE, Comments) VALUES (9001, 'SELECT 1', 'νέο')");
    inModel("INSERT INTO SYSTEM_Messages (SYS_MES_ID, message) VALUES (9002, 'Μήνυμα')");
    // Takes a phrase that both databases hold and changes the local copy. Unlike a setting's
    // value, a phrase goes back to the model's text.
    const int phrase = scalar(model, "SELECT MIN(ID) FROM PHRASES").toInt();
    exec(common, "UPDATE PHRASES SET PHRASE = 'τοπικό' WHERE ID = ?", {Variant(phrase)});
    exec(common, "INSERT INTO PHRASES (ID, PHRASE) VALUES (9999, 'μόνο εδώ')");  // a counter past the model's
    // The three names cover the three cases: "Κοινή" exists locally with Updatable 1 and is
    // replaced, "Δική" exists with Updatable 0 and is kept, and "Νέα" is missing and is added.
    inModel("INSERT INTO QueriesToLists (Name, Active, Updatable, Query) VALUES ('Κοινή', 1, 1, 'νέα')");
    inModel("INSERT INTO QueriesToLists (Name, Active, Updatable, Query) VALUES ('Δική', 1, 1, 'νέα')");
    inModel("INSERT INTO QueriesToLists (Name, Active, Updatable, Query) VALUES ('Νέα', 1, 1, 'νέα')");
    exec(common, "INSERT INTO QueriesToLists (Name, Active, Updatable, Query) VALUES ('Κοινή', 0, 1, 'παλιά')");
    exec(common, "INSERT INTO QueriesToLists (Name, Active, Updatable, Query) VALUES ('Δική', 0, 0, 'δική μου')");

    refresh();
    refresh();  // a rerun adds nothing
    // Puts the count before the title, so "1Απογραφή" checks in one go that the duty arrived and
    // that the second run did not add it again.
    EXPECT_EQ(scalar(common, "SELECT COUNT(*) || TITLE FROM DUTIES WHERE DUTY_ID = 5").toString(), QStringLiteral("1Απογραφή"));
    EXPECT_EQ(scalar(common, "SELECT PHRASE FROM PHRASES WHERE ID = 9001").toString(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(scalar(common, "SELECT PHRASE FROM PHRASES WHERE ID = " + QString::number(phrase)).toString(),
              scalar(model, "SELECT PHRASE FROM PHRASES WHERE ID = " + QString::number(phrase)).toString());
    EXPECT_EQ(count(common, "SELECT COUNT(*) FROM PHRASES WHERE ID = 9999"), 1);
    EXPECT_EQ(scalar(common, "SELECT message FROM SYSTEM_Messages WHERE SYS_MES_ID = 9002").toString(), QStringLiteral("Μήνυμα"));
    EXPECT_EQ(scalar(common, "SELECT Query FROM QueriesToLists WHERE Name = 'Κοινή'").toString(), QStringLiteral("νέα"));
    EXPECT_EQ(scalar(common, "SELECT Query FROM QueriesToLists WHERE Name = 'Δική'").toString(), QStringLiteral("δική μου"));
    // One row for each of the three names; matching by anything but the name would have left
    // duplicates.
    EXPECT_EQ(count(common, "SELECT COUNT(*) FROM QueriesToLists"), 3);
}

TEST_F(ReferenceRows, RolesOnlyIntoAnInstallationWithoutRoles)
{
    // Sets roles 2 to 4. The total of 4 expected later includes one more role that the model
    // already holds.
    inModel("INSERT OR REPLACE INTO PersonsRoles (ID, NAME) VALUES (2, 'Χωρίς κωδικό'), (3, 'Διαχειριστές'), (4, 'Χρήστες')");
    inModel("DELETE FROM AppOperations");
    inModel("INSERT INTO AppOperations (ID, Name) VALUES (77, 'Πράξη')");
    // An empty role table is what makes the refresh bring in the roles and assign them to users.
    exec(common, "DELETE FROM PersonsRoles");
    exec(common, "INSERT INTO USERS (USER_CODE, USER_NAME, USER_ISADMIN) VALUES (?, 'Ενσωματωμένος', 1)",
         {Variant(varto::BuiltInAdminCodeHash())});
    exec(common, "INSERT INTO USERS (USER_CODE, USER_NAME, USER_ISADMIN) VALUES ('H1$x', 'Διαχ', 1), ('H1$y', 'Απλός', 0)");

    refresh();
    EXPECT_EQ(count(common, "SELECT COUNT(*) FROM PersonsRoles"), 4);
    // The count helper returns the role number itself here. The built-in administrator gets 1, the
    // built-in user 2, another user marked as administrator 3 and an ordinary user 4.
    EXPECT_EQ(count(common, "SELECT USER_ROLE FROM USERS WHERE USER_NAME = 'Ενσωματωμένος'"), 1);
    EXPECT_EQ(count(common, "SELECT USER_ROLE FROM USERS WHERE USER_CODE = '" + varto::BuiltInUserCode() + "'"), 2);
    EXPECT_EQ(count(common, "SELECT USER_ROLE FROM USERS WHERE USER_NAME = 'Διαχ'"), 3);
    EXPECT_EQ(count(common, "SELECT USER_ROLE FROM USERS WHERE USER_NAME = 'Απλός'"), 4);
    // The model was cut down to operation 77, and the common database must end with exactly that
    // one row.
    EXPECT_EQ(scalar(common, "SELECT GROUP_CONCAT(ID || Name) FROM AppOperations").toString(), QStringLiteral("77Πράξη"));

    // roles that the administrators edited stay, and so do the operators' roles
    exec(common, "UPDATE PersonsRoles SET NAME = 'Αλλαγμένος' WHERE ID = 4");
    // Role 3 goes against the rule that gives an ordinary user 4, so a second assignment would
    // show. With roles now present, the refresh must leave both the edited name and this choice
    // alone.
    exec(common, "UPDATE USERS SET USER_ROLE = 3 WHERE USER_NAME = 'Απλός'");
    refresh();
    EXPECT_EQ(scalar(common, "SELECT NAME FROM PersonsRoles WHERE ID = 4").toString(), QStringLiteral("Αλλαγμένος"));
    EXPECT_EQ(count(common, "SELECT USER_ROLE FROM USERS WHERE USER_NAME = 'Απλός'"), 3);
}

}  // namespace
