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
    struct Col {
        const char *name;
        const char *caption;
        const char *field;
        int left, width;
        int kind;  // 0 text, 1 date, 2 money, 3 hours
    };
    static const Col cols[] = {{"colMark", "", "SMark", 0, 200, 0},
                               {"colName", "Μαθητής / Ομάδα / Αιτία", "SName", 230, 2900, 0},
                               {"colStart", "Από", "SHmeg", 3170, 950, 1},
                               {"colEnd", "Έως", "SHmDiagr", 4160, 950, 1},
                               {"colWay", "Τρόπος", "SPayMode", 5150, 1300, 0},
                               {"colRate", "Αμοιβή", "SPoson", 6490, 850, 2},
                               {"colHours", "Ώρες", "SHours", 7380, 600, 3},
                               {"colAmount", "Ποσό", "STotal", 8020, 1000, 2},
                               {"colComment", "Σχόλια", "SComments", 9060, 1700, 0}};
    std::vector<PayColumn> headings;
    for (const Col &c : cols)
        headings.push_back({QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.left, c.width, c.kind >= 2});
    auto r = PayReportCreate(QStringLiteral("CR_K_misuoi1"), QStringLiteral("Μισθοδοσία Καθηγητών"), headings,
                             CR_K_misuoi1Fields());
    Section &d = r->details();
    d.setName(QStringLiteral("Line"));
    d.setHeight(240);
    for (const Col &c : cols) {
        ReportObject &o = d.addField(QStringLiteral("fld") + QString::fromLatin1(c.field), QString::fromLatin1(c.field),
                                     QRect(c.left, 0, c.width, 230))
                              .setPointSize(8);
        if (c.kind == 2) {
            Format f = Format::money();
            f.blankWhenZero = QLatin1String(c.field) == QLatin1String("SPoson");
            o.setFormat(f).setAlignment(Qt::AlignRight);
        } else if (c.kind == 3) {
            Format f = Format::number(2);
            f.blankWhenZero = true;
            o.setFormat(f).setAlignment(Qt::AlignRight);
        }
    }
    return r;
}

void CR_K_misuoi1Bind(Report &report, const RecordSource &records)
{
    PayReportBind(report, records, CR_K_misuoi1Fields());
}

}  // namespace varto
