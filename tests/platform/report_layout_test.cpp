// Page layout of reports: page breaks, groups, summaries, growing texts, columns, format handlers,
// sub-reports, suppression, pictures, charts and bar codes.
#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "platform/report/code39.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>

using namespace platform::report;
using platform::Money;
using platform::Variant;

namespace {

// Turns a text into a std::string, so that a failed comparison prints readable Greek and plain
// literals can stand on the other side.
std::string s(const QString &t)
{
    return t.toStdString();
}

// Rows of one field ID 1..n and a group key from the list, one key per row.
std::unique_ptr<MemorySource> keyedRows(const QStringList &keys)
{
    // IDs count from 1 while the row numbers given to pageOfRow count from 0: the row with ID 15
    // is row 14.
    auto src = std::make_unique<MemorySource>(QStringList{"ID", "G"});
    for (int i = 0; i < keys.size(); ++i)
        src->addRow({Variant(i + 1), Variant(keys.at(i))});
    return src;
}

// Joined with +, these lists make runs of equal keys, and each run becomes one group: 14 times A
// and then 5 times B gives rows 0 to 13 and 14 to 18.
QStringList repeatKey(const QString &key, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(key);
    return out;
}

// The texts of one object on a page.
QStringList textsOf(const Document &doc, int page, const QString &object)
{
    // The text is asked for through itemText with the page, not read from the item, because a
    // special field such as the page number has to come out right for its page.
    QStringList out;
    for (const PageItem *it : doc.itemsOf(page, object))
        out.append(doc.itemText(page, *it));
    return out;
}

// Fixes the basic page arithmetic: how many lines fit, where the first and last of them stand, and
// which sections appear on which page.
TEST(ReportLayout, PagesBreakWhereTheBodyIsFull)
{
    Report r(QStringLiteral("T"));
    r.reportHeader().setHeight(3000);
    r.reportHeader().addText(QStringLiteral("txtTitle"), QStringLiteral("Τίτλος"), QRect(0, 0, 4000, 400));
    r.pageHeader().setHeight(500);
    r.details().setHeight(300);
    r.details().addField(QStringLiteral("fldId"), QStringLiteral("ID"), QRect(0, 0, 1000, 250));
    r.pageFooter().setHeight(400);
    r.pageFooter().addSpecial(QStringLiteral("txtPage"), SpecialField::PageNumber, QRect(0, 0, 1000, 250));
    auto src = keyedRows(repeatKey(QStringLiteral("x"), 100));

    auto doc = layoutReport(r, src.get());
    // A4 is 16838 twips high; margins 567; the body ends above the 400-twip page footer. Page 1
    // carries the report header (3000) and the page header (500), the others the page header.
    ASSERT_EQ(doc->pageCount(), 3);
    // The body ends at 16838 - 567 - 400 = 15871. On page 1 the lines start at 4067, leaving 11804
    // twips or 39 whole lines of 300; on page 2 they start at 1067, leaving 14804 or 49 lines. So
    // page 2 takes rows 39 to 87 and page 3 the last 12.
    for (int row = 0; row < 100; ++row)
        EXPECT_EQ(doc->pageOfRow(row), row < 39 ? 1 : row < 88 ? 2 : 3) << row;
    EXPECT_EQ(doc->itemsOf(1, QStringLiteral("fldId")).front()->rect.top(), 567 + 3000 + 500);
    EXPECT_EQ(doc->itemsOf(2, QStringLiteral("fldId")).front()->rect.top(), 567 + 500);
    // The last of the 49 lines on page 2 stands 48 line heights below the first.
    EXPECT_EQ(doc->itemsOf(2, QStringLiteral("fldId")).back()->rect.top(), 567 + 500 + 48 * 300);
    EXPECT_TRUE(doc->itemsOf(2, QStringLiteral("txtTitle")).empty());
    for (int p = 1; p <= 3; ++p) {
        const auto footer = doc->itemsOf(p, QStringLiteral("txtPage"));
        ASSERT_EQ(footer.size(), 1u);
        // The footer keeps its place at the bottom margin on the last page too, although the 12
        // lines there end far above it.
        EXPECT_EQ(footer.front()->rect.top(), 16838 - 567 - 400);
        EXPECT_EQ(s(doc->itemText(p, *footer.front())), std::to_string(p));
    }
    // A report without records still has its page.
    auto empty = layoutReport(r, nullptr);
    // A null source counts as a source with no rows: the report header is still printed.
    EXPECT_EQ(empty->pageCount(), 1);
    EXPECT_EQ(textsOf(*empty, 1, QStringLiteral("txtTitle")), QStringList{QStringLiteral("Τίτλος")});
}

// One group level, 800-twip headers and 1000-twip lines: a page takes the header and 14 lines.
std::unique_ptr<Report> groupedReport(bool repeat)
{
    // The report has no page header or footer, so the body is 16838 - 2 * 567 = 15704 twips high.
    // The header and 14 lines use 14800 of them, and the 904 left over are too few for a fifteenth
    // line. The row counts in the tests below rest on these numbers.
    auto r = std::make_unique<Report>(QStringLiteral("G"));
    r->addGroup(ValueRef::field(QStringLiteral("G"))).repeatHeader = repeat;
    r->groupHeader(0).setHeight(800);
    r->groupHeader(0).addField(QStringLiteral("fldGroup"), QStringLiteral("G"), QRect(0, 0, 3000, 300));
    r->details().setHeight(1000);
    r->details().addField(QStringLiteral("fldId"), QStringLiteral("ID"), QRect(0, 0, 1000, 300));
    return r;
}

TEST(ReportLayout, GroupHeaderTravelsWithItsFirstLineAndRepeatsWhenAsked)
{
    // Group A fills page 1 but for 904 twips: B's header alone would fit, its first line not.
    auto r = groupedReport(false);
    // B's header and first line together need 1800 twips, so both must move to page 2; a header
    // left alone at the foot of page 1 would show up in the texts of that page.
    auto src = keyedRows(repeatKey(QStringLiteral("A"), 14) + repeatKey(QStringLiteral("B"), 5));
    auto doc = layoutReport(*r, src.get());
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(textsOf(*doc, 1, QStringLiteral("fldGroup")), QStringList{QStringLiteral("A")});
    ASSERT_EQ(textsOf(*doc, 2, QStringLiteral("fldGroup")), QStringList{QStringLiteral("B")});
    EXPECT_EQ(doc->itemsOf(2, QStringLiteral("fldGroup")).front()->rect.top(), 567);
    // Row 14 is the first row of B.
    EXPECT_EQ(doc->pageOfRow(14), 2);

    // A group over three pages with its header repeated on each; the next group's page does not
    // repeat the finished group's header.
    auto rr = groupedReport(true);
    // With the header repeated, C's 40 lines split into 14, 14 and 12. Page 3 then holds 800 +
    // 12000 twips, and the 2904 left take D's header and both its lines (2800), so no fourth page
    // is needed.
    auto src2 = keyedRows(repeatKey(QStringLiteral("C"), 40) + repeatKey(QStringLiteral("D"), 2));
    auto doc2 = layoutReport(*rr, src2.get());
    ASSERT_EQ(doc2->pageCount(), 3);
    EXPECT_EQ(textsOf(*doc2, 1, QStringLiteral("fldGroup")), QStringList{QStringLiteral("C")});
    EXPECT_EQ(textsOf(*doc2, 2, QStringLiteral("fldGroup")), QStringList{QStringLiteral("C")});
    EXPECT_EQ(doc2->itemsOf(2, QStringLiteral("fldId")).front()->rect.top(), 567 + 800);
    EXPECT_EQ(textsOf(*doc2, 3, QStringLiteral("fldGroup")), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    // X ends exactly where page 1 is full. A layout that repeated the header before checking
    // whether the group goes on would print X again above Y.
    auto src3 = keyedRows(repeatKey(QStringLiteral("X"), 14) + repeatKey(QStringLiteral("Y"), 1));
    auto doc3 = layoutReport(*rr, src3.get());
    ASSERT_EQ(doc3->pageCount(), 2);
    EXPECT_EQ(textsOf(*doc3, 2, QStringLiteral("fldGroup")), QStringList{QStringLiteral("Y")});
}

TEST(ReportLayout, SummariesOfGroupsAndReportIncludingHeaders)
{
    MemorySource src(QStringList{"G", "V"});
    // The third row of group a has a null value: it counts as a row but not as a value, which is
    // what tells the two kinds of count apart.
    src.addRow({Variant("a"), Variant(1.1)});
    src.addRow({Variant("a"), Variant(2.2)});
    src.addRow({Variant("a"), Variant::null()});
    src.addRow({Variant("b"), Variant(5)});
    src.addRow({Variant("b"), Variant(7)});
    Report r(QStringLiteral("S"));
    r.addGroup(ValueRef::field(QStringLiteral("G")));
    const QRect box(0, 0, 2000, 250);
    const ValueRef v = ValueRef::field(QStringLiteral("V"));
    r.groupHeader(0).setHeight(300);
    // Without a value the count takes rows, giving 3 for group a. Standing in the header, it needs
    // the result before any line of the group is placed, so summaries cannot simply be added up
    // while printing.
    r.groupHeader(0).addSummary(QStringLiteral("hdrCount"), SummaryOp::Count, ValueRef(), box);
    Section &f = r.groupFooter(0);
    f.setHeight(300);
    f.addSummary(QStringLiteral("sum"), SummaryOp::Sum, v, box);
    // Counting V skips the null, giving 2 for group a; the average likewise divides 3.3 by 2, not
    // by 3.
    f.addSummary(QStringLiteral("cnt"), SummaryOp::Count, v, box);
    f.addSummary(QStringLiteral("min"), SummaryOp::Min, v, box);
    f.addSummary(QStringLiteral("max"), SummaryOp::Max, v, box);
    f.addSummary(QStringLiteral("avg"), SummaryOp::Average, v, box).setFormat(Format::number(2));
    // The total is printed ahead of every record, yet covers all of them: 1.1 + 2.2 + 5 + 7 =
    // 15.30.
    r.reportHeader().addSummary(QStringLiteral("total"), SummaryOp::Sum, v, box).setFormat(Format::money());
    // A formula may use a summary: each line's share of its group.
    r.details().addFormula(QStringLiteral("share"), QStringLiteral("Share"), box);
    // The sum read here is that of the current row's group: 1.1 of 3.3 gives 33, and 5 of 12 gives
    // 42. A null value returns an empty Variant, which prints as an empty text but still takes its
    // place in the list.
    r.setFormula(QStringLiteral("Share"), [](const RowContext &c) {
        const Variant v = c.field(QStringLiteral("V"));
        return v.isNull()
                   ? Variant()
                   : Variant(qint64(std::lround(v.toDouble() / c.summary(QStringLiteral("sum")).toDouble() * 100)));
    });

    auto doc = layoutReport(r, &src);
    ASSERT_EQ(doc->pageCount(), 1);
    const struct {
        const char *object;
        QStringList texts;
    } cases[] = {
        {"hdrCount", {"3", "2"}},  {"sum", {"3,3", "12"}},  // added as decimals: not 3,3000000000000003
        {"cnt", {"2", "2"}},       {"min", {"1,1", "5"}},  {"max", {"2,2", "7"}},
        {"avg", {"1,65", "6,00"}}, {"total", {"15,30"}},   {"share", {"33", "67", "", "42", "58"}},
    };
    // The texts come in print order, so group a stands first in each list and a group value that
    // leaked into the next group would show in the second entry.
    for (const auto &c : cases)
        EXPECT_EQ(textsOf(*doc, 1, QString::fromUtf8(c.object)), c.texts) << c.object;
}

// Three objects show the rule: one that may grow, one beside it that may not, and one below that
// has to give way.
TEST(ReportLayout, GrowingTextPushesWhatLiesBelowIt)
{
    Report r(QStringLiteral("Grow"));
    Section &d = r.details();
    d.setHeight(300);
    d.addField(QStringLiteral("note"), QStringLiteral("NOTE"), QRect(0, 0, 2000, 250)).setCanGrow(true);
    d.addField(QStringLiteral("short"), QStringLiteral("NOTE"), QRect(3000, 0, 2000, 250));
    // This text starts at 300, the height set for the section, and ends at 500, so the section has
    // to stretch even when the note stays on one line.
    d.addText(QStringLiteral("below"), QStringLiteral("κάτω"), QRect(0, 300, 2000, 200));
    MemorySource src(QStringList{"NOTE"});
    const QString longText =
        QStringLiteral("Μια μακριά σημείωση που δεν χωράει σε μία γραμμή του πεδίου και συνεχίζει");
    src.addRow({Variant(longText)});
    src.addRow({Variant(QStringLiteral("Σύντομη"))});

    auto doc = layoutReport(r, &src);
    const auto notes = doc->itemsOf(1, QStringLiteral("note"));
    const auto shorts = doc->itemsOf(1, QStringLiteral("short"));
    const auto below = doc->itemsOf(1, QStringLiteral("below"));
    ASSERT_EQ(notes.size(), 2u);
    // The wrapped lines are kept in the item's text with a newline between them, so the line count
    // is the number of newlines plus one.
    const int lines = int(notes[0]->text.count(QLatin1Char('\n'))) + 1;
    EXPECT_GT(lines, 2);
    // Each line break takes the place of one space; putting the spaces back must give the whole
    // text, so nothing is lost or doubled in wrapping.
    EXPECT_EQ(notes[0]->text.split(QLatin1Char('\n')).join(QLatin1Char(' ')), longText);
    EXPECT_GT(notes[0]->rect.height(), 250);
    // Below the grown text by the same 50 twips as designed; beside it, not moved.
    EXPECT_EQ(below[0]->rect.top(), notes[0]->rect.bottom() + 1 + 50);
    EXPECT_EQ(shorts[0]->rect.top(), notes[0]->rect.top());
    EXPECT_EQ(shorts[0]->text.count(QLatin1Char('\n')), 0);  // a fixed text keeps its one line
    // The second record starts right where the first one's lowest object ends, with no trace of
    // the growth: its own note is back to 250.
    EXPECT_EQ(notes[1]->rect.top(), below[0]->rect.bottom() + 1);
    EXPECT_EQ(notes[1]->rect.height(), 250);
}

// The layout judges most texts from their letters' widths; whatever it leaves on one line must fit
// its box when measured whole, and what it wrapped must not have fitted. Right-aligned texts carry
// their measured width, so that drawing places them without measuring again.
TEST(ReportLayout, TextsLeftOnOneLineFitTheirBoxes)
{
    Report r(QStringLiteral("Fit"));
    Section &d = r.details();
    d.setHeight(300);
    // Four widths, each used once left-aligned and once right-aligned, make some texts fit and
    // others not. The boxes start 2200 apart, more than the widest of them.
    const int widths[] = {700, 900, 1300, 2100};
    for (int i = 0; i < 4; ++i) {
        d.addField(QStringLiteral("left%1").arg(i), QStringLiteral("NAME"), QRect(i * 2200, 0, widths[i], 250));
        d.addField(QStringLiteral("right%1").arg(i), QStringLiteral("NAME"), QRect(i * 2200, 0, widths[i], 250))
            .setAlignment(Qt::AlignRight);
    }
    MemorySource src(QStringList{"NAME"});
    // The words mix kerning pairs, accents, a ligature and digits, where the sum of the letters'
    // widths can differ from the width of the text as a whole.
    const QStringList words = {QStringLiteral("AV"), QStringLiteral("Ταΰγετος"), QStringLiteral("WAVE"),
                               QStringLiteral("ΆΥΛΟ"), QStringLiteral("γ.Τ."), QStringLiteral("1.234,56"),
                               QStringLiteral("Yves"), QStringLiteral("Ψ"), QStringLiteral("fi")};
    QStringList texts;  // each starts with its number, so that a cut text still names its row
    for (int n = 0; n < 300; ++n) {
        QString text = QString::number(n) + QLatin1Char(' ');
        // Row n gets n % 7 + 1 words, with a space after every other one. Row 1, for example,
        // takes words 7 and 1 and becomes "1 Ψ Ταΰγετος".
        for (int k = 0; k <= n % 7; ++k)
            text += words.at((n * 7 + k * 3) % words.size()) + (k % 2 ? QString() : QStringLiteral(" "));
        texts.append(text.trimmed());
        src.addRow({Variant(texts.last())});
    }
    auto doc = layoutReport(r, &src);
    int whole = 0, cut = 0;
    for (int p = 1; p <= doc->pageCount(); ++p) {
        // Pages count from 1 but the vector from 0. The items are read directly here, because all
        // eight fields of a record go through the same check.
        for (const PageItem &it : doc->pages[size_t(p - 1)].items) {
            const QFontMetricsF fm(doc->styles[size_t(it.style)].font);
            const QString shown = doc->itemText(p, it);
            // The leading number ends at a space or, where the text was wrapped straight after it,
            // at a newline; it then serves as the index into texts.
            const QString full = texts.at(shown.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('\n'), 0, 0).toInt());
            if (shown != full) {
                ++cut;
                // A text that was shortened or wrapped must really be too wide, measured whole;
                // otherwise the estimate from single letters was too cautious.
                EXPECT_GT(fm.horizontalAdvance(full), it.rect.width()) << s(full);
                continue;
            }
            ++whole;
            EXPECT_LE(fm.horizontalAdvance(shown), it.rect.width()) << s(shown);
            if (doc->styles[size_t(it.style)].alignment & Qt::AlignRight) {
                // The expected width is narrowed to float before comparing, and the macro allows
                // for rounding in the last digits.
                EXPECT_FLOAT_EQ(it.width, float(fm.horizontalAdvance(shown))) << s(shown);
            }
        }
    }
    // The 300 records give 2400 items. These lower bounds make sure that both branches above were
    // really exercised, whatever font is in use.
    EXPECT_GT(whole, 500);
    EXPECT_GT(cut, 100);
}

// Records fill the columns of a row before the next row starts, as on a sheet of labels.
TEST(ReportLayout, LabelsRunAcrossThenDown)
{
    Report r(QStringLiteral("CR_LABELS"));
    // Three columns of 3500 with gaps of 200, so the columns repeat every 3700 twips.
    r.setDetailColumns(3, 3500, 200);
    r.details().setHeight(1400);
    r.details().addField(QStringLiteral("fldId"), QStringLiteral("ID"), QRect(100, 100, 3000, 250));
    r.reportFooter().setHeight(300);
    r.reportFooter().addText(QStringLiteral("txtEnd"), QStringLiteral("Τέλος"), QRect(0, 0, 2000, 250));
    auto src = keyedRows(repeatKey(QStringLiteral("x"), 7));
    auto doc = layoutReport(r, src.get());
    const auto labels = doc->itemsOf(1, QStringLiteral("fldId"));
    ASSERT_EQ(labels.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // The field's own offset of 100 is added inside each label. Label 4 falls in column 1 of
        // row 1: left 567 + 100 + 3700 = 4367, top 567 + 100 + 1400 = 2067.
        EXPECT_EQ(labels[size_t(i)]->rect.left(), 567 + 100 + (i % 3) * 3700) << i;
        EXPECT_EQ(labels[size_t(i)]->rect.top(), 567 + 100 + (i / 3) * 1400) << i;
    }
    // What follows the labels starts below the last row of them.
    EXPECT_EQ(doc->itemsOf(1, QStringLiteral("txtEnd")).front()->rect.top(), 567 + 3 * 1400);
}

TEST(ReportLayout, FormatHandlersSeeThePageAndChangeObjects)
{
    Report r(QStringLiteral("Book"));
    r.details().setHeight(1000);
    r.details().addField(QStringLiteral("fldId"), QStringLiteral("ID"), QRect(0, 0, 1000, 250));
    r.details().addText(QStringLiteral("txtTeacher"), QString(), QRect(1000, 0, 3000, 250));
    // The handler holds a reference to this map, so it has to live until the layout is done. A
    // later run for the same line overwrites the entry, which leaves the page of the last run.
    std::map<int, int> pageOfLine;
    // The handler runs during the layout with the current record at hand. It may drop the section
    // or change an object in it, and what it sets must apply to this record alone.
    r.details().setOnFormat([&pageOfLine](FormatContext &c) {
        const qint64 id = c.field(QStringLiteral("ID")).toInt();
        if (id % 10 == 0) {
            c.suppress();
            return;
        }
        c.object(QStringLiteral("txtTeacher"))->setText(QStringLiteral("Καθηγητής %1").arg(id));
        pageOfLine[int(id)] = c.pageNumber();
    });
    auto src = keyedRows(repeatKey(QStringLiteral("x"), 60));
    auto doc = layoutReport(r, src.get());
    // With more than two pages some lines are bound to cross a page end, which is the case the
    // handler's page number is tested for.
    ASSERT_GT(doc->pageCount(), 2);
    int shown = 0;
    for (int row = 0; row < 60; ++row) {
        const int id = row + 1;
        if (id % 10 == 0) {
            // Page 0 means that the row was not printed.
            EXPECT_EQ(doc->pageOfRow(row), 0) << id;
            continue;
        }
        ++shown;
        // The handler ran again on the page where the line went.
        EXPECT_EQ(pageOfLine[id], doc->pageOfRow(row)) << id;
    }
    QStringList teachers;
    for (int p = 1; p <= doc->pageCount(); ++p)
        teachers += textsOf(*doc, p, QStringLiteral("txtTeacher"));
    // Six of the 60 rows are suppressed, so 54 texts remain. The last is number 59, because 60 is
    // one of those left out.
    ASSERT_EQ(teachers.size(), shown);
    EXPECT_EQ(s(teachers.first()), "Καθηγητής 1");
    EXPECT_EQ(s(teachers.last()), "Καθηγητής 59");
}

// A sub-report is laid out anew for each record of the main report, with just the rows whose link
// field matches that record.
TEST(ReportLayout, SubReportPrintsTheLinkedRowsOfEachRecord)
{
    MemorySource students(QStringList{"AGM", "NAME"});
    students.addRow({Variant(1), Variant("Άννα")});
    students.addRow({Variant(2), Variant("Βασίλης")});
    students.addRow({Variant(3), Variant("Γιώργος")});
    // The debts are not sorted by student: the two rows of student 1 stand apart, and student 2
    // has none. The link has to search all rows, not just the next ones.
    MemorySource debts(QStringList{"AGM", "AITIA", "XREVSH"});
    debts.addRow({Variant(1), Variant("Δίδακτρα Σεπτεμβρίου"), Variant(40.0)});
    debts.addRow({Variant(3), Variant("Εγγραφή"), Variant(25.5)});
    debts.addRow({Variant(1), Variant("Δίδακτρα Οκτωβρίου"), Variant(40.0)});

    Report r(QStringLiteral("CR_WITH_SUB"));
    r.details().setHeight(600);
    r.details().addField(QStringLiteral("fldName"), QStringLiteral("NAME"), QRect(0, 0, 3000, 250));
    ReportObject &sub = r.details().addSubReport(QStringLiteral("SubRepDebts"), QRect(500, 300, 8000, 300));
    // The source is passed by address, so debts stays in scope for both layouts below.
    sub.setSubReportSource(&debts).setSubReportLink(QStringLiteral("AGM"), QStringLiteral("AGM"));
    Report &d = *sub.subReport();
    d.details().setHeight(250);
    d.details().addField(QStringLiteral("subAitia"), QStringLiteral("AITIA"), QRect(0, 0, 4000, 250));
    d.reportFooter().setHeight(250);
    d.reportFooter()
        .addSummary(QStringLiteral("subSum"), SummaryOp::Sum, ValueRef::field(QStringLiteral("XREVSH")),
                    QRect(0, 0, 2000, 250))
        .setFormat(Format::money());

    auto doc = layoutReport(r, &students);
    ASSERT_EQ(doc->pageCount(), 1);
    // The matching rows keep the order of their source, and the sum of 40 + 40 covers them alone.
    // Βασίλης has no debts, but the sub-report's footer is still printed, with a sum of 0,00.
    EXPECT_EQ(doc->pageTexts(1), (QStringList{"Άννα", "Δίδακτρα Σεπτεμβρίου", "Δίδακτρα Οκτωβρίου", "80,00", "Βασίλης",
                                              "0,00", "Γιώργος", "Εγγραφή", "25,50"}));
    const auto names = doc->itemsOf(1, QStringLiteral("fldName"));
    const auto lines = doc->itemsOf(1, QStringLiteral("subAitia"));
    EXPECT_EQ(lines[0]->rect.left(), 567 + 500);
    EXPECT_EQ(lines[0]->rect.top(), names[0]->rect.top() + 300);
    // The next record starts below the sub-report's lines.
    EXPECT_EQ(names[1]->rect.top(), names[0]->rect.top() + 300 + 3 * 250);

    sub.setSuppressed(true);
    // The same source is laid out a second time, so the layout must begin again at its first row.
    EXPECT_EQ(layoutReport(r, &students)->pageTexts(1), (QStringList{"Άννα", "Βασίλης", "Γιώργος"}));
}

// Runs one report through several settings in turn; each step switches off or builds on what the
// one before it set, so their order matters.
TEST(ReportLayout, SuppressedSectionsAndPageBreaksOfSections)
{
    auto r = groupedReport(false);
    r->groupFooter(0).setHeight(300);
    r->groupFooter(0).addSummary(QStringLiteral("cnt"), SummaryOp::Count, ValueRef(), QRect(0, 0, 1000, 250));
    auto src = keyedRows(repeatKey(QStringLiteral("A"), 3) + repeatKey(QStringLiteral("B"), 2) +
                         repeatKey(QStringLiteral("C"), 1));

    // A brief print: the lines are left out, the totals still count them.
    r->details().setSuppressed(true);
    auto brief = layoutReport(*r, src.get());
    EXPECT_EQ(brief->pageTexts(1), (QStringList{"A", "3", "B", "2", "C", "1"}));
    // Lines in a suppressed section have no page, as with those a format handler leaves out.
    EXPECT_EQ(brief->pageOfRow(0), 0);
    r->details().setSuppressed(false);

    // Each group on a page of its own, and no empty page after the last one.
    r->groupFooter(0).setNewPageAfter(true);
    auto paged = layoutReport(*r, src.get());
    ASSERT_EQ(paged->pageCount(), 3);
    // Page 2 is group B complete: its header, the rows with ID 4 and 5, and their count.
    EXPECT_EQ(paged->pageTexts(2), (QStringList{"B", "4", "5", "2"}));
    r->groupFooter(0).setNewPageAfter(false);
    r->groupHeader(0).setNewPageBefore(true);
    // Breaking before the header gives three pages as well: the first group must not leave an
    // empty page ahead of it.
    EXPECT_EQ(layoutReport(*r, src.get())->pageCount(), 3);

    // A suppressed object is left out, found by its name or by its number.
    r->groupHeader(0).object(QStringLiteral("fldGroup"))->setId(77);
    r->objectById(77)->setSuppressed(true);
    // The group's name is gone from page 1, while the IDs 1 to 3 and the count of 3 stay. The
    // break before each header is still set, so group B is not on this page.
    EXPECT_EQ(layoutReport(*r, src.get())->pageTexts(1), (QStringList{"1", "2", "3", "3"}));
    EXPECT_EQ(r->object(QStringLiteral("fldGroup")), r->objectById(77));
    // A number that no object has gives a null pointer, not an error.
    EXPECT_EQ(r->objectById(78), nullptr);
}

TEST(ReportLayout, GroupsSortedByTheGreekOrderWhenAsked)
{
    auto r = groupedReport(false);
    auto src =
        keyedRows({QStringLiteral("Ωμέγα"), QStringLiteral("άλφα"), QStringLiteral("Βήτα"), QStringLiteral("άλφα")});
    // Without an order, a group is a run of equal keys in the source, so άλφα, which returns after
    // Βήτα, makes a second group of its own.
    EXPECT_EQ(layoutReport(*r, src.get())->pageTexts(1),
              (QStringList{"Ωμέγα", "1", "άλφα", "2", "Βήτα", "3", "άλφα", "4"}));
    // Sorting brings equal keys together into one group whose rows keep their source order, 2
    // before 4. Compared by character codes, άλφα would come last, since the accented small letter
    // has a higher code than the capitals; the Greek order puts it first.
    r->group(0).order = Group::Order::Ascending;
    EXPECT_EQ(layoutReport(*r, src.get())->pageTexts(1), (QStringList{"άλφα", "2", "4", "Βήτα", "3", "Ωμέγα", "1"}));
    r->group(0).order = Group::Order::Descending;
    // Descending turns the groups round but not the rows inside them: 2 still comes before 4.
    EXPECT_EQ(layoutReport(*r, src.get())->pageTexts(1), (QStringList{"Ωμέγα", "1", "Βήτα", "3", "άλφα", "2", "4"}));
}

// A missing name has to end the layout with an error that names both the value and the report, so
// that the message alone shows where to look.
TEST(ReportLayout, UnknownNamesStopTheLayoutWithTheirName)
{
    auto src = keyedRows({QStringLiteral("a")});
    const struct {
        ValueRef ref;
        const char *name;
    } cases[] = {
        {ValueRef::field(QStringLiteral("EPVNYMO")), "EPVNYMO"},
        {ValueRef::formula(QStringLiteral("NoSuchFormula")), "NoSuchFormula"},
        {ValueRef::summary(QStringLiteral("NoSuchSum")), "NoSuchSum"},
    };
    for (const auto &c : cases) {
        Report r(QStringLiteral("CR_BROKEN"));
        // The field is added with an empty name and then pointed at the wrong reference, which
        // lets one loop cover fields, formulas and summaries.
        r.details().addField(QStringLiteral("f"), QString(), QRect(0, 0, 100, 100)).setValue(c.ref);
        try {
            layoutReport(r, src.get());
            // Reached only when nothing was thrown; without it a layout that accepted the unknown
            // name would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const platform::Error &e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.name))) << s(e.description());
            EXPECT_TRUE(e.description().contains(QStringLiteral("CR_BROKEN")));
        }
    }
    // Names of fields are matched without regard to case, as the database does.
    Report ok(QStringLiteral("CR_OK"));
    ok.details().addField(QStringLiteral("f"), QStringLiteral("id"), QRect(0, 0, 1000, 250));
    EXPECT_EQ(layoutReport(ok, src.get())->pageTexts(1), QStringList{"1"});
}

TEST(ReportLayout, SpecialFieldsParametersAndFormats)
{
    // Holds the clock at one moment while it is in scope, so the printed date and time can be
    // compared with fixed texts.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 1, 7), QTime(9, 5)));
    Report r(QStringLiteral("CR_SPECIAL"));
    r.setTitle(QStringLiteral("Μαθητολόγιο Α' εξαμήνου 2024-2025"))
        .setComments(QStringLiteral("01/09/2024 - 31/01/2025"));
    r.setParameter(QStringLiteral("OrderType"), Variant(QStringLiteral("κατά τάξη")));
    Section &h = r.reportHeader();
    const QRect box(0, 0, 6000, 250);
    h.addSpecial(QStringLiteral("title"), SpecialField::ReportTitle, box);
    h.addSpecial(QStringLiteral("period"), SpecialField::ReportComments, box);
    h.addSpecial(QStringLiteral("date"), SpecialField::PrintDate, box);
    h.addSpecial(QStringLiteral("time"), SpecialField::PrintTime, box);
    // The number of pages is known only when the layout is finished, though this field stands at
    // the very start of the report.
    h.addSpecial(QStringLiteral("count"), SpecialField::PageCount, box);
    h.addParameter(QStringLiteral("order"), QStringLiteral("OrderType"), box);
    r.details().addSpecial(QStringLiteral("recno"), SpecialField::RecordNumber, box);
    // The source is a temporary that is gone after this statement, so the finished document has to
    // carry its texts itself.
    auto doc = layoutReport(r, keyedRows({QStringLiteral("a"), QStringLiteral("b")}).get());
    EXPECT_EQ(doc->pageTexts(1), (QStringList{"Μαθητολόγιο Α' εξαμήνου 2024-2025", "01/09/2024 - 31/01/2025",
                                              "07/01/2025", "09:05", "1", "κατά τάξη", "1", "2"}));

    // Formats are tried here without a layout. The table covers the sign of amounts below one,
    // blank zeros, grouping, dates and nulls; a text under a money format comes through unchanged.
    const struct {
        Variant value;
        Format format;
        const char *text;
    } formats[] = {
        {Variant(1234567.5), Format::money(), "1.234.567,50"},
        {Variant(-1234.565), Format::money(), "-1.234,56"},  // halfway to even, as amounts round
        {Variant(Money::fromCents(-5)), Format::money(), "-0,05"},
        {Variant(qint64(42)), Format::number(2), "42,00"},
        {Variant(0.0),
         [] {
             Format f = Format::money();
             f.blankWhenZero = true;
             return f;
         }(),
         ""},
        {Variant(2.5), Format(), "2,5"},
        {Variant(1234567.0), Format::number(-1, true), "1.234.567"},
        {Variant(QDate(2024, 9, 1)), Format(), "01/09/2024"},
        {Variant(QDate(2024, 9, 1)), Format::date(QStringLiteral("dd/MM/yy")), "01/09/24"},
        {Variant::null(), Format::money(), ""},
        {Variant(QStringLiteral("κείμενο")), Format::money(), "κείμενο"},
    };
    for (const auto &f : formats)
        EXPECT_EQ(s(f.format.apply(f.value)), f.text) << f.text;
}

QImage testImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before use. The resolution is set as
    // well, because the size in twips is worked out from it.
    img.fill(Qt::darkBlue);
    img.setDotsPerMeterX(3780);  // 96 dots to the inch: 15 twips a dot
    img.setDotsPerMeterY(3780);
    return img;
}

QByteArray png(const QImage &img)
{
    QByteArray bytes;
    // The buffer writes into bytes through a pointer, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

TEST(ReportLayout, PicturesChartsAndBarCodes)
{
    MemorySource src(QStringList{"LESSON", "AMOUNT", "PHOTO", "CODE"});
    // The photo travels as PNG bytes in a field, as a picture column would deliver it; the other
    // two rows have a null there.
    src.addRow({Variant("Πιάνο"), Variant(10.0), Variant(png(testImage(20, 30))), Variant("1-2408")});
    src.addRow({Variant("Βιολί"), Variant(5.5), Variant::null(), Variant("1-7")});
    src.addRow({Variant("Πιάνο"), Variant(4.5), Variant::null(), Variant("1-8")});
    Report r(QStringLiteral("CR_PICTURES"));
    r.reportHeader().setHeight(3000);
    // At scaling 1.0 the picture takes its natural size, not the 100 × 100 box. The cropping is in
    // twips: 150 on the left is 10 dots and 300 at the bottom is 20.
    r.reportHeader()
        .addPicture(QStringLiteral("logo"), testImage(200, 100), QRect(0, 0, 100, 100))
        .setScaling(1.0, 1.0)
        .setCropping(150, 0, 0, 300);
    ChartSpec chart;
    chart.category = ValueRef::field(QStringLiteral("LESSON"));
    chart.series.push_back(ChartSeries{QStringLiteral("Ποσά"), ValueRef::field(QStringLiteral("AMOUNT"))});
    // A count series needs no value of its own: it counts the rows of each category.
    chart.series.push_back(ChartSeries{QStringLiteral("Πλήθος"), ValueRef(), SummaryOp::Count});
    r.reportFooter().setHeight(3000);
    r.reportFooter().addChart(QStringLiteral("graph"), chart, QRect(0, 0, 6000, 3000));
    r.details().setHeight(1200);
    r.details().addPictureField(QStringLiteral("photo"), QStringLiteral("PHOTO"), QRect(0, 0, 600, 900));
    r.details().addBarCode(QStringLiteral("code"), ValueRef::field(QStringLiteral("CODE")), QRect(1000, 0, 4800, 700));

    auto doc = layoutReport(r, &src);
    const auto logo = doc->itemsOf(1, QStringLiteral("logo"));
    ASSERT_EQ(logo.size(), 1u);
    // 200 × 100 dots at 15 twips a dot, 10 dots cut on the left and 20 at the bottom.
    EXPECT_EQ(logo[0]->rect.width(), 190 * 15);
    EXPECT_EQ(logo[0]->rect.height(), 80 * 15);
    EXPECT_EQ(doc->images[size_t(logo[0]->resource)].size(), QSize(190, 80));
    EXPECT_EQ(doc->itemsOf(1, QStringLiteral("photo")).size(), 1u);  // rows without a photo show none
    const auto graph = doc->itemsOf(1, QStringLiteral("graph"));
    ASSERT_EQ(graph.size(), 1u);
    // The resource number is an index whose list depends on the kind of item: charts here, images
    // for the logo above.
    const ChartData &data = doc->charts[size_t(graph[0]->resource)];
    EXPECT_EQ(data.categories, (QStringList{"Πιάνο", "Βιολί"}));
    // Categories keep the order in which they first appear. Πιάνο has two rows, 10 + 4.5 = 14.5,
    // and Βιολί one of 5.5; the second series holds the counts 2 and 1.
    EXPECT_EQ(data.values, (std::vector<std::vector<double>>{{14.5, 5.5}, {2, 1}}));

    const auto codes = doc->itemsOf(1, QStringLiteral("code"));
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(s(codes[0]->text), "*1-2408*");
    // Drawn, the bar code has five bars a character, wide ones three times the narrow ones.
    const QRect area = codes[0]->rect;
    // One pixel stands for 5 twips, so the box of 4800 × 700 becomes an image of 960 × 140.
    QImage page(area.width() / 5, area.height() / 5, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read. The shift comes after the scale and is therefore in twips: it brings the corner of
        // the bar code to pixel 0, 0.
        QPainter p(&page);
        p.scale(0.2, 0.2);
        p.translate(-area.topLeft());
        paintPage(p, *doc, 1);
    }
    // Reads the middle row of pixels from left to right and notes the width of each dark run, that
    // is, of each bar.
    std::vector<int> bars;
    int run = 0;
    for (int x = 0; x < page.width(); ++x) {
        const bool dark = qGray(page.pixel(x, page.height() / 2)) < 128;
        if (dark)
            ++run;
        // A run ends at a light pixel or at the right edge; without the second case a bar that
        // touches the edge would be lost.
        if ((!dark || x == page.width() - 1) && run > 0) {
            bars.push_back(run);
            run = 0;
        }
    }
    // Eight characters, counting the two asterisks, with five bars each.
    ASSERT_EQ(bars.size(), 8u * 5u);
    const int narrow = *std::min_element(bars.begin(), bars.end());
    const int wide = *std::max_element(bars.begin(), bars.end());
    // Bars end on whole pixels, so their widths can be off by a pixel and the ratio is only near
    // 3.
    EXPECT_NEAR(double(wide) / narrow, 3.0, 0.6);
}

TEST(Code39, PatternsAndTexts)
{
    const QString set = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%");
    QStringList seen;
    for (QChar c : set) {
        const QString p = code39Pattern(c);
        // A pattern has nine elements, bars and spaces in turn, written w for wide and n for
        // narrow. Three of them are wide in every character, and no two characters share a
        // pattern.
        ASSERT_EQ(p.size(), 9) << c.toLatin1();
        EXPECT_EQ(p.count(QLatin1Char('w')), 3) << c.toLatin1();
        EXPECT_FALSE(seen.contains(p)) << c.toLatin1();
        seen.append(p);
    }
    EXPECT_EQ(s(code39Pattern(QLatin1Char('*'))), "nwnnwnwnn");
    EXPECT_EQ(s(code39Pattern(QLatin1Char('0'))), "nnnwwnwnn");
    EXPECT_EQ(s(code39Pattern(QLatin1Char('A'))), "wnnnnwnnw");
    // Small letters have no pattern of their own and give an empty one; code39Text has to turn
    // them into pairs first.
    EXPECT_TRUE(code39Pattern(QLatin1Char('a')).isEmpty());
    // The text gets an asterisk at each end unless it already has them. A small letter becomes +
    // and its capital, $ becomes /D, and Greek letters, which have no coding, are dropped: "Αβ7"
    // leaves only the 7. An empty text still gets both asterisks.
    const struct {
        const char *in;
        const char *out;
    } texts[] = {{"1-2408", "*1-2408*"}, {"*1-2408*", "*1-2408*"}, {"ab", "*+A+B*"},
                 {"5$", "*5/D*"},        {"Αβ7", "*7*"},           {"", "**"}};
    for (const auto &t : texts)
        EXPECT_EQ(s(code39Text(QString::fromUtf8(t.in))), t.out) << t.in;
    // Each character is 9 elements (3 wide) and a narrow gap: 16 units.
    const std::vector<int> e = code39Elements(QStringLiteral("*1*"));
    // Three characters have two gaps between them and none after the last: 27 + 2 elements.
    EXPECT_EQ(e.size(), 3u * 9u + 2u);
    int units = 0;
    for (int w : e)
        units += w;
    // A character without its gap is 6 narrow elements of 1 and 3 wide ones of 3, so 15 units;
    // with the two gaps the whole is 47.
    EXPECT_EQ(units, 3 * 15 + 2);
}

}  // namespace
