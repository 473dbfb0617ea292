// The card's delete, end and undo commands: the rights check, the refusals before any question,
// the question, the write (student_deletes.cpp) and the card refreshed.
#include "students/student_deletes.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "enrolment/enrolment.h"
#include "lib/form_helpers.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "students/StudentsForm.h"
#include "students/students.h"

#include <QAction>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// No rows, or no current row, gives null, which keyOf turns into 0 and textOf into an empty
// string, so callers need no check of their own.
Variant currentValue(const DataSource *s, const char *field)
{
    if (s->rowCount() == 0 || s->currentRow() < 0)
        return Variant::null();
    return s->value(s->currentRow(), QString::fromLatin1(field));
}

// 0 stands for "no row": the lesson and group commands stop on it before they ask anything.
qint64 keyOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0 : qint64(v.toDouble());
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

void refusalShow(long message)
{
    platform::ui::messageBox(GetMessage(message));
}

// The Yes/No question of a command: exclamation, No the default.
bool confirmed(const QString &prompt, const QString &title)
{
    return platform::ui::messageBox(prompt, Buttons::YesNo, Icon::Exclamation, title, 2) == Answer::Yes;
}

// What writeRun does after telling that the database is busy: Refresh reloads the card as after a
// write, Stop leaves it as it is shown.
enum class AfterBusy { Refresh, Stop };

// Runs the write; tells a busy database and a refusal; refreshes the card after a write, after a
// row found gone and, when asked, after a busy database. A refusal of the enrolment routines (a
// lesson or a history line missing) is told with its message and nothing is written.
void writeRun(StudentsForm *form, const std::function<DeleteOutcome()> &write, AfterBusy afterBusy)
{
    DeleteOutcome outcome;
    try {
        // Only EnrolmentRefusal is turned into a message here; other exceptions pass on to the
        // caller, and the card is not refreshed.
        outcome = write();
    } catch (const EnrolmentRefusal &refusal) {
        platform::ui::messageBox(refusal.description());
        return;
    }
    switch (outcome.kind) {
    case DeleteOutcome::Busy:
        MsgFileBusy();
        if (afterBusy == AfterBusy::Stop)
            return;
        break;
    case DeleteOutcome::Refused:
        refusalShow(outcome.refusal);
        return;
    // A row found gone means the card shows something out of date, so it is refreshed just as
    // after a write.
    case DeleteOutcome::Written:
    case DeleteOutcome::Gone:
        break;
    }
    form->MainStudRefresh();
}

// The order is right, refusal, question, write, so the user is not asked to confirm something
// already known to be impossible. The student is read from row 0, not from the current row.
void destroyStudent(StudentsForm *form)
{
    if (!OperationAllowed(kOpDestroyStudent, true) || form->Dt_M_Master->rowCount() == 0)
        return;
    const qint64 id = keyOf(form->Dt_M_Master->value(0, QStringLiteral("ID")));
    const double agm = form->Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble();
    // A first look only: StudentDestroy tests the paid charges again in its transaction, because a
    // payment may be entered while the question is open.
    if (const long refusal = StudentDestroyRefusal(agm)) {
        refusalShow(refusal);
        return;
    }
    if (!confirmed(GetMessage(1), QStringLiteral("Καταστροφή καρτέλας σπουδαστή")))
        return;
    DeleteOutcome outcome;
    // writeRun gives nothing back, so the lambda also stores the outcome in the local variable for
    // the test that follows.
    writeRun(form, [&] { return outcome = StudentDestroy(id, agm); }, AfterBusy::Stop);
    if (outcome.written())
        form->MasterRefresh();
}

// Gives 0 when no student row is loaded.
double studentAgm(StudentsForm *form)
{
    return form->Dt_M_Master->rowCount() > 0 ? form->Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble() : 0;
}

void destroyLesson(StudentsForm *form)
{
    if (!OperationAllowed(kOpDestroyLesson, true))
        return;
    // The key is taken once, before the question, and the same value goes to the refusal check and
    // the write, so the lesson asked about is the lesson changed.
    const qint64 ethsiaId = keyOf(currentValue(form->Dt_M_ETHSIA, "ETHSIA_ID"));
    if (ethsiaId == 0)
        return;
    const double agm = studentAgm(form);
    if (const long refusal = LessonDestroyRefusal(ethsiaId)) {
        refusalShow(refusal);
        return;
    }
    const QString lesson = textOf(currentValue(form->Dt_M_ETHSIA, "MAUHMA"));
    if (!confirmed(GetMessage(2), QStringLiteral("Καταστροφή καρτέλας μαθήματος: '") + lesson + QStringLiteral("'")))
        return;
    writeRun(form, [&] { return LessonDestroy(ethsiaId, agm); }, AfterBusy::Refresh);
}

void bookOff(StudentsForm *form)
{
    if (!OperationAllowed(kOpBookOff, true))
        return;
    const qint64 ethsiaId = keyOf(currentValue(form->Dt_M_ETHSIA, "ETHSIA_ID"));
    if (ethsiaId == 0)
        return;
    const QString lesson = textOf(currentValue(form->Dt_M_ETHSIA, "MAUHMA"));
    if (!confirmed(GetMessage(3), QStringLiteral("Διαγραφή στο μάθημα: '") + lesson + QStringLiteral("'")))
        return;
    const double agm = studentAgm(form);
    // The date is asked for before writeRun, so no transaction is open while the user chooses.
    const QDate withdrawal = WithdrawalDateAsk(form, platform::os::today());
    // An invalid date does not stop the command; today is written as the withdrawal date instead.
    writeRun(form, [&] { return LessonBookOff(ethsiaId, agm, withdrawal.isValid() ? withdrawal : platform::os::today()); },
             AfterBusy::Stop);
}

// General lessons come from Dt_M_YPMAU and special ones from Dt_M_ETHSIA, but both are keyed by
// ETHSIA_ID. Taking the key from the wrong source would act on another enrolment.
void generalDestroy(StudentsForm *form)
{
    if (!OperationAllowed(kOpGeneralDestroy, true))
        return;
    const qint64 ethsiaId = keyOf(currentValue(form->Dt_M_YPMAU, "ETHSIA_ID"));
    if (ethsiaId == 0)
        return;
    if (const long refusal = GeneralLessonDestroyRefusal(ethsiaId)) {
        refusalShow(refusal);
        return;
    }
    const QString lesson = textOf(currentValue(form->Dt_M_YPMAU, "MAUHMA"));
    if (!confirmed(GetMessage(6), QStringLiteral("Μόνιμο σβήσιμο γενικού μαθήματος: '") + lesson + QStringLiteral("'")))
        return;
    writeRun(form, [&] { return GeneralLessonDestroy(ethsiaId); }, AfterBusy::Refresh);
}

// No question is asked here: running the command again switches the lesson back.
void generalActive(StudentsForm *form)
{
    if (!OperationAllowed(kOpGeneralActive, true))
        return;
    const qint64 ethsiaId = keyOf(currentValue(form->Dt_M_YPMAU, "ETHSIA_ID"));
    if (ethsiaId == 0)
        return;
    writeRun(form, [&] { return GeneralLessonActiveSwitch(ethsiaId); }, AfterBusy::Refresh);
}

void groupRemove(StudentsForm *form)
{
    if (!OperationAllowed(kOpGroupRemove, true))
        return;
    // The name serves both the question and the title of the logged action.
    const QString name = textOf(currentValue(form->Dt_GROUPS, "Name"));
    const qint64 id = keyOf(currentValue(form->Dt_GROUPS, "ID"));
    if (id == 0)
        return;
    if (!confirmed(GetMessage(10, {Variant(name)}), QStringLiteral("Σβήσιμο από την ομάδα")))
        return;
    writeRun(form, [&] { return GroupMembershipRemove(id, name); }, AfterBusy::Refresh);
}

// Has no refusal check before the question; ExamCancel itself refuses inside its transaction when
// the exam's history line is missing, and writeRun shows that message.
void cancelExam(StudentsForm *form)
{
    if (!OperationAllowed(kOpCancelExam, true))
        return;
    const qint64 ethsiaId = keyOf(currentValue(form->Dt_M_ETHSIA, "ETHSIA_ID"));
    if (ethsiaId == 0)
        return;
    const Variant lesson = Variant(textOf(currentValue(form->Dt_M_ETHSIA, "MAUHMA")));
    if (!confirmed(GetMessage(13, {lesson}), GetMessage(12, {lesson})))
        return;
    writeRun(form, [&] { return ExamCancel(ethsiaId); }, AfterBusy::Stop);
}

}  // namespace

void StudentDeleteCommandsConnect(StudentsForm *form)
{
    using platform::ui::connectHandler;
    // Ties each menu item to its handler name and command; a new command of this kind needs a row
    // here to be reachable from the menu.
    const struct {
        const char *item;
        const char *handler;
        void (*command)(StudentsForm *);
    } commands[] = {
        {"DestroyStudent", "DestroyStudent_Click", destroyStudent},
        {"DestroyLesson", "DestroyLesson_Click", destroyLesson},
        {"Book_Off", "Book_Off_Click", bookOff},
        {"mnu_Std_YpMau_Destroy", "mnu_Std_YpMau_Destroy_Click", generalDestroy},
        {"mnu_Std_YpMau_Active", "mnu_Std_YpMau_Active_Click", generalActive},
        {"mnuGroupDelete", "mnuGroupDelete_Click", groupRemove},
        {"mnuCancelExam", "mnuCancelExam_Click", cancelExam},
    };
    // An item the form does not have is passed over. The lambda copies the function pointer
    // because this table is gone once the function returns, while the actions live on.
    for (const auto &c : commands)
        if (QAction *a = form->MenuItem(QString::fromLatin1(c.item)))
            connectHandler(a, &QAction::triggered, form, c.handler, [form, command = c.command] { command(form); });
}

}  // namespace varto
