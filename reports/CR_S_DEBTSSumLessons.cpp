/*
 * Builds a student's charge card with one detail line per record and no groups. The column edges
 * are worked out once and reused by headings, fields and totals. The balance is not a record
 * field: a named formula computes it from the net charge and the payments, and both the detail
 * line and the footer use that formula. The student number and the lessons are plain text objects,
 * filled by name from outside after the report is created, while the other header lines are
 * formulas over the record.
 */
#include "reports/CR_S_DEBTSSumLessons.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Money;
using platform::Variant;

namespace {

// Reads an amount for arithmetic. A null or empty value gives a default Money instead of being
// converted, so a reason without payments can still take part in the balance.
Money money(const RowContext &c, const char *field)
{
    const Variant v = c.field(QString::fromLatin1(field));
    return v.isNull() || v.isEmpty() ? Money() : v.toMoney();
}

}  // namespace

// Formulas are registered before the objects that name them, and ownership of the finished report
// passes to the caller.
std::unique_ptr<Report> CR_S_DEBTSSumLessonsCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_S_DEBTSSumLessons"));
    r->setTitle(QStringLiteral("Καρτέλα χρεώσεων σπουδαστή"));
    const int W = ReportFrameWidth(*r);
    const int orderW = 500, amountW = 1300, discountW = 900;
    // The reason column is the flexible one: 240 stands for the six gaps of 40 between seven
    // columns. With W = 11000 it gets 11000 - 500 - 900 - 5200 - 240 = 4160, and the balance
    // column then ends exactly at 11000.
    const int reasonW = W - orderW - discountW - 4 * amountW - 240;
    const int reasonX = orderW + 40, grossX = reasonX + reasonW + 40, discountX = grossX + amountW + 40,
              netX = discountX + discountW + 40, paidX = netX + amountW + 40, balanceX = paidX + amountW + 40;
    ReportFrameAdd(*r, {{QStringLiteral("hdrOrder"), QStringLiteral("Α/Α"), 0, orderW, false},
                        {QStringLiteral("hdrReason"), QStringLiteral("Αιτία"), reasonX, reasonW, false},
                        {QStringLiteral("hdrGross"), QStringLiteral("Προ έκπτωσης"), grossX, amountW, true},
                        {QStringLiteral("hdrDiscount"), QStringLiteral("Έκπτ. %"), discountX, discountW, true},
                        {QStringLiteral("hdrNet"), QStringLiteral("Χρεώσεις"), netX, amountW, true},
                        {QStringLiteral("hdrPaid"), QStringLiteral("Εισπράξεις"), paidX, amountW, true},
                        {QStringLiteral("hdrBalance"), QStringLiteral("Υπόλοιπο"), balanceX, amountW, true}});

    r->setFormula(QStringLiteral("Student"), [](const RowContext &c) {
        return Variant(ReportFieldText(c, "EPVNYMO") + QLatin1Char(' ') + ReportFieldText(c, "ONOMA") + QStringLiteral(" (") + ReportFieldText(c, "PATRVNYMO") +
                       QStringLiteral(")"));
    });
    r->setFormula(QStringLiteral("Payer"), [](const RowContext &c) {
        QString p = QStringLiteral("Υπόχρεος: ") + ReportFieldText(c, "TaxObliged");
        // The tax office is printed only together with the tax number: when AFM is empty, DOY is
        // left out even if it has a value.
        const QString afm = ReportFieldText(c, "AFM");
        if (!afm.isEmpty())
            p += QStringLiteral(" - Α.Φ.Μ.: ") + afm + QLatin1Char(' ') + ReportFieldText(c, "DOY");
        // The trim drops the space left at the end when DOY is empty, or when the caption has no
        // name after it.
        return Variant(p.trimmed());
    });
    r->setFormula(QStringLiteral("Contact"), [](const RowContext &c) {
        QString s = ReportFieldText(c, "ADDRESS");
        const QString phone = ReportFieldText(c, "THLEFVNA");
        // The phone's caption is added only with a number, so it does not stand alone.
        if (!phone.isEmpty())
            s += QStringLiteral(" - Τηλ: ") + phone;
        return Variant(s);
    });
    r->setFormula(QStringLiteral("Balance"), [](const RowContext &c) {
        // Net charge less payments, so 300 charged and 120 paid gives 180. The charge before
        // discount plays no part, as XREVSEIS is the amount the student is charged.
        return Variant(money(c, "XREVSEIS") - money(c, "EISPRAXEIS"));
    });

    Section &rh = r->reportHeader();
    rh.setHeight(1300);
    rh.addText(QStringLiteral("txtAgmCaption"), QStringLiteral("Α.Γ.Μ."), QRect(W - 2500, 0, 900, 300));
    // A text object with no content of its own, unlike the record fields: it stays blank until the
    // caller sets it through kSumLessonsAgm. Changing that name breaks the caller's lookup.
    rh.addText(QString::fromLatin1(kSumLessonsAgm), QString(), QRect(W - 1600, 0, 1600, 300)).setBold(true);
    rh.addFormula(QStringLiteral("fldStudent"), QStringLiteral("Student"), QRect(0, 0, W - 2600, 300)).setBold(true).setPointSize(11);
    rh.addFormula(QStringLiteral("fldContact"), QStringLiteral("Contact"), QRect(0, 320, W, 280));
    rh.addFormula(QStringLiteral("fldPayer"), QStringLiteral("Payer"), QRect(0, 620, W, 280));
    rh.addText(QStringLiteral("txtLessonsCaption"), QStringLiteral("Μαθήματα:"), QRect(0, 940, 1200, 280)).setBold(true);
    // The default text holds Greek letters and so needs fromUtf8, whereas the object name is plain
    // ASCII. Growing is allowed because the list of lessons may need more than the one line of 280
    // reserved here; it is the last object of the section, so nothing beneath it is in the way.
    rh.addText(QString::fromLatin1(kSumLessonsLessons), QString::fromUtf8(kSumLessonsNoLessons), QRect(1200, 940, W - 1200, 280))
        .setCanGrow(true);

    Section &d = r->details();
    d.setHeight(260);
    d.addField(QStringLiteral("fldOrder"), QStringLiteral("DEBTORDER"), QRect(0, 0, orderW, 250));
    d.addField(QStringLiteral("fldReason"), QStringLiteral("AITIA"), QRect(reasonX, 0, reasonW, 250));
    d.addField(QStringLiteral("fldGross"), QStringLiteral("XREVSEISPROEKPT"), QRect(grossX, 0, amountW, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    // A mean percentage shown with two decimals. It has no entry among the totals below, since
    // adding up percentages of different charges would mean nothing.
    d.addField(QStringLiteral("fldDiscount"), QStringLiteral("AverageDiscount"), QRect(discountX, 0, discountW, 250))
        .setFormat(Format::number(2))
        .setAlignment(Qt::AlignRight);
    d.addField(QStringLiteral("fldNet"), QStringLiteral("XREVSEIS"), QRect(netX, 0, amountW, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    d.addField(QStringLiteral("fldPaid"), QStringLiteral("EISPRAXEIS"), QRect(paidX, 0, amountW, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    // Placed through the formula, not a field, so the line shows the same value that the footer
    // adds up.
    d.addFormula(QStringLiteral("fldBalance"), QStringLiteral("Balance"), QRect(balanceX, 0, amountW, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);

    Section &rf = r->reportFooter();
    rf.setHeight(500);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Σύνολα"), QRect(reasonX, 150, reasonW, 280)).setBold(true);
    // The pairs hold a ValueRef, not a field name, because the balance comes from a formula and
    // the other three from fields.
    const std::pair<ValueRef, int> sums[] = {{ValueRef::field(QStringLiteral("XREVSEISPROEKPT")), grossX},
                                             {ValueRef::field(QStringLiteral("XREVSEIS")), netX},
                                             {ValueRef::field(QStringLiteral("EISPRAXEIS")), paidX},
                                             {ValueRef::formula(QStringLiteral("Balance")), balanceX}};
    // The counter names the totals sumTotal1 to sumTotal4 in the order of the array: before
    // discount, net, paid, balance. Reordering or inserting an entry changes which name belongs to
    // which total.
    int i = 0;
    for (const auto &[source, left] : sums)
        rf.addSummary(QStringLiteral("sumTotal%1").arg(++i), SummaryOp::Sum, source, QRect(left, 150, amountW, 280))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setBold(true);
    return r;
}

}  // namespace varto
