/*
 * Lays out charge, teacher's fee and profit per charge line, grouped by teacher and by lesson,
 * with sums at each level and averages at the end. The amounts are read from the records and only
 * added up here; the profit is not calculated. One table of field and left edge drives the lines,
 * the sums and the averages, so the three columns stay in line throughout. The helper sums builds
 * the three sum rows, and the group captions reach it as formula names.
 */
#include "reports/CR_ProfitCalc1.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

// These texts are names of record fields as well as wording. kCharge and kProfit also serve as
// column headings, so rewording one here would change the field that is read. The fee's heading is
// shorter than its field name and is written out separately.
const QString kCharge = QStringLiteral("Χρέωση");
const QString kFee = QStringLiteral("Αμοιβή καθηγητή");
const QString kProfit = QStringLiteral("Κέρδος");

}  // namespace

std::unique_ptr<Report> CR_ProfitCalc1Create()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_ProfitCalc1"));
    r->setTitle(QStringLiteral("Υπολογισμός μικτού κέρδους ανά διδάσκοντα"));
    // Set before the frame's width is asked for, as the columns are all placed from that width.
    r->setOrientation(Orientation::Portrait);
    const int W = ReportFrameWidth(*r);
    const int amountW = 1050, methodW = 1100, remarkW = 1400;
    // The columns are placed from the right edge inwards, and the reason takes what remains. With
    // W = 11000 the remark starts at 9600, the method at 8460, the profit at 7350, the fee at 6260
    // and the charge at 5170. The reason then runs from 2540 for 2570. The fixed parts use up
    // 8430, so W must be larger than that.
    const int remarkX = W - remarkW, methodX = remarkX - methodW - 40, profitX = methodX - amountW - 60,
              feeX = profitX - amountW - 40, chargeX = feeX - amountW - 40, studentX = 300, studentW = 2200,
              reasonX = studentX + studentW + 40, reasonW = chargeX - reasonX - 60;
    ReportFrameAdd(*r, {{QStringLiteral("hdrStudent"), QStringLiteral("Σπουδαστής"), studentX, studentW, false},
                        {QStringLiteral("hdrReason"), QStringLiteral("Αιτιολογία"), reasonX, reasonW, false},
                        {QStringLiteral("hdrCharge"), kCharge, chargeX, amountW, true},
                        {QStringLiteral("hdrFee"), QStringLiteral("Αμοιβή"), feeX, amountW, true},
                        {QStringLiteral("hdrProfit"), kProfit, profitX, amountW, true},
                        {QStringLiteral("hdrMethod"), QStringLiteral("Μέθοδος"), methodX, methodW, false},
                        {QStringLiteral("hdrRemark"), QStringLiteral("Σχόλιο"), remarkX, remarkW, false}});

    // Teacher is group 0 and lesson group 1, which the header and footer indices below rely on.
    // The teacher's heading is printed again on each page the group continues on.
    r->addGroup(ValueRef::field(QStringLiteral("Διδάσκων"))).repeatHeader = true;
    r->addGroup(ValueRef::field(QStringLiteral("Μάθημα")));
    Section &teacher = r->groupHeader(0);
    teacher.setName(QStringLiteral("TeacherSection"));
    teacher.setHeight(380);
    teacher.addField(QStringLiteral("fldTeacher"), QStringLiteral("Διδάσκων"), QRect(0, 60, W, 300))
        .setBold(true)
        .setPointSize(11)
        .setColor(QColor(0, 0, 0xc0));
    Section &lesson = r->groupHeader(1);
    lesson.setName(QStringLiteral("LessonSection"));
    lesson.setHeight(280);
    lesson.addField(QStringLiteral("fldLesson"), QStringLiteral("Μάθημα"), QRect(150, 20, W - 150, 250)).setBold(true);

    Section &d = r->details();
    d.setHeight(240);
    // May grow downwards, as may the reason, so that a long text wraps instead of being cut off.
    d.addField(QStringLiteral("fldStudent"), QStringLiteral("Σπουδαστής"), QRect(studentX, 0, studentW, 230)).setPointSize(8).setCanGrow(true);
    d.addField(QStringLiteral("fldReason"), QStringLiteral("Αιτιολογία"), QRect(reasonX, 0, reasonW, 230)).setPointSize(8).setCanGrow(true);
    const std::pair<QString, int> amounts[] = {{kCharge, chargeX}, {kFee, feeX}, {kProfit, profitX}};
    // The left edge becomes part of the object's name, which keeps the three names different. The
    // names therefore change with the page width and the column widths, and are no use as fixed
    // keys.
    for (const auto &[field, left] : amounts)
        d.addField(QStringLiteral("fld") + QString::number(left), field, QRect(left, 0, amountW, 230))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setPointSize(8);
    d.addField(QStringLiteral("fldMethod"), QStringLiteral("Μέθοδος αμοιβής"), QRect(methodX, 0, methodW, 230)).setPointSize(8);
    d.addField(QStringLiteral("fldRemark"), QStringLiteral("Σχόλιο αμοιβής"), QRect(remarkX, 0, remarkW, 230)).setPointSize(7);

    // Fills a footer with a rule, a caption and the three sums. A caption that is none means that
    // the fixed text is printed; otherwise the caption's formula is evaluated and the text is
    // ignored. It captures the local positions by reference, so it can be used only while this
    // function runs.
    const auto sums = [&](Section &s, const QString &prefix, const ValueRef &caption, const QString &text, bool bold) {
        s.setHeight(330);
        // Reaches from the left edge of the charge to the right edge of the profit: with W =
        // 11000, from 5170 for 3230, ending at 8400.
        s.addLine(prefix + QStringLiteral("Line"), QRect(chargeX, 20, profitX + amountW - chargeX, 10), 10);
        if (caption.isNone())
            s.addText(prefix + QStringLiteral("Caption"), text, QRect(studentX, 60, chargeX - studentX - 60, 250)).setBold(bold);
        else
            s.addFormula(prefix + QStringLiteral("Caption"), caption.name, QRect(studentX, 60, chargeX - studentX - 60, 250))
                .setBold(bold);
        for (const auto &[field, left] : amounts)
            s.addSummary(prefix + QString::number(left), SummaryOp::Sum, ValueRef::field(field), QRect(left, 60, amountW, 250))
                .setFormat(Format::money())
                .setAlignment(Qt::AlignRight)
                .setBold(bold);
    };
    // The two captions include the name of the lesson or teacher, so a sum can be read without
    // looking back to its heading.
    r->setFormula(QStringLiteral("LessonCaption"), [](const RowContext &c) {
        return Variant(QStringLiteral("Σύνολο μαθήματος ") + c.field(QStringLiteral("Μάθημα")).toString());
    });
    r->setFormula(QStringLiteral("TeacherCaption"), [](const RowContext &c) {
        return Variant(QStringLiteral("Σύνολο διδάσκοντα ") + c.field(QStringLiteral("Διδάσκων")).toString());
    });
    Section &lessonSums = r->groupFooter(1);
    lessonSums.setName(QStringLiteral("LessonSectionSum"));
    sums(lessonSums, QStringLiteral("sumLesson"), ValueRef::formula(QStringLiteral("LessonCaption")), QString(), false);
    Section &teacherSums = r->groupFooter(0);
    teacherSums.setName(QStringLiteral("TeacherSectionSum"));
    sums(teacherSums, QStringLiteral("sumTeacher"), ValueRef::formula(QStringLiteral("TeacherCaption")), QString(), true);

    Section &total = r->reportFooter();
    total.setName(QStringLiteral("ReportSectionSumAndAvg"));
    // The empty ValueRef selects the fixed text, as the grand total belongs to no single teacher
    // or lesson.
    sums(total, QStringLiteral("sumTotal"), ValueRef(), QStringLiteral("Γενικό σύνολο"), true);
    // Has to follow sums, which sets the height to 330. The averages end at 630 and would not fit
    // in that.
    total.setHeight(700);
    total.addText(QStringLiteral("txtAverage"), QStringLiteral("Μέσος όρος ανά χρέωση"), QRect(studentX, 380, chargeX - studentX - 60, 250));
    // Averages over the charge lines and not over lessons or teachers: fees of 100, 100 and 400
    // give 200, however they are spread over the groups.
    for (const auto &[field, left] : amounts)
        total.addSummary(QStringLiteral("avgTotal") + QString::number(left), SummaryOp::Average, ValueRef::field(field),
                         QRect(left, 380, amountW, 250))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight);
    return r;
}

}  // namespace varto
