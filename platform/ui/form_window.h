#pragma once
// The window of a form as the run time described it: its state (0 normal, 1 minimised,
// 2 maximised), its border style (0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool
// window, 5 sizable tool window) and whether it is a child window of the main window's MDI area.

class QWidget;

namespace platform::ui {

inline constexpr int kWindowNormal = 0;
inline constexpr int kWindowMinimized = 1;
inline constexpr int kWindowMaximized = 2;

int formWindowState(const QWidget *form);
void setFormWindowState(QWidget *form, int state);

// A form may state its designed border style in the property "BorderStyle"; without it the style
// follows from the window's flags and whether its size is fixed.
int formBorderStyle(const QWidget *form);
// Gives the window the frame, kind and resizing of the style (a fixed style keeps the size the
// window has now). A window that changes its style is shown again if it was shown.
void setFormBorderStyle(QWidget *form, int style);

// An MDI child: a form inside a sub-window of an MDI area, or one that says so in its property
// "MDIChild" before it is placed there.
bool isMdiChild(const QWidget *form);

}  // namespace platform::ui
