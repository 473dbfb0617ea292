/*
 * Builds a student's charge statement in one pass: column geometry first, then headings, named
 * formulas, sections and sums. Headings, detail fields and sums take their left edges from the
 * same variables, which keeps each amount under its heading and each sum under its amounts.
 * Formulas are registered under a name, and the header objects refer to them by that name, so the
 * two strings must match. No data is read while building; the lambdas read their fields from the
 * row context they are given later.
 */
#include "reports/CR_S_DEBTS.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

// The caller owns the returned report. The Section references used below belong to that report and
// serve only while it is being built.
std::unique_ptr<Report> CR_S_DEBTSCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_S_DEBTS"));
    r->setTitle(QStringLiteral("Κατάσταση χρεώσεων-πιστώσεων σπουδαστή"));
    const int W = ReportFrameWidth(*r);
    const int dateW = 1100, amountW = 1200, docsW = 1500;
    // The reason column takes what the fixed columns leave; 240 is the six gaps of 40 between
    // seven columns. With W = 11000 it gets 11000 - 2200 - 3600 - 1500 - 240 = 3460. A new column
    // must be subtracted here with its gap, or the documents column runs past W.
    const int reasonW = W - 2 * dateW - 3 * amountW - docsW - 240;
    // Each left edge is the previous one plus that column's width plus 40. With a reason 3460 wide
    // the edges are 1140, 4640, 5880, 7120, 8360 and 9500, and the documents end at 11000.
    const int reasonX = dateW + 40, chargeX = reasonX + reasonW + 40, paidX = chargeX + amountW + 40,
              balanceX = paidX + amountW + 40, paidOnX = balanceX + amountW + 40, docsX = paidOnX + dateW + 40;
    ReportFrameAdd(*r, {{QStringLiteral("hdrDate"), QStringLiteral("Ημ. χρέωσης"), 0, dateW, false},
                        {QStringLiteral("hdrReason"), QStringLiteral("Αιτία"), reasonX, reasonW, false},
                        {QStringLiteral("hdrCharge"), QStringLiteral("Χρέωση"), chargeX, amountW, true},
                        {QStringLiteral("hdrPaid"), QStringLiteral("Πίστωση"), paidX, amountW, true},
                        {QStringLiteral("hdrBalance"), QStringLiteral("Υπόλοιπο"), balanceX, amountW, true},
                        {QStringLiteral("hdrPaidOn"), QStringLiteral("Ημ. πληρωμής"), paidOnX, dateW, false},
                        {QStringLiteral("hdrDocs"), QStringLiteral("Παραστατικά"), docsX, docsW, false}});

    // The student, once, above the charges.
    r->setFormula(QStringLiteral("Student"), [](const RowContext &c) {
        return Variant(ReportFieldText(c, "EPVNYMO") + QLatin1Char(' ') + ReportFieldText(c, "ONOMA") + QStringLiteral(" (") + ReportFieldText(c, "PATRVNYMO") +
                       QStringLiteral(")"));
    });
    r->setFormula(QStringLiteral("Address"), [](const RowContext &c) {
        QString a = ReportFieldText(c, "ODOS");
        // The trim matters when both fields are empty: the joined text is then a single space,
        // which would pass the test below and add a comma with nothing after it.
        const QString town = (ReportFieldText(c, "TK") + QLatin1Char(' ') + ReportFieldText(c, "POLH")).trimmed();
        // The comma needs a street before it: street "A 5" with town "111 B" gives "A 5, 111 B",
        // while the town alone gives "111 B".
        if (!town.isEmpty())
            a += (a.isEmpty() ? QString() : QStringLiteral(", ")) + town;
        const QString phone = ReportFieldText(c, "THLEFVNA");
        if (!phone.isEmpty())
            a += QStringLiteral(" - Τηλ: ") + phone;
        return Variant(a);
    });
    Section &rh = r->reportHeader();
    rh.setHeight(700);
    // The three objects of this row share the width without overlapping: the student ends at W -
    // 2500, where the caption starts, and the caption ends at W - 1600, where the number starts.
    rh.addFormula(QStringLiteral("fldStudent"), QStringLiteral("Student"), QRect(0, 0, W - 2500, 300)).setBold(true).setPointSize(11);
    rh.addText(QStringLiteral("txtAgm"), QStringLiteral("Α.Γ.Μ."), QRect(W - 2500, 0, 900, 300));
    rh.addField(QStringLiteral("fldAgm"), QStringLiteral("AGM"), QRect(W - 1600, 0, 1600, 300)).setFormat(Format::number(0)).setBold(true);
    rh.addFormula(QStringLiteral("fldAddress"), QStringLiteral("Address"), QRect(0, 320, W, 280));

    // The group has to exist before its header and footer are fetched; index 0 is this first and
    // only group.
    r->addGroup(ValueRef::field(QStringLiteral("MAUHMA")));
    Section &gh = r->groupHeader(0);
    gh.setHeight(330);
    gh.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(0, 50, W, 270)).setBold(true);
    Section &gf = r->groupFooter(0);
    gf.setHeight(360);
    // The rule runs from the left edge of the charges to the right edge of the balances, so it
    // covers just the three summed columns.
    gf.addLine(QStringLiteral("lnLesson"), QRect(chargeX, 20, balanceX + amountW - chargeX, 10), 10);
    gf.addText(QStringLiteral("txtLessonTotal"), QStringLiteral("Σύνολο μαθήματος"), QRect(reasonX, 60, reasonW, 260));
    // One table drives both footers, so a lesson's sum and the grand total of the same amount
    // share their field and left edge. The object names are built from the field, for example
    // sumLessonPISTVSH and sumTotalPISTVSH, so renaming a field here renames its sums too.
    const std::pair<const char *, int> sums[] = {{"NETAMOUNT", chargeX}, {"PISTVSH", paidX}, {"YPOLOIPO", balanceX}};
    Section &rf = r->reportFooter();
    rf.setHeight(500);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Γενικό σύνολο"), QRect(reasonX, 150, reasonW, 280)).setBold(true);
    for (const auto &[field, left] : sums) {
        const QString f = QString::fromLatin1(field);
        gf.addSummary(QStringLiteral("sumLesson") + f, SummaryOp::Sum, ValueRef::field(f), QRect(left, 60, amountW, 260))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight);
        rf.addSummary(QStringLiteral("sumTotal") + f, SummaryOp::Sum, ValueRef::field(f), QRect(left, 150, amountW, 280))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setBold(true);
    }

    Section &d = r->details();
    d.setHeight(250);
    d.addField(QStringLiteral("fldDate"), QStringLiteral("HMER_XRE"), QRect(0, 0, dateW, 240))
        .setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
    d.addField(QStringLiteral("fldReason"), QStringLiteral("AITIA"), QRect(reasonX, 0, reasonW, 240));
    d.addField(QStringLiteral("fldCharge"), QStringLiteral("NETAMOUNT"), QRect(chargeX, 0, amountW, 240))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    d.addField(QStringLiteral("fldPaid"), QStringLiteral("PISTVSH"), QRect(paidX, 0, amountW, 240))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    d.addField(QStringLiteral("fldBalance"), QStringLiteral("YPOLOIPO"), QRect(balanceX, 0, amountW, 240))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    d.addField(QStringLiteral("fldPaidOn"), QStringLiteral("HMER_PLHR"), QRect(paidOnX, 0, dateW, 240))
        .setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
    // The smaller letters let more document numbers fit in the fixed width.
    d.addField(QStringLiteral("fldDocs"), QStringLiteral("AR_APOD"), QRect(docsX, 0, docsW, 240)).setPointSize(7);
    return r;
}

}  // namespace varto
