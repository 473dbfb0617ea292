/*
 * Lays out a grouped list with totals from a definition of columns and groups. CashListCreate
 * first settles the widths and left edges of the columns, and the headings, details, group footers
 * and grand totals then use those same edges, so that amounts stand under each other. Group
 * headers are formulas named by level, which the footers' captions and the chart build on.
 * CashListTextsSet works on the finished report and finds its parts by name.
 */
#include "reports/cash_list_layout.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

// Space in twips after each column, and between the totals' caption and the first amount.
constexpr int kGap = 60;

// Text columns get the default Format.
Format formatOf(CashListColumn::Kind kind)
{
    return kind == CashListColumn::Amount ? Format::money()
                                          : kind == CashListColumn::Date ? Format::date(QStringLiteral("dd/MM/yyyy"))
                                                                         : Format();
}

// The totals of the amount columns, under their columns, with the caption before the first.
void totalsAdd(Section &s, const QString &prefix, const QList<CashListColumn> &columns, const QList<int> &lefts,
               const QString &caption, const Formula &captionText, int top)
{
    // The caption may fill the space up to the first amount column. With a date 1000 wide, a text
    // 3000 wide and then an amount, the lefts are 0, 1060 and 4120, so the caption is 4060 wide.
    // Without an amount column it stops at the last column's left, and without columns it is 0.
    const int captionWidth = [&] {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].kind == CashListColumn::Amount)
                return lefts[i] - kGap;
        return lefts.isEmpty() ? 0 : lefts.last();
    }();
    // A group's caption changes with its rows and so has to be a formula, registered under the
    // name that the object then uses. The grand total passes an empty Formula and gets the fixed
    // text.
    if (captionText) {
        s.report()->setFormula(prefix + QStringLiteral("Caption"), captionText);
        s.addFormula(prefix + QStringLiteral("Caption"), prefix + QStringLiteral("Caption"),
                     QRect(0, top, captionWidth, 260))
            .setBold(true);
    } else {
        s.addText(prefix + QStringLiteral("Caption"), caption, QRect(0, top, captionWidth, 260)).setBold(true);
    }
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].kind != CashListColumn::Amount)
            continue;
        // The prefix keeps the names apart when the same field is summed in several footers, such
        // as "G0Sum" and "Total" before the field's name.
        s.addSummary(prefix + QString::fromLatin1(columns[i].field), SummaryOp::Sum,
                     ValueRef::field(QString::fromLatin1(columns[i].field)), QRect(lefts[i], top, columns[i].width, 260))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setBold(true);
    }
}

}  // namespace

std::unique_ptr<Report> CashListCreate(const CashListDefinition &d)
{
    auto r = std::make_unique<Report>(QString::fromLatin1(d.name));
    r->setTitle(d.title);
    r->setPageSize(QPageSize::A4);
    r->setOrientation(d.orientation);
    QFont font = r->defaultFont();
    font.setPointSizeF(8.5);
    r->setDefaultFont(font);
    const int W = ReportFrameWidth(*r);

    // The columns share the width: the text columns take what the fixed ones leave.
    int fixed = 0, flexible = 0;
    for (const CashListColumn &c : d.columns) {
        if (c.width > 0)
            fixed += c.width + kGap;
        else
            ++flexible;
    }
    // With W = 10000, fixed columns of 1000 and 1300 and two flexible ones, fixed is 2420 and each
    // flexible column gets 7580 / 2 - 60 = 3730. A flexible column is not made narrower than 600,
    // and having none avoids a division by zero.
    const int flexWidth = flexible ? std::max(600, (W - fixed) / flexible - kGap) : 0;
    // The definition is const, so the computed widths go into this copy. Code further down must
    // read columns, not d.columns, where flexible widths are still zero or less.
    QList<CashListColumn> columns = d.columns;
    QList<int> lefts;
    QList<ReportColumn> headings;
    int x = 0;
    for (CashListColumn &c : columns) {
        if (c.width <= 0)
            c.width = flexWidth;
        lefts.append(x);
        headings.append({QStringLiteral("hdr") + QString::fromLatin1(c.field), c.caption, x, c.width,
                         c.kind == CashListColumn::Amount});
        x += c.width + kGap;
    }
    ReportFrameAdd(*r, headings, QString::fromLatin1(kCashListPeriod));

    for (int level = 0; level < d.groups.size(); ++level) {
        const CashListGroup &g = d.groups[level];
        // Groups are added outermost first, so the loop's level is also the index for groupHeader
        // and groupFooter.
        r->addGroup(ValueRef::field(QString::fromLatin1(g.key)));
        const QString tag = QStringLiteral("G%1").arg(level);
        r->setFormula(tag + QStringLiteral("Header"), g.header);
        Section &gh = r->groupHeader(level);
        gh.setHeight(300);
        gh.addFormula(tag + QStringLiteral("Header"), tag + QStringLiteral("Header"), QRect(0, 30, W, 260))
            .setBold(true)
            .setPointSize(level == 0 ? 10 : 9);
        Section &gf = r->groupFooter(level);
        gf.setHeight(360);
        gf.addLine(tag + QStringLiteral("Rule"), QRect(W / 2, 20, W / 2, 10), 10);
        // The caption formula runs after this function has returned, when the definition may be
        // gone, so it captures copies. It joins the total's caption, a space and the header's own
        // text for the row.
        const Formula header = g.header;
        const QString caption = g.totalCaption;
        totalsAdd(gf, tag + QStringLiteral("Sum"), columns, lefts, QString(),
                  [header, caption](const RowContext &c) {
                      return Variant(caption + QStringLiteral(" ") + header(c).toString());
                  },
                  60);
    }

    Section &details = r->details();
    details.setHeight(250);
    for (int i = 0; i < columns.size(); ++i) {
        const CashListColumn &c = columns[i];
        ReportObject &o = details.addField(QStringLiteral("fld") + QString::fromLatin1(c.field), QString::fromLatin1(c.field),
                                           QRect(lefts[i], 0, c.width, 240));
        o.setFormat(formatOf(c.kind));
        if (c.kind == CashListColumn::Amount)
            o.setAlignment(Qt::AlignRight);
    }

    Section &rf = r->reportFooter();
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    totalsAdd(rf, QStringLiteral("Total"), columns, lefts, QStringLiteral("Γενικό σύνολο"), {}, 140);
    int height = 500;
    // The chart needs a group for its categories and an amount for its series; if either is
    // absent, the footer keeps its low height.
    if (d.chart && !d.groups.isEmpty()) {
        const CashListColumn *amount = nullptr;
        for (const CashListColumn &c : columns)
            if (c.kind == CashListColumn::Amount && !amount)
                amount = &c;
        if (amount) {
            ChartSpec chart;
            // This is the formula registered above for the outermost group (level 0); the two
            // names must stay the same.
            chart.category = ValueRef::formula(QStringLiteral("G0Header"));
            chart.series.push_back(ChartSeries(amount->caption, ValueRef::field(QString::fromLatin1(amount->field))));
            chart.title = amount->caption;
            rf.addChart(QStringLiteral("chtTotals"), chart, QRect(0, 560, W, 3600));
            // The chart ends at 560 + 3600 = 4160, inside the 4300.
            height = 4300;
        }
    }
    rf.setHeight(height);
    return r;
}

void CashListTextsSet(Report &report, const QString &title, const QString &period, bool brief, bool myData)
{
    report.setTitle(title);
    if (ReportObject *o = report.object(QString::fromLatin1(kCashListPeriod)))
        o->setText(period);
    // Set in both directions, so a report used for a brief print shows its lines again in the next
    // full one. Group and grand totals are not touched.
    report.details().setSuppressed(brief);
    if (Section *s = report.section(QString::fromLatin1(kCashListMyData)))
        s->setSuppressed(!myData);
}

}  // namespace varto
