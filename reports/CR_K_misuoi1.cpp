/*
 * Supplies the columns and field names of one pay list and leaves the layout and the arithmetic to
 * the shared pay report functions. Create and Bind take their names from the same
 * CR_K_misuoi1Fields, so the layout and the figures cannot come to read different record fields.
 */
#include "reports/CR_K_misuoi1.h"

namespace varto {

using namespace platform::report;

const PayReportFields &CR_K_misuoi1Fields()
{
    static const PayReportFields fields{QStringLiteral("kName"),     QStringLiteral("SMark"),   QStringLiteral("mMauhma"),
                                        QStringLiteral("STotal"),    QStringLiteral("kMonthPay"), QStringLiteral("kKraDRX"),
                                        QStringLiteral("kKraPos"),   QStringLiteral("ID"),      true};
    return fields;
}

std::unique_ptr<Report> CR_K_misuoi1Create()
{
    // Each column gives its left edge, then its width, with a small gap before the next: 230 +
    // 2900 = 3130, and the next starts at 3170. Widening one means moving those to its right.
    static const std::vector<PayColumn> columns{
        {"SMark", "", 0, 200},
        {"SName", "Μαθητής / Ομάδα / Αιτία", 230, 2900},
        {"SHmeg", "Από", 3170, 950, PayColumn::Kind::Date},
        {"SHmDiagr", "Έως", 4160, 950, PayColumn::Kind::Date},
        {"SPayMode", "Τρόπος", 5150, 1300},
        {"SPoson", "Αμοιβή", 6490, 850, PayColumn::Kind::MoneyOrBlank},
        {"SHours", "Ώρες", 7380, 600, PayColumn::Kind::Hours},
        {"STotal", "Ποσό", 8020, 1000, PayColumn::Kind::Money},
        {"SComments", "Σχόλια", 9060, 1700},
    };
    return PayReportCreate(QStringLiteral("CR_K_misuoi1"), QStringLiteral("Μισθοδοσία Καθηγητών"), columns, CR_K_misuoi1Fields());
}

void CR_K_misuoi1Bind(Report &report, const RecordSource &records)
{
    PayReportBind(report, records, CR_K_misuoi1Fields());
}

}  // namespace varto
