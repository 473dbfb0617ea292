/*
 * Reads and changes the state and border style of a form's window, translating between small
 * integers and Qt's window flags. The public functions first go from the form to its frame through
 * windowOf(), so they act on the frame and not on the form itself. A style that was set is kept in
 * a property of the frame, which formBorderStyle() trusts before it derives one from the flags and
 * the size limits.
 */
#include "platform/ui/form_window.h"

#include "platform/ui/controls.h"

#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

namespace platform::ui {

namespace {

QWidget *windowOf(const QWidget *form)
{
    return formFrame(const_cast<QWidget *>(form));
}

// setFixedSize() makes both limits equal, which is what this test recognises.
bool isFixedSize(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize();
}

}  // namespace

int formWindowState(const QWidget *form)
{
    const Qt::WindowStates s = windowOf(form)->windowState();
    // Minimised is tested first because a maximised window that is then minimised can carry both
    // flags; it reports 1, not 2.
    if (s & Qt::WindowMinimized)
        return kWindowMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return kWindowMaximized;
    return kWindowNormal;
}

void setFormWindowState(QWidget *form, int state)
{
    QWidget *w = windowOf(form);
    // Only these three bits are cleared, so others such as the active flag survive. A state other
    // than 1 or 2 leaves them cleared, which is normal.
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == kWindowMinimized)
        s |= Qt::WindowMinimized;
    else if (state == kWindowMaximized)
        s |= Qt::WindowMaximized;
    w->setWindowState(s);
}

int formBorderStyle(const QWidget *form)
{
    const QWidget *w = windowOf(form);
    const QVariant stated = w->property("BorderStyle");
    if (stated.isValid())
        return stated.toInt();
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        return 0;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Tool)
        return isFixedSize(w) ? 4 : 5;
    // A fixed dialog gives 3 and another fixed window 1; a resizable dialog falls through to 2
    // like an ordinary window.
    if (isFixedSize(w))
        return type == Qt::Dialog ? 3 : 1;
    return 2;
}

void setFormBorderStyle(QWidget *form, int style)
{
    QWidget *w = windowOf(form);
    if (style == formBorderStyle(w))
        return;
    w->setProperty("BorderStyle", style);
    // Frame and window type matter only for a top-level window; a frame embedded in another widget
    // gets just the property and the size limits.
    if (w->isWindow()) {
        Qt::WindowFlags flags = w->windowFlags();
        const Qt::WindowType type = w->windowType();
        flags.setFlag(Qt::FramelessWindowHint, style == 0);
        const bool tool = style == 4 || style == 5;
        // The type changes only on crossing the tool window boundary: from 4 to 3 it becomes a
        // dialog, from 5 to 2 a plain window, while from 2 to 1 it stays as it is.
        if (tool && type != Qt::Tool)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
        else if (!tool && type == Qt::Tool)
            flags = (flags & ~Qt::WindowType_Mask) | (style == 3 ? Qt::Dialog : Qt::Window);
        if (flags != w->windowFlags()) {
            // setWindowFlags() hides the window, so its visibility must be read before the call.
            const bool shown = w->isVisible();
            w->setWindowFlags(flags);
            if (shown)
                w->show();
        }
    }
    const bool fixed = style == 1 || style == 3 || style == 4;
    if (fixed)
        w->setFixedSize(w->size());
    else if (isFixedSize(w)) {
        // Limits are lifted only when they were fixing the size, so a resizable window keeps its
        // own minimum and maximum.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

bool isMdiChild(const QWidget *form)
{
    if (!form)
        return false;
    if (form->property("MDIChild").toBool())
        return true;
    return qobject_cast<QMdiSubWindow *>(windowOf(form)) != nullptr;
}

}  // namespace platform::ui
