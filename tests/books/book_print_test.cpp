// The printing of a registry book: the lines numbered in the book's order and laid out once, each
// line's page stored, the semester's register numbers and the archived copy written in one
// transaction with the REGIST row (or nothing, when any step fails, the program is killed, the
// main book was printed meanwhile or the databases stay busy), then the book in the viewer; the
// template's header, line height, picture and sum text; the teachers of the semester-A books.
#include "book_fixture.h"

#include "books/book_archive.h"
#include "books/book_print.h"
#include "books/books.h"
#include "books/frmR_Book1.h"
#include "core/branches.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/stored_sql.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/report/record_source.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/CR_YPPOBook.h"
#include "shell/frmCRView.h"
#include "support/db_fixture.h"
#include "support/scripted_prompts.h"
#include "support/viewer_capture.h"
#include "core/core_state_fixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <iostream>

using namespace varto;
using booktest::BookTest;
using booktest::Enrolment;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Returns only what the tool writes to its standard output, waiting up to 30 seconds; the exit
// code is not looked at. A tool that cannot start gives an empty string, so it shows up as a
// failed expectation in the caller, for example as no match for the page size.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture for tests that print through the real form. It joins BookPrint to the form, keeps the
// open form alive, and turns what the viewer shows into a PDF whose text, page size and images the
// tests read with command-line tools.
class BookPrinting : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The form reaches the print through a settable procedure, so without this line a
        // cmdPrint_Click in a test would not run BookPrint. TearDown takes it out again because it
        // outlives the fixture object.
        BookPrintProcedureSet([](frmR_Book1 &form, const QString &table) { return BookPrint(form, table); });
    }
    void TearDown() override
    {
        // The hook is global and gtest runs TearDown even after a failed ASSERT, so clearing it
        // here keeps a step that throws or waits from reaching the next test.
        SetBookArchiveStepHook({});
        BookPrintProcedureSet({});
        // The form goes before the base fixture is torn down, so the window does not outlive the
        // databases and state it was opened on.
        form_.reset();
        BookTest::TearDown();
    }

    // An enrolment in the lesson (1 Πιάνο, 2 Βιολί) with a history row of its instance.
    static qint32 enrol(int lesson, const QString &surname, const QDate &enrolled = QDate(2024, 10, 15))
    {
        Enrolment e;
        e.lesson = lesson;
        // The teacher's lesson follows the student's, so an enrolment in lesson 2 also gets its
        // teacher for lesson 2. The default enrolment date, 15 October 2024, lies inside the
        // period 2024-09-01 to 2025-03-15 that the first test finds in REGIST.
        e.teacherLesson = lesson;
        e.surname = surname;
        e.enrolled = Variant(enrolled);
        const qint32 id = addEnrolment(e);
        addExam(id, 210, QDate(2025, 6, 20));
        return id;
    }
    // The reference is good until the next open() or TearDown, as form_ owns the form. The date
    // set here becomes the book's PrintDate, "Τρίτη, 7 Ιανουαρίου 2025"; the time in the archived
    // table's name comes from the clock instead.
    frmR_Book1 &open()
    {
        form_ = std::make_unique<frmR_Book1>();
        form_->show();
        form_->DTPicker1[4]->setDate(QDate(2025, 1, 7));
        return *form_;
    }
    // Runs the procedure; when the viewer shows, notes its caption, writes what it shows to a PDF
    // and closes it. The PDF's path, or "" when no viewer showed.
    QString throughViewer(const std::function<void()> &procedure)
    {
        // The counter gives each call its own file (book1.pdf, book2.pdf), so a later print in the
        // same test does not overwrite a PDF that is still to be read.
        const QString pdf = path(QStringLiteral("book%1.pdf").arg(++pdfs_));
        return testsupport::viewerCapture(procedure, pdf, &caption_) ? pdf : QString();
    }
    // Page 0 means the whole document. A page above 0 is given as both first and last page, so
    // page 2 becomes "-f 2 -l 2". The closing "-" sends the text to standard output, the one place
    // run() reads.
    static QString pdfText(const QString &pdf, int page = 0)
    {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    }
    static QStringList books(const QString &sql) { return shellRows(State().RegistryBookDBPath, sql); }
    static QStringList numbers()
    {
        // IFNULL and CAST make NULL and 0 look the same and drop any decimal part, so two
        // snapshots differ only when a number really differs.
        const QString numbers = QStringLiteral("CAST(IFNULL(ARIU_MAUHT, 0) AS INTEGER), CAST(IFNULL(AA, 0) AS INTEGER), "
                                               "CAST(IFNULL(ARIU_MAUHT_B, 0) AS INTEGER), CAST(IFNULL(AA_B, 0) AS INTEGER)");
        // The M_ETHSIA rows come first, by ETHSIA_ID, followed by the M_IST rows, by INSTANCE.
        // Callers count on this order: with five enrolments, mid(0, 5) is exactly the M_ETHSIA
        // part.
        return shellRows(branch(), QStringLiteral("SELECT ETHSIA_ID, ") + numbers + QStringLiteral(" FROM M_ETHSIA ORDER BY ETHSIA_ID")) +
               shellRows(branch(), QStringLiteral("SELECT CAST(INSTANCE AS INTEGER), ") + numbers + QStringLiteral(" FROM M_IST ORDER BY INSTANCE"));
    }
    // A built and numbered main book of the form's choices, ready for the archive.
    BookArchiveInput numberedBook(frmR_Book1 &f)
    {
        // Goes through the steps that come before the archive (build the lines, number them, fill
        // the input) without the form's prompts or the viewer, so a test can call BookArchiveSave
        // on its own and repeat it with the same input. The work table remains, and the caller
        // drops it.
        BookArchiveInput in;
        in.workTable = f.MainBookLinesBuild();
        EXPECT_FALSE(in.workTable.isEmpty());
        in.lines = BookLinesNumber(in.workTable, in.orderSuffix, BookReport()).numbers;
        in.title = BookTitle(false, true, f.BookSchoolYear);
        in.schoolYear = f.BookSchoolYear;
        in.schoolId = f.BookSchoolID;
        // Asks the archive to reset the school year's numbers before it writes the new ones, which
        // gives the failure test a second kind of change to see undone.
        in.clearNumbers = true;
        return in;
    }

    std::unique_ptr<frmR_Book1> form_;
    QString caption_;
    int pdfs_ = 0;
};

}  // namespace

TEST_F(BookPrinting, AFirstMainBookMakesTheDatabaseNumbersArchivesAndShowsTheBook)
{
    // With the file gone, the print has to create the registry-book database itself before it can
    // archive anything.
    QFile::remove(State().RegistryBookDBPath);
    const qint32 b = enrol(1, QStringLiteral("Βασιλείου"));
    const qint32 a = enrol(1, QStringLiteral("Αντωνίου"));
    const qint32 g = enrol(2, QStringLiteral("Γεωργίου"));
    const qint32 d = enrol(2, QStringLiteral("Δήμου"));
    const qint32 later = enrol(1, QStringLiteral("Ύστερου"), QDate(2025, 3, 20));  // after the period: not in the book
    // Old numbers are planted everywhere. The 9s of semester A must be replaced or cleared, while
    // the 7 and 3 of semester B must survive, which shows that only one semester's columns are
    // touched.
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET ARIU_MAUHT = 9, AA = 9, ARIU_MAUHT_B = 7, AA_B = 3"));
    exec(branch(), QStringLiteral("UPDATE M_IST SET ARIU_MAUHT = 9, AA = 9, ARIU_MAUHT_B = 7, AA_B = 3"));

    frmR_Book1 &f = open();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::No);  // no index
    const QString pdf = throughViewer([&] { f.cmdPrint_Click(); });
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(150)});
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(caption_, QStringLiteral("Μαθητολόγιο Α' εξαμήνου 2024-2025"));

    // the new registry-book database opens only with the key
    QFile file(State().RegistryBookDBPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file starts with this readable text, so its absence shows that the
    // file was encrypted when it was created.
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    // The name is made of the branch code 001, the semester letter A and the moment of printing.
    // That moment is 15 March 2025, 10:00:00, and not the 7 January chosen on the form.
    const QString table = QStringLiteral("001A-2025/03/15-10:00:00");
    // A main book is its own parent: ParentID equals ID, both table names are the same and IsChild
    // is 0.
    EXPECT_EQ(books(QStringLiteral("SELECT ID, ParentID, ParentTableName, TableName, IsChild, Semester, SchoolYear, SchoolID, "
                                   "PrintDate, OtherInfo, \"From\", \"To\" FROM REGIST")),
              QStringList{QStringLiteral("1|1|%1|%1|0|A|2024-2025|1|Τρίτη, 7 Ιανουαρίου 2025|-|2024-09-01|2025-03-15").arg(table)});
    EXPECT_EQ(books(QStringLiteral("SELECT SQL FROM REGIST")).value(0),
              QStringLiteral("SELECT * FROM [%1] ORDER BY LESSONORDER, MAUHMA  ,NAME_INDEX").arg(table));
    // the archived copy: the 25 fields, with the numbers and the pages
    EXPECT_EQ(books(QStringLiteral("PRAGMA table_info([%1])").arg(table)).size(), 25);
    // AM runs on through the whole book while AA starts again with each lesson: Γεωργίου, the
    // first line of the second lesson, has AM 3 and AA 1.
    EXPECT_EQ(books(QStringLiteral("SELECT NAME, AM, AA, PAGENO FROM [%1] ORDER BY AM").arg(table)),
              (QStringList{QStringLiteral("Αντωνίου Ελένη|1|1|1"), QStringLiteral("Βασιλείου Ελένη|2|2|1"),
                           QStringLiteral("Γεωργίου Ελένη|3|1|1"), QStringLiteral("Δήμου Ελένη|4|2|1")}));
    // the semester's numbers: cleared for the school year, written for the book; semester B's stay
    const QString ab = QStringLiteral("%1|%2|%3|7|3");
    EXPECT_EQ(numbers().mid(0, 5), (QStringList{ab.arg(b).arg(2).arg(2), ab.arg(a).arg(1).arg(1), ab.arg(g).arg(3).arg(1),
                                                ab.arg(d).arg(4).arg(2), ab.arg(later).arg(0).arg(0)}));
    // The same numbers must stand in the history row of each instance. The join counts 1 only when
    // M_IST and M_ETHSIA agree, and that includes the late enrolment with its zeros.
    for (const qint32 id : {a, b, g, d, later})
        EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT count(*) FROM M_IST JOIN M_ETHSIA USING (INSTANCE) WHERE M_ETHSIA.ETHSIA_ID = %1 "
                                                  "AND M_IST.ARIU_MAUHT = M_ETHSIA.ARIU_MAUHT AND M_IST.AA = M_ETHSIA.AA AND M_IST.AA_B = 3")
                                   .arg(id)),
                  Variant(1))
            << id;
    EXPECT_EQ(shellRows(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle FROM Actions")).filter(QStringLiteral("YPPO Book")),
              QStringList{QStringLiteral("YPPO Book Created: ") + table});
    // The setting holds the Greek capital alpha, whereas REGIST and the table name hold the Latin
    // A. The two look alike but do not compare equal.
    EXPECT_EQ(SettingGet(QStringLiteral("LastPrintedSemester")).toString(), QStringLiteral("Α"));  // Greek
    EXPECT_TRUE(workTables().isEmpty());
    // The label is back at -1, the value it has when no parent book is chosen, so the next print
    // does not take over a parent.
    EXPECT_EQ(f.lblParentTableID->text(), QStringLiteral("-1"));

    // the printed book: landscape, its header, lessons and sums
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());  // landscape
    const QString text = pdfText(pdf);
    for (const QString &shown : {QStringLiteral("Μαθητολόγιο Α' εξαμήνου 2024-2025"), QStringLiteral("Τρίτη, 7 Ιανουαρίου 2025"),
                                 QStringLiteral("Πιάνο"), QStringLiteral("Βιολί"), QStringLiteral("Αντωνίου Ελένη"),
                                 QStringLiteral("Σύνολο") + QString(44, QLatin1Char('.')) + QStringLiteral("4")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
    // The lessons follow their LESSONORDER and not the alphabet, in which Βιολί would come before
    // Πιάνο.
    EXPECT_LT(text.indexOf(QStringLiteral("Πιάνο")), text.indexOf(QStringLiteral("Βιολί")));

    // a second main book of the semester is refused before anything is built
    prompts.answer(Answer::Ok);
    // An empty path means that no viewer showed; the count of REGIST below confirms that the
    // refusal also left the archive as it was.
    EXPECT_TRUE(throughViewer([&] { f.cmdPrint_Click(); }).isEmpty());
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το κύριο μαθητολόγιο"))) << prompts.lastText().toStdString();
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("1")});
}

TEST_F(BookPrinting, TallLinesSpreadOverPagesAndEachLineStandsOnItsStoredPage)
{
    for (const char *surname : {"Αλεξίου", "Βλάχου", "Γιαννάκη"})
        enrol(1, QString::fromUtf8(surname));
    // At 100 mm a line, each student needs a page of his own, so a wrong PAGENO cannot hide behind
    // several lines sharing page 1.
    SettingPut(QStringLiteral("YppoBookStudentsLineHeight"), Variant(100));
    frmR_Book1 &f = open();
    // The test builds the table itself and hands it to BookPrint, which leaves it in place. That
    // is why the stored pages can be read from it after the print, and why the test has to drop it
    // at the end.
    const QString table = f.MainBookLinesBuild();
    QString pdf;
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        pdf = throughViewer([&] { EXPECT_TRUE(BookPrint(f, table)); });
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(150)});
    }
    // 100 mm are 5670 twips, at 56.7 to the millimetre, plus the 90 that the section has below the
    // line's own space. BookReport() gives the same report that was printed, so the height set by
    // the print can still be seen here.
    EXPECT_EQ(BookReport().section(QString::fromLatin1(kBookLineSection))->height(), 5670 + 90);
    const QStringList lines = shellRows(State().WorkDBPath, QStringLiteral("SELECT NAME, AM, AA, PAGENO FROM ") + table + QStringLiteral(" ORDER BY AM"));
    ASSERT_EQ(lines.size(), 3);
    int lastPage = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringList l = lines[i].split(QLatin1Char('|'));
        EXPECT_EQ(l[1], QString::number(i + 1));
        EXPECT_EQ(l[2], QString::number(i + 1));  // one lesson: AA runs with AM
        const int page = l[3].toInt();
        // Each line must stand on a later page than the one before it; the page need not be
        // exactly one further.
        EXPECT_GT(page, lastPage);
        lastPage = page;
        // Ties the stored number to the real output: the name has to be found in the text of that
        // very page of the PDF.
        EXPECT_TRUE(pdfText(pdf, page).contains(l[0])) << l[0].toStdString() << " on page " << page;
    }
    // the archive took the same pages
    EXPECT_EQ(books(QStringLiteral("SELECT PAGENO FROM [001A-2025/03/15-10:00:00] ORDER BY AM")).join(QLatin1Char(',')),
              QStringList({lines[0].section(QLatin1Char('|'), 3), lines[1].section(QLatin1Char('|'), 3), lines[2].section(QLatin1Char('|'), 3)})
                  .join(QLatin1Char(',')));
    BookWorkTableDrop(table);
}

TEST_F(BookPrinting, APeriodOfAnotherSchoolYearKeepsTheNumbersAndTheBookIsStillNumbered)
{
    const qint32 inBook = enrol(1, QStringLiteral("Παλαιού"), QDate(2024, 5, 10));
    // Moves this enrolment into the earlier school year; the other one stays in 2024-2025. The
    // period set on the form below covers only the earlier year.
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET SXOL_ETOS = '2023-2024' WHERE ETHSIA_ID = ?"), {inBook});
    const qint32 other = enrol(2, QStringLiteral("Άλλου"));
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET ARIU_MAUHT = 5, AA = 5"));
    frmR_Book1 &f = open();
    f.DTPicker1[0]->setDate(QDate(2023, 9, 1));
    f.DTPicker1[1]->setDate(QDate(2024, 6, 30));
    testsupport::ScriptedPrompts prompts;
    // Answers are used in the order they are given: Ok for the notice that the numbers were not
    // reset, then No for the index.
    prompts.answer(Answer::Ok);
    prompts.answer(Answer::No);
    EXPECT_FALSE(throughViewer([&] { f.cmdPrint_Click(); }).isEmpty());
    ASSERT_EQ(prompts.count(), 2);  // 222, then the index question
    EXPECT_EQ(prompts.messages().front().request.title, GetMessage(223));
    EXPECT_TRUE(prompts.texts().front().startsWith(QStringLiteral("Οι αριθμοί μητρώου του εξαμήνου δεν μηδενίστηκαν")))
        << prompts.texts().front().toStdString();
    // The enrolment in the book goes from 5/5 to 1/1. The other keeps its 5/5, whereas a reset
    // would have left it at 0/0, like the late enrolment of the first test.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT CAST(ARIU_MAUHT AS INTEGER) || '/' || CAST(AA AS INTEGER) FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(inBook)), Variant(QStringLiteral("1/1")));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT CAST(ARIU_MAUHT AS INTEGER) || '/' || CAST(AA AS INTEGER) FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(other)), Variant(QStringLiteral("5/5")));
}

TEST_F(BookPrinting, ASupplementaryBookCompletesItsMainBookAndNamesIt)
{
    // A main book with ID 42 for the supplementary one to hang on. Only its REGIST row is needed;
    // no archived table is made for it. The doubled quote in the title is SQL's way of writing one
    // apostrophe.
    exec(State().RegistryBookDBPath,
         QStringLiteral("INSERT INTO REGIST (ID, ParentID, ParentTableName, TableName, Title, SchoolYear, BranchID, SchoolID, Semester, IsChild) "
                        "VALUES (42, 42, '001A-2025/01/07-10:15:30', '001A-2025/01/07-10:15:30', 'Μαθητολόγιο Α'' εξαμήνου 2024-2025', "
                        "'2024-2025', 1, 1, 'A', 0)"));
    const qint32 id = enrol(1, QStringLiteral("Νέου"));
    frmR_Book1 &f = open();
    f.Option1[6]->setChecked(true);
    f.BookIsSupplementary = true;
    // Stands in for the user's choice in the pick list, so it must be set before each
    // SupplementaryBookLinesBuild.
    State().PickListResult = Variant(QString::number(id));
    const QString table = f.SupplementaryBookLinesBuild();
    ASSERT_FALSE(table.isEmpty());

    // a parent that is not there stops the book before anything is written
    f.lblParentTableID->setText(QStringLiteral("99"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_TRUE(throughViewer([&] { EXPECT_FALSE(BookPrint(f, table)); }).isEmpty());
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("αρ. 99"))) << prompts.lastText().toStdString();
    }
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("1")});
    // The label is reset after a refused print too, so the parent has to be entered again before
    // each attempt; the calls below do so.
    EXPECT_EQ(f.lblParentTableID->text(), QStringLiteral("-1"));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT IFNULL(ARIU_MAUHT, 0) FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toInt(), 0);

    f.lblParentTableID->setText(QStringLiteral("42"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::No);  // no index
    const QString pdf = throughViewer([&] { EXPECT_TRUE(BookPrint(f, table)); });
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(150)});
    EXPECT_EQ(caption_, QStringLiteral("Συμπληρωματικό Μαθητολόγιο Α' εξαμήνου 2024-2025"));
    // The new ID follows the highest one, 42, giving 43. The row points to the parent by ID and by
    // table name, has IsChild 1, and its own table name ends in S.
    EXPECT_EQ(books(QStringLiteral("SELECT ID, ParentID, ParentTableName, TableName, IsChild FROM REGIST WHERE ID <> 42")),
              QStringList{QStringLiteral("43|42|001A-2025/01/07-10:15:30|001A-2025/03/15-10:00:00S|1")});
    EXPECT_EQ(f.lblParentTableID->text(), QStringLiteral("-1"));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("43 συμ/κό του 42")));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT ARIU_MAUHT FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toInt(), 1);

    // a second book in the same second takes the next second
    State().PickListResult = Variant(QString::number(id));
    // The clock stands still in these tests, so the name ending in 10:00:00S is already taken when
    // this book is archived, and the next free one, 10:00:01S, must be found.
    const QString again = f.SupplementaryBookLinesBuild();
    f.lblParentTableID->setText(QStringLiteral("42"));
    prompts.answer(Answer::No);  // no index
    throughViewer([&] { EXPECT_TRUE(BookPrint(f, again)); });
    EXPECT_EQ(books(QStringLiteral("SELECT TableName FROM REGIST WHERE ID = 44")), QStringList{QStringLiteral("001A-2025/03/15-10:00:01S")});
    BookWorkTableDrop(table);
    BookWorkTableDrop(again);
}

TEST_F(BookPrinting, AMissingSchoolOrInstitutionRowStopsThePrintNamingIt)
{
    enrol(1, QStringLiteral("Ενός"));
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET NAME1 = 'Ωδείο Αθηνών', NAME2 = 'Παράρτημα', ADDRESS = 'Ακαδημίας 1', "
                                  "PHONES = '210 1234567', ADEIA = 'Α-12', DIRECTOR_NAME = 'Ι. Διευθυντής' WHERE SCHOOL_ID = 1"));
    exec(branch(), QStringLiteral("UPDATE FIRMA SET NAME1 = 'Φορέας', NAME2 = NULL"));
    // The report is shared, and each header call changes it in place. The checks after each call
    // therefore also show that the texts of the call before were replaced.
    platform::report::Report &report = BookReport();
    // An empty result means the header is set; otherwise the result names the missing row, ready
    // to be put into the message.
    EXPECT_EQ(BookReportHeaderSet(report, 1), QString());
    EXPECT_EQ(report.object(QString::fromLatin1(kBookNameText))->text(), QStringLiteral("Ωδείο Αθηνών"));
    EXPECT_EQ(report.object(QString::fromLatin1(kBookDirectorText))->text(), QStringLiteral("Ι. Διευθυντής"));
    // a school without a name, and no school: the institution's texts
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET NAME1 = '  ' WHERE SCHOOL_ID = 1"));
    // School 1 now has a name of blanks only, which counts as none, and 0 stands for no school.
    // Both take the FIRMA texts, where the NULL NAME2 must turn into an empty text and not leave
    // "Παράρτημα" behind.
    for (const qint32 school : {1, 0}) {
        EXPECT_EQ(BookReportHeaderSet(report, school), QString());
        EXPECT_EQ(report.object(QString::fromLatin1(kBookNameText))->text(), QStringLiteral("Φορέας"));
        EXPECT_EQ(report.object(QString::fromLatin1(kBookName2Text))->text(), QString());
    }
    EXPECT_EQ(report.object(QString::fromLatin1(kBookNameCopyText))->text(), QStringLiteral("Φορέας"));
    // A school code without a row is an error and does not fall back on the institution, unlike a
    // school whose name is blank.
    EXPECT_EQ(BookReportHeaderSet(report, 7), QStringLiteral("η σχολή με κωδικό 7"));
    exec(branch(), QStringLiteral("DELETE FROM FIRMA"));
    EXPECT_TRUE(BookReportHeaderSet(report, 0).contains(QStringLiteral("FIRMA")));

    // through the print: the message, nothing numbered or archived
    frmR_Book1 &f = open();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    EXPECT_TRUE(throughViewer([&] { f.cmdPrint_Click(); }).isEmpty());
    // One prompt only: the print stops before it gets to the index question. School 1 still has
    // its blank name, so it needs the FIRMA row that was just deleted.
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν βρέθηκε η γραμμή των στοιχείων του φορέα (FIRMA)"))) << prompts.lastText().toStdString();
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT count(*) FROM M_ETHSIA WHERE IFNULL(ARIU_MAUHT, 0) <> 0")), Variant(0));
}

TEST_F(BookPrinting, AFailureAtAnyStepOfTheArchiveLeavesNothing)
{
    enrol(1, QStringLiteral("Πρώτου"));
    enrol(2, QStringLiteral("Δεύτερου"));
    // With 8 in each row beforehand, both the reset to 0 and the new numbers would show up as a
    // difference if a failed archive left any of them behind.
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET ARIU_MAUHT = 8, AA = 8"));
    frmR_Book1 &f = open();
    const BookArchiveInput in = numberedBook(f);
    const QStringList before = numbers();
    // Fails the archive once at each of its five steps. After each failure there must be no REGIST
    // row, no copied table and no changed number, and the same input must serve for the next
    // round.
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        SetBookArchiveStepHook([k](int step) {
            if (step == k)
                throw platform::Error(3000, QStringLiteral("failed on purpose"));
        });
        EXPECT_EQ(testsupport::errorOf([&] { BookArchiveSave(in); }), 3000);
        EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("0")});
        // Archived tables start with the branch code, so the pattern 001% finds a copy that was
        // made but never registered.
        EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '001%'")), QStringList{QStringLiteral("0")});
        EXPECT_EQ(numbers(), before);
    }
    SetBookArchiveStepHook({});
    const BookArchiveResult r = BookArchiveSave(in);
    EXPECT_EQ(r.status, BookArchiveStatus::Archived);
    // The failed attempts used up no ID. The changed numbers below also show that the comparisons
    // in the loop were able to notice a write.
    EXPECT_EQ(r.id, 1);
    EXPECT_NE(numbers(), before);
    BookWorkTableDrop(in.workTable);
}

// Run only in the child process of the next test: archives the work table that the parent built
// and waits inside the transaction, after the REGIST row, for a line (or to be killed).
TEST(BookPrintingChild, DISABLED_ArchiveAndWaitAfterTheRegistRow)
{
    // The child has no fixture of its own, so the data folder, the start of the school year and
    // the fixed clock are set here to match the parent's.
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    State().SchoolYearStart = Variant(QDate(2024, 9, 1));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
    SetBookArchiveStepHook([](int step) {
        if (step != 4)
            return;
        // std::endl flushes, which the parent depends on: it waits for this line through a pipe.
        // The getline then holds the transaction open until the parent writes a line or kills the
        // process.
        std::cout << "inside " << step << std::endl;
        std::string line;
        std::getline(std::cin, line);
    });
    BookArchiveInput in;
    in.workTable = qEnvironmentVariable("VARTO_CHILD_TABLE");
    in.schoolYear = QStringLiteral("2024-2025");
    in.schoolId = 1;
    in.title = BookTitle(false, true, in.schoolYear);
    // One line is enough: the instance passed on by the parent, with 1 for both of its numbers.
    in.lines = {{Variant(qEnvironmentVariable("VARTO_CHILD_INSTANCE").toLongLong()), 1, 1}};
    const BookArchiveResult r = BookArchiveSave(in);
    std::cout << "status " << int(r.status) << std::endl;
}

TEST_F(BookPrinting, AKilledProgramLeavesNothingAndTwoProgramsMakeOneMainBook)
{
    const qint32 id = enrol(1, QStringLiteral("Μόνου"));
    frmR_Book1 &f = open();
    const BookArchiveInput in = numberedBook(f);
    const QString instance = scalar(branch(), QStringLiteral("SELECT INSTANCE FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toString();
    const QMap<QString, QString> env{{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath},
                                     {QStringLiteral("VARTO_CHILD_TABLE"), in.workTable},
                                     {QStringLiteral("VARTO_CHILD_INSTANCE"), instance}};
    const QStringList before = numbers();
    // The call returns the timings that were in force, so setting the defaults is just the way to
    // read them. Restore puts the old ones back when the test ends, even when an ASSERT leaves it
    // early.
    const DbAccessTimings timings = SetDbAccessTimings(DbAccessTimings{});
    struct Restore {
        DbAccessTimings saved;
        ~Restore() { SetDbAccessTimings(saved); }
    } restore{timings};
    // Starts from the saved timings each time and changes only how long a busy database is waited
    // for.
    const auto waitFor = [&](int ms) {
        DbAccessTimings t = timings;
        t.busyTimeoutMs = ms;
        SetDbAccessTimings(t);
    };
    // Short on purpose: the child does not let go of its lock, so the parent should give up after
    // 300 ms with Busy.
    waitFor(300);
    {
        testsupport::ChildTest child(QStringLiteral("BookPrintingChild.DISABLED_ArchiveAndWaitAfterTheRegistRow"), env);
        // The parent may try only once the child is known to be inside its transaction; any
        // earlier and it could get the lock first and archive the book itself.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("inside "))) << child.output().toStdString();
        // the lock that never comes: this program gives up after the wait and writes nothing
        EXPECT_EQ(BookArchiveSave(in).status, BookArchiveStatus::Busy);
        child.kill();
    }
    // The child was killed after writing its REGIST row but before the commit, so none of its work
    // may be seen by the next reader.
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '001%'")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(numbers(), before);

    // Long enough to outlast the child's commit, so this time the parent gets its turn and does
    // not report Busy.
    waitFor(10000);
    {
        testsupport::ChildTest child(QStringLiteral("BookPrintingChild.DISABLED_ArchiveAndWaitAfterTheRegistRow"), env);
        ASSERT_TRUE(child.waitForLine(QStringLiteral("inside "))) << child.output().toStdString();
        // Releases the child. Whether the parent then waits for the lock or comes after the
        // commit, it finds the child's main book, so the result does not hang on timing.
        child.writeLine(QStringLiteral("go on"));
        // this program's print waits for the other's commit and finds its main book
        EXPECT_EQ(BookArchiveSave(in).status, BookArchiveStatus::MainBookExists);
        // Status 0 is the child's successful archive, and the single REGIST row below is that
        // book.
        EXPECT_TRUE(child.waitForLine(QStringLiteral("status 0"))) << child.output().toStdString();
        EXPECT_TRUE(child.finish());
    }
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("1")});
    BookWorkTableDrop(in.workTable);
}

TEST_F(BookPrinting, TableNamesOfTheArchive)
{
    const QDateTime moment(QDate(2025, 6, 30), QTime(9, 0, 5));
    // The first flag chooses the semester letter, A when true and B when false; the last one adds
    // the S of a supplementary book.
    EXPECT_EQ(BookArchiveTableName(BranchCodeGet(QStringLiteral("P003.MDB")), false, moment, false), QStringLiteral("003B-2025/06/30-09:00:05"));
    EXPECT_EQ(BookArchiveTableName(QStringLiteral("001"), true, moment, true), QStringLiteral("001A-2025/06/30-09:00:05S"));
    // A table name cannot be bound as a parameter and is written into the SQL between brackets, so
    // the whole name must fit the pattern. The refused cases cover a prefix, a letter other than A
    // or B, text after the time, a quote in the branch code and an empty name.
    const struct {
        const char *name;
        bool valid;
    } cases[] = {{"001A-2025/01/07-10:15:30", true},  {"003B-2025/06/30-09:00:05S", true},
                 {"DEL001A-2025/01/07-10:15:30", false}, {"001C-2025/01/07-10:15:30", false},
                 {"001A-2025/01/07-10:15:30]; DROP TABLE REGIST", false}, {"0'1A-2025/01/07-10:15:30", false},
                 {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(BookArchiveTableNameValid(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST_F(BookPrinting, TheTeacherOfTheLatestSemesterABookThatHoldsTheStudentsLine)
{
    const QString reg = State().RegistryBookDBPath;
    // Makes a REGIST row and a small archived table with just the three columns this test fills:
    // the student's number, the lesson (1 for each line) and the teacher.
    const auto book = [&](int id, const QString &table, const QString &semester, const QList<QPair<int, QString>> &lines) {
        exec(reg, QStringLiteral("INSERT INTO REGIST (ID, TableName, SchoolYear, BranchID, SchoolID, Semester) VALUES (?, ?, '2024-2025', 1, 1, ?)"),
             {id, table, semester});
        exec(reg, QStringLiteral("CREATE TABLE [%1] (AGM DOUBLE, LessonID INTEGER, TEACHER TEXT(50))").arg(table));
        for (const auto &l : lines)
            exec(reg, QStringLiteral("INSERT INTO [%1] VALUES (?, 1, ?)").arg(table), {l.first, l.second});
    };
    book(1, QStringLiteral("001A-2025/01/07-10:15:30"), QStringLiteral("A"),
         {{101, QStringLiteral("Παπαδόπουλος Γιάννης")}, {102, QStringLiteral("Νικολάου Άννα")}});
    // The later semester A book holds only student 103, so for 101 and 102 the search has to go on
    // to the earlier one.
    book(2, QStringLiteral("001A-2025/02/07-10:15:30S"), QStringLiteral("A"), {{103, QStringLiteral("Κώστα Μαρία")}});
    // A semester B book with another teacher for 101. If it were consulted, the first two cases
    // below would come out as changed.
    book(3, QStringLiteral("001B-2025/06/07-10:15:30"), QStringLiteral("B"), {{101, QStringLiteral("Άλλος Καθηγητής")}});
    // A row whose TableName does not fit the pattern. It must be passed over without its text
    // being run, and the count of 4 at the end shows that REGIST is still there.
    exec(reg, QStringLiteral("INSERT INTO REGIST (ID, TableName, SchoolYear, BranchID, SchoolID, Semester) "
                             "VALUES (4, 'x]; DROP TABLE REGIST; --', '2024-2025', 1, 1, 'A')"));

    frmR_Book1 &f = open();
    const struct {
        double agm;
        const char *teacher;
        bool changed;
    } cases[] = {
        {101, "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΑΝΝΗΣ", false},  // accents and letter case aside
        {101, "  Παπαδόπουλος Γιάννης  ", false},
        {101, "Δημητρίου Νίκος", true},
        {102, "Δημητρίου Νίκος", true},  // the earlier book holds the line, the later one does not
        {103, "Κώστα Μαρία", false},
        {104, "Κανένας", false},  // no book holds the line
    };
    // The comparison with semester A is made while the form is on semester 2. With 1, set further
    // down, the answer is false even for a different teacher.
    f.BookSemesterNo = 2;
    for (const auto &c : cases)
        EXPECT_EQ(f.TeacherChangedSinceASemester(c.agm, 1, QString::fromUtf8(c.teacher)), c.changed) << c.agm << " " << c.teacher;
    EXPECT_FALSE(f.TeacherChangedSinceASemester(101, 2, QStringLiteral("Δημητρίου Νίκος")));  // another lesson
    f.BookSemesterNo = 1;
    EXPECT_FALSE(f.TeacherChangedSinceASemester(101, 1, QStringLiteral("Δημητρίου Νίκος")));
    EXPECT_EQ(books(QStringLiteral("SELECT count(*) FROM REGIST")), QStringList{QStringLiteral("4")});
}

TEST_F(BookPrinting, TheLineHeightTheSumTextAndThePicture)
{
    // A report of the test's own, not the shared one from BookReport(), so the heights and the
    // picture set here do not reach other tests.
    auto report = CR_YPPOBookCreate();
    platform::report::Section *line = report->section(QString::fromLatin1(kBookLineSection));
    const int own = line->height();
    // The values just outside the accepted range of 10 to 100. Each one brings the message and a
    // false result, and the height stays as it was.
    for (const char *value : {"9", "101"}) {
        SettingPut(QStringLiteral("YppoBookStudentsLineHeight"), Variant(QString::fromUtf8(value)));
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_FALSE(BookReportLineHeightSet(*report)) << value;
        EXPECT_EQ(prompts.lastText(), QStringLiteral("Η τιμή στο YppoBookStudentsLineHeight είναι εκτός ορίων"));
        EXPECT_EQ(line->height(), own);
    }
    // Both ends of the range are accepted: 10 mm give 567 twips, so the section and the name field
    // become 657 high and the bottom line sits at 567, with the remaining 90 below it.
    for (const auto &[mm, twips] : {std::pair{10, 567}, std::pair{100, 5670}}) {
        SettingPut(QStringLiteral("YppoBookStudentsLineHeight"), Variant(mm));
        EXPECT_TRUE(BookReportLineHeightSet(*report));
        EXPECT_EQ(line->height(), twips + 90);
        EXPECT_EQ(report->object(QStringLiteral("fldName"))->height(), twips + 90);
        EXPECT_EQ(report->object(QString::fromLatin1(kBookLineBottom))->top(), twips);
    }

    // the sum text of Πιάνο with 12 lines and Βιολί with 5
    const QString table = TempTableCreate(State().WorkDBPath, DbTableStructure(State().TemplateDBPath, QStringLiteral("YPPO_BOOK")));
    for (int i = 0; i < 17; ++i)
        exec(State().WorkDBPath, QStringLiteral("INSERT INTO %1 (MAUHMA, LESSONORDER) VALUES (?, ?)").arg(table),
             {i < 12 ? QStringLiteral("Πιάνο") : QStringLiteral("Βιολί"), i < 12 ? 1 : 2});
    // Names are filled with dots to 50 characters before the count: Πιάνο has 5 letters and 45
    // dots, Σύνολο 6 and 44. The parts are separated by carriage returns, with 60 underscores
    // before the total of 12 + 5 = 17.
    EXPECT_EQ(BookSumTextBuild(table), QStringLiteral("Πιάνο") + QString(45, QLatin1Char('.')) + QStringLiteral("12\r") +
                                           QStringLiteral("Βιολί") + QString(45, QLatin1Char('.')) + QStringLiteral("5\r") +
                                           QString(60, QLatin1Char('_')) + QStringLiteral("\rΣύνολο") + QString(44, QLatin1Char('.')) +
                                           QStringLiteral("17"));
    BookWorkTableDrop(table);

    // the picture: none without its file, shown with it
    platform::report::MemorySource records(QStringList{QStringLiteral("MAUHMA"), QStringLiteral("SXOLH"), QStringLiteral("TMHMA"),
                                                       QStringLiteral("AM"), QStringLiteral("AA"), QStringLiteral("NAME"),
                                                       QStringLiteral("FNAME"), QStringLiteral("ETOSGEN"), QStringLiteral("ADDRESS"),
                                                       QStringLiteral("HMEG"), QStringLiteral("CLASSNAME"), QStringLiteral("TEACHER"),
                                                       QStringLiteral("PARAT")});
    records.addRow({Variant(QStringLiteral("Πιάνο"))});
    const auto images = [&]() {
        const QString pdf = path(QStringLiteral("picture.pdf"));
        platform::report::writePdf(*platform::report::layoutReport(*report, &records), pdf);
        // pdfimages -list prints two heading lines before its rows, hence the 2: three lines mean
        // one image. With no output at all the result is -2, which matches neither expected value.
        return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2;
    };
    // The setting names a file that does not exist yet, and this must lead to a page without a
    // picture, not to an error.
    SettingPut(QStringLiteral("YBPFileName"), Variant(QStringLiteral("book.png")));
    BookReportPictureSet(*report);
    EXPECT_EQ(images(), 0);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The setting holds just the file name; the picture is looked for in the pictures folder.
    ASSERT_TRUE(picture.save(QDir(State().PicturesFolderPath).filePath(QStringLiteral("book.png"))));
    SettingPut(QStringLiteral("YBPWidth"), Variant(1200));
    SettingPut(QStringLiteral("YBPLeft"), Variant(300));
    BookReportPictureSet(*report);
    EXPECT_EQ(report->object(QString::fromLatin1(kBookPicture))->rect().left(), 300);
    EXPECT_EQ(report->object(QString::fromLatin1(kBookPicture))->rect().width(), 1200);
    EXPECT_EQ(images(), 1);
    SettingPut(QStringLiteral("YBPFileName"), Variant(QString()));
    BookReportPictureSet(*report);
    EXPECT_EQ(images(), 0);
}

TEST_F(BookPrinting, StoredText156MakesTheModelsRegist)
{
    const QString made = path(QStringLiteral("made.MDB"));
    {
        platform::db::Database db = platform::db::Database::create(made, true);
        db.execute(GetSQL(156).sql);
    }
    // Turns each field of REGIST into "name:type:size", in table order, so that one list
    // comparison covers the names, types, sizes and order.
    const auto fieldsOf = [](const QString &file) {
        QStringList out;
        for (const platform::db::FieldInfo &fi : platform::db::Database::open(file).tableDef(QStringLiteral("REGIST")).fields)
            out << fi.name + QLatin1Char(':') + QString::number(int(fi.type)) + QLatin1Char(':') + QString::number(fi.size);
        return out;
    };
    EXPECT_EQ(fieldsOf(made), fieldsOf(State().RegistryBookDBPath));
    // Fixes the number of fields as well, since the comparison above would also hold if both lists
    // lacked the same field.
    EXPECT_EQ(fieldsOf(made).size(), 23);
}
