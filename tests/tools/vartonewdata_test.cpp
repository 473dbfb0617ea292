/*
 * Runs the VartoNewData command as a child process and checks the data folder it makes. The folder
 * and an optional operator name go in as arguments, the access code through standard input. The
 * fixture returns the exit code and keeps the error output, which the tests print or search.
 */
#include "lib/access_code.h"
#include "lib/model_databases.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/installation.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace varto;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

class VartoNewData : public testsupport::DbTest {
protected:
    // Runs the command with the arguments and the given standard input; its exit code.
    int run(const QStringList &arguments, const QByteArray &input)
    {
        QProcess p;
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VartoNewData")), arguments);
        // A command that cannot start, takes over a minute or crashes gives -1, which no test
        // expects.
        if (!p.waitForStarted())
            return -1;
        p.write(input);
        // Sends end of input once the written bytes are out. With empty input this is how the
        // command learns that no code is coming, instead of waiting for one.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return -1;
        messages_ = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString messages_;
};

TEST_F(VartoNewData, MakesAFolderThatOpensTableByTableWithTheOperatorOfStandardInput)
{
    // The test creates neither level of this path, so the command has to make both.
    const QString folder = path(QStringLiteral("Σχολή/DB"));
    ASSERT_EQ(run({folder, QStringLiteral("Μαρία Παπά")}, "Κλειδί-7\n"), 0) << messages_.toStdString();

    int tables = 0;
    for (const QString &kind : ModelDatabaseKinds()) {
        Database db = Database::open(QDir(folder).filePath(ModelDatabasePlace(kind)));
        EXPECT_TRUE(db.isEncrypted()) << kind.toStdString();
        for (const QString &table : db.tableNames()) {
            // Reads each field of each row and drops the value: the point is that the reading
            // itself raises no error.
            auto rs = db.openRecordset(table, RecordsetType::Table);
            for (; !rs.eof(); rs.moveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i)
                    rs.field(i).value();
            }
            ++tables;
        }
    }
    // Keeps the loop from passing on databases that opened but held hardly any tables.
    EXPECT_GT(tables, 20);
    const QString stored = scalar(QDir(folder).filePath(QStringLiteral("COMMON.MDB")),
                                  QStringLiteral("SELECT USER_CODE FROM USERS WHERE USER_NAME = 'Μαρία Παπά'"))
                               .toString();
    // Checked through the matching function and not as plain text; the line end sent after the
    // code must not have become part of it.
    EXPECT_TRUE(AccessCodeMatches(QStringLiteral("Κλειδί-7"), stored));
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("GENF/STFOLD"))).isDir());
}

// Exit code 1 stands for a refused request, 2 for wrong arguments.
TEST_F(VartoNewData, RefusesWithoutACodeOnStandardInputAndOverAnExistingFolder)
{
    const QString folder = path(QStringLiteral("DB"));
    EXPECT_EQ(run({folder}, QByteArray()), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("COMMON.MDB"))));
    EXPECT_TRUE(messages_.contains(QStringLiteral("κωδικός"))) << messages_.toStdString();

    // A line end of carriage return and line feed is accepted as well.
    ASSERT_EQ(run({folder}, "1234\r\n"), 0) << messages_.toStdString();
    EXPECT_EQ(run({folder, QStringLiteral("Άλλος")}, "5678\n"), 1);
    // Still the two users of the first run: the refused second run added no operator.
    EXPECT_EQ(scalar(QDir(folder).filePath(QStringLiteral("COMMON.MDB")), QStringLiteral("SELECT COUNT(*) FROM USERS"))
                  .toInt(),
              2);
    // no folder, or a code given where only the folder and the name belong
    EXPECT_EQ(run({}, "1234\n"), 2);
    EXPECT_EQ(run({folder, QStringLiteral("Άλλος"), QStringLiteral("1234")}, QByteArray()), 2);
}

}  // namespace
