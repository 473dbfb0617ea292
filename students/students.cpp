/*
 * Gives other code one way to reach the students' form and the student dialog without keeping
 * pointers to them. Each window is held in a static QPointer that becomes null when Qt deletes it,
 * so every access asks for it afresh. The functions that read, refresh or move the list never
 * create the form; without one they return an empty result or do nothing.
 */
#include "students/students.h"

#include "core/operators.h"
#include "students/StudNewForm.h"
#include "students/StudentsForm.h"
#include "platform/db/data_source.h"
#include "platform/ui/pointer.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace varto {

namespace {

// The static is created on first use. Once the form is deleted the pointer reads as null, so the
// next request can build a new form.
QPointer<StudentsForm> &instance()
{
    static QPointer<StudentsForm> form;
    return form;
}

}  // namespace

StudentsForm *StudentsFormInstance(bool create)
{
    if (!instance() && create)
        instance() = new StudentsForm;
    return instance();
}

// The parent is ignored, and a repeated call gives the same form while it lives.
QWidget *StudentsFormCreate(QWidget *)
{
    return StudentsFormInstance(true);
}

void StudentsFormShow(QMdiArea *area)
{
    if (!OperationAllowed(1))
        return;
    const platform::ui::PointerScope hourglass;
    StudentsForm *form = StudentsFormInstance();
    QMdiSubWindow *sub = nullptr;
    // The form may already sit in a sub-window of this area; that one is reused instead of
    // wrapping the form again.
    for (QMdiSubWindow *w : area->subWindowList())
        if (w->widget() == form)
            sub = w;
    if (!sub) {
        // Taken before the form is added, since the sub-window may resize it. If the frame adds 16
        // by 39, a form of 800 by 600 opens in a window of 816 by 639.
        const QSize designed = form->size();
        sub = area->addSubWindow(form);
        // Closing the sub-window deletes it together with the form inside, which also empties the
        // shared pointer.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The window opens at the form's designed size, its frame around it.
        sub->resize(designed + (sub->size() - form->size()).expandedTo(QSize(0, 0)));
    }
    sub->show();
    form->show();
    area->setActiveSubWindow(sub);
    sub->raise();
}

namespace {

void onOpenForm(void (StudentsForm::*layout)())
{
    if (StudentsForm *f = StudentsFormInstance(false))
        (f->*layout)();
}

}  // namespace

void LessonsGridLayout() { onOpenForm(&StudentsForm::LessonsGridLayout); }
void ExamsGridLayout() { onOpenForm(&StudentsForm::ExamsGridLayout); }
void DebtsGridLayout() { onOpenForm(&StudentsForm::DebtsGridLayout); }
void GroupsGridLayout() { onOpenForm(&StudentsForm::GroupsGridLayout); }

// The values come from the current row but the labels from the form as displayed. Without a form
// or a current row the result keeps its defaults.
ShownStudent ShownStudentGet()
{
    ShownStudent s;
    StudentsForm *f = StudentsFormInstance(false);
    const QMap<QString, platform::Variant> row = StudentsFormCurrentStudent();
    if (!f || row.isEmpty())
        return s;
    s.present = true;
    s.agm = row.value(QStringLiteral("AGM"));
    s.id = row.value(QStringLiteral("ID"));
    s.surname = row.value(QStringLiteral("EPVNYMO"));
    s.name = row.value(QStringLiteral("ONOMA"));
    s.fatherName = row.value(QStringLiteral("PATRVNYMO"));
    s.afm = row.value(QStringLiteral("AFM"));
    s.nameLabel = f->lblStudent->text();
    s.addressLabel = f->LblStudentAddress->text();
    s.agmLabel = f->Lbl_AGMNumber->text();
    return s;
}

void DebtsRefresh()
{
    StudentsForm *f = StudentsFormInstance(false);
    if (!f)
        return;
    // A source with no record source set has nothing to read again, but the grid is still laid
    // out.
    if (!f->Dt_M_DEBTS->recordSource().isEmpty())
        f->Dt_M_DEBTS->refresh();
    f->DebtsGridLayout();
}

namespace {

// Takes a pointer to member, so the source is looked up only once the form is known to exist. The
// row is keyed by field name; if two columns share a name, the later one wins.
QMap<QString, platform::Variant> currentRowOf(platform::db::DataSource *StudentsForm::*source)
{
    QMap<QString, platform::Variant> row;
    StudentsForm *f = StudentsFormInstance(false);
    platform::db::DataSource *src = f ? f->*source : nullptr;
    if (!src || !src->isOpen() || src->currentRow() < 0)
        return row;
    const QList<platform::db::FieldInfo> fields = src->fields();
    for (int c = 0; c < fields.size(); ++c)
        row.insert(fields[c].name, src->value(src->currentRow(), c));
    return row;
}

}  // namespace

QMap<QString, platform::Variant> StudentsFormCurrentStudent()
{
    return currentRowOf(&StudentsForm::Dt_M_Master);
}

QMap<QString, platform::Variant> StudentsFormCurrentEnrolment()
{
    return currentRowOf(&StudentsForm::Dt_M_ETHSIA);
}

QMap<QString, platform::Variant> StudentsFormCurrentGeneralLesson()
{
    return currentRowOf(&StudentsForm::Dt_M_YPMAU);
}

void LessonsRefresh()
{
    StudentsForm *f = StudentsFormInstance(false);
    if (!f)
        return;
    // Both sources are read again before either grid is laid out, so the layouts work on the new
    // rows.
    for (platform::db::DataSource *d : {f->Dt_M_ETHSIA, f->Dt_M_YPMAU})
        if (!d->recordSource().isEmpty())
            d->refresh();
    f->LessonsGridLayout();
    f->ExamsGridLayout();
}

namespace {

QPointer<StudNewForm> &studentDialog()
{
    static QPointer<StudNewForm> dialog;
    return dialog;
}

}  // namespace

StudNewForm *StudNewFormInstance()
{
    return studentDialog();
}

StudNewForm *StudNewFormShow(QWidget *parent, const QString &action, qint64 id, qint64 bookmark)
{
    // An open dialog is only brought to the front: the new action, ID and bookmark are ignored,
    // and it goes on with those it was opened with.
    if (StudNewForm *open = studentDialog()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto *dialog = new StudNewForm(parent);
    // Set before show(), so the dialog has its task when it first appears.
    dialog->PrpAction = action;
    dialog->PrpRecID = id;
    dialog->PrpBookMark = bookmark;
    // Stored before show(), so code that runs during showing already finds the dialog through
    // StudNewFormInstance.
    studentDialog() = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

int StudentsListCount()
{
    StudentsForm *f = StudentsFormInstance(false);
    return f ? f->MasterList().count() : 0;
}

int StudentsListPosition()
{
    StudentsForm *f = StudentsFormInstance(false);
    // An empty list gives -1 as well, whatever position the form holds.
    return f && f->MasterList().count() > 0 ? f->MasterPosition() : -1;
}

void StudentsListMoveTo(int position)
{
    if (StudentsForm *f = StudentsFormInstance(false))
        f->MasterMoveTo(position);
}

// False means either that no student was found or that the form is not open.
bool StudentsListFindAgm(double agm)
{
    StudentsForm *f = StudentsFormInstance(false);
    return f && f->MasterFindAgm(agm);
}

}  // namespace varto
