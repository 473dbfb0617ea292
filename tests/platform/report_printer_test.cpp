// The printer object on a computer without printers: print statements become PDF files.
#include "report_no_printers.h"

#include "platform/report/printer.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The member none_ is built before SetUp runs and destroyed after TearDown, so the whole test,
// including the change of PDF folder at both ends, sees a computer without printers.
class PrinterObject : public testsupport::TempDirTest {
protected:
    void SetUp() override { setPdfFolder(path()); }
    void TearDown() override { setPdfFolder(QString()); }
    static QString pdfText(const QString &file)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    reportsample::NoPrinters none_;
};

TEST_F(PrinterObject, PrintStatementsWithoutPrintersBecomeAPdfFile)
{
    Printer &p = Printer::current();
    EXPECT_TRUE(p.deviceName().isEmpty());
    EXPECT_EQ(p.paperSize(), 9);
    p.setFontName(QStringLiteral("DejaVu Sans Mono"));
    p.setFontSize(12);
    const double line = p.textHeight(QStringLiteral("X"));
    // Twelve points are 240 twips; with the factor 1.17 that is 280.8, and the tolerance of 48
    // leaves room for differences between fonts.
    EXPECT_NEAR(line, 12 * 20 * 1.17, 12 * 20 * 0.2);  // about the font's size in twips
    p.setCurrentX(500);
    p.print(QStringLiteral("Απόδειξη είσπραξης\r\nΠοσό: 40,00"));
    // The \r\n makes two lines, and print also ends the last one, so the position is two line
    // heights down and back at the left edge in spite of the 500 set before.
    EXPECT_DOUBLE_EQ(p.currentY(), 2 * line);
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    p.newPage();
    p.print(QStringLiteral("Δεύτερη σελίδα"));
    ASSERT_TRUE(p.endDoc());
    const QString file = p.lastOutputFile();
    EXPECT_TRUE(file.startsWith(path()));
    EXPECT_TRUE(file.endsWith(QStringLiteral(" 000001.pdf")));
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'));
    // Two pages usually split into three pieces, because of the form feed after the last page, so
    // the check asks for at least two.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Απόδειξη είσπραξης")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ποσό: 40,00")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Δεύτερη σελίδα")));

    // The next document gets the next file; a dropped one leaves none.
    p.print(QStringLiteral("δεύτερο"));
    ASSERT_TRUE(p.endDoc());
    EXPECT_TRUE(p.lastOutputFile().endsWith(QStringLiteral(" 000002.pdf")));
    p.print(QStringLiteral("άκυρο"));
    p.killDoc();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("VartoTests 000003.pdf"))));
}

TEST_F(PrinterObject, PaperSizesOfTheFileDevice)
{
    Printer &p = Printer::current();
    p.setPaperSize(11);  // A5
    EXPECT_EQ(p.paperSize(), 11);
    // A5 is 148 x 210 mm, in twips: 148 / 25.4 * 1440 rounds to 8391 and 210 / 25.4 * 1440 to
    // 11906. Landscape swaps the two.
    EXPECT_EQ(p.width(), 8391);
    EXPECT_EQ(p.height(), 11906);
    p.setOrientation(2);
    EXPECT_EQ(p.width(), 11906);
    p.setPaperSize(31999);  // no such paper
    // An unknown paper size, like the unknown orientation below, leaves the earlier setting in
    // place.
    EXPECT_EQ(p.paperSize(), 11);
    p.setOrientation(5);
    EXPECT_EQ(p.orientation(), 2);
    QString file;
    auto job = p.openJob(QStringLiteral("Κάρτα: μαθητή?"), &file);
    // The colon and the question mark in the title each become an underscore in the file name,
    // while spaces and Greek letters stay.
    EXPECT_TRUE(file.endsWith(QStringLiteral("Κάρτα_ μαθητή_ 000001.pdf"))) << file.toStdString();
    EXPECT_EQ(job->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(job->pageLayout().fullRect(QPageLayout::Millimeter).width(), 210, 0.5);
}

}  // namespace
