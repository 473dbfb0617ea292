/*
 * Builds the debts list on the shared debts layout, with students as the outer group and their
 * enrolments as the inner one. DebtsListFrameAdd returns the column positions, and the lines and
 * sums are placed with them so that they stay in line. The section names given here are also the
 * keys by which CR_O_OfeilesLineSections tells a caller what to leave out.
 */
#include "reports/CR_O_Ofeiles.h"

#include "core/lookups.h"
#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

// These names must match the ones set in CR_O_OfeilesCreate. Section3 and Section9 are not among
// them, so the student's heading and sums remain in a list without lines.
QStringList CR_O_OfeilesLineSections()
{
    return {QStringLiteral("Section8"), QStringLiteral("Section5"), QStringLiteral("Section6"), QStringLiteral("Section7")};
}

std::unique_ptr<Report> CR_O_OfeilesCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_O_Ofeiles"));
    const DebtColumns c = DebtsListFrameAdd(*r, QStringLiteral("Section1"), QStringLiteral("Section2"), QStringLiteral("Section4"));

    r->setFormula(QStringLiteral("StudentLine"), [](const RowContext &x) {
        return Variant(ReportFieldText(x, "StudentName") + QStringLiteral("   Α.Γ.Μ. ") + ReportFieldText(x, "AGM"));
    });
    // The order of the two calls fixes the indices used below: 0 is the student, 1 the enrolment
    // within the student.
    r->addGroup(ValueRef::field(QStringLiteral("AGM")));
    r->addGroup(ValueRef::field(QStringLiteral("ETHSIA_ID")));

    Section &student = r->groupHeader(0);
    student.setName(QStringLiteral("Section3"));
    student.setHeight(330);
    student.addFormula(QStringLiteral("fldStudent"), QStringLiteral("StudentLine"), QRect(0, 50, c.width, 270)).setBold(true);

    Section &enrolment = r->groupHeader(1);
    enrolment.setName(QStringLiteral("Section8"));
    enrolment.setHeight(270);
    enrolment.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(150, 10, 3000, 250));
    enrolment.addText(QString::fromLatin1(kDebtsTeacherObject), QString(), QRect(3250, 10, c.width - 3250, 250));
    // The records hold only a number for the teacher, so the name is looked up when the heading is
    // laid out, once per heading and not for each charge. A null or empty number is passed on as
    // 0.
    enrolment.setOnFormat([](FormatContext &x) {
        const Variant k = x.field(QStringLiteral("KAUHGHTHS"));
        const long kEtId = k.isNull() || k.isEmpty() ? 0 : long(k.toDouble());
        x.object(QString::fromLatin1(kDebtsTeacherObject))->setText(TeacherNameOfAssignment(kEtId, false));
    });

    DebtLinesAdd(*r, QStringLiteral("Section5"), QStringLiteral("Section6"), c);

    Section &enrolmentSums = r->groupFooter(1);
    enrolmentSums.setName(QStringLiteral("Section7"));
    // The text is printed as it stands here; the flag after it is false because it is not the name
    // of a formula.
    DebtSumsAdd(enrolmentSums, c, QStringLiteral("sumLesson"), QStringLiteral("Σύνολο μαθήματος"), false, false);
    Section &studentSums = r->groupFooter(0);
    studentSums.setName(QStringLiteral("Section9"));
    DebtSumsAdd(studentSums, c, QStringLiteral("sumStudent"), QStringLiteral("Σύνολο σπουδαστή"), false, true);

    Section &totals = r->reportFooter();
    totals.setName(QStringLiteral("SectionAverageReportFooter"));
    DebtSumsAdd(totals, c, QStringLiteral("sumTotal"), QStringLiteral("Γενικό σύνολο"), false, true);
    // Set after DebtSumsAdd so that this height is the one that holds. The count line added below
    // the sums ends at 660 and needs it.
    totals.setHeight(720);
    totals.addText(QStringLiteral("txtCount"), QStringLiteral("Χρεώσεις:"), QRect(c.date, 400, 1500, 260));
    // No field is named, since the lines are counted and not the values of a column.
    totals.addSummary(QStringLiteral("sumCount"), SummaryOp::Count, ValueRef(), QRect(c.date + 1500, 400, 1200, 260));
    // A second report footer section, kept apart from the totals so that the comments have a
    // height of their own.
    Section &comments = r->addSection(SectionKind::ReportFooter, QStringLiteral("SectionComments"), 300);
    comments.addSpecial(QStringLiteral("txtComments"), SpecialField::ReportComments, QRect(0, 20, c.width, 260));
    return r;
}

}  // namespace varto
