#pragma once
// Every event handler of every form runs through runHandler: an error that the handler raises is
// written to the log with the form and the handler, and shown to the operator with its number and
// description; the form stays open and the program goes on. No exception crosses Qt's event loop.
// A form connects its handlers through connectHandler (signals) and the on* helpers of events.h,
// which both run the handler here:
//
//     connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
//
// Handlers stop being called once their form is being destroyed: a focus-lost or text-changed
// handler that Qt would call from the form's destructor finds the form's members gone.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace platform::ui {

// The log of handler failures. The main program's core installs its text log here; without a
// writer the line goes to Qt's warning output. Returns the previous writer.
using HandlerLogWriter = std::function<void(const QString &line)>;
HandlerLogWriter setHandlerLogWriter(HandlerLogWriter writer);

// Runs the handler of the form. A platform::Error that it raises is logged ("<form>.<handler>
// Error <number> <description>") and shown ("Παρουσιάστηκε σφάλμα <number> : <description>");
// the result is then false. Other exceptions are not the handler's to recover from: they reach
// Application::notify, which ends the program through its last resort.
bool runHandler(const QWidget *form, const QString &handler, const std::function<void()> &fn);

// The form that a control belongs to: its window, or the form inside an MDI sub-window.
QWidget *formOf(QWidget *control);

// Tells a handler that its form, or the control it serves, is being destroyed. A destructor turns
// the object back into its base classes as it goes, so the type the object had when the handler
// was connected stops matching; a form's destructor also hides it before Qt takes the focus away
// (a form that only changed its type while visible was connected from a base-class constructor).
class HandlerGuard {
public:
    HandlerGuard(QWidget *form, const QObject *control);
    bool formIsEnding() const;

private:
    QPointer<QWidget> form_;  // null once the form is gone (a control moved to another form)
    mutable const std::type_info *formType_;
    const QObject *control_;
    const std::type_info *controlType_;
};

// Connects a signal of a control (or any object of the form) to a handler of the form. The
// handler may take the signal's arguments or none. The connection ends with the form.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection connectHandler(Sender *sender, Signal signal, QWidget *form, const char *handler, Fn fn)
{
    return QObject::connect(sender, signal, form,
                            [guard = HandlerGuard(form, sender), form, handler, fn = std::move(fn)](auto &&...args) {
                                if (guard.formIsEnding())
                                    return;
                                runHandler(form, handler, [&] {
                                    if constexpr (std::is_invocable_v<const Fn &, decltype(args)...>)
                                        fn(args...);
                                    else
                                        fn();
                                });
                            });
}

}  // namespace platform::ui
