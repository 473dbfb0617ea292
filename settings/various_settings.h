#pragma once
// The holidays, the editable settings and this computer's general printer of the various-settings
// window. No widgets here.

#include <QString>

namespace platform::db {
class DataSource;
}

namespace varto {

// A holiday cell ("dd/mm") is kept when, with "/1999" after it, it reads as a day/month/year date
// (so 29/02 and a date with its own year are not); an empty cell is kept too.
bool HolidayDayMonthValid(const QString &text);

// The editable settings, ordered by the group that begins their descriptions between two "*"
// (a description without one sorts first); lines of one group keep the table's order.
QString SettingsListSql();
// The key of that order for a description: from its second character, as many characters as the
// place of the first "*" found from the second character on ("" when there is none).
QString SettingsGroupKey(const QString &comments);

// Writes the listed setting lines into the next free REPORTS/SYSTEM_ZQnnnnnn.TXT (" " LINE_NO,
// \x02, LINE_NAME, \x02, LINE_VALUE, CR LF, in the Greek code page) and puts the list back on its
// first row. Returns the file's path; "" when no file could be made or written (the editor goes
// on all the same).
QString SettingsCopyWrite(platform::db::DataSource &list);

// Whether the text reads as a value of the type letter: N a number ("." decimal point), B True or
// False, D a date dd/mm/yyyy; texts always do. `expected` gets the form to name in a refusal.
bool SettingValueReadable(const QString &typeLetter, const QString &text, QString *expected = nullptr);
// Stores a line's new value and logs "System value Changed" after the store; "". A value its type
// cannot read is refused: nothing is written and the text of message 1603 comes back to be shown.
QString SettingValueStore(qint64 lineNo, const QString &text);

// The general printer chosen: stored as this computer's PrinterGeneral, made the program's
// current printer, logged.
void GeneralPrinterChoose(const QString &deviceName);
// When the stored general printer was not found: the printer taken in its place becomes the
// receipt printer too, unless this computer's receipt printer is set and installed.
void ReceiptPrinterFallback(const QString &deviceName);

}  // namespace varto
