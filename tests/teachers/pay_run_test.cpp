// The pay run of the teachers' window: the period of a month, dates changed by hand, the heading,
// the per-operator choices, the two pay reports read back from their PDFs, and the run's work
// table and its failures.
#include "core/messages_counters.h"
#include "platform/os/clock.h"
#include "platform/report/record_source.h"
#include "reports/CR_K_misuoi1.h"
#include "reports/pay_report_layout.h"
#include "support/scripted_prompts.h"
#include "support/unwritable_folder.h"
#include "support/test_pictures.h"
#include "support/viewer_capture.h"
#include "teachers/pay_run.h"
#include "teachers/teacher_pay_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace teacherpaytest;
using platform::report::MemorySource;

namespace {

// ---------------------------------------------------------------------------------------------
// The rules without the window

TEST(PayRunRules, AMonthLiesInTheSchoolYearByItsMonth)
{
    // Each row holds the start of the school year, a month number, and the first and last day
    // expected for that month.
    struct Case {
        QDate start;
        int month;
        QDate from, to;
    };
    // A month number below the start's month falls in the next calendar year: with a start of 1
    // September 2024, month 1 gives January 2025 and month 9 September 2024. The two February rows
    // check that the last day follows the leap year of the year reached, 28 in 2025 and 29 in
    // 2028.
    const Case cases[] = {
        {QDate(2024, 9, 1), 1, QDate(2025, 1, 1), QDate(2025, 1, 31)},
        {QDate(2024, 9, 1), 9, QDate(2024, 9, 1), QDate(2024, 9, 30)},
        {QDate(2024, 9, 1), 2, QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {QDate(2027, 9, 1), 2, QDate(2028, 2, 1), QDate(2028, 2, 29)},
        {QDate(2024, 9, 1), 8, QDate(2025, 8, 1), QDate(2025, 8, 31)},
        // A year that starts after the 1st still holds its whole first month.
        {QDate(2024, 9, 15), 9, QDate(2024, 9, 1), QDate(2024, 9, 30)},
    };
    for (const Case &c : cases) {
        const PayPeriod p = PayMonthPeriod(c.month, c.start);
        EXPECT_EQ(p.from, c.from) << c.start.toString(Qt::ISODate).toStdString() << " month " << c.month;
        EXPECT_EQ(p.to, c.to) << c.start.toString(Qt::ISODate).toStdString() << " month " << c.month;
    }
}

TEST(PayRunRules, DeductionsAreTheFixedAmountAndTheRoundedPercentage)
{
    // Amounts are whole cents, so no row depends on how a decimal literal is stored; the
    // percentage is in units of a hundredth, so 2 means 2 %.
    struct Case {
        qint64 gross, fixed;
        double percent;
        qint64 expected;  // cents
    };
    // The percentage is rounded to a cent and added to the fixed amount. The two half-cent rows
    // pin the rounding together: 2,5 cents must give 2, which rules out rounding halves up, and
    // 7,5 must give 8, which rules out cutting off. A negative gross keeps its sign, so -5000 at
    // 10 % gives -500.
    const Case cases[] = {
        {97500, 1000, 2, 2950},  // 10,00 + 19,50
        {5, 0, 50, 2},  // 0,025 to the even cent
        {15, 0, 50, 8},  // 0,075 to the even cent
        {33333, 0, 2.5, 833},  // 8,33325
        {-5000, 0, 10, -500},
        {20000, 300, 0, 300},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PayDeduction(cents(c.gross), cents(c.fixed), c.percent), cents(c.expected))
            << c.gross << " " << c.fixed << " " << c.percent;
}

// Rows are gathered into blocks by teacher, kind and title, each block gets its own deductions,
// and the blocks then add up to teachers and to the whole run.
TEST(PayRunRules, FiguresTakeTheMonthlyPartOncePerLessonAndKeepAbsencesApart)
{
    // The column names are those that CR_K_misuoi1Fields() refers to. The add lambda below fills
    // them by position, so a column moved here has to be moved there too.
    MemorySource rows({QStringLiteral("kName"), QStringLiteral("SMark"), QStringLiteral("mMauhma"), QStringLiteral("STotal"),
                       QStringLiteral("kMonthPay"), QStringLiteral("kKraDRX"), QStringLiteral("kKraPos"), QStringLiteral("ID")});
    const auto add = [&](const char *teacher, const char *mark, const char *title, qint64 amount, qint64 month, qint64 fixed,
                         double percent, qint64 id) {
        rows.addRow({Variant(QString::fromUtf8(teacher)), Variant(QString::fromLatin1(mark)), Variant(QString::fromUtf8(title)),
                     Variant(cents(amount)), Variant(cents(month)), Variant(cents(fixed)), Variant(percent), Variant(id)});
    };
    // This row and the next belong to one lesson and both carry the monthly 900,00 and the same
    // deductions. Adding them row by row would count 900,00 twice.
    add("Α (1)", "+", "Πιάνο", 7500, 90000, 1000, 2, 1);
    add("Α (1)", "+", "Πιάνο", 2500, 90000, 1000, 2, 2);
    add("Β (2)", "+", "Πιάνο", 4000, 0, 0, 0, 3);  // the same lesson name, another teacher
    // The group has its own fixed amount and percentage: 200,00 less 3,00 and 2,5 % (5,00) leaves
    // the 192,00 expected below.
    add("Α (1)", "G", "Ομάδα 1", 20000, 0, 300, 2.5, 9);
    // The two adjustment rows have opposite signs, -50,00 and +10,00, so their sum of -40,00 shows
    // that they are netted and not merely subtracted.
    add("Α (1)", "A", "Πιάνο", -5000, 0, 0, 0, 4);
    add("Α (1)", "A", "Πιάνο", 1000, 0, 0, 0, 5);

    const PayFigures f = PayFiguresOf(rows, CR_K_misuoi1Fields());
    // This stops the test on a wrong number of blocks, because the lines below index into them.
    ASSERT_EQ(f.blocks.size(), 4u);
    // For each source row in order, rowBlock holds the index of its block: the first two rows
    // share block 0, while the row of the second teacher gets block 1 although its lesson has the
    // same name.
    EXPECT_EQ(f.rowBlock, (std::vector<int>{0, 0, 1, 2, 3, 3}));
    const PayBlock &piano = f.blocks[0];
    EXPECT_EQ(piano.gross, cents(100000));  // 75 + 25 + 900 once
    // The fixed 10,00 is taken once for the block, and 2 % is taken of the whole 1.000,00
    // including the monthly part: 10,00 + 20,00.
    EXPECT_EQ(piano.deductions, cents(3000));
    EXPECT_EQ(piano.net, cents(97000));
    EXPECT_EQ(f.blocks[2].kind, PayBlock::Kind::Group);
    EXPECT_EQ(f.blocks[2].net, cents(19200));
    EXPECT_EQ(f.blocks[3].kind, PayBlock::Kind::Adjustments);
    EXPECT_EQ(f.blocks[3].deductions, Money());
    ASSERT_EQ(f.teachers.size(), 2u);
    EXPECT_EQ(f.teachers[0].adjustments, cents(-4000));
    EXPECT_EQ(f.teachers[0].net, cents(97000 + 19200 - 4000));
    EXPECT_EQ(f.teachers[1].net, cents(4000));
    EXPECT_EQ(f.net, f.teachers[0].net + f.teachers[1].net);
    // Gross leaves the adjustments out, so they enter the net by themselves: 1.240,00 less 38,00
    // of deductions plus -40,00 gives 1.162,00, which is 1.122,00 and 40,00 of the two teachers.
    EXPECT_EQ(f.gross - f.deductions + f.adjustments, f.net);
}

// ---------------------------------------------------------------------------------------------
// The pay tab

QString pdfText(const QString &pdf)
{
    // The -layout switch keeps a label and its amount on one text line, which the patterns of the
    // tests rely on, and the last dash sends the text to standard output. If the program cannot
    // run, the result is empty and the checks for expected text fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PayTabTest : public TeacherPayTest {
protected:
    void TearDown() override
    {
        // A window that is still open goes before the base fixture is torn down; a test that
        // deleted its last window leaves nothing to do here.
        if (frmK_Main *f = TeachersMainInstance())
            delete f;
        TeacherPayTest::TearDown();
    }

    frmK_Main *open()
    {
        // The window is made through the register by its name, so the makers must be registered
        // first. It is shown and its tab brought to the front because Qt's isVisible() is true
        // only when every ancestor is visible, and the tests read PBar1 that way.
        MainWindowsRegisterAll();
        auto *f = static_cast<frmK_Main *>(MainWindowMaker(QStringLiteral("frmK_Main"))(nullptr));
        f->show();
        f->SSTab1->setCurrentIndex(2);
        f->SSTab2->setCurrentIndex(2);
        return f;
    }

    // Παπάς Γιώργος (7): a piano lesson of 75,00 per student and 900,00 a month (deductions 10,00
    // and 2 %), a group of four at 50,00 each (deductions 3,00 and 2,5 %), an absence of 50,00; a
    // charge of 100,00 paid by half with a credit of 30. Αντωνίου Ελένη (8): a violin lesson of
    // 40,00 per student.
    void fixture()
    {
        // Each helper returns the id that the next one needs: the teacher for the lesson, the
        // lesson for the enrolment, the enrolment for the charge.
        const qint32 t = teacher(QStringLiteral("Παπάς"), QStringLiteral("Γιώργος"), 7);
        const qint32 piano = lesson(t, QStringLiteral("Πιάνο"), {.student = 75, .month = 900, .deduction = 10, .percent = 2});
        const qint32 e = enrol(piano, {.way = 1, .surname = QStringLiteral("Βασιλείου"), .name = QStringLiteral("Άννα")});
        charge(e, 100, 0, 50, QStringLiteral("30"));
        group(t, "Χορωδία", {.perStudent = 50, .members = 4});
        // The date lies inside September 2025, the period of the report tests, so the absence
        // counts in report (a).
        absence(t, QDate(2025, 9, 15), 50, false);
        const qint32 other = teacher(QStringLiteral("Αντωνίου"), QStringLiteral("Ελένη"), 8);
        enrol(lesson(other, QStringLiteral("Βιολί"), {.student = 40}), {.way = 1});
    }

    // Presses the button; true when a viewer showed, its caption and the heading it printed kept.
    bool press(frmK_Main *f, const QString &pdf, QStringList *tablesWhileShown = nullptr)
    {
        // The second lambda runs while the viewer is up, that is, in the middle of the click. What
        // it reads there is the state during a run, which is gone once press returns. Without a
        // viewer the fields keep their earlier values.
        return testsupport::viewerCapture([f] { f->cmdCalcPay->click(); }, pdf, &caption_, [&](frmCRView &view) {
            heading_ = view.PrpReport->object(QString::fromLatin1(kPayHeading))->text();
            barShown_ = f->PBar1->isVisible();
            buttonEnabled_ = f->cmdCalcPay->isEnabled();
            if (tablesWhileShown)
                *tablesWhileShown = workTables();
        });
    }

    QTemporaryDir dir_;
    QString caption_, heading_;
    // These start as the opposite of what a run should show, so a test cannot pass on them when
    // the lambda in press never ran.
    bool barShown_ = false, buttonEnabled_ = true;
};

TEST_F(PayTabTest, AMonthSetsTheDatesAndAHandChangeMovesToAndClearsTheMonth)
{
    // The clock is fixed before the window opens, because the month is chosen at load from the
    // current date. January 2026 belongs to the school year begun in 2025, so later month 2 gives
    // 2026 and month 9 gives 2025.
    const platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 1, 20), QTime(10, 0)));
    frmK_Main *f = open();
    // The current month is chosen at load.
    EXPECT_EQ(f->DBCb_Months->currentData().toInt(), 1);
    EXPECT_EQ(f->DTPicker1[0]->date(), QDate(2026, 1, 1));
    EXPECT_EQ(f->DTPicker1[1]->date(), QDate(2026, 1, 31));
    testsupport::saveTestPicture(f, QStringLiteral("frmK_Main_pay"));

    f->DBCb_Months->setCurrentIndex(f->DBCb_Months->findData(QVariant(qlonglong(2))));
    EXPECT_EQ(f->DTPicker1[0]->date(), QDate(2026, 2, 1));
    EXPECT_EQ(f->DTPicker1[1]->date(), QDate(2026, 2, 28));

    // 10 March is past the "to" date of 28 February, so "to" is pulled along to keep the period
    // from ending before it starts. The dates are then no longer those of a month, and the choice
    // is cleared.
    f->DTPicker1[0]->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(f->DTPicker1[1]->date(), QDate(2026, 3, 10));
    EXPECT_EQ(f->DBCb_Months->currentIndex(), -1);
    EXPECT_TRUE(f->DBCb_Months->currentText().isEmpty());

    // "to" before "from" by hand also takes "from"'s date.
    f->DBCb_Months->setCurrentIndex(f->DBCb_Months->findData(QVariant(qlonglong(9))));
    // September had set 1 to 30 September. The "from" date wins in both directions: here "to" is
    // corrected to 1 September and "from" does not go back to 1 August.
    f->DTPicker1[1]->setDate(QDate(2025, 8, 1));
    EXPECT_EQ(f->DTPicker1[0]->date(), QDate(2025, 9, 1));
    EXPECT_EQ(f->DTPicker1[1]->date(), QDate(2025, 9, 1));
    EXPECT_EQ(f->DBCb_Months->currentIndex(), -1);
}

TEST_F(PayTabTest, ReportAShowsLinesFiguresAndTotalsAndDropsItsTableAfterwards)
{
    fixture();
    frmK_Main *f = open();
    f->DBCb_Months->setCurrentIndex(f->DBCb_Months->findData(QVariant(qlonglong(9))));
    // Option1 chooses what is paid, 0 whatever was collected and 1 only what the student has paid.
    // Option2 chooses the teachers, 0 all and 1 the selected one. Both choices are printed in the
    // heading checked below.
    f->Option1[0]->click();
    f->Option2[0]->click();
    // The tables are listed before the run, so the later comparison notices a table left behind as
    // well as one dropped by mistake.
    const QStringList before = workTables();
    QStringList during;
    const QString pdf = dir_.path() + QStringLiteral("/a.pdf");
    ASSERT_TRUE(press(f, pdf, &during));
    EXPECT_EQ(caption_, QStringLiteral("Μισθοδοσία Καθηγητών"));
    EXPECT_EQ(heading_, QStringLiteral("01/09/2025-30/09/2025 / Ανεξάρτητα από την είσπραξη / Όλοι οι καθηγητές / "));
    EXPECT_TRUE(barShown_);
    EXPECT_FALSE(buttonEnabled_) << "no second press while a run is shown";
    EXPECT_EQ(during.size(), before.size() + 1);
    EXPECT_EQ(workTables(), before) << "the run's table is dropped once the viewer closes";
    EXPECT_FALSE(f->PBar1->isVisible());
    EXPECT_TRUE(f->cmdCalcPay->isEnabled());

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(heading_.trimmed())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Παπάς Γιώργος (7)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Σελίδα 1 από 1")));
    // The dot does not cross line breaks, so the amount is looked for beside its label. The blank
    // required before the amount keeps 75,00 from matching inside 975,00, and the one after it
    // keeps a longer number out.
    const auto line = [&](const QString &start, const QString &amount) {
        const QRegularExpression re(QRegularExpression::escape(start) + QStringLiteral(".*\\s") +
                                    QRegularExpression::escape(amount) + QStringLiteral("(\\s|$)"));
        return re.match(text).hasMatch();
    };
    EXPECT_TRUE(line(QStringLiteral("Βασιλείου Γ.Άννα"), QStringLiteral("75,00")));
    // Four members at 50,00 each.
    EXPECT_TRUE(line(QStringLiteral("Θεωρία (4)"), QStringLiteral("200,00")));
    EXPECT_TRUE(line(QStringLiteral("Ασθένεια"), QStringLiteral("-50,00")));
    EXPECT_TRUE(line(QStringLiteral("Μηνιαία αμοιβή"), QStringLiteral("900,00"))) << "a chosen month pays it whole";
    // Piano 75 + 900 less 10 + 19,50; the choir 200 less 3 + 5; the absence.
    EXPECT_TRUE(line(QStringLiteral("Κρατήσεις (10,00 € + 2,00%)"), QStringLiteral("-29,50")));
    // Piano 975,00 less 29,50 is 945,50, the group 200,00 less 8,00 is 192,00, and the absence
    // takes 50,00: 1.087,50.
    EXPECT_TRUE(line(QStringLiteral("Καθαρό πληρωτέο καθηγητή"), QStringLiteral("1.087,50")));
    EXPECT_TRUE(line(QStringLiteral("Καθαρό πληρωτέο καθηγητή"), QStringLiteral("40,00")));
    // The gross is 975,00 + 200,00 + 40,00; the absence is not taken from it but only from the
    // net.
    EXPECT_TRUE(line(QStringLiteral("Μικτές αμοιβές"), QStringLiteral("1.215,00")));
    // This label is also the beginning of the teachers' own net line, so it is the amount,
    // 1.087,50 + 40,00, that identifies the grand total.
    EXPECT_TRUE(line(QStringLiteral("Καθαρό πληρωτέο"), QStringLiteral("1.127,50")));
    // The teacher's lines and figures come together under one heading, though the table holds
    // his group and absence after the other teacher's lesson.
    EXPECT_EQ(text.count(QStringLiteral("Παπάς Γιώργος (7)")), 1);
    const qsizetype papas = text.indexOf(QStringLiteral("Παπάς Γιώργος (7)")), absence = text.indexOf(QStringLiteral("Ασθένεια")),
                    other = text.indexOf(QStringLiteral("Αντωνίου Ελένη"));
    EXPECT_LT(papas, text.indexOf(QStringLiteral("Βασιλείου")));
    EXPECT_LT(text.indexOf(QStringLiteral("Βασιλείου")), text.indexOf(QStringLiteral("Χορωδία")));
    EXPECT_LT(text.indexOf(QStringLiteral("Χορωδία")), absence);
    // The order of the two teachers is left open; what matters is that the other one does not
    // stand between the first one's lines.
    EXPECT_TRUE(other < papas || other > absence);
}

TEST_F(PayTabTest, AHandChangedPeriodProratesTheMonthlyPart)
{
    fixture();
    frmK_Main *f = open();
    f->DBCb_Months->setCurrentIndex(f->DBCb_Months->findData(QVariant(qlonglong(9))));
    // Changing "to" by hand clears the month, which turns on the sharing out of the monthly part.
    // The dates lie 15 days apart and half of 900,00 is expected; counting both end days, 16 of
    // 30, would give 480,00.
    f->DTPicker1[1]->setDate(QDate(2025, 9, 16));
    const QString pdf = dir_.path() + QStringLiteral("/prorated.pdf");
    ASSERT_TRUE(press(f, pdf));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Μηνιαία αμοιβή\\s+450,00")).match(pdfText(pdf)).hasMatch());
}

TEST_F(PayTabTest, ReportBAndOnlyTheSelectedTeacher)
{
    fixture();
    frmK_Main *f = open();
    f->DBCb_Months->setCurrentIndex(f->DBCb_Months->findData(QVariant(qlonglong(9))));
    f->Option1[1]->click();
    const QString pdfB = dir_.path() + QStringLiteral("/b.pdf");
    ASSERT_TRUE(press(f, pdfB));
    EXPECT_EQ(caption_, QStringLiteral("Μισθοδοσία Καθηγητών (β)"));
    EXPECT_EQ(heading_, QStringLiteral("01/09/2025-30/09/2025 / Μόνο αν έχει πληρώσει ο μαθητής / Όλοι οι καθηγητές / "));
    const QString b = pdfText(pdfB);
    // Of the 100,00 charged 50,00 was paid, and the credit of 30 makes the teacher's part 15,00.
    // The net checked next is built from that and the monthly part alone: neither the group nor
    // the absence is in it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Δίδακτρα Σεπτεμβρίου.*100,00\\s+50,00.*15,00")).match(b).hasMatch()) << b.toStdString();
    // 15 + 900 less 10 + 18,30.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Καθαρό πληρωτέο καθηγητή\\s+886,70")).match(b).hasMatch());

    // Only the teacher selected at the press, in both passes of report (a).
    f->Option1[0]->click();
    // This makes teacher 7 the current one, and his name then appears in the caption of Option2[1]
    // and, from there, in the heading.
    f->TeacherListRefresh(7);
    f->Option2[1]->click();
    EXPECT_EQ(f->Option2[1]->text(), QStringLiteral("Μόνο ο καθηγητής: Παπάς Γιώργος"));
    const QString pdfA = dir_.path() + QStringLiteral("/one.pdf");
    ASSERT_TRUE(press(f, pdfA));
    EXPECT_TRUE(heading_.endsWith(QStringLiteral(" / Μόνο ο καθηγητής: Παπάς Γιώργος / ")));
    const QString a = pdfText(pdfA);
    // A lesson, the group and the absence are each looked for, so the choice of teacher must let
    // all three kinds of line through while keeping the other teacher out.
    EXPECT_TRUE(a.contains(QStringLiteral("Βασιλείου")) && a.contains(QStringLiteral("Χορωδία")) && a.contains(QStringLiteral("Ασθένεια")));
    EXPECT_FALSE(a.contains(QStringLiteral("Αντωνίου")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Καθαρό πληρωτέο\\s+1.087,50")).match(a).hasMatch());
}

TEST_F(PayTabTest, TheChoicesComeBackForTheirOperatorOnly)
{
    exec(State().CommonDBPath, QStringLiteral("INSERT INTO USERS (USER_ID, USER_CODE, USER_NAME, USER_ROLE, USER_ISADMIN) "
                                               "VALUES (90, 'ΕΛΕΝΗ', 'Ελένη', 2, 0)"));
    frmK_Main *f = open();
    f->Option1[1]->click();
    f->Option2[1]->click();
    // The window is deleted and made anew, so the buttons checked later can only have been set
    // from choices that were kept outside it.
    delete f;

    State().CurrentUserCode = QStringLiteral("ΕΛΕΝΗ");
    f = open();
    EXPECT_TRUE(f->Option1[0]->isChecked());
    EXPECT_TRUE(f->Option2[0]->isChecked());
    delete f;

    // Back under the first code the second buttons are still checked: opening the window as the
    // other operator, with the first buttons checked, has not overwritten them.
    State().CurrentUserCode = QStringLiteral("*NOCODE*");
    f = open();
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_TRUE(f->Option2[1]->isChecked());
}

TEST_F(PayTabTest, RunsThatCannotGoOnSayWhyAndShowNoViewer)
{
    frmK_Main *f = open();
    const QString pdf = dir_.path() + QStringLiteral("/none.pdf");
    {
        // "Only this teacher" with no teacher in the list.
        testsupport::ScriptedPrompts prompts;
        // One answer is scripted for the one message expected; the comparison below also fails if
        // a further message came.
        prompts.answer(platform::ui::Answer::Ok);
        f->Option2[1]->click();
        EXPECT_FALSE(press(f, pdf));
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(1046)});
    }
    fixture();
    f->TeacherListRefresh(7);
    {
        // A work database that cannot be written.
        exec(State().WorkDBPath, QStringLiteral("CREATE TABLE IF NOT EXISTS Keep (x INTEGER)"));
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        {
            // The folder is locked only for this inner block, so the press meets the failure and
            // the checks after it run with the folder released.
            const testsupport::UnwritableFolder locked(QFileInfo(State().WorkDBPath).absolutePath());
            // Without this check, a lock that does not take, as for a user whom folder permissions
            // do not bind, would make the failure below look like a fault of the pay run.
            ASSERT_TRUE(locked.holds());
            EXPECT_FALSE(press(f, pdf));
        }
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Η μισθοδοσία δεν υπολογίστηκε"))) << prompts.lastText().toStdString();
        // A failed run must leave the window as a finished one does, with the button usable again
        // and the bar hidden, or the operator could not retry.
        EXPECT_TRUE(f->cmdCalcPay->isEnabled());
        EXPECT_FALSE(f->PBar1->isVisible());
    }
}

}  // namespace
