/*
 * Tests how the numbers AGM and MASTER_ID in M_ETHSIA are scrambled in all branch and archive
 * databases, and restored for the current branch. Most tests write rows with putLinks, run the
 * scrambling, read the rows with linksOf and compare them with the list they began with. The sign
 * carries the state: a plain link is positive and a scrambled one negative. A row hook lets a test
 * look into a running pass, and the collected log shows the order of the work. Two disabled tests
 * run only as child processes, one holding a database open and one to be killed in mid-run.
 */
#include "core/enrolment_links.h"

#include "core/branches.h"
#include "core/operators.h"
#include "core_state_fixture.h"
#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

using namespace varto;
using platform::Variant;

namespace {

using Links = QList<QPair<Variant, Variant>>;  // (AGM, MASTER_ID) per enrolment, in stored order

void putLinks(const QString &db, const Links &links)
{
    auto d = platform::db::Database::open(db);
    platform::db::Transaction t(d);
    // ETHSIA_ID is left to the database, which numbers the rows in the order of insertion. The
    // tests rely on this when they expect the second link under ETHSIA_ID=2.
    for (const auto &l : links)
        d.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, MAUHMA) VALUES (?, ?, 'Πιάνο')"),
                  {l.first, l.second});
    // One row in LISTLINKS shows later whether a run emptied the table (count 0) or left it alone
    // (count 1).
    d.execute(QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES ('x', 1, 1)"));
    t.commit();
}

Links linksOf(const QString &db)
{
    auto d = platform::db::Database::open(db);
    // Sorting by ETHSIA_ID gives the rows back in the order of putLinks, so the lists can be
    // compared item by item.
    auto rs = d.openRecordset(QStringLiteral("SELECT AGM, MASTER_ID FROM M_ETHSIA ORDER BY ETHSIA_ID"),
                              platform::db::RecordsetType::Snapshot);
    Links out;
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.field(0).value(), rs.field(1).value()});
    return out;
}

Links plainLinks(int count, int first = 1)
{
    Links l;
    // With the default start the first link is (3, 1001). With count 20 and first 500 the rows run
    // from (1500, 1500) to (1557, 1519).
    for (int i = first; i < first + count; ++i)
        l.append({Variant(i * 3), Variant(1000 + i)});
    return l;
}

class EnrolmentLinks : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().CurrentUserCode = BuiltInUserCode();
        // The base SetUp replaces the whole working state, so this has to come after it. A fixed
        // value lets a test compare the third line of the signal file.
        State().InstanceGUID = QStringLiteral("5d0c1f3e-8a2b-4c6d-9e7f-0a1b2c3d4e5f");
        data_ = State().DataFolderPath;
        p002_ = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
        // The archive gets no row in BRANCHES; it is found by its file name alone.
        archive_ = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/001SY24_25.MDB"));
        exec(common_,
             QStringLiteral(
                 "INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) VALUES (2, 'Β', 'P002.MDB', 1)"));
    }
    QString signalFile() const { return platform::os::joinPath(data_, QStringLiteral("QuitOnProgress.SGN")); }
    QString data_, p002_, archive_;
};

TEST(EnrolmentLinkValues, ScrambleIntoNegativeNumbersThatFitAndRestoreExactly)
{
    // The division rounds down, so this is the last link whose product plus the addend still fits
    // a signed 32-bit number. One more would pass 2147483647, which is why largest + 1 is refused
    // below.
    const qint64 largest = (2147483647 - kLinkAddend) / kLinkMultiplier;
    for (const double link : {1.0, 2.0, 815.0, 123456.0, double(largest)}) {
        const std::optional<qint64> s = LinkScrambled(link);
        ASSERT_TRUE(s) << link;
        EXPECT_LT(*s, 0);
        EXPECT_GE(*s, -2147483647);
        // The way back must be exact, since a restored link is used again as a key.
        EXPECT_EQ(LinkRestored(double(*s)), std::optional<qint64>(qint64(link)));
    }
    // Values that cannot be plain links, or would not fit, are not scrambled.
    for (const double link : {0.0, -5.0, 2.5, double(largest + 1)})
        EXPECT_FALSE(LinkScrambled(link)) << link;
    // Negative values that no scrambling makes are not restored.
    for (const double value : {-1.0, -double(kLinkAddend), -double(kLinkAddend + 1), -4100.5, 5.0})
        EXPECT_FALSE(LinkRestored(value)) << value;
}

TEST_F(EnrolmentLinks, TheExitScramblesEveryDatabaseAndMakingABranchCurrentRestoresItAlone)
{
    // The AGM values run from 3 to 90, 1500 to 1557 and 2700 to 2727, so rows of one database
    // cannot pass for those of another.
    const Links before1 = plainLinks(30), before2 = plainLinks(20, 500), beforeArchive = plainLinks(10, 900);
    putLinks(branch_, before1);
    putLinks(p002_, before2);
    putLinks(archive_, beforeArchive);
    bool signalSeen = true;
    // The hook is called during the run and clears the flag as soon as one call finds no signal
    // file. It refers to local variables, so the previous hook must be back before the test ends.
    const auto previous =
        SetEnrolmentLinksRowHook([&](const QString &, int) { signalSeen &= FileExists(signalFile()); });

    EnrolmentLinksEncodeAll();
    SetEnrolmentLinksRowHook(previous);

    EXPECT_TRUE(signalSeen) << "QuitOnProgress.SGN holds other instances back during the run";
    EXPECT_FALSE(QFile::exists(signalFile()));
    for (const QString &db : {branch_, p002_, archive_}) {
        for (const auto &l : linksOf(db)) {
            EXPECT_LT(l.first.toDouble(), 0) << db.toStdString();
            EXPECT_LT(l.second.toDouble(), 0) << db.toStdString();
        }
        // LISTLINKS has an AGM column of its own, so its rows would still show plain numbers if
        // they were kept.
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM LISTLINKS")), Variant(0));
    }
    const QStringList expectedLog{
        QStringLiteral("AllBranch Start"),
        QStringLiteral("AllBranch QuitOnProgress.SGN Written: Success"),
        QStringLiteral("Encr Start: ") + branch_,
        QStringLiteral("Encr End  : ") + branch_,
        QStringLiteral("Encr Start: ") + p002_,
        QStringLiteral("Encr End  : ") + p002_,
        QStringLiteral("Encr Start: ") + archive_,
        QStringLiteral("Encr End  : ") + archive_,
        QStringLiteral("AllBranch QuitOnProgress.SGN deleted: Success"),
    };
    // The whole log is compared, which fixes the order: signal file first, then branch databases,
    // then archives, and the signal file removed last.
    EXPECT_EQ(logLines_, expectedLog);

    BranchSet(2);
    EXPECT_EQ(State().CurrentBranchID, 2);
    EXPECT_EQ(State().BranchDBFileName, QStringLiteral("P002.MDB"));
    EXPECT_EQ(linksOf(p002_), before2);
    // Only the branch made current is restored; the other branch and the archive stay negative.
    EXPECT_LT(linksOf(branch_).first().first.toDouble(), 0);
    EXPECT_LT(linksOf(archive_).first().first.toDouble(), 0);

    // A second scrambling after the restore scrambles only what is plain again.
    EnrolmentLinksEncodeAll();
    // The restore takes no file name and works on the branch database of the state, so P001 is
    // chosen first. One restore is enough to get the first values back, which proves that the
    // second run did not scramble P001 twice.
    State().setBranchDBFileName(QStringLiteral("P001.MDB"));
    EnrolmentLinksDecode();
    EXPECT_EQ(linksOf(branch_), before1);
}

TEST_F(EnrolmentLinks, TheSignalFileTakesTheRunsBlockAndGoesAlsoWhenADatabaseFails)
{
    putLinks(branch_, plainLinks(3));
    // P002 comes after P001 in the list, so the error arises when P001 is already finished.
    exec(p002_, QStringLiteral("DROP TABLE M_ETHSIA"));  // a database the scrambling cannot work on
    QByteArray block;
    // The file exists only during the run, so its content has to be copied from inside the hook.
    const auto previous = SetEnrolmentLinksRowHook([&](const QString &, int) { block = readFile(signalFile()); });
    EXPECT_NE(testsupport::errorOf([] { EnrolmentLinksEncodeAll(); }), 0);
    SetEnrolmentLinksRowHook(previous);

    const QList<QByteArray> lines = block.split('\n');
    // Splitting at the line feed leaves the carriage return on each line, hence the "\r" in the
    // expected values and the chopped(1) before the date is read. Seven pieces mean six line ends.
    ASSERT_EQ(lines.size(), 7) << block.toStdString();
    EXPECT_EQ(lines.at(0), QByteArray("EncrAllBranch\r"));
    EXPECT_TRUE(
        QDateTime::fromString(QString::fromLatin1(lines.at(1).chopped(1)), QStringLiteral("dd/MM/yyyy HH:mm:ss"))
            .isValid());
    EXPECT_EQ(lines.at(2), State().InstanceGUID.toLatin1() + "\r");
    EXPECT_EQ(lines.at(5), QByteArray("\r"));  // the block ends with an empty line
    EXPECT_FALSE(QFile::exists(signalFile()));
    EXPECT_EQ(logLines_.last(), QStringLiteral("AllBranch QuitOnProgress.SGN deleted: Success"));
    // Each database stands on its own: a later failure does not take back what was done in an
    // earlier one.
    EXPECT_LT(linksOf(branch_).first().first.toDouble(), 0);  // done before the failing database
}

TEST_F(EnrolmentLinks, TheScramblingStopsAtTheFirstRowThatIsNotPlainAndTheRestoreUndoesExactlyThat)
{
    // Row 5 has AGM 0 and ends the pass, while the null and zero MASTER_ID in rows 2 and 3 do not.
    // Rows 1 to 4 change and row 6 is never reached.
    const Links before{{Variant(11), Variant(101)}, {Variant(12), Variant::null()}, {Variant(13), Variant(0)},
                       {Variant(14), Variant(104)}, {Variant(0), Variant(105)},     {Variant(16), Variant(106)}};
    putLinks(branch_, before);
    EnrolmentLinksEncodeDB(branch_);
    const Links after = linksOf(branch_);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.at(i).first, Variant(*LinkScrambled(before.at(i).first.toDouble()))) << i;
    EXPECT_EQ(after.at(0).second, Variant(*LinkScrambled(101)));
    EXPECT_EQ(after.at(1).second, Variant::null());  // an empty or zero student id stays as it is
    EXPECT_EQ(after.at(2).second, Variant(0));
    EXPECT_EQ(after.at(4), before.at(4));  // the row with AGM 0 ends the pass...
    EXPECT_EQ(after.at(5), before.at(5));  // ...and the rows after it are not looked at

    State().setBranchDBFileName(QStringLiteral("P001.MDB"));
    EnrolmentLinksDecode();
    // The database is now partly scrambled. The restore must turn back the four negative rows and
    // leave the two plain ones as they are.
    EXPECT_EQ(linksOf(branch_), before);
}

TEST_F(EnrolmentLinks, AnEnrolmentWithoutNumberDoesNotHideAScrambledDatabaseFromTheRestore)
{
    const Links before{{Variant(21), Variant(201)}, {Variant::null(), Variant(202)}, {Variant(23), Variant(203)}};
    putLinks(branch_, before);
    EnrolmentLinksEncodeDB(branch_);
    // Without this check the final comparison would also pass if nothing had been scrambled at
    // all.
    EXPECT_LT(linksOf(branch_).first().first.toDouble(), 0);
    // The empty AGM sorts first in the AGM index; the lowest number is what tells.
    auto db = platform::db::Database::open(branch_, false, true);
    EXPECT_TRUE(EnrolmentLinksScrambled(db));
    db.close();
    EnrolmentLinksDecode();
    EXPECT_EQ(linksOf(branch_), before);
}

TEST_F(EnrolmentLinks, LinksThatWouldNotFitStayPlainAndAreNamedInTheLog)
{
    // This is the first link past the limit: one more than the largest that can be scrambled.
    const double tooLarge = double((2147483647 - kLinkAddend) / kLinkMultiplier + 1);
    const Links before{{Variant(31), Variant(301)},
                       {Variant(tooLarge), Variant(302)},
                       {Variant(33), Variant(tooLarge)},
                       {Variant(34), Variant(304)}};
    putLinks(branch_, before);
    EnrolmentLinksEncodeDB(branch_);
    const Links after = linksOf(branch_);
    EXPECT_EQ(after.at(1), before.at(1));
    // AGM 33 would fit by itself, but its MASTER_ID does not, so both stay plain.
    EXPECT_EQ(after.at(2), before.at(2));  // a row changes whole or not at all
    // Unlike AGM 0, a link that is too large does not end the pass: row 4 is still scrambled.
    EXPECT_LT(after.at(3).first.toDouble(), 0);
    // The log names the row by ETHSIA_ID, which counts from 1, while the lists here count from 0:
    // after.at(1) is ETHSIA_ID=2.
    EXPECT_TRUE(logLines_.contains(QStringLiteral("Encr left: ") + branch_ + QStringLiteral(" ETHSIA_ID=2")));
    EXPECT_TRUE(logLines_.contains(QStringLiteral("Encr left: ") + branch_ + QStringLiteral(" ETHSIA_ID=3")));

    // A negative value that no scrambling made is left by the restore, and named too.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET AGM = -5 WHERE ETHSIA_ID = 2"));
    EnrolmentLinksDecode();
    const Links restored = linksOf(branch_);
    EXPECT_EQ(restored.at(0), before.at(0));
    EXPECT_EQ(restored.at(1).first, Variant(-5.0));
    // The restore also goes on past a row it has to leave, so row 4 comes back although row 2 did
    // not.
    EXPECT_EQ(restored.at(3), before.at(3));
    EXPECT_TRUE(logLines_.contains(QStringLiteral("Decr left: ") + branch_ + QStringLiteral(" ETHSIA_ID=2")));
}

TEST_F(EnrolmentLinks, AnEmptyEnrolmentTableIsLeftButItsListLinksAreEmptied)
{
    exec(branch_, QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES ('x', 1, 1)"));
    // LISTLINKS is emptied even when there is no enrolment to scramble.
    EnrolmentLinksEncodeDB(branch_);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM LISTLINKS")), Variant(0));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM M_ETHSIA")), Variant(0));
    EnrolmentLinksDecode();  // nothing to restore, nothing fails
}

TEST_F(EnrolmentLinks, TheDatabaseListHoldsBranchDatabasesThenYearArchives)
{
    // The three names each miss a pattern by a little: two digits after P, X in place of P, and a
    // year pair without the underscore.
    writeFile(QStringLiteral("data/P12.MDB"), "x");  // not three digits
    writeFile(QStringLiteral("data/X003.MDB"), "x");
    writeFile(QStringLiteral("data/001SY2425.MDB"), "x");
    EXPECT_EQ(DatabaseFilesList(true),
              (QStringList{QStringLiteral("P001.MDB"), QStringLiteral("P002.MDB"), QStringLiteral("001SY24_25.MDB")}));
    EXPECT_EQ(DatabaseFilesList(false), (QStringList{QStringLiteral("P001.MDB"), QStringLiteral("P002.MDB")}));
    QFile::remove(branch_);
    QFile::remove(p002_);
    // Archives are listed even when no branch database is left.
    EXPECT_EQ(DatabaseFilesList(true), QStringList{QStringLiteral("001SY24_25.MDB")});
    QFile::remove(archive_);
    // Without any database the list is not empty but holds one empty name, so a caller that walks
    // through it must expect that.
    EXPECT_EQ(DatabaseFilesList(true), QStringList{QString()});
    EnrolmentLinksEncodeAll();  // nothing to scramble
    // The log is joined into one text because contains on the list compares whole lines, and a
    // start line goes on with the file path.
    EXPECT_FALSE(logLines_.join(QLatin1Char('\n')).contains(QStringLiteral("Encr Start")));
}

// Run only in the child processes of the next tests.
TEST(EnrolmentLinksChild, DISABLED_HoldDatabaseOpen)
{
    auto db = platform::db::Database::open(qEnvironmentVariable("VARTO_CHILD_DB"));
    // The parent waits for this word before it goes on. std::endl flushes it, so it does not stay
    // in the buffer while the child blocks.
    std::cout << "open" << std::endl;
    std::string line;
    // Blocks until the parent sends a line; the database stays open until db goes out of scope.
    std::getline(std::cin, line);
}

TEST(EnrolmentLinksChild, DISABLED_ScrambleAndStopAfterRows)
{
    const int stopAfter = qEnvironmentVariableIntValue("VARTO_CHILD_ROWS");
    SetEnrolmentLinksRowHook([stopAfter](const QString &, int rows) {
        // The hook gets the number of rows done so far. At the chosen row it reports to the parent
        // and sleeps, so that the kill lands inside the pass.
        if (rows == stopAfter) {
            std::cout << "rows " << rows << std::endl;
            ::sleep(120);  // killed here, in the middle of the database
        }
    });
    EnrolmentLinksEncodeDB(qEnvironmentVariable("VARTO_CHILD_DB"));
}

TEST_F(EnrolmentLinks, ADatabaseOpenInAnotherProgramIsSkippedAndStaysPlain)
{
    putLinks(p002_, plainLinks(5));
    testsupport::ChildTest child(QStringLiteral("EnrolmentLinksChild.DISABLED_HoldDatabaseOpen"),
                                 {{QStringLiteral("VARTO_CHILD_DB"), p002_}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("open"))) << child.output().toStdString();
    EnrolmentLinksEncodeDB(p002_);
    // The empty line ends the getline in the child, which then closes the database and exits.
    child.writeLine(QString());
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    EXPECT_EQ(linksOf(p002_), plainLinks(5));
    // There is a start line and an abandoned line but no end line: a database in use elsewhere is
    // logged and passed over without an error.
    EXPECT_EQ(logLines_, (QStringList{QStringLiteral("Encr Start: ") + p002_,
                                      QStringLiteral("Encr abandoned: ") + p002_ +
                                          QStringLiteral(" can not be opened exclusivelly")}));
}

TEST_F(EnrolmentLinks, AProgramKilledHalfWayLeavesTheDatabaseWhollyPlain)
{
    // With 200 rows and a stop at 120, the kill comes with 80 rows still to do.
    const Links before = plainLinks(200);
    putLinks(p002_, before);
    testsupport::ChildTest child(
        QStringLiteral("EnrolmentLinksChild.DISABLED_ScrambleAndStopAfterRows"),
        {{QStringLiteral("VARTO_CHILD_DB"), p002_}, {QStringLiteral("VARTO_CHILD_ROWS"), QStringLiteral("120")}});
    // Killing earlier could hit the child before it had changed anything, and the test would prove
    // nothing.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("rows 120"))) << child.output().toStdString();
    child.kill();
    // The 120 rows already handled are plain again too, so a pass must take effect in the file as
    // one unit or not at all.
    EXPECT_EQ(linksOf(p002_), before);
    // The emptying of LISTLINKS belongs to the same unit: its row is still there after the kill.
    EXPECT_EQ(scalar(p002_, QStringLiteral("SELECT COUNT(*) FROM LISTLINKS")), Variant(1));
    // and the next run scrambles it whole
    EnrolmentLinksEncodeDB(p002_);
    // The interrupted run leaves nothing behind that would hinder the next one.
    for (const auto &l : linksOf(p002_))
        EXPECT_LT(l.first.toDouble(), 0);
}

}  // namespace
