#pragma once
// Dragging a window that has no title bar by one of its controls (a heading, a background
// picture): a press of the left button on the control moves the window as if its title bar were
// held. The window system moves it where it can; elsewhere the window follows the mouse itself.

class QWidget;

namespace platform::ui {

// From now on, pressing the left button on `handle` drags the handle's window.
void dragWindowBy(QWidget *handle);

}  // namespace platform::ui
