#pragma once
// The automatic issue of receipts: one document on credit, dated with the run's document date, for
// every student of the students window's list who owes something for a period. The run walks the
// list in its order; the payment dialog issues each document while the working state's
// AutoReceiptsRunning is set (it takes its payment source from a setting, saves by itself unless
// every document is to be confirmed, marks its rows AutoCreated and leaves the e-invoice hand-off
// for the run's end). Widget-free: the window (frmO_AutoAPY) is the run's AutoReceiptsWalk.

#include "payments/payment_spread.h"

#include <QDate>
#include <QString>

namespace varto {

// The period of a run: a month, and the date written on its documents (its last day).
struct AutoReceiptsPeriod {
    QDate from, to, documentDate;
};
// The month of the day: its first and its last day, the last also as the document date.
AutoReceiptsPeriod AutoReceiptsPeriodOf(const QDate &day);

// A student of the list.
struct AutoReceiptStudent {
    qint64 id = 0;
    qint64 agm = 0;
    QString surname, name;
    // "AGM - EPVNYMO ONOMA": the window's current-student label and its log lines.
    QString line() const;
};

// What the student owes for the period (stored query 195; Null counts as 0).
Money AutoReceiptAmount(qint64 agm, const QDate &from, const QDate &to);
// The student's open charges of the period (stored query 194), as the payment dialog takes them.
ChargeSelection AutoReceiptCharges(qint64 agm, const QDate &from, const QDate &to);

// How one student's document ended: the document's ID, or 0 with the reason it was not issued.
struct AutoReceiptResult {
    qint64 documentId = 0;
    QString failure;
};

// The list walked and what the run does with each student; the window gives them.
class AutoReceiptsWalk {
public:
    virtual ~AutoReceiptsWalk() = default;
    // The students' list: its size, the current place, a move, the first student of a number.
    virtual int listCount() = 0;
    virtual void listMoveTo(int position) = 0;
    virtual bool listFindAgm(qint64 agm) = 0;
    virtual AutoReceiptStudent listCurrent() = 0;
    // What the student owes for the run's period.
    virtual Money amountOf(const AutoReceiptStudent &student) = 0;
    // The student looked at (lblCurName) and a line of the run's log (Text1).
    virtual void studentShow(const QString &line) = 0;
    virtual void logLine(const QString &line) = 0;
    // Issues the student's document for the amount (the payment dialog, shown modally).
    virtual AutoReceiptResult documentIssue(const AutoReceiptStudent &student, Money amount) = 0;
    // The pause after each student (0.3 s), in which the window handles its messages.
    virtual void pause() = 0;
    // The window's state: running (true) at the start, idle (false) at the end.
    virtual void runningShow(bool running) = 0;
};

// What a run did.
struct AutoReceiptsSummary {
    bool started = false;  // false: refused or stopped before anything changed
    int documents = 0, skipped = 0, failed = 0;
    bool stopped = false;  // the operator stopped it
};

// The log line of a student passed by: its amount is 0 or less.
QString AutoReceiptSkipLine(const AutoReceiptStudent &student, Money amount);

// The run. It asks operation 51 (taking payments) and makes the undo copy of the branch
// database, and stops before anything changes when either fails; then the user action
// "Εκκίνηση", AutoReceiptsRunning set, and the list walked from its first student: a student
// whose amount is above 0 gets its log line and its document, one whose amount is 0 or less a
// skip line (the dialog could not spread it); a document not issued is listed with its reason.
// After each student the pause, then the walk stops when AutoReceiptsRunning was cleared
// (AutoReceiptsStop) or the list's last student is done. An empty list walks nothing. At the end:
// one hand-off of every waiting document to the e-invoice sender (mode 99) when the sender exists
// and income documents are sent, AutoReceiptsRunning cleared and the list back on the student
// that was current at the start.
AutoReceiptsSummary AutoReceiptsRun(AutoReceiptsWalk &walk);
// The operator's stop: AutoReceiptsRunning cleared and the user action "Διακοπή"; the run ends
// after the student in hand.
void AutoReceiptsStop();

// The catalogue messages of the run's log.
inline constexpr long kMsgAutoReceiptSkipped = 1155;  // /&0/ the student, /&1/ the amount
inline constexpr long kMsgAutoReceiptFailed = 1156;  // /&0/ the student, /&1/ the reason
inline constexpr long kMsgAutoReceiptNotSaved = 1157;  // the reason when none is known

}  // namespace varto
