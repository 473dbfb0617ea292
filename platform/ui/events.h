#pragma once
// The events that the system's forms handle, delivered to plain functions with the arguments the
// system's handlers expect: key codes and key characters as the original run time numbered them,
// mouse buttons 1 (left), 2 (right) and 4 (middle), and the shift state 1 (Shift) + 2 (Ctrl) +
// 4 (Alt). A form connects its handlers in its constructor:
//
//     onKeyPress(List1, [this](int &KeyAscii) { List1_KeyPress(KeyAscii); });
//
// A key handler that sets the key to 0 consumes it; the control never sees it. Handlers of one
// control run in the order of the original: key down before key press. Each runs through
// runHandler (handlers.h) under the control's and the event's name ("List1_KeyPress"), so its
// errors are reported and the form stays open; none runs once the control's form is being
// destroyed.

#include <QPointF>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform::ui {

// Key codes of the original run time for the keys the forms test.
namespace key {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32, PageUp = 33,
                     PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45,
                     Delete = 46, F1 = 112;
}

// The key code of a key event (letters A..Z 65..90, digits 48..57, F1..F12 112..123), 0 for a key
// the system has no code for.
int keyCodeOf(const QKeyEvent *event);
// The character code of a key event for a key-press handler: the typed character, Enter 13,
// Esc 27, Backspace 8; 0 when the key types nothing.
int keyAsciiOf(const QKeyEvent *event);
int shiftStateOf(const QKeyEvent *event);

using KeyPressHandler = std::function<void(int &keyAscii)>;
using KeyDownHandler = std::function<void(int &keyCode, int shift)>;
// Position in pixels within the control (within the visible list area of a list box).
using MouseUpHandler = std::function<void(int button, int shift, QPointF pos)>;
using FocusHandler = std::function<void()>;

void onKeyPress(QWidget *control, KeyPressHandler handler);
void onKeyDown(QWidget *control, KeyDownHandler handler);
void onMouseUp(QWidget *control, MouseUpHandler handler);
void onGotFocus(QWidget *control, FocusHandler handler);
void onLostFocus(QWidget *control, FocusHandler handler);

// Sends Tab (or Shift+Tab) to the control that has the focus, as if the operator pressed it. The
// key arrives after the current handler returns.
void postTabKey(bool backwards = false);

}  // namespace platform::ui
