// The general financial picture: the period and the on-credit rule reaching stored text 58, the
// months of the chart, and the window's print read back from its PDF.
#include "accounting/financial_picture.h"
#include "accounting/frmO_Genika.h"

#include "core/settings.h"
#include "financial_reports_fixture.h"
#include "lib/db_access.h"
#include "platform/base/dates.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "support/test_pictures.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace financialtest;

namespace {

// The rows are chosen so that each rule of the picture changes a sum: the period's two ends,
// credit, expense, cancelled and deleted. A wrong total therefore points to the rule that failed.
class FinancialPicture : public FinancialReportsTest {
protected:
    void SetUp() override
    {
        // The base makes the data folder and its branch database, which the inserts below write
        // to, so it has to run first.
        FinancialReportsTest::SetUp();
        document("2012-09-15", 100);
        document("2012-10-03", 50, false, /*onCredit*/ true);
        document("2012-10-20", 30, /*expense*/ true);
        document("2012-11-01", 999, false, false, /*cancelled*/ true);
        document("2012-11-02", 888, false, false, false, /*deleted*/ true);
        // The two amounts of 7 lie one day before and one day after the period 1/9/2012 to
        // 31/8/2013. A period that reached a day too far at either end would show as a total off
        // by 7.
        document("2012-08-31", 7);
        document("2013-09-01", 7);
        // Falls on the last day itself, so the end date must count as part of the period.
        document("2013-08-31", 20);
    }
    static void document(const char *date, double amount, bool expense = false, bool onCredit = false, bool cancelled = false,
                         bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO O_APOD (DATE, AMMOUNT, EXPENSE, ONCREDIT, CANCELED, DELETED) VALUES (?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(date), amount, expense, onCredit, cancelled, deleted});
    }
    // Runs the query for the school year 2012-2013 against the branch database and adds up its
    // rows, giving {income, expenses}. The sums do not depend on how the query groups its rows.
    static std::pair<double, double> totals(bool onCredit)
    {
        const BoundSql q = FinancialPictureSql(QDate(2012, 9, 1), QDate(2013, 8, 31), onCredit);
        platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
        double income = 0, expenses = 0;
        for (auto rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params); !rs.eof(); rs.moveNext()) {
            income += rs.value(QStringLiteral("ESODA")).toDouble();
            expenses += rs.value(QStringLiteral("EJODA")).toDouble();
        }
        return {income, expenses};
    }

    // As a member it is constructed before SetUp runs and lasts until the fixture is destroyed, so
    // the windows of these tests see 31/8/2013 as today.
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2013, 8, 31), QTime(10, 0))};
};

TEST_F(FinancialPicture, PeriodAndOnCreditRuleReachTheStoredText)
{
    const BoundSql q = FinancialPictureSql(QDate(2012, 9, 1), QDate(2013, 8, 31), false);
    // An ASSERT, because the next lines index both parameters.
    ASSERT_EQ(q.params.size(), 2);
    EXPECT_EQ(platform::isoDateTimeText(q.params[0].toDateTime()), QStringLiteral("2012-09-01"));
    EXPECT_EQ(platform::isoDateTimeText(q.params[1].toDateTime()), QStringLiteral("2013-08-31"));
    // The credit rule is written into the SQL text and is not bound, which is why two dates are
    // the whole parameter list.
    EXPECT_TRUE(q.sql.contains(QStringLiteral(" AND (NOT O_APOD.ONCREDIT) ")));
    EXPECT_EQ(FinancialPictureHeading(QDate(2012, 9, 1), QDate(2013, 8, 31)),
              QStringLiteral("Γενική Οικονομική Εικόνα 01/09/2012 - 31/08/2013"));

    // Income is 100 + 20 = 120; the 50 on credit stays out. The expense of 30 is counted apart and
    // not subtracted.
    EXPECT_EQ(totals(false), std::make_pair(120.0, 30.0)) << "the receipt on credit, the cancelled, deleted and outside ones left out";
    // Now 100 + 50 + 20 = 170, with the expenses unchanged.
    EXPECT_EQ(totals(true), std::make_pair(170.0, 30.0)) << "the receipt on credit counts as income";
}

TEST_F(FinancialPicture, ChartHoldsEachMonthsIncomeAndExpenses)
{
    const BoundSql q = FinancialPictureSql(QDate(2012, 9, 1), QDate(2013, 8, 31), true);
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    auto rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params);
    const platform::report::RecordsetSource records(rs);
    const auto doc = platform::report::layoutReport(FinancialPictureReport(QStringLiteral("x")), &records);
    ASSERT_EQ(doc->charts.size(), 1u);
    const platform::report::ChartData &chart = doc->charts[0];
    // A month without counted documents gets no category: November 2012 has just a cancelled and a
    // deleted one, so the axis goes from 10/2012 straight to 08/2013.
    EXPECT_EQ(chart.categories, (QStringList{QStringLiteral("09/2012"), QStringLiteral("10/2012"), QStringLiteral("08/2013")}));
    EXPECT_EQ(chart.seriesLabels, (QStringList{QStringLiteral("Έσοδα"), QStringLiteral("Έξοδα")}));
    // One inner list for each series, in the order of the labels, with one value per month.
    // October, at index 1, has 50 of income and 30 of expenses; a month without expenses holds 0,
    // so both lists stay as long as the categories.
    EXPECT_EQ(chart.values, (std::vector<std::vector<double>>{{100, 50, 20}, {0, 30, 0}}));
}

TEST_F(FinancialPicture, WindowPrintsTheHeadedPictureWithMonthsLegendAndTotals)
{
    // Stored before the window is made, so the print counts the receipt on credit. Without it the
    // income would be 120 and not 170.
    SettingPut(QStringLiteral("IncludeOnCreditInCash"), Variant(true));
    // Replaces the 2024 start set by the shared fixture, under which none of these documents would
    // fall in the period.
    State().SchoolYearStart = Variant(QDate(2012, 9, 1));
    frmO_Genika f;
    f.show();
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.DTPicker1[0]->date(), QDate(2012, 9, 1));
    EXPECT_EQ(f.DTPicker1[1]->date(), QDate(2013, 8, 31));
    testsupport::saveTestPicture(&f, QStringLiteral("frmO_Genika"));
    const QString text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_EQ(caption_, QStringLiteral("Γενική οικονομική εικόνα"));
    // The amounts are printed with a decimal comma; 140,00 is the balance, 170 - 30.
    for (const char *expected : {"Γενική Οικονομική Εικόνα 01/09/2012 - 31/08/2013", "Ωδείο Κέντρου", "09/2012", "10/2012",
                                 "08/2013", "Έσοδα", "Έξοδα", "170,00", "30,00", "140,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
}

}  // namespace
