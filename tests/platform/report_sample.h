/*
 * Builds made-up data and a report definition that fit together: the report refers by name to the
 * columns that payments fills, and a misspelt name on either side would break the link. A test
 * lays the report out on the source and works out the expected totals from the same rows. The data
 * depends on the row count alone, so each run gives the same pages. Both functions return new
 * objects owned by the caller, so suppressing an object or turning the page in one test doesn't
 * reach another. The tests repeat several of the Greek texts word for word, so the two must change
 * together.
 */
#pragma once
// A payments list used by the report tests and the report benchmark: records grouped by school
// and lesson, with group, page and report totals, "N of M" page numbers, a clickable student
// name and a screen-only object with a numeric identifier.

#include "platform/report/report.h"

#include <memory>

namespace reportsample {

using namespace platform::report;
using platform::Money;
using platform::Variant;

// Given to the text in the details section below; tests find that object by this number to
// suppress it.
constexpr int kScreenOnlyId = 16460;

// Rows: ID, SCHOOL, LESSON, NAME, AMOUNT (money, at most two decimals), ordered by school and
// lesson as a query would hand them over. Lesson groups have uneven sizes.
inline std::unique_ptr<MemorySource> payments(int rows)
{
    static const char *schools[] = {"Ωδείο Αθηνών", "Παράρτημα Πειραιά", "Σχολή Κηφισιάς", "Τμήμα Γλυφάδας"};
    static const char *lessons[] = {"Πιάνο", "Βιολί", "Κιθάρα", "Θεωρία", "Φλάουτο", "Τραγούδι", "Ακορντεόν"};
    // Goes index by index with lessons. The seven sizes add up to 725 rows, after which the
    // lessons start over.
    static const int lessonSizes[] = {37, 113, 250, 9, 91, 61, 164};
    auto src = std::make_unique<MemorySource>(QStringList{"ID", "SCHOOL", "LESSON", "NAME", "AMOUNT"});
    int school = 0;
    int lesson = 0;
    int left = lessonSizes[0];
    // With fewer than four rows rows / 4 is 0, and the remainder below would divide by zero. 5000
    // rows give 1250 to a school.
    const int perSchool = std::max(1, rows / 4);
    for (int i = 0; i < rows; ++i) {
        // A new school cuts the running lesson short and starts again at the first one. The limit
        // of 3 leaves the rows of an uneven division in the last school: 10 rows are shared out as
        // 2, 2, 2 and 4.
        if (i > 0 && i % perSchool == 0 && school < 3) {
            ++school;
            lesson = 0;
            left = lessonSizes[0];
        } else if (left == 0) {
            lesson = (lesson + 1) % 7;
            left = lessonSizes[lesson];
        }
        --left;
        // Spreads the amounts between 10.00 and 509.99 without chance: row 0 gets 1000 cents, row
        // 1 gets 8919 and row 7 gets 1000 + 55433 % 50000 = 6433.
        const Money amount = Money::fromCents(1000 + (i * 7919) % 50000);
        // The values must stand in the order of the column names given to MemorySource above.
        src->addRow({Variant(i + 1), Variant(schools[school]),
                     Variant(QStringLiteral("%1 %2").arg(lessons[lesson]).arg(school + 1)),
                     Variant(QStringLiteral("Μαθητής Ονοματεπώνυμο %1").arg(i + 1)), Variant(amount.toDouble())});
    }
    return src;
}

inline std::unique_ptr<Report> paymentsReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_TEST_PAYMENTS"));
    r->setTitle(QStringLiteral("Κατάσταση πληρωμών"));
    // The width between the margins, in twips, for the page as it is now; turning the page
    // afterwards doesn't change this value. The amount column and its totals all start at W -
    // 2000, so they line up on the right.
    const int W = r->pageSizeTwips().width() - r->margins().left() - r->margins().right();

    Section &ph = r->pageHeader();
    ph.setHeight(900);
    ph.addSpecial(QStringLiteral("txtTitle"), SpecialField::ReportTitle, QRect(0, 0, W, 400))
        .setPointSize(14)
        .setBold(true);
    ph.addText(QStringLiteral("hdrId"), QStringLiteral("Α/Α"), QRect(0, 500, 800, 300)).setBold(true);
    ph.addText(QStringLiteral("hdrName"), QStringLiteral("Ονοματεπώνυμο"), QRect(900, 500, 5000, 300)).setBold(true);
    ph.addText(QStringLiteral("hdrAmount"), QStringLiteral("Ποσό"), QRect(W - 2000, 500, 2000, 300))
        .setBold(true)
        .setAlignment(Qt::AlignRight);
    ph.addLine(QStringLiteral("lnHeader"), QRect(0, 840, W, 15));

    // The order of the calls sets the levels: school is group 0, the outer one, and lesson is
    // group 1 inside it. The headers and footers below are fetched by these numbers.
    r->addGroup(ValueRef::field(QStringLiteral("SCHOOL")));
    r->addGroup(ValueRef::field(QStringLiteral("LESSON")));

    Section &gh1 = r->groupHeader(0);
    gh1.setHeight(400);
    gh1.addText(QStringLiteral("lblSchool"), QStringLiteral("Σχολή:"), QRect(0, 50, 900, 300)).setBold(true);
    gh1.addField(QStringLiteral("fldSchool"), QStringLiteral("SCHOOL"), QRect(900, 50, 6000, 300)).setBold(true);

    Section &gh2 = r->groupHeader(1);
    gh2.setHeight(300);
    gh2.addText(QStringLiteral("lblLesson"), QStringLiteral("Μάθημα:"), QRect(300, 0, 900, 280));
    gh2.addField(QStringLiteral("fldLesson"), QStringLiteral("LESSON"), QRect(1200, 0, 4000, 280));

    Section &d = r->details();
    d.setHeight(260);
    d.addField(QStringLiteral("fldId"), QStringLiteral("ID"), QRect(0, 0, 800, 250));
    d.addField(QStringLiteral("fldName"), QStringLiteral("NAME"), QRect(900, 0, 5000, 250))
        .setClickPayload([](const RowContext &c) {
            // The record with ID 12 gives the character with code 1 followed by "#12".
            return Variant(QString(QChar(1)) + QStringLiteral("#") + c.field(QStringLiteral("ID")).toString());
        });
    d.addText(QStringLiteral("txtScreenOnly"), QStringLiteral("ΟΘΟΝΗ"), QRect(6000, 0, 1200, 250)).setId(kScreenOnlyId);
    d.addField(QStringLiteral("fldAmount"), QStringLiteral("AMOUNT"), QRect(W - 2000, 0, 2000, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);

    Section &gf2 = r->groupFooter(1);
    gf2.setHeight(300);
    // The object holds only the formula's name; the function is set under the same name a few
    // lines further down.
    gf2.addFormula(QStringLiteral("txtLessonTotal"), QStringLiteral("LessonTotalLabel"), QRect(300, 0, 6000, 280));
    // The same sum of AMOUNT stands in the lesson, school, page and report footers. The section it
    // is placed in decides which records it covers.
    gf2.addSummary(QStringLiteral("sumLesson"), SummaryOp::Sum, ValueRef::field(QStringLiteral("AMOUNT")),
                   QRect(W - 2000, 0, 2000, 280))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    r->setFormula(QStringLiteral("LessonTotalLabel"), [](const RowContext &c) {
        return Variant(QStringLiteral("Σύνολο μαθήματος ") + c.field(QStringLiteral("LESSON")).toString() +
                       QStringLiteral(":"));
    });

    Section &gf1 = r->groupFooter(0);
    gf1.setHeight(400);
    gf1.addText(QStringLiteral("lblSchoolTotal"), QStringLiteral("Σύνολο σχολής:"), QRect(0, 50, 3000, 300))
        .setBold(true);
    gf1.addSummary(QStringLiteral("sumSchool"), SummaryOp::Sum, ValueRef::field(QStringLiteral("AMOUNT")),
                   QRect(W - 2000, 50, 2000, 300))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);

    Section &pf = r->pageFooter();
    pf.setHeight(600);
    pf.addLine(QStringLiteral("lnFooter"), QRect(0, 0, W, 15));
    pf.addText(QStringLiteral("lblPageTotal"), QStringLiteral("Σύνολο σελίδας:"), QRect(0, 60, 3000, 250));
    pf.addSummary(QStringLiteral("sumPage"), SummaryOp::Sum, ValueRef::field(QStringLiteral("AMOUNT")),
                  QRect(W - 2000, 60, 2000, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    pf.addSpecial(QStringLiteral("txtPageNofM"), SpecialField::PageNofM, QRect(0, 320, W, 250))
        .setText(QStringLiteral("Σελίδα %1 από %2"))
        .setAlignment(Qt::AlignHCenter);

    Section &rf = r->reportFooter();
    rf.setHeight(700);
    rf.addText(QStringLiteral("lblGrandTotal"), QStringLiteral("Γενικό σύνολο:"), QRect(0, 100, 3000, 300))
        .setBold(true);
    rf.addSummary(QStringLiteral("sumAll"), SummaryOp::Sum, ValueRef::field(QStringLiteral("AMOUNT")),
                  QRect(W - 2000, 100, 2000, 300))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(true);
    rf.addText(QStringLiteral("lblCount"), QStringLiteral("Πλήθος πληρωμών:"), QRect(0, 400, 3000, 250));
    // Counts the IDs, which payments gives to every row. It has no money format, so 5000 records
    // print as plain "5000".
    rf.addSummary(QStringLiteral("cntAll"), SummaryOp::Count, ValueRef::field(QStringLiteral("ID")),
                  QRect(W - 2000, 400, 2000, 250))
        .setAlignment(Qt::AlignRight);
    return r;
}

}  // namespace reportsample
