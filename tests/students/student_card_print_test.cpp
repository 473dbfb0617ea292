// The student card print: what the card lists, the report's two layouts with their margins and
// bar code, the picture name's guard, and the window with its printer choice driven offscreen.
#include "core/core_state_fixture.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/os/clock.h"
#include "platform/report/code39.h"
#include "platform/report/layout.h"
#include "platform/report/printer.h"
#include "platform/report/render.h"
#include "reports/StudentCardPrint.h"
#include "students/frmStudentCardPrint.h"
#include "students/student_card_print.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

using namespace varto;
using platform::Variant;
namespace report = platform::report;

namespace {

// The documents inserted in SetUp are judged against this moment: the one expiring on 2026-12-01
// is already past, the one expiring on 2027-01-05 is still valid. Moving the date can change which
// documents the card lists.
const QDateTime kNow(QDate(2026, 12, 18), QTime(10, 30, 0));

// Runs the external pdftotext program, where the final "-" sends the text to standard output. If
// the program cannot start or takes longer than 30 seconds the result is an empty string, so a
// missing tool shows up as failed text expectations.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class StudentCardPrintTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        s.setPreparedFolders();
        // The picture test saves straight into this folder, and QImage::save does not create
        // folders.
        QDir().mkpath(s.PicturesFolderPath);
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserID = 1;
        s.CurrentUserOperationsExcluded.clear();
        // The name must match the TERMINALS row inserted next; the window test later reads the
        // remembered printer through TerminalField.
        s.TerminalName = QStringLiteral("OFFICE-PC");
        exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('OFFICE-PC')"));
        // The PDF folder is set outside the fixture object and would outlast it, which is why
        // TearDown sets it again.
        report::setPdfFolder(path(QStringLiteral("pdf")));
        QDir().mkpath(path(QStringLiteral("pdf")));
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) "
                                     "VALUES (2408, 'Αλεξίου', 'Μαρία', 'Κώστας', ?)"),
             {TextGreekUpper(QStringLiteral("Αλεξίου"))});
        exec(branch_, QStringLiteral("INSERT INTO AS_Documents (ID, Name) VALUES (1, 'Ιατρική βεβαίωση'), (2, 'Δελτίο')"));
        // school, type, expiry, deleted
        const std::tuple<int, int, const char *, int> docs[] = {
            {1, 1, "2027-06-18", 0},  // valid, later
            {1, 2, "2027-01-05", 0},  // valid, earlier
            {1, 2, "2026-12-01", 0},  // expired
            {2, 1, "2027-03-01", 0},  // another school
            {1, 1, "2027-02-01", 1},  // deleted
        };
        // Each row that must stay off the card fails on one point only: date, school or deleted
        // mark. Of the two that remain, the later expiry is inserted first, so a list in insertion
        // order would fail the test.
        for (const auto &[school, type, expires, deleted] : docs)
            exec(branch_, QStringLiteral("INSERT INTO M_DOCUMENTS (AGM, AS_Documents_ID, ExpireDate, SCHOOL_ID, BRANCH_ID, DELETED) "
                                         "VALUES (2408, ?, ?, ?, 1, ?)"),
                 {qint64(type), QString::fromLatin1(expires), qint64(school), qint64(deleted)});
    }
    void TearDown() override
    {
        report::setPdfFolder(QString());
        CoreStateTest::TearDown();
    }
    // An UPDATE only changes a row that already exists, so a name missing from SYSTEM_ZQ is
    // silently left without effect. The values are bound in placeholder order, value before name.
    void setSetting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }
    // Reads the student from the database, then overwrites layout and offsets, so these three come
    // from the arguments and not from the stored settings. Offsets are in twips.
    static StudentCardContent content(int layout, int left = 0, int top = 0)
    {
        StudentCardContent c = StudentCardContentRead(QStringLiteral("2408"));
        c.layout = layout;
        c.offsetLeft = left;
        c.offsetTop = top;
        return c;
    }

    // As a member, the fixed clock is in force before SetUp runs and until after TearDown.
    platform::os::ScopedFixedClock clock_{kNow};
};

TEST_F(StudentCardPrintTest, TheCardListsTheValidDocumentsOfTheSchoolEarliestFirst)
{
    const StudentCardContent c = content(kStudentCardLarge);
    // The asterisks are the start and stop characters of Code 39 and belong to the text that is
    // encoded.
    EXPECT_EQ(c.barCode, QStringLiteral("*1-2408*"));
    EXPECT_EQ(QStringList({c.surname, c.firstName, c.fatherName}),
              QStringList({QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("Κώστας")}));
    EXPECT_EQ(c.documents, QStringList({QStringLiteral("• Δελτίο έως: 05/01/27"), QStringLiteral("• Ιατρική βεβαίωση έως: 18/06/27")}));
    // A hostile number reaches the query as a value: no student, no documents.
    const StudentCardContent odd = StudentCardContentRead(QStringLiteral("0 OR 1=1"));
    EXPECT_TRUE(odd.surname.isEmpty());
    EXPECT_TRUE(odd.documents.isEmpty());
}

TEST_F(StudentCardPrintTest, OnlyAPlainNameOfAnExistingFileIsAPicture)
{
    const QString folder = State().PicturesFolderPath;
    QImage(10, 10, QImage::Format_RGB32).save(folder + QStringLiteral("/card.png"));
    QImage(10, 10, QImage::Format_RGB32).save(path(QStringLiteral("outside.png")));
    // Only the file name is compared, so the test does not depend on how the folder part of the
    // path is written.
    EXPECT_EQ(QFileInfo(StudentCardPicturePath(folder, QStringLiteral("card.png"))).fileName(), QStringLiteral("card.png"));
    // The list mixes a plain name with no file behind it with names that carry path parts: parent
    // steps, a subfolder, a backslash and an absolute path. The name is streamed so that a failure
    // tells which entry got through.
    for (const char *name : {"", "missing.png", "../outside.png", "..", "sub/card.png", "PICT\\card.png", "/etc/passwd"})
        EXPECT_TRUE(StudentCardPicturePath(folder, QString::fromLatin1(name)).isEmpty()) << name;
}

TEST_F(StudentCardPrintTest, BothLayoutsPlaceTheirElementsAndTheBarCodeReadsBack)
{
    // The large card as a PDF: the names, the bar code in letters and the documents.
    auto large = StudentCardPrintCreate(content(kStudentCardLarge));
    const auto doc = report::layoutReport(*large, nullptr);
    // Stops the test here on a wrong count, because pages[0] is read further down.
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_EQ(doc->pageSize, QSize(report::mmToTwips(88), report::mmToTwips(130)));
    const QString pdf = path(QStringLiteral("card.pdf"));
    ASSERT_TRUE(report::writePdf(*doc, pdf));
    const QString text = pdfText(pdf);
    for (const char *expected : {"*1-2408*", "Αλεξίου", "Μαρία", "Κώστας", "Επώνυμο:", "• Δελτίο έως: 05/01/27"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // A scan line across the drawn bar code gives back its elements.
    const report::PageItem *bars = nullptr;
    // The pointer refers to an item inside doc, so doc has to stay alive and unchanged while bars
    // is used.
    for (const report::PageItem &it : doc->pages[0].items)
        if (it.kind == report::PageItem::Kind::BarCode)
            bars = &it;
    ASSERT_NE(bars, nullptr);
    // The list holds the widths of bars and gaps in turn, counted in units; their sum is the width
    // of the whole code.
    const std::vector<int> expected = report::code39Elements(QStringLiteral("*1-2408*"));
    int units = 0;
    for (int w : expected)
        units += w;
    // Six pixels per unit leave room for blurred edges: a run of 4 to 8 pixels still rounds to one
    // unit.
    const int pixelsPerUnit = 6;
    QImage page(units * pixelsPerUnit + 20, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&page);
        // Maps the bar code's width on the page to exactly units * 6 pixels, so one unit is 6
        // pixels whatever size the layout gave it.
        const double scale = double(units * pixelsPerUnit) / bars->rect.width();
        // The translation is set before the scale, so it counts in pixels: the left edge of the
        // bar code lands on x = 10 and its top on y = 5.
        p.translate(10 - bars->rect.left() * scale, 5 - bars->rect.top() * scale);
        p.scale(scale, scale);
        report::paintPage(p, *doc, 1);
    }
    std::vector<int> widths;
    bool dark = false;
    int run = 0;
    // Starts on the first bar and reads row 15, ten pixels below the top of the code. A run is
    // closed when the colour changes; the x > 10 test keeps the first dark pixel from recording a
    // run of length zero.
    for (int x = 10; x < 10 + units * pixelsPerUnit; ++x) {
        const bool d = qGray(page.pixel(x, 15)) < 128;
        if (x > 10 && d != dark) {
            widths.push_back(int(std::lround(double(run) / pixelsPerUnit)));
            run = 0;
        }
        dark = d;
        ++run;
    }
    // The loop records a run only at a colour change, so the last bar is still pending here.
    widths.push_back(int(std::lround(double(run) / pixelsPerUnit)));
    EXPECT_EQ(widths, expected);

    // The small card: only its six name labels and the bar code with its letters.
    auto small = StudentCardPrintCreate(content(kStudentCardSmall));
    QStringList names;
    for (const auto &o : small->reportHeader().objects())
        names.append(o->name());
    EXPECT_EQ(names, QStringList({"lblText(0)", "lblText(1)", "lblText(2)", "lblLastName(0)", "lblFirstName(0)",
                                  "lblFatherName(0)", "lblBarCode(0)", "lblBarCodeLetters(0)"}));
    // With 1440 twips to an inch of 25.4 mm, this is 80 by 40 mm.
    EXPECT_EQ(report::layoutReport(*small, nullptr)->pageSize, QSize(4535, 2268));

    // Margins of 5 and 3 mm move every element of both cards 284 twips right and 170 down.
    setSetting(QStringLiteral("StudentCardOffsetLeft"), QStringLiteral("5"));
    setSetting(QStringLiteral("StudentCardOffsetTop"), QStringLiteral("3"));
    const StudentCardSettings s = StudentCardSettingsRead();
    // The settings are in millimetres and the offsets in twips, about 56.7 to the millimetre: 5
    // gives 283.5, expected as 284, and 3 gives 170.1, expected as 170.
    EXPECT_EQ(QPoint(s.offsetLeft, s.offsetTop), QPoint(284, 170));
    for (int layout : {kStudentCardLarge, kStudentCardSmall}) {
        StudentCardContent c = content(layout);
        c.picture = QImage(20, 20, QImage::Format_RGB32);
        // Both reports are built from the same content, so the offsets are the only difference
        // between them.
        auto plain = StudentCardPrintCreate(c);
        c.offsetLeft = s.offsetLeft;
        c.offsetTop = s.offsetTop;
        auto moved = StudentCardPrintCreate(c);
        // The loop below uses one index for both lists, so unequal sizes must end the test first.
        ASSERT_EQ(plain->reportHeader().objects().size(), moved->reportHeader().objects().size());
        for (size_t i = 0; i < plain->reportHeader().objects().size(); ++i)
            EXPECT_EQ(moved->reportHeader().objects()[i]->rect(),
                      plain->reportHeader().objects()[i]->rect().translated(284, 170))
                << plain->reportHeader().objects()[i]->name().toStdString();
    }
}

TEST_F(StudentCardPrintTest, TheWindowPrintsOnTheChosenPrinterAndGivesTheFormerOneBack)
{
    testsupport::FakePrinters printers({QStringLiteral("Office"), QStringLiteral("Cards")}, QStringLiteral("Office"));
    report::Printer::makeCurrent(QStringLiteral("Office"));
    // An unusual font size marks the current printer, so the checks after each print can tell that
    // its settings came back and not only its name.
    report::Printer::current().setFontSize(14);
    // No such file is in the pictures folder in this test, which brings up the message expected
    // when the window shows.
    setSetting(QStringLiteral("StudentCardImageName"), QStringLiteral("card.png"));
    testsupport::ScriptedPrompts prompts;
    // The answer is queued before the window exists because the prompt comes during show().
    prompts.answer(platform::ui::Answer::Ok);
    {
        frmStudentCardPrint w;
        // The student number is set before show(), after which the card's labels are expected to
        // be filled.
        w.lblAGM->setText(QStringLiteral("2408"));
        w.show();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Δεν υπάρχει το αρχείο card.png")});
        EXPECT_EQ(w.LayoutIndex(), kStudentCardLarge);
        EXPECT_TRUE(w.frameMain[0]->isVisible());
        EXPECT_FALSE(w.frameMain[1]->isVisible());
        // The large card shows in frame 0, yet its labels checked here have index 1; frame and
        // label indexes do not go together.
        EXPECT_EQ(w.lblBarCodeLetters[1]->text(), QStringLiteral("*1-2408*"));
        EXPECT_EQ(w.lblLastName[1]->text(), QStringLiteral("Αλεξίου"));
        EXPECT_EQ(w.cmbPrinters->currentText(), QStringLiteral("Office"));
        testsupport::saveTestPicture(&w, QStringLiteral("frmStudentCardPrint"));

        w.cmbPrinters->setCurrentText(QStringLiteral("Cards"));
        // Setting the text from code moves no focus, so the validation handler is called by hand.
        w.cmbPrinters_Validate();
        w.cmdPrint->click();
        EXPECT_TRUE(pdfText(w.LastOutputFile()).contains(QStringLiteral("*1-2408*")));
        EXPECT_EQ(report::Printer::current().deviceName(), QStringLiteral("Office"));
        EXPECT_EQ(report::Printer::current().fontSize(), 14);

        // Changed while the window is open, so the second click prints under the other setting.
        // Here only the existence of the output file is checked, not its text.
        setSetting(QStringLiteral("StudentCardPrintMethodDirect"), QStringLiteral("False"));
        w.cmdPrint->click();
        EXPECT_TRUE(QFile::exists(w.LastOutputFile()));
        EXPECT_EQ(report::Printer::current().deviceName(), QStringLiteral("Office"));
        EXPECT_EQ(report::Printer::current().fontSize(), 14);
        w.cmdExit->click();
    }
    // Checked after the window is closed and destroyed: the choice has to be stored with the
    // terminal, not just held by the window.
    EXPECT_EQ(TerminalField(QStringLiteral("PrinterStudentCard")).toString(), QStringLiteral("Cards"));

    // The next print on this computer proposes the card printer; the small card shows alone.
    setSetting(QStringLiteral("StudentCardFormType"), QStringLiteral("1"));
    setSetting(QStringLiteral("StudentCardImageName"), QString());
    frmStudentCardPrint again;
    again.lblAGM->setText(QStringLiteral("2408"));
    again.show();
    EXPECT_EQ(again.cmbPrinters->currentText(), QStringLiteral("Cards"));
    EXPECT_TRUE(again.frameMain[1]->isVisible());
    EXPECT_FALSE(again.frameMain[0]->isVisible());
    // The same prompts object has served both windows, so a count of 1 means that the second one
    // asked nothing.
    EXPECT_EQ(prompts.count(), 1);
}

}  // namespace
