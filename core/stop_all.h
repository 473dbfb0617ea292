#pragma once
// The stop signal: an administrator places StopAll.SGN in the data folder, and every instance of
// the program that works on that folder ends at once (the start-up looks for it once, the main
// window on every tick of its fast timer). No part of the system writes the file.

namespace varto {

inline constexpr char kStopAllFile[] = "StopAll.SGN";

// Nothing happens while the data folder holds no StopAll.SGN. Otherwise the text log gets
// "StopAll.SGN encountered", the operator gets a short note, and after 3 seconds (window messages
// go on meanwhile) whatever is open of the databases is closed and the program ends at once:
// no window is asked, no exit duty runs, work not saved is lost. Does not return then.
void StopAllCheck();

}  // namespace varto
