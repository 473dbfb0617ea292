#pragma once
// This computer's row of TERMINALS in the common database, keyed by the station identity
// (State().TerminalName): its printers, its RTF editor and the main window's place, which other
// procedures read and write through TerminalField.

#include <QString>

namespace varto {

// The RTF editor of a new row when no existing program is registered for "rtf".
inline constexpr char kDefaultRtfEditor[] = "C:\\PROGRAM FILES\\ACCESSORIES\\WORDPAD.EXE";

// The values a new station's row starts with: the main window 11160 × 9555 twips, centred on the
// screen.
struct TerminalRecordDefaults {
    QString RTFEditor;  // the program registered for "rtf" when that file exists, else the default
    QString Printer;  // the default printer's device name, for PrinterGeneral and PrinterApod
    int MainFormX = 11160;
    int MainFormY = 9555;
    float MAINFORMTOP = 0;  // half the screen's height less 4777
    float MAINFORMLEFT = 0;  // half the screen's width less 5580
};
TerminalRecordDefaults TerminalRecordDefaultsGet();

// Called at start once the station identity is known. A new station gets its row with the
// defaults (two starts of one new station at once still make one row). An existing row is left
// alone, unless Sys_MultiSessionEnable is on (terminal servers, whose redirected printers change
// their names at every log-on): then its two printer names are found again among the installed
// printers (PrinterNameResolve, with the marker Sys_RDPPrinterAdditionalStringStartBy or " (").
// A row that another program holds keeps its names, after the lock's message.
void TerminalRecordPrepare();

}  // namespace varto
