// The student register book window driven offscreen (its controls, the choices, the print command
// with its question, the font command) and the printout read back from its PDF: page headers,
// the column header once, lines broken at "^", aligned columns, the closing lines, the paper and
// the printer put back, and a failed print.
#include "book_fixture.h"

#include "books/books.h"
#include "books/frmR_TaxBook.h"
#include "books/tax_book.h"
#include "books/tax_book_print.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "shell/main_commands.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace varto;
using booktest::BookTest;
using platform::Money;
using platform::Variant;
using platform::report::Printer;
using platform::ui::Answer;

namespace {

// Returns the standard output of a program after waiting up to 30 seconds. If the program cannot
// start, the result is empty, and the check that uses it fails.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page 0 means the whole document. Any other number is given as both first and last page, so page
// 2 becomes "-f 2 -l 2".
QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

// simplified() turns each run of blanks into one, so lines can be compared by their words. The
// positions are lost, and a check of columns has to use the raw text.
QStringList nonEmptyLines(const QString &text)
{
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty() && l.trimmed() != QStringLiteral("\f"))
            out << l.simplified();
    return out;
}

// Reads the width and height reported by pdfinfo. A page of 842 x 595 is landscape and one of 595
// x 842 is not; without a size line the answer is false.
bool landscape(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

}  // namespace

// Fixture for printing without a real printer: two fake printers are installed and every job is
// written as a PDF into a folder of the test, where lastPdf() picks up the newest one.
class TaxBookPrintTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Held in an optional so that the fakes can be installed after the base set-up and removed
        // before the base tear-down.
        printers_.emplace(QStringList{QStringLiteral("Laser A"), QStringLiteral("Laser B")}, QStringLiteral("Laser A"));
        // The current printer is shared by the whole program, so the test starts from a known one.
        Printer::makeCurrent(QStringLiteral("Laser A"));
        pdfs_ = path(QStringLiteral("pdf"));
        QDir().mkpath(pdfs_);
        platform::report::setPdfFolder(pdfs_);
    }
    void TearDown() override
    {
        // The folder is a global setting that points into this test's own directory, so it is
        // cleared before that directory is given up.
        platform::report::setPdfFolder(QString());
        printers_.reset();
        BookTest::TearDown();
    }
    // The last job's file (the printer of the run may no longer be the current one).
    QString lastPdf() const
    {
        const QFileInfoList files = QDir(pdfs_).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name | QDir::Reversed);  // numbered in order
        // An empty name means that no job has written a file.
        return files.isEmpty() ? QString() : files.first().filePath();
    }
    // A register line of the number with the charges, as the book composes it.
    static QString line(qint64 number, const QString &surname, int charges, int perLine)
    {
        // The text goes through the same formatting functions as the book, so the printout is
        // tested with genuine register lines.
        RegisterLineFields f;
        f.number = number;
        f.surname = surname;
        f.name = QStringLiteral("Ελένη");
        f.lesson = QStringLiteral("Πιάνο");
        f.enrolled = QDate(2024, 10, 15);
        QStringList c;
        // The names are padded to two digits (Χ01, Χ02), so searching for one cannot match the
        // beginning of another.
        for (int i = 1; i <= charges; ++i)
            c << RegisterChargeText(QStringLiteral("Χ%1").arg(i, 2, 10, QLatin1Char('0')), Money::fromUnits(i), Variant(), Variant());
        return RegisterLineFormat(f, DebtsTextFormat(c, perLine));
    }
    static RegisterPrintJob job(const QStringList &lines, const QString &device, bool wide)
    {
        // An empty device name leaves the job on the current printer. The fixed-width font is what
        // makes columns built from blanks line up on paper.
        RegisterPrintJob j;
        j.lines = lines;
        j.deviceName = device;
        j.landscape = wide;
        j.font = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
        return j;
    }
    std::optional<testsupport::FakePrinters> printers_;
    QString pdfs_;
};

TEST_F(TaxBookPrintTest, PagesColumnsBreaksAndClosingLines)
{
    // In the page header "^" starts a new line, giving two lines here. In the column header below
    // it is printed as it stands.
    SettingPut(QStringLiteral("TaxBookPageHeader"), Variant(QStringLiteral("Ωδείο Αθηνών^Μητρώο σπουδαστών")));
    SettingPut(QStringLiteral("TaxBookHeader"), Variant(QStringLiteral("  Α/Μ Ονοματεπώνυμο ^ στήλες")));
    // Eight charges at three a line fill lines of 3, 3 and 2. The numbers 42 and 12345 differ in
    // width, which puts the alignment to the test.
    QStringList lines{line(42, QStringLiteral("Άλφα"), 8, 3), line(12345, QStringLiteral("Βήτα"), 0, 3)};
    // Filler to push the register onto a second page, where the repeated header and the closing
    // lines are checked.
    for (int i = 0; i < 60; ++i)
        lines << line(100 + i, QStringLiteral("Γέμισμα"), 1, 3);
    RegisterPrintJob j = job(lines, QStringLiteral("Laser B"), false);
    j.todayCaption = QStringLiteral("Μόνο αυτοί που γράφτηκαν σήμερα 15 Μαρτίου 2025");
    // Laser A is given orientation 2 before a portrait run on Laser B, so the last check can show
    // that it was put back.
    Printer::current().setOrientation(2);
    ASSERT_TRUE(RegisterBookPrintRun(j));
    const QString pdf = lastPdf();
    EXPECT_FALSE(landscape(pdf));

    const QStringList page1 = nonEmptyLines(pdfText(pdf, 1));
    ASSERT_GE(page1.size(), 8);
    EXPECT_EQ(page1.mid(0, 3), (QStringList{QStringLiteral("Ωδείο Αθηνών"), QStringLiteral("Μητρώο σπουδαστών"),
                                             QStringLiteral("Α/Μ Ονοματεπώνυμο ^ στήλες")}));
    // eight charges at three a line: the main line and three charges lines
    EXPECT_TRUE(page1[3].startsWith(QStringLiteral("42 Άλφα")));
    EXPECT_TRUE(page1[4].startsWith(QStringLiteral("Χ01")) && page1[4].contains(QStringLiteral("Χ03")) && !page1[4].contains(QStringLiteral("Χ04")));
    EXPECT_TRUE(page1[5].startsWith(QStringLiteral("Χ04")) && page1[5].contains(QStringLiteral("Χ06")));
    EXPECT_TRUE(page1[6].startsWith(QStringLiteral("Χ07")) && page1[6].contains(QStringLiteral("Χ08")) && !page1[6].contains(QStringLiteral("Χ09")));
    EXPECT_TRUE(page1[7].startsWith(QStringLiteral("12345 Βήτα")));
    // the numbers keep their column: the names start one under the other
    const QStringList raw = pdfText(pdf, 1).split(QLatin1Char('\n'));
    // Gives the position of a name in the first raw line that contains it, or -1. The check for a
    // position above 0 comes first, as two missing names would otherwise compare equal.
    const auto column = [&raw](const QString &name) {
        for (const QString &l : raw)
            if (l.contains(name))
                return l.indexOf(name);
        return qsizetype(-1);
    };
    EXPECT_GT(column(QStringLiteral("Άλφα")), 0);
    EXPECT_EQ(column(QStringLiteral("Άλφα")), column(QStringLiteral("Βήτα")));

    const QStringList page2 = nonEmptyLines(pdfText(pdf, 2));
    ASSERT_GE(page2.size(), 3);
    EXPECT_EQ(page2.mid(0, 2), (QStringList{QStringLiteral("Ωδείο Αθηνών"), QStringLiteral("Μητρώο σπουδαστών")}));
    EXPECT_FALSE(pdfText(pdf, 2).contains(QStringLiteral("στήλες")));  // the column header once
    // The last line is message 79 with the time of printing and the number of pages, 2.
    EXPECT_EQ(page2.last(), GetMessage(79, {QStringLiteral("15/03/2025 10:00:00"), qint64(2)}).simplified());
    EXPECT_EQ(page2[page2.size() - 2], j.todayCaption.simplified());
    // A completed run records its time; the window shows it as the last update.
    EXPECT_EQ(SettingGet(QStringLiteral("TaxBookLastUpdate")).toString(), QStringLiteral("15/03/2025 10:00:00"));

    // The printer chosen served the run only: the current one is back, with its paper.
    EXPECT_EQ(Printer::current().deviceName(), QStringLiteral("Laser A"));
    EXPECT_EQ(Printer::current().orientation(), 2);
}

TEST_F(TaxBookPrintTest, EmptyPageHeaderLandscapeAndAFailedPrint)
{
    SettingPut(QStringLiteral("TaxBookPageHeader"), Variant(QString()));
    // An empty setting still gives a header: five line breaks that keep the space at the top of
    // the page.
    EXPECT_EQ(RegisterPageHeader(), QStringLiteral("\r\n\r\n\r\n\r\n\r\n"));
    ASSERT_TRUE(RegisterBookPrintRun(job({line(7, QStringLiteral("Άλφα"), 0, 3)}, QString(), true)));
    const QString pdf = lastPdf();
    EXPECT_TRUE(landscape(pdf));
    // without "today only": the last line, then message 79
    const QStringList text = nonEmptyLines(pdfText(pdf));
    ASSERT_GE(text.size(), 2);
    EXPECT_TRUE(text[text.size() - 2].startsWith(QStringLiteral("7 Άλφα Ελένη")));
    EXPECT_TRUE(text.last().startsWith(QStringLiteral("Εκτύπωση: ")));
    // The landscape job must not leave its orientation on the current printer.
    EXPECT_EQ(Printer::current().orientation(), 1);

    // A printer that cannot be written: nothing printed, the printer put back.
    SettingPut(QStringLiteral("TaxBookLastUpdate"), Variant(QStringLiteral("01/01/2025 09:00:00")));
    // The folder does not exist, so the file of the job cannot be created.
    platform::report::setPdfFolder(path(QStringLiteral("no/such/folder")));
    EXPECT_FALSE(RegisterBookPrintRun(job({line(7, QStringLiteral("Άλφα"), 0, 3)}, QStringLiteral("Laser B"), true)));
    EXPECT_EQ(Printer::current().deviceName(), QStringLiteral("Laser A"));
    // The failed job must also be closed, not left open on the printer.
    EXPECT_FALSE(Printer::current().isPrinting());
    EXPECT_EQ(SettingGet(QStringLiteral("TaxBookLastUpdate")).toString(), QStringLiteral("01/01/2025 09:00:00"));
}

// Adds the register window to the printing fixture, so a test can press its buttons and read the
// PDF that results.
class TaxBookWindow : public TaxBookPrintTest {
protected:
    void SetUp() override
    {
        TaxBookPrintTest::SetUp();
        MainWindowsRegisterAll();
    }
    void TearDown() override
    {
        // The window goes first, while the printers and databases it was opened with still exist.
        form_.reset();
        TaxBookPrintTest::TearDown();
    }
    frmR_TaxBook &open()
    {
        // Takes the window from the registered maker, as the program does, which also tests the
        // registration. It is made without a parent, so form_ is its only owner.
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmR_TaxBook"));
        EXPECT_TRUE(maker);
        form_.reset(dynamic_cast<frmR_TaxBook *>(maker(nullptr)));
        EXPECT_TRUE(form_);
        form_->show();
        return *form_;
    }
    // TAX_AM holds the last number given by the school; the next line takes the one after it.
    static qint64 taxAm() { return scalar(branch(), QStringLiteral("SELECT TAX_AM FROM SCHOOLS WHERE SCHOOL_ID = 1")).toInt(); }
    std::unique_ptr<frmR_TaxBook> form_;
};

// Follows one enrolment from listing to paper. It is numbered on screen first, the number is
// stored only once the question is answered with Yes, and afterwards the line moves from "to
// print" to the stored ones.
TEST_F(TaxBookWindow, ListsNumbersAndPrintsTheLinesToPrint)
{
    // With 41 as the last number, the new line should get 42.
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET TAX_AM = 41 WHERE SCHOOL_ID = 1"));
    addEnrolment({});
    SettingPut(QStringLiteral("TaxBookLastUpdate"), Variant(QStringLiteral("01/03/2025 12:00:00")));
    testsupport::ScriptedPrompts prompts;
    frmR_TaxBook &f = open();

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Μητρώο σπουδαστών"));
    EXPECT_EQ(f.findChildren<QRadioButton *>(QStringLiteral("Option1")).size(), 2);
    EXPECT_EQ(f.Frame1[2]->title(), QStringLiteral("Επιλογή φύλλων μητρώου"));
    EXPECT_EQ(f.Frame1[0]->title(), QStringLiteral("Γραμματοσειρά - Εκτυπωτής"));
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_FALSE(f.chkToday->isEnabled());
    EXPECT_TRUE(f.chkToday->text().startsWith(QStringLiteral("Μόνο αυτοί που γράφτηκαν σήμερα  ")));
    EXPECT_TRUE(f.chkToday->text().contains(QStringLiteral("Μαρτίου 2025")));
    EXPECT_EQ(f.Label1[0]->text(), GetMessage(81, {QStringLiteral("01/03/2025 12:00:00")}));
    // Row 0 of the grid holds the column header, so a count of 1 means that there are no lines.
    EXPECT_EQ(f.HFG->item(0, 0)->text(), SettingGet(QStringLiteral("TaxBookHeader")).toString());
    EXPECT_EQ(f.HFG->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f.Label1[2]->text(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f.Label1[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(f.Combo1->count(), 2);
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("Laser A"));
    EXPECT_TRUE(f.chkPaper->isChecked());
    EXPECT_EQ(f.HFG->rowCount(), 1);  // nothing printed yet
    EXPECT_FALSE(f.cmdPrint->isEnabled());
    EXPECT_TRUE(f.cmdExit->isDefault());

    QTest::mouseClick(f.Option1[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, f.Option1[1]->height() / 2));
    EXPECT_TRUE(f.chkToday->isEnabled());
    // The listing already shows number 42, though TAX_AM is still 41: so far the number is only
    // proposed.
    ASSERT_EQ(f.HFG->rowCount(), 2);
    // The number is set to the right in five places, so 42 has three blanks before it.
    EXPECT_TRUE(f.GridLines().first().startsWith(QStringLiteral("   42 Παπαδοπούλου Γ. Ελένη")));
    EXPECT_TRUE(f.cmdPrint->isEnabled());
    testsupport::saveTestPicture(&f, QStringLiteral("frmR_TaxBook"));

    // a click on a line shows it whole
    prompts.answer(Answer::Ok);
    // Row 1 is the first register line, as row 0 is the header.
    f.HFG->setCurrentCell(1, 0);
    f.HFG_Click();
    EXPECT_EQ(prompts.lastText(), f.GridLines().first());

    // No to the question: the grid stays empty, nothing numbered
    prompts.clear();
    prompts.answer(Answer::No);
    f.cmdPrint->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(78));
    // The second button is the default one, so pressing Enter by habit does not number the lines.
    EXPECT_EQ(prompts.messages().back().request.defaultButton, 2);
    EXPECT_EQ(f.HFG->rowCount(), 1);
    EXPECT_EQ(taxAm(), 41);

    // The option is checked already, so its state does not change; the click alone fills the grid
    // again.
    f.Option1[1]->click();
    prompts.clear();
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    // Another printer than the current one, so the later check can show that Laser A is back after
    // the run.
    f.Combo1->setCurrentIndex(1);
    f.cmdPrint->click();
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_EQ(prompts.lastText(), GetMessage(80));
    // The proposed number has now been stored as the last one given.
    EXPECT_EQ(taxAm(), 42);
    bool found = false;
    for (const QString &l : nonEmptyLines(pdfText(lastPdf())))
        found = found || l.startsWith(QStringLiteral("42 Παπαδοπούλου Γ. Ελένη Πιάνο Ερμού 12, 10563 Αθήνα 15/10/24"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(landscape(lastPdf()));
    EXPECT_EQ(Printer::current().deviceName(), QStringLiteral("Laser A"));
    // The label follows the new time of printing without the window being opened again.
    EXPECT_EQ(f.Label1[0]->text(), GetMessage(81, {QStringLiteral("15/03/2025 10:00:00")}));
    EXPECT_TRUE(f.cmdPrint->isEnabled());  // the printed line is still in the grid
    EXPECT_TRUE(f.cmdExit->isEnabled());

    f.Option1[1]->click();
    EXPECT_EQ(f.HFG->rowCount(), 1);  // printed: no longer to print
    f.Option1[0]->click();
    EXPECT_EQ(f.HFG->rowCount(), 2);
    EXPECT_FALSE(f.chkToday->isEnabled());
}

// The numbers are stored before the printing starts. When the printing fails, the line keeps its
// number and can be found among the stored ones.
TEST_F(TaxBookWindow, FailedPrintKeepsTheNumberedLines)
{
    addEnrolment({});
    testsupport::ScriptedPrompts prompts;
    frmR_TaxBook &f = open();
    f.Option1[1]->click();
    platform::report::setPdfFolder(path(QStringLiteral("no/such/folder")));
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    f.cmdPrint->click();
    // One message made of two texts joined together, 17 and 76.
    EXPECT_EQ(prompts.lastText(), GetMessage(17) + GetMessage(76));
    // The number stays used although nothing reached the paper.
    EXPECT_EQ(taxAm(), 1);
    EXPECT_TRUE(f.cmdPrint->isEnabled());
    EXPECT_TRUE(f.cmdExit->isEnabled());
    f.Option1[0]->click();  // the stored lines can be printed again
    EXPECT_EQ(f.HFG->rowCount(), 2);
}

TEST_F(TaxBookWindow, FontCommandChangesAndStoresTheGridFont)
{
    testsupport::ScriptedPrompts prompts;
    frmR_TaxBook &f = open();
    // First the font dialog is cancelled: it must offer the font of the grid and leave that font
    // alone.
    prompts.cancelFont();
    f.cmdFont->click();
    ASSERT_EQ(prompts.fontsOffered().size(), 1);
    EXPECT_EQ(prompts.fontsOffered().first().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f.HFG->font().family(), QStringLiteral("DejaVu Sans Mono"));

    // Family, size and weight all differ from the font at load, so each of them can be seen to
    // change.
    QFont chosen(QStringLiteral("DejaVu Serif"), 12);
    chosen.setBold(true);
    prompts.font(chosen);
    f.cmdFont->click();
    EXPECT_EQ(f.HFG->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(f.HFG->font().bold());
    EXPECT_EQ(f.Label1[2]->text(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(f.Label1[2]->font().bold());
    EXPECT_EQ(f.Label1[1]->text(), QStringLiteral("12"));
    // The font is stored under the name of the window and the control, with bold as 1.
    EXPECT_EQ(shellRows(State().CommonDBPath, QStringLiteral("SELECT fName, CAST(fSize AS INTEGER), fBold FROM SYSTEM_Fonts "
                                                             "WHERE OBJECT_NAME = 'frmR_TaxBook.HFG'")),
              QStringList{QStringLiteral("DejaVu Serif|12|1")});
    // The window is destroyed before a new one opens, so the font can come only from the stored
    // row.
    form_.reset();
    EXPECT_EQ(open().HFG->font().family(), QStringLiteral("DejaVu Serif"));  // applied at the next load
}
