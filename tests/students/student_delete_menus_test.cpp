// The delete commands and the schedule tab driven through the students' form offscreen.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "students/StudentsForm.h"
#include "students/frmS_HmDiagr.h"
#include "students/students.h"
#include "students/students_state.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;
using platform::ui::Icon;
using testsupport::ScriptedPrompts;

namespace {

// These tests trigger the form's own menu actions and buttons, answer its questions from a script,
// then read the branch database to see what was written. SetUp seeds the settings and two
// students, and open() must come after it so the form loads student 7. The main window, the fixed
// clock and the two databases are shared by the test body and the helpers.
class StudentDeleteMenus : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        testsupport::StudentsCardStatePrepare(State());
        UserActionsDBEnsure();
        setSetting("SearchTimerInterval", "0");
        setSetting("AllowDeleteStudent", "True");
        // Student 7 has the enrolment the tests work on. Student 8 has one in the same lesson, so
        // a write that ignored the student would have a second row to hit.
        for (const char *sql : {
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES (1, 'Πιάνο', 'Ε', 1)",
                 "INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (70, 7, 'Αλεξίου', 'Μαρία', 'ΑΛΕΞΙΟΥ')",
                 "INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (80, 8, 'Βλάχου', 'Άννα', 'ΒΛΑΧΟΥ')",
                 "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MASTER_ID, LESSON_ID, MAUHMA, INSTANCE, TAJH, KAUHGHTHS, "
                 "XARAKTHRAS, ANEGGR, SCHOOL_ID, HMEG) VALUES (10, 7, 70, 1, 'Πιάνο', 100, 'Α1', 0, 'Ε', '+', 1, "
                 "'2024-09-10')",
                 "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MASTER_ID, LESSON_ID, MAUHMA, XARAKTHRAS, ANEGGR, SCHOOL_ID) "
                 "VALUES (20, 8, 80, 1, 'Πιάνο', 'Ε', '+', 1)",
             })
            exec(branch_, QString::fromUtf8(sql));
        // The history line refers to enrolment 10, so it is added after that row exists.
        StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryNew);
    }

    void TearDown() override
    {
        // The form is deleted while its main window still exists, and the base fixture closes
        // last. A test that stopped before open() leaves both pointers null, which is harmless
        // here.
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        delete main_;
        CoreStateTest::TearDown();
    }

    void setSetting(const char *name, const char *value)
    {
        // This updates an existing line only. A name missing from SYSTEM_ZQ is silently left
        // unset.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {QString::fromUtf8(value), QString::fromLatin1(name)});
    }

    // Returns the open form, or null, which each test asserts on. Call it once per test, because a
    // second call would overwrite main_ and TearDown would delete only the later window.
    StudentsForm *open()
    {
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        return StudentsFormInstance(false);
    }

    QString value(const QString &sql) const { return scalar(branch_, sql).toString(); }

    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2024, 10, 5), QTime(10, 30))};
    QMainWindow *main_ = nullptr;
};

// The form opens with the setting at True and is refused after it changes to False, so the command
// must read the setting when triggered and not when the form opens.
TEST_F(StudentDeleteMenus, DestroyingTheCardRefusesFirstThenAsksThenShowsItDeleted)
{
    StudentsForm *f = open();
    ASSERT_NE(f, nullptr);
    QAction *destroy = f->MenuItem(QStringLiteral("DestroyStudent"));
    setSetting("AllowDeleteStudent", "False");
    {
        ScriptedPrompts prompts;
        // The answer is queued before the trigger, because the question is asked and answered
        // inside it.
        prompts.answer(Answer::Ok);
        destroy->trigger();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.lastText(), GetMessage(20));
        EXPECT_EQ(prompts.messages()[0].request.buttons, platform::ui::Buttons::Ok);
    }
    setSetting("AllowDeleteStudent", "True");
    {
        // A new ScriptedPrompts per step starts the count at zero again, so the single prompt here
        // is the question and not the earlier refusal.
        ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        destroy->trigger();
        ASSERT_EQ(prompts.count(), 1);
        const platform::ui::MessageRequest &q = prompts.messages()[0].request;
        EXPECT_EQ(q.title, QStringLiteral("Καταστροφή καρτέλας σπουδαστή"));
        EXPECT_EQ(q.icon, Icon::Exclamation);
        EXPECT_EQ(q.defaultButton, 2);
    }
    EXPECT_FALSE(scalar(branch_, QStringLiteral("SELECT DELETED FROM M_MASTER WHERE ID = 70")).toBool());
    {
        ScriptedPrompts prompts;
        prompts.answer(Answer::Yes);
        destroy->trigger();
    }
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT DELETED FROM M_MASTER WHERE ID = 70")).toBool());
    // The destroyed student stays on the card, now marked, while the enrolment list empties
    // because its rows were marked too.
    EXPECT_EQ(f->Dt_M_Master->value(0, QStringLiteral("AGM")).toInt(), 7);
    EXPECT_TRUE(f->Dt_M_Master->value(0, QStringLiteral("DELETED")).toBool()) << "the card shows the row read again";
    EXPECT_EQ(f->Dt_M_ETHSIA->rowCount(), 0);
}

TEST_F(StudentDeleteMenus, EndingTheAttendanceWritesTheDateTheDialogGives)
{
    StudentsForm *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Dt_M_ETHSIA->rowCount(), 1);
    f->Dt_M_ETHSIA->setCurrentRow(0);
    QDate offered;
    // The dialog is modal, so trigger() below does not return until it closes. The timer is
    // therefore queued first and fires inside the dialog's own event loop. If another window were
    // active, nothing would be clicked and offered would stay an invalid date.
    QTimer::singleShot(0, [&] {
        if (auto *d = dynamic_cast<frmS_HmDiagr *>(QApplication::activeModalWidget())) {
            offered = d->DTPicker1->date();
            d->DTPicker1->setDate(QDate(2024, 10, 3));
            d->Command1->click();
        }
    });
    ScriptedPrompts prompts;
    prompts.answer(Answer::Yes);
    f->MenuItem(QStringLiteral("Book_Off"))->trigger();
    EXPECT_EQ(prompts.messages().at(0).request.title, QStringLiteral("Διαγραφή στο μάθημα: 'Πιάνο'"));
    EXPECT_EQ(offered, QDate(2024, 10, 5)) << "today is offered";
    // The leading minus is ANEGGR and the rest is DMARK, so '-' and '2024-10-03' join to
    // '-2024-10-03'. The date is the one picked in the dialog, not the 5 October it offered.
    EXPECT_EQ(value(QStringLiteral("SELECT ANEGGR || DMARK FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringLiteral("-2024-10-03"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM M_IST WHERE LINE_TYPE = 310")), QStringLiteral("1"));
}

TEST_F(StudentDeleteMenus, TheScheduleTabAddsAndRemovesRows)
{
    StudentsForm *f = open();
    ASSERT_NE(f, nullptr);
    f->StudentsMainTab->setCurrentIndex(4);
    QApplication::processEvents();
    ScriptedPrompts prompts;
    // Removing from an empty list asks nothing.
    f->cmdHmDel->setEnabled(true);
    // A disabled button ignores click(), so it is enabled by hand to reach the handler with no row
    // present.
    f->cmdHmDel->click();
    EXPECT_EQ(prompts.count(), 0);

    // No enrolment chosen: 34, whatever the boxes hold.
    testsupport::typeText(f->Text1[0], QStringLiteral("δε"));
    prompts.answer(Answer::Ok);
    f->cmdHmAdd->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(34));

    ASSERT_EQ(f->DBCombo1->count(), 1);
    f->DBCombo1->setCurrentIndex(0);
    testsupport::typeText(f->Text1[1], QStringLiteral("7:5"));
    testsupport::typeText(f->Text1[2], QStringLiteral("07:30"));
    f->cmdHmAdd->click();
    // The one prompt is still the earlier refusal, so a successful add asks nothing.
    EXPECT_EQ(prompts.count(), 1);
    // The day typed before the refusal was still in its box: 'δε' is stored as 'ΔΕ' with sort
    // order 1, while the times stay as typed, '7:5' included.
    EXPECT_EQ(value(QStringLiteral("SELECT Day || ' ' || \"From\" || ' ' || \"To\" || ' ' || SortOrder FROM M_HMERES")),
              QStringLiteral("ΔΕ 7:5 07:30 1"));
    ASSERT_EQ(f->Dt_M_HMERES->rowCount(), 1);
    EXPECT_EQ(f->Dt_M_HMERES->currentRow(), 0);
    EXPECT_TRUE(f->Text1[0]->text().isEmpty() && f->Text1[1]->text().isEmpty() && f->Text1[2]->text().isEmpty());
    EXPECT_EQ(f->DBCombo1->currentIndex(), 0) << "the choice stays";
    testsupport::saveTestPicture(f->window(), QStringLiteral("StudentsForm-schedule"));

    // The added row is already the current one, so no selection is needed. No keeps it; Yes takes
    // it off the list, but the table row remains with DELETED set.
    prompts.answer(Answer::No);
    f->cmdHmDel->click();
    EXPECT_EQ(prompts.messages().back().request.title, GetMessage(31));
    EXPECT_EQ(f->Dt_M_HMERES->rowCount(), 1);
    prompts.answer(Answer::Yes);
    f->cmdHmDel->click();
    EXPECT_EQ(f->Dt_M_HMERES->rowCount(), 0);
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT DELETED FROM M_HMERES")).toBool());
}

}  // namespace
