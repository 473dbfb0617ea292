/*
 * Checks the filling of numbered placeholders such as /&0/ and the lookup of stored SQL by number.
 * PlaceholdersFill writes the values into the text itself, while SqlPlaceholdersBind puts a
 * question mark in place of each value and collects the values in the order of those marks; an
 * SqlFragment is pasted as SQL instead. GetSQL reads a text from the database named by
 * SetStoredSqlDatabase, puts it on one line and binds its arguments. That database is a setting of
 * the whole process, so the fixture restores the previous one.
 */
#include "lib/db_access.h"
#include "lib/stored_sql.h"

#include "platform/base/error.h"

#include "support/db_fixture.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::db::RecordsetType;

namespace {

// /&/ means the same as /&0/. A placeholder whose argument is missing or empty stays in the text,
// surplus arguments are ignored, and /&11/ is read as eleven and not as 1 followed by another 1.
// Numbers come out with a decimal comma and dates as day/month/year.
TEST(PlaceholdersFill, FillsByTheOneRuleOfStoredTextsAndMessages)
{
    const struct {
        const char *text;
        QList<Variant> params;
        const char *expected;
    } cases[] = {
        {"WHERE ID = /&/", {Variant(7)}, "WHERE ID = 7"},
        {"/&0/-/&1/-/&0/", {Variant("a"), Variant("b")}, "a-b-a"},
        {"/&0/ and /&1/", {}, "/&0/ and /&1/"},
        {"/&0/ and /&1/", {Variant(""), Variant(5)}, "/&0/ and 5"},
        {"/&0/ and /&1/", {Variant(), Variant(5)}, "/&0/ and 5"},
        {"X = /&0/", {Variant(0)}, "X = 0"},
        {"/&1/ /&11/",
         {Variant(0), Variant("one"), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6), Variant(7),
          Variant(8), Variant(9), Variant(10), Variant("eleven")},
         "one eleven"},
        {"/&0/ /&1/", {Variant("[/&1/]"), Variant("x")}, "[/&1/] x"},  // a value is never filled again
        {"/&/ /&0/", {Variant("a")}, "a a"},
        {"/&0/", {Variant("a"), Variant("unused")}, "a"},
        {"/&0/", {Variant(12.5)}, "12,5"},
        {"/&0/", {Variant(QDate(2024, 9, 1))}, "01/09/2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceholdersFill(QString::fromUtf8(c.text), c.params).toStdString(), c.expected) << c.text;
    // Null raises an error, unlike the empty value in the table above, which leaves its
    // placeholder standing.
    EXPECT_THROW(PlaceholdersFill(QStringLiteral("/&0/"), {Variant::null()}), platform::Error);
}

TEST(SqlPlaceholdersBind, ValuesAreBoundFragmentsPastedAndNothingIsFilledTwice)
{
    // Argument 0 is used twice, for A and C, so it appears twice in the parameters: 0, 1, 0. Its
    // text looks like a placeholder but stays as it is, because values never enter the SQL text.
    // Arguments 2 and 3 are fragments and add no parameter.
    const BoundSql a = SqlPlaceholdersBind(
        QStringLiteral("SELECT * FROM T WHERE A = /&/ AND B = /&1/ AND C = /&0/ AND EF /&2/ /&3/"),
        {Variant("/&1/"), Variant(QDate(2024, 9, 1)), SqlFragment("= ") + SqlFragment::number(2),
         SqlFragment(" AND SCHOOL_ID=") + SqlFragment::number(3)});
    // The two blanks after the 2 are one from the text and one that begins the last fragment.
    EXPECT_EQ(a.sql, QStringLiteral("SELECT * FROM T WHERE A = ? AND B = ? AND C = ? AND EF = 2  AND SCHOOL_ID=3"));
    EXPECT_EQ(a.params, (QList<Variant>{Variant("/&1/"), Variant(QDate(2024, 9, 1)), Variant("/&1/")}));

    // placeholders in quotes or names are text; one without an argument stays for the engine to refuse
    const BoundSql b = SqlPlaceholdersBind(QStringLiteral("SELECT '/&0/', [/&0/] FROM T WHERE X = /&0/ AND Y = /&1/"),
                                           {Variant(7)});
    EXPECT_EQ(b.sql, QStringLiteral("SELECT '/&0/', [/&0/] FROM T WHERE X = ? AND Y = /&1/"));
    EXPECT_EQ(b.params, QList<Variant>{Variant(7)});
    // An identifier is put in brackets, so that a word like Left, also an SQL keyword, is read as
    // a name.
    EXPECT_EQ(SqlFragment::identifier(QStringLiteral("Left")).text(), QStringLiteral("[Left]"));
    EXPECT_THROW(SqlPlaceholdersBind(QStringLiteral("/&0/"), {Variant::null()}), platform::Error);
}

// Builds a database that holds both the stored texts and the table they query, so that a text from
// GetSQL can be run at once. Number 175 exists but has no text, which is a different case from a
// number that is absent.
class StoredSql : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common_ = makeDb(QStringLiteral("COMMON.MDB"),
                         {QStringLiteral("CREATE TABLE PHRASES (ID INTEGER PRIMARY KEY, PHRASE LONGTEXT)"),
                          QStringLiteral("CREATE TABLE USERS (USER_ID INTEGER PRIMARY KEY, USER_NAME VARCHAR(50))"),
                          QStringLiteral("INSERT INTO USERS VALUES (1, 'Άννα')")});
        exec(common_, QStringLiteral("INSERT INTO PHRASES VALUES (173, ?), (174, ?), (175, NULL)"),
             {Variant("SELECT USER_NAME\r\nFROM USERS\r\nWHERE USER_ID = /&0/"),
              Variant("SELECT count(*) AS N FROM USERS WHERE USER_NAME = /&0/ OR USER_NAME = /&1/")});
        previous_ = StoredSqlDatabase();
        SetStoredSqlDatabase(common_);
    }
    void TearDown() override
    {
        SetStoredSqlDatabase(previous_);
        DbTest::TearDown();
    }
    // Runs a bound query and gives the first field of the first row, or an empty value when there
    // is no row.
    Variant first(const BoundSql &q)
    {
        auto rs = platform::db::Database::open(common_).openRecordset(q.sql, RecordsetType::Snapshot, q.params);
        return rs.eof() ? Variant() : rs.field(0).value();
    }
    QString common_;
    QString previous_;
};

// The line breaks in text 173 become single blanks.
TEST_F(StoredSql, GetSqlGivesTheStoredTextOnOneLineWithItsValuesBound)
{
    const BoundSql q = GetSQL(173, {1});
    EXPECT_EQ(q.sql, QStringLiteral("SELECT USER_NAME FROM USERS WHERE USER_ID = ?"));
    EXPECT_EQ(q.params, QList<Variant>{Variant(1)});
    EXPECT_EQ(first(q), Variant("Άννα"));
    // The whole argument is compared with USER_ID as one value, so its OR does not become part of
    // the query and no user is found.
    EXPECT_EQ(first(GetSQL(173, {"1\r\nOR 1=1"})), Variant());
    EXPECT_THROW(GetSQL(175), platform::Error);
}

TEST_F(StoredSql, HostileValuesAreMatchedLiterally)
{
    const QString evil = QStringLiteral("x'); DROP TABLE USERS;--");
    exec(common_, QStringLiteral("INSERT INTO USERS VALUES (2, ?), (3, ?)"), {Variant(evil), Variant("Κιθάρα 'Ηλεκτρική'")});
    // Finds the one user with exactly this name. The other argument looks like a placeholder and
    // is matched as plain text too.
    EXPECT_EQ(first(GetSQL(174, {evil, "/&1/"})), Variant(1));
    EXPECT_EQ(first(GetSQL(174, {"Κιθάρα 'Ηλεκτρική'", "'"})), Variant(1));
    EXPECT_EQ(first(GetSQL(174, {" OR 1=1 OR ", "/&0/"})), Variant(0));
    // Three users, the original and the two added here, show that no statement inside a value was
    // run.
    EXPECT_EQ(DbRecordCount(QStringLiteral("USERS"), common_), 3.0);
}

// A number that is not stored ends the program, while a stored null text, as in 175 above, raises
// an error that can be caught.
TEST_F(StoredSql, AMissingNumberEndsTheProgram)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QString detail;
    EXPECT_FATAL(GetSQL(999), detail);
    EXPECT_EQ(detail, QStringLiteral("GetSQL-Seek"));
    EXPECT_EQ(prompts.lastText(),
              QStringLiteral("GetSQL-Seek\r\nΛάθος χειρισμού ή εσωτερικής διάταξης, το πρόγραμμα τερματίζεται."));
}

}  // namespace
