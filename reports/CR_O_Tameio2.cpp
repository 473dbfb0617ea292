/*
 * Describes the cash list by account as six columns and three nested groups, and has
 * CashListCreate build the report from them. Each group breaks on one level of the account code,
 * but its text shows the code down to that level.
 */
#include "reports/CR_O_Tameio2.h"

#include "reports/cash_list_layout.h"
#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_O_Tameio2Create()
{
    CashListDefinition d{"CR_O_Tameio2", QStringLiteral("Κατάλογος οικονομικών κινήσεων"), Orientation::Portrait, {}, {}, true};
    d.columns = {{"DATE", QStringLiteral("Ημ/νία"), 1050, CashListColumn::Date},
                 {"AR_APOD", QStringLiteral("Παραστατικό"), 1200},
                 {"NAME", QStringLiteral("Ονοματεπώνυμο"), 0},
                 {"AITIA", QStringLiteral("Αιτιολογία"), 0},
                 {"AMMOUNT", QStringLiteral("Ποσό"), 1200, CashListColumn::Amount},
                 {"C_AMMOUNT", QStringLiteral("Επί πιστώσει"), 1200, CashListColumn::Amount}};
    // The groups must run from the first level to the third. KVD2 on its own does not identify an
    // account: 20.1 and 30.1 share the value 1 and are kept apart by the outer group, and so the
    // text puts KVD1 in front.
    d.groups = {{"KVD1", [](const RowContext &c) { return Variant(ReportFieldText(c, "KVD1")); },
                 QStringLiteral("Σύνολο")},
                {"KVD2",
                 [](const RowContext &c) {
                     return Variant(ReportFieldText(c, "KVD1") + QLatin1Char('.') + ReportFieldText(c, "KVD2"));
                 },
                 QStringLiteral("Σύνολο")},
                {"KVD3",
                 [](const RowContext &c) {
                     const QString analysis = ReportFieldText(c, "ANALYSH");
                     // Shows the full code, followed by the description if there is one: "20.1.3
                     // Rent", or just "20.1.3" with no trailing spaces.
                     return Variant(ReportFieldText(c, "KVDIKOS") +
                                    (analysis.isEmpty() ? QString() : QStringLiteral("  ") + analysis));
                 },
                 QStringLiteral("Σύνολο")}};
    return CashListCreate(d);
}

}  // namespace varto
