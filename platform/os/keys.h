#pragma once
// Keystrokes made by the program itself, and the test for an Esc press during a long step.

#include <QString>

namespace platform::os {

// Sends keystrokes written in the Windows send-keys notation ("{tab}", "+{tab}", "^c", "~",
// "{left 3}", plain characters) to whatever has the keyboard focus. With `wait` the keys are
// handled before this returns; without it they are queued behind the events waiting now. False
// (and nothing sent) when the notation cannot be read.
bool sendKeys(const QString &keys, bool wait);

enum class WaitingKey { None, Other, Escape };
// Handles the input waiting for this program; the first key pressed among it is taken out (it
// reaches no window) and reported. None when no key was waiting.
WaitingKey takeWaitingKey();

}  // namespace platform::os
