/*
 * Condenses dated income and expense records into one printed row per month, a row of totals and a
 * chart. The records themselves are never printed: they only feed the sums in the month's footer
 * and the report footer. The Month formula drives both the grouping and the chart's categories,
 * and the Difference formula feeds both difference sums.
 */
#include "reports/CR_O_General1.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Money;
using platform::Variant;

namespace {

// Reads an amount and takes a null or empty field as zero, so that a record with only one of the
// two amounts can still be subtracted.
Money amountOf(const RowContext &c, const char *field)
{
    const Variant v = c.field(QString::fromLatin1(field));
    return v.isNull() || v.isEmpty() ? Money() : v.toMoney();
}

}  // namespace

std::unique_ptr<Report> CR_O_General1Create()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_O_General1"));
    r->setTitle(QStringLiteral("Γενική Οικονομική Εικόνα"));
    const int W = ReportFrameWidth(*r);
    // Each column starts 200 after the end of the one before: income at 3000, expenses at 5400,
    // the difference at 7800, ending at 10000.
    const int amountW = 2200, monthX = 300, incomeX = 3000, expenseX = incomeX + amountW + 200,
              diffX = expenseX + amountW + 200;
    ReportFrameAdd(*r,
                   {{QStringLiteral("hdrMonth"), QStringLiteral("Μήνας"), monthX, 2000, false},
                    {QStringLiteral("hdrIncome"), QStringLiteral("Έσοδα"), incomeX, amountW, true},
                    {QStringLiteral("hdrExpense"), QStringLiteral("Έξοδα"), expenseX, amountW, true},
                    {QStringLiteral("hdrDifference"), QStringLiteral("Διαφορά"), diffX, amountW, true}},
                   QString::fromLatin1(kGeneralSubtitleObject));
    Section &rh = r->reportHeader();
    rh.setHeight(380);
    rh.addText(QString::fromLatin1(kGeneralSchoolObject), QString(), QRect(0, 0, W, 320)).setPointSize(11).setBold(true);

    // The year is part of the text, so that March of two years makes two groups. As text 01/2024
    // sorts before 12/2023, so the months depend on the records coming in date order and not on
    // sorting this value.
    r->setFormula(QStringLiteral("Month"), [](const RowContext &c) {
        return Variant(c.field(QStringLiteral("DATE")).toDate().toString(QStringLiteral("MM/yyyy")));
    });
    // Worked out per record and summed later. A record with ESODA 500 and no EJODA gives 500, one
    // with EJODA 200 alone gives -200, and together they add 300 to their month.
    r->setFormula(QStringLiteral("Difference"), [](const RowContext &c) {
        return Variant(amountOf(c, "ESODA") - amountOf(c, "EJODA"));
    });
    r->addGroup(ValueRef::formula(QStringLiteral("Month")));
    r->groupHeader(0).setHeight(0);
    r->groupHeader(0).setSuppressed(true);
    r->details().setHeight(0);
    r->details().setSuppressed(true);

    const std::pair<const char *, int> columns[] = {{"ESODA", incomeX}, {"EJODA", expenseX}};
    Section &month = r->groupFooter(0);
    month.setHeight(280);
    month.addFormula(QStringLiteral("fldMonth"), QStringLiteral("Month"), QRect(monthX, 0, 2000, 260));
    Section &rf = r->reportFooter();
    // Has to hold the totals and the chart below them, which runs from 600 to 5200.
    rf.setHeight(5300);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 40, W, 15), 15);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Σύνολα"), QRect(monthX, 120, 2000, 280)).setBold(true);
    // Places the month's sum and the overall sum of a field at the same left edge, under the
    // heading of that column.
    for (const auto &[field, left] : columns) {
        const QString f = QString::fromLatin1(field);
        month.addSummary(QStringLiteral("sumMonth") + f, SummaryOp::Sum, ValueRef::field(f), QRect(left, 0, amountW, 260))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight);
        rf.addSummary(QStringLiteral("sumTotal") + f, SummaryOp::Sum, ValueRef::field(f), QRect(left, 120, amountW, 280))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setBold(true);
    }
    month.addSummary(QStringLiteral("sumMonthDifference"), SummaryOp::Sum, ValueRef::formula(QStringLiteral("Difference")),
                     QRect(diffX, 0, amountW, 260))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    rf.addSummary(QStringLiteral("sumTotalDifference"), SummaryOp::Sum, ValueRef::formula(QStringLiteral("Difference")),
                  QRect(diffX, 120, amountW, 280))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);

    ChartSpec chart;
    // Uses the grouping formula again, so each category of the chart matches one printed month.
    chart.category = ValueRef::formula(QStringLiteral("Month"));
    chart.series.emplace_back(QStringLiteral("Έσοδα"), ValueRef::field(QStringLiteral("ESODA")), SummaryOp::Sum, QColor(0x2e, 0x7d, 0x32));
    chart.series.emplace_back(QStringLiteral("Έξοδα"), ValueRef::field(QStringLiteral("EJODA")), SummaryOp::Sum, QColor(0xc6, 0x28, 0x28));
    chart.title = QStringLiteral("Έσοδα και έξοδα ανά μήνα");
    rf.addChart(QString::fromLatin1(kGeneralChartObject), chart, QRect(0, 600, W, 4600));
    return r;
}

}  // namespace varto
