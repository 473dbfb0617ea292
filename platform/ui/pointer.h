#pragma once
// The mouse pointer of the whole program ("the screen's pointer"), numbered as the original run
// time numbered its pointers: 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, 13 arrow and
// hourglass, ... Long steps show the hourglass and put back the pointer they found.

namespace platform::ui {

inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerHourglass = 11;

int screenPointer();
void setScreenPointer(int pointer);

}  // namespace platform::ui
