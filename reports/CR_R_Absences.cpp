/*
 * Defines the layout of a grouped absences log; it reads no records itself, but binds fields by
 * name. One pass over a column table makes both the detail fields and the list of column headings,
 * which then goes to the shared page frame, so a heading and its field take their place from the
 * same running x. The group and report footers hang on the same Report afterwards.
 */
#include "reports/CR_R_Absences.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_R_AbsencesCreate(const QString &groupField)
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_R_Absences"));
    r->setTitle(QStringLiteral("Κατάλογος απουσιών"));
    r->setMargins(QMargins(1000, 800, 1000, 800));
    const int W = ReportFrameWidth(*r);

    struct Column {
        const char *name, *caption, *field;
        int width;
    };
    // The comments column takes what the four fixed columns leave of W, so these numbers must stay
    // equal to the widths in the table below. They add up to 8200: a W of 9900 would leave 1700.
    const int commentsW = W - (2700 + 2500 + 1900 + 1100);
    const Column columns[] = {{"fldStudent", "Μαθητής", "mOnoma", 2700},
                              {"fldTeacher", "Καθηγητής", "kOnoma", 2500},
                              {"fldLesson", "Μάθημα", "MAUHMA", 1900},
                              {"fldDate", "Ημερομηνία", "DATETIME", 1100},
                              {"fldComments", "Σχόλια", "COMMENTS", commentsW}};
    QList<ReportColumn> heads;
    Section &d = r->details();
    d.setName(QStringLiteral("Section3"));
    d.setHeight(260);
    int x = 0;
    for (const Column &c : columns) {
        // Dropping the first three characters turns "fldStudent" into "hdrStudent", so each name
        // in the table needs a three-letter prefix.
        heads.append({QStringLiteral("hdr") + QString::fromLatin1(c.name).mid(3), QString::fromUtf8(c.caption), x, c.width});
        ReportObject &f = d.addField(QString::fromLatin1(c.name), QString::fromLatin1(c.field),
                                     QRect(x + 200, 0, c.width - 260, 250))
                              .setPointSize(8)
                              .setCanGrow(true);
        if (QString::fromLatin1(c.field) == QLatin1String("DATETIME"))
            f.setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
        x += c.width;
    }
    ReportFrameAdd(*r, heads, QString::fromLatin1(kAbsencesHeading));

    r->addGroup(ValueRef::field(groupField)).repeatHeader = true;
    Section &gh = r->groupHeader(0);
    gh.setName(QStringLiteral("Section5"));
    gh.setHeight(360);
    gh.addField(QStringLiteral("fldGroup"), groupField, QRect(0, 60, W, 270)).setBold(true).setPointSize(10);
    Section &gf = r->groupFooter(0);
    gf.setName(QStringLiteral("Section6"));
    gf.setHeight(380);
    gf.addText(QStringLiteral("txtGroupCount"), QStringLiteral("Απουσίες:"), QRect(W - 2600, 40, 1500, 250)).setPointSize(8);
    // The empty ValueRef names no field, so the count is of lines.
    gf.addSummary(QStringLiteral("cntGroup"), SummaryOp::Count, ValueRef(), QRect(W - 1000, 40, 1000, 250))
        .setPointSize(8)
        .setAlignment(Qt::AlignRight);
    gf.addLine(QStringLiteral("lnGroup"), QRect(0, 320, W, 10), 5);

    Section &rf = r->reportFooter();
    rf.setName(QStringLiteral("Section7"));
    rf.setHeight(420);
    rf.addText(QStringLiteral("txtTotal"), QStringLiteral("Σύνολο απουσιών:"), QRect(W - 3600, 80, 2500, 270)).setBold(true);
    rf.addSummary(QStringLiteral("cntAll"), SummaryOp::Count, ValueRef(), QRect(W - 1000, 80, 1000, 270))
        .setBold(true)
        .setAlignment(Qt::AlignRight);
    return r;
}

}  // namespace varto
