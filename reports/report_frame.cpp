/*
 * Places the fixed parts of a report page in twips, from the left margin across the printable
 * width. The header is stacked downwards with a running offset, then the same call adds the
 * footer, which can also be added alone. The width is read at the time of the call, so page size
 * and margins must be set beforehand.
 */
#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;

QString ReportFieldText(const RowContext &c, const char *field)
{
    const platform::Variant v = c.field(QString::fromLatin1(field));
    return v.isNull() || v.isEmpty() ? QString() : v.toString().trimmed();
}

int ReportFrameWidth(const Report &report)
{
    return report.pageSizeTwips().width() - report.margins().left() - report.margins().right();
}

void ReportFrameAdd(Report &report, const QList<ReportColumn> &columns, const QString &subtitleObject)
{
    const int W = ReportFrameWidth(report);
    Section &ph = report.pageHeader();
    int y = 0;
    ph.addSpecial(QStringLiteral("txtTitle"), SpecialField::ReportTitle, QRect(0, y, W, 420)).setPointSize(14).setBold(true);
    y += 460;
    if (!subtitleObject.isEmpty()) {
        ph.addText(subtitleObject, QString(), QRect(0, y, W, 280)).setPointSize(10);
        y += 340;
    }
    y += 60;
    for (const ReportColumn &c : columns) {
        ReportObject &o = ph.addText(c.name, c.caption, QRect(c.left, y, c.width, 260)).setBold(true);
        if (c.right)
            o.setAlignment(Qt::AlignRight);
    }
    y += 280;
    ph.addLine(QStringLiteral("lnHeader"), QRect(0, y, W, 15), 15);
    // The height follows from the stacking: without a subtitle the headings start at 520, the rule
    // at 800 and the height is 880; a subtitle moves each down by 340.
    ph.setHeight(y + 80);
    ReportFooterAdd(report);
}

void ReportFooterAdd(Report &report)
{
    const int W = ReportFrameWidth(report);
    Section &pf = report.pageFooter();
    pf.setHeight(330);
    pf.addSpecial(QStringLiteral("txtPrinted"), SpecialField::PrintDate, QRect(0, 40, 2400, 250)).setPointSize(8);
    // Ends at the right margin; the two footer boxes stay apart while the width is at least 4800.
    pf.addSpecial(QStringLiteral("txtPage"), SpecialField::PageNofM, QRect(W - 2400, 40, 2400, 250))
        .setText(QStringLiteral("Σελίδα %1 από %2"))
        .setPointSize(8)
        .setAlignment(Qt::AlignRight);
}

}  // namespace varto
