/*
 * Runs form handlers so that a platform Error ends in a log line and a message box instead of
 * leaving the handler, and decides when a handler may no longer run. The connections made by
 * connectHandler() ask HandlerGuard first and then call runHandler(). The log writer is one
 * setting shared by the whole program.
 */
#include "platform/ui/handlers.h"

#include "platform/base/error.h"
#include "platform/ui/prompts.h"

#include <QWidget>
#include <utility>

namespace platform::ui {

namespace {

// A static inside the function exists from its first use, so a writer can be installed at any
// point of start-up.
HandlerLogWriter &logWriter()
{
    static HandlerLogWriter writer;
    return writer;
}

}  // namespace

HandlerLogWriter setHandlerLogWriter(HandlerLogWriter writer)
{
    return std::exchange(logWriter(), std::move(writer));
}

bool runHandler(const QWidget *form, const QString &handler, const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const Error &e) {
        const QString where = (form ? form->objectName() : QString()) + QLatin1Char('.') + handler;
        const QString line = QStringLiteral("%1 Error %2 %3").arg(where).arg(e.number()).arg(e.description());
        // The line is logged before the message box, which waits for the operator.
        if (logWriter())
            logWriter()(line);
        else
            qWarning("%s", qUtf8Printable(line));
        messageBox(QStringLiteral("Παρουσιάστηκε σφάλμα %1 : %2").arg(e.number()).arg(e.description()), Buttons::Ok,
                   Icon::Critical);
        return false;
    }
}

QWidget *formOf(QWidget *control)
{
    QWidget *w = control;
    while (w && !w->isWindow()) {
        QWidget *parent = w->parentWidget();
        // Inside an MDI area the window is the sub-window; the form is the widget it holds.
        if (parent && parent->inherits("QMdiSubWindow"))
            return w;
        w = parent;
    }
    return w;
}

HandlerGuard::HandlerGuard(QWidget *form, const QObject *control)
    : form_(form), formType_(form ? &typeid(*form) : nullptr), control_(control),
      controlType_(control ? &typeid(*control) : nullptr)
{}

// The recorded type stays set after the form is deleted, so a null form_ beside it means the form
// is gone, while a guard made without a form watches only the control.
bool HandlerGuard::formIsEnding() const
{
    if (control_ && typeid(*control_) != *controlType_)
        return true;
    if (!formType_)
        return false;
    if (!form_)
        return true;
    if (typeid(*form_) == *formType_)
        return false;
    // A changed type counts as ending only while the form is hidden; a guard from a base-class
    // constructor therefore holds its handler back until the form is visible.
    if (form_->isHidden())
        return true;
    // The full type is adopted here, so the later change in the destructor is noticed again.
    formType_ = &typeid(*form_);
    return false;
}

}  // namespace platform::ui
