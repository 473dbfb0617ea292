#pragma once
// The mouse pointer of the whole program ("the screen's pointer"), numbered as the original run
// time numbered its pointers: 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, 13 arrow and
// hourglass, ... Long steps show the hourglass and put back the pointer they found.

namespace platform::ui {

inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerHourglass = 11;

int screenPointer();
void setScreenPointer(int pointer);

// Shows a pointer (the hourglass unless told) for the life of the object and puts back the pointer
// it found, also when the step fails.
class PointerScope {
public:
    explicit PointerScope(int pointer = kPointerHourglass) : previous_(screenPointer()) { setScreenPointer(pointer); }
    ~PointerScope() { setScreenPointer(previous_); }
    PointerScope(const PointerScope &) = delete;
    PointerScope &operator=(const PointerScope &) = delete;

private:
    int previous_;
};

}  // namespace platform::ui
