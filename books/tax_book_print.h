#pragma once
// Printing the student register book straight to a printer, line by line: the page header at the
// top of every page, the column header once, every register line broken at each "^" into printed
// lines, then the closing lines. The printer, its orientation and its font are changed for the run
// only. No widgets: the window hands over its lines and choices and shows the outcome.

#include <QFont>
#include <QString>
#include <QStringList>

namespace varto {

struct RegisterPrintJob {
    QStringList lines;  // the register lines, in order
    QString deviceName;  // the printer to use; "" for the current one
    bool landscape = true;
    QFont font;  // the grid's font
    QString todayCaption;  // printed after the lines ("" without "today only")
};

// The page header of the setting TaxBookPageHeader ("^^^^^" when empty), "^" made line breaks.
QString RegisterPageHeader();

// Prints the job; false when the printer failed (the job dropped). TaxBookLastUpdate is set once
// the headers are out, whatever follows. Afterwards the printer that was current is current again,
// with its orientation and font.
bool RegisterBookPrintRun(const RegisterPrintJob &job);

}  // namespace varto
