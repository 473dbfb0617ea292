// The database viewer's work without its window: statement checks, the column sum, the password
// gate, the drives and the window's layout arithmetic.
#include "tools/dbtools/tabscope/access.h"
#include "tools/dbtools/tabscope/browse.h"
#include "tools/dbtools/tabscope/viewer.h"

#include "lib/access_code.h"
#include "platform/db/errors.h"
#include "platform/os/network.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace tabscope;
using platform::Money;
using testsupport::errorOf;

namespace {

// The word is upper-cased and ends at any blank, a line break included, so "Update\r\nM_MASTER"
// gives UPDATE. WITH is refused although it can lead a plain query, because it can also lead a
// DELETE, as the case here does. A statement of blanks has an empty word, which is refused like an
// unknown one.
TEST(TabscopeStatements, TheFirstWordDecidesWhatRuns)
{
    const struct {
        const char *statement;
        const char *word;
        const char *refusal;  // "" when the word runs
    } cases[] = {
        {"  select * from M_MASTER", "SELECT", ""},
        {"drop table x", "DROP", "Η λέξη 'DROP' δεν είναι αποδεκτή"},
        {"Update\r\nM_MASTER SET ONOMA = 'x'", "UPDATE", ""},
        {"insert into T values (1)", "INSERT", ""},
        {"DELETE FROM T", "DELETE", ""},
        {"PRAGMA key = 'x'", "PRAGMA", "Η λέξη 'PRAGMA' δεν είναι αποδεκτή"},
        {"with q as (select 1) delete from T", "WITH", "Η λέξη 'WITH' δεν είναι αποδεκτή"},
        {"   ", "", "Η λέξη '' δεν είναι αποδεκτή"},
    };
    for (const auto &c : cases) {
        const QString word = StatementFirstWord(QString::fromUtf8(c.statement));
        EXPECT_EQ(word, QString::fromUtf8(c.word)) << c.statement;
        // The refusal quotes the word as StatementFirstWord returned it, so "drop" is reported as
        // DROP.
        EXPECT_EQ(StatementWordRefusal(word), QString::fromUtf8(c.refusal)) << c.statement;
    }
}

// A semicolon ends the statement only outside quotes, quoted names and comments. After it nothing
// but blanks may follow, so "FROM T;" passes. In the third case the comment "-- y" ends at the
// line break, and the SELECT behind it counts as a second statement.
TEST(TabscopeStatements, ASecondStatementIsRefusedWhereverItHides)
{
    const struct {
        const char *statement;
        // 0 where the statement must pass without raising an error.
        int error;
    } cases[] = {
        {"SELECT 1; DELETE FROM M_MASTER", platform::db::err::CharactersAfterStatement},
        {"UPDATE T SET A = 1;DROP TABLE T;", platform::db::err::CharactersAfterStatement},
        {"SELECT 1 /* x */ ; -- y\n SELECT 2", platform::db::err::CharactersAfterStatement},
        {"SELECT ';' AS a, \"b;c\" FROM T;", 0},
        {"SELECT 1 -- ; DELETE FROM T", 0},
        {"UPDATE T SET A = 'x;y'", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { StatementRequireSingle(QString::fromUtf8(c.statement)); }), c.error) << c.statement;
}

TEST(TabscopeColumnSum, SummableTypesAreTheNumericOnesWithoutByte)
{
    using platform::db::FieldType;
    for (FieldType t : {FieldType::Integer, FieldType::Long, FieldType::Currency, FieldType::Single, FieldType::Double,
                        FieldType::LongBinary})
        EXPECT_TRUE(ColumnIsSummable(t)) << int(t);
    // Byte is left out of the sum although it holds numbers, while LongBinary above is let in.
    for (FieldType t : {FieldType::Byte, FieldType::Boolean, FieldType::Text, FieldType::Memo, FieldType::Date})
        EXPECT_FALSE(ColumnIsSummable(t)) << int(t);
}

class TabscopeSum : public testsupport::DbTest {};

// Eleven rows go in, the last with NULL in each summed column; it must neither raise an error nor
// make the total NULL.
TEST_F(TabscopeSum, AddsExactDecimalsLeavesNullOutAndGoesBackToTheFirstRow)
{
    // Ten times 0.1 as doubles is 0.9999999999999999; as amounts it is 1.
    QStringList rows;
    for (int i = 0; i < 10; ++i)
        rows << QStringLiteral("INSERT INTO T (D, C, N) VALUES (0.1, 123.456, 1000000)");
    rows << QStringLiteral("INSERT INTO T (D, C, N) VALUES (NULL, NULL, NULL)");
    // Put in front so that the table exists before the inserts run. ID is field 0, which makes D,
    // C and N the fields 1, 2 and 3 asked for below.
    rows.prepend(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, D DOUBLE, C CURRENCY, N INTEGER)"));
    const QString db = makeDb(QStringLiteral("S.MDB"), rows);
    platform::db::DataSource data;
    data.setDatabaseName(db);
    data.setRecordSource(QStringLiteral("T"));
    data.refresh();
    // Starting from the middle shows two things: the sum still covers the rows before this one,
    // and it leaves the data on row 0 rather than where it was.
    data.setCurrentRow(5);
    EXPECT_EQ(ColumnSum(data, 1), Money::fromUnits(1));
    EXPECT_EQ(data.currentRow(), 0);
    // Ten times 123.456 is 1234.56. The text has a point between thousands and a comma before the
    // two decimals.
    EXPECT_EQ(SumText(ColumnSum(data, 2)), QStringLiteral("1.234,56"));
    EXPECT_EQ(SumText(ColumnSum(data, 3)), QStringLiteral("10.000.000,00"));
    // The whole part is 0, so the sign has to come from the amount itself and not from its units.
    EXPECT_EQ(SumText(Money::fromCents(-50)), QStringLiteral("-0,50"));
}

// Two rows of 900000000000000 add up to 1800000000000000. ColumnSum has to raise Overflow there,
// not return a wrapped or rounded total.
TEST_F(TabscopeSum, ATotalBeyondTheAmountsRangeIsAnOverflowNotAWrongFigure)
{
    const QString db = makeDb(QStringLiteral("S.MDB"), {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N INTEGER)"),
                                                        QStringLiteral("INSERT INTO T (N) VALUES (900000000000000)"),
                                                        QStringLiteral("INSERT INTO T (N) VALUES (900000000000000)")});
    platform::db::DataSource data;
    data.setDatabaseName(db);
    data.setRecordSource(QStringLiteral("T"));
    data.refresh();
    EXPECT_EQ(errorOf([&] { ColumnSum(data, 1); }), platform::Error::Overflow);
}

class TabscopeAccess : public testsupport::DbTest {};

// Covers the comparison, the asking loop and the table of delays, in that order; the waits seen in
// the loop are the non-zero delays of that table.
TEST_F(TabscopeAccess, OnlyTheInstallationsPasswordOpensAndGuessingGetsSlower)
{
    EXPECT_FALSE(InstallationSettingsProblem());
    EXPECT_TRUE(DatabasePasswordMatches(QString::fromLatin1(testsupport::kTestDbPassword)));
    // One letter short of the right password: a matching beginning is not enough.
    EXPECT_FALSE(DatabasePasswordMatches(QStringLiteral("test-db-passwor")));
    EXPECT_FALSE(DatabasePasswordMatches(QString()));

    // Five wrong entries and then the right one. The loop must stop at the sixth, because the list
    // is empty after it.
    QStringList typed{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                      QStringLiteral("e"), QString::fromLatin1(testsupport::kTestDbPassword)};
    int refused = 0;
    QList<int> waits;
    EXPECT_TRUE(DatabasePasswordAsk([&]() -> std::optional<QString> { return typed.takeFirst(); },
                                    [&] { ++refused; }, [&](int s) { waits << s; }));
    EXPECT_EQ(refused, 5);
    // Failures 1 to 5 have delays of 0, 0, 1, 2 and 4 seconds. The wait function is not called for
    // a delay of 0, which leaves three calls.
    EXPECT_EQ(waits, (QList<int>{1, 2, 4}));
    // No value stands for a cancelled prompt. It ends the loop with false; asking again would go
    // on without end here.
    EXPECT_FALSE(DatabasePasswordAsk([]() -> std::optional<QString> { return std::nullopt; }, [] {}, [](int) {}));

    // The argument counts failures from 1. The delay doubles from the third failure on and is held
    // at 30, where doubling 16 would give 32.
    const QList<int> delays{0, 0, 1, 2, 4, 8, 16, 30, 30};
    for (int n = 1; n <= delays.size(); ++n)
        EXPECT_EQ(varto::AccessRetryDelaySeconds(n), delays.at(n - 1)) << n;
    // A plain doubling would overflow long before this count, so the limit has to hold for large
    // numbers too.
    EXPECT_EQ(varto::AccessRetryDelaySeconds(1000), 30);
}

// The settings root points to a folder without settings. An empty password must still not match,
// or a failed read that yields an empty text would open the viewer with nothing typed.
TEST_F(TabscopeAccess, SettingsThatCannotBeReadAreTheSettingsMessage)
{
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(path(QStringLiteral("elsewhere"))));
    const std::optional<platform::Error> problem = InstallationSettingsProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->number(), platform::db::err::SettingsUnreadable);
    EXPECT_FALSE(DatabasePasswordMatches(QString()));
}

class TabscopeDrives : public testsupport::TempDirTest {
protected:
    // The mount table path belongs to the whole process, so it is reset after each test, including
    // one that an assertion ended early.
    void TearDown() override { platform::os::setMountTablePath(QString()); }
};

// Of the five mounts only the two on /dev count as drives; proc, the network share and tmpfs are
// dropped. The root comes first although its line is last, so C: is "/" and D: is the disk.
TEST_F(TabscopeDrives, LocalDisksAfterTheRootAndWindowsPathsReadOnThemInAnyCase)
{
    const QString disk = path(QStringLiteral("disk"));
    QDir().mkpath(disk + QStringLiteral("/Kelsoria/varto 2000/Db"));
    const QString table = writeFile(QStringLiteral("mounts"),
                                    ("proc /proc proc rw 0 0\n"
                                     "//server/share " + path(QStringLiteral("net")).toUtf8() + " cifs rw 0 0\n"
                                     "tmpfs /run tmpfs rw 0 0\n"
                                     "/dev/sdb1 " + disk.toUtf8() + " ext4 rw 0 0\n"
                                     "/dev/sda1 / ext4 rw 0 0\n"));
    platform::os::setMountTablePath(table);
    EXPECT_EQ(DriveFolders(), (QStringList{QStringLiteral("/"), disk}));
    // The folder on disk is "Kelsoria/varto 2000/Db". Each part is matched without regard to case,
    // and the result has the spelling found on disk.
    EXPECT_EQ(FolderOfWindowsPath(QStringLiteral("D:\\KELSORIA\\VARTO 2000\\DB")),
              disk + QStringLiteral("/Kelsoria/varto 2000/Db"));
    // A folder that does not exist and a letter without a drive both give an empty path, not an
    // error.
    EXPECT_EQ(FolderOfWindowsPath(QStringLiteral("D:\\KELSORIA\\MISSING")), QString());
    EXPECT_EQ(FolderOfWindowsPath(QStringLiteral("E:\\X")), QString());
    EXPECT_EQ(FolderOfWindowsPath(QStringLiteral("C:\\")), QStringLiteral("/"));
}

// The order ignores case as well: B.MDB stands between a.mdb and c.Mdb, where a plain comparison
// would put it first. The ending must be whole, so d.mdbx is left out, and files in subfolders are
// not listed.
TEST_F(TabscopeDrives, FilesAreTheDatabasesInAnyLetterCase)
{
    writeFile(QStringLiteral("f/a.mdb"), "x");
    writeFile(QStringLiteral("f/B.MDB"), "x");
    writeFile(QStringLiteral("f/c.Mdb"), "x");
    writeFile(QStringLiteral("f/d.mdbx"), "x");
    writeFile(QStringLiteral("f/sub/e.mdb"), "x");
    EXPECT_EQ(DatabaseFiles(path(QStringLiteral("f"))),
              (QStringList{QStringLiteral("a.mdb"), QStringLiteral("B.MDB"), QStringLiteral("c.Mdb")}));
    EXPECT_EQ(SubFolders(path(QStringLiteral("f"))), QStringList{QStringLiteral("sub")});
}

// Sizes are in twips. A height that is too small goes to 7760, not to the limit of 7560 that
// decides it: 7600 stays as it is, while 7500 becomes 7760.
TEST(TabscopeLayout, TheWindowKeepsItsLeastSizeAndTheGridFollowsTheEdges)
{
    EXPECT_EQ(Form1SizeFit({5000, 5000}), QSize(11250, 7760));
    EXPECT_EQ(Form1SizeFit({12000, 7600}), QSize(12000, 7600));  // 7560 and up stay
    EXPECT_EQ(Form1SizeFit({12000, 7500}), QSize(12000, 7760));

    const Form1Layout l = Form1LayoutFor({14000, 9000});
    // QRect::right() and bottom() name the last point inside, so one is added to get the edge
    // itself.
    EXPECT_EQ(l.VScroll1.right() + 1, 14000);
    EXPECT_EQ(l.DBGrid1.right() + 1, l.VScroll1.left());
    // 150 is the margin under the grid and the frame, and also the gap between Dir1 and File1
    // below.
    EXPECT_EQ(l.DBGrid1.bottom() + 1, 9000 - 150);
    EXPECT_EQ(l.Frame1.bottom() + 1, 9000 - 150);
    EXPECT_EQ(l.Text1.width(), l.DBGrid1.width());
    EXPECT_EQ(l.txtLastError.width(), l.DBGrid1.width());
    EXPECT_EQ(l.Dir1.height(), l.Frame1.height() * 3 / 5);
    EXPECT_EQ(l.File1.top(), l.Dir1.bottom() + 1 + 150);
    EXPECT_EQ(Form1LayoutFor({11250, 3000}).DBGrid1.height(), 1200);  // never lower
}

}  // namespace
