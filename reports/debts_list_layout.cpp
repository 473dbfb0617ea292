/*
 * Holds the shared geometry of a debts list and the pieces drawn with it. DebtsListFrameAdd comes
 * first, because it works out the DebtColumns that DebtLinesAdd and DebtSumsAdd need to put lines
 * and sums under the headings. The amounts are tied to the record fields by name, and the lines
 * and the sums use the same three names.
 */
#include "reports/debts_list_layout.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;

DebtColumns DebtsListFrameAdd(Report &report, const QString &reportHeaderName, const QString &pageHeaderName,
                              const QString &pageFooterName)
{
    DebtColumns c;
    c.width = ReportFrameWidth(report);
    c.amountWidth = 1300;
    const int dateW = 1100;
    // Amounts are placed from the right edge and the reason takes what is left. For a width of
    // 10000, balance starts at 8700, paid at 7360, charge at 6020 and reason at 1460, which leaves
    // the reason 4500 wide. A wider amount column therefore narrows the reason by three times as
    // much.
    c.balance = c.width - c.amountWidth;
    c.paid = c.balance - c.amountWidth - 40;
    c.charge = c.paid - c.amountWidth - 40;
    c.date = 300;
    c.reason = c.date + dateW + 60;
    c.reasonWidth = c.charge - c.reason - 60;
    ReportFrameAdd(report,
                   {{QStringLiteral("hdrDate"), QStringLiteral("Λήξη"), c.date, dateW, false},
                    {QStringLiteral("hdrReason"), QStringLiteral("Αιτία"), c.reason, c.reasonWidth, false},
                    {QStringLiteral("hdrCharge"), QStringLiteral("Χρέωση"), c.charge, c.amountWidth, true},
                    {QStringLiteral("hdrPaid"), QStringLiteral("Πληρωμή"), c.paid, c.amountWidth, true},
                    {QStringLiteral("hdrBalance"), QStringLiteral("Υπόλοιπο"), c.balance, c.amountWidth, true}},
                   QString::fromLatin1(kDebtsPeriodObject));
    report.pageHeader().setName(pageHeaderName);
    report.pageFooter().setName(pageFooterName);
    Section &rh = report.reportHeader();
    rh.setName(reportHeaderName);
    rh.setHeight(380);
    // Created empty; the print finds the object by its name and fills it.
    rh.addText(QString::fromLatin1(kDebtsSchoolObject), QString(), QRect(0, 0, c.width, 320)).setPointSize(11).setBold(true);
    return c;
}

Section &DebtLinesAdd(Report &report, const QString &lineName, const QString &ruleName, const DebtColumns &c)
{
    // The rule is a separate details section, apart from the one that holds the fields.
    Section &rule = report.addSection(SectionKind::Details, ruleName, 30);
    rule.addLine(QStringLiteral("lnLine"), QRect(c.date, 10, c.width - c.date, 5), 5).setLineColor(QColor(0xc0, 0xc0, 0xc0));
    Section &section = report.details();
    section.setName(lineName);
    section.setHeight(250);
    // DebtColumns has no date width, so it is recovered from the edges: 1460 - 300 - 60 = 1100.
    section.addField(QStringLiteral("fldDate"), QStringLiteral("HMER_XRE"), QRect(c.date, 0, c.reason - c.date - 60, 240))
        .setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
    section.addField(QStringLiteral("fldReason"), QStringLiteral("AITIA"), QRect(c.reason, 0, c.reasonWidth, 240));
    const std::pair<const char *, int> amounts[] = {{"XrevshAfterDiscount", c.charge}, {"PISTVSH", c.paid}, {"Ypoloipo", c.balance}};
    for (const auto &[field, left] : amounts)
        section.addField(QStringLiteral("fld") + QString::fromLatin1(field), QString::fromLatin1(field), QRect(left, 0, c.amountWidth, 240))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight);
    return section;
}

// Each call on the same report needs its own prefix, since the line, the caption and the sums are
// all named from it.
void DebtSumsAdd(Section &section, const DebtColumns &c, const QString &prefix, const QString &caption,
                 bool captionIsFormula, bool bold)
{
    section.setHeight(bold ? 420 : 330);
    section.addLine(prefix + QStringLiteral("Line"), QRect(c.charge, 20, c.width - c.charge, 10), 10);
    const QRect captionRect(c.date, 60, c.charge - c.date - 60, 260);
    // With captionIsFormula the caption is only a formula's name. Nothing here registers that
    // formula, so the caller has to.
    ReportObject &text = captionIsFormula ? section.addFormula(prefix + QStringLiteral("Caption"), caption, captionRect)
                                          : section.addText(prefix + QStringLiteral("Caption"), caption, captionRect);
    text.setBold(bold);
    const std::pair<const char *, int> amounts[] = {{"XrevshAfterDiscount", c.charge}, {"PISTVSH", c.paid}, {"Ypoloipo", c.balance}};
    for (const auto &[field, left] : amounts)
        section.addSummary(prefix + QString::fromLatin1(field), SummaryOp::Sum, ValueRef::field(QString::fromLatin1(field)),
                           QRect(left, 60, c.amountWidth, 260))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setBold(bold);
}

}  // namespace varto
