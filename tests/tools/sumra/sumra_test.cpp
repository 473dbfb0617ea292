/*
 * Drives the statistics window, its printing and its day labels against temporary databases, with
 * message boxes answered from a queue and print jobs collected as PDF files in a folder of the
 * test. The window tests open the form on a database path and compare the text box with the list
 * beside it. Printed pages are turned back into text by pdftotext, which has to be installed for
 * those checks. One test starts the built program as a separate process and reads its messages
 * from a transcript file, because the in-process prompt queue cannot reach it.
 */
#include "tools/dbtools/sumra/frmMain.h"
#include "tools/dbtools/sumra/sumra.h"

#include "platform/db/data_source.h"
#include "platform/report/printer.h"
#include "platform/ui/script_file.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace sumra;
using platform::ui::Answer;
using testsupport::ScriptedPrompts;

namespace {

QString pdfText(const QString &file)
{
    QProcess p;
    // The final "-" sends the text to standard output. A tool that cannot start gives an empty
    // string, so the checks that expect some text are the ones that notice it.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Sumra : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        platform::report::setPdfFolder(path(QStringLiteral("pdf")));
        QDir().mkpath(path(QStringLiteral("pdf")));
    }
    void TearDown() override
    {
        // The folder is set through a free function and outlives the fixture object, so it is
        // taken back here before the next test runs.
        platform::report::setPdfFolder(QString());
        DbTest::TearDown();
    }

    // A branch database, in a folder with a blank in its name, with the statistics of the first
    // three days of March 2024 (stored out of order).
    QString branchWithThreeDays()
    {
        const QString db = makeModelDb(QStringLiteral("P001"), QStringLiteral("Σχολή Α/P001.MDB"));
        // Day 3 goes in first and day 2 last, so neither storage order nor the last row added
        // gives the right answer: the window has to sort by date to open on 3 March.
        for (int day : {3, 1, 2})
            exec(db, QStringLiteral("INSERT INTO SINFO (Date, text) VALUES (?, ?)"),
                 {QDateTime(QDate(2024, 3, day), QTime(21, 15)), dayText(day)});
        return db;
    }
    static QString dayText(int day)
    {
        // The first arg fills %1 and the second %2, so day 3 gives "03/03/2024" and the figure 21.
        // The fixed leading zero limits this to days 1 to 9.
        return QStringLiteral("0%1/03/2024 - 21:15:00\r\n----------------------------------------\r\n"
                              "ΠΙΑΝΟ...................................  %2")
            .arg(day)
            .arg(day * 7);
    }

    // Looked up by name because the grid's model also holds columns that the window hides.
    static int dateColumn(const frmMain &form) { return form.Data1->fieldIndex(QStringLiteral("DATE")); }
    static QStringList listedDays(const frmMain &form)
    {
        QStringList days;
        // Reads through the grid's own model, so the result is the display text, such as
        // "2024-(01/03)", and not the stored date.
        const QAbstractItemModel *m = form.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            days.append(m->index(r, dateColumn(form)).data().toString());
        return days;
    }
    QStringList pdfFiles() const
    {
        QStringList files;
        // Sorting by time puts the newest first and Reversed turns that round, so at(0) is the
        // oldest print and at(1) the one after it.
        for (const QString &f : QDir(path(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}, QDir::Files,
                                                                             QDir::Time | QDir::Reversed))
            files.append(QDir(path(QStringLiteral("pdf"))).filePath(f));
        return files;
    }
};

TEST_F(Sumra, OpensOnTheLatestDayAndListsTheDays)
{
    frmMain form(branchWithThreeDays());
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Στατιστικά"));
    EXPECT_TRUE(form.Data1->database().isReadOnly());
    // The text box gives back its line breaks as a bare line feed, so the stored CR LF pairs are
    // converted before comparing.
    EXPECT_EQ(form.Text1->toPlainText(), dayText(3).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(form.Text1->isReadOnly());
    EXPECT_TRUE(form.Text1->font().bold());
    EXPECT_EQ(form.Text1->font().pointSizeF(), 7.5);
    EXPECT_TRUE(QFontInfo(form.Text1->font()).fixedPitch());
    EXPECT_EQ(listedDays(form),
              (QStringList{QStringLiteral("2024-(01/03)"), QStringLiteral("2024-(02/03)"), QStringLiteral("2024-(03/03)")}));
    EXPECT_EQ(form.DBGrid1->model()->headerData(dateColumn(form), Qt::Horizontal).toString(), QStringLiteral("Ημερομηνία"));
    // A column must be hidden exactly when it is not the date column; the streamed number tells
    // which one broke the rule.
    for (int c = 0; c < form.DBGrid1->model()->columnCount(); ++c)
        EXPECT_EQ(form.DBGrid1->isColumnHidden(c), c != dateColumn(form)) << c;
    // Three days fill rows 0 to 2 in date order, so the latest day is row 2.
    EXPECT_EQ(form.DBGrid1->currentIndex().row(), 2);
    EXPECT_EQ(form.cmdPrint->toolTip(), QStringLiteral("Τυπώνει το κείμενο"));
    testsupport::saveTestPicture(&form, QStringLiteral("SUMRA_frmMain"));

    // Moving in the list shows that day's text; the list is read only.
    form.DBGrid1->setFocus();
    // Goes from row 2 to row 1, which is 2 March. The data source's current row and the text must
    // both follow the list.
    QTest::keyClick(form.DBGrid1, Qt::Key_Up);
    EXPECT_EQ(form.Data1->currentRow(), 1);
    EXPECT_TRUE(form.Text1->toPlainText().startsWith(QStringLiteral("02/03/2024")));
    EXPECT_EQ(form.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The text fills the height; the list keeps to the right edge.
    form.resize(form.width() + 100, form.height() + 80);
    EXPECT_EQ(form.Text1->height(), form.height());
    // QRect::right() is left + width - 1, so a list flush with the edge ends at the form's width
    // less one.
    EXPECT_EQ(form.DBGrid1->geometry().right(), form.width() - 1);
    EXPECT_EQ(form.DBGrid1->height(), form.height());
}

TEST_F(Sumra, EachPrintIsAJobOfItsOwnAndNoPrintsNothing)
{
    const testsupport::FakePrinters none({});
    frmMain form(branchWithThreeDays());
    form.show();
    ScriptedPrompts prompts;
    // The answer has to be queued before the click, since the question is asked and answered
    // inside it.
    prompts.answer(Answer::No);
    form.cmdPrint->click();
    ASSERT_EQ(prompts.count(), 1);
    const platform::ui::MessageRequest &asked = prompts.messages().at(0).request;
    EXPECT_EQ(asked.text, QStringLiteral("Να τυπώσω το κείμενο;"));
    EXPECT_EQ(asked.title, QStringLiteral("Εκτύπωση"));
    EXPECT_EQ(asked.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(asked.icon, platform::ui::Icon::Question);
    EXPECT_TRUE(pdfFiles().isEmpty());

    prompts.answer(Answer::Yes);
    form.cmdPrint->click();
    ASSERT_EQ(pdfFiles().size(), 1);  // out at once, not when the program ends
    // Row 0 is 1 March. The next print must take the day now shown, not the one the window opened
    // on.
    form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, dateColumn(form)));
    prompts.answer(Answer::Yes);
    form.cmdPrint->click();
    const QStringList files = pdfFiles();
    ASSERT_EQ(files.size(), 2);
    const QString first = pdfText(files.at(0));
    const QString second = pdfText(files.at(1));
    EXPECT_TRUE(first.contains(QStringLiteral("03/03/2024 - 21:15:00"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("ΠΙΑΝΟ")));
    // Each file must lack the other's day; a second print that repeated the first job's pages
    // would fail here.
    EXPECT_FALSE(first.contains(QStringLiteral("01/03/2024")));
    EXPECT_TRUE(second.contains(QStringLiteral("01/03/2024 - 21:15:00"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("03/03/2024")));
}

TEST_F(Sumra, ALongTextGoesOnToTheNextPage)
{
    const testsupport::FakePrinters none({});
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines.append(QStringLiteral("ΜΑΘΗΜΑ %1").arg(i));
    ASSERT_TRUE(StatisticsTextPrint(lines.join(QStringLiteral("\r\n")), QStringLiteral("DejaVu Sans Mono"), true));
    const QString text = pdfText(platform::report::Printer::current().lastOutputFile());
    EXPECT_GE(text.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("ΜΑΘΗΜΑ 150")));
}

TEST_F(Sumra, NoStatisticsShowAnEmptyTextAndList)
{
    // The statistics table exists here but has no rows, which must not count as an error.
    frmMain form(makeModelDb(QStringLiteral("P001")));
    form.show();
    EXPECT_EQ(form.Text1->toPlainText(), QString());
    EXPECT_TRUE(listedDays(form).isEmpty());
}

TEST_F(Sumra, APathThatIsNoBranchDatabaseShowsTheErrorAndNothingElse)
{
    const QString common = makeModelDb(QStringLiteral("COMMON"));
    const QString text = writeFile(QStringLiteral("notes.txt"), "no database");
    // Four ways to be wrong: no path, a missing file, a file that is no database, and a sound
    // database of another kind.
    for (const QString &line : {QString(), path(QStringLiteral("none.MDB")), text, common}) {
        // A new queue for each path keeps the count at one message for construction and show
        // together.
        ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        frmMain form(line);
        form.show();
        ASSERT_EQ(prompts.count(), 1) << line.toStdString();
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Παρουσιάστηκε σφάλμα "))) << prompts.lastText().toStdString();
        EXPECT_EQ(form.Text1->toPlainText(), QString());
        EXPECT_EQ(form.DBGrid1->model()->rowCount(), 0);
    }
}

// The program itself takes its whole command line as the path, blanks included, and says when
// there is no database there.
TEST_F(Sumra, TheProgramReadsItsWholeCommandLineAsThePath)
{
    const QString script = writeFile(QStringLiteral("script.txt"), "answer 1\n");
    const QProcessEnvironment env = testsupport::SideProgramEnvironment(programFolder(), script);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SUMRA")),
            {path(QStringLiteral("Σχολή")), QStringLiteral("Α/P001.MDB")});
    ASSERT_TRUE(p.waitForStarted());
    QString shown;
    // Polls the transcript for up to 300 x 50 ms, about 15 seconds, and stops as soon as something
    // is written.
    for (int i = 0; i < 300 && shown.isEmpty(); ++i) {
        QTest::qWait(50);
        shown = QString::fromUtf8(readFile(platform::ui::scriptTranscriptPath(script)));
    }
    p.kill();  // the window stays open, empty, until the operator closes it
    p.waitForFinished(5000);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("message\t1\tΠαρουσιάστηκε σφάλμα 3044 : "))) << shown.toStdString();
    // The quoted full path in the message proves that both arguments were joined with the blank
    // between them.
    EXPECT_TRUE(shown.contains(QLatin1Char('\'') + path(QStringLiteral("Σχολή Α/P001.MDB")) + QLatin1Char('\'')));
}

TEST(SumraDays, ShowTheYearThenDayAndMonth)
{
    using platform::Variant;
    // The time of day is dropped, even one minute before midnight. A date held as text is accepted
    // too, while Null and text that is no date give an empty label.
    EXPECT_EQ(SinfoDayText(Variant(QDateTime(QDate(2024, 3, 1), QTime(23, 59)))), QStringLiteral("2024-(01/03)"));
    EXPECT_EQ(SinfoDayText(Variant(QStringLiteral("2023-12-31"))), QStringLiteral("2023-(31/12)"));
    EXPECT_EQ(SinfoDayText(Variant::null()), QString());
    EXPECT_EQ(SinfoDayText(Variant(QStringLiteral("χθες"))), QString());
}

}  // namespace
