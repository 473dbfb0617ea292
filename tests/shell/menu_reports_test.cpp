// The reports of the main menu: the exam lists over a period and the income forecast, read back
// from the PDF of what the viewer shows.
#include "shell/menu_reports.h"

#include "../core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "platform/base/dates.h"
#include "platform/os/clock.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "platform/ui/pointer.h"
#include "shell/frmCRView.h"
#include "support/scripted_prompts.h"
#include "support/viewer_capture.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace varto;
using platform::Variant;

namespace {

// Each test gets its own fixture object: prompts_ hands out the queued input-box answers in order,
// clock_ holds the time still, and caption_ keeps what the last shown viewer was called. A test
// queues its answers first, runs a report through throughViewer, then checks the returned text.
class MenuReports : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it has to call it; State() is only touched
        // after that.
        CoreStateTest::SetUp();
        State().setPreparedFolders();
    }
    // Runs the procedure; when the viewer shows, notes its caption, writes what it shows to a PDF
    // and closes it. The PDF's text, or "" when no viewer showed.
    QString throughViewer(const std::function<void()> &procedure)
    {
        // Calls within one test share this file name, so each call reads its text before
        // returning.
        const QString pdf = path(QStringLiteral("shown.pdf"));
        if (!testsupport::viewerCapture(procedure, pdf, &caption_))
            return QString();
        QProcess p;
        // -layout keeps the cells of a report row on one text line, which the forecast test needs
        // to compare whole rows; the last "-" sends the text to standard output. The pdftotext
        // tool must be on the PATH.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Adds one enrolment and, if needed, its student. The exam date is ISO text such as
    // 2024-06-10, while the reports show it as 10/06/2024.
    void student(int agm, const char *surname, const char *name, int enrolment, const char *kind, const char *lesson,
                 const char *examDate)
    {
        // OR IGNORE skips a student row that clashes with a unique key instead of failing the
        // test.
        exec(branch_, QStringLiteral("INSERT OR IGNORE INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, ?, ?)"),
             {Variant(agm), Variant(QString::fromUtf8(surname)), Variant(QString::fromUtf8(name)),
              Variant(QString::fromUtf8(surname))});
        exec(branch_,
             QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, XARAKTHRAS, MAUHMA, TAJH, SCHOOL_ID, HMEJ, EDITED) "
                            "VALUES (?, ?, ?, ?, 'Β', 1, ?, 1)"),
             {Variant(enrolment), Variant(agm), Variant(QString::fromUtf8(kind)), Variant(QString::fromUtf8(lesson)),
              Variant(QString::fromLatin1(examDate))});
        // Only this kind also gets an M_IST row with the exam date. The comparison is on UTF-8
        // bytes, so the literal must be the same Greek letter the tests pass; a Latin look-alike
        // would not match.
        if (QByteArray(kind) == "Ε")
            exec(branch_, QStringLiteral("INSERT INTO M_IST (ETHSIA_ID, HMEJ) VALUES (?, ?)"),
                 {Variant(enrolment), Variant(QString::fromLatin1(examDate))});
    }

    testsupport::ScriptedPrompts prompts_;
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2024, 7, 2), QTime(10, 0))};
    QString caption_;
};

TEST_F(MenuReports, ThePeriodIsAskedAsTypedAndBoundAsIsoDates)
{
    // Answers are taken in the order they are queued: the start of the period, then its end.
    prompts_.input(QStringLiteral("01/09/2023")).input(QStringLiteral("30/06/2024"));
    const auto period = ExamListPeriodAsk(kMsgExamListSpecialTitle);
    ASSERT_TRUE(period);
    EXPECT_EQ(prompts_.texts(), (QStringList{GetMessage(kMsgExamStartPrompt), GetMessage(kMsgExamEndPrompt)}));
    EXPECT_EQ(ExamListPeriodText(*period), QStringLiteral("από: 01/09/2023 μέχρι και: 30/06/2024"));
    // The two parameters follow the order of the boxes, start before end, and the expected texts
    // carry no time part.
    const BoundSql sql = ExamListSql(kSqlExamListSpecial, *period);
    ASSERT_EQ(sql.params.size(), 2);
    EXPECT_EQ(platform::isoDateTimeText(sql.params[0].toDateTime()), QStringLiteral("2023-09-01"));
    EXPECT_EQ(platform::isoDateTimeText(sql.params[1].toDateTime()), QStringLiteral("2024-06-30"));

    // A cancelled or wrong first box asks nothing more; a wrong second one ends it too.
    for (const char *typed : {"", "31/02/2024", "αύριο"}) {
        // Clearing resets the count, so the 1 expected below belongs to this round alone. The
        // typed values cover a cancelled box, a day that does not exist and a word that is no
        // date.
        prompts_.clear();
        if (*typed)
            prompts_.input(QString::fromUtf8(typed));
        else
            prompts_.cancelInput();
        EXPECT_FALSE(ExamListPeriodAsk(kMsgExamListGeneralTitle));
        EXPECT_EQ(prompts_.count(), 1) << typed;
    }
    prompts_.clear();
    // The start without leading zeros is accepted, as the second box does get asked; that one is
    // cancelled here.
    prompts_.input(QStringLiteral("1/9/2023")).cancelInput();
    EXPECT_FALSE(ExamListPeriodAsk(kMsgExamListGeneralTitle));
    EXPECT_EQ(prompts_.count(), 2);
}

TEST_F(MenuReports, TheSpecialLessonsListShowsTheExaminedOfThePeriod)
{
    // Each row tests one condition: the first lies inside the period, the second exactly on its
    // first day, the third one day past its end, and the fourth is of the other kind.
    student(15, "Παπαδάκης", "Νίκος", 1, "Ε", "Πιάνο", "2024-06-10");
    student(16, "Αλεξίου", "Μαρία", 2, "Ε", "Βιολί", "2023-09-01");
    student(17, "Ζαχαρίου", "Ελένη", 3, "Ε", "Κιθάρα", "2024-07-01");  // after the period
    student(18, "Γεωργίου", "Άννα", 4, "Υ", "Θεωρία", "2024-06-10");  // a general lesson
    prompts_.input(QStringLiteral("01/09/2023")).input(QStringLiteral("30/06/2024"));
    const QString text = throughViewer([] { ExamListSpecialPrint(); });
    EXPECT_EQ(caption_, GetMessage(kMsgExamListSpecialTitle));
    EXPECT_TRUE(text.contains(GetMessage(kMsgExamListSpecialTitle))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("από: 01/09/2023 μέχρι και: 30/06/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Παπαδάκης Νίκος")));
    EXPECT_TRUE(text.contains(QStringLiteral("10/06/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Μαρία")));
    // Αλεξίου was inserted second, so insertion order would fail here. The two contains checks
    // must stay, because indexOf gives -1 for a missing name and would satisfy the comparison.
    EXPECT_LT(text.indexOf(QStringLiteral("Αλεξίου")), text.indexOf(QStringLiteral("Παπαδάκης")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ζαχαρίου")));
    EXPECT_FALSE(text.contains(QStringLiteral("Γεωργίου")));
    // The mouse pointer must be back to normal once the report procedure has ended.
    EXPECT_EQ(platform::ui::screenPointer(), platform::ui::kPointerDefault);
}

TEST_F(MenuReports, TheGeneralLessonsListAndAnEmptyOneStillOpenTheViewer)
{
    student(18, "Γεωργίου", "Άννα", 4, "Υ", "Θεωρία", "2024-06-10");
    prompts_.input(QStringLiteral("01/09/2023")).input(QStringLiteral("30/06/2024"));
    QString text = throughViewer([] { ExamListGeneralPrint(); });
    EXPECT_EQ(caption_, GetMessage(kMsgExamListGeneralTitle));
    EXPECT_TRUE(text.contains(QStringLiteral("Γεωργίου Άννα")));
    EXPECT_TRUE(text.contains(QStringLiteral("Θεωρία")));

    // No exam falls in this period. The viewer must still open with the heading and no rows; the
    // caption is the same as in the first run, so the new period in the text is what tells the two
    // runs apart.
    prompts_.input(QStringLiteral("01/09/2020")).input(QStringLiteral("30/06/2021"));
    text = throughViewer([] { ExamListGeneralPrint(); });
    EXPECT_EQ(caption_, GetMessage(kMsgExamListGeneralTitle));
    EXPECT_TRUE(text.contains(QStringLiteral("από: 01/09/2020 μέχρι και: 30/06/2021")));
    EXPECT_FALSE(text.contains(QStringLiteral("Γεωργίου")));

    prompts_.clear();
    prompts_.cancelInput();
    // Cancelling the first box ends the procedure before the viewer, so throughViewer returns an
    // empty string.
    EXPECT_EQ(throughViewer([] { ExamListGeneralPrint(); }), QString());
}

TEST_F(MenuReports, TheForecastShowsTheChargesInTheOrderTheSettingNames)
{
    // The values give a different order for each sort: by reason Α, Β, Γ; by date Γ, Β, Α; by the
    // order column Γ, Α, Β, which is also the insertion order. A report that ignored the setting
    // would therefore be noticed.
    const struct {
        const char *reason;
        const char *date;
        double charge, paid;
        int order;
    } charges[] = {{"Γ δόση", "2024-10-01", 120, 20, 1}, {"Α δόση", "2024-12-01", 80.5, 0, 2}, {"Β δόση", "2024-11-01", 60, 60, 3}};
    for (const auto &c : charges)
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AITIA, HMER_XRE, XREVSH, PISTVSH, DEBTORDER) VALUES (?, ?, ?, ?, ?)"),
             {Variant(QString::fromUtf8(c.reason)), Variant(QString::fromLatin1(c.date)), Variant(c.charge), Variant(c.paid),
              Variant(c.order)});
    // A deleted charge dated among the others: it must not be listed, and its 999 would spoil the
    // total.
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AITIA, HMER_XRE, XREVSH, DELETED) VALUES ('Σβησμένη', '2024-10-05', 999, 1)"));

    // Picks the charge rows out of the page text and squeezes runs of spaces to one, so column
    // widths do not matter.
    const auto lines = [](const QString &text) {
        QStringList found;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral(" δόση")))
                found << line.simplified();
        return found;
    };
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'AITIA' WHERE LINE_NAME = 'FormEstimateOrder'"));
    QString text = throughViewer([] { IncomeForecastPrint(); });
    EXPECT_EQ(caption_, QStringLiteral("Πρόβλεψη Εσόδων"));
    // Each amount is the charge less what was paid: 120 - 20 gives 100,00, and 60 - 60 gives 0,00,
    // so a fully paid charge is still listed.
    EXPECT_EQ(lines(text), (QStringList{QStringLiteral("01/12/2024 Α δόση 80,50"), QStringLiteral("01/11/2024 Β δόση 0,00"),
                                        QStringLiteral("01/10/2024 Γ δόση 100,00")}))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Σβησμένη")));
    // The total of the open amounts: 80,50 + 0,00 + 100,00.
    EXPECT_TRUE(text.contains(QStringLiteral("180,50")));

    // A change of the setting shows at the next forecast.
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'HMER_XRE' WHERE LINE_NAME = 'FormEstimateOrder'"));
    text = throughViewer([] { IncomeForecastPrint(); });
    EXPECT_EQ(lines(text), (QStringList{QStringLiteral("01/10/2024 Γ δόση 100,00"), QStringLiteral("01/11/2024 Β δόση 0,00"),
                                        QStringLiteral("01/12/2024 Α δόση 80,50")}));
}

}  // namespace
