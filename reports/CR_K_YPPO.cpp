/*
 * Builds the layout of a list grouped by teacher: the group header carries the number and name,
 * the detail lines the lessons, and the group footer a thin rule. The column positions are
 * computed once and used by the captions and by the fields in the group header and details, so a
 * change of width moves them together. The returned report belongs to the caller.
 */
#include "reports/CR_K_YPPO.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_K_YPPOCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_K_YPPO"));
    r->setTitle(QStringLiteral("Κατάσταση διδακτικού προσωπικού"));
    r->setMargins(QMargins(1000, 800, 1000, 800));
    const int W = ReportFrameWidth(*r);

    Section &ph = r->pageHeader();
    ph.setName(QStringLiteral("Section2"));
    // These three texts are laid out empty, under names taken from constants rather than literals.
    ph.addText(QString::fromLatin1(kYppoSchool), QString(), QRect(0, 0, W, 330)).setBold(true).setPointSize(12);
    ph.addText(QString::fromLatin1(kYppoDirector), QString(), QRect(0, 360, W, 280)).setPointSize(10);
    ph.addText(QString::fromLatin1(kYppoHeading), QString(), QRect(0, 760, W, 380))
        .setBold(true)
        .setPointSize(13)
        .setAlignment(Qt::AlignHCenter);
    // Columns: number, teacher, lesson, title, registration.
    const int noW = 600, teacherW = 3300, lessonW = 2200, titleW = 1800;
    // With the widths above, the columns start at 600, 3900, 6100 and 7900. The last takes
    // whatever remains of W, so the others can only grow while W stays above xReg.
    const int xTeacher = noW, xLesson = xTeacher + teacherW, xTitle = xLesson + lessonW, xReg = xTitle + titleW;
    const int regW = W - xReg;
    const int y = 1300;
    const struct {
        const char *name, *caption;
        int x, w;
    } heads[] = {{"hdrNo", "Α/Α", 0, noW},
                 {"hdrTeacher", "Ονοματεπώνυμο", xTeacher, teacherW},
                 {"hdrLesson", "Μάθημα", xLesson, lessonW},
                 {"hdrTitle", "Τίτλος", xTitle, titleW},
                 {"hdrRegist", "Έγκριση ΥπΠο", xReg, regW}};
    for (const auto &h : heads)
        ph.addText(QString::fromLatin1(h.name), QString::fromUtf8(h.caption), QRect(h.x, y, h.w, 260)).setBold(true);
    // Follows from y: the captions cover 1300 to 1560, the rule lies at 1590 and the section ends
    // at 1680. Moving y shifts all three.
    ph.addLine(QStringLiteral("lnHeader"), QRect(0, y + 290, W, 15), 15);
    ph.setHeight(y + 380);
    ReportFooterAdd(*r);

    // "Surname Name του Father".
    r->setFormula(QStringLiteral("TeacherName"), [](const RowContext &c) {
        // Trimming removes the joining blank when the surname or the first name is empty.
        QString name = (ReportFieldText(c, "EPVNYMO") + QLatin1Char(' ') + ReportFieldText(c, "ONOMA")).trimmed();
        const QString father = ReportFieldText(c, "PATRVNYMO");
        // Without this check a record with no father's name would end in a dangling "του".
        if (!father.isEmpty())
            name += QStringLiteral(" του ") + father;
        return Variant(name);
    });

    // Grouping by code rather than by name keeps two teachers of the same name apart. The group
    // has to be added before its header and footer are asked for by index 0.
    r->addGroup(ValueRef::field(QStringLiteral("TEACH_CODE")));
    // The teacher on a line of its own, the lessons under it.
    Section &gh = r->groupHeader(0);
    gh.setName(QStringLiteral("Section5"));
    gh.setHeight(320);
    gh.addSpecial(QStringLiteral("fldNo"), SpecialField::GroupNumber, QRect(0, 40, noW - 80, 250)).setBold(true);
    // The formula is referred to by name, so this text must match the one given to setFormula().
    gh.addFormula(QStringLiteral("fldTeacher"), QStringLiteral("TeacherName"), QRect(xTeacher, 40, teacherW - 80, 250))
        .setBold(true)
        .setCanGrow(true);

    Section &d = r->details();
    d.setName(QStringLiteral("Section3"));
    d.setHeight(260);
    // Starts at the lesson column, leaving the number and teacher columns blank beneath the
    // group's heading line.
    d.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(xLesson, 0, lessonW - 80, 250)).setCanGrow(true);
    d.addField(QStringLiteral("fldTitle"), QStringLiteral("RANK"), QRect(xTitle, 0, titleW - 80, 250)).setCanGrow(true);
    // Uses its full width, without the gap of 80 the others leave, because no column follows.
    d.addField(QStringLiteral("fldRegist"), QStringLiteral("YPPO_REGIST"), QRect(xReg, 0, regW, 250)).setCanGrow(true);

    Section &gf = r->groupFooter(0);
    gf.setName(QStringLiteral("Section6"));
    gf.setHeight(90);
    gf.addLine(QStringLiteral("lnTeacher"), QRect(0, 40, W, 10), 5);
    return r;
}

}  // namespace varto
