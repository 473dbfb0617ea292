/*
 * Builds the examined students' list as a flat report without groups. The column widths are fixed
 * first, the heading list is filled from left to right, and the detail fields then take their left
 * edges from that list. The period text is left to the caller, and a count of lines closes the
 * report.
 */
#include "reports/exam_list_layout.h"

#include "reports/CR_R_LISTS3.h"
#include "reports/report_frame.h"

#include "lib/text_utils.h"

namespace varto {

using namespace platform::report;

std::unique_ptr<Report> ExamListReportCreate(const QString &name)
{
    auto r = std::make_unique<Report>(name);
    const int W = ReportFrameWidth(*r);
    // Columns: student number, name, lesson, class, school, exam date.
    const int agmW = 800, nameW = 3300, lessonW = 2300, classW = 600, dateW = 1200;
    // The school column takes the rest: the other five need 8200 and the five gaps 400, so at W =
    // 10500 it is 1900 wide and the date ends exactly at the right edge.
    const int schoolW = W - agmW - nameW - lessonW - classW - dateW - 5 * 80;
    int x = 0;
    QList<ReportColumn> cols;
    // Each call moves x on, so the order of the calls is the order on paper. It also fixes the
    // indexes cols[0] to cols[5] used for the details; a column inserted here shifts them.
    const auto col = [&](const char *object, const char *caption, int width) {
        cols.append({QString::fromLatin1(object), QString::fromUtf8(caption), x, width, false});
        x += width + 80;
    };
    col("hdrAgm", "Α.Μ.", agmW);
    col("hdrName", "Ονοματεπώνυμο", nameW);
    col("hdrLesson", "Μάθημα", lessonW);
    col("hdrClass", "Τάξη", classW);
    col("hdrSchool", "Σχολή", schoolW);
    col("hdrDate", "Εξέταση", dateW);
    ReportFrameAdd(*r, cols, QString::fromLatin1(kExamListPeriodObject));

    // Either name may be null in the record, so both pass through NullToDefault before they are
    // joined.
    r->setFormula(QStringLiteral("FullName"), [](const RowContext &c) {
        return platform::Variant(NullToDefault(c.field(QStringLiteral("EPVNYMO"))).toString() + QLatin1Char(' ') +
                                 NullToDefault(c.field(QStringLiteral("ONOMA"))).toString());
    });
    Section &d = r->details();
    d.setHeight(260);
    d.addField(QStringLiteral("fldAgm"), QStringLiteral("AGM"), QRect(cols[0].left, 0, agmW, 250)).setFormat(Format::number(0));
    d.addFormula(QStringLiteral("fldName"), QStringLiteral("FullName"), QRect(cols[1].left, 0, nameW, 250));
    d.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(cols[2].left, 0, lessonW, 250));
    d.addField(QStringLiteral("fldClass"), QStringLiteral("TAJH"), QRect(cols[3].left, 0, classW, 250));
    d.addField(QStringLiteral("fldSchool"), QStringLiteral("NAME"), QRect(cols[4].left, 0, schoolW, 250));
    d.addField(QStringLiteral("fldDate"), QStringLiteral("EXAM_DATE"), QRect(cols[5].left, 0, dateW, 250))
        .setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));

    Section &rf = r->reportFooter();
    rf.setHeight(420);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtCount"), QStringLiteral("Σύνολο γραμμών:"), QRect(0, 130, 2400, 260)).setBold(true);
    // The count has no field to look at: it is of lines, so a student with two lessons counts
    // twice.
    rf.addSummary(QStringLiteral("sumCount"), SummaryOp::Count, ValueRef(), QRect(2400, 130, 1200, 260)).setBold(true);
    return r;
}

}  // namespace varto
