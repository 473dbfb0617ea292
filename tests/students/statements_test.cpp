// The student card's prints: the enrolment application, the payments history, the charges
// statements, the quick grid prints on the current printer and the lesson card program, read back
// from their PDFs (pdftotext, pdfimages).
#include "core/core_state_fixture.h"
#include "core/working_state.h"
#include "lib/numbers_dates.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/report/printer.h"
#include "reports/CR_R_AitEggr.h"
#include "reports/CR_S_DEBTSSumLessons.h"
#include "shell/frmCRView.h"
#include "students/StudentsForm.h"
#include "students/card_grids.h"
#include "students/statement_prints.h"
#include "students/statements.h"
#include "students/student_entry.h"
#include "students/students.h"
#include "support/fake_printers.h"
#include "support/gtest_qt_print.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/viewer_capture.h"
#include "students/students_state.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QRegularExpression>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Gives what the program wrote to standard output, read as UTF-8, after at most 30 seconds. A
// program that is not installed gives an empty string, so tests that look for missing text also
// look for text that must be there.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
QString pdfText(const QString &pdf)
{
    // The layout option keeps the cells of a printed row on one line; the patterns for totals
    // below depend on it.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Prints reports for three seeded students and reads them back. The clock stands at 15 March 2025
// and the school year starts on 01/09/2024, so the current year prints as 2024-2025. viewed() runs
// a print and gives the PDF, pdfText() turns it into text, and caption_ keeps the title of the
// viewer from the latest capture. Messages are answered by prompts_, whose answers are queued
// before the print that asks.
class StatementsTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        testsupport::StudentsCardStatePrepare(s);
        setSetting("SearchTimerInterval", "0");
        setSetting("SchoolYearStartDate", "01/09/2024");
        // NAME1 is what @COMPANYNAME becomes in the application; NAME2 is seen when the titles
        // come from FIRMA.
        exec(branch_, QStringLiteral("UPDATE FIRMA SET NAME1 = 'Μουσικό Ίδρυμα', NAME2 = 'Τμήμα Νέων'"));
        // Αλεξίου (12, female): Πιάνο and Θεωρία enrolled, Κιθάρα ended; Βλάχος (13, male): Βιολί;
        // Γεωργίου (14): a charge but no lesson.
        addStudent(12, "Αλεξίου", "Μαρία", false);
        addStudent(13, "Βλάχος", "Νίκος", true);
        addStudent(14, "Γεωργίου", "Άννα", false);
        // 103 carries '-' and counts as ended. 104 belongs to student 13, which lets a test ask
        // for it under student 12.
        exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, SCHOOL_ID, MAUHMA, TAJH, XARAKTHRAS, ANEGGR, HMEG, "
                                     "SXOL_ETOS) VALUES (101, 12, 1, 'Πιάνο', 'Α', 'Ε', '+', '2024-09-10', '2024-2025'), "
                                     "(102, 12, 1, 'Θεωρία', 'Β', 'Υ', '+', NULL, '2024-2025'), "
                                     "(103, 12, 1, 'Κιθάρα', 'Α', 'Ε', '-', NULL, NULL), "
                                     "(104, 13, 1, 'Βιολί', 'Γ', 'Ε', '+', NULL, NULL)"));
        // Student 12 is charged 50, 60 less 10 % = 54, and 20, together 124. Charge 1 is fully
        // credited with 50, so 74 stays open: 54 + 20. The tests below look for these sums.
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, SCHOOL_ID, MAUHMA, AITIA, XREVSH, "
                                     "DISCOUNT, PISTVSH, HMER_XRE, DEBTORDER) VALUES "
                                     "(1, 12, 101, 1, 'Πιάνο', 'Δόση 1', 50, 0, 50, '2024-10-01', 1), "
                                     "(2, 12, 101, 1, 'Πιάνο', 'Δόση 2', 60, 10, 0, '2024-11-01', 2), "
                                     "(3, 12, 102, 1, 'Θεωρία', 'Δόση 1', 20, 0, 0, '2024-10-01', 1), "
                                     "(4, 14, NULL, 1, 'Ωδική', 'Εγγραφή', 15, 0, 0, '2024-10-01', 1)"));
    }

    void setSetting(const char *name, const QString &value)
    {
        // An UPDATE changes nothing when the name has no row, so this sets settings that SYSTEM_ZQ
        // already lists and does not add new ones.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {value, QString::fromLatin1(name)});
    }
    void setSetting(const char *name, const char *value) { setSetting(name, QString::fromUtf8(value)); }

    void addStudent(double agm, const char *surname, const char *name, bool male)
    {
        // Father and address are the same for the three students; FYLO is true for a male.
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, FYLO, ODOS, TK, POLH) "
                                     "VALUES (?, ?, ?, 'Κώστας', ?, ?, 'Ερμού 5', '10563', 'Αθήνα')"),
             {agm, QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(surname).toUpper(), male});
    }

    // Runs the print; the PDF of what the viewer showed, "" when no viewer showed.
    QString viewed(const std::function<void()> &print, const std::function<void(frmCRView &)> &inViewer = {})
    {
        // One file name for all captures of a test: the next print writes over the last, so read a
        // PDF before printing again. The inViewer function is handed to the capture and gets the
        // open viewer, for what cannot be seen in the PDF.
        const QString pdf = path(QStringLiteral("shown.pdf"));
        return testsupport::viewerCapture(print, pdf, &caption_, inViewer) ? pdf : QString();
    }

    // The application's texts as a test school words them.
    void applicationWording()
    {
        // The school's own titles instead of FIRMA's. The second is made of spaces to test that
        // its line is hidden, and the main text holds a choice by sex, a part in braces without a
        // choice, both placeholders and a line break.
        setSetting("ApplicationForm_UseFirmaTitles", "False");
        setSetting("ApplicationForm_Title1", "Ωδείο Αρμονία");
        setSetting("ApplicationForm_Title2", "   ");
        setSetting("ApplicationForm_MainText",
                   "Δηλώνω ότι {ο μαθητής\\η μαθήτρια} {μόνο} εγγράφεται στο @COMPANYNAME\r\nγια το @SCHOOLYEAR.");
        setSetting("ApplicationForm_PersonalDataDeclaration", "Συναινώ στην επεξεργασία των στοιχείων μου.");
        setSetting("ApplicationFormPlaceDate", "Αθήνα, @DATE");
        setSetting("ApplicationFormFooterLine", "Υποσέλιδο αίτησης");
    }

    QString caption_;
    // Part of the fixture, so messages are caught from before SetUp until the test is over, in the
    // form tests too.
    testsupport::ScriptedPrompts prompts_;
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
};

TEST_F(StatementsTest, MainTextChoosesBySexAndFillsItsPlaceholders)
{
    // Braces with a backslash hold the male and then the female wording, and the spaces beside the
    // backslash stay with their side. Braces without one are dropped for a male but printed as
    // they stand for a female. The line break is cut to a single carriage return.
    const QString text = QStringLiteral("{ο μαθητής\\η μαθήτρια} {μόνο} {α \\ β}, @COMPANYNAME @SCHOOLYEAR\r\nτέλος");
    const struct {
        Variant fylo;
        const char *expected;
    } cases[] = {{Variant(true), "ο μαθητής μόνο α , Ίδρυμα 2024-2025\rτέλος"},
                 {Variant(false), "η μαθήτρια {μόνο}  β, Ίδρυμα 2024-2025\rτέλος"},
                 {Variant::null(), "η μαθήτρια {μόνο}  β, Ίδρυμα 2024-2025\rτέλος"}};
    for (const auto &c : cases)
        EXPECT_EQ(ApplicationMainText(text, c.fylo, QStringLiteral("Ίδρυμα"), QStringLiteral("2024-2025")),
                  QString::fromUtf8(c.expected));
    // The day gets its leading zero, and here the line break is kept whole, unlike in the main
    // text.
    EXPECT_EQ(ApplicationPlaceDate(QStringLiteral("Αθήνα, @DATE\r\n"), QDate(2025, 3, 5)), QStringLiteral("Αθήνα, 05/03/2025\r\n"));
}

TEST_F(StatementsTest, MissingSettingsReadAsNoAndZero)
{
    // Takes the rows away altogether, which is different from an empty value; the readers must
    // give no and 0, not fail.
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME IN ('ApplicationForm_SuppressDebts', "
                                 "'ApplicationForm_TopImageLeft')"));
    EXPECT_FALSE(SettingYes(QStringLiteral("ApplicationForm_SuppressDebts")));
    EXPECT_EQ(SettingNumber(QStringLiteral("ApplicationForm_TopImageLeft")), 0);
    setSetting("ApplicationForm_UseFirmaTitles", "True");
    EXPECT_TRUE(SettingYes(QStringLiteral("ApplicationForm_UseFirmaTitles")));
    EXPECT_FALSE(SettingYes(QStringLiteral("ApplicationForm_MainText"))) << "a text is no yes";
}

TEST_F(StatementsTest, ApplicationOfAFemaleStudentWithTitlesDateLogoAndOpenCharges)
{
    applicationWording();
    // Both a .gif and a .jpg logo: the .jpg one is drawn, at the place of the settings.
    const QString pictures = State().PicturesFolderPath;
    // An unusual size, 40 by 30 pixels, by which the picture is recognised in the PDF afterwards.
    QImage jpg(40, 30, QImage::Format_RGB32);
    jpg.fill(Qt::darkBlue);
    ASSERT_TRUE(jpg.save(pictures + QStringLiteral("/Σήμα.jpg"), "JPG"));
    QFile gif(pictures + QStringLiteral("/Σήμα.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="));
    gif.close();
    setSetting("ApplicationForm_LogoImageShow", "True");
    setSetting("ApplicationForm_LogoImageName", "Σήμα");
    // Place and size of the logo in millimetres, four different numbers so that a mix-up of two
    // settings would show.
    setSetting("ApplicationForm_TopImageLeft", "10");
    setSetting("ApplicationForm_TopImageTop", "5");
    setSetting("ApplicationForm_TopImageWidth", "30");
    setSetting("ApplicationForm_TopImageHeight", "20");

    // Both flags start as the opposite of what is expected, so the checks fail if the viewer
    // function did not run.
    bool title2Hidden = false, title1Hidden = true;
    QRect logo;
    // Student 12, female; the last argument 0 takes her active enrolments together, while an
    // ETHSIA_ID would pick one.
    const QString pdf = viewed([] { ApplicationFormPrint(nullptr, Variant(12.0), Variant(false), 0); },
                               [&](frmCRView &v) {
                                   // Whether a line is hidden and where the logo sits are asked of
                                   // the report while the viewer is open; the PDF text would not
                                   // tell.
                                   title1Hidden = v.PrpReport->object(QString::fromLatin1(kAppTitle1))->isSuppressed();
                                   title2Hidden = v.PrpReport->object(QString::fromLatin1(kAppTitle2))->isSuppressed();
                                   logo = v.PrpReport->object(QString::fromLatin1(kAppLogo))->rect();
                               });
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(caption_, QStringLiteral("Αίτηση Εγγραφής"));
    const QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Ωδείο Αρμονία"))) << t.toStdString();
    EXPECT_FALSE(title1Hidden);
    EXPECT_TRUE(title2Hidden) << "a title of spaces hides its line";
    // The braces around μόνο stay for a female, as in the wording test above.
    EXPECT_TRUE(t.contains(QStringLiteral("Δηλώνω ότι η μαθήτρια {μόνο} εγγράφεται στο Μουσικό Ίδρυμα"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("για το 2024-2025."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Αθήνα, 15/03/2025"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Συναινώ στην επεξεργασία"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Υποσέλιδο αίτησης"))) << t.toStdString();
    // The bullet line is put together from lesson, class, school year and date; Θεωρία has no
    // date, so it is checked by its name alone.
    EXPECT_TRUE(t.contains(QStringLiteral("• Πιάνο, τάξη Α, σχολικό έτος 2024-2025, εγγραφή 10/09/2024"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("• Θεωρία"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Κιθάρα"))) << "an ended enrolment";
    // The open charges only: 60 less 10 % and 20; the settled 50 is left out.
    EXPECT_TRUE(t.contains(QStringLiteral("Χρεώσεις"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("54,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("74,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("50,00"))) << t.toStdString();
    // The listing starts with two heading lines, so index 2 is the first picture. Its columns are
    // page, number, type, width and height, which makes 3 and 4 the size in pixels. simplified()
    // shrinks the padding to single spaces before the split.
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    ASSERT_GE(images.size(), 3);
    const QStringList columns = images[2].simplified().split(QLatin1Char(' '));
    ASSERT_GE(columns.size(), 5) << images.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(columns[3] + QLatin1Char('x') + columns[4], QStringLiteral("40x30"));
    // The report measures in twips, 1440 to the inch: 10 mm is about 567. The expected numbers go
    // through the same conversion, so rounding does not matter.
    EXPECT_EQ(logo, QRect(MmToTwips(Variant(10)), MmToTwips(Variant(5)), MmToTwips(Variant(30)), MmToTwips(Variant(20))));

    // With the setting the paid charges come too; a logo name that leaves the folder is refused.
    setSetting("ApplicationForm_IncludeCreditedDebts", "True");
    setSetting("ApplicationForm_LogoImageName", "../Σήμα");
    const QString all = viewed([] { ApplicationFormPrint(nullptr, Variant(12.0), Variant(false), 0); });
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE(pdfText(all).contains(QStringLiteral("50,00")));
    // Two line ends or fewer mean that nothing but the headings was listed.
    EXPECT_TRUE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), all}).count(QLatin1Char('\n')) <= 2)
        << "no logo";
}

TEST_F(StatementsTest, ApplicationOfAMaleStudentWithFirmaTitlesAndNoDebts)
{
    applicationWording();
    setSetting("ApplicationForm_UseFirmaTitles", "True");
    // Switched off for the first print and on again for the second, which proves that the setting
    // is read at each print.
    setSetting("ApplicationForm_SuppressDebts", "True");
    const QString pdf = viewed([] { ApplicationFormPrint(nullptr, Variant(13.0), Variant(true), 0); });
    ASSERT_FALSE(pdf.isEmpty());
    const QString t = pdfText(pdf);
    // For a male the braces around μόνο are gone.
    EXPECT_TRUE(t.contains(QStringLiteral("Δηλώνω ότι ο μαθητής μόνο εγγράφεται"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Τμήμα Νέων"))) << "FIRMA's second name";
    EXPECT_FALSE(t.contains(QStringLiteral("Χρεώσεις"))) << "the debts sub-report is suppressed";

    // One enrolment: its line alone.
    setSetting("ApplicationForm_SuppressDebts", "False");
    // 102 is the Θεωρία enrolment, so Πιάνο must not be listed although it is active too.
    const QString one = viewed([] { ApplicationFormPrint(nullptr, Variant(12.0), Variant(false), 102); });
    ASSERT_FALSE(one.isEmpty());
    const QString o = pdfText(one);
    EXPECT_TRUE(o.contains(QStringLiteral("• Θεωρία"))) << o.toStdString();
    EXPECT_FALSE(o.contains(QStringLiteral("• Πιάνο"))) << o.toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("Χρεώσεις"))) << "shown again at the next print";
}

TEST_F(StatementsTest, ApplicationWithoutActiveLessonsTellsAndOpensNothing)
{
    // Student 14 has a charge but no enrolment, so a charge alone does not make an application.
    prompts_.answer(Answer::Ok);
    EXPECT_TRUE(viewed([] { ApplicationFormPrint(nullptr, Variant(14.0), Variant(false), 0); }).isEmpty());
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Δεν υπάρχει ενεργή δραστηριότητα/μαθήματα σε αυτή τη σχολή"));
    // Another student's enrolment is no lesson of this one.
    prompts_.answer(Answer::Ok);
    // 104 is an active enrolment, but of student 13: it has to match the student as well as the
    // ID.
    EXPECT_TRUE(viewed([] { ApplicationFormPrint(nullptr, Variant(12.0), Variant(false), 104); }).isEmpty());
    EXPECT_EQ(prompts_.count(), 2);
}

TEST_F(StatementsTest, PaymentsHistoryCarriesTheNameLineAndYears)
{
    // One valid payment, one cancelled in the next year and one of student 13. The two years must
    // both show as groups or dates, and the cancelled payment is listed but left out of the sum.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD, DATE, AGM, AMMOUNT, CANCELED) VALUES "
                                 "(1, 'Α-17', '2024-10-02', 12, 50, 0), (2, 'Α-40', '2025-01-10', 12, 30, 1), "
                                 "(3, 'Α-41', '2025-01-11', 13, 99, 0)"));
    // The reasons hang on their payment by O_APOD_ID, so a wrong link would bring Βιολί into this
    // print.
    exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, AITIA, AMMOUNT) VALUES (1, 'Πιάνο Δόση 1', 50), "
                                 "(2, 'Θεωρία Δόση 1', 30), (3, 'Βιολί', 99)"));
    // The name line is given by the caller and used twice, in the print and as the start of the
    // viewer's title.
    const QString name = QStringLiteral("Αλεξίου Μαρία (Κώστας)");
    const QString pdf = viewed([&] { PaymentsHistoryPrint(nullptr, Variant(12.0), name); });
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(caption_, name + QStringLiteral(" - Ιστορικό πληρωμών"));
    const QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains(name)) << t.toStdString();
    for (const char *s : {"2024", "2025", "Α-17", "Πιάνο Δόση 1", "ΑΚΥΡΩΜΕΝΟ"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Βιολί"))) << "another student's document";
    // 50 alone: with the cancelled payment the sum would be 80.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Σύνολο εισπράξεων\\s+50,00")))) << "the cancelled one counts 0";
}

TEST_F(StatementsTest, ChargesStatementsListTheStudentsCharges)
{
    const QString debts = viewed([] { DebtsStatementPrint(nullptr, Variant(12.0)); });
    ASSERT_FALSE(debts.isEmpty());
    EXPECT_EQ(caption_, QStringLiteral("Κατάσταση χρεώσεων-πιστώσεων σπουδαστή"));
    const QString d = pdfText(debts);
    EXPECT_TRUE(d.contains(QStringLiteral("Αλεξίου Μαρία (Κώστας)"))) << d.toStdString();
    // Charged, credited, open: 50 + 54 + 20 = 124, less 50 leaves 74. The 60 counts after its
    // discount.
    EXPECT_TRUE(d.contains(QRegularExpression(QStringLiteral("Γενικό σύνολο\\s+124,00\\s+50,00\\s+74,00")))) << d.toStdString();

    // The student is given as a number for the data and as text for the printed Α.Γ.Μ.
    const QString byReason = viewed([] { DebtsByLessonPrint(nullptr, Variant(12.0), QStringLiteral("12")); });
    ASSERT_FALSE(byReason.isEmpty());
    EXPECT_EQ(caption_, QStringLiteral("Κατάσταση χρεώσεων σπουδαστή"));
    const QString r = pdfText(byReason);
    EXPECT_TRUE(r.contains(QStringLiteral("Πιάνο, Θεωρία"))) << r.toStdString();
    EXPECT_FALSE(r.contains(QStringLiteral("Θεωρία,"))) << "no trailing separator";
    EXPECT_TRUE(r.contains(QRegularExpression(QStringLiteral("Α\\.Γ\\.Μ\\.\\s+12")))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("Ο ίδιος"))) << r.toStdString();
    // This print adds up by reason across lessons: Δόση 1 is 50 of Πιάνο and 20 of Θεωρία, so 70,
    // no discount, 70, credited 50, open 20.
    EXPECT_TRUE(r.contains(QRegularExpression(QStringLiteral("Δόση 1\\s+70,00\\s+0,00\\s+70,00\\s+50,00\\s+20,00")))) << r.toStdString();

    // A student without lessons keeps the report's own text, not the last student's lessons.
    const QString none = viewed([] { DebtsByLessonPrint(nullptr, Variant(14.0), QStringLiteral("14")); });
    ASSERT_FALSE(none.isEmpty());
    const QString n = pdfText(none);
    EXPECT_TRUE(n.contains(QString::fromUtf8(kSumLessonsNoLessons))) << n.toStdString();
    EXPECT_FALSE(n.contains(QStringLiteral("Πιάνο"))) << n.toStdString();
}

TEST_F(StatementsTest, GridTextsFitTheirCells)
{
    // A heading row and a charge. The double space in the reason, the ten-letter date and the long
    // lesson name test the trimming, the ID column tests the leaving out.
    const QList<QStringList> cells = {
        {"Μάθημα", "Αιτία ", "Χρέωση", "Πίστωση", "Υπόλοιπο", "Έκπ%", "Αρ.", "Ημ.", "Ημ. είσπ.", "ID", "Σχόλια"},
        {"Κρουστά Τζαζ", "Δόση  1", "60,00", "0,00", "54,00", "10", "", "01/11/2024", "", "2", "κάτι"}};
    // The line of 90 dashes that stands above the heading, below it and after the last row.
    const QString rule = QString(90, QLatin1Char('-'));
    const QString debts = DebtsGridText(cells);
    // Cells take nine characters, padded or cut: "Κρουστά Τζαζ" becomes "Κρουστά Τ" and
    // "01/11/2024" loses its last digit. Runs of spaces shrink to one, and the ID column at index
    // 9 is skipped while Σχόλια after it is printed.
    EXPECT_EQ(debts, rule + "\r\n" + "|Μάθημα   |Αιτία    |Χρέωση   |Πίστωση  |Υπόλοιπο |Έκπ%     |Αρ.      |Ημ.      |Ημ. είσπ.|Σχόλια   \r\n" +
                         rule + "\r\n" + "|Κρουστά Τ|Δόση 1   |60,00    |0,00     |54,00    |10       |         |01/11/202|         |κάτι     \r\n");
    // A narrow grid prints what it has; the general lessons take columns 3 to 9 at their widths.
    EXPECT_EQ(DebtsGridText({{"α", "β"}}), rule + "\r\n|α        |β        \r\n" + rule + "\r\n");
    // The three leading cells and the x at index 10 lie outside the printed columns and must not
    // appear.
    const QList<QStringList> general = {{"", "", "", "Μάθημα", "Καθηγητής", "Τάξη", "Α", "Β", "Γ", "Μ.Ο.", "x"},
                                        {"", "", "", "Θεωρία της Μουσικής και Αρμονία", "Παπαδόπουλος Γ.", "Β", "18", "", "19", "18,5"}};
    EXPECT_EQ(GeneralLessonsGridText(general).split("\r\n").at(3),
              "| Θεωρία της Μουσικής και Αρμονί| Παπαδόπουλος| Β          | 18   |      | 19   | 18,5 ");
    EXPECT_EQ(LessonListText({}), QString());
    EXPECT_EQ(LessonListText({"Πιάνο"}), QStringLiteral("Πιάνο"));
}

// ---------------------------------------------------------------------------------------------
// The card's commands, on a printer whose jobs become PDF files

class StatementsFormTest : public StatementsTest {
protected:
    // From here on a print job becomes a file in the jobs folder, and counting the files tells how
    // often something was printed.
    void SetUp() override
    {
        StatementsTest::SetUp();
        platform::report::setPdfFolder(path(QStringLiteral("jobs")));
        QDir().mkpath(path(QStringLiteral("jobs")));
    }
    void TearDown() override
    {
        // main_ is null in a test that did not call open(), and deleting null does nothing. The
        // PDF folder is a setting of the whole process, so it is emptied before the base fixture
        // goes.
        delete main_;
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        platform::report::setPdfFolder(QString());
        StatementsTest::TearDown();
    }
    StudentsForm *open()
    {
        // main_ keeps the window for TearDown, so call open() once in a test.
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        return StudentsFormInstance(false);
    }
    QStringList jobs() const { return QDir(path(QStringLiteral("jobs"))).entryList(QDir::Files); }

    // Two printers, Laser being the current one. The card printer's name ends in a session number,
    // 7, which differs on purpose from the one stored in the lesson card test.
    testsupport::FakePrinters printers_{{QStringLiteral("Laser"), QStringLiteral("Κάρτες (από ΣΤΑΘΜΟ 7)")},
                                        QStringLiteral("Laser")};
    QMainWindow *main_ = nullptr;
};

TEST_F(StatementsFormTest, TheChargesGridPrintAsksThenPrintsTheGridInFixedCells)
{
    // Changed before the form is opened, so that its grid is filled with the long name.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET MAUHMA = 'Κρουστά Τζαζ' WHERE M_DEBT_ID = 2"));
    StudentsForm *f = open();
    ASSERT_NE(f, nullptr);
    platform::report::Printer &printer = platform::report::Printer::current();
    // A font and an orientation set beforehand, which the print has to give back when it is done.
    printer.setFontName(QStringLiteral("DejaVu Serif"));
    printer.setOrientation(2);

    prompts_.answer(Answer::No);
    f->MenuItem(QStringLiteral("mnuPrintDebt"))->trigger();
    EXPECT_EQ(prompts_.texts().value(0),
              QStringLiteral("Να εκτυπωθεί η πρόχειρη κατάσταση χρεώσεων του σπουδαστή στον εκτυπωτή «Laser»;"));
    EXPECT_EQ(prompts_.messages().at(0).request.defaultButton, 2) << "No is the default";
    EXPECT_TRUE(jobs().isEmpty()) << "No prints nothing";

    prompts_.answer(Answer::Yes);
    f->MenuItem(QStringLiteral("mnuPrintDebt"))->trigger();
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(jobs().size(), 1);
    // Reads the job itself: the student's name stands above the same cells that DebtsGridText
    // gives.
    const QString t = pdfText(path(QStringLiteral("jobs/")) + jobs().first());
    EXPECT_TRUE(t.contains(f->lblStudent->text())) << t.toStdString();
    EXPECT_TRUE(t.contains(QString(90, QLatin1Char('-')))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("|Μάθημα   |Αιτία    |"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("|Κρουστά Τ|"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("|ID"))) << t.toStdString();
    EXPECT_EQ(printer.fontName(), QStringLiteral("DejaVu Serif")) << "the kept settings are given back";
    EXPECT_EQ(printer.orientation(), 2);
}

TEST_F(StatementsFormTest, APrinterThatRefusesTheGridPrintIsReported)
{
    // Replaces the folder from SetUp with one that does not exist, so the job cannot be written.
    // GridTextPrint then gives false and names the printer in its message.
    platform::report::setPdfFolder(path(QStringLiteral("no/such/folder")));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(GridTextPrint(QStringLiteral("Αλεξίου Μαρία"), {}, QStringLiteral("κείμενο"), false));
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Ο εκτυπωτής «Laser» δεν δέχτηκε την εκτύπωση.\r\nΕλέγξτε τον εκτυπωτή και δοκιμάστε ξανά."));
}

TEST_F(StatementsFormTest, TheLessonCardStartsItsProgramWithTenLines)
{
    // Takes the place of the real launcher and records the start, so no program is run; it has to
    // exist before the command is triggered.
    testsupport::RecordingLauncher launcher;
    StudentsForm *f = open();
    ASSERT_NE(f, nullptr);
    // The enrolled Πιάνο is the chosen lesson.
    for (int r = 0; r < f->Dt_M_ETHSIA->rowCount(); ++r)
        if (f->Dt_M_ETHSIA->value(r, QStringLiteral("ETHSIA_ID")).toInt() == 101)
            f->Dt_M_ETHSIA->setCurrentRow(r);
    // The row was chosen by code, so the menu states are worked out again before the command is
    // used.
    f->CheckMenus();
    QAction *card = f->MenuItem(QStringLiteral("mnuCardLessonPrint"));
    ASSERT_TRUE(card->isEnabled());

    // Three refusals in turn, each with its own message: no program set, a full path where no file
    // is, and a file name without its folder. None of them may reach the launcher.
    prompts_.answer(Answer::Ok);
    card->trigger();
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Δεν έχει οριστεί το πρόγραμμα εκτύπωσης καρτών (ρύθμιση dKartinoExeFullName)."));
    const QString program = path(QStringLiteral("dKartino.exe"));
    setSetting("dKartinoExeFullName", program);
    prompts_.answer(Answer::Ok);
    card->trigger();
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Δεν βρέθηκε το πρόγραμμα εκτύπωσης καρτών:\r\n") + program);
    setSetting("dKartinoExeFullName", "dKartino.exe");
    prompts_.answer(Answer::Ok);
    card->trigger();
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("πλήρη διαδρομή"))) << "a name without its folder";
    EXPECT_EQ(launcher.count(), 0);

    // An empty file is enough, as the command checks that it is there and the launcher does not
    // run it.
    QFile exe(program);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    setSetting("dKartinoExeFullName", program);
    State().TerminalName = QStringLiteral("ΣΤΑΘΜΟΣ-1");
    // The card printer is kept per computer, found by TerminalName. The stored name has session 3
    // while the installed printer has session 7, as after a new remote-desktop connection.
    exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME, PrinterStudentCard) VALUES (?, ?)"),
         {State().TerminalName, QStringLiteral("Κάρτες (από ΣΤΑΘΜΟ 3)")});
    // A successful start shows no message, so the count has to stay the same.
    const int before = prompts_.count();
    card->trigger();
    EXPECT_EQ(prompts_.count(), before);
    ASSERT_EQ(launcher.count(), 1);
    const testsupport::LaunchRecord &r = launcher.records().front();
    EXPECT_EQ(r.program, program);
    ASSERT_EQ(r.arguments.size(), 1);
    // The program gets one argument that holds ten lines, and their order is what it reads them
    // by.
    const QStringList lines = r.arguments.first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], State().DataFolderPath);
    EXPECT_EQ(lines[1], State().BranchDBPath);
    EXPECT_EQ(lines[2], QStringLiteral("1"));
    EXPECT_EQ(lines[3], QStringLiteral("1"));
    EXPECT_EQ(lines[4], QStringLiteral("M_ETHSIA"));
    // The condition that names the chosen enrolment in the table of the line before.
    EXPECT_EQ(lines[5], QStringLiteral("ETHSIA_ID=101"));
    EXPECT_EQ(lines[6], QStringLiteral("Varto_001"));
    EXPECT_EQ(lines[7], QStringLiteral("-"));
    // The installed name with 7 is passed on, not the stored one with 3, so the match ignores the
    // session part.
    EXPECT_EQ(lines[9], QStringLiteral("Κάρτες (από ΣΤΑΘΜΟ 7)")) << "found again after the remote-desktop mark";
    EXPECT_TRUE(logLines_.join(QLatin1Char('\n')).contains(program));
}

}  // namespace
