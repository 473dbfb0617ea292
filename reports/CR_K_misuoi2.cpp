#include "reports/CR_K_misuoi2.h"

namespace varto {

using namespace platform::report;

const PayReportFields &CR_K_misuoi2Fields()
{
    static const PayReportFields fields{QStringLiteral("kName"),     QStringLiteral("sMark"),   QStringLiteral("mMauhma"),
                                        QStringLiteral("dTotal"),    QStringLiteral("kMonthPay"), QStringLiteral("kKraDRX"),
                                        QStringLiteral("kKraPos"),   QStringLiteral("dID"),     false};
    return fields;
}

std::unique_ptr<Report> CR_K_misuoi2Create()
{
    struct Col {
        const char *name;
        const char *caption;
        const char *field;
        int left, width;
        int kind;  // 0 text, 1 date, 2 money
    };
    static const Col cols[] = {{"colMark", "", "sMark", 0, 200, 0},
                               {"colName", "Μαθητής", "sName", 230, 2500, 0},
                               {"colReason", "Αιτία χρέωσης", "dAitia", 2770, 2400, 0},
                               {"colDue", "Λήξη", "dHmXre", 5210, 950, 1},
                               {"colCharge", "Χρέωση", "dXre", 6200, 1000, 2},
                               {"colPaid", "Πληρωμή", "dPis", 7240, 1000, 2},
                               {"colPaidOn", "Πληρώθηκε", "dHmPis", 8280, 1000, 1},
                               {"colShare", "Αμοιβή", "dTotal", 9320, 1000, 2}};
    std::vector<PayColumn> headings;
    for (const Col &c : cols)
        headings.push_back({QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.left, c.width, c.kind == 2});
    auto r = PayReportCreate(QStringLiteral("CR_K_misuoi2"), QStringLiteral("Μισθοδοσία Καθηγητών (β)"), headings,
                             CR_K_misuoi2Fields());
    Section &d = r->details();
    d.setName(QStringLiteral("Line"));
    d.setHeight(240);
    for (const Col &c : cols) {
        ReportObject &o = d.addField(QStringLiteral("fld") + QString::fromLatin1(c.field), QString::fromLatin1(c.field),
                                     QRect(c.left, 0, c.width, 230))
                              .setPointSize(8);
        if (c.kind == 2)
            o.setFormat(Format::money()).setAlignment(Qt::AlignRight);
    }
    return r;
}

void CR_K_misuoi2Bind(Report &report, const RecordSource &records)
{
    PayReportBind(report, records, CR_K_misuoi2Fields());
}

}  // namespace varto
