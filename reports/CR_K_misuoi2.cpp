/*
 * Describes the pay list worked from collected charges: its columns, and the record fields that
 * the shared pay report functions group and add up. The same field set goes to PayReportCreate and
 * PayReportBind, so a renamed record field is changed once here and once in the column list.
 */
#include "reports/CR_K_misuoi2.h"

namespace varto {

using namespace platform::report;

const PayReportFields &CR_K_misuoi2Fields()
{
    // The values are given by position, so their order decides which figure reads which field. The
    // names are spelled as this list's records have them, such as sMark and dTotal.
    static const PayReportFields fields{QStringLiteral("kName"),     QStringLiteral("sMark"),   QStringLiteral("mMauhma"),
                                        QStringLiteral("dTotal"),    QStringLiteral("kMonthPay"), QStringLiteral("kKraDRX"),
                                        QStringLiteral("kKraPos"),   QStringLiteral("dID"),     false};
    return fields;
}

std::unique_ptr<Report> CR_K_misuoi2Create()
{
    static const std::vector<PayColumn> columns{
        {"sMark", "", 0, 200},
        {"sName", "Μαθητής", 230, 2500},
        {"dAitia", "Αιτία χρέωσης", 2770, 2400},
        {"dHmXre", "Λήξη", 5210, 950, PayColumn::Kind::Date},
        {"dXre", "Χρέωση", 6200, 1000, PayColumn::Kind::Money},
        {"dPis", "Πληρωμή", 7240, 1000, PayColumn::Kind::Money},
        {"dHmPis", "Πληρώθηκε", 8280, 1000, PayColumn::Kind::Date},
        {"dTotal", "Αμοιβή", 9320, 1000, PayColumn::Kind::Money},
    };
    return PayReportCreate(QStringLiteral("CR_K_misuoi2"), QStringLiteral("Μισθοδοσία Καθηγητών (β)"), columns, CR_K_misuoi2Fields());
}

void CR_K_misuoi2Bind(Report &report, const RecordSource &records)
{
    PayReportBind(report, records, CR_K_misuoi2Fields());
}

}  // namespace varto
