#pragma once
// Two guards of the start-up: against a common database that another program holds or that is
// damaged, and against starting while another instance does exclusive work on the data folder.

namespace varto {

// Signal files in the data folder; only their existence counts. The new-school-year roll-over
// writes TERMOFF.SGN (no instance may start meanwhile), the last instance's exit scrambling
// QuitOnProgress.SGN (a start waits until it is gone).
inline constexpr char kRollOverSignalFile[] = "TERMOFF.SGN";
inline constexpr char kQuitOnProgressSignalFile[] = "QuitOnProgress.SGN";

// Runs once the database paths are known, before anything else opens COMMON.MDB. Opens it once;
// while another program holds it, tries 20 more times 0.2 s apart (each retry logged
// "CommonMDBCheckRepair Error 3050, <n>"), then goes on, leaving the decision to the next open. A
// damaged file (one the engine does not recognise, or whose pages fail the engine's quick check)
// is repaired and compacted, with the text-log lines "Attempting Repair", "Attempting Pack" and
// "Repaired and Packed"; it keeps the installation key. When the repair fails: the line
// "CommonMDBCheckRepair Failed: <number>, <description>", a message and the end of the program
// (FatalError). Always true when it returns.
bool CommonMDBCheckRepair();

// Runs before the login. TERMOFF.SGN present: messages 130 and 131, and the program ends.
// QuitOnProgress.SGN present: message 142, after which the file is looked for again; when it is
// still there after six of them, messages 130 and 131 and the end. Returns when the start may
// go on.
void SignalFilesCheck();

}  // namespace varto
