/*
 * Builds a landscape list whose columns share one set of x positions between the page header and
 * the detail line. Lines are grouped by a sort text, which also supplies the categories of the
 * chart at the end. Running numbers are not part of the layout: the detail line has an empty text
 * for them, and CR_R_LISTS1RunningNumberSet must be called on the finished report to install the
 * handler that fills it.
 */
#include "reports/CR_R_LISTS1.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_R_LISTS1Create()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_R_LISTS1"));
    r->setOrientation(Orientation::Landscape);
    r->setTitle(QStringLiteral("Κατάλογος μαθητών"));
    const int W = ReportFrameWidth(*r);
    const int aaW = 700, studentW = 5200, lessonW = 2600, teacherW = 3200, signW = 1300, debtW = 1700;
    // Each column starts 100 after the one before it ends, giving 800, 6100, 8800 and 12100. The
    // signs end at 13400, while the debt column is placed from the right edge, so W must be at
    // least 15100 to keep the two apart.
    const int x1 = aaW + 100, x2 = x1 + studentW + 100, x3 = x2 + lessonW + 100, x4 = x3 + teacherW + 100;
    const int xDebt = W - debtW;

    Section &ph = r->pageHeader();
    ph.addText(QString::fromLatin1(kLists1Title), QString(), QRect(0, 0, W, 300)).setPointSize(10).setCanGrow(true);
    // The headings stand below the 300 reserved for the title. The rule and the section height are
    // reckoned from y, at 710 and 780, so moving y moves them all.
    const int y = 420;
    ph.addText(QStringLiteral("hdrAA"), QStringLiteral("Α/Α"), QRect(0, y, aaW, 260)).setBold(true);
    ph.addText(QStringLiteral("hdrStudent"), QStringLiteral("Μαθητής"), QRect(x1, y, studentW, 260)).setBold(true);
    ph.addText(QStringLiteral("hdrLesson"), QStringLiteral("Μάθημα"), QRect(x2, y, lessonW, 260)).setBold(true);
    ph.addText(QStringLiteral("hdrTeacher"), QStringLiteral("Καθηγητής"), QRect(x3, y, teacherW, 260)).setBold(true);
    ph.addText(QStringLiteral("hdrSign"), QStringLiteral("Κριτήρια"), QRect(x4, y, signW, 260)).setBold(true);
    ph.addText(QString::fromLatin1(kLists1TotalDebtHeading), QStringLiteral("Συν. οφειλή"), QRect(xDebt, y, debtW, 260))
        .setBold(true)
        .setAlignment(Qt::AlignRight);
    ph.addLine(QStringLiteral("lnHeader"), QRect(0, y + 290, W, 15), 15);
    ph.setHeight(y + 360);

    Section &pf = r->pageFooter();
    pf.setHeight(330);
    pf.addSpecial(QStringLiteral("txtPrinted"), SpecialField::PrintDate, QRect(0, 40, 2400, 250)).setPointSize(8);
    // %1 stands for the page number and %2 for the number of pages.
    pf.addSpecial(QStringLiteral("txtPage"), SpecialField::PageNofM, QRect(W - 2400, 40, 2400, 250))
        .setText(QStringLiteral("Σελίδα %1 από %2"))
        .setPointSize(8)
        .setAlignment(Qt::AlignRight);

    // One group per sort text (teacher, lesson or debt band), in the records' order; a list sorted
    // by student has one group without a heading.
    r->addGroup(ValueRef::field(QStringLiteral("SORTTEXT")));
    Section &gh = r->groupHeader(0);
    gh.setName(QStringLiteral("GroupHeaderSection1"));
    gh.setHeight(330);
    gh.addField(QStringLiteral("fldSortText"), QStringLiteral("SORTTEXT"), QRect(0, 40, W, 260)).setBold(true);
    // Decided anew for each group. The text is trimmed first, so a sort text of spaces alone also
    // counts as no heading.
    gh.setOnFormat([](FormatContext &c) {
        if (c.field(QStringLiteral("SORTTEXT")).toString().trimmed().isEmpty())
            c.suppress();
    });
    Section &gf = r->groupFooter(0);
    gf.setName(QStringLiteral("GroupFooterSection1"));
    gf.setHeight(340);
    gf.addText(QStringLiteral("txtGroupCount"), QStringLiteral("Γραμμές ομάδας:"), QRect(x1, 40, 2400, 260)).setBold(true);
    gf.addSummary(QStringLiteral("sumGroupLines"), SummaryOp::Count, ValueRef(), QRect(x1 + 2400, 40, 1200, 260)).setBold(true);

    Section &d = r->details();
    d.setName(QString::fromLatin1(kLists1Line));
    d.setHeight(270);
    d.addText(QString::fromLatin1(kLists1RunningNumber), QString(), QRect(0, 0, aaW, 260));
    d.addField(QStringLiteral("fldStudent"), QStringLiteral("STUDENT"), QRect(x1, 0, studentW, 260));
    // Over the student, for the screen only: a click opens the student (the viewer's rule for
    // this report: the character 1, "#" and the student number). It draws nothing.
    const Formula link = [](const RowContext &c) {
        // For student number 57 the payload is the character 1 followed by "#57".
        return Variant(QString(QChar(1)) + QLatin1Char('#') + c.field(QStringLiteral("AGM")).toString());
    };
    r->setFormula(QStringLiteral("StudentLink"), link);
    // The format turns any value into an empty string, so nothing is drawn over the name while the
    // object keeps the rectangle of the student field as its clickable area. The payload comes
    // from the formula itself and is not touched by this format.
    Format invisible;
    invisible.custom = [](const Variant &) { return QString(); };
    d.addFormula(QString::fromLatin1(kLists1StudentLink), QStringLiteral("StudentLink"), QRect(x1, 0, studentW, 260))
        .setFormat(invisible)
        .setClickPayload(link)
        .setScreenOnly(true);
    d.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(x2, 0, lessonW, 260));
    d.addField(QStringLiteral("fldTeacher"), QStringLiteral("TEACHER"), QRect(x3, 0, teacherW, 260));
    d.addField(QStringLiteral("fldSign"), QStringLiteral("SIGN"), QRect(x4, 0, signW, 260));
    d.addField(QString::fromLatin1(kLists1TotalDebt), QStringLiteral("DEBT"), QRect(xDebt, 0, debtW, 260))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    // The grey rule is a second detail section with its own name, so it can be addressed apart
    // from the line above it.
    Section &rule = r->addSection(SectionKind::Details, QString::fromLatin1(kLists1LineRule), 40);
    rule.addLine(QStringLiteral("lnLine"), QRect(0, 15, W, 5), 5).setLineColor(QColor(0xb0, 0xb0, 0xb0));

    Section &rf = r->reportFooter();
    // The height must hold the chart, which runs from 550 to 4150.
    rf.setHeight(4300);
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtTotalCount"), QStringLiteral("Σύνολο γραμμών:"), QRect(x1, 150, 2400, 280)).setBold(true);
    rf.addSummary(QStringLiteral("sumLines"), SummaryOp::Count, ValueRef(), QRect(x1 + 2400, 150, 1200, 280)).setBold(true);
    ChartSpec chart;
    chart.category = ValueRef::field(QStringLiteral("SORTTEXT"));
    // With no field to measure, the series counts lines, so a bar matches the count in its group's
    // footer.
    chart.series.emplace_back(QStringLiteral("Γραμμές"), ValueRef(), SummaryOp::Count);
    chart.title = QStringLiteral("Γραμμές ανά ομάδα");
    rf.addChart(QString::fromLatin1(kLists1Graph), chart, QRect(x1, 550, 9000, 3600));
    return r;
}

// The report must come from CR_R_LISTS1Create, or at least have the line section and the number
// object under the same names. The callable is moved into the handler and kept there, so anything
// it refers to must outlive the formatting.
void CR_R_LISTS1RunningNumberSet(Report &report, std::function<long(const Variant &key)> countBefore)
{
    Section *line = report.section(QString::fromLatin1(kLists1Line));
    line->setOnFormat([countBefore = std::move(countBefore)](FormatContext &c) {
        // A suppressed line is skipped before countBefore is asked, since its number would not be
        // printed.
        if (c.section().isSuppressed())
            return;
        // The number rests on the line's key value and not on a counter kept here, so laying a
        // line out twice gives the same result if countBefore does. A count of 0 prints "1°" and
        // 11 prints "12°".
        const long before = countBefore(c.field(QString::fromLatin1(kLists1KeyField)));
        c.object(QString::fromLatin1(kLists1RunningNumber))->setText(QString::number(before + 1) + QStringLiteral("°"));
    });
}

}  // namespace varto
