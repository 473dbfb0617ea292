#pragma once
// The text log VartoLog.txt of the data folder: one line per technical event of the program
// (start and end, signal files met, repairs, back-up calls, migrations). Every instance of every
// computer appends to the same file, so a line is written with a single append of the whole line
// and never mixes with a line of another program.
//
// A line has eight fields separated by ";": the instance GUID, the date and time
// ("dd/mm/yyyy hh:mm:ss"), the computer name, the Windows user name, an empty field, the process
// number, the caption of the active form ("" when no form is active) and the caller's text as it
// is. Windows Greek, ended by CR LF.

#include <QString>

namespace varto {

// Appends the line; true when it was written. Never raises and never ends the program: a log that
// cannot be written (no data folder yet, folder missing, disk full) loses that line.
bool LogWrite(const QString &text) noexcept;

// The text log of the working state's data folder; "" while there is no data folder.
QString TextLogPath();

}  // namespace varto
