/*
 * Decides whether a charge may still be corrected, checks typed values and holds the edits in a
 * data source's buffer until they are saved. DebtEditSession::start copies the written fields of
 * the rows, cellChange and toggleMark alter only the buffer, and save compares buffer and copy to
 * find what to update. The two are matched by row number, so start must run after the rows are
 * read and before an edit, and the row order must hold until save. The money-order and cash-line
 * rules query the database at each call, which lets save repeat them on the stored state.
 */
#include "enrolment/debt_edit.h"

#include "core/messages_counters.h"
#include "core/phrase_counts.h"
#include "enrolment/debt_fields.h"
#include "lib/db_access.h"
#include "platform/base/conversions.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"

#include <QRegularExpression>

namespace varto {

using platform::Money;
using platform::db::Database;
using platform::db::DataSource;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

const QString kTemplate = QStringLiteral("TEMPLATE_ID");
using namespace debtfields;

// The fields the editor may write: the mark and the changeable columns.
const QStringList &writtenFields()
{
    // The order matters: start stores each row's values in this order and original finds a field
    // by its index here. The deletion mark is written too, although editableFields leaves it out.
    static const QStringList fields{kDeleted, kReason, kDue, kCharge, kDiscount, kShare};
    return fields;
}

bool rowExists(Database &db, const QString &sql, qint64 chargeId)
{
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, {Variant(chargeId)});
    return !rs.eof();
}

void say(const QString &text)
{
    platform::ui::messageBox(text, Buttons::Ok, Icon::None);
}

// The number at the start of a text, as the run time's Val reads it: blanks skipped, a sign,
// digits and "." as the decimal point, up to the first character that cannot continue it.
Money leadingNumber(const QString &text)
{
    // A comma ends the number, so "12abc" and "12,7" both give 12, while a text with no leading
    // digit gives zero.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return Money();
    QString digits = m.captured(1);
    // The pattern accepts "12." but the trailing point is dropped, so that fromText receives plain
    // "12".
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return Money::fromText(digits).value_or(Money());
}

// The percentage of an amount, rounded to cents halfway to even. Both in ten-thousandths, so
// amount * percent / 100 is their product over 10^8 cents.
Money percentOf(Money amount, Money percent)
{
    // For 80.00 at 12.5 the raw values are 800000 and 125000; their product 10^11 over 10^8 is
    // 1000 cents, that is 10.00. The 128-bit product keeps large amounts from overflowing before
    // the division.
    return Money::fromCents(platform::divRoundHalfEven(__int128(amount.raw()) * percent.raw(), __int128(100000000)));
}

// Whether a cash line of the charge that is not cancelled has the yes/no flag (a field name of
// the code).
bool cashLineHolds(Database &db, qint64 chargeId, const QString &flag)
{
    // A column name cannot be bound as a parameter, so the flag is joined into the SQL text. Pass
    // only fixed names from the code, never typed text.
    return rowExists(db,
                     QStringLiteral("SELECT M_DEBT_ID FROM O_TAMEIO WHERE M_DEBT_ID = ? AND ") + flag +
                         QStringLiteral(" AND NOT CANCELED LIMIT 1"),
                     chargeId);
}

}  // namespace

// ---- Rules ----

bool DebtInMoneyOrders(Database &db, qint64 chargeId)
{
    return rowExists(db, QStringLiteral("SELECT M_DEBT_ID FROM MoneyOrders WHERE M_DEBT_ID = ? LIMIT 1"), chargeId);
}

bool DebtIDExistInAutoCreatedO_TAMEIO(Database &db, qint64 chargeId, bool show, const QString &reason)
{
    const bool found = cashLineHolds(db, chargeId, QStringLiteral("AutoCreated"));
    if (found && show)
        say(GetMessage(301, {Variant(reason)}));
    return found;
}

bool DebtIsMoneyRefund(Database &db, qint64 chargeId, bool show, const QString &reason)
{
    const bool found = cashLineHolds(db, chargeId, QStringLiteral("IsMoneyRefund"));
    if (found && show)
        say(GetMessage(315, {Variant(reason)}));
    return found;
}

bool DebtIsAutoCreated(const Variant &user)
{
    return textOf(user) == QLatin1String(kImportUser);
}

bool DebtIsNotEditable(Database &db, qint64 chargeId, const Variant &user, bool show, const QString &reason)
{
    bool fixed = false;
    if (DebtInMoneyOrders(db, chargeId)) {
        fixed = true;
        if (show)
            say(GetMessage(298, {Variant(reason)}));
    }
    // The call stands left of the || so that it runs even when an earlier rule already holds;
    // swapped, its message would be skipped. The same goes for the refund rule below.
    fixed = DebtIDExistInAutoCreatedO_TAMEIO(db, chargeId, show, reason) || fixed;
    fixed = DebtIsAutoCreated(user) || fixed;
    fixed = DebtIsMoneyRefund(db, chargeId, show, reason) || fixed;
    return fixed;
}

bool DebtAtleastOneIsInMoneyOrders(Database &db, const BoundSql &list, const Variant &agm)
{
    // Collects the student's sent charges first, then walks the list until one matches. With
    // nothing sent, the list query is not run at all.
    QSet<qint64> sent;
    const BoundSql q = GetSQL(189, {agm});
    Recordset b = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    for (; !b.eof(); b.moveNext())
        sent.insert(b.value(kId).toInt());
    if (sent.isEmpty())
        return false;
    Recordset a = db.openRecordset(list.sql, RecordsetType::Snapshot, list.params);
    for (; !a.eof(); a.moveNext())
        if (sent.contains(a.value(kId).toInt()))
            return true;
    return false;
}

// ---- Checks ----

bool DebtOwedBelowZero(const Variant &xrevsh, const Variant &discount, const Variant &pistvsh)
{
    // With a charge of 50.00, a discount of 10 and 46.00 paid, 50 - 5 - 46 is -1, so the answer is
    // true; with 45.00 paid the rest is exactly 0 and the answer is false.
    const Money charge = moneyOf(xrevsh);
    const Money percent = blank(discount) ? Money() : Money::fromDouble(discount.toDouble());
    // The discount itself is rounded to cents.
    const Money off = percentOf(charge, percent);
    return charge - off - moneyOf(pistvsh) < Money();
}

bool DebtDueInMoneyOrderPeriod(Database &db, const QDate &due)
{
    // Both sides go through date(), so a time part does not count and a due date equal to the
    // period's last day is still inside the period.
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT ActionNo FROM MoneyOrderActions WHERE date(PeriodEndDate) >= date(?) LIMIT 1"),
        RecordsetType::ForwardOnly, {Variant(due.toString(Qt::ISODate))});
    return !rs.eof();
}

TeacherCreditText TeacherCreditFromTyped(const QString &typed, Money charge)
{
    const bool percentage = typed.contains(QLatin1Char('%'));
    QString t = typed;
    t.remove(QLatin1Char('%'));
    const Money number = leadingNumber(t);
    // The bare "0" is let through here because a zero result otherwise means that no number was
    // found. A lone "%" leaves an empty text and is wrong, while a wholly empty input clears the
    // share and stays as typed.
    if (t != QLatin1String("0") && number.isZero())
        return typed.isEmpty() ? TeacherCreditText{TeacherCreditText::AsTyped, typed}
                               : TeacherCreditText{TeacherCreditText::Wrong, QString::fromUtf16(kTeacherCreditWrongText)};
    // Without "%" the text is kept unchanged, not rewritten from the number read; only its length
    // is checked.
    if (!percentage)
        return {typed.size() > kTeacherCreditLength ? TeacherCreditText::TooLong : TeacherCreditText::AsTyped, typed};
    const QString amount = percentOf(charge, number).toText(-1, QLatin1Char(','));
    if (amount.size() > kTeacherCreditLength)
        return {TeacherCreditText::TooLong, amount};
    return {TeacherCreditText::FromPercentage, amount};
}

std::optional<bool> AutoDayChangeOnEditGet(Database &db, qint64 templDebtId)
{
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT s.AutoDayChangeOnEdit FROM TEMPLATE_DEBTS AS t INNER JOIN TEMPLATE_DebtScenarios AS s "
                       "ON s.SCENE_ID = t.SCENAR WHERE t.TEMPL_DEBT_ID = ?"),
        RecordsetType::ForwardOnly, {Variant(templDebtId)});
    if (rs.eof())
        return std::nullopt;
    // An empty flag counts as false, which differs from nullopt: the scenario exists but does not
    // ask for the day to be carried.
    const Variant flag = rs.field(0).value();
    return !blank(flag) && flag.toBool();
}

bool MarkINDEBT(Database &db, qint64 ethsiaId)
{
    if (ethsiaId == 0 || !rowExists(db, QStringLiteral("SELECT ETHSIA_ID FROM M_ETHSIA WHERE ETHSIA_ID = ?"), ethsiaId))
        return false;
    QString noFilter;
    const bool open = DebtHasPayments(long(ethsiaId), noFilter);
    db.execute(QStringLiteral("UPDATE M_ETHSIA SET INDEBT = ? WHERE ETHSIA_ID = ?"), {Variant(open), Variant(ethsiaId)});
    return open;
}

// ---- The session ----

const QStringList &DebtEditSession::editableFields()
{
    static const QStringList fields{kReason, kDue, kCharge, kDiscount, kShare};
    return fields;
}

// Only a reference to the rows is kept, so the data source must outlive the session.
DebtEditSession::DebtEditSession(DataSource &rows, bool negativePermit) : rows_(rows), negativePermit_(negativePermit)
{
}

void DebtEditSession::start()
{
    originals_.clear();
    if (!rows_.isOpen())
        return;
    // All rows are fetched before counting, since a row missing from the copy would have no
    // original to compare with in save.
    rows_.fetchAll();
    for (int r = 0; r < rows_.rowCount(); ++r) {
        QList<Variant> values;
        for (const QString &f : writtenFields())
            values << rows_.value(r, f);
        originals_ << values;
    }
}

Variant DebtEditSession::original(int row, const QString &field) const
{
    // QList::value gives a default Variant for an unknown row or field instead of failing, so a
    // row that start has not copied compares as if it had been empty.
    return originals_.value(row).value(int(writtenFields().indexOf(field)));
}

qint64 DebtEditSession::chargeId(int row) const
{
    return rows_.value(row, kId).toInt();
}

QString DebtEditSession::reason(int row) const
{
    return textOf(rows_.value(row, kReason));
}

bool DebtEditSession::editAllowed(int row, bool show) const
{
    Database db = rows_.database();
    return !DebtIsNotEditable(db, chargeId(row), rows_.value(row, kUser), show, reason(row));
}

bool DebtEditSession::rowPasses(int row, const QString &field, const Variant &value, bool show) const
{
    // Reads the row as it would be after the change: the candidate value stands in for its own
    // field and the buffer supplies the others. The due date is therefore checked even when
    // another field changes, and a row due in a sent period refuses a new amount too. The first
    // failed check returns, so at most one message appears.
    const auto cell = [&](const QString &name) { return name == field ? value : rows_.value(row, name); };
    if (!negativePermit_ && DebtOwedBelowZero(cell(kCharge), cell(kDiscount), cell(kPaid))) {
        if (show)
            say(GetMessage(316));
        return false;
    }
    const std::optional<QDate> due = dateOf(cell(kDue));
    if (!due) {
        if (show)
            say(GetMessage(kMsgDebtDueDateInvalid));
        return false;
    }
    Database db = rows_.database();
    if (DebtDueInMoneyOrderPeriod(db, *due)) {
        if (show)
            say(QString::fromUtf16(kMoneyOrderPeriodText));
        return false;
    }
    return true;
}

bool DebtEditSession::cellChange(int row, const QString &field, const QString &typed)
{
    // Works in three steps: read the text for its field, check the row with the value, then store
    // it and perhaps carry it on. editAllowed is asked here only for the later rows, not for this
    // one.
    const QString text = typed.trimmed();
    Variant value;
    TeacherCreditText share;
    if (field == kDue) {
        const auto d = text.isEmpty() ? std::nullopt : platform::parseDate(text);
        if (!d || !d->date().isValid()) {
            say(GetMessage(kMsgDebtDueDateInvalid));
            return false;
        }
        value = Variant(d->date());
    } else if (field == kCharge || field == kDiscount) {
        if (!text.isEmpty()) {
            const auto number = Money::fromText(text);
            if (!number) {
                say(GetMessage(kMsgDebtValueNotNumber, {Variant(typed)}));
                return false;
            }
            // The charge is held as Money and the discount as a double; an emptied cell becomes
            // Null, which the checks count as 0.
            value = field == kCharge ? Variant(*number) : Variant(number->toDouble());
        } else {
            value = Variant::null();
        }
    } else if (field == kShare) {
        // A percentage is taken of the charge now in the buffer, including an unsaved change to
        // it.
        share = TeacherCreditFromTyped(typed, moneyOf(rows_.value(row, kCharge)));
        if (share.kind == TeacherCreditText::TooLong) {
            say(GetMessage(kMsgTeacherCreditTooLong, {Variant(share.text)}));
            return false;
        }
        value = Variant(share.text);
    } else if (field == kReason) {
        // A reason longer than 60 characters is cut without a message.
        value = Variant(typed.left(60));
    } else {
        return false;
    }
    // The check comes before setValue, so a refused value never reaches the buffer.
    if (!rowPasses(row, field, value, true))
        return false;
    rows_.setValue(row, field, value);
    // A wrong share is stored with its marker text in this row but is not carried to later fees.
    if (field == kShare && share.kind == TeacherCreditText::Wrong)
        return true;
    const Variant regular = rows_.value(row, kRegular);
    if (blank(regular) || !regular.toBool())
        return true;
    // The finished value is carried, not the typed text: 10% on a charge of 80 gives "8", and
    // later fees receive "8" even if their charge is 60. A changed reason stays in its own row.
    if (field == kCharge || field == kDiscount || field == kShare)
        carryValue(row, field, value);
    else if (field == kDue)
        carryDueDay(row, value.toDate());
    return true;
}

// The later regular fees take the value when they may be changed and pass the checks with it;
// the others keep theirs and are named together.
void DebtEditSession::carryValue(int row, const QString &field, const Variant &value)
{
    QStringList kept;
    // "Later" means further down the list, not a later due date. The checks run with show off, so
    // that many refusals end in one message instead of one box per row.
    for (int r = row + 1; r < rows_.rowCount(); ++r) {
        const Variant regular = rows_.value(r, kRegular);
        if (blank(regular) || !regular.toBool())
            continue;
        if (!editAllowed(r, false) || !rowPasses(r, field, value, false))
            kept << reason(r);
        else
            rows_.setValue(r, field, value);
    }
    if (!kept.isEmpty())
        say(GetMessage(kMsgDebtsKeptTheirValue, {Variant(kept.join(QLatin1Char('\n')))}));
}

// Every later regular fee that may be changed moves to the day in its own month and year; when
// one of them has no due date or its month lacks the day, none moves.
void DebtEditSession::carryDueDay(int row, const QDate &due)
{
    Database db = rows_.database();
    const std::optional<bool> follows = AutoDayChangeOnEditGet(db, rows_.value(row, kTemplate).toInt());
    if (!follows) {
        say(GetMessage(21));
        return;
    }
    if (!*follows)
        return;
    // Works in two passes. The first computes every new date without writing, so a month lacking
    // the day stops the whole move: with day 31, a fee due in April gives no valid date. The
    // changed row itself keeps its new date even then.
    QList<std::pair<int, QDate>> moves;
    for (int r = row + 1; r < rows_.rowCount(); ++r) {
        const Variant regular = rows_.value(r, kRegular);
        // Fixed charges are passed over silently here, whereas carryValue names them among those
        // that kept their value.
        if (blank(regular) || !regular.toBool() || !editAllowed(r, false))
            continue;
        const std::optional<QDate> own = dateOf(rows_.value(r, kDue));
        const QDate moved = own ? QDate(own->year(), own->month(), due.day()) : QDate();
        if (!moved.isValid()) {
            say(GetMessage(21));
            return;
        }
        moves.append({r, moved});
    }
    QStringList kept;
    for (const auto &[r, moved] : std::as_const(moves)) {
        // In this second pass each row stands alone: one that fails the checks keeps its date and
        // is named, while the others still move.
        if (rowPasses(r, kDue, Variant(moved), false))
            rows_.setValue(r, kDue, Variant(moved));
        else
            kept << reason(r);
    }
    if (!kept.isEmpty())
        say(GetMessage(kMsgDebtsKeptTheirValue, {Variant(kept.join(QLatin1Char('\n')))}));
}

bool DebtEditSession::deleteEnabled(int row) const
{
    if (row < 0 || row >= rows_.rowCount())
        return false;
    return textOf(rows_.value(row, kReceipt)).isEmpty() && moneyOf(rows_.value(row, kPaid)).isZero();
}

bool DebtEditSession::isMarked(int row) const
{
    const Variant v = rows_.value(row, kDeleted);
    return !blank(v) && v.toBool();
}

bool DebtEditSession::toggleMark(int row)
{
    if (row < 0 || row >= rows_.rowCount() || !editAllowed(row, true))
        return false;
    // Only the buffer changes; the row is marked in the database when save runs.
    rows_.setValue(row, kDeleted, Variant(!isMarked(row)));
    return true;
}

QList<qint64> DebtEditSession::enrolments() const
{
    QList<qint64> out;
    for (int r = 0; r < rows_.rowCount(); ++r) {
        const Variant e = rows_.value(r, kEnrolment);
        // A charge without an enrolment reads as 0 and is left out; each other id is listed once,
        // where it first appears.
        const qint64 id = blank(e) ? 0 : e.toInt();
        if (id != 0 && !out.contains(id))
            out << id;
    }
    return out;
}

DebtEditSession::SaveResult DebtEditSession::save(int waitMs)
{
    Database db = rows_.database();
    // The transaction starts before the charges are read again, so that the checks and the updates
    // belong to one unit.
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, waitMs);
    if (!t)
        return SaveResult::Busy;
    // Prepared once and run for each changed row; the code below reads its columns by position: 0
    // paid, 1 receipt, 2 user.
    PreparedQuery stored(db, QStringLiteral("SELECT PISTVSH, AR_APOD, USER FROM M_DEBTS WHERE M_DEBT_ID = ?"));
    long refusal = 0;
    Variant refused;
    // The first refusal ends the loop, since the whole save is undone anyway.
    for (int r = 0; r < rows_.rowCount() && refusal == 0; ++r) {
        if (!rows_.isRowModified(r))
            continue;
        QStringList sets;
        QList<Variant> params;
        for (const QString &f : writtenFields()) {
            const Variant now = rows_.value(r, f);
            // A field typed over and then set back to its old value is not written. A row left
            // with no real change is skipped, without the checks against the stored charge.
            if (sameValue(now, original(r, f)))
                continue;
            sets << f + QStringLiteral(" = ?");
            params << now;
        }
        if (sets.isEmpty())
            continue;
        const qint64 id = chargeId(r);
        const QList<QList<Variant>> found = stored.rows({Variant(id)});
        if (found.isEmpty()) {
            refusal = kMsgDebtGoneMeanwhile;
            // The rules are asked with show off because a message box here would keep the
            // transaction open until the operator answers. Paid amount and receipt are compared
            // with the buffer, which still holds them as listed.
            refused = Variant(id);
        } else if (DebtIsNotEditable(db, id, found.first().at(2), false, QString()) ||
                   moneyOf(found.first().at(0)) != moneyOf(rows_.value(r, kPaid)) ||
                   textOf(found.first().at(1)) != textOf(rows_.value(r, kReceipt))) {
            refusal = kMsgDebtChangedMeanwhile;
            refused = Variant(reason(r));
        } else {
            // The id goes last, to match the placeholder of the WHERE clause after those of the
            // SET list.
            params << Variant(id);
            db.execute(QStringLiteral("UPDATE M_DEBTS SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE M_DEBT_ID = ?"),
                       params);
        }
    }
    if (refusal != 0) {
        // The transaction is ended and released before the message, so other writers need not wait
        // for the operator to close it.
        t->rollback();
        t.reset();
        say(GetMessage(refusal, {refused}));
        return SaveResult::Refused;
    }
    // Runs after the charge updates because the mark depends on which charges are still open. It
    // covers all enrolments of the list, also those whose charges did not change.
    for (qint64 e : enrolments())
        MarkINDEBT(db, e);
    t->commit();
    return SaveResult::Saved;
}

}  // namespace varto
