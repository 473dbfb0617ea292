// The income and expense lists without their window: the condition each list hands its stored
// text, the dates of the month, the account pattern, and the general-ledger export with its
// numbered files and its refusal of anything but one reading statement.
#include "accounting/accounting.h"

#include "cash_book_fixture.h"
#include "core/messages_counters.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

TEST(AccReportCondition, PiecesJoinAsTheListsExpectThem)
{
    // Entries 0 asks for CHECKED, 1 for unchecked and 2 adds no such piece; kind 0 is income and 1
    // expenses. With entries 1 the list by date also leaves out cancelled documents, the one by
    // account does not. PerLesson ignores both choices and takes the school from M_DEBTS.
    struct Case {
        AccOutput output;
        int entries, kind;
        bool school;
        const char *condition;
    } cases[] = {
        {AccOutput::ByDate, 0, 0, true, " CHECKED  AND  (NOT O_APOD.EXPENSE)  AND O_APOD.SCHOOL_ID =3"},
        {AccOutput::ByDate, 2, 1, false, " O_APOD.EXPENSE "},
        {AccOutput::ByDate, 1, 0, false, " (NOT CHECKED AND NOT O_APOD.CANCELED)  AND  (NOT O_APOD.EXPENSE) "},
        {AccOutput::ByAccount, 1, 1, true, " (NOT CHECKED)  AND  O_APOD.EXPENSE  AND O_APOD.SCHOOL_ID =3"},
        // The list by school is never limited to the current school.
        {AccOutput::BySchool, 1, 0, true, " (NOT CHECKED)  AND  (NOT O_APOD.EXPENSE) "},
        {AccOutput::PerLesson, 0, 0, false, " "},
        {AccOutput::PerLesson, 2, 1, true, " AND M_DEBTS.SCHOOL_ID =3"},
    };
    for (const Case &c : cases) {
        AccReportChoice choice;
        choice.output = c.output;
        choice.entries = c.entries;
        choice.kind = c.kind;
        choice.onlyCurrentSchool = c.school;
        choice.schoolId = 3;
        // The whole text is compared, blanks included: two pieces meet with double blanks around
        // AND, and a PerLesson list without a school gives one blank, not an empty text.
        EXPECT_EQ(AccReportCondition(choice).text(), QString::fromLatin1(c.condition))
            << int(c.output) << " " << c.entries << " " << c.kind;
    }
}

// February is tried in a leap year (29 days) and a common one (28), and 31 December checks that a
// month's end at the turn of the year stays in its own year.
TEST(AccReportMonth, FirstAndLastDayOfTheMonth)
{
    const struct {
        QDate day, first, last;
    } cases[] = {{QDate(2025, 3, 15), QDate(2025, 3, 1), QDate(2025, 3, 31)},
                 {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
                 {QDate(2025, 2, 10), QDate(2025, 2, 1), QDate(2025, 2, 28)},
                 {QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)}};
    for (const auto &c : cases) {
        const AccMonth m = AccReportMonth(c.day);
        EXPECT_EQ(m.first, c.first) << c.day.toString().toStdString();
        EXPECT_EQ(m.last, c.last) << c.day.toString().toStdString();
    }
}

TEST(AccReportTexts, PatternTitleAndPeriod)
{
    // The mask's * becomes % and ? becomes _, while a % already typed passes through unchanged, as
    // 00?.1% giving 00_.1% shows.
    EXPECT_EQ(AccountPatternLike(QStringLiteral("000.1*")), QStringLiteral("000.1%"));
    EXPECT_EQ(AccountPatternLike(QStringLiteral("00?.1%")), QStringLiteral("00_.1%"));
    AccReportChoice c;
    c.accountPattern = QStringLiteral("*");
    c.from = QDate(2025, 3, 1);
    c.to = QDate(2025, 3, 31);
    c.entries = 1;
    c.kind = 1;
    // The period line shows the account pattern as typed, not its LIKE form, and ends with a
    // separator after the kind.
    EXPECT_EQ(AccReportPeriodText(c), QStringLiteral("01/03/2025 - 31/03/2025 / * / που είναι στο προσωρινό ταμείο / Έξοδα / "));
    EXPECT_EQ(AccReportTitle(c), QStringLiteral("Κατάλογος οικονομικών κινήσεων - Έξοδα"));
    c.output = AccOutput::BySchool;
    EXPECT_EQ(AccReportTitle(c), QStringLiteral("Κατάλογος οικονομικών κινήσεων κατά σχολή- Έξοδα"));
    c.output = AccOutput::PerLesson;
    // The choice still holds entries 1 and kind 1, yet the list per lesson leaves both out of its
    // line, in step with its condition, which ignores them too.
    EXPECT_EQ(AccReportPeriodText(c), QStringLiteral("01/03/2025 - 31/03/2025 / *"));
    EXPECT_EQ(AccReportCaption(c), QStringLiteral("Κατάλογος εισπράξεων ανά μάθημα"));
}

TEST(GenAccountExportStatement, DateMarksBecomeBoundIsoDates)
{
    // A mark goes together with the quotes or # signs around it, since a ? left inside quotes
    // would be plain text and not a parameter. The lower-case '@dfrom@' stays, so marks match by
    // exact case.
    const BoundSql s = GenAccountExportStatement(
        QStringLiteral("SELECT * FROM O_APOD WHERE DATE >= '@DFrom@' AND DATE <= #@DTo@# OR TIME > @DFrom@ AND X = '@dfrom@'"),
        QDate(2024, 2, 1), QDate(2024, 12, 31));
    EXPECT_EQ(s.sql, QStringLiteral("SELECT * FROM O_APOD WHERE DATE >= ? AND DATE <= ? OR TIME > ? AND X = '@dfrom@'"));
    // One value is bound per mark in order of appearance, so the start date, used twice, is bound
    // twice: from, to, from.
    ASSERT_EQ(s.params.size(), 3);
    EXPECT_EQ(s.params[0].toString(), QStringLiteral("2024-02-01"));
    EXPECT_EQ(s.params[1].toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(s.params[2].toString(), QStringLiteral("2024-02-01"));
}

class GenAccountExportTest : public testsupport::CashBookTest {
protected:
    void SetUp() override
    {
        // The base prepares the folders of State(), so the scrap path is known only after it has
        // run.
        CashBookTest::SetUp();
        QDir().mkpath(varto::State().ScrapFolderPath);
    }
    // Exports October 2025 and returns the file's path, which is empty when the export is refused;
    // the reason is handed over only to a caller that asks for it.
    QString run(QString *failure = nullptr)
    {
        QString f;
        const QString path = GenAccountExport(QDate(2025, 10, 1), QDate(2025, 10, 31), f);
        if (failure)
            *failure = f;
        return path;
    }
    QStringList scrapExports() const
    {
        return QDir(varto::State().ScrapFolderPath).entryList({QStringLiteral("GenAccExport*")}, QDir::Files, QDir::Name);
    }
    // Needs the unzip program on the machine; when it cannot start, the result is an empty text.
    static QString unzip(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// One document lies inside October and one on 1 November, the day after the period ends, so a
// wrong end date would let IN-NOV into the file.
TEST_F(GenAccountExportTest, NumberedSpreadsheetsOfThePeriodsRows)
{
    add({"IN-OCT", "12.50", false, false, false, false, 1, "2025-10-15"});
    add({"IN-NOV", "99.00", false, false, false, false, 1, "2025-11-01"});
    setting(QStringLiteral("GenAccountExportQuery"),
            QStringLiteral("SELECT AR_APOD, AMMOUNT FROM O_APOD WHERE DATE BETWEEN '@DFrom@' AND '@DTo@' ORDER BY ID"));
    QString failure;
    const QString first = run(&failure);
    EXPECT_EQ(failure, QString());
    const QString second = run();
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("GenAccExport000001.xlsx"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("GenAccExport000002.xlsx"));
    QProcess test;
    // An .xlsx file is a zip archive; unzip -t checks every member's checksum and exits with 0
    // only when all are intact.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), first});
    test.waitForFinished(30000);
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    // With -p the contents of all members come out as one text, so a value is found whichever part
    // of the workbook holds it.
    const QString sheets = unzip({QStringLiteral("-p"), first});
    EXPECT_TRUE(sheets.contains(QStringLiteral("IN-OCT")));
    EXPECT_FALSE(sheets.contains(QStringLiteral("IN-NOV")));
}

TEST_F(GenAccountExportTest, AnythingButOneReadingStatementIsRefusedAndChangesNothing)
{
    add({"KEEP", "5.00"});
    // The last two differ in kind from the writing ones: an empty setting, and a proper SELECT
    // that fails only because its table does not exist.
    const char *queries[] = {"DELETE FROM O_APOD", "SELECT * FROM O_APOD; DELETE FROM O_APOD",
                             "UPDATE O_APOD SET AMMOUNT = 0", "", "SELECT * FROM NoSuchTable"};
    for (const char *query : queries) {
        setting(QStringLiteral("GenAccountExportQuery"), QString::fromLatin1(query));
        // Cleared for each query, so the count below shows that each refusal logs exactly one
        // line.
        logLines_.clear();
        QString failure;
        EXPECT_EQ(run(&failure), QString()) << query;
        // Only the message up to its first colon is compared, because the reason that follows
        // differs from query to query.
        EXPECT_TRUE(failure.startsWith(GetMessage(1212, {QStringLiteral("x")}).section(QLatin1Char(':'), 0, 0))) << query;
        EXPECT_EQ(logLines_.size(), 1) << query;
    }
    // Still finding the amount 5 rules out both the DELETEs and the UPDATE to 0.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM O_APOD WHERE AMMOUNT = 5")).toInt(), 1);
    EXPECT_TRUE(scrapExports().isEmpty());
}

}  // namespace
