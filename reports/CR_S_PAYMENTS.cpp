/*
 * Builds a payments history with two nested groups: the year outside, the document inside it, and
 * the document's lines as details. A document's date, number, marks and full amount print once in
 * its group header, while each line prints its own amount in a separate column. Year and grand
 * totals add the lines through the formula Counted, which leaves out cancelled documents. The
 * student's line under the title is a text object the caller fills by name.
 */
#include "reports/CR_S_PAYMENTS.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

// Reads a yes/no field, taking null and empty as no before any conversion is tried.
bool isSet(const RowContext &c, const char *field)
{
    const Variant v = c.field(QString::fromLatin1(field));
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

}  // namespace

std::unique_ptr<Report> CR_S_PAYMENTSCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_S_PAYMENTS"));
    r->setTitle(QStringLiteral("Ιστορικό πληρωμών"));
    const int W = ReportFrameWidth(*r);
    const int dateW = 1300, numberW = 1600, amountW = 1500, commentW = 1400;
    // The reason takes the rest of the width; 200 is the five gaps of 40 between six columns. With
    // W = 11000 it gets 11000 - 1300 - 1600 - 1400 - 3000 - 200 = 3500.
    const int reasonW = W - dateW - numberW - commentW - 2 * amountW - 200;
    // The 80 covers the two gaps before the reason. In the same example the edges are 2980, 6520
    // and 7960; the line amounts end at 9460, one gap before the document amounts, which are
    // placed from the right edge at 9500.
    const int reasonX = dateW + numberW + 80, commentX = reasonX + reasonW + 40, lineX = commentX + commentW + 40;
    ReportFrameAdd(*r,
                   {{QStringLiteral("hdrDate"), QStringLiteral("Ημερομηνία"), 0, dateW, false},
                    {QStringLiteral("hdrNumber"), QStringLiteral("Παραστατικό"), dateW + 40, numberW, false},
                    {QStringLiteral("hdrReason"), QStringLiteral("Αιτία"), reasonX, reasonW, false},
                    {QStringLiteral("hdrComment"), QStringLiteral("Σχόλιο"), commentX, commentW, false},
                    {QStringLiteral("hdrLine"), QStringLiteral("Ποσό γραμμής"), lineX, amountW, true},
                    {QStringLiteral("hdrAmount"), QStringLiteral("Ποσό παραστατικού"), W - amountW, amountW, true}},
                   QString::fromLatin1(kPaymentsStudent));

    // What a line counts for: nothing on a cancelled document.
    r->setFormula(QStringLiteral("Counted"), [](const RowContext &c) {
        // Both totals sum this formula, while the printed amounts come straight from the record.
        // With a line of 80 and a cancelled line of 50, both amounts are shown and the total is
        // 80. Being on credit does not exclude a line.
        return isSet(c, "CANCELED") ? Variant(0) : c.field(QStringLiteral("LINE_AMMOUNT"));
    });
    r->setFormula(QStringLiteral("Marks"), [](const RowContext &c) {
        QStringList marks;
        if (isSet(c, "ONCREDIT"))
            marks.append(QStringLiteral("Επί πιστώσει"));
        if (isSet(c, "CANCELED"))
            marks.append(QStringLiteral("ΑΚΥΡΩΜΕΝΟ"));
        // A document with both marks shows them separated by a comma; one with neither gives an
        // empty text.
        return Variant(marks.join(QStringLiteral(", ")));
    });

    // Groups are numbered in the order they are added, so the year is 0 and the document added
    // further down is 1. Swapping the two calls would turn the nesting round and mismatch the
    // indexes used for headers and footers.
    r->addGroup(ValueRef::field(QStringLiteral("YEAR")));
    Section &yh = r->groupHeader(0);
    yh.setHeight(360);
    yh.addText(QStringLiteral("txtYear"), QStringLiteral("Έτος"), QRect(0, 60, 700, 280)).setBold(true).setPointSize(11);
    yh.addField(QStringLiteral("fldYear"), QStringLiteral("YEAR"), QRect(700, 60, 1200, 280)).setBold(true).setPointSize(11);
    Section &yf = r->groupFooter(0);
    yf.setHeight(380);
    yf.addLine(QStringLiteral("lnYear"), QRect(lineX, 30, W - lineX, 10), 10);
    yf.addText(QStringLiteral("txtYearTotal"), QStringLiteral("Σύνολο έτους"), QRect(reasonX, 70, reasonW, 260)).setBold(true);
    // Sums line by line and not by AMMOUNT, which belongs to the whole document and would be added
    // once for each of its lines.
    yf.addSummary(QStringLiteral("sumYear"), SummaryOp::Sum, ValueRef::formula(QStringLiteral("Counted")),
                  QRect(lineX, 70, amountW, 260))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);

    // The document, then its lines.
    r->addGroup(ValueRef::field(QStringLiteral("ID")));
    Section &dh = r->groupHeader(1);
    dh.setHeight(270);
    dh.addField(QStringLiteral("fldDate"), QStringLiteral("DATE"), QRect(0, 0, dateW, 260))
        .setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
    dh.addField(QStringLiteral("fldNumber"), QStringLiteral("AR_APOD"), QRect(dateW + 40, 0, numberW, 260));
    // The marks stretch over the reason and comment columns, which are free in this row because
    // those fields belong to the detail lines.
    dh.addFormula(QStringLiteral("fldMarks"), QStringLiteral("Marks"), QRect(reasonX, 0, reasonW + commentW, 260));
    dh.addField(QStringLiteral("fldAmount"), QStringLiteral("AMMOUNT"), QRect(W - amountW, 0, amountW, 260))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);
    // A document has no total of its own, as its amount already stands in the header, so the
    // footer takes no space.
    r->groupFooter(1).setHeight(0);

    Section &d = r->details();
    d.setHeight(250);
    d.addField(QStringLiteral("fldReason"), QStringLiteral("AITIA"), QRect(reasonX, 0, reasonW, 240)).setPointSize(8);
    d.addField(QStringLiteral("fldComment"), QStringLiteral("COMMENT"), QRect(commentX, 0, commentW, 240)).setPointSize(8);
    // Shows the stored amount even on a cancelled document; only the sums go through Counted.
    d.addField(QStringLiteral("fldLine"), QStringLiteral("LINE_AMMOUNT"), QRect(lineX, 0, amountW, 240))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setPointSize(8);

    Section &rf = r->reportFooter();
    rf.setHeight(500);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Σύνολο εισπράξεων"), QRect(reasonX, 150, reasonW, 280)).setBold(true);
    // The same formula as the year totals, so the grand total equals their sum.
    rf.addSummary(QStringLiteral("sumTotal"), SummaryOp::Sum, ValueRef::formula(QStringLiteral("Counted")),
                  QRect(lineX, 150, amountW, 280))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);
    return r;
}

}  // namespace varto
