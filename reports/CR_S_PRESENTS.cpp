/*
 * Lays out the presences list from one local column table, which gives the object name, heading,
 * field and width of every column. A first pass adds up the fixed widths, a second places the
 * headings and remembers each rectangle, and the detail fields then reuse those rectangles, so
 * both rows line up. The footer counts the entries.
 */
#include "reports/CR_S_PRESENTS.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

// Null and empty are tested before the conversion, so both come out as "Όχι" and there is no third
// answer.
QString PresenceAcceptedText(const Variant &value)
{
    const bool yes = !value.isNull() && !value.isEmpty() && value.toBool();
    return yes ? QStringLiteral("Ναι") : QStringLiteral("Όχι");
}

std::unique_ptr<Report> CR_S_PRESENTSCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_S_PRESENTS"));
    r->setTitle(QStringLiteral("Παρουσίες"));
    const int W = ReportFrameWidth(*r);
    struct Column {
        const char *name, *caption, *field;
        int width;
    };
    // The list's columns; the phones take what is left.
    const Column columns[] = {{"fldAGM", "Α.Γ.Μ.", "AGM", 800},
                              {"fldSurname", "Επώνυμο", "EPVNYMO", 1900},
                              {"fldName", "Όνομα", "ONOMA", 1500},
                              {"fldFather", "Πατρώνυμο", "PATRVNYMO", 1400},
                              {"fldPhones", "Τηλέφωνα", "THLEFVNA", 0},
                              {"fldDay", "Ημέρα εισόδου", "InputDate", 1250},
                              {"fldTime", "Ώρα εισόδου", "InputTime", 1050},
                              {"fldAccepted", "Αποδοχή", "Accepted", 750}};
    // The fixed widths come to 8650 and the eight gaps of 60 to 480, so this ends at 9130. The
    // phones, with width 0, add only their gap.
    int fixed = 0;
    for (const Column &c : columns)
        fixed += c.width + 60;
    QList<ReportColumn> heads;
    int x = 0;
    QList<std::pair<const Column *, QRect>> places;
    for (const Column &c : columns) {
        // The phones get W - 9190, which places the right edge of the last column at W - 120. Only
        // one column may have width 0, as each such column would claim the whole remainder.
        const int w = c.width > 0 ? c.width : W - fixed - 60;
        // The heading's name swaps the three-letter prefix: fldAGM gives hdrAGM. Names in the
        // table must therefore keep a prefix of that length.
        heads.append({QStringLiteral("hdr") + QString::fromLatin1(c.name).mid(3), QString::fromUtf8(c.caption), x, w});
        // Keeps a pointer into the local table, which is valid because the table lives until the
        // function returns.
        places.append({&c, QRect(x, 0, w, 250)});
        x += w + 60;
    }
    ReportFrameAdd(*r, heads, QString::fromLatin1(kPresentsSelection));

    Section &d = r->details();
    d.setHeight(260);
    for (const auto &[c, place] : places) {
        ReportObject &o = d.addField(QString::fromLatin1(c->name), QString::fromLatin1(c->field), place);
        o.setPointSize(9);
        const QString field = QString::fromLatin1(c->field);
        if (field == QLatin1String("InputTime"))
            o.setFormat(Format::date(QStringLiteral("HH:mm:ss")));
        else if (field == QLatin1String("Accepted")) {
            // The custom function replaces a format pattern, so the report words acceptance
            // through the same function that others can call.
            Format f;
            f.custom = [](const Variant &v) { return PresenceAcceptedText(v); };
            o.setFormat(f);
        }
    }

    Section &rf = r->reportFooter();
    rf.setHeight(420);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 40, W, 15), 15);
    rf.addText(QStringLiteral("txtTotalCount"), QStringLiteral("Σύνολο εισόδων:"), QRect(0, 120, 2000, 260)).setBold(true);
    // A count needs no source value, hence the empty ValueRef.
    rf.addSummary(QStringLiteral("sumLines"), SummaryOp::Count, ValueRef(), QRect(2000, 120, 1200, 260)).setBold(true);
    return r;
}

}  // namespace varto
