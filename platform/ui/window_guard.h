#pragma once
// Windows that come over a form whose task must finish first: finding the covering window,
// holding it (open, with whatever the operator typed in it, but out of use) until the form is
// closed, and giving the form the focus again.

class QWidget;

namespace platform::ui {

// The form that now has the focus in place of `form`: the active window when it is another
// window, or, when `form` is an MDI child, the active sibling sub-window. Windows that the form
// opened itself (its dialogs and prompts) do not cover it. nullptr when nothing covers the form.
// The result is the covering form (the widget inside an MDI sub-window, not the frame).
QWidget *coveringWindow(QWidget *form);

// Whether the window runs modally (it holds the program's input until it closes).
bool isModalWindow(QWidget *window);

// Keeps `window` open but disabled until `form` is hidden, closed or destroyed; then it comes
// back into use.
void holdUntilClosed(QWidget *window, QWidget *form);

// Brings the form to the front and gives it the focus.
void activateForm(QWidget *form);

}  // namespace platform::ui
