// The absences log: its query and orders, the window, the printed log grouped as chosen without
// writing anything, and the presences window for all students.

#include "prints_fixture.h"

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "lib/db_access.h"
#include "shell/main_commands.h"
#include "students/frmS_Presents.h"
#include "support/test_pictures.h"
#include "teachers/absences_log.h"
#include "teachers/frmR_Absences.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace teachertest {
namespace {

// Six absences around March 2024: 1, 2 and 3 belong in the log of that month, 4 lies in it but is
// deleted, and 5 and 6 fall one day outside either end (29 February, as 2024 is a leap year).
// Number 3 sits on the last day, so it also shows that the end of the period is included.
class AbsencesLog : public TeacherPrintsTest {
protected:
    void SetUp() override
    {
        TeacherPrintsTest::SetUp();
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES "
                                      "(1, 'Αβραμίδης', 'Πέτρος', 'ΑΒΡΑΜΙΔΗΣ'), (2, 'Βασιλείου', 'Άννα', 'ΒΑΣΙΛΕΙΟΥ')"));
        exec(branch(), QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, SCHOOL_ID) VALUES (5, 'Πιάνο', 1)"));
        teacher_ = addTeacher(QStringLiteral("Καλός"), QStringLiteral("Γιάννης"));
        // id, student, teacher, day, deleted
        absence(1, 1, teacher_, "2024-03-05", false);
        absence(2, 2, teacher_, "2024-03-01", false);
        absence(3, 1, 999, "2024-03-31", false);  // a teacher no longer in the cards
        absence(4, 2, teacher_, "2024-03-07", true);
        absence(5, 1, teacher_, "2024-04-01", false);
        absence(6, 2, teacher_, "2024-02-29", false);
        // The card changed after the absences were written.
        exec(branch(), QStringLiteral("UPDATE K_MASTER SET EPVNYMO = 'Καλλής', EPVNYMO_INDEX = 'ΚΑΛΛΗΣ'"));
    }

    // Writes the names of student and teacher as text into the row, as they stood at that time, so
    // a later change of the card leaves them alone. Teacher 999 has no card at all. The comment
    // carries the row's id, which lets a printed log be searched for one particular absence.
    static void absence(int id, int agm, qint32 teacher, const char *day, bool deleted)
    {
        const QString student = agm == 1 ? QStringLiteral("Αβραμίδης Πέτρος") : QStringLiteral("Βασιλείου Άννα");
        const QString name = teacher == 999 ? QStringLiteral("Χωρίς διδάσκοντα") : QStringLiteral("Καλός Γ. Γιάννης");
        exec(branch(), QStringLiteral("INSERT INTO ABSENCES (ID, AGM, LESSON_ID, TEACHER_ID, DateTime, STUDENT, TEACHER, COMMENTS, "
                                      "GROUPON, DELETED) VALUES (?, ?, 5, ?, ?, ?, ?, ?, 'παλιά ομάδα', ?)"),
             {qint64(id), qint64(agm), qint64(teacher), QString::fromLatin1(day), student, name,
              QStringLiteral("σχόλιο ") + QString::number(id), deleted});
    }

    // Every ABSENCES row with every field, to see that nothing changed.
    static QString absencesRows()
    {
        return scalar(branch(), QStringLiteral("SELECT group_concat(ID || '|' || AGM || '|' || TEACHER_ID || '|' || DateTime || '|' || "
                                               "STUDENT || '|' || TEACHER || '|' || GROUPON || '|' || DELETED, ';') FROM ABSENCES"))
            .toString();
    }

    // Runs the log's query for March 2024 in the given order and turns each row into "id|name from
    // the teacher's card|grouping value". The position in the list shows the sorting, and the last
    // part comes from a different column for each order.
    static QStringList rows(AbsencesOrder order)
    {
        const BoundSql q = AbsencesLogSql(QDate(2024, 3, 1), QDate(2024, 3, 31), AbsencesSortList(order));
        platform::db::Database db = OpenDB(branch(), false, true);
        QStringList out;
        for (platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params); !rs.eof();
             rs.moveNext())
            out << rs.value(QStringLiteral("ID")).toString() + QLatin1Char('|') + rs.value(QStringLiteral("kOnoma")).toString() +
                       QLatin1Char('|') + rs.value(AbsencesGroupColumn(order)).toString();
        return out;
    }

    // The window as the office menu's entry opens it.
    static std::unique_ptr<frmR_Absences> window()
    {
        // The maker is looked up by the window's name, so the windows have to be registered first.
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmR_Absences"));
        EXPECT_TRUE(bool(maker));
        // The cast gives null if the name led to a window of another class, which the next check
        // reports.
        std::unique_ptr<frmR_Absences> w(dynamic_cast<frmR_Absences *>(maker(nullptr)));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Sets the period and the order but does not press the refresh button. The enum's value serves
    // as the row of the combo box, so both must list the orders in the same sequence.
    static void choose(frmR_Absences &w, AbsencesOrder order)
    {
        w.DTPicker1[0]->setDate(QDate(2024, 3, 1));
        w.DTPicker1[1]->setDate(QDate(2024, 3, 31));
        w.cmbSort->setCurrentIndex(int(order));
    }

    // Key of the one teacher card, set in SetUp(); tests use it to add further absences.
    qint32 teacher_ = 0;
};

// The teacher's name appears twice in a row on purpose: sorting by teacher goes by the card (now
// Καλλής), while the grouping value is the name written with the absence (still Καλός). Absence 3
// has no card, so its card name is empty and sorts first. Within one teacher or student the day
// decides: 2 (1 March) comes before 1 (5 March) under the same teacher.
TEST_F(AbsencesLog, ThePeriodsAbsencesInEachOrderWithTheirGroupingValues)
{
    const struct {
        AbsencesOrder order;
        QStringList expected;
    } cases[] = {
        // by the teacher's card (the missing teacher first, empty), the day, the student
        {AbsencesOrder::Teacher,
         {QStringLiteral("3||Χωρίς διδάσκοντα"), QStringLiteral("2|Καλλής Γιάννης|Καλός Γ. Γιάννης"),
          QStringLiteral("1|Καλλής Γιάννης|Καλός Γ. Γιάννης")}},
        {AbsencesOrder::Student,
         {QStringLiteral("1|Καλλής Γιάννης|Αβραμίδης Πέτρος"), QStringLiteral("3||Αβραμίδης Πέτρος"),
          QStringLiteral("2|Καλλής Γιάννης|Βασιλείου Άννα")}},
        {AbsencesOrder::Date,
         {QStringLiteral("2|Καλλής Γιάννης|2024/03/01"), QStringLiteral("1|Καλλής Γιάννης|2024/03/05"),
          QStringLiteral("3||2024/03/31")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows(c.order), c.expected) << int(c.order);
    EXPECT_EQ(AbsencesHeading(QDate(2024, 3, 1), QDate(2024, 3, 31), AbsencesOrder::Date),
              QStringLiteral("Απουσίες από 01/03/24 μέχρι και 31/03/24 Ομαδοποίηση: Κατά ημερομηνία"));
}

// Expects the fixture's today to be 15 March 2024. Absence 7 is added before the window is made,
// because the window already lists today's absences when it opens.
TEST_F(AbsencesLog, TheWindowOpensOnTodayInTeacherOrderAndShowsTheChosenPeriod)
{
    absence(7, 2, teacher_, "2024-03-15", false);  // today
    auto w = window();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Απουσιολόγιο"));
    EXPECT_EQ(w->DTPicker1[0]->date(), QDate(2024, 3, 15));
    EXPECT_EQ(w->DTPicker1[1]->date(), QDate(2024, 3, 15));
    EXPECT_EQ(w->cmbSort->currentText(), QStringLiteral("Κατά διδάσκοντα"));
    EXPECT_EQ(w->cmbSort->count(), 3);
    EXPECT_FALSE(w->cmbSort->isEditable());
    // Only absence 7 falls on the single day the window starts with.
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
    QStringList heads;
    const QHeaderView *header = w->DBGrid1->horizontalHeader();
    // Walks the columns from left to right as they are seen: logicalIndex() maps each visible
    // place to its column in the model, and hidden columns are left out.
    for (int v = 0; v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            heads << w->DBGrid1->model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(heads, QStringList({QStringLiteral("Καθηγητής"), QStringLiteral("Μαθητής"), QStringLiteral("Μάθημα"),
                                  QStringLiteral("Ημερομηνία"), QStringLiteral("Σχόλια")}));
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmR_Absences"));

    choose(*w, AbsencesOrder::Student);
    w->cmdRefresh->click();
    // Absences 1, 2 and 3 plus number 7 of this test. The assertion is fatal because the next line
    // reads the first row.
    ASSERT_EQ(w->DBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(w->Dt_Absences->value(0, QStringLiteral("mOnoma")).toString(), QStringLiteral("Αβραμίδης Πέτρος"));

    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// Prints straight after choosing, without a refresh, so the log has to follow the period and order
// set in the window. The rows are compared before and after, because the grouping must not be
// stored in the table.
TEST_F(AbsencesLog, PrintingGroupsAsChosenAndWritesNothing)
{
    const QString before = absencesRows();
    auto w = window();
    w->show();
    choose(*w, AbsencesOrder::Date);
    const QString text = throughViewer([&] { w->mnuPrintAbsences->trigger(); });
    EXPECT_EQ(caption_, QStringLiteral("Κατάλογος απουσιών"));
    EXPECT_TRUE(text.contains(QStringLiteral("Απουσίες από 01/03/24 μέχρι και 31/03/24 Ομαδοποίηση: Κατά ημερομηνία")))
        << text.toStdString();
    // The heading writes its dates as 01/03/24, so text of the form 2024/03/01 can only come from
    // the groups or rows, not from the heading.
    for (const char *day : {"2024/03/01", "2024/03/05", "2024/03/31"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(day))) << day;
    // Each absence is recognised by the id in its comment: 4 is the deleted one, 5 is dated 1
    // April.
    EXPECT_FALSE(text.contains(QStringLiteral("σχόλιο 4"))) << "deleted";
    EXPECT_FALSE(text.contains(QStringLiteral("σχόλιο 5"))) << "after the period";
    // The word boundary keeps a total such as 30 from passing as 3.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Σύνολο απουσιών:\\s+3\\b"))));
    EXPECT_EQ(absencesRows(), before);
}

// The second print runs inside the callback of the first, while that viewer is still open. If the
// two shared any stored grouping, the later choice would show up in the earlier log or the other
// way round.
TEST_F(AbsencesLog, TwoPrintsAtOnceEachKeepTheirOwnGrouping)
{
    const QString before = absencesRows();
    auto first = window();
    auto second = window();
    first->show();
    second->show();
    choose(*first, AbsencesOrder::Teacher);
    choose(*second, AbsencesOrder::Student);
    QString byStudent;
    // The second operator prints while the first one's log is still on the screen.
    const QString byTeacher = throughViewer([&] { first->mnuPrintAbsences->trigger(); }, QStringLiteral("first"),
                                            [&](frmCRView &) {
                                                byStudent = throughViewer([&] { second->mnuPrintAbsences->trigger(); },
                                                                          QStringLiteral("second"));
                                            });
    // By teacher: the groups are the names written with the absences, not the changed card.
    EXPECT_TRUE(byTeacher.contains(QStringLiteral("Ομαδοποίηση: Κατά διδάσκοντα")));
    // Anchored to the start of a line, where a group's name stands; a name in the middle of a
    // detail line would not match.
    EXPECT_TRUE(byTeacher.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*Καλός Γ\\. Γιάννης"))))
        << byTeacher.toStdString();
    EXPECT_TRUE(byTeacher.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*Χωρίς διδάσκοντα"))));
    // The name written with the absences is the grouping value of the teacher order only, so
    // finding it here would mean that the first window's grouping had leaked into this log.
    EXPECT_FALSE(byStudent.contains(QStringLiteral("Καλός Γ. Γιάννης"))) << byStudent.toStdString();
    EXPECT_TRUE(byStudent.contains(QStringLiteral("Ομαδοποίηση: Κατά σπουδαστή")));
    // The student's name has to fill a line by itself, as a group's heading does.
    EXPECT_TRUE(byStudent.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*Βασιλείου Άννα\\s*\\n"))));
    EXPECT_EQ(absencesRows(), before);
}

// First the operation is excluded for the user and the menu entry must answer with a refusal; then
// the exclusion is lifted and the window must open with all students chosen and the other option
// disabled.
TEST_F(AbsencesLog, PresencesOpenForAllStudentsOnlyWithTheRight)
{
    auto w = window();
    w->show();
    State().CurrentUserOperationsExcluded = QStringLiteral("31");
    // Scripted before the trigger, since a prompt without an answer fails the test.
    prompts_.answer(platform::ui::Answer::Ok);
    w->mnuPresents->trigger();
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("Δεν έχετε δικαίωμα"))) << prompts_.lastText().toStdString();

    State().CurrentUserOperationsExcluded.clear();
    bool shown = false, currentEnabled = true, allChosen = false;
    QTimer poll;
    poll.setInterval(10);
    // The presences window is modal, so trigger() does not return until it closes. The timer has
    // to be running beforehand: it fires inside the window's event loop, notes the state of the
    // options and then ends the window. The state is kept in local variables because the window is
    // finished by the time the checks run.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *p = dynamic_cast<frmS_Presents *>(QApplication::activeModalWidget());
        if (!p)
            return;
        poll.stop();
        shown = true;
        currentEnabled = p->Option1[0]->isEnabled();
        allChosen = p->Option1[1]->isChecked();
        p->cmdEnd->click();
    });
    poll.start();
    w->mnuPresents->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(currentEnabled);
    EXPECT_TRUE(allChosen);
}

}  // namespace
}  // namespace teachertest
