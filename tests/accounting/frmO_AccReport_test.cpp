// The income and expense lists window driven offscreen: its dates, the per-operator pattern and
// options, the pattern's keys, the school box's right, the cash book's menu, and the four lists
// read back from their PDFs.
#include "accounting/accounting.h"

#include "cash_book_fixture.h"
#include "core/settings.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "support/recording_launcher.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "support/viewer_capture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Variant;

namespace {

// One analysis line of a document. The amount is text, turned into a number where it is used, and
// the reason is read as UTF-8 because it is Greek, while account and amount are plain Latin-1.
struct Line {
    const char *account;
    const char *reason;
    const char *amount;
};

class AccReportWindow : public testsupport::CashBookTest {
protected:
    void TearDown() override
    {
        // The window goes first, while the state and databases it was opened on are still in
        // place.
        form_.reset();
        CashBookTest::TearDown();
    }
    void SetUp() override
    {
        CashBookTest::SetUp();
        QDir().mkpath(State().ScrapFolderPath);
    }
    frmO_AccReport &open()
    {
        // The new window is constructed before the assignment destroys the old one. A test that
        // needs the old one gone first resets form_ itself.
        form_ = std::make_unique<frmO_AccReport>();
        form_->show();
        return *form_;
    }
    // A document of March 2025 with its lines.
    void document(const char *number, const char *date, QList<Line> lines, qint32 school = 1, bool canceled = false,
                  bool expense = false, const char *mark = nullptr)
    {
        // The document's amount is the sum of its lines, so the two tables agree: A-102 has 20.00
        // + 5.50 and is stored with 25.50.
        double total = 0;
        for (const Line &l : lines)
            total += QString::fromLatin1(l.amount).toDouble();
        // CHECKED is 1 for each document made here, matching the "που έχουν κλείσει" of the list's
        // heading. A missing mark is stored as NULL, not as empty text.
        exec(branch_,
             QStringLiteral("INSERT INTO O_APOD (AR_APOD, DATE, NAME, AMMOUNT, SCHOOL_ID, CANCELED, EXPENSE, CHECKED, "
                            "myDataMarkNumber) VALUES (?, ?, 'Αλεξίου Μαρία', ?, ?, ?, ?, 1, ?)"),
             {Variant(QString::fromLatin1(number)), Variant(QString::fromLatin1(date)), Variant(total), Variant(qint64(school)),
              Variant(qint64(canceled)), Variant(qint64(expense)),
              mark ? Variant(QString::fromLatin1(mark)) : Variant::null()});
        // The id just given to the document, needed by its lines, which point to it through
        // O_APOD_ID.
        const qint64 id = scalar(branch_, QStringLiteral("SELECT max(ID) FROM O_APOD")).toInt();
        for (const Line &l : lines)
            exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, ACCOUNT_NO, AITIA, AMMOUNT) VALUES (?, ?, ?, ?)"),
                 {Variant(id), Variant(QString::fromLatin1(l.account)), Variant(QString::fromUtf8(l.reason)),
                  Variant(QString::fromLatin1(l.amount).toDouble())});
    }
    // Three receipts of school 1 count in the list by date: A-101, A-102 and A-103, together 50 +
    // 25.50 + 30 = 105.50. The others each break one condition: A-104 is cancelled, B-201 belongs
    // to school 2, E-1 is an expense and A-099 is a day before March.
    void marchDocuments()
    {
        exec(branch_, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, 'Παράρτημα Βορρά')"));
        // The one document with a mark, so the myDATA section has a number to be found by.
        document("A-101", "2025-03-03", {{"000.100.001", "Δίδακτρα Μαρτίου", "50.00"}}, 1, false, false, "400001234");
        document("A-102", "2025-03-03", {{"000.100.001", "Δίδακτρα πιάνου", "20.00"}, {"000.100.002", "Εγγραφή", "5.50"}});
        document("A-103", "2025-03-10", {{"000.110.001", "Συναυλία", "30.00"}});
        document("A-104", "2025-03-10", {{"000.100.001", "Ακυρωμένη είσπραξη", "99.99"}}, 1, true);
        document("B-201", "2025-03-11", {{"000.100.001", "Δίδακτρα Βορρά", "40.00"}}, 2);
        document("E-1", "2025-03-12", {{"100.000.001", "Ενοίκιο", "12.00"}}, 1, false, true);
        document("A-099", "2025-02-28", {{"000.100.001", "Φεβρουάριος", "77.00"}});
    }
    // The list of the output with the options set, as the PDF of the viewer shows it.
    QString listText(int output, bool brief = false, bool myData = false, const QString &pattern = QStringLiteral("*"))
    {
        // Uses the window already open, if there is one. The type of list, both check boxes, the
        // pattern and the dates are therefore set again at each call, so nothing is left over from
        // the list before.
        frmO_AccReport &f = form_ ? *form_ : open();
        // A click and not setChecked, because click() also emits clicked, as an operator's choice
        // would.
        f.OptionReportChoose[output]->click();
        f.CheckBriefReport->setChecked(brief);
        f.CheckAdditionalInfo->setChecked(myData);
        f.Text1->setText(pattern);
        f.DTPicker1[0]->setDate(QDate(2025, 3, 1));
        f.DTPicker1[1]->setDate(QDate(2025, 3, 31));
        // Named after the output, so different lists do not share a file; a second call for the
        // same output uses the same name again.
        const QString pdf = path(QStringLiteral("pdf/list%1.pdf").arg(output));
        QString caption;
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(testsupport::viewerCapture([&] { f.cmdPrint->click(); }, pdf, &caption));
        caption_ = caption;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::unique_ptr<frmO_AccReport> form_;
    QString caption_;
};

TEST_F(AccReportWindow, OpensOnTheCurrentMonthWithTheOperatorsChoices)
{
    // The three choices are stored before the window is opened, since opening is when it takes
    // them over.
    UserField(QStringLiteral("O_PrintAccountNo"), Variant(QStringLiteral("000.1*")));
    UserField(QStringLiteral("O_PrintOption1"), Variant(qint64(2)));
    UserField(QStringLiteral("O_PrintOption2"), Variant(qint64(1)));
    frmO_AccReport &f = open();
    // The expected dates are computed from today's date, so the test is not tied to one month.
    const AccMonth month = AccReportMonth(platform::os::today());
    EXPECT_EQ(f.DTPicker1[0]->date(), month.first);
    EXPECT_EQ(f.DTPicker1[1]->date(), month.last);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("000.1*"));
    EXPECT_TRUE(f.Option1[2]->isChecked());
    EXPECT_TRUE(f.Option2[1]->isChecked());
    EXPECT_TRUE(f.OptionReportChoose[0]->isChecked());
    EXPECT_TRUE(f.CheckOnlyCurSchool->isChecked());
    EXPECT_TRUE(f.CheckOnlyCurSchool->isEnabled());
    testsupport::saveTestPicture(&f, QStringLiteral("frmO_AccReport"));

    // Options are stored as they are clicked; the receipts per lesson hide them.
    f.Option1[1]->click();
    f.Option2[0]->click();
    EXPECT_EQ(UserField(QStringLiteral("O_PrintOption1")).toInt(), 1);
    EXPECT_EQ(UserField(QStringLiteral("O_PrintOption2")).toInt(), 0);
    // Output 3 is the list of receipts per lesson; both option frames disappear with it and return
    // as soon as another output is clicked.
    f.OptionReportChoose[3]->click();
    EXPECT_FALSE(f.frame1[0]->isVisible());
    EXPECT_FALSE(f.frame1[1]->isVisible());
    f.OptionReportChoose[1]->click();
    EXPECT_TRUE(f.frame1[0]->isVisible());
}

TEST_F(AccReportWindow, AClickedAccountIsKeptForTheNextOpeningAndOnlyPatternKeysType)
{
    frmO_AccReport &f = open();
    EXPECT_EQ(f.Text1->text(), QString()) << "the grid's own loading chose nothing";
    // Row 2 is used below, so the chart of accounts must have at least three rows.
    ASSERT_GT(f.Data1->rowCount(), 2);
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
    const QString code = f.Data1->value(2, QStringLiteral("KVDIKOS")).toString();
    // The star is added to the chosen code, which turns it into a pattern that also takes in
    // whatever starts with that code.
    EXPECT_EQ(f.Text1->text(), code + QLatin1Char('*'));
    EXPECT_EQ(UserField(QStringLiteral("O_PrintAccountNo")).toString(), code + QLatin1Char('*'));

    f.Text1->setFocus();
    // setText sends no keys, so this start is put in without the key filter; the text typed next
    // has to pass it.
    f.Text1->setText(QStringLiteral("000"));
    // Of the eight keys, α, the quote, x and the semicolon are dropped, while the point, 1, ? and
    // % get through. Added to 000 this gives 000.1?%.
    testsupport::typeText(f.Text1, QStringLiteral("α'x;.1?%"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("000.1?%"));
    // The window is destroyed before the next is made, so the pattern found there can only have
    // been stored, not carried over.
    form_.reset();
    EXPECT_EQ(open().Text1->text(), QStringLiteral("000.1?%"));
}

TEST_F(AccReportWindow, TheSchoolBoxNeedsTheRightToListAllSchools)
{
    // With operation 105 excluded the operator may not list all schools: the box stays ticked and
    // cannot be changed.
    State().CurrentUserOperationsExcluded = QStringLiteral("105");
    frmO_AccReport &f = open();
    EXPECT_FALSE(f.CheckOnlyCurSchool->isEnabled());
    EXPECT_TRUE(f.CheckOnlyCurSchool->isChecked());
    EXPECT_TRUE(prompts_.messages().empty()) << "asked without a message";
    State().CurrentUserOperationsExcluded.clear();
}

// The sums come from marchDocuments: 3 March has 50 + 25.50 = 75.50, and 10 March adds 30 for a
// grand total of 105.50.
TEST_F(AccReportWindow, ByDateTotalsEachDayAndDocumentWithoutCancelledOnes)
{
    marchDocuments();
    const QString text = listText(0);
    EXPECT_EQ(caption_, QStringLiteral("Κατάλογος οικονομικών κινήσεων"));
    EXPECT_TRUE(text.contains(QStringLiteral("Κατάλογος οικονομικών κινήσεων - Έσοδα"))) << text.toStdString();
    // The second heading line repeats the choices in force: the period, the pattern, the state of
    // the documents and their kind.
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2025 - 31/03/2025 / * / που έχουν κλείσει / Έσοδα /")));
    EXPECT_TRUE(text.contains(QStringLiteral("Δίδακτρα Μαρτίου")));
    EXPECT_TRUE(text.contains(QStringLiteral("75,50"))) << "the day of 3 March";
    EXPECT_TRUE(text.contains(QStringLiteral("25,50"))) << "document A-102";
    EXPECT_TRUE(text.contains(QStringLiteral("Γενικό σύνολο")));
    EXPECT_TRUE(text.contains(QStringLiteral("105,50")));
    // The documents that break a condition must be absent, and so must the MARK label, as the
    // additional information was not asked for.
    for (const char *absent : {"A-104", "99,99", "B-201", "E-1", "A-099", "MARK:"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;

    // The same window again, now brief and with the myDATA information: the analysis lines
    // disappear while the totals stay the same.
    const QString brief = listText(0, true, true);
    EXPECT_FALSE(brief.contains(QStringLiteral("Δίδακτρα Μαρτίου")));
    EXPECT_TRUE(brief.contains(QStringLiteral("105,50")));
    EXPECT_TRUE(brief.contains(QStringLiteral("400001234"))) << "the myDATA section with its box";
}

TEST_F(AccReportWindow, ByAccountBySchoolAndPerLesson)
{
    marchDocuments();
    // The pattern takes 000.100.001 with 50 + 20 = 70 and 000.100.002 with 5.50, together 75.50.
    // The concert's 30 is on 000.110.001 and stays out.
    const QString accounts = listText(1, false, false, QStringLiteral("000.100*"));
    EXPECT_TRUE(accounts.contains(QStringLiteral("000.100.001"))) << accounts.toStdString();
    EXPECT_TRUE(accounts.contains(QStringLiteral("70,00"))) << "account 000.100.001";
    EXPECT_TRUE(accounts.contains(QStringLiteral("75,50"))) << "level 000.100 and the grand total";
    EXPECT_FALSE(accounts.contains(QStringLiteral("Συναυλία"))) << "outside the pattern";
    EXPECT_FALSE(accounts.contains(QStringLiteral("99,99")));

    // The list by school takes every school, ticked box or not.
    const QString schools = listText(2);
    EXPECT_TRUE(schools.contains(QStringLiteral("Κατάλογος οικονομικών κινήσεων κατά σχολή- Έσοδα")));
    EXPECT_TRUE(schools.contains(QStringLiteral("Παράρτημα Βορρά"))) << schools.toStdString();
    // School 1 with 105.50 and school 2 with 40 make 145.50, although the box for the current
    // school was never unticked.
    EXPECT_TRUE(schools.contains(QStringLiteral("145,50")));
    EXPECT_FALSE(schools.contains(QStringLiteral("99,99")));

    exec(branch_, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, SCHOOL_ID) VALUES (1, 'Πιάνο', 1), (2, 'Κιθάρα', 1)"));
    exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (7, 'Αλεξίου', 'Μαρία')"));
    // The last three rows must be left out: one deleted, one of school 2, one without a payment.
    // For the others the paid amount PISTVSH counts and not the charge XREVSH: the piano shows 40
    // + 35 = 75 although 80 was charged, the guitar 25, and all together 100.
    const char *debts =
        "INSERT INTO M_DEBTS (AGM, LESSON_ID, SCHOOL_ID, AITIA, XREVSH, PISTVSH, HMER_PLHR, ACCOUNT_NO, DELETED) VALUES "
        "(7, 1, 1, 'Δίδακτρα πιάνου', 40, 40, '2025-03-05', '000.100.001', 0),"
        "(7, 1, 1, 'Δίδακτρα πιάνου', 40, 35, '2025-03-20', '000.100.001', 0),"
        "(7, 2, 1, 'Δίδακτρα κιθάρας', 25, 25, '2025-03-06', '000.100.001', 0),"
        "(7, 2, 1, 'Σβησμένη', 60, 60, '2025-03-06', '000.100.001', 1),"
        "(7, 2, 2, 'Άλλη σχολή', 33, 33, '2025-03-06', '000.100.001', 0),"
        "(7, 2, 1, 'Απλήρωτη', 50, 0, NULL, '000.100.001', 0)";
    exec(branch_, QString::fromUtf8(debts));
    const QString lessons = listText(3);
    EXPECT_EQ(caption_, QStringLiteral("Κατάλογος εισπράξεων ανά μάθημα"));
    EXPECT_TRUE(lessons.contains(QStringLiteral("01/03/2025 - 31/03/2025 / *")));
    EXPECT_TRUE(lessons.contains(QStringLiteral("Πιάνο"))) << lessons.toStdString();
    EXPECT_TRUE(lessons.contains(QStringLiteral("75,00")));
    EXPECT_TRUE(lessons.contains(QStringLiteral("Κιθάρα")));
    EXPECT_TRUE(lessons.contains(QStringLiteral("100,00")));
    for (const char *absent : {"Σβησμένη", "Άλλη σχολή", "Απλήρωτη"})
        EXPECT_FALSE(lessons.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(AccReportWindow, TheCashBookMenuOpensTheWindowAndTheExportOpensItsFile)
{
    // Comes before the cash book window is made, so that its menu entries find their windows and
    // are enabled.
    AccReportInstall();
    setting(QStringLiteral("GenAccountExportQuery"), QStringLiteral("SELECT AR_APOD FROM O_APOD"));
    // Must exist before the export runs, as the test reads from it which file was opened.
    testsupport::RecordingLauncher launcher;
    frmO_Tameio cash;
    cash.show();
    EXPECT_TRUE(cash.mnuToAccReport->isEnabled());
    EXPECT_TRUE(cash.mnuDebtorBalances->isEnabled());
    bool shown = false;
    // Queued before the menu is triggered, because trigger() does not return while the modal
    // window is open; the timer fires inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        auto *f = dynamic_cast<frmO_AccReport *>(QApplication::activeModalWidget());
        // In a lambda a failed ASSERT leaves just the lambda. The flag set after it tells the test
        // body whether the window was really found.
        ASSERT_TRUE(f);
        shown = true;
        // Output 4 is the export: it writes a file and opens it, with no viewer to capture.
        f->OptionReportChoose[4]->click();
        f->cmdPrint->click();
        // Ends the modal window, which lets trigger() return and the test go on.
        f->cmdEnd->click();
    });
    cash.mnuToAccReport->trigger();
    EXPECT_TRUE(shown);
    ASSERT_EQ(launcher.openedWithDesktop().size(), 1);
    EXPECT_TRUE(launcher.openedWithDesktop()[0].endsWith(QStringLiteral("/GenAccExport000001.xlsx")));
    // The entries are registered by name outside the window and would outlast it, so they are
    // emptied again here.
    for (const char *name : {"frmO_AccReport", "mnuDebtorBalances"})
        CashBookEntrySet(QString::fromLatin1(name), {});
}

}  // namespace
