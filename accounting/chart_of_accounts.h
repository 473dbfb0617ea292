#pragma once
// The chart of accounts of the branch (ACCPLAN), without widgets: the code as the code box gives
// it, the uses of an account that decide what may be done to it, the saves of a new or changed
// account, the delete and the text file of the whole chart.
//
// An account code is "nnn.nnn.nnn"; a position left empty holds "-". Cash lines (O_TAMEIO),
// charges (M_DEBTS), debt template lines (TEMPLATE_DEBTS) and partners (COOPERATORS) carry it, so
// a change of code reaches all of them in the transaction that changes the account, or none.
// Every code reaches SQL as a bound value.

#include <QString>
#include <QStringList>

namespace varto {

// The code box's empty text: three groups of three prompt characters.
inline constexpr char kAccountCodeEmpty[] = "___.___.___";

// The code stored for the code box's text: every space and every "_" becomes "-".
QString AccountCodeFromBox(const QString &boxText);

// What the edit boxes hold.
struct AccountEntry {
    QString code;
    QString description;  // ANALYSH
    QString comments;  // SXOLIA
    QString category;  // myDataCategory
    QString mdCode;  // myDataCode
};

// Whether the branch has an account with exactly this code.
bool AccountCodeExists(const QString &code);
// A debt template line carries the code: the account can be neither edited nor deleted.
bool AccountUsedByTemplate(const QString &code);
// A cash line carries the code, whatever its cancelled or deleted flags: it cannot be deleted.
bool AccountUsedByCashBook(const QString &code);

enum class AccountSave {
    Saved,
    Duplicate,  // the code is already in the chart (message 158)
    Locked,  // another user holds the table (message 8)
    Gone,  // the account being edited is no longer there (message 1226)
};

// A new account: ANALYSH "..." for an empty description, SXOLIA as typed, the e-invoice fields
// trimmed. Logged after it is stored.
AccountSave AccountAdd(const AccountEntry &entry);
// The account of oldCode takes the entry: ANALYSH as typed (even empty), SXOLIA "..." when empty,
// the e-invoice fields trimmed; stored SQL 120 carries the code (new, old) to every referring row,
// also when it did not change. The row and the referring rows change in one transaction, without
// waiting for another user's lock; the action is logged after the commit. Other failures rise
// with nothing changed.
AccountSave AccountUpdate(const QString &oldCode, const AccountEntry &entry);
// Logs the row (so that the log holds it) and then removes it. The caller has asked and has
// made sure that no cash line carries the code.
void AccountDelete(const QString &code);

// The lines of the chart's print in code order: "code | description | comments | category |
// e-invoice code", the last four cut to or filled with "." up to 30, 39, 20 and 20 characters.
QStringList AccountsPrintLines();

struct AccountsPrintFile {
    enum class Status { Written, Empty, Failed };
    Status status = Status::Empty;
    QString path;  // the file written (Written), or the folder that refused it (Failed)
};
// Writes the lines into a new SCRAP/ACCOUNTSnnnnnn.TMP (Windows Greek, CR LF). An empty chart
// makes no file.
AccountsPrintFile AccountsPrintFileWrite();
// Opens the file in the desktop's program for text files, the file as its one argument; false
// (with message 1225) when there is none.
bool AccountsPrintFileOpen(const QString &path);

}  // namespace varto
