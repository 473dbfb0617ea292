/*
 * Creates complete data folders and checks their databases, subfolders and first operator, then
 * the cases where creation must refuse or undo its work. The encryption password belongs to the
 * installation and not to the folder: it is made when none is set and reused for later folders.
 * Refusals are checked by error number and by what is on the disk afterwards.
 */
#include "lib/access_code.h"
#include "lib/model_databases.h"
#include "lib/new_data_folder.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/db/recordset.h"
#include "platform/os/installation.h"
#include "support/data_folder_fixture.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

class NewDataFolder : public testsupport::DataFolderTest {
protected:
    static bool plainHeader(const QString &file)
    {
        // An unencrypted SQLite file begins with these 15 characters and a NUL; the explicit
        // length of 16 takes the NUL into the comparison.
        return readFile(file).startsWith(QByteArray("SQLite format 3", 16));
    }
    // Opens every table of the database as a table recordset and reads every field of every row;
    // the number of tables.
    static int readEveryTable(const QString &file)
    {
        Database db = Database::open(file);
        const QStringList tables = db.tableNames();
        for (const QString &table : tables) {
            // Opening by table name and fetching each value reaches all columns of all rows, so a
            // damaged page or an unreadable value would come up here as an error.
            auto rs = db.openRecordset(table, RecordsetType::Table);
            for (; !rs.eof(); rs.moveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i)
                    rs.field(i).value();
            }
        }
        return int(tables.size());
    }
};

TEST_F(NewDataFolder, HoldsEveryDatabaseEncryptedTheFoldersAndTheFirstOperator)
{
    const QString folder = makeDataFolder();
    const QDir dir(folder);
    for (const QString &kind : ModelDatabaseKinds()) {
        const QString file = dir.filePath(ModelDatabasePlace(kind));
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFileInfo::exists(file));
        // Two halves of one proof: the raw bytes are not a plain database, yet the file opens
        // through the usual route with the installation's password.
        EXPECT_FALSE(plainHeader(file));
        EXPECT_TRUE(Database::open(file).isEncrypted());
        const int tables = readEveryTable(file);
        // Only these kinds are required to contain tables; for the others it is enough that they
        // open and can be read through.
        if (kind == QLatin1String("COMMON") || kind == QLatin1String("P001") || kind == QLatin1String("UserActions")) {
            EXPECT_GT(tables, 0);
        }
    }
    for (const QString &sub : DataFolderDeliveredFolders() + DataFolderPreparedFolders())
        EXPECT_TRUE(QFileInfo(dir.filePath(sub)).isDir()) << sub.toStdString();

    const QString common = dir.filePath(QStringLiteral("COMMON.MDB"));
    Database db = Database::open(common);
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM USERS WHERE USER_NAME = ?"), RecordsetType::Snapshot,
                               {QString::fromUtf8(testsupport::kTestOperatorName)});
    // Stops the test unless exactly one row matches, as the field checks that follow read the
    // current row.
    ASSERT_EQ(rs.recordCount(), 1);
    const QString stored = rs.value(QStringLiteral("USER_CODE")).toString();
    EXPECT_TRUE(AccessCodeIsHashed(stored));
    EXPECT_TRUE(AccessCodeMatches(QString::fromUtf8(testsupport::kTestOperatorCode), stored));
    // The code must not appear inside the stored text in any spelling of capitals, which a hash
    // with the code attached would fail.
    EXPECT_FALSE(stored.contains(QString::fromUtf8(testsupport::kTestOperatorCode), Qt::CaseInsensitive));
    EXPECT_TRUE(rs.value(QStringLiteral("USER_ISADMIN")).toBool());
    EXPECT_EQ(rs.value(QStringLiteral("USER_ROLE")).toInt(), 3);
    EXPECT_EQ(rs.value(QStringLiteral("LAST_BRANCH_ID")).toInt(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("LAST_SCHOOL_ID")).toInt(), 1);
    // the built-in operator without a code and the new one, nobody else
    EXPECT_EQ(scalar(common, QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt(), 2);
}

TEST_F(NewDataFolder, MakesAPasswordWhenTheInstallationHasNone)
{
    // The setting is cleared first and then the password held in memory is dropped; with either
    // one left, the creation would find a password and make none.
    ASSERT_TRUE(platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QString()));
    platform::db::resetPassword();
    ASSERT_FALSE(platform::db::hasPassword());

    const QString folder = makeDataFolder();
    const QString password = platform::os::installationSetting(QStringLiteral("Database/Password"));
    EXPECT_GE(password.size(), 24);
    EXPECT_NE(password, QString::fromLatin1(testsupport::kTestDbPassword));
    EXPECT_FALSE(plainHeader(QDir(folder).filePath(QStringLiteral("P001.MDB"))));
    // This opens the new database with the new password and finds both operators, so the password
    // that was stored is the one the file was encrypted with.
    EXPECT_EQ(scalar(QDir(folder).filePath(QStringLiteral("COMMON.MDB")), QStringLiteral("SELECT COUNT(*) FROM USERS"))
                  .toInt(),
              2);

    // a second folder of the same installation keeps its password
    makeDataFolder(QStringLiteral("second"));
    // A changed password would leave the databases of the first folder unreadable.
    EXPECT_EQ(platform::os::installationSetting(QStringLiteral("Database/Password")), password);
}

TEST_F(NewDataFolder, RefusesWhatWouldOverwriteOrLeaveNoOperator)
{
    const QString existing = makeDataFolder(QStringLiteral("existing"));
    // The bytes are kept so that the refusal can be shown to have left the existing database
    // untouched.
    const QByteArray before = readFile(QDir(existing).filePath(QStringLiteral("COMMON.MDB")));
    // Each case breaks one rule: a folder already in use, a code of spaces only, an empty name,
    // and a name of 51 characters. The name and code cases use new folders, so the existing
    // database cannot be what stops them.
    const struct {
        QString folder;
        FirstOperator op;
        int error;
    } cases[] = {
        {existing, {QStringLiteral("Άλλος"), QStringLiteral("1234")}, platform::db::err::DatabaseExists},
        {path(QStringLiteral("nocode")),
         {QStringLiteral("Άλλος"), QStringLiteral("   ")},
         platform::Error::InvalidArgument},
        {path(QStringLiteral("noname")), {QString(), QStringLiteral("1234")}, platform::Error::InvalidArgument},
        {path(QStringLiteral("longname")),
         {QString(51, QLatin1Char('x')), QStringLiteral("1234")},
         platform::Error::InvalidArgument},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(testsupport::errorOf([&] { NewDataFolderCreate(c.folder, c.op); }), c.error);
    }
    EXPECT_EQ(readFile(QDir(existing).filePath(QStringLiteral("COMMON.MDB"))), before);
    // The operator is checked before the first database is made, so a refusal leaves no COMMON
    // behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nocode/COMMON.MDB"))));
}

TEST_F(NewDataFolder, AFailureHalfWayLeavesNoDatabaseBehind)
{
    // models without the branch schema: COMMON is made first, then the branch database fails
    const QString models = path(QStringLiteral("models"));
    QDir().mkpath(models + QStringLiteral("/rows"));
    // Copies the delivered model scripts one by one, leaving out the branch schema, so the real
    // models folder is not touched.
    for (const QString &f : QDir(ModelsFolder()).entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        if (f != QLatin1String("P001.sql"))
            QFile::copy(QDir(ModelsFolder()).filePath(f), QDir(models).filePath(f));
    }
    const QString folder = path(QStringLiteral("data"));
    // errorOf gives 0 when nothing is raised; which error comes is left open, as only the clean-up
    // matters here.
    EXPECT_NE(testsupport::errorOf([&] {
                  NewDataFolderCreate(folder, {QStringLiteral("Άλλος"), QStringLiteral("1234")}, models);
              }),
              0);
    // Looks for each kind and not just COMMON, since a database left behind would make the next
    // creation refuse the folder as already in use.
    for (const QString &kind : ModelDatabaseKinds())
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(ModelDatabasePlace(kind)))) << kind.toStdString();
    // and the folder can be made again once the models are whole
    makeDataFolder();
}

}  // namespace
