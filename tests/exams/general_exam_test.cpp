// The exam of a general lesson: the checks, the mean, the year the window opens on and its arrows,
// the save of an entered and of a withdrawn exam, and a row that another user holds or changed,
// on a data folder made as the data-folder command makes it, the window driven offscreen.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "exams/frmS_ExamYpmau.h"
#include "exams/general_exam.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::ui::Answer;

namespace {

// 15 March 2025: the school year 2024-2025.
const QDateTime kToday(QDate(2025, 3, 15), QTime(10, 0));

// Each test gets its own data folder with enrolments 40 and 41, and reads results back through
// row() and actions() on the stored files, not through the window that wrote them.
class GeneralExamTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the inserts last, because the inserts open
        // State().BranchDBPath.
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        // 40: an exam of 2019-2020 with grades 8 and 9,5, rank "A", remarks; 41: no exam, no year.
        Database db = Database::open(State().BranchDBPath);
        // Row 40 starts with EDITED 1 and row 41 with 0, so the save tests can watch the flag go
        // off on a withdrawal and on at a first entry.
        db.execute(QStringLiteral(
            "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, SCHOOL_ID, SXOL_ETOS, HMEJ, BAUMOS_A, BAUMOS_B, RANK, "
            "PARATHRHS, YLH, EDITED) VALUES (40, 7, 'Θεωρία', 'Υ', 1, '2019-2020', '2020-06-10', 8, 9.5, 'A', 'καλά', "
            "'κλίμακες', 1), (41, 7, 'Σολφέζ', 'Υ', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0)"));
    }
    void TearDown() override
    {
        // The windows are destroyed before the base tear-down, so none outlives the working state
        // it was opened on.
        forms_.clear();
        WorkingStateTest::TearDown();
    }

    // Makes the window through the register by its name and passes just the enrolment's key, so
    // the title, year and grades that the tests expect must be read from the stored row. forms_
    // owns the window; the returned pointer stays good until TearDown, and several windows may be
    // open together.
    frmS_ExamYpmau *open(qint64 ethsiaId)
    {
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmS_ExamYpmau"));
        // A fatal ASSERT_TRUE returns without a value and so will not compile in a function that
        // returns a pointer; hence EXPECT_TRUE.
        EXPECT_TRUE(bool(maker));
        forms_.emplace_back(static_cast<frmS_ExamYpmau *>(maker(nullptr)));
        frmS_ExamYpmau *f = forms_.back().get();
        f->setEnrolment({{QStringLiteral("ETHSIA_ID"), Variant(ethsiaId)}});
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Boxes 3, 4 and 5 hold the three grades and box 6 the rank. The cast is unchecked, so the
    // index must be that of a line edit.
    static QLineEdit *box(frmS_ExamYpmau *f, int i) { return static_cast<QLineEdit *>(f->Text1[i]); }
    // Reads the stored row by field name on a database opened for the call. An id that is not
    // there gives an empty map, since eof() is tested before each field is read.
    static QMap<QString, Variant> row(qint64 id)
    {
        Database db = Database::open(State().BranchDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
                                   platform::db::RecordsetType::ForwardOnly, {Variant(id)});
        QMap<QString, Variant> r;
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i)
            r.insert(rs.field(i).name(), rs.field(i).value());
        return r;
    }
    // Gives the whole log in order of ID, each entry as "title|query", so a size check counts what
    // has been logged since the folder was made.
    static QStringList actions()
    {
        Database db = Database::open(State().UserActionsDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT ActionTitle, ActionQuery FROM Actions ORDER BY ID"),
                                   platform::db::RecordsetType::ForwardOnly);
        QStringList t;
        for (; !rs.eof(); rs.moveNext())
            t.append(rs.value(QStringLiteral("ActionTitle")).toString() + QLatin1Char('|') +
                     rs.value(QStringLiteral("ActionQuery")).toString());
        return t;
    }

    // As a member it is set before SetUp runs and lasts past TearDown, so the windows see 15 March
    // 2025 for the whole test.
    platform::os::ScopedFixedClock clock_{kToday};
    std::vector<std::unique_ptr<frmS_ExamYpmau>> forms_;
};

}  // namespace

// A grade takes one decimal comma: "8,5" passes, while "8.5" with a dot, "8,5,0" with two commas
// and "9 " with a trailing space are refused. The rank may be lower case, "G" is refused, and an
// entry with everything empty passes because that is how an exam is withdrawn.
TEST_F(GeneralExamTest, GradesAndRankFollowTheExamWindowsRule)
{
    struct Case {
        const char *a, *rank;
        bool ok;
    } cases[] = {{"8,5,0", "", false}, {"8.5", "", false}, {"10", "", true}, {"8,5", "b+", true},
                 {"", "G", false},     {"", "", true},     {"9 ", "", false}};
    for (const Case &c : cases) {
        GeneralExamEntry e;
        // The other two grades stay empty, so the verdict rests on the first grade and the rank.
        e.grades = {QString::fromUtf8(c.a), QString(), QString()};
        e.rank = QString::fromUtf8(c.rank);
        EXPECT_EQ(GeneralExamCheck(e), c.ok) << c.a << " / " << c.rank;
    }
}

TEST_F(GeneralExamTest, TheWindowOpensOnTheRowsOwnYearAndTheMeanFollowsTheGrades)
{
    frmS_ExamYpmau *f = open(40);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Εξετάσεις (Θεωρία)"));
    // The stored year wins over the clock, which would give 2024-2025.
    EXPECT_EQ(f->txtSxolEtos->text(), QStringLiteral("2019-2020"));
    EXPECT_EQ(f->DTPicker1->date(), QDate(2020, 6, 10));
    EXPECT_EQ(box(f, 3)->text(), QStringLiteral("8"));
    EXPECT_EQ(box(f, 4)->text(), QStringLiteral("9,5"));
    EXPECT_EQ(box(f, 6)->text(), QStringLiteral("A"));
    EXPECT_EQ(box(f, 0)->maxLength(), 50);
    EXPECT_EQ(box(f, 6)->maxLength(), 2);
    box(f, 3)->setText(QStringLiteral("8,5"));
    box(f, 4)->setText(QStringLiteral("9"));
    // (8,5 + 9) / 2 = 8,75: the empty third grade is left out of the divisor, where counting it
    // would give 5,83. The leading space belongs to the expected text.
    EXPECT_EQ(f->txtMO->text(), QStringLiteral(" 8,75"));
    // Enter moves on as Tab does; the box with the focus is yellow.
    box(f, 3)->setFocus();
    // Pending events are run so that the focus change and its recolouring are done before the
    // colour is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(box(f, 3)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClick(box(f, 3), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box(f, 4)->hasFocus());
    testsupport::saveTestPicture(f, QStringLiteral("frmS_ExamYpmau"));
    f->cmdCancel->click();
    EXPECT_FALSE(f->isVisible());
    // The box held 8,5 when Cancel was clicked, yet the file keeps 8.
    EXPECT_EQ(row(40).value(QStringLiteral("BAUMOS_A")).toDouble(), 8.0);

    // No year and no date: today's school year and today, stored only by a save.
    f = open(41);
    EXPECT_EQ(f->txtSxolEtos->text(), QStringLiteral("2024-2025"));
    EXPECT_EQ(f->DTPicker1->date(), QDate(2025, 3, 15));
    // One step is one school year, so five steps down lead from 2024-2025 to 2019-2020.
    for (int i = 0; i < 5; ++i)
        f->UpDown1->stepBy(-1);
    EXPECT_EQ(f->txtSxolEtos->text(), QStringLiteral("2019-2020"));
    f->UpDown1->stepBy(1);
    EXPECT_EQ(f->txtSxolEtos->text(), QStringLiteral("2020-2021"));
    f->close();  // the close box cancels
    EXPECT_TRUE(row(41).value(QStringLiteral("HMEJ")).isNull());
    EXPECT_TRUE(row(41).value(QStringLiteral("SXOL_ETOS")).isNull());
    // The log covers both windows: neither the cancel of row 40 nor the close of row 41 left an
    // action.
    EXPECT_TRUE(actions().isEmpty());
}

TEST_F(GeneralExamTest, SaveWritesTheExamOrWithdrawsItKeepingTheYear)
{
    // A refused grade: message 46, nothing written, the window stays.
    frmS_ExamYpmau *f = open(40);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        box(f, 5)->setText(QStringLiteral("8.5"));
        f->cmdSave->click();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.lastText(), GetMessage(46));
        EXPECT_TRUE(f->isVisible());
    }
    // All four emptied: the exam is withdrawn; its school year stays the enrolment's.
    for (int i = 3; i <= 6; ++i)
        box(f, i)->clear();
    // Clearing box 5 also removed the refused "8.5", so this save meets four empty boxes and
    // passes the check without a prompt.
    f->cmdSave->click();
    EXPECT_FALSE(f->isVisible());
    QMap<QString, Variant> r = row(40);
    for (const char *field : {"BAUMOS_A", "BAUMOS_B", "BAUMOS_C", "RANK", "HMEJ"})
        EXPECT_TRUE(r.value(QString::fromLatin1(field)).isNull()) << field;
    EXPECT_EQ(r.value(QStringLiteral("EDITED")).toBool(), false);
    EXPECT_EQ(r.value(QStringLiteral("SXOL_ETOS")).toString(), QStringLiteral("2019-2020"));
    EXPECT_EQ(r.value(QStringLiteral("PARATHRHS")).toString(), QStringLiteral("καλά"));
    const QString action =
        QStringLiteral("Student YpMAU Examination added/canceled|SELECT * FROM M_ETHSIA WHERE ETHSIA_ID=40");
    // One action in all: the refused save before it logged nothing.
    EXPECT_EQ(actions(), QStringList{action});

    // Only the rank, in lower case: stored as typed, with the date and the year shown.
    f = open(41);
    testsupport::typeText(box(f, 6), QStringLiteral("b+"));
    f->DTPicker1->setDate(QDate(2025, 3, 1));
    // The year is stepped apart from the date. 1 March 2025 lies in 2024-2025, but 2023-2024 is
    // shown and must be stored.
    f->UpDown1->stepBy(-1);
    f->cmdSave->click();
    EXPECT_FALSE(f->isVisible());
    r = row(41);
    EXPECT_EQ(r.value(QStringLiteral("RANK")).toString(), QStringLiteral("b+"));
    // An empty grade is stored as null, not as 0.
    EXPECT_TRUE(r.value(QStringLiteral("BAUMOS_A")).isNull());
    EXPECT_EQ(r.value(QStringLiteral("EDITED")).toBool(), true);
    EXPECT_EQ(r.value(QStringLiteral("HMEJ")).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(r.value(QStringLiteral("SXOL_ETOS")).toString(), QStringLiteral("2023-2024"));
    EXPECT_EQ(actions().size(), 2);
}

TEST_F(GeneralExamTest, AnOpenWindowHoldsNoLockAndASecondSaveOfTheSameRowIsRefused)
{
    // Both windows read row 40 before either saves, so the first save makes what the second one
    // read out of date.
    frmS_ExamYpmau *first = open(40);
    frmS_ExamYpmau *second = open(40);
    // Another program writes to the branch at once while both windows are open.
    {
        Database other = Database::openOwn(State().BranchDBPath);
        // With a short wait, a lock held by an open window would show up here as a quick failure.
        other.setBusyTimeout(50);
        platform::db::Transaction t(other);
        // The write goes to row 41, so it does not spoil the first window's save of row 40.
        other.execute(QStringLiteral("UPDATE M_ETHSIA SET PARATHRHS2 = 'άλλος' WHERE ETHSIA_ID = 41"));
        t.commit();
    }
    box(first, 3)->setText(QStringLiteral("10"));
    first->cmdSave->click();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(row(40).value(QStringLiteral("BAUMOS_A")).toDouble(), 10.0);

    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // The second window edits another grade than the first did and is still refused: the check is
    // on the row, not on the edited field.
    box(second, 4)->setText(QStringLiteral("6"));
    second->cmdSave->click();
    EXPECT_TRUE(second->isVisible());
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(1135));
    EXPECT_EQ(box(second, 4)->text(), QStringLiteral("6"));
    EXPECT_EQ(row(40).value(QStringLiteral("BAUMOS_B")).toDouble(), 9.5);

    // A write lock held elsewhere: the busy message, the window stays with its entries.
    frmS_ExamYpmau *third = open(41);
    // Row 41 was read after the other program's commit, so the lock taken below is what stops this
    // save.
    box(third, 3)->setText(QStringLiteral("7"));
    Database other = Database::openOwn(State().BranchDBPath);
    platform::db::Transaction hold(other);
    // The update changes no value and is on another table; holding it uncommitted is enough to
    // keep the write lock.
    other.execute(QStringLiteral("UPDATE M_IST SET TAJH = TAJH"));
    third->cmdSave->click();
    // The lock is released before the stored row and the log are read.
    hold.rollback();
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο")));
    EXPECT_TRUE(row(41).value(QStringLiteral("BAUMOS_A")).isNull());
    // The one action is the first window's save; the two refused saves logged nothing.
    EXPECT_EQ(actions().size(), 1);
}
