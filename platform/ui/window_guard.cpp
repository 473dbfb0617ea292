/*
 * Deals with another window that has come in front of a form: it can be found, disabled until the
 * form goes away, and the form activated again. The functions work on the frame from formFrame(),
 * since an MDI child and its sub-window are different widgets.
 */
#include "platform/ui/window_guard.h"

#include "platform/ui/controls.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

namespace {

// The walk starts at the window itself, so a window counts as owned by itself. Parent links also
// lead from a dialog to its owner.
bool ownedBy(const QWidget *window, const QWidget *form)
{
    for (const QWidget *p = window; p; p = p->parentWidget())
        if (p == form)
            return true;
    return false;
}

// Gives the held window back when the form goes away. It lives as a child of the held window, so
// a held window that is closed by other means takes it along.
class Release final : public QObject {
public:
    Release(QWidget *held, QWidget *form) : QObject(held), held_(held), form_(form)
    {
        form->installEventFilter(this);
        // Covers a form that is deleted without a Hide event reaching the filter. Both signals can
        // come for one form, so done_ lets only the first act.
        QObject::connect(form, &QObject::destroyed, this, [this] { release(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == form_ && event->type() == QEvent::Hide)
            release();
        return QObject::eventFilter(watched, event);
    }

private:
    void release()
    {
        if (done_)
            return;
        done_ = true;
        if (form_)
            form_->removeEventFilter(this);
        if (held_)
            held_->setEnabled(true);
        // Deferred because release() can be called from this object's own eventFilter(), which
        // still uses the object afterwards.
        deleteLater();
    }

    QPointer<QWidget> held_;
    QPointer<QWidget> form_;
    bool done_ = false;
};

}  // namespace

QWidget *coveringWindow(QWidget *form)
{
    if (!form)
        return nullptr;
    QWidget *frame = formFrame(form);
    QWidget *active = QApplication::activeWindow();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        // MDI children share one top-level window, so the active window cannot tell them apart;
        // the area's active sub-window does.
        if (active == sub->window()) {
            QMdiSubWindow *current = sub->mdiArea() ? sub->mdiArea()->activeSubWindow() : nullptr;
            if (!current || current == sub)
                return nullptr;
            return current->widget() ? current->widget() : current;
        }
    }
    if (!active || active == frame || active == form || ownedBy(active, form) || ownedBy(active, frame))
        return nullptr;
    return active;
}

bool isModalWindow(QWidget *window)
{
    QWidget *w = window ? formFrame(window) : nullptr;
    return w && (w->isModal() || window->isModal());
}

void holdUntilClosed(QWidget *window, QWidget *form)
{
    QWidget *held = formFrame(window);
    if (!held || !form)
        return;
    held->setEnabled(false);
    new Release(held, formFrame(form));
}

void activateForm(QWidget *form)
{
    QWidget *frame = formFrame(form);
    if (!frame)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        // A sub-window is not top-level, so after its activation within the area the window around
        // it is the one to raise.
        frame = sub->window();
    }
    frame->raise();
    frame->activateWindow();
}

}  // namespace platform::ui
