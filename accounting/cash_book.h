#pragma once
// The cash book's work without widgets: the queries of its two lists, the totals of the school,
// the search over the documents of the list, the closing of the cash and the in-place correction
// of a line's comment or reason. The window frmO_Tameio calls these; tests call them directly.

#include "lib/stored_sql.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QString>
#include <functional>

namespace varto {

using platform::Money;
class frmO_Tameio;

// A yes/no field's value, Null and Empty counting as no.
bool CashFieldYes(const platform::Variant &value);
// A whole-number field's value (a key, a student number), Null and Empty counting as 0.
qint64 CashFieldWhole(const platform::Variant &value);

// The kinds of document the list shows, and the condition each puts into the list's query.
enum class CashKind { Income = 0, Expense = 1 };
SqlFragment CashKindCondition(CashKind kind);
// The documents of a school that meet the condition (its documents list).
BoundSql CashDocumentsQuery(const SqlFragment &condition, qint32 schoolId);
// The lines of a document; -9999 gives none.
BoundSql CashLinesQuery(qint64 documentId);
inline constexpr qint64 kCashNoDocument = -9999;

// The totals of the current school: income and expense of both kinds, counting the documents on
// credit only when the setting IncludeOnCreditInCash says so; cancelled and deleted ones never.
struct CashTotals {
    Money income, expense;
    Money balance() const { return income - expense; }
};
CashTotals CashTotalsRead(qint32 schoolId);

// Whether some document of the branch still waits to be sent to myDATA.
bool CashMyDataPending();

// The search of the documents list by number, date or name. The same text searched again goes
// on after the current document; a new text, or one that found nothing last time, starts over
// at the first document (which may itself be the match).
struct CashSearchState {
    QString lastText;
    bool foundNothing = false;
};
// A document of the list by row: its AR_APOD, DATE and NAME.
using CashRowField = std::function<platform::Variant(int row, const QString &field)>;
// The row found, or -1 (the state then starts over next time). A text that reads as a date finds
// only documents of that date; any other text finds the next number that contains it, or failing
// that the next name that contains it. Texts are matched literally, letter case aside.
int CashSearchNext(CashSearchState &state, const QString &text, int currentRow, int rowCount,
                   const CashRowField &field);

// The closing of the cash for a school, in one write transaction: every document of the school
// not on credit gets CHECKED, except those still waiting for myDATA, which lose it. When the
// write lock does not come within waitMs nothing changes and the result is false.
bool CashClose(qint32 schoolId, int waitMs);
// How long the closing waits for another program's write lock.
inline constexpr int kCashCloseWaitMs = 3000;

// The fields of a cash line that may be corrected in place, and whether the settings
// (TameioCommentLocked, TameioReasonLocked) leave each open.
bool CashLineFieldEditable(const QString &field);
// Stores a new COMMENT or AITIA of one line in its own short transaction, then writes the change
// with the old and the new text to the user-action log. Any other field, a text longer than the
// field or a line that is gone raises platform::Error and changes nothing. Returns whether the
// text changed.
bool CashLineTextSave(qint64 lineId, const QString &field, const QString &text);

// The entries through which the cash book opens the windows and runs the commands that other
// parts of the program bring (by window or command name: "frmO_AccReport", "frmO_POL1195",
// "frmMoneyOrders", "frmO_PaymentsInsert", "frmO_Refund", "mnuDebtorBalances", "cmdDelete",
// "cmdCredit"). The argument is the cash book window. An item whose entry is not connected stays
// disabled.
using CashBookEntry = std::function<void(frmO_Tameio &)>;
void CashBookEntrySet(const QString &name, CashBookEntry entry);
CashBookEntry CashBookEntryGet(const QString &name);

}  // namespace varto
