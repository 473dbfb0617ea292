/*
 * Describes the receipts list as data, seven columns and one group, and has CashListCreate build
 * the report from it. The charge and the receipt are the two columns marked as amounts.
 */
#include "reports/CR_O_IncomePerLesson.h"

#include "reports/cash_list_layout.h"
#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_O_IncomePerLessonCreate()
{
    CashListDefinition d{"CR_O_IncomePerLesson", QStringLiteral("Κατάλογος εισπράξεων ανά μάθημα"), Orientation::Portrait,
                         {}, {}, false};
    d.columns = {{"HMER_PLHR", QStringLiteral("Ημ. πληρωμής"), 1150, CashListColumn::Date},
                 {"EPVNYMO", QStringLiteral("Επώνυμο"), 0},
                 {"ONOMA", QStringLiteral("Όνομα"), 1300},
                 {"AITIA", QStringLiteral("Αιτιολογία"), 0},
                 {"AR_APOD", QStringLiteral("Παραστατικά"), 1300},
                 {"XREVSH", QStringLiteral("Χρέωση"), 1150, CashListColumn::Amount},
                 {"PISTVSH", QStringLiteral("Είσπραξη"), 1150, CashListColumn::Amount}};
    // A group consists of a field, a function that makes its text from a record, and the caption
    // of its total. Here the text is the lesson's name itself, so field and text are the same.
    d.groups = {{"LESSON_MAUHMA", [](const RowContext &c) { return Variant(ReportFieldText(c, "LESSON_MAUHMA")); },
                 QStringLiteral("Σύνολο μαθήματος")}};
    return CashListCreate(d);
}

}  // namespace varto
