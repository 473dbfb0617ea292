#pragma once
// Money orders: a run hands the charges of one month that still owe to the collection service
// ("Genesis"). It writes one MoneyOrderActions row (the run, ActionNo its number), one MoneyOrders
// row per charge sent (the roll) and one MoneyOrderDebtors row per payer's tax number, all in one
// write transaction: a run is stored whole or not at all. After the commit the roll and debtor
// files are written in SCRAP and copied into XK and the further folder of MOCopyXKToFolder.
//
// A run is guarded across computers by the signal file MoneyOrderIsRunning.Sgn in the data folder,
// created exclusively, so of two computers starting at once only one runs.
//
// Nothing here holds widgets: the window (frmMoneyOrders) hands in the period, the comment and a
// progress callback, and shows what the run reports.

#include "platform/base/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace varto {

using platform::Money;

// The month a run covers.
struct MoneyOrderPeriod {
    QDate start;  // first day of the month
    QDate end;  // last day of the month
};
// The period of the month that holds the picked date.
MoneyOrderPeriod MoneyOrderPeriodOf(const QDate &picked);
// The run's name: the month's full Greek name, a space and the four-digit year ("Οκτώβριος 2025").
QString MoneyOrderActionName(const QDate &periodStart);

// ---- the signal file ----

// DataFolderPath/MoneyOrderIsRunning.Sgn.
QString MoneyOrderSignalPath();
// Its three lines: the computer's addresses, a space and its name; the Windows user; the operator.
QString MoneyOrderSignalText(const QString &operatorName);
// Creates the signal file with its text in one step that either makes the whole file or finds one
// there: true when this caller made it; false when another run holds it, with that file's text in
// *holder (or a failure's description when the file could not be made at all).
bool MoneyOrderSignalCreate(const QString &path, const QString &text, QString *holder);

// ---- the run ----

// Whether a charge still owes something: XREVSH less its discount (XREVSH * DISCOUNT / 100,
// rounded to cents on its own) less PISTVSH, rounded to cents, is above 0.
bool ChargeIsPositive(double xrevsh, double discount, double pistvsh);
// What the errors file and the message say of a charge that owes nothing (description:
// student number, "-", charge key, "-", reason).
QString ChargeNotPositiveText(const QString &description);

struct MoneyOrderRunInput {
    MoneyOrderPeriod period;
    QString comment;  // trimmed by the run
    qint32 userId = 0;
    QString userName;
};

// What a run did.
struct MoneyOrderRunResult {
    enum Status {
        Stored,  // the run, its roll and debtors are stored, with its end and count
        NoStudents,  // no student to visit: only the run row is stored, without end or count
        Busy,  // another program held the database: nothing stored (the busy message was shown)
        Failed  // an error rolled everything back: nothing stored
    };
    Status status = Failed;
    qint64 actionNo = 0;
    int rows = 0;  // roll rows written
    // The charges left out, in the order met: each text goes into a message box and the run's
    // errors file. Given only once the run is stored.
    QStringList problems;
    QString error;  // what failed (Failed)
};

// Called for every student (position from 1, of total) and every charge (same position) with
// the text the window shows.
using MoneyOrderProgress = std::function<void(int position, int total, const QString &text)>;

// The whole run on the branch database, in one write transaction. The run's rows only; no file,
// no message but the busy one.
MoneyOrderRunResult MoneyOrdersCreate(const MoneyOrderRunInput &input, const MoneyOrderProgress &progress = {});

// The run's errors file: ScrapFolderPath/<ActionNo>_Λάθη.txt.
QString MoneyOrderErrorsFilePath(qint64 actionNo);

// ---- the files ----

// What an export did.
struct MoneyOrderExportResult {
    bool written = false;  // the roll file (and the debtor file when the run has debtors) written
    bool noCharges = false;  // the run's SumOfRecords is 0 or empty: nothing written
    bool abandoned = false;  // the operator stopped a file with Esc
    QString rollFile;  // SCRAP/<n>_xk.txt
    QString debtorFile;  // SCRAP/<n>_ofeiletes.txt
    QStringList failures;  // the texts of failed folder creations and copies, in order
};

// The files of run n: <n>_xk.txt from query 187 with the columns of MOsFieldList1 and
// <n>_ofeiletes.txt from query 188 with those of MOsFieldList2, in SCRAP (TAB-separated, Windows
// Greek, CR LF, "NULL" for empty values), each replacing a file of that name, then copied into
// DataFolderPath/XK and into the folder of MOCopyXKToFolder (which must be an absolute path: any
// other value is refused with message 1351 and written to the text log). No message is shown
// here; the failures come back.
MoneyOrderExportResult MoneyOrderFilesWrite(qint64 actionNo);

// MoneyOrderFilesWrite with what the operator is told: the no-charge message, each failure, and
// the roll file's folder opened on the desktop.
void MoneyOrderExport(qint64 actionNo);

}  // namespace varto
