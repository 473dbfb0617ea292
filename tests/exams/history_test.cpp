// The student history: the year the window opens on, the two grids per year, which lines may be
// marked deleted, the delete, the checked cell edits with their logs, on a data folder made as the
// data-folder command makes it, the window driven offscreen.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/working_state.h"
#include "exams/frmS_History.h"
#include "exams/history.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::ui::Answer;

namespace {

// 15 March 2025: the school year 2024-2025.
const QDateTime kToday(QDate(2025, 3, 15), QTime(10, 0));

// Enrolment 30 of student 7 in "Ο'Νιλ" (a quote in the lesson name), running instance 5, last exam
// line 13. Its history: a registration of 2022-2023 (instance 4) with an exam (12), a deleted
// registration of 2023-2024, and the running registration of 2024-2025 (instance 5) with a
// deregistration line and two exams (13 the last, 14 an older one). Enrolment 31 has no line.
void historyAdd()
{
    Database db = Database::open(State().BranchDBPath);
    db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, SXOL_ETOS, INSTANCE, LASTISTID) "
                              "VALUES (30, 7, 'Ο''Νιλ', 1, '2024-2025', 5, 13), (31, 7, 'Βιολί', 1, '2024-2025', 6, 0)"));
    // Enrolment, student, lesson and class are the same for all lines; the nine placeholders
    // follow the order of the members of Line.
    const QString line = QStringLiteral(
        "INSERT INTO M_IST (M_IST_ID, ETHSIA_ID, AGM, INSTANCE, LINE_TYPE, WRITEN_FROM, MAUHMA, SXOL_ETOS, HMEG, HMEJ, TAJH, "
        "BAUMOS_A, DELETED) VALUES (?, 30, 7, ?, ?, ?, 'Ο''Νιλ', ?, ?, ?, 'Α', ?, ?)");
    struct Line {
        int id, instance, code;
        const char *from, *year, *hmeg, *hmej;
        Variant grade;
        int deleted;
    } lines[] = {{10, 4, 110, "Εγγραφή", "2022-2023", "2022-09-10", nullptr, Variant::null(), 0},
                 {12, 4, 210, "Εξέταση", "2022-2023", "2022-09-10", "2023-06-01", Variant(8.5), 0},
                 {11, 9, 120, "Εγγραφή", "2023-2024", "2023-09-10", nullptr, Variant::null(), 1},
                 {20, 5, 120, "Εγγραφή", "2024-2025", "2024-09-10", nullptr, Variant::null(), 0},
                 {21, 5, 310, "Διαγραφή", "2024-2025", "2024-09-10", nullptr, Variant::null(), 0},
                 {13, 5, 220, "Εξέταση", "2024-2025", "2024-09-10", "2025-02-01", Variant(9.0), 0},
                 {14, 5, 210, "Εξέταση", "2024-2025", "2024-09-10", "2024-12-01", Variant(7.0), 0}};
    // The registration and deregistration lines have no exam date, so their nullptr is bound as
    // null instead of being turned into text.
    for (const Line &l : lines)
        db.execute(line, {Variant(l.id), Variant(l.instance), Variant(l.code), Variant(QString::fromUtf8(l.from)),
                          Variant(QString::fromLatin1(l.year)), Variant(QString::fromLatin1(l.hmeg)),
                          l.hmej ? Variant(QString::fromLatin1(l.hmej)) : Variant::null(), l.grade, Variant(l.deleted)});
}

// Holds one window at a time. The tests act through its grids and buttons and then read the lines
// and the action log from the files, so a change that reached just the screen would be noticed.
class HistoryTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        // Added last, because the lines go into the branch file that State() names by then.
        historyAdd();
    }
    void TearDown() override
    {
        // The window goes before the base tear-down, while the working state is still in place.
        form_.reset();
        WorkingStateTest::TearDown();
    }

    // The lesson name is given with a plain quote, not doubled as in the SQL above. It stays the
    // same for enrolment 31, whose stored lesson differs, which does not matter as 31 has no
    // lines.
    static HistoryKeys keys(qint64 ethsiaId = 30)
    {
        return {Variant(7), ethsiaId, QStringLiteral("Ο'Νιλ")};
    }
    // The row handed to the window. INSTANCE 5 and LASTISTID 13 are what bar the running
    // registration and the last exam from deletion.
    static QMap<QString, Variant> enrolment(qint64 ethsiaId = 30)
    {
        return {{QStringLiteral("ETHSIA_ID"), Variant(ethsiaId)}, {QStringLiteral("AGM"), Variant(7)},
                {QStringLiteral("MAUHMA"), Variant(QStringLiteral("Ο'Νιλ"))}, {QStringLiteral("INSTANCE"), Variant(5)},
                {QStringLiteral("LASTISTID"), Variant(13)}};
    }
    // Opening again destroys the window before it, so a pointer from an earlier call must not be
    // used afterwards. The name passed with the enrolment appears in the window title.
    frmS_History *open(qint64 ethsiaId = 30)
    {
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmS_History"));
        EXPECT_TRUE(bool(maker));
        form_.reset(static_cast<frmS_History *>(maker(nullptr)));
        form_->setEnrolment(enrolment(ethsiaId), QStringLiteral("Παπαδόπουλος Νίκος"));
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return form_.get();
    }
    // Keeps the order of the source, so comparing the lists checks the sorting as well as the
    // content.
    static QList<qint64> ids(platform::db::DataSource *source)
    {
        QList<qint64> out;
        for (int r = 0; r < source->rowCount(); ++r)
            out.append(source->value(r, QStringLiteral("M_IST_ID")).toInt());
        return out;
    }
    // Makes the line the current one, which decides whether the grid's delete button shows. The
    // ASSERT leaves just this helper; the test itself goes on.
    static void choose(QTableView *grid, platform::db::DataSource *source, qint64 lineId)
    {
        const int row = int(ids(source).indexOf(lineId));
        ASSERT_GE(row, 0);
        grid->setCurrentIndex(grid->model()->index(row, source->fieldIndex(QStringLiteral("SXOL_ETOS"))));
    }
    // The row is looked up anew at each call, so the index is still right after a reload has moved
    // the lines.
    static QModelIndex cell(QTableView *grid, platform::db::DataSource *source, qint64 lineId, const char *field)
    {
        return grid->model()->index(int(ids(source).indexOf(lineId)), source->fieldIndex(QString::fromLatin1(field)));
    }
    static QStringList actions()
    {
        Database db = Database::open(State().UserActionsDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID"),
                                   platform::db::RecordsetType::ForwardOnly);
        QStringList t;
        for (; !rs.eof(); rs.moveNext())
            t.append(rs.value(QStringLiteral("ActionTitle")).toString());
        return t;
    }
    // Takes the newest action with that title. The title is put into the SQL text as it stands, so
    // it must hold no single quote.
    static QString actionData(const QString &title)
    {
        return scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = '") +
                                                     title + QStringLiteral("' ORDER BY ID DESC LIMIT 1"))
            .toString();
    }
    // Reads the line from the file and not from the grid. The field is set into the text because a
    // column name cannot be bound as a parameter.
    static Variant lineField(qint64 id, const char *field)
    {
        return scalar(State().BranchDBPath,
                      QStringLiteral("SELECT %1 FROM M_IST WHERE M_IST_ID = %2").arg(QLatin1String(field)).arg(id));
    }

    // The search for the opening year starts from this date.
    platform::os::ScopedFixedClock clock_{kToday};
    std::unique_ptr<frmS_History> form_;
};

}  // namespace

TEST_F(HistoryTest, TheYearSearchPassesEmptyAndDeletedYearsAndGivesUpAHundredYearsBack)
{
    ASSERT_EQ(SchoolYearOfDate(kToday.date()), QStringLiteral("2024-2025"));
    EXPECT_EQ(HistoryYearFind(keys(), kToday.date()), QStringLiteral("2024-2025"));
    // Without the running year's lines the search passes 2023-2024, whose only line is deleted.
    Database::open(State().BranchDBPath).execute(QStringLiteral("UPDATE M_IST SET DELETED = 1 WHERE INSTANCE = 5"));
    EXPECT_EQ(HistoryYearFind(keys(), kToday.date()), QStringLiteral("2022-2023"));
    // With no line to find, the search stops at 2025 - 100 = 1925; 15 March 1925 lies in
    // 1924-1925.
    EXPECT_EQ(HistoryYearFind(keys(31), kToday.date()), SchoolYearOfDate(QDate(1925, 3, 15)));

    // The lesson, student, enrolment and year reach the texts as values, a quote included.
    const BoundSql q = HistorySql(HistoryGrid::Exams, keys(), QStringLiteral("2022-2023"));
    // The lesson travels as a bound value, so its quote cannot break the statement.
    EXPECT_FALSE(q.sql.contains(QStringLiteral("Νιλ")));
    // The text form has the values written in, so no placeholder is left.
    EXPECT_EQ(HistorySqlText(q).count(QLatin1Char('?')), 0);
}

TEST_F(HistoryTest, TheWindowOpensOnTheLatestYearAndStepsWithTheSameEnrolment)
{
    // Moving the running lines back to 2019-2020 leaves a gap of years, which tells the opening
    // search apart from plain stepping.
    Database::open(State().BranchDBPath).execute(QStringLiteral("UPDATE M_IST SET SXOL_ETOS = '2019-2020' WHERE INSTANCE = 5"));
    frmS_History *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ιστορικό / Παπαδόπουλος Νίκος-Ο'Νιλ"));
    // 2024-2025 is now empty and 2023-2024 has just its deleted line, so both are passed.
    EXPECT_EQ(f->YearShown(), QStringLiteral("2022-2023"));
    EXPECT_EQ(ids(f->dt_Eggrafes), QList<qint64>{10});
    EXPECT_EQ(ids(f->dt_Exams), QList<qint64>{12});
    EXPECT_EQ(f->DBGrid1->model()->headerData(f->dt_Eggrafes->fieldIndex(QStringLiteral("HMEG")), Qt::Horizontal),
              QStringLiteral("Ημερ. εγγραφής"));
    // The key column is hidden from the user but stays in the source, where ids() reads it.
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(f->dt_Eggrafes->fieldIndex(QStringLiteral("M_IST_ID"))));
    EXPECT_EQ(f->cmdDel1->text(), QString(QChar(0x2612)));
    EXPECT_EQ(f->cmdDel1->toolTip(), QStringLiteral("Σβήνει την καταχώρηση από το ιστορικό"));
    testsupport::saveTestPicture(f, QStringLiteral("frmS_History"));

    f->UpDown1->stepBy(-1);
    // A step goes to the next year down even when it has no lines; the skipping belongs to the
    // opening search.
    EXPECT_EQ(f->YearShown(), QStringLiteral("2021-2022"));
    EXPECT_TRUE(ids(f->dt_Eggrafes).isEmpty());
    // Without a current line there is nothing to delete, so the button is hidden.
    EXPECT_FALSE(f->cmdDel1->isVisible());
    for (int i = 0; i < 3; ++i)
        f->UpDown1->stepBy(-1);
    EXPECT_EQ(f->YearShown(), QStringLiteral("2018-2019"));
    f->UpDown1->stepBy(1);
    // The step up from 2018-2019 reaches the moved lines of the same enrolment.
    EXPECT_EQ(ids(f->dt_Eggrafes), (QList<qint64>{20, 21}));
    // The exam of December 2024 comes before that of February 2025, although its id is higher.
    EXPECT_EQ(ids(f->dt_Exams), (QList<qint64>{14, 13}));
    f->cmdExit->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(actions().isEmpty());  // closing without edits logs nothing

    // An enrolment without lines: a hundred years back, empty grids, no delete button.
    f = open(31);
    // The same limit as in HistoryYearFind: a hundred years before the fixed date.
    EXPECT_EQ(f->YearShown(), QStringLiteral("1924-1925"));
    EXPECT_EQ(f->dt_Eggrafes->rowCount(), 0);
    EXPECT_EQ(f->dt_Exams->rowCount(), 0);
    EXPECT_FALSE(f->cmdDel1->isVisible());
    EXPECT_FALSE(f->cmdDel2->isVisible());
}

TEST_F(HistoryTest, TheRunningRegistrationAndTheLastExamCannotBeDeletedAndADeleteAsksFirst)
{
    // 5.0 and 5 count as the same instance: numbers are compared by value, whatever type the field
    // gave.
    EXPECT_FALSE(HistoryRegistrationDeletable(Variant(5.0), Variant(5)));
    EXPECT_TRUE(HistoryRegistrationDeletable(Variant(4), Variant(5)));
    EXPECT_FALSE(HistoryExamDeletable(Variant(13), Variant(13.0)));
    EXPECT_TRUE(HistoryExamDeletable(Variant(14), Variant(13)));
    // With no last exam recorded there is nothing to protect, so the exam may go.
    EXPECT_TRUE(HistoryExamDeletable(Variant(14), Variant::null()));

    frmS_History *f = open();
    ASSERT_EQ(f->YearShown(), QStringLiteral("2024-2025"));
    choose(f->DBGrid1, f->dt_Eggrafes, 20);
    EXPECT_FALSE(f->cmdDel1->isVisible());
    choose(f->DBGrid1, f->dt_Eggrafes, 21);  // the deregistration line of the running instance
    EXPECT_FALSE(f->cmdDel1->isVisible());
    choose(f->DBGrid2, f->dt_Exams, 13);
    EXPECT_FALSE(f->cmdDel2->isVisible());
    choose(f->DBGrid2, f->dt_Exams, 14);
    EXPECT_TRUE(f->cmdDel2->isVisible());

    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        f->cmdDel2->click();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.lastText(), GetMessage(113));
        EXPECT_EQ(prompts.messages().back().request.buttons, platform::ui::Buttons::YesNo);
        // The second button of Yes/No is No, so a bare Enter deletes nothing.
        EXPECT_EQ(prompts.messages().back().request.defaultButton, 2);
        EXPECT_EQ(lineField(14, "DELETED").toBool(), false);
        EXPECT_TRUE(actions().isEmpty());
    }
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes);
        f->cmdDel2->click();
        // A delete sets the DELETED mark; the line stays in the table and can still be read here.
        EXPECT_EQ(lineField(14, "DELETED").toBool(), true);
        EXPECT_EQ(actions(), QStringList{QStringLiteral("Student History Exam To Delete")});
        // The action holds the line as it was, before the mark.
        EXPECT_TRUE(actionData(QStringLiteral("Student History Exam To Delete")).endsWith(QStringLiteral(";No")));
        // The grid was read again after the mark, so the line is gone from the screen too.
        EXPECT_EQ(ids(f->dt_Exams), QList<qint64>{13});
    }
    // A write lock held elsewhere: the busy message, nothing marked, nothing more logged.
    Database other = Database::openOwn(State().BranchDBPath);
    platform::db::Transaction hold(other);
    other.execute(QStringLiteral("UPDATE M_IST SET TAJH = TAJH WHERE M_IST_ID = 10"));
    // Called directly, without the window, so the outcome comes back as a status and no question
    // is asked.
    EXPECT_EQ(HistoryLineDelete(HistoryGrid::Registrations, 21).status, HistoryWriteResult::Busy);
    hold.rollback();
    EXPECT_EQ(lineField(21, "DELETED").toBool(), false);
    EXPECT_EQ(actions().size(), 1);
}

TEST_F(HistoryTest, CellsAreCheckedByTheirField)
{
    using platform::db::FieldInfo;
    using platform::db::FieldType;
    // The number after the type is the longest text the field takes: 2 for the rank, 9 for the
    // year, 3 for the class.
    const FieldInfo grade(QStringLiteral("BAUMOS_A"), FieldType::Double), rank(QStringLiteral("RANK"), FieldType::Text, 2),
        date(QStringLiteral("HMEJ"), FieldType::Date), number(QStringLiteral("CREDITS"), FieldType::Double),
        year(QStringLiteral("SXOL_ETOS"), FieldType::Text, 9), text(QStringLiteral("TAJH"), FieldType::Text, 3);
    // An empty Variant() means the text must be refused, while Variant::null() means it is
    // accepted and clears the field. The two must not be mixed up when cases are added.
    struct Case {
        const FieldInfo *field;
        const char *text;
        Variant value;  // Empty: refused
    } cases[] = {{&grade, "12,5", Variant(12.5)},          {&grade, "12.5", Variant()},
                 {&grade, "1,2,3", Variant()},             {&grade, "", Variant::null()},
                 {&rank, "b+", Variant(QStringLiteral("b+"))}, {&rank, "G", Variant()},
                 {&rank, "AB+", Variant()},                {&date, "29/02/2024", Variant(QDate(2024, 2, 29))},
                 {&date, "31/02/2024", Variant()},         {&date, "2024-02-01", Variant()},
                 {&number, "3,5", Variant(3.5)},           {&number, "τρία", Variant()},
                 {&year, "2023-2024", Variant(QStringLiteral("2023-2024"))}, {&year, "2023-2025", Variant()},
                 {&text, "Γ", Variant(QStringLiteral("Γ"))}, {&text, "ΑΒΓΔ", Variant()}};
    // A grade takes a comma but no dot, and 12,5 passes. Dates are day/month/year and must exist:
    // 29/02/2024 is a leap day, 31/02/2024 is refused. A school year must join two consecutive
    // years, so 2023-2025 fails. "AB+" is longer than 2 and "ΑΒΓΔ" longer than 3.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const HistoryCellValue v = HistoryCellCheck(*c.field, QString::fromUtf8(c.text));
        if (c.value.isEmpty()) {
            EXPECT_FALSE(v.value.has_value());
            // A refusal must carry the text of the broken rule.
            EXPECT_FALSE(v.rule.isEmpty());
        } else {
            ASSERT_TRUE(v.value.has_value());
            EXPECT_EQ(v.value->toString(), c.value.toString());
            // Compared apart from the text, because an empty text and a null can look the same
            // once turned into strings.
            EXPECT_EQ(v.value->isNull(), c.value.isNull());
        }
    }
    // Keys, the kind of line, its origin and the deleted mark tie the line to its enrolment and to
    // the grids, so they are closed to typing.
    for (const char *fixed : {"M_IST_ID", "INSTANCE", "LINE_TYPE", "WRITEN_FROM", "DELETED", "ETHSIA_ID"})
        EXPECT_FALSE(HistoryFieldEditable(QString::fromLatin1(fixed))) << fixed;
    EXPECT_TRUE(HistoryFieldEditable(QStringLiteral("BAUMOS_A")));
}

TEST_F(HistoryTest, AnEditIsWrittenAtOnceWithTheLineBeforeAndTheGridsChangeIsLoggedAtTheStep)
{
    frmS_History *f = open();
    QAbstractItemModel *exams = f->DBGrid2->model();
    // The grid's flags must agree with HistoryFieldEditable: the origin is closed while the grade
    // is open.
    EXPECT_FALSE(f->DBGrid1->model()->flags(cell(f->DBGrid1, f->dt_Eggrafes, 20, "WRITEN_FROM")) & Qt::ItemIsEditable);
    EXPECT_TRUE(exams->flags(cell(f->DBGrid2, f->dt_Exams, 14, "BAUMOS_A")) & Qt::ItemIsEditable);
    // The editor starts with "7" for the stored 7.0, without decimals.
    EXPECT_EQ(exams->data(cell(f->DBGrid2, f->dt_Exams, 14, "BAUMOS_A"), Qt::EditRole).toString(), QStringLiteral("7"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        // setData is what a cell editor calls when the typing ends; false tells it that the value
        // was not taken.
        EXPECT_FALSE(exams->setData(cell(f->DBGrid2, f->dt_Exams, 14, "BAUMOS_A"), QStringLiteral("12.5"), Qt::EditRole));
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("«12.5»"))) << prompts.lastText().toStdString();
        // The message names the field by its column heading and not by its name in the table.
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Βαθμός Α")));
    }
    EXPECT_EQ(exams->data(cell(f->DBGrid2, f->dt_Exams, 14, "BAUMOS_A"), Qt::DisplayRole).toString(), QStringLiteral("7"));
    EXPECT_EQ(lineField(14, "BAUMOS_A").toDouble(), 7.0);
    // A refused value must not count as an edit, or the next step would log a change that did not
    // happen.
    EXPECT_FALSE(f->ExamsEdited());

    EXPECT_TRUE(exams->setData(cell(f->DBGrid2, f->dt_Exams, 14, "BAUMOS_A"), QStringLiteral("12,5"), Qt::EditRole));
    // The value is in the file as soon as setData returns, before the year is stepped or the
    // window closed.
    EXPECT_EQ(lineField(14, "BAUMOS_A").toDouble(), 12.5);
    EXPECT_EQ(actions(), QStringList{QStringLiteral("Student History Line before change")});
    // The old grade 7 stands between its semicolons in the logged line, which shows that the line
    // was read before the write.
    EXPECT_TRUE(actionData(QStringLiteral("Student History Line before change")).contains(QStringLiteral(";7;")));
    // Typing the value the cell holds writes and logs nothing.
    EXPECT_TRUE(exams->setData(cell(f->DBGrid2, f->dt_Exams, 14, "BAUMOS_A"), QStringLiteral("12,5"), Qt::EditRole));
    EXPECT_EQ(actions().size(), 1);

    // Leaving the year is what logs the state of the edited grid; the edit itself logged just the
    // line before it.
    f->UpDown1->stepBy(-1);
    EXPECT_EQ(actions(), (QStringList{QStringLiteral("Student History Line before change"),
                                      QStringLiteral("Student History Exams changed")}));
    // The grids' action lists the rows of the year's exams after the change.
    EXPECT_TRUE(actionData(QStringLiteral("Student History Exams changed")).contains(QStringLiteral("12,5")) ||
                actionData(QStringLiteral("Student History Exams changed")).contains(QStringLiteral("12.5")));
    f->UpDown1->stepBy(1);
    f->cmdExit->click();
    EXPECT_EQ(actions().size(), 2);  // stepping again and closing log nothing more
}

TEST_F(HistoryTest, AnEditThatFindsTheFileBusyIsDroppedWithTheBusyMessage)
{
    frmS_History *f = open();
    QAbstractItemModel *regs = f->DBGrid1->model();
    Database other = Database::openOwn(State().BranchDBPath);
    platform::db::Transaction hold(other);
    // The lock is taken through another table, M_ETHSIA, so the line being edited has not changed
    // and busy is the one reason for the refusal.
    other.execute(QStringLiteral("UPDATE M_ETHSIA SET TAJH = TAJH"));
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    EXPECT_FALSE(regs->setData(cell(f->DBGrid1, f->dt_Eggrafes, 20, "TAJH"), QStringLiteral("Β"), Qt::EditRole));
    // Released here so that the reads below do not meet the lock.
    hold.rollback();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο")));
    EXPECT_EQ(regs->data(cell(f->DBGrid1, f->dt_Eggrafes, 20, "TAJH"), Qt::DisplayRole).toString(), QStringLiteral("Α"));
    // Nothing stays pending in the source, so the dropped value cannot be written by a later step
    // or close.
    EXPECT_FALSE(f->dt_Eggrafes->isModified());
    EXPECT_EQ(lineField(20, "TAJH").toString(), QStringLiteral("Α"));
    f->cmdExit->click();
    // Neither the line before the change nor the grid's change was logged, since nothing was
    // written.
    EXPECT_TRUE(actions().isEmpty());
}
