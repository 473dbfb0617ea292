#pragma once
// The work of the debt lines editor on the charges of one lesson of a student: beside each charge
// the two amounts of its integrity mark, X (charged on top) and P (paid on top), their totals and
// balance, and the deletion mark.
//
// The rows are read once into the session; the operator's changes stay there until save() writes
// them, with the open-debt marks of the rows' enrolments, in one short transaction. X and P may
// always change; the charge's own fields (and its deletion mark) follow the debt editor's rules on
// charges that may no longer change.

#include "lib/stored_sql.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform::db {
class Database;
}

namespace varto {

// Catalogue texts of the debt lines editor that no other place numbers.
inline constexpr long kMsgDebtLinesBusy = 1150;  // another computer held the charges at the save
inline constexpr long kMsgDebtLinesChangedMeanwhile = 1151;  // a changed charge was changed elsewhere

// The rows of the editor for a student's lesson: every charge not marked deleted, joined with its
// integrity mark (R, X, P empty when it has none), in charge and instalment order.
BoundSql DebtLinesSql(const Variant &agm, const QString &lessonName);

// The totals of the rows: sums of X and P of the rows not marked deleted (empty counts as 0).
struct DebtLinesTotals {
    platform::Money charged, paid;
    platform::Money balance() const { return charged - paid; }
};
// The three labels' texts: the sum of X, "- " and the sum of P, their difference; numbers in the
// regional format without a fixed number of decimals.
QStringList DebtLinesTotalsTexts(const DebtLinesTotals &totals);

class DebtLinesSession {
public:
    // The fields the operator may change, by pane.
    static const QStringList &chargeFields();  // AITIA, HMER_XRE, XREVSH, DISCOUNT, TEACHER_CREDIT
    static const QStringList &markFields();  // X, P

    // Reads the rows of the query (on the branch database db).
    void load(platform::db::Database &db, const BoundSql &rows);
    // Gives every row without an integrity mark its mark (R = the charge, X = P = 0), written at
    // once in one transaction. Returns how many were added.
    int marksAdd(platform::db::Database &db);

    int rowCount() const { return int(rows_.size()); }
    const QStringList &fields() const { return fields_; }
    Variant value(int row, const QString &field) const;
    qint64 chargeId(int row) const;
    QString reason(int row) const;
    bool isModified() const;

    DebtLinesTotals totals() const;

    // Whether the charge's own fields may change (the debt editor's rules; their messages when show).
    bool editAllowed(platform::db::Database &db, int row, bool show) const;

    // The operator typed text into the field of the row. X and P take an amount (empty: 0);
    // the charge's fields are read as in the debt editor and need a charge that may change. A
    // teacher's share "n%" becomes that part of the charge; a wrong one becomes "Λάθος" and goes
    // no further. A value of XREVSH, DISCOUNT, TEACHER_CREDIT or X on a regular fee is carried to
    // every later regular fee (for the charge's fields, those that may change; the others are named
    // in one message). False when refused (its message shown; nothing changed).
    bool cellChange(platform::db::Database &db, int row, const QString &field, const QString &typed);

    // The deletion mark may be toggled: nothing paid on top, no receipt number, nothing paid.
    bool deleteEnabled(int row) const;
    bool isMarked(int row) const;
    // Toggles the mark when the charge may change (the rules' messages shown); false when refused.
    bool toggleMark(platform::db::Database &db, int row);

    // The enrolments of the rows (ETHSIA_ID other than 0), in the rows' order.
    QList<qint64> enrolments() const;

    // Writes every change and the INDEBT of every enrolment of the rows in one transaction that waits
    // at most waitMs for another writer. A charge whose own fields changed is read again first: one
    // deleted, or sent, paid or refunded meanwhile refuses the whole save. Busy and Refused write
    // nothing and keep the changes; errors rise with nothing written.
    enum class SaveResult { Saved, Busy, Refused };
    SaveResult save(platform::db::Database &db, int waitMs, QString *refusedReason = nullptr);

private:
    void set(int row, const QString &field, const Variant &value);
    int column(const QString &field) const { return int(fields_.indexOf(field)); }

    QStringList fields_;
    QList<QList<Variant>> rows_, originals_;
};

// Shows the debt lines editor modally over the charges of the student's lesson (caption "Οικονομική
// καρτέλα - " and the lesson) and returns once it has closed.
void DebtLinesEditShow(QWidget *parent, const Variant &agm, const QString &lessonName);

}  // namespace varto
