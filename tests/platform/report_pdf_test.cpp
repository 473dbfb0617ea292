// The payments list of 5,000 records: the PDF file holds the pages of the layout, with the right
// page totals, group totals and "N of M" numbers, and leaves out a suppressed object.
#include "report_sample.h"

#include "platform/report/layout.h"
#include "platform/report/render.h"
#include "support/temp_dir.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace platform::report;
using platform::Money;

namespace {

QString run(const QString &program, const QStringList &args)
{
    // A program that cannot start or prints nothing leaves an empty string, which pdfPages turns
    // into an empty list and pdfPageCount into -1.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF file as pdftotext reads them.
QStringList pdfPages(const QString &path)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Just one piece is dropped, which keeps a blank last page of the document.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int pdfPageCount(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 can match no real page count, so a missing line shows up as a failed comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// With -layout the columns are padded with runs of spaces. Turning each run into one space lets a
// test look for a whole printed line without knowing the column positions.
QString squeeze(QString s)
{
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// Uses the same format as the report's amount objects, so the expected strings follow a change of
// that format.
QString money(Money m)
{
    return Format::money().apply(platform::Variant(m));
}

// The amount at the end of the line that starts with the label.
QString amountAfter(const QString &page, const QString &label)
{
    // The first match on the page counts, and the label is escaped so that its punctuation is
    // taken literally. "(missing)" cannot equal a formatted amount, so an absent label fails the
    // comparison with a readable message.
    const auto m =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s+([-0-9.,]+)")).match(page);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(missing)");
}

class ReportPdf : public testsupport::TempDirTest {};

TEST_F(ReportPdf, FiveThousandRowsWithTwoGroupLevelsMatchTheLayout)
{
    const int rows = 5000;
    auto source = reportsample::payments(rows);
    auto report = reportsample::paymentsReport();
    auto doc = layoutReport(*report, source.get());
    const QString pdf = path(QStringLiteral("payments.pdf"));
    ASSERT_TRUE(writePdf(*doc, pdf));

    const int pages = doc->pageCount();
    ASSERT_GT(pages, 50);
    EXPECT_EQ(pdfPageCount(pdf), pages);
    const QStringList text = pdfPages(pdf);
    ASSERT_EQ(text.size(), pages);

    // Every record printed once, in order, on the page the layout gave it.
    std::map<int, Money> pageTotals;
    // One unbroken stretch of rows with the same lesson. The stretches stay in a list and are not
    // keyed by name, because lessons start over within a school: with 1250 rows to a school, the
    // first lesson covers rows 1 to 37 and again 726 to 762, with a total for each stretch.
    struct LessonRun {
        QString lesson;
        Money total;
        int lastPage = 0;
    };
    std::vector<LessonRun> runs;
    Money grand;
    int previousPage = 1;
    for (int r = 0; r < rows; ++r) {
        const int page = doc->pageOfRow(r);
        // Rows count from 0 and pages from 1. A row may share the page of the row before it or
        // move on, but not go back.
        ASSERT_GE(page, previousPage) << "row " << r;
        ASSERT_LE(page, pages);
        previousPage = page;
        const Money amount = source->value(r, QStringLiteral("AMOUNT")).toMoney();
        pageTotals[page] += amount;
        const QString lesson = source->value(r, QStringLiteral("LESSON")).toString();
        // For row 0 runs is empty, which settles the condition before r - 1 could be used as a row
        // number.
        if (runs.empty() || runs.back().lesson != lesson ||
            source->value(r, QStringLiteral("SCHOOL")) != source->value(r - 1, QStringLiteral("SCHOOL")))
            runs.push_back(LessonRun{lesson, Money(), 0});
        runs.back().total += amount;
        runs.back().lastPage = page;
        grand += amount;
        // arg(r + 1) fills both %1 places, since the ID and the name carry the same number: row 0
        // gives "1 Μαθητής Ονοματεπώνυμο 1 ΟΘΟΝΗ" and then its amount.
        const QString line = QStringLiteral("%1 Μαθητής Ονοματεπώνυμο %1 ΟΘΟΝΗ %2").arg(r + 1).arg(money(amount));
        ASSERT_TRUE(squeeze(text.at(page - 1)).contains(line)) << "row " << r << " page " << page;
    }
    EXPECT_EQ(doc->pageOfRow(0), 1);
    EXPECT_EQ(doc->pageOfRow(rows - 1), pages);

    for (int p = 1; p <= pages; ++p) {
        const QString &page = text.at(p - 1);
        // The layout's texts are the page's texts.
        const QString squeezed = squeeze(page);
        for (const QString &t : doc->pageTexts(p)) {
            if (!t.trimmed().isEmpty()) {
                ASSERT_TRUE(squeezed.contains(squeeze(t))) << "page " << p << ": " << t.toStdString();
            }
        }
        EXPECT_TRUE(squeezed.contains(QStringLiteral("Σελίδα %1 από %2").arg(p).arg(pages))) << "page " << p;
        EXPECT_EQ(amountAfter(page, QStringLiteral("Σύνολο σελίδας:")).toStdString(),
                  money(pageTotals[p]).toStdString())
            << "page " << p;
        // A page holds only the records the layout put there.
        const int lines = int(page.count(QStringLiteral("Μαθητής Ονοματεπώνυμο")));
        int expected = 0;
        for (int r = 0; r < rows; ++r)
            expected += doc->pageOfRow(r) == p ? 1 : 0;
        // The count catches a record printed a second time or on a wrong page, which the search
        // for each line above would let through.
        EXPECT_EQ(lines, expected) << "page " << p;
    }
    // 5000 rows give 52 runs. Each of the four schools has 1250 rows: all seven lessons once (725
    // rows), then six more, the last cut to 25 rows.
    ASSERT_GT(runs.size(), 20u);
    for (const LessonRun &run : runs) {
        // The total is expected on the same page as the lesson's last record, so a group footer
        // that slips to the next page fails here.
        const QString line = QStringLiteral("Σύνολο μαθήματος %1: %2").arg(run.lesson, money(run.total));
        EXPECT_TRUE(squeeze(text.at(run.lastPage - 1)).contains(line)) << line.toStdString();
    }
    EXPECT_EQ(amountAfter(text.last(), QStringLiteral("Γενικό σύνολο:")).toStdString(), money(grand).toStdString());
    EXPECT_EQ(amountAfter(text.last(), QStringLiteral("Πλήθος πληρωμών:")).toStdString(), "5000");

    // The screen-only object, suppressed by its identifier, is nowhere in the next file.
    ASSERT_NE(report->objectById(reportsample::kScreenOnlyId), nullptr);
    report->objectById(reportsample::kScreenOnlyId)->setSuppressed(true);
    const QString second = path(QStringLiteral("payments-suppressed.pdf"));
    ASSERT_TRUE(writePdf(*layoutReport(*report, source.get()), second));
    const QString all = pdfPages(second).join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("ΟΘΟΝΗ")));
    // Looking for a record that must be there keeps the check above from passing on an empty text.
    EXPECT_TRUE(all.contains(QStringLiteral("Μαθητής Ονοματεπώνυμο 4321")));
}

TEST_F(ReportPdf, LandscapeAndPageRangeReachTheFile)
{
    auto source = reportsample::payments(300);
    auto report = reportsample::paymentsReport();
    report->setOrientation(Orientation::Landscape);
    auto doc = layoutReport(*report, source.get());
    ASSERT_GT(doc->pageCount(), 3);
    const QString pdf = path(QStringLiteral("range.pdf"));
    // Pages 2 to 3, both included. The numbering still belongs to the whole document, so the first
    // page of this file reads as page 2 of doc->pageCount().
    ASSERT_TRUE(writePdf(*doc, pdf, 2, 3));
    EXPECT_EQ(pdfPageCount(pdf), 2);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // A4 on its side, in points: 297 mm / 25.4 * 72 is about 842 and 210 mm about 595.
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << info.toStdString();
    const QStringList text = pdfPages(pdf);
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(squeeze(text.at(0)).contains(QStringLiteral("Σελίδα 2 από %1").arg(doc->pageCount())));
    EXPECT_FALSE(writePdf(*doc, path(QStringLiteral("missing/folder/x.pdf"))));

    // The same pages through a printer (a PDF printer here), at the printer's own resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = path(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    // 0 as the last page runs to the end, so the file holds pageCount() - 2 pages and its first
    // page is page 3 of the document.
    ASSERT_TRUE(printDocument(*doc, printer, 3, 0));
    EXPECT_EQ(pdfPageCount(printed), doc->pageCount() - 2);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("842 x 595")));
    const QStringList printedText = pdfPages(printed);
    ASSERT_FALSE(printedText.isEmpty());
    for (const QString &t : doc->pageTexts(3))
        EXPECT_TRUE(squeeze(printedText.first()).contains(squeeze(t))) << t.toStdString();
}

}  // namespace
