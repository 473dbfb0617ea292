#include "lib/db_access.h"
#include "lib/stored_sql.h"

#include "platform/base/error.h"

#include "support/db_fixture.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::db::sqlQuote;

namespace {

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
        {"/&0/ /&1/", {Variant("[/&1/]"), Variant("x")}, "[x] x"},  // later parameters fill earlier values
        {"/&0/", {Variant("a"), Variant("unused")}, "a"},
        {"/&0/", {Variant(12.5)}, "12,5"},
        {"/&0/", {Variant(QDate(2024, 9, 1))}, "01/09/2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceholdersFill(QString::fromUtf8(c.text), c.params).toStdString(), c.expected) << c.text;
    EXPECT_THROW(PlaceholdersFill(QStringLiteral("/&0/"), {Variant::null()}), platform::Error);
}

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
              Variant("SELECT count(*) AS N FROM USERS WHERE USER_NAME = /&0/")});
        previous_ = StoredSqlDatabase();
        SetStoredSqlDatabase(common_);
    }
    void TearDown() override
    {
        SetStoredSqlDatabase(previous_);
        DbTest::TearDown();
    }
    QString common_;
    QString previous_;
};

TEST_F(StoredSql, GetSqlGivesTheStoredTextOnOneLine)
{
    EXPECT_EQ(GetSQL(173, {Variant(1)}), QStringLiteral("SELECT USER_NAME FROM USERS WHERE USER_ID = 1"));
    EXPECT_EQ(GetSQL(173, {Variant("1\r\nOR 1=1")}),
              QStringLiteral("SELECT USER_NAME FROM USERS WHERE USER_ID = 1 OR 1=1"));
    EXPECT_EQ(GetFieldTopRecord(common_, GetSQL(173, {Variant(1)}), QStringLiteral("USER_NAME"), false),
              Variant("Άννα"));
    EXPECT_THROW(GetSQL(175), platform::Error);
}

TEST_F(StoredSql, ValuesQuotedThroughTheHelperAreMatchedLiterally)
{
    const QString evil = QStringLiteral("x'); DROP TABLE USERS;--");
    exec(common_, QStringLiteral("INSERT INTO USERS VALUES (2, ?)"), {Variant(evil)});
    const QString sql = GetSQL(174, {Variant(sqlQuote(evil))});
    EXPECT_EQ(GetFieldTopRecord(common_, sql, QStringLiteral("N"), false), Variant(1));
    EXPECT_EQ(DbRecordCount(QStringLiteral("USERS"), common_), 2.0);
}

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
