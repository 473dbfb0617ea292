/*
 * Builds a database of each known kind from its model and reads it back, then checks how a script
 * is cut into single statements.
 */
#include "lib/model_databases.h"

#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace {

class ModelDatabases : public testsupport::DbTest {};

TEST_F(ModelDatabases, EveryKindBuildsAndOpensEncrypted)
{
    for (const QString &kind : varto::ModelDatabaseKinds()) {
        const QString p = makeModelDb(kind);
        platform::db::Database db = platform::db::Database::open(p);
        EXPECT_EQ(scalar(p, QStringLiteral("PRAGMA user_version")).toInt(), 1) << kind.toStdString();
    }
    const QString common = path(QStringLiteral("COMMON.MDB"));
    EXPECT_GT(scalar(common, QStringLiteral("SELECT COUNT(*) FROM SYSTEM_ZQ")).toInt(), 0);
    EXPECT_GT(scalar(common, QStringLiteral("SELECT COUNT(*) FROM PHRASES")).toInt(), 0);
}

TEST(SqlScripts, SplitRespectsQuotesAndComments)
{
    // Semicolons inside comments and quotes must not cut, and a doubled quote does not end a text.
    // The last statement has no semicolon and must still come out.
    const QString script = QStringLiteral("-- a comment; not a statement\n"
                                          "CREATE TABLE a (x TEXT(5)); /* b; c */\n"
                                          "INSERT INTO a VALUES ('x;y'''); INSERT INTO \"a\" VALUES ('z')\n");
    const QStringList s = platform::db::splitSqlStatements(script);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(0), QStringLiteral("CREATE TABLE a (x TEXT(5))"));
    EXPECT_EQ(s.at(1), QStringLiteral("INSERT INTO a VALUES ('x;y''')"));
    EXPECT_EQ(s.at(2), QStringLiteral("INSERT INTO \"a\" VALUES ('z')"));
}

}  // namespace
