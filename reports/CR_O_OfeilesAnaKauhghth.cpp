/*
 * Builds the debts list with teachers as the outer group and students within them, on the same
 * shared debts layout as the list by student. The frame's column positions are passed to the lines
 * and to the sums of student, teacher and list, which keeps the amounts in line. The charge lines
 * are then adjusted to make room for the lesson, which has no heading of its own here.
 */
#include "reports/CR_O_OfeilesAnaKauhghth.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

// The same two names are passed to DebtLinesAdd below and have to change together with them.
QStringList CR_O_OfeilesAnaKauhghthLineSections()
{
    return {QStringLiteral("SectionDoseis"), QStringLiteral("Section7")};
}

std::unique_ptr<Report> CR_O_OfeilesAnaKauhghthCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_O_OfeilesAnaKauhghth"));
    const DebtColumns c =
        DebtsListFrameAdd(*r, QStringLiteral("SectionReportHeader"), QStringLiteral("SectionPageHeader"), QStringLiteral("SectionPageFooter"));

    r->setFormula(QStringLiteral("TeacherTotal"), [](const RowContext &x) {
        return Variant(QStringLiteral("Σύνολο ") + ReportFieldText(x, "TeacherName"));
    });
    // Carries the student's name and number into the sums, so that this row can be understood even
    // when the charge lines are left out.
    r->setFormula(QStringLiteral("StudentTotal"), [](const RowContext &x) {
        return Variant(ReportFieldText(x, "StudentName") + QStringLiteral("   Α.Γ.Μ. ") + ReportFieldText(x, "AGM"));
    });
    // Groups by the code and prints the name, so two teachers who share a name stay apart. The
    // heading is repeated when a teacher's debts run on to another page.
    r->addGroup(ValueRef::field(QStringLiteral("TEACH_CODE"))).repeatHeader = true;
    // Lies within the teacher's group, so a student who owes for lessons of two teachers appears
    // under both, with separate sums.
    r->addGroup(ValueRef::field(QStringLiteral("AGM")));

    Section &teacher = r->groupHeader(0);
    teacher.setName(QStringLiteral("Section4"));
    teacher.setHeight(400);
    teacher.addField(QStringLiteral("fldTeacher"), QStringLiteral("TeacherName"), QRect(0, 60, c.width, 320)).setBold(true).setPointSize(11);

    Section &student = r->groupHeader(1);
    student.setName(QStringLiteral("Section6"));
    student.setHeight(280);
    student.addField(QStringLiteral("fldStudent"), QStringLiteral("StudentName"), QRect(150, 20, c.width - 150, 250)).setBold(true);

    // The reason column is shared by two texts: the lesson takes the right half. With a
    // reasonWidth of 3000 the lesson starts 1500 into the column.
    Section &line = DebtLinesAdd(*r, QStringLiteral("SectionDoseis"), QStringLiteral("Section7"), c);
    line.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(c.reason + c.reasonWidth / 2, 0, c.reasonWidth / 2, 240))
        .setPointSize(7);
    // Narrows the reason that DebtLinesAdd has already placed, so it must come after that call.
    // With the same 3000 it becomes 1440 wide, which leaves 60 before the lesson.
    line.object(QStringLiteral("fldReason"))->setRect(QRect(c.reason, 0, c.reasonWidth / 2 - 60, 240));

    Section &studentSums = r->groupFooter(1);
    studentSums.setName(QStringLiteral("SectionStudentFooter"));
    // Here the text is the name of a formula, as the true after it says, because the caption
    // differs for each student.
    DebtSumsAdd(studentSums, c, QStringLiteral("sumStudent"), QStringLiteral("StudentTotal"), true, false);
    Section &teacherSums = r->groupFooter(0);
    teacherSums.setName(QStringLiteral("Section10"));
    DebtSumsAdd(teacherSums, c, QStringLiteral("sumTeacher"), QStringLiteral("TeacherTotal"), true, true);
    r->addSection(SectionKind::GroupFooter, QStringLiteral("Section8"), 200, 0);  // space between teachers

    Section &totals = r->reportFooter();
    totals.setName(QStringLiteral("Section11"));
    DebtSumsAdd(totals, c, QStringLiteral("sumTotal"), QStringLiteral("Γενικό σύνολο"), false, true);
    return r;
}

}  // namespace varto
