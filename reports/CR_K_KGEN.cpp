/*
 * Builds the layout of a landscape list with one line for each record and a count at the end;
 * fields are only named here, not read. One column table drives both the headings and the detail
 * line, which keeps them aligned. The caller owns the returned report.
 */
#include "reports/CR_K_KGEN.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_K_KGENCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_K_KGEN"));
    r->setTitle(QStringLiteral("Γενικός κατάλογος διδασκόντων"));
    r->setOrientation(Orientation::Landscape);
    r->setMargins(QMargins(850, 700, 850, 700));
    const int W = ReportFrameWidth(*r);

    struct Column {
        // A null field marks the column that shows the running record number instead of a value.
        const char *name, *caption, *field;
        int width;
    };
    // The widths of a landscape A4 page between the margins (about 15140 twips).
    const Column columns[] = {{"fldNo", "Α/Α", nullptr, 600},
                              {"fldSurname", "Επώνυμο", "EPVNYMO", 2300},
                              {"fldName", "Όνομα", "ONOMA", 1700},
                              {"fldFather", "Πατρώνυμο", "PATRVNYMO", 1500},
                              {"fldStreet", "Διεύθυνση", "ODOS", 2600},
                              {"fldPostCode", "Τ.Κ.", "TK", 800},
                              {"fldTown", "Πόλη", "POLH", 1700},
                              {"fldPhones", "Τηλέφωνα", "THLEFVNA", 2200},
                              {"fldMobile", "Κινητό", "ADVSMSPHONE", 1500}};
    QList<ReportColumn> heads;
    Section &d = r->details();
    d.setName(QStringLiteral("Section3"));
    d.setHeight(270);
    int x = 0;
    for (const Column &c : columns) {
        // mid(3) cuts the "fld" prefix, so "fldSurname" gets the heading "hdrSurname"; a new
        // column's name needs a prefix of three letters too.
        heads.append({QStringLiteral("hdr") + QString::fromLatin1(c.name).mid(3), QString::fromUtf8(c.caption), x, c.width});
        if (c.field)
            d.addField(QString::fromLatin1(c.name), QString::fromLatin1(c.field), QRect(x, 0, c.width - 60, 250)).setCanGrow(true);
        else
            d.addSpecial(QString::fromLatin1(c.name), SpecialField::RecordNumber, QRect(x, 0, c.width - 60, 250));
        // Left edges run 0, 600, 2900, 4600 and so on, ending at 14900. Widening a column moves
        // all those after it and uses up the roughly 240 twips left over.
        x += c.width;
    }
    ReportFrameAdd(*r, heads, QStringLiteral("txtSubtitle"));

    Section &rf = r->reportFooter();
    rf.setHeight(450);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 40, W, 15), 15);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Σύνολο διδασκόντων:"), QRect(0, 120, 2600, 260)).setBold(true);
    rf.addSummary(QStringLiteral("sumTeachers"), SummaryOp::Count, ValueRef(), QRect(2700, 120, 1200, 260)).setBold(true);
    return r;
}

}  // namespace varto
