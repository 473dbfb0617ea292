#pragma once
// The export of the debtors' balances for a period, from the cash book's menu: the period asked
// in two input boxes, the saved queries of the branch database made afresh from their stored texts
// (PaymentsImportsTotal, moneyorders_TOTAL, FOROLOGIKOI_YPOXREOI, CertifiedPayments_M_Master), the
// rows of the last written to "_YX_<from>-<to>" in SCRAP (a spreadsheet, or with the setting
// AlwaysExportCSV a Unicode TAB-separated text with "-" for Null; "(n)" before the extension when
// the name is taken; no file without rows), and the folder shown on the desktop.

#include <QDate>
#include <QString>
#include <optional>

namespace varto {

// The period's two texts as read from the input boxes; nullopt when either is no date.
struct DebtorPeriod {
    QDate from, to;
    // What the saved query takes as p0 and p1: ISO dates with their zeros ("2024-02-01").
    QString fromParameter() const { return from.toString(Qt::ISODate); }
    QString toParameter() const { return to.toString(Qt::ISODate); }
};
std::optional<DebtorPeriod> DebtorPeriodRead(const QString &fromText, const QString &toText);

// The file for the period texts in the folder, free of any file there: the name made safe
// (FileNameSafe) and "(n)" added before the extension when it is taken.
QString DebtorBalancesPath(const QString &folder, const QString &fromText, const QString &toText, bool csv);

// The whole command. The path of the file written, or "" when none was (a wrong period, no rows).
QString DebtorBalancesExport();

}  // namespace varto
