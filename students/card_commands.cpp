/*
 * Carries out the commands of the student card's menus. CardCommandsConnect finds the menu items
 * by name and ties each to a short handler, which works on the form's data sources and grids and
 * keeps no state of its own. A handler that needs a right asks OperationAllowed, or hands the
 * operation number to registeredWindowShow, before anything opens. The commands on a new or an
 * existing enrolment meet in LessonFormOpen. Several handlers end with MainStudRefresh, so that
 * the card shows what their dialog has stored.
 */
#include "students/card_commands.h"

#include "core/message_tip.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "payments/payments.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "settings/settings.h"
#include "students/StudentsForm.h"
#include "students/card_grids.h"
#include "students/frmStudGroupAdd.h"

#include <QAction>
#include <QDialog>
#include <functional>
#include <memory>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using namespace platform::ui;

int SchoolLessonsCount(qint64 schoolId)
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    const BoundSql q = GetSQL(4, {Variant(schoolId)});
    platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::ForwardOnly, q.params);
    // The statement returns rows and not a total, so they are counted by stepping through them; no
    // rows gives 0, on which NewLesson_Click refuses to go on.
    int n = 0;
    for (; !rs.eof(); rs.moveNext())
        ++n;
    return n;
}

QString OtherSchoolLessonTip(const Variant &schoolId)
{
    // The id becomes a whole number before it is joined to the condition below, so no free text
    // can enter the SQL.
    const qint64 id = NullToDefault(schoolId).toInt();
    const Variant name = GetField(State().BranchDBPath, QStringLiteral("SCHOOLS"),
                                  QStringLiteral("SCHOOL_ID=") + QString::number(id), QStringLiteral("NAME"), true);
    return QStringLiteral("Το μάθημα ανήκει στη σχολή: ") + NullToDefault(name).toString();
}

namespace {

// The key of the current row of a data source of the card; 0 without one.
qint64 currentKey(DataSource *rows)
{
    // A source can hold rows and still have no current one, so both are tested; callers read the 0
    // as "nothing chosen".
    if (rows->rowCount() == 0 || rows->currentRow() < 0)
        return 0;
    // The enrolments and the exams are both read through this column, so a source passed here must
    // have ETHSIA_ID.
    return rows->value(rows->currentRow(), QStringLiteral("ETHSIA_ID")).toInt();
}

// The lesson of the charges grid's chosen row (its first cell); false without a chosen charge.
bool chosenChargeLesson(StudentsForm &f, QString &lesson)
{
    const CardGrid *g = f.GridOf(f.Grd_Debts);
    // The row counts the header as 0. A grid without charges stands on the header, which the next
    // test refuses.
    const int r = g->row();
    if (r < CardGrid::kFixedRows || r >= g->rows() || f.Dt_M_Master->rowCount() == 0)
        return false;
    lesson = g->text(r, kDebtLessonColumn);
    return true;
}

void NewLesson_Click(StudentsForm &f)
{
    if (!OperationAllowed(35, true))
        return;
    // Without lessons the operator is sent to the lessons form instead, and the enrolment is not
    // resumed afterwards: the command has to be chosen again.
    if (SchoolLessonsCount(State().CurrentSchoolID) <= 0) {
        messageBox(QStringLiteral("Η τρέχουσα σχολή δεν έχει μαθήματα. Βάλτε τουλάχιστον ένα από τα "
                                  "'Εργαλεία -> Μαθήματα'"),
                   Buttons::Ok);
        std::unique_ptr<QDialog> lessons(LessonsFormCreate(&f));
        lessons->exec();
        return;
    }
    LessonFormOpen(f, QStringLiteral("NEW"));
}

// Shared by EDIT (right 33) and RENEW (right 34), which differ only in the right and in the mode
// given to the dialog.
void EnrolmentCommand(StudentsForm &f, long operation, const QString &action)
{
    if (!OperationAllowed(operation, true))
        return;
    // LessonFormOpen passes key 0 for a new enrolment, so an edit or a renewal without a chosen
    // row has to stop here.
    if (currentKey(f.Dt_M_ETHSIA) == 0)
        return;
    LessonFormOpen(f, action);
}

void mnuOtherSchoolLessonInfo_Click(StudentsForm &f)
{
    if (f.Dt_M_ETHSIA->rowCount() == 0 || f.Dt_M_ETHSIA->currentRow() < 0)
        return;
    MessageTipShow(OtherSchoolLessonTip(f.Dt_M_ETHSIA->value(f.Dt_M_ETHSIA->currentRow(), QStringLiteral("SCHOOL_ID"))));
}

void mnuAddYpMauDebt_Click(StudentsForm &f)
{
    if (!OperationAllowed(45, true))
        return;
    // For an exam row this is the key of its enrolment, and the charge is added to that.
    const qint64 id = currentKey(f.Dt_M_YPMAU);
    if (id == 0)
        return;
    AddDebtShow(&f, id);
    f.MainStudRefresh();
}

// The credit note and the mass issue of receipts issue money documents: both need the right to
// issue them from the card.
void mnuRefundInvoice_Click(StudentsForm &f)
{
    if (!OperationAllowed(51, true))
        return;
    // The card is read again only when the command reports true; otherwise its rows stay as they
    // are.
    if (StudentCreditNoteCommand(&f))
        f.MainStudRefresh();
}

void mnuAutoAPY_Click(StudentsForm &f)
{
    if (!OperationAllowed(51, true) || f.Dt_M_Master->rowCount() == 0)
        return;
    if (messageBox(QStringLiteral("Θα εκτυπωθεί σειρά παραστατικών για συγκεκριμένο χρονικό διάστημα\nΝα προχωρήσω;"),
                   Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    // Right 51 was tested above, so operation 0 keeps the window from asking for a right again.
    f.registeredWindowShow(0, QStringLiteral("frmO_AutoAPY"));
}

void mnuGroupAdd_Click(StudentsForm &f)
{
    if (!OperationAllowed(59, true) || f.Dt_M_Master->rowCount() == 0)
        return;
    {
        // The inner block destroys the dialog before the card is read again.
        frmStudGroupAdd dialog(&f);
        dialog.exec();
    }
    f.MainStudRefresh();
}

}  // namespace

void LessonFormOpen(StudentsForm &f, const QString &action)
{
    setScreenPointer(kPointerHourglass);
    // The key is taken before the dialog opens, because the refresh afterwards may move the
    // current row.
    const qint64 id = action == QLatin1String("NEW") ? 0 : currentKey(f.Dt_M_ETHSIA);
    NewLessonShow(&f, action, id);
    // The refresh comes before the pointer is restored, so the hourglass also covers the reading
    // of the card.
    f.MainStudRefresh();
    setScreenPointer(kPointerDefault);
}

// The charges of the chosen charge's lesson in the debt lines editor; the menus are checked again
// once it has closed (it refreshes the charges itself).
void StudentsForm::HiddenDebtEditShow()
{
    if (!OperationAllowed(52, true))
        return;
    QString lesson;
    if (!chosenChargeLesson(*this, lesson))
        return;
    // Row 0 exists here: chosenChargeLesson returns false when the master source is empty.
    DebtLinesEditShow(this, Dt_M_Master->value(0, QStringLiteral("AGM")), lesson);
    CheckMenus();
}

// The card's menus must be built before this call, since every item is looked up at once and
// MenuItem gives nullptr for a name it does not hold.
void CardCommandsConnect(StudentsForm *f)
{
    // The handler is named after its item (a literal, which the connection keeps).
    const auto on = [f](const char *item, const std::function<void()> &run) {
        connectHandler(f->MenuItem(QString::fromLatin1(item)), &QAction::triggered, f, item, run);
    };
    on("NewLesson", [f] { NewLesson_Click(*f); });
    on("mnuFirstNewLessonOnCurrentSchool", [f] { NewLesson_Click(*f); });
    on("EditLesson", [f] { EnrolmentCommand(*f, 33, QStringLiteral("EDIT")); });
    on("Renewal", [f] { EnrolmentCommand(*f, 34, QStringLiteral("RENEW")); });
    on("mnuOtherSchoolLessonInfo", [f] { mnuOtherSchoolLessonInfo_Click(*f); });
    on("mnuStudDebtTotals", [f] {
        if (OperationAllowed(53, true))
            DebtShowTotalsShow(f);
    });
    on("mnuStudOldYearDebt", [f] {
        if (OperationAllowed(54, true))
            OldYearsDebtsShow(f);
    });
    on("mnuAddYpMauDebt", [f] { mnuAddYpMauDebt_Click(*f); });
    on("mnuRefundInvoice", [f] { mnuRefundInvoice_Click(*f); });
    on("mnuAutoAPY", [f] { mnuAutoAPY_Click(*f); });
    // The windows opened by registeredWindowShow get their operation number (38, 37, 47) passed
    // along instead of a test here.
    on("mnuCertificate", [f] { f->registeredWindowShow(38, QStringLiteral("frmS_Pistop")); });
    on("StudentHistory", [f] { f->registeredWindowShow(37, QStringLiteral("frmS_History")); });
    on("mnu_Std_YpMau_exams", [f] {
        // The card is read again only if registeredWindowShow returns true.
        if (f->registeredWindowShow(47, QStringLiteral("frmS_ExamYpmau")))
            f->MainStudRefresh();
    });
    on("mnuGroupAdd", [f] { mnuGroupAdd_Click(*f); });
}

}  // namespace varto
