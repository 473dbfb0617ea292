/*
 * Loads the charges on offer into rows and moves money between the amount box's text and those
 * rows. The unspent amount has no variable of its own: each toggle parses the text, changes one
 * row and writes the remainder back as text. Distribution is that same toggle run over the rows in
 * list order. The summary and the total read only the rows marked selected, so a row's flag, given
 * amount and mark have to change together.
 */
#include "payments/payment_spread.h"

#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "payments/money_documents.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QStringList>

namespace varto {

using platform::db::RecordsetType;

namespace {

QString squeezed(const QString &text, int length)
{
    QString t = text;
    return TextSqueezeSpaces(t, length);
}

// The charges of the selection: the statement and its values.
BoundSql selectionSql(const ChargeSelection &s, qint64 agm, qint64 school)
{
    // Ids win over a stored query, and a stored query over the default. Each id gets its own "?",
    // so three ids give "IN (?,?,?)" with the values in the same order as the marks.
    if (!s.chargeIds.isEmpty()) {
        BoundSql q;
        QStringList marks;
        for (qint64 id : s.chargeIds) {
            marks << QStringLiteral("?");
            q.params << Variant(id);
        }
        // The rows come back by HMER_XRE and then by id, whatever order the caller listed the ids
        // in. An id named twice still gives one row.
        q.sql = QStringLiteral("SELECT * FROM M_DEBTS WHERE M_DEBT_ID IN (") + marks.join(QLatin1Char(',')) +
                QStringLiteral(") ORDER BY HMER_XRE, M_DEBT_ID");
        return q;
    }
    if (s.queryNumber != 0)
        return GetSQL(s.queryNumber, s.queryValues);
    return GetSQL(19, {Variant(agm), Variant(school)});
}

}  // namespace

ChargeRows ChargeRowsLoad(const QString &branchPath, const ChargeSelection &selection, qint64 agm, qint64 school)
{
    const BoundSql q = selectionSql(selection, agm, school);
    platform::db::Database db = OpenDB(branchPath, false, true);
    platform::db::Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    ChargeRows rows;
    for (int position = 1; !rs.eof(); rs.moveNext(), ++position) {
        ChargeRow r;
        r.position = position;
        r.lesson = rs.value(QStringLiteral("MAUHMA")).toString();
        r.reason = rs.value(QStringLiteral("AITIA")).toString();
        const Variant discount = rs.value(QStringLiteral("DISCOUNT"));
        r.discountText = QStringLiteral("(") + (discount.isNull() ? QStringLiteral("0") : discount.toString()) + QStringLiteral("%)");
        r.chargeId = rs.value(QStringLiteral("M_DEBT_ID")).toInt();
        r.account = rs.value(QStringLiteral("ACCOUNT_NO")).toString();
        const Variant agmValue = rs.value(QStringLiteral("AGM"));
        // Null and empty both become 0; a fraction part is cut off.
        r.agm = agmValue.isNull() || agmValue.isEmpty() ? 0 : qint64(agmValue.toDouble());
        r.owed = ChargeOwed(rs.value(QStringLiteral("XREVSH")), discount, rs.value(QStringLiteral("PISTVSH")));
        // The description: the lesson in 12, " - " and the reason.
        const QString description = TextPadRight(r.lesson.left(12), 12) + QStringLiteral(" - ") + r.reason;
        // ReceiptLineReason parses the due date back out of the first 12 characters, so this width
        // has to match the one used there.
        r.rowText = squeezed(rs.value(QStringLiteral("HMER_XRE")).toString(), 12) + squeezed(description, 40) + QLatin1Char(' ');
        r.listText = description.left(40) + QStringLiteral(" - ") + r.owed.toGreekText();
        rows.append(r);
    }
    return rows;
}

bool AmountTextValid(const QString &text)
{
    int commas = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(','))
            ++commas;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return commas <= 1;
}

bool AmountSpreadAllowed(const QString &text)
{
    if (!AmountTextValid(text))
        return false;
    // Only the part before the comma counts: "10,5" is allowed, while "0,50" and ",5" are not.
    const QString whole = text.section(QLatin1Char(','), 0, 0);
    for (QChar c : whole)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

bool AmountTextEmpty(const QString &text)
{
    for (QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

Money AmountOfText(const QString &text)
{
    // Text that breaks the rules counts as 0, just like an empty box. A lone comma stops here too,
    // so the trimming below has a digit to work with.
    if (AmountTextEmpty(text) || !AmountTextValid(text))
        return Money();
    QString t = text;
    // Completes half-typed numbers: ",5" becomes "0,5" and "5," becomes "5".
    if (t.startsWith(QLatin1Char(',')))
        t.prepend(QLatin1Char('0'));
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    const std::optional<Money> m = Money::fromText(t);
    return m ? m->rounded(2) : Money();
}

QString AmountBoxText(Money amount)
{
    return amount.toText(-1, QLatin1Char(','));
}

void ChargeRowToggle(ChargeRows &rows, int row, bool distributing, QString &amountText)
{
    // The row must be a valid index; it is not checked here.
    ChargeRow &r = rows[row];
    const Money owed = r.owed;
    const Money available = AmountOfText(amountText);
    const Money give = available < owed ? available : owed;
    // Distribution takes whole charges only. With 30 in the box and 50 owed, the row is passed by
    // and the 30 stays for a smaller charge further down.
    if (distributing && (give <= Money() || give < owed))
        return;
    if (r.selected) {
        amountText = AmountBoxText(r.given + available);
        r.selected = false;
        r.given = Money();
        r.mark.clear();
        return;
    }
    // A charge that owes nothing, or an empty box, takes nothing.
    if (give <= Money())
        return;
    r.selected = true;
    r.given = give;
    r.mark = give < owed ? QStringLiteral("*") : QString();
    amountText = AmountBoxText(available - give);
}

bool AmountDistribute(ChargeRows &rows, QString &amountText)
{
    if (AmountTextEmpty(amountText))
        return false;
    // With nothing selected, a box of 100 over charges of 60, 50 and 30 pays the 60, passes the 50
    // with 40 left, pays the 30 and leaves 10.
    for (int i = 0; i < rows.size(); ++i)
        ChargeRowToggle(rows, i, true, amountText);
    return true;
}

QString DistributionSummaryShow(const ChargeRows &rows)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const ChargeRow &r : rows)
        if (r.selected)
            text += r.rowText + TextPadLeft(r.given.toGreekText(), 14) + r.mark + crlf;
    if (text.isEmpty())
        return text;
    // The 53 blanks equal the width of a row's text, so the total lands in the same 14 columns as
    // the amounts above it.
    text += QString(68, QChar(0x2014)) + crlf + QString(53, QLatin1Char(' ')) +
            TextPadLeft(DistributionTotal(rows).toGreekText(), 14);
    return text;
}

Money DistributionTotal(const ChargeRows &rows)
{
    Money total;
    for (const ChargeRow &r : rows)
        if (r.selected)
            total += r.given;
    return total;
}

}  // namespace varto
