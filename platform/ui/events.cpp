/*
 * Turns Qt events into calls of the handlers registered for a control. Registering finds or
 * creates an EventHook through hookOf and appends the handler to the list of its event. The hook
 * is an event filter, so it sees an event before the widget does: it converts keys, buttons and
 * modifiers into the system's numbers, runs the handlers in the order they were added, and its
 * return value decides whether the widget still gets the event. A scrolling control can have two
 * hooks, one on itself and one on its viewport for the mouse.
 */
#include "platform/ui/events.h"

#include "platform/ui/handlers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

namespace platform::ui {

namespace {

// The values add up: Shift and Ctrl together give 1 | 2 = 3.
int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// One hook per control holds all its handlers, so that their order does not depend on the order
// in which Qt calls several event filters (the last installed first).
// Each handler runs through runHandler under the event's name ("List1_KeyPress"), and none runs
// once the control's form is being destroyed.
class EventHook final : public QObject {
public:
    // The parent is the widget that the filter is installed on, so Qt deletes the hook together
    // with it.
    EventHook(QWidget *control, QObject *parent) : QObject(parent), control_(control), guard_(formOf(control), control)
    {
        setObjectName(QString::fromLatin1(kName));
    }
    static constexpr const char *kName = "qt_varto_event_hook";

    std::vector<KeyDownHandler> keyDown;
    std::vector<KeyPressHandler> keyPress;
    std::vector<MouseUpHandler> mouseUp;
    std::vector<FocusHandler> gotFocus;
    std::vector<FocusHandler> lostFocus;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the four kinds of event that lead to handlers are checked against the form's end.
        // Once the form is ending they pass to the widget with no handler run.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (guard_.formIsEnding())
                return false;
            break;
        default: return QObject::eventFilter(watched, event);
        }
        switch (event->type()) {
        case QEvent::KeyPress: return handleKey(static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(event);
            const int button = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
            const int shift = shiftOf(m->modifiers());
            // The loop runs over a copy, because a handler may add another one for the same event,
            // and growing the vector would invalidate the loop's iterators. An added handler first
            // runs at the next event.
            for (const auto &h : std::vector<MouseUpHandler>(mouseUp))
                if (!run("MouseUp", [&] { h(button, shift, m->position()); }))
                    break;
            // False passes the release on to the widget; mouse and focus handlers, unlike key
            // handlers, cannot consume their event.
            return false;
        }
        case QEvent::FocusIn:
            for (const auto &h : std::vector<FocusHandler>(gotFocus))
                if (!run("GotFocus", h))
                    break;
            return false;
        case QEvent::FocusOut:
            for (const auto &h : std::vector<FocusHandler>(lostFocus))
                if (!run("LostFocus", h))
                    break;
            return false;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A handler that failed has been reported; the event's other handlers do not run.
    bool run(const char *event, const std::function<void()> &handler) const
    {
        return runHandler(formOf(control_), control_->objectName() + QLatin1Char('_') + QLatin1String(event), handler);
    }

    bool handleKey(QKeyEvent *e)
    {
        if (!keyDown.empty()) {
            // The handlers share the variable code, so each sees what the one before it left
            // there. The original is kept because a key without a code starts at 0 and must not be
            // taken for one that a handler consumed.
            const int original = keyCodeOf(e);
            int code = original;
            const int shift = shiftStateOf(e);
            for (const auto &h : std::vector<KeyDownHandler>(keyDown)) {
                // After a failed handler the widget still gets the key, but the key-press handlers
                // below are not run.
                if (!run("KeyDown", [&] { h(code, shift); }))
                    return false;
                if (code == 0 && original != 0)
                    return true;
            }
        }
        if (!keyPress.empty()) {
            int ascii = keyAsciiOf(e);
            // Keys that type nothing, such as the arrows, reach the widget without a key-press
            // handler seeing them.
            if (ascii == 0)
                return false;
            for (const auto &h : std::vector<KeyPressHandler>(keyPress)) {
                if (!run("KeyPress", [&] { h(ascii); }))
                    return false;
                // Only 0 has an effect on the widget. A handler that turns 97 into 65 changes what
                // the next handler sees, while the widget still receives the original event.
                if (ascii == 0)
                    return true;
            }
        }
        return false;
    }

    QWidget *control_;
    HandlerGuard guard_;
};

EventHook *hookOf(QWidget *control, bool mouse)
{
    // Mouse events of a list or an editor arrive at its viewport, not at the widget itself.
    QWidget *target = control;
    if (mouse)
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            target = area->viewport();
    // The hook is a direct child of its target, so a control registered again gets its existing
    // hook. dynamic_cast is needed because EventHook has no Q_OBJECT macro, which qobject_cast
    // relies on.
    for (QObject *child : target->children())
        if (child->objectName() == QLatin1String(EventHook::kName))
            if (auto *h = dynamic_cast<EventHook *>(child))
                return h;
    // The hook is given the control even when it sits on the viewport: the form and the handler's
    // name are taken from the control.
    auto *h = new EventHook(control, target);
    target->installEventFilter(h);
    return h;
}

}  // namespace

int keyCodeOf(const QKeyEvent *e)
{
    const int k = e->key();
    // Qt reports the same key for "c" and "C", so both give 65 + 2 = 67; the case shows only in
    // the shift state.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    // F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here both are Tab, and the shift state tells them
    // apart.
    case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    default: return 0;
    }
}

int keyAsciiOf(const QKeyEvent *e)
{
    // These keys are decided before the modifiers are looked at, so Ctrl+Enter still gives 13,
    // while Ctrl with a letter gives 0 below.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Backspace: return key::Back;
    default: break;
    }
    const QString text = e->text();
    if (text.isEmpty() || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    // Only the first UTF-16 unit of the text is passed on.
    return text.at(0).unicode();
}

int shiftStateOf(const QKeyEvent *e)
{
    return shiftOf(e->modifiers());
}

void onKeyPress(QWidget *control, KeyPressHandler handler)
{
    hookOf(control, false)->keyPress.push_back(std::move(handler));
}

void onKeyDown(QWidget *control, KeyDownHandler handler)
{
    hookOf(control, false)->keyDown.push_back(std::move(handler));
}

void onMouseUp(QWidget *control, MouseUpHandler handler)
{
    hookOf(control, true)->mouseUp.push_back(std::move(handler));
}

void onGotFocus(QWidget *control, FocusHandler handler)
{
    hookOf(control, false)->gotFocus.push_back(std::move(handler));
}

void onLostFocus(QWidget *control, FocusHandler handler)
{
    hookOf(control, false)->lostFocus.push_back(std::move(handler));
}

void postTabKey(bool backwards)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    const auto k = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
    // Backtab carries the Shift modifier so that handlers see shift state 1, as with a real
    // Shift+Tab.
    const auto mods = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    // The event queue takes ownership of both events and deletes them after delivery.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k, mods));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k, mods));
}

}  // namespace platform::ui
