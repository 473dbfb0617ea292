/*
 * Holds an editing session over the charges of a student's lesson: load() reads the rows, edits
 * stay in memory, and save() writes back what differs. rows_ holds the current values and
 * originals_ those last read or written, both addressed through the column positions in fields_.
 * load() therefore has to come first, and marksAdd() and save() bring the two lists level again
 * after their commit. Whether a charge's own fields may change is asked of DebtIsNotEditable while
 * editing and again inside the save's transaction.
 */
#include "enrolment/debt_lines.h"

#include "core/messages_counters.h"
#include "enrolment/debt_edit.h"
#include "enrolment/debt_fields.h"
#include "enrolment/debts_from_template.h"
#include "lib/db_access.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompts.h"

namespace varto {

using platform::Money;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

using namespace debtfields;

// These columns reach the rows because the query selects the columns of both tables. After the
// LEFT JOIN, R is null for a charge without a mark, which is what marksAdd() looks for.
const QString kMark = QStringLiteral("R");
const QString kExtraCharged = QStringLiteral("X");
const QString kExtraPaid = QStringLiteral("P");

void say(const QString &text)
{
    platform::ui::messageBox(text, platform::ui::Buttons::Ok, platform::ui::Icon::None);
}

// The regional number text without fixed decimals: "1.234,5", "0", "-30".
QString plainNumber(Money m)
{
    return m.toText(-1, QLatin1Char(','), QLatin1Char('.'));
}

}  // namespace

BoundSql DebtLinesSql(const Variant &agm, const QString &lessonName)
{
    return {QStringLiteral("SELECT * FROM M_DEBTS LEFT JOIN IntegrityCheck ON M_DEBTS.M_DEBT_ID = IntegrityCheck.R "
                           "WHERE NOT M_DEBTS.DELETED AND AGM = ? AND MAUHMA = ? ORDER BY M_DEBT_ID, DEBTORDER"),
            {agm, Variant(lessonName)}};
}

QStringList DebtLinesTotalsTexts(const DebtLinesTotals &totals)
{
    return {plainNumber(totals.charged), QStringLiteral("- ") + plainNumber(totals.paid), plainNumber(totals.balance())};
}

const QStringList &DebtLinesSession::chargeFields()
{
    return DebtEditSession::editableFields();
}

const QStringList &DebtLinesSession::markFields()
{
    static const QStringList fields{kExtraCharged, kExtraPaid};
    return fields;
}

void DebtLinesSession::load(Database &db, const BoundSql &rows)
{
    fields_.clear();
    rows_.clear();
    Recordset rs = db.openRecordset(rows.sql, RecordsetType::Snapshot, rows.params);
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields_ << rs.field(i).name();
    for (; !rs.eof(); rs.moveNext()) {
        QList<Variant> values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.field(i).value();
        rows_ << values;
    }
    // The baseline for isModified() and save(); a second load() drops unsaved changes along with
    // it.
    originals_ = rows_;
}

int DebtLinesSession::marksAdd(Database &db)
{
    QList<int> missing;
    for (int r = 0; r < rowCount(); ++r)
        if (blank(value(r, kMark)))
            missing << r;
    if (missing.isEmpty())
        return 0;
    platform::db::Transaction t(db);
    for (int r : std::as_const(missing))
        IntegrityMarkAdd(chargeId(r), &db);
    t.commit();
    // The session changes after the commit, so an error on the way leaves the rows without a mark
    // here too. Both lists get the new values, otherwise isModified() would report a change the
    // operator never made.
    for (int r : std::as_const(missing)) {
        for (auto *rows : {&rows_, &originals_}) {
            (*rows)[r][column(kMark)] = Variant(chargeId(r));
            (*rows)[r][column(kExtraCharged)] = Variant(Money());
            (*rows)[r][column(kExtraPaid)] = Variant(Money());
        }
    }
    return int(missing.size());
}

Variant DebtLinesSession::value(int row, const QString &field) const
{
    const int c = column(field);
    if (row < 0 || row >= rowCount() || c < 0)
        return Variant::null();
    return rows_.at(row).at(c);
}

void DebtLinesSession::set(int row, const QString &field, const Variant &v)
{
    // Unlike value(), this does no checking: the row must be in range and the field among the
    // query's columns.
    rows_[row][column(field)] = v;
}

qint64 DebtLinesSession::chargeId(int row) const
{
    return value(row, kId).toInt();
}

QString DebtLinesSession::reason(int row) const
{
    return textOf(value(row, kReason));
}

bool DebtLinesSession::isModified() const
{
    return rows_ != originals_;
}

DebtLinesTotals DebtLinesSession::totals() const
{
    DebtLinesTotals t;
    for (int r = 0; r < rowCount(); ++r) {
        // A row marked in the session leaves the sums at once, before any save. With X/P of 100/40
        // and 50/0 the balance is 110; marking the second row makes it 60.
        if (isMarked(r))
            continue;
        t.charged += moneyOf(value(r, kExtraCharged));
        t.paid += moneyOf(value(r, kExtraPaid));
    }
    return t;
}

bool DebtLinesSession::editAllowed(Database &db, int row, bool show) const
{
    return !DebtIsNotEditable(db, chargeId(row), value(row, kUser), show, reason(row));
}

bool DebtLinesSession::cellChange(Database &db, int row, const QString &field, const QString &typed)
{
    if (row < 0 || row >= rowCount())
        return false;
    const bool mark = markFields().contains(field);
    if (!mark && !chargeFields().contains(field))
        return false;
    // Asked before the text is read, so a locked charge gives the rules' message and not a
    // complaint about the value.
    if (!mark && !editAllowed(db, row, true))
        return false;
    const QString text = typed.trimmed();
    Variant v;
    bool goesOn = true;
    if (mark || field == kCharge || field == kDiscount) {
        std::optional<Money> number = text.isEmpty() ? std::optional<Money>(Money()) : Money::fromText(text);
        if (!number) {
            say(GetMessage(kMsgDebtValueNotNumber, {Variant(typed)}));
            return false;
        }
        // Empty text becomes null for the discount and the charge, but 0 for X and P. The discount
        // is kept as a double, the others as Money.
        if (field == kDiscount)
            v = text.isEmpty() ? Variant::null() : Variant(number->toDouble());
        else if (field == kCharge && text.isEmpty())
            v = Variant::null();
        else
            v = Variant(*number);
    } else if (field == kDue) {
        const auto d = text.isEmpty() ? std::nullopt : platform::parseDate(text);
        if (!d || !d->date().isValid()) {
            say(GetMessage(kMsgDebtDueDateInvalid));
            return false;
        }
        v = Variant(d->date());
    } else if (field == kShare) {
        // A percentage is taken of this row's charge as it stands in the session, unsaved change
        // included. Later rows receive the resulting text as it is, with no new calculation on
        // their own charge.
        const TeacherCreditText share = TeacherCreditFromTyped(typed, moneyOf(value(row, kCharge)));
        if (share.kind == TeacherCreditText::TooLong) {
            say(GetMessage(kMsgTeacherCreditTooLong, {Variant(share.text)}));
            return false;
        }
        v = Variant(share.text);
        goesOn = share.kind != TeacherCreditText::Wrong;
    } else {
        v = Variant(typed.left(60));
    }
    set(row, field, v);
    // The due date, the reason and P stay on their own row. With regular fees in rows 0, 2 and 3,
    // a discount typed in row 2 also goes to row 3, while row 0 keeps its value.
    const bool carried = field == kCharge || field == kDiscount || field == kShare || field == kExtraCharged;
    if (!goesOn || !carried || !yes(value(row, kRegular)))
        return true;
    QStringList kept;
    for (int r = row + 1; r < rowCount(); ++r) {
        if (!yes(value(r, kRegular)))
            continue;
        // show is false so that locked charges are gathered into one message. They do not stop the
        // carrying, and the method still returns true.
        if (!mark && !editAllowed(db, r, false))
            kept << reason(r);
        else
            set(r, field, v);
    }
    if (!kept.isEmpty())
        say(GetMessage(kMsgDebtsKeptTheirValue, {Variant(kept.join(QLatin1Char('\n')))}));
    return true;
}

bool DebtLinesSession::deleteEnabled(int row) const
{
    if (row < 0 || row >= rowCount())
        return false;
    return moneyOf(value(row, kExtraPaid)).isZero() && textOf(value(row, kReceipt)).isEmpty() &&
           moneyOf(value(row, kPaid)).isZero();
}

bool DebtLinesSession::isMarked(int row) const
{
    return yes(value(row, kDeleted));
}

bool DebtLinesSession::toggleMark(Database &db, int row)
{
    // deleteEnabled() comes first because it needs no database and turns away a row out of range.
    // Its refusal shows no message, while editAllowed() is asked to show its own.
    if (!deleteEnabled(row) || !editAllowed(db, row, true))
        return false;
    set(row, kDeleted, Variant(!isMarked(row)));
    return true;
}

QList<qint64> DebtLinesSession::enrolments() const
{
    QList<qint64> out;
    for (int r = 0; r < rowCount(); ++r) {
        const Variant e = value(r, kEnrolment);
        const qint64 id = blank(e) ? 0 : e.toInt();
        // Repeats and 0 are dropped: 7, 0, 9, 7 gives 7, 9. Rows marked deleted are included, so
        // save() also treats the enrolment of a charge it deletes.
        if (id != 0 && !out.contains(id))
            out << id;
    }
    return out;
}

DebtLinesSession::SaveResult DebtLinesSession::save(Database &db, int waitMs, QString *refusedReason)
{
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, waitMs);
    if (!t)
        return SaveResult::Busy;
    PreparedQuery stored(db, QStringLiteral("SELECT PISTVSH, AR_APOD, USER, DELETED FROM M_DEBTS WHERE M_DEBT_ID = ?"));
    QStringList ownFields = chargeFields();
    ownFields.prepend(kDeleted);
    for (int r = 0; r < rowCount(); ++r) {
        if (rows_.at(r) == originals_.at(r))
            continue;
        const qint64 id = chargeId(r);
        QStringList sets;
        QList<Variant> params;
        for (const QString &f : std::as_const(ownFields)) {
            const int c = column(f);
            // Unchanged columns stay out of the UPDATE, so another computer's change to them is
            // not overwritten.
            if (c < 0 || sameValue(rows_.at(r).at(c), originals_.at(r).at(c)))
                continue;
            sets << f + QStringLiteral(" = ?");
            params << rows_.at(r).at(c);
        }
        if (!sets.isEmpty()) {
            const QList<QList<Variant>> found = stored.rows({Variant(id)});
            // The stored row is compared with the values as loaded, not as edited: a charge loaded
            // with 0 paid that now holds 50 refuses the save. The indexes 0 to 3 follow the column
            // order of the SELECT above.
            if (found.isEmpty() || yes(found.first().at(3)) ||
                DebtIsNotEditable(db, id, found.first().at(2), false, QString()) ||
                moneyOf(found.first().at(0)) != moneyOf(originals_.at(r).at(column(kPaid))) ||
                textOf(found.first().at(1)) != textOf(originals_.at(r).at(column(kReceipt)))) {
                // Also undoes the updates of earlier rows in this loop. rows_ and originals_ are
                // left alone, so the operator's changes remain pending.
                t->rollback();
                if (refusedReason)
                    *refusedReason = reason(r);
                return SaveResult::Refused;
            }
            params << Variant(id);
            db.execute(QStringLiteral("UPDATE M_DEBTS SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE M_DEBT_ID = ?"),
                       params);
        }
        // Null and 0 count as equal, so a charge without a mark gets none here unless an amount
        // was entered.
        const Variant x = Variant(moneyOf(value(r, kExtraCharged)));
        const Variant p = Variant(moneyOf(value(r, kExtraPaid)));
        if (!sameValue(x, Variant(moneyOf(originals_.at(r).at(column(kExtraCharged))))) ||
            !sameValue(p, Variant(moneyOf(originals_.at(r).at(column(kExtraPaid)))))) {
            db.execute(QStringLiteral("UPDATE IntegrityCheck SET X = ?, P = ? WHERE R = ?"), {x, p, Variant(id)});
            if (db.recordsAffected() == 0)
                db.execute(QStringLiteral("INSERT INTO IntegrityCheck (R, X, P) VALUES (?, ?, ?)"), {Variant(id), x, p});
        }
    }
    for (qint64 e : enrolments())
        MarkINDEBT(db, e);
    t->commit();
    // Done after the commit, so that changes still count as unsaved if the commit throws.
    originals_ = rows_;
    return SaveResult::Saved;
}

}  // namespace varto
