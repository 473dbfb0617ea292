// The index of a printed book (its lines, both copies as print jobs, the question before it) and
// the register numbers restored from an archived book (which enrolments are cleared, which get the
// book's pairs, the refusals, and all or nothing when the program dies midway).
#include "book_fixture.h"

#include "books/book_index.h"
#include "books/book_restore.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/base/error.h"
#include "platform/report/printer.h"
#include "support/db_fixture.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"
#include "core/core_state_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <iostream>

using namespace varto;
using booktest::BookTest;
using booktest::Enrolment;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Runs pdftotext on the file and returns its text, waiting at most 30 seconds. The -layout option
// keeps the columns in place and "-" sends the text to standard output. A tool that does not start
// gives an empty text, which the line count of the print test then refuses.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BookIndex : public BookTest {
protected:
    // Sends the print jobs to a folder of this test, so that a printed copy becomes a PDF file
    // that jobs() can count, and makes the work table with the five columns a test line fills. The
    // base SetUp comes first, as path() and State() are used right after it.
    void SetUp() override
    {
        BookTest::SetUp();
        pdfs_ = path(QStringLiteral("pdf"));
        QDir().mkpath(pdfs_);
        platform::report::setPdfFolder(pdfs_);
        exec(State().WorkDBPath, QStringLiteral("CREATE TABLE ZQ000001 (NAME TEXT(100), NAME_INDEX TEXT(100), FNAME TEXT(30), "
                                                "MAUHMA TEXT(50), PAGENO INTEGER)"));
    }
    void TearDown() override
    {
        // The PDF folder is set through a free function and so outlives the fixture; it is emptied
        // here so that later tests do not print into this test's folder.
        platform::report::setPdfFolder(QString());
        BookTest::TearDown();
    }
    static void line(const QString &name, const QString &index, const QString &father, const QString &lesson, const Variant &page)
    {
        // The values go in by position, so their order must stay that of the CREATE TABLE in
        // SetUp. NAME_INDEX is given by the caller and not derived from the name, which lets a
        // test choose the sort key apart from the printed name.
        exec(State().WorkDBPath, QStringLiteral("INSERT INTO ZQ000001 VALUES (?, ?, ?, ?, ?)"), {name, index, father, lesson, page});
    }
    // Sorted by name, so files[0] and files[1] mean the same two copies on each run.
    QStringList jobs() const { return QDir(pdfs_).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
    QString pdfs_;
    testsupport::FakePrinters none_{{}};
};

}  // namespace

TEST_F(BookIndex, LinesOfTheIndex)
{
    // An expected line is 4 blanks, 40 columns for name and father, a blank, 20 for the lesson, a
    // blank and the page. "Άννα / Γεώργιος" has 15 characters and so gets 25 dots. The page keeps
    // a blank in front of at least three columns: 7 gives three blanks and the digit, 1234 a blank
    // and four digits. An empty father still leaves the " / ".
    const struct {
        const char *name, *father, *lesson;
        Variant page;
        const char *expected;
    } cases[] = {
        {"Άννα", "Γεώργιος", "Πιάνο", Variant(7), "    Άννα / Γεώργιος......................... Πιάνο............... " "   7"},
        {"Αντώνης", "", "Βιολί", Variant(123), "    Αντώνης / .............................. Βιολί............... " " 123"},
        // the page column grows for a page above 999; a line without a page has none
        {"Β", "Π", "Κιθάρα", Variant(1234), "    Β / Π................................... Κιθάρα.............. " " 1234"},
        {"Β", "Π", "Κιθάρα", Variant::null(), "    Β / Π................................... Κιθάρα.............. " "    "},
        // name and father cut at 40, the lesson at 20
        {"Αναστασοπουλοπούλου Αικατερίνη", "Κωνσταντίνος-Παναγιώτης", "Ανώτερα Θεωρητικά Αρμονίας", Variant(12),
         "    Αναστασοπουλοπούλου Αικατερίνη / Κωνσταν Ανώτερα Θεωρητικά Αρ " "  12"},
    };
    for (const auto &c : cases) {
        const QString text = BookIndexLineText(QString::fromUtf8(c.name), QString::fromUtf8(c.father), QString::fromUtf8(c.lesson), c.page);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.name;
    }
    // A null father and lesson still fill their columns, 70 characters in all. The Greek letter
    // takes two bytes in UTF-8 but one place in a QString, so the widths are counted in characters
    // and not in bytes.
    EXPECT_EQ(BookIndexLineText(QStringLiteral("Α"), QString(), QString(), Variant(1)).size(), 4 + 40 + 1 + 20 + 1 + 4);
}

TEST_F(BookIndex, NoPrintsNothingAndYesPrintsTwoEqualCopiesWithTheirInitials)
{
    // The line for Β goes in first although it must print last, so the order on paper can only
    // come from sorting.
    line(QStringLiteral("Βασίλης Κ."), QStringLiteral("ΒΑΣΙΛΗΣ Κ."), QStringLiteral("Πέτρος"), QStringLiteral("Πιάνο"), Variant(1234));
    line(QStringLiteral("Άννα Μ."), QStringLiteral("ΑΝΝΑ Μ."), QStringLiteral("Γεώργιος"), QStringLiteral("Βιολί"), Variant(7));
    line(QStringLiteral("Αντώνης Λ."), QStringLiteral("ΑΝΤΩΝΗΣ Λ."), QStringLiteral("Νίκος"), QStringLiteral("Ανώτερα Θεωρητικά Αρμονίας"), Variant(123));
    {
        // The block ends the life of these prompts before the second set, which answers Yes, is
        // made below.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        // The result is the number of copies printed: 0 after No, 2 after Yes.
        EXPECT_EQ(BookIndexPrint(QStringLiteral("ZQ000001")), 0);
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.lastText(), GetMessage(150));
        EXPECT_EQ(prompts.messages().front().request.title, GetMessage(151));
        EXPECT_EQ(prompts.messages().front().request.icon, platform::ui::Icon::Question);
    }
    EXPECT_TRUE(jobs().isEmpty());

    // Printer::current() is the object the index prints with, so the font set here is what the
    // checks after the printing must find again. Bold and underline are not set here and are
    // expected to be off.
    platform::report::Printer &p = platform::report::Printer::current();
    p.setFontName(QStringLiteral("DejaVu Sans"));
    p.setFontSize(10);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Yes);
    EXPECT_EQ(BookIndexPrint(QStringLiteral("ZQ000001")), 2);
    const QStringList files = jobs();
    ASSERT_EQ(files.size(), 2);
    const QString first = pdfText(QDir(pdfs_).filePath(files[0]));
    // The copies are compared by their extracted text, not by the bytes of the PDF files.
    EXPECT_EQ(first, pdfText(QDir(pdfs_).filePath(files[1])));
    // the printer's settings come back after each copy
    EXPECT_EQ(p.fontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(p.fontSize(), 10);
    EXPECT_FALSE(p.fontBold());
    EXPECT_FALSE(p.fontUnderline());

    // Blank lines and the indentation are dropped, since only order and content are compared. What
    // remains is the title and its underline, three initials and three entries, 8 lines in all.
    // The count is asserted because the checks below index into the list.
    QStringList lines;
    for (const QString &l : first.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    ASSERT_EQ(lines.size(), 2 + 3 + 3) << first.toStdString();
    EXPECT_EQ(lines[0], GetMessage(152));
    EXPECT_EQ(lines[1], QString(GetMessage(152).size(), QLatin1Char('-')));
    // by NAME_INDEX: Άννα and Αντώνης together, yet Ά and Α are two initials
    EXPECT_EQ(lines[2], QStringLiteral("Ά"));
    // The pattern asks for at least one dot and one blank but not for their exact number;
    // LinesOfTheIndex checks the exact widths. The heading before this line is Ά although the
    // NAME_INDEX is ΑΝΝΑ, so the initial comes from the printed name while the order comes from
    // the index.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Άννα Μ\\. / Γεώργιος\\.+ Βιολί\\.+\\s+7$")).match(lines[3]).hasMatch()) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("Α"));
    // No dots are expected after this lesson: it is cut to exactly 20 characters, which leaves
    // nothing to fill.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Αντώνης Λ\\. / Νίκος\\.+ Ανώτερα Θεωρητικά Αρ\\s+123$")).match(lines[5]).hasMatch())
        << lines[5].toStdString();
    EXPECT_EQ(lines[6], QStringLiteral("Β"));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(" 1234"))) << lines[7].toStdString();
}

TEST_F(BookIndex, ABookWithoutLinesPrintsNothing)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Yes);
    // The question comes before the lines are found to be missing: it is asked and answered Yes,
    // yet no copy is made. The prompt count of 1 also shows that no further message tells of the
    // empty book.
    EXPECT_EQ(BookIndexPrint(QStringLiteral("ZQ000001")), 0);
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_TRUE(jobs().isEmpty());
}

namespace {

class BookRestore : public BookTest {
protected:
    void TearDown() override
    {
        // The hook is global to the program, and one test leaves a throwing hook set when it ends.
        // Without this reset the next restore in the same run would fail in it.
        SetBookRestoreStepHook({});
        BookTest::TearDown();
    }
    // An enrolment of the school year and school with a history row and old numbers of both
    // semesters; its INSTANCE.
    static qint64 enrol(const QString &year, qint32 school, bool deleted = false)
    {
        // The starting numbers are 9 for semester A and 8 for semester B, so that a result shows
        // which pair was touched: 0 means cleared, 9 or 8 left alone, and the small numbers of the
        // book lines written.
        Enrolment e;
        e.school = school;
        const qint32 id = addEnrolment(e);
        addExam(id, 210, QDate(2020, 6, 20));
        exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET SXOL_ETOS = ?, DELETED = ?, ARIU_MAUHT = 9, AA = 9, ARIU_MAUHT_B = 8, AA_B = 8 "
                                      "WHERE ETHSIA_ID = ?"),
             {year, deleted, id});
        // This must come after addExam, which makes the history row that is updated here.
        exec(branch(), QStringLiteral("UPDATE M_IST SET ARIU_MAUHT = 9, AA = 9, ARIU_MAUHT_B = 8, AA_B = 8 WHERE ETHSIA_ID = ?"), {id});
        // The INSTANCE is returned and not the ETHSIA_ID, because the lines of an archived book
        // name their enrolments by INSTANCE.
        return scalar(branch(), QStringLiteral("SELECT INSTANCE FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toInt();
    }
    // "A-pair/B-pair" of the enrolment and of its history row, "9,9/8,8|9,9/8,8".
    static QString numbers(qint64 instance)
    {
        // The casts keep decimals out of the text, whatever type the columns hold. After a
        // semester-A book wrote 2 and 1, the result reads "2,1/8,8|2,1/8,8".
        const QString pairs = QStringLiteral("SELECT CAST(ARIU_MAUHT AS INTEGER) || ',' || CAST(AA AS INTEGER) || '/' || "
                                             "CAST(ARIU_MAUHT_B AS INTEGER) || ',' || CAST(AA_B AS INTEGER) FROM ");
        return scalar(branch(), pairs + QStringLiteral("M_ETHSIA WHERE INSTANCE = %1").arg(instance)).toString() + QLatin1Char('|') +
               scalar(branch(), pairs + QStringLiteral("M_IST WHERE INSTANCE = %1").arg(instance)).toString();
    }
    static QStringList allNumbers()
    {
        // Reads both tables whole, so that comparing two snapshots also shows a change in a row
        // the test did not think of. The ORDER BY makes the two lists comparable.
        return shellRows(branch(), QStringLiteral("SELECT INSTANCE, ARIU_MAUHT, AA, ARIU_MAUHT_B, AA_B FROM M_ETHSIA ORDER BY INSTANCE")) +
               shellRows(branch(), QStringLiteral("SELECT INSTANCE, ARIU_MAUHT, AA, ARIU_MAUHT_B, AA_B FROM M_IST ORDER BY INSTANCE"));
    }
};

}  // namespace

TEST_F(BookRestore, AMainBookClearsItsSchoolYearAndSchoolAndWritesItsLines)
{
    // The first three differ only in whether the book names them. The other three each differ in
    // one thing that must keep them out of the clearing: the deleted flag, the school or the
    // school year.
    const qint64 inBook1 = enrol(QStringLiteral("2019-2020"), 3);
    const qint64 inBook2 = enrol(QStringLiteral("2019-2020"), 3);
    const qint64 notInBook = enrol(QStringLiteral("2019-2020"), 3);
    const qint64 deleted = enrol(QStringLiteral("2019-2020"), 3, true);
    const qint64 otherSchool = enrol(QStringLiteral("2019-2020"), 1);
    const qint64 otherYear = enrol(QStringLiteral("2020-2021"), 3);
    ArchivedBookRow b;
    b.school = 3;
    b.shortOrder = Variant(3);
    b.schoolYear = QStringLiteral("2019-2020");
    b.to = Variant(QDate(2020, 2, 15));
    // A line holds the INSTANCE and then the pair to write. The third names an INSTANCE that none
    // of the six enrolments has; it is no error and still counts, so r.lines is 3 although two
    // enrolments get numbers.
    b.lines = {{Variant(inBook1), 1, 1}, {Variant(inBook2), 2, 1}, {Variant(999999), 3, 2}};
    addBook(b);

    const BookRestoreResult r = BookNumbersRestore(b.table);
    ASSERT_EQ(r.status, BookRestoreStatus::Restored);
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(numbers(inBook1), QStringLiteral("1,1/8,8|1,1/8,8"));
    EXPECT_EQ(numbers(inBook2), QStringLiteral("2,1/8,8|2,1/8,8"));
    // In the right year and school but without a line: its semester-A pair is cleared and nothing
    // is written back, while the semester-B pair stays.
    EXPECT_EQ(numbers(notInBook), QStringLiteral("0,0/8,8|0,0/8,8"));
    for (const qint64 untouched : {deleted, otherSchool, otherYear})
        EXPECT_EQ(numbers(untouched), QStringLiteral("9,9/8,8|9,9/8,8")) << untouched;
}

TEST_F(BookRestore, TheBooksSemesterKindAndSchoolsDecideWhatIsCleared)
{
    // Only one pair may change, the one of the book's semester. A supplementary book (child)
    // writes its lines and clears nothing. The last two cases clear school 2 as well, one through
    // schoolsAll and the other through a short order of -1, although its row names school 1.
    const struct {
        const char *what;
        QString semester;
        bool child, schoolsAll;
        qint32 school;
        Variant shortOrder;
        const char *inBook, *sameSchool, *otherSchool;
    } cases[] = {
        {"semester B", QStringLiteral("B"), false, false, 1, Variant(1), "9,9/1,1|9,9/1,1", "9,9/0,0|9,9/0,0", "9,9/8,8|9,9/8,8"},
        {"supplementary", QStringLiteral("A"), true, false, 1, Variant(1), "1,1/8,8|1,1/8,8", "9,9/8,8|9,9/8,8", "9,9/8,8|9,9/8,8"},
        {"all schools archived under school 2", QStringLiteral("A"), false, true, 0, Variant(2), "1,1/8,8|1,1/8,8", "0,0/8,8|0,0/8,8",
         "0,0/8,8|0,0/8,8"},
        {"an older row of all schools", QStringLiteral("A"), false, false, 1, Variant(-1), "1,1/8,8|1,1/8,8", "0,0/8,8|0,0/8,8",
         "0,0/8,8|0,0/8,8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves just the three enrolments of the current case. The tables of earlier books are
        // not dropped here, only their rows in REGIST.
        exec(branch(), QStringLiteral("DELETE FROM M_ETHSIA"));
        exec(branch(), QStringLiteral("DELETE FROM M_IST"));
        exec(State().RegistryBookDBPath, QStringLiteral("DELETE FROM REGIST"));
        const qint64 inBook = enrol(QStringLiteral("2024-2025"), 1);
        const qint64 sameSchool = enrol(QStringLiteral("2024-2025"), 1);
        const qint64 otherSchool = enrol(QStringLiteral("2024-2025"), 2);
        ArchivedBookRow b;
        // The index of the case becomes the seconds of the name, so the cases do not share a
        // table: the first is 001B-2025/02/01-10:00:00 and the last 001A-2025/02/01-10:00:03.
        b.table = QStringLiteral("001%1-2025/02/01-10:00:%2").arg(c.semester).arg(int(&c - cases), 2, 10, QLatin1Char('0'));
        b.semester = c.semester;
        b.child = c.child;
        b.schoolsAll = c.schoolsAll;
        b.school = c.school;
        b.shortOrder = c.shortOrder;
        b.lines = {{Variant(inBook), 1, 1}};
        addBook(b);
        ASSERT_EQ(BookNumbersRestore(b.table).status, BookRestoreStatus::Restored);
        EXPECT_EQ(numbers(inBook), QString::fromLatin1(c.inBook));
        EXPECT_EQ(numbers(sameSchool), QString::fromLatin1(c.sameSchool));
        EXPECT_EQ(numbers(otherSchool), QString::fromLatin1(c.otherSchool));
    }
}

TEST_F(BookRestore, ABookThatCannotBeReadChangesNothing)
{
    const qint64 instance = enrol(QStringLiteral("2024-2025"), 1);
    ArchivedBookRow b;
    b.lines = {{Variant(instance), 1, 1}};
    addBook(b);
    const QString reg = State().RegistryBookDBPath;
    // Three rows are added by hand, each lacking one thing: a usable name, the table itself, and
    // the end of the period. The bracket in this name would close the [ ] that table names with
    // slashes and colons need, so it must be refused before it reaches a statement.
    exec(reg, QStringLiteral("INSERT INTO REGIST (ID, TableName, Semester, \"To\") VALUES (2, 'x]; DROP TABLE REGIST; --', 'A', '2025-01-31')"));
    exec(reg, QStringLiteral("INSERT INTO REGIST (ID, TableName, Semester, \"To\") VALUES (3, '001A-2025/03/01-10:00:00', 'A', '2025-01-31')"));
    exec(reg, QStringLiteral("INSERT INTO REGIST (ID, TableName, Semester) VALUES (4, '001A-2025/03/02-10:00:00', 'A')"));
    exec(reg, QStringLiteral("CREATE TABLE [001A-2025/03/02-10:00:00] (INSTANCE_ID DOUBLE, AM INTEGER, AA INTEGER)"));
    const QStringList before = allNumbers();
    const struct {
        const char *name;
        BookRestoreStatus status;
    } cases[] = {{"001A-2030/01/01-10:00:00", BookRestoreStatus::BookMissing},
                 {"x]; DROP TABLE REGIST; --", BookRestoreStatus::InvalidName},
                 {"001A-2025/03/01-10:00:00", BookRestoreStatus::TableMissing},
                 {"001A-2025/03/02-10:00:00", BookRestoreStatus::NoPeriodEnd}};
    for (const auto &c : cases)
        EXPECT_EQ(BookNumbersRestore(QString::fromUtf8(c.name)).status, c.status) << c.name;
    EXPECT_EQ(allNumbers(), before);
    // One row from addBook and the three added above: the DROP inside the name was not run.
    EXPECT_EQ(scalar(reg, QStringLiteral("SELECT count(*) FROM REGIST")), Variant(4));

    // a failure after the clearing or after the lines leaves nothing
    for (int k = 1; k <= 2; ++k) {
        // The hook is called with 1 after the clearing and with 2 after the lines. The error it
        // throws leaves BookNumbersRestore as an exception, not as a status, and the snapshot
        // shows that the steps already done were undone.
        SetBookRestoreStepHook([k](int step) {
            if (step == k)
                throw platform::Error(3000, QStringLiteral("failed on purpose"));
        });
        EXPECT_EQ(testsupport::errorOf([&] { BookNumbersRestore(b.table); }), 3000);
        EXPECT_EQ(allNumbers(), before);
    }
}

// Run only in the child process of the next test: restores the book and waits inside the
// transaction, after the clearing, for a line (or to be killed).
TEST(BookRestoreChild, DISABLED_RestoreAndWaitAfterTheClearing)
{
    // The child is a process of its own and shares no State() with the parent, so the data folder
    // comes through the environment and the start of the school year is set again.
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    State().SchoolYearStart = Variant(QDate(2024, 9, 1));
    SetBookRestoreStepHook([](int step) {
        if (step != 1)
            return;
        // std::endl flushes the line, which the parent waits for while this process blocks in
        // getline with the transaction open.
        std::cout << "inside " << step << std::endl;
        std::string line;
        std::getline(std::cin, line);
    });
    const int status = int(BookNumbersRestore(qEnvironmentVariable("VARTO_CHILD_TABLE")).status);
    std::cout << "status " << status << std::endl;
}

TEST_F(BookRestore, AProgramKilledMidwayLeavesNothingAndAnotherWaitsForIt)
{
    const qint64 inBook = enrol(QStringLiteral("2024-2025"), 1);
    const qint64 other = enrol(QStringLiteral("2024-2025"), 1);
    ArchivedBookRow b;
    b.lines = {{Variant(inBook), 4, 2}};
    addBook(b);
    const QStringList before = allNumbers();
    const QMap<QString, QString> env{{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath},
                                     {QStringLiteral("VARTO_CHILD_TABLE"), b.table}};
    // The setter hands back the timings in force, so this call with default values serves to read
    // them. The guard below puts them back even when a failed ASSERT leaves the test early.
    const DbAccessTimings timings = SetDbAccessTimings(DbAccessTimings{});
    struct Restore {
        DbAccessTimings saved;
        ~Restore() { SetDbAccessTimings(saved); }
    } restore{timings};
    DbAccessTimings shortWait = timings;
    // A wait of 300 ms makes the parent give up quickly. The child does not get this value, as it
    // is set in this process only.
    shortWait.busyTimeoutMs = 300;
    SetDbAccessTimings(shortWait);
    {
        testsupport::ChildTest child(QStringLiteral("BookRestoreChild.DISABLED_RestoreAndWaitAfterTheClearing"), env);
        // Without this wait the parent could start its restore before the child holds the
        // transaction and would then succeed instead of being Busy.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("inside "))) << child.output().toStdString();
        // the enrolments held beyond the wait: this program gives up and writes nothing
        EXPECT_EQ(BookNumbersRestore(b.table).status, BookRestoreStatus::Busy);
        child.kill();
    }
    // The child died after the clearing but before the commit, so the cleared numbers must not be
    // seen by anyone who opens the database afterwards.
    EXPECT_EQ(allNumbers(), before);
    {
        testsupport::ChildTest child(QStringLiteral("BookRestoreChild.DISABLED_RestoreAndWaitAfterTheClearing"), env);
        ASSERT_TRUE(child.waitForLine(QStringLiteral("inside "))) << child.output().toStdString();
        // Any line would do, since the child only reads it and goes on. The restore then ends
        // normally, which also shows that the killed process left no lock behind.
        child.writeLine(QStringLiteral("go on"));
        EXPECT_TRUE(child.waitForLine(QStringLiteral("status 0"))) << child.output().toStdString();
        EXPECT_TRUE(child.finish());
    }
    EXPECT_EQ(numbers(inBook), QStringLiteral("4,2/8,8|4,2/8,8"));
    EXPECT_EQ(numbers(other), QStringLiteral("0,0/8,8|0,0/8,8"));
}
