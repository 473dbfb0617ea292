// Report exports: what each format carries of the report. The Word document and rich text keep
// every text of the laid-out pages, line by line and page by page; the spreadsheet of the pages
// puts amounts in as numbers; the tabular spreadsheet holds one row per record under the field
// names; a text that looks like a formula always stays a text.
#include "student_list_report.h"
#include "platform/report/export.h"

#include "platform/office_files.h"
#include "platform/office/rtf_reader.h"
#include "platform/report/layout.h"
#include "support/temp_dir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace platform::report;

namespace {

class ReportExport : public testsupport::TempDirTest {
protected:
    void SetUp() override
    {
        records_ = viewertest::students(120);  // three pages
        report_ = viewertest::studentList();
    }
    QString exportTo(int format, const QString &name)
    {
        const QString file = path(name);
        const QString failure = platform::report::exportReport(*report_, records_.get(), format, file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return file;
    }
    std::unique_ptr<platform::report::MemorySource> records_;
    std::unique_ptr<platform::report::Report> report_;
};

// The texts of a Word document's paragraphs, tabs as "\t".
QStringList docxParagraphs(const QString &file, int *pageBreaks)
{
    pugi::xml_document xml;
    const QByteArray main = officefiles::zipEntry(file, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.load_string(main.constData()));
    QStringList out;
    *pageBreaks = 0;
    for (pugi::xml_node p : xml.child("w:document").child("w:body").children("w:p")) {
        QString text;
        for (pugi::xml_node r : p.children("w:r"))
            for (pugi::xml_node piece : r.children())
                text += QLatin1String(piece.name()) == QLatin1String("w:tab") ? QStringLiteral("\t")
                                                                              : QString::fromUtf8(piece.text().get());
        out << text;
        *pageBreaks += p.child("w:pPr").child("w:pageBreakBefore") ? 1 : 0;
    }
    return out;
}

TEST_F(ReportExport, WordAndRichTextKeepThePagesLineByLine)
{
    const auto doc = platform::report::layoutReport(*report_, records_.get());
    ASSERT_EQ(doc->pageCount(), 3);
    // A student's line: number at the margin, then name, telephone and balance at their stops.
    const QString line = QStringLiteral("1241\tΑλεξίου Γιώργος\t02105550007\t1.241,50");

    int breaks = 0;
    const QStringList paragraphs = docxParagraphs(exportTo(crEFTWordForWindows, QStringLiteral("a.docx")), &breaks);
    EXPECT_EQ(breaks, 2);
    EXPECT_TRUE(paragraphs.contains(line));
    EXPECT_EQ(paragraphs.first(), QStringLiteral("Κατάλογος μαθητών"));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("\tΣελίδα 3 από 3")));
    // Every text of every page is there, in the order of the page.
    QStringList pageTexts;
    for (int p = 1; p <= doc->pageCount(); ++p)
        pageTexts << doc->pageTexts(p);
    const QString joined = paragraphs.join(QLatin1Char('\t'));
    for (const QString &t : pageTexts)
        EXPECT_TRUE(joined.contains(t)) << t.toStdString();

    const QByteArray rtf = testsupport::TempDirTest::readFile(exportTo(crEFTRichText, QStringLiteral("a.rtf")));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    const QStringList rtfLines = platform::office::rtfToPlainText(rtf).split(QLatin1Char('\n'));
    EXPECT_TRUE(rtfLines.contains(line));
    EXPECT_EQ(rtf.count("\\pagebb"), 2);
}

TEST_F(ReportExport, OrientationOfTheReportIsThePagesOrientation)
{
    report_->setOrientation(platform::report::Orientation::Landscape);
    const QByteArray main = officefiles::zipEntry(exportTo(crEFTWordForWindows, QStringLiteral("l.docx")),
                                                  QStringLiteral("word/document.xml"));
    EXPECT_TRUE(main.contains("w:orient=\"landscape\""));
    EXPECT_TRUE(
        testsupport::TempDirTest::readFile(exportTo(crEFTRichText, QStringLiteral("l.rtf"))).contains("\\landscape"));
}

// The value of a cell of the first sheet: ("n", number) or ("s", text).
struct SheetCell {
    QString kind;
    QString value;
};

// The cells of a workbook's first sheet, which must be a whole package without formulas.
std::map<QString, SheetCell> sheetCells(const QString &file)
{
    EXPECT_TRUE(officefiles::zipIsWhole(file));
    pugi::xml_document strings;
    strings.load_string(officefiles::zipEntry(file, QStringLiteral("xl/sharedStrings.xml")).constData());
    QStringList shared;
    for (pugi::xml_node si : strings.child("sst").children("si"))
        shared << QString::fromUtf8(si.child("t").text().get());
    pugi::xml_document sheet;
    EXPECT_TRUE(sheet.load_string(officefiles::zipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")).constData()));
    std::map<QString, SheetCell> out;
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            EXPECT_FALSE(c.child("f")) << c.attribute("r").value();
            const QString ref = QString::fromLatin1(c.attribute("r").value());
            const QString v = QString::fromUtf8(c.child("v").text().get());
            const QLatin1String type(c.attribute("t").value());
            if (type == QLatin1String("s"))
                out[ref] = {QStringLiteral("s"), shared.value(v.toInt())};
            else if (type == QLatin1String("inlineStr"))  // streamed sheets keep their texts inline
                out[ref] = {QStringLiteral("s"), QString::fromUtf8(c.child("is").child("t").text().get())};
            else
                out[ref] = {QStringLiteral("n"), v};
        }
    return out;
}

TEST_F(ReportExport, TabularSpreadsheetHasOneRowPerRecordUnderTheFieldNames)
{
    const QString file = exportTo(crEFTExcel50Tabular, QStringLiteral("t.xlsx"));
    auto cells = sheetCells(file);
    const QStringList header{"AGM", "EPVNYMO", "ONOMA", "TEL", "YPOLOIPO", "EGGRAFH", "SXOLIA"};
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(cells[QString(QChar('A' + i)) + QStringLiteral("1")].value, header.at(i));
    EXPECT_EQ(cells[QStringLiteral("A2")].kind, QStringLiteral("n"));
    EXPECT_EQ(cells[QStringLiteral("A2")].value, QStringLiteral("1234"));
    EXPECT_EQ(cells[QStringLiteral("B2")].value, QStringLiteral("Παπαδόπουλος"));
    EXPECT_EQ(cells[QStringLiteral("D2")].kind, QStringLiteral("s"));  // the leading zero stays
    EXPECT_EQ(cells[QStringLiteral("D2")].value, QStringLiteral("02105550000"));
    EXPECT_EQ(cells[QStringLiteral("E2")].value, QStringLiteral("1234.5"));
    EXPECT_EQ(cells[QStringLiteral("F2")].kind, QStringLiteral("n"));  // a date serial number
    EXPECT_EQ(cells[QStringLiteral("F2")].value, QStringLiteral("45536"));
    // Texts that a spreadsheet would take for formulas stay texts.
    EXPECT_EQ(cells[QStringLiteral("G2")].kind, QStringLiteral("s"));
    EXPECT_EQ(cells[QStringLiteral("G2")].value, QStringLiteral("=1+1"));
    EXPECT_EQ(cells[QStringLiteral("G3")].value, QStringLiteral("@ΣΗΜΕΙΩΣΗ"));
    EXPECT_EQ(cells.count(QStringLiteral("A121")), 1u);
    EXPECT_EQ(cells.count(QStringLiteral("A122")), 0u);
}

TEST_F(ReportExport, PagesSpreadsheetPutsEachTextInItsColumnAndAmountsAsNumbers)
{
    const QString file = exportTo(crEFTExcel50, QStringLiteral("p.xlsx"));
    auto cells = sheetCells(file);
    // Find the row of student 1241 and read its line across.
    QString row;
    for (const auto &[ref, cell] : cells)
        if (cell.value == QStringLiteral("1241") && ref.startsWith(QLatin1Char('A')))
            row = ref.mid(1);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(cells[QStringLiteral("A") + row].kind, QStringLiteral("n"));
    EXPECT_EQ(cells[QStringLiteral("B") + row].value, QStringLiteral("Αλεξίου Γιώργος"));
    EXPECT_EQ(cells[QStringLiteral("C") + row].kind, QStringLiteral("s"));
    EXPECT_EQ(cells[QStringLiteral("C") + row].value, QStringLiteral("02105550007"));
    EXPECT_EQ(cells[QStringLiteral("D") + row].kind, QStringLiteral("n"));
    EXPECT_EQ(cells[QStringLiteral("D") + row].value, QStringLiteral("1241.5"));
    EXPECT_EQ(cells[QStringLiteral("A1")].value, QStringLiteral("Κατάλογος μαθητών"));
}

TEST_F(ReportExport, AReportThatCannotBeLaidOutIsReportedNotWritten)
{
    report_->details().addField(QStringLiteral("fldMissing"), QStringLiteral("NO_SUCH_FIELD"), QRect(0, 0, 500, 250));
    const QString failure =
        platform::report::exportReport(*report_, records_.get(), crEFTWordForWindows, path(QStringLiteral("x.docx")));
    EXPECT_TRUE(failure.contains(QStringLiteral("NO_SUCH_FIELD"))) << failure.toStdString();
    EXPECT_FALSE(platform::report::exportReport(*report_, records_.get(), 99, path(QStringLiteral("x.bin"))).isEmpty());
}

}  // namespace
