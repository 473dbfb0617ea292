/*
 * Describes a portrait list of cash lines as data, seven columns and one group, and hands that
 * definition to the shared cash list code, which returns the report.
 */
#include "reports/CR_R_TameioPerSchool.h"

#include "reports/cash_list_layout.h"
#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_R_TameioPerSchoolCreate()
{
    CashListDefinition d{"CR_R_TameioPerSchool", QStringLiteral("Κατάλογος οικονομικών κινήσεων κατά σχολή"),
                         Orientation::Portrait, {}, {}, true};
    d.columns = {{"DATE", QStringLiteral("Ημ/νία"), 1050, CashListColumn::Date},
                 {"AR_APOD", QStringLiteral("Παραστατικό"), 1200},
                 {"NAME", QStringLiteral("Ονοματεπώνυμο"), 0},
                 {"ACCOUNT_NO", QStringLiteral("Λογαριασμός"), 1300},
                 {"AITIA", QStringLiteral("Αιτιολογία"), 0},
                 {"AMMOUNT", QStringLiteral("Ποσό"), 1200, CashListColumn::Amount},
                 {"C_AMMOUNT", QStringLiteral("Επί πιστώσει"), 1200, CashListColumn::Amount}};
    // Lines are grouped on SCHOOL_ID while SCHOOL_NAME only supplies the text shown, so two
    // schools with the same name are still two groups.
    d.groups = {{"SCHOOL_ID", [](const RowContext &c) { return Variant(ReportFieldText(c, "SCHOOL_NAME")); },
                 QStringLiteral("Σύνολο σχολής")}};
    return CashListCreate(d);
}

}  // namespace varto
