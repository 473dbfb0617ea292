/*
 * Builds a list of charges with date, reason and balance, grouped by a field that is chosen at run
 * time. The group is tied to a formula name rather than to a field, and CR_O_Estimate1OrderSet
 * supplies the formula behind that name. Create calls it once with the placeholder word, and a
 * later call on the same report changes the grouping without rebuilding any section.
 */
#include "reports/CR_O_Estimate1.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;

namespace {

const QString kOrderFormula = QStringLiteral("Order");

}  // namespace

std::unique_ptr<Report> CR_O_Estimate1Create()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_O_Estimate1"));
    r->setTitle(QStringLiteral("Πρόβλεψη Εσόδων"));
    const int W = ReportFrameWidth(*r);
    const int dateW = 1500, amountW = 1900;
    // The reason column takes what the other two leave, less two gaps of 120. With W = 10000 it
    // starts at 1620 and is 6360 wide, so it ends at 7980, and the balance starts at 8100.
    ReportFrameAdd(*r, {{QStringLiteral("hdrDate"), QStringLiteral("Ημερομηνία"), 0, dateW, false},
                        {QStringLiteral("hdrReason"), QStringLiteral("Αιτία"), dateW + 120, W - dateW - amountW - 240, false},
                        {QStringLiteral("hdrBalance"), QStringLiteral("Υπόλοιπο"), W - amountW, amountW, true}});

    Section &d = r->details();
    d.setHeight(260);
    d.addField(QStringLiteral("fldDate"), QStringLiteral("HMER_XRE"), QRect(0, 0, dateW, 250))
        .setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
    d.addField(QStringLiteral("fldReason"), QStringLiteral("AITIA"), QRect(dateW + 120, 0, W - dateW - amountW - 240, 250));
    d.addField(QStringLiteral("fldBalance"), QStringLiteral("YPOLOIPO"), QRect(W - amountW, 0, amountW, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);

    // One group per value of the ordering field, in its order, closed by its subtotal.
    r->addGroup(ValueRef::formula(kOrderFormula), Group::Order::Ascending);
    // No heading is printed for a group; its lines are followed only by the subtotal in the
    // footer.
    r->groupHeader(0).setHeight(0);
    Section &gf = r->groupFooter(0);
    gf.setHeight(330);
    gf.addLine(QStringLiteral("lnGroup"), QRect(W - amountW, 20, amountW, 10), 10);
    gf.addSummary(QStringLiteral("sumGroup"), SummaryOp::Sum, ValueRef::field(QStringLiteral("YPOLOIPO")),
                  QRect(W - amountW, 50, amountW, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    CR_O_Estimate1OrderSet(*r, QString::fromLatin1(kEstimateOrderWord));

    Section &rf = r->reportFooter();
    rf.setHeight(500);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Σύνολο προβλεπόμενων εσόδων"), QRect(0, 150, 5000, 280)).setBold(true);
    // Starts 600 further left than the balance column to leave room for a longer bold sum, yet
    // still ends at W, so the figures stay aligned on the right.
    rf.addSummary(QStringLiteral("sumTotal"), SummaryOp::Sum, ValueRef::field(QStringLiteral("YPOLOIPO")),
                  QRect(W - amountW - 600, 150, amountW + 600, 280))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);
    return r;
}

// Gives the ordering formula a new body that returns the value of the named field for each record.
void CR_O_Estimate1OrderSet(Report &report, const QString &formulaText)
{
    const QString field = formulaText.trimmed();
    // The name is captured by value because the formula runs long after this call has returned.
    // With a blank text every record gets the same empty value, so nothing splits the list into
    // groups.
    report.setFormula(kOrderFormula, [field](const RowContext &c) {
        return field.isEmpty() ? platform::Variant() : c.field(field);
    });
}

}  // namespace varto
