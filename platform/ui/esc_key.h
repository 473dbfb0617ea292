#pragma once
// The test that long loops make between their steps: did the operator press Esc? The key presses
// waiting for the program are delivered; an Esc among them is taken (it reaches no window, so it
// does not also close the form that runs the loop) and reported.

namespace platform::ui {

bool takeEscPress();

}  // namespace platform::ui
