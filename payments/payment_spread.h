#pragma once
// The working table of the payment dialog: the charges offered, the amount still to spread and
// what each charge is given, by hand one charge at a time or in list order. Widget-free: the
// dialog shows what these functions leave.

#include "lib/stored_sql.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QString>

namespace varto {

using platform::Money;
using platform::Variant;

// One charge offered, in the order of the charges query.
struct ChargeRow {
    bool selected = false;
    int position = 0;  // its place in the charges query, from 1
    QString rowText;  // date squeezed to 12, description squeezed to 40, one blank (53 characters)
    Money given;  // the amount given to it
    QString mark;  // "*" when given less than it owes
    QString lesson;  // MAUHMA
    QString reason;  // AITIA
    QString discountText;  // "(" DISCOUNT "%)"
    // As read with the query.
    qint64 chargeId = 0;  // M_DEBT_ID
    QString account;  // ACCOUNT_NO
    qint64 agm = 0;
    Money owed;  // what it owed when the dialog loaded
    QString listText;  // FULLDESCRIPT, the text of the list
};
using ChargeRows = QList<ChargeRow>;

// Which charges the dialog offers. By default the current student's open charges (stored SQL 19
// with the student number and the current school); a caller may name the charges by their ids
// (the express charge passes its one new charge so) or pass a stored query with its values (the
// automatic issue of receipts: its stored query of the student's charges of a period). The
// query's rows are charges (M_DEBTS rows); no SQL text is ever taken from a caller.
struct ChargeSelection {
    QList<qint64> chargeIds;  // used when not empty
    long queryNumber = 0;  // used when not 0
    QList<SqlArg> queryValues;

    static ChargeSelection ofCharges(const QList<qint64> &ids)
    {
        ChargeSelection s;
        s.chargeIds = ids;
        return s;
    }
    static ChargeSelection ofStoredQuery(long number, const QList<SqlArg> &values)
    {
        ChargeSelection s;
        s.queryNumber = number;
        s.queryValues = values;
        return s;
    }
    bool isDefault() const { return chargeIds.isEmpty() && queryNumber == 0; }
};

// The charges of the selection on the branch database, in order, as rows of ChargeRows (none
// selected). With the default selection, agm and school choose the student's charges.
ChargeRows ChargeRowsLoad(const QString &branchPath, const ChargeSelection &selection, qint64 agm, qint64 school);

// ---- the amount box ----

// Valid while it holds only digits and at most one comma.
bool AmountTextValid(const QString &text);
// The spread button is enabled when the (valid) text's digits before its comma form a number
// other than 0.
bool AmountSpreadAllowed(const QString &text);
// An amount box without a digit counts as empty.
bool AmountTextEmpty(const QString &text);
// The box's value rounded to cents (0 for an empty box).
Money AmountOfText(const QString &text);
// The value as the box shows it: decimal comma, no grouping, no trailing zeros ("20", "0,5").
QString AmountBoxText(Money amount);

// ---- spreading ----

// A charge given or given back. On an unselected charge: it takes the smaller of the box and what
// it owes (a part marked "*"), and the box gives that up; when distributing it takes only what
// covers it in full. A charge that owes 0 or less, or a box of 0, gives nothing: the charge is
// passed by. On a selected charge: its amount goes back into the box and it is released.
void ChargeRowToggle(ChargeRows &rows, int row, bool distributing, QString &amountText);
// Walks every charge in list order with ChargeRowToggle(distributing). False, doing nothing,
// when the box is empty.
bool AmountDistribute(ChargeRows &rows, QString &amountText);
// The summary: per selected row its text, the amount "#,0.00" right-aligned in 14 and the mark;
// then a rule of 68 long dashes and the total under the amounts. Empty when nothing is selected.
QString DistributionSummaryShow(const ChargeRows &rows);
// The total given over the selected rows.
Money DistributionTotal(const ChargeRows &rows);

}  // namespace varto
