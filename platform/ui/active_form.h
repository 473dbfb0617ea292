#pragma once
// The program's active form, as the logs name it: the caption of the active window, or of the
// active child window when the active window is a main window with child windows.

#include <QString>
#include <optional>

namespace platform::ui {

// The caption of the active form; nothing when no window of the program is active (at start-up,
// in a program without windows, while another program has the focus).
std::optional<QString> activeFormCaption();

}  // namespace platform::ui
