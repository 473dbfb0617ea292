#pragma once
// The charges an operator may still correct, and the work of the debt editor on the charges it
// lists. A charge sent in a money-order list, collected by an automatic cash line, written by a
// collection import or refunded is fixed: its cells cannot be changed and it cannot be marked.
//
// The editor's list is a data source over M_DEBTS rows whose edits stay in its buffer while the
// window is open (no write lock is held while the operator types). DebtEditSession checks every
// changed cell, carries a changed value or due day to the later regular fees, toggles the
// deletion mark, and at OK writes every change with the open-debt marks of the list's enrolments
// in one short transaction: all of it or, on a refusal or an error, nothing.

#include "lib/stored_sql.h"
#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform::db {
class DataSource;
class Database;
}  // namespace platform::db

namespace varto {

// Catalogue texts of the debt editor that no other place numbers.
inline constexpr long kMsgDebtsKeptTheirValue = 1019;  // later charges a carried value did not reach
inline constexpr long kMsgTeacherCreditTooLong = 1020;  // a share from a percentage does not fit
inline constexpr long kMsgDebtChangedMeanwhile = 1021;  // sent, paid or refunded while the window was open
inline constexpr long kMsgDebtDueDateInvalid = 1022;  // an empty or invalid due date
inline constexpr long kMsgDebtValueNotNumber = 1023;  // an amount or discount that is no number
inline constexpr long kMsgDebtGoneMeanwhile = 1024;  // deleted by another computer meanwhile

// The refusal of a change to a charge due within a money-order period that was already sent.
inline constexpr char16_t kMoneyOrderPeriodText[] =
    u"Για την ημερομηνία αυτήν έχει σταλεί Χρηματικός Κατάλογος. Βάλτε μεταγενέστερη";
// What a teacher's share becomes when its text is no amount.
inline constexpr char16_t kTeacherCreditWrongText[] = u"Λάθος";
// The operator name of the rows that the collection imports write.
inline constexpr char kImportUser[] = "%SYSTEM%";
// TEACHER_CREDIT is a text of 8 characters.
inline constexpr int kTeacherCreditLength = 8;

// ---- The rules on charges that may not be changed (db: the branch database) ----

// The charge is in a money-order list (any MoneyOrders row, whatever its flags).
bool DebtInMoneyOrders(platform::db::Database &db, qint64 chargeId);
// A cash line of the charge was made automatically and is not cancelled (message 301 with the
// reason when show).
bool DebtIDExistInAutoCreatedO_TAMEIO(platform::db::Database &db, qint64 chargeId, bool show, const QString &reason);
// A cash line of the charge is a refund and is not cancelled (message 315 when show).
bool DebtIsMoneyRefund(platform::db::Database &db, qint64 chargeId, bool show, const QString &reason);
// The operator name of a charge's row says a collection import wrote it (an empty one does not).
bool DebtIsAutoCreated(const Variant &user);
// Whether any of the four rules holds; every rule that holds shows its message (298, 301, 315;
// none for the import) when show. reason is the charge's AITIA, user its USER.
bool DebtIsNotEditable(platform::db::Database &db, qint64 chargeId, const Variant &user, bool show,
                       const QString &reason);
// Whether some charge of the list is in a money-order list of the student (stored SQL 189).
bool DebtAtleastOneIsInMoneyOrders(platform::db::Database &db, const BoundSql &list, const Variant &agm);

// ---- Checks of a changed value ----

// Whether the charge would owe less than nothing: XREVSH less its discount (XREVSH * DISCOUNT /
// 100 rounded to cents halfway to even) less PISTVSH; empty values count as 0.
bool DebtOwedBelowZero(const Variant &xrevsh, const Variant &discount, const Variant &pistvsh);
// Whether a money-order run covered a period that ends on or after the date.
bool DebtDueInMoneyOrderPeriod(platform::db::Database &db, const QDate &due);

// A teacher's share as typed. "%" anywhere makes it a percentage of the charge; a text that is
// not "0" and whose leading number ("." the decimal point) is 0 is wrong; a percentage becomes
// the amount rounded to cents halfway to even, written with "," and without grouping ("10",
// "12,5"); a text longer than the field is refused.
struct TeacherCreditText {
    enum Kind { AsTyped, Wrong, FromPercentage, TooLong } kind = AsTyped;
    QString text;  // what the cell takes (the computed amount for a too-long one)
};
TeacherCreditText TeacherCreditFromTyped(const QString &typed, platform::Money charge);

// Whether the debt scenario of the scenario line carries a changed due day to the later
// instalments; nullopt when the line or its scenario is missing.
std::optional<bool> AutoDayChangeOnEditGet(platform::db::Database &db, qint64 templDebtId);

// Sets INDEBT of the enrolment to whether it still has an open charge (stored SQL 75), in the
// caller's transaction; returns the value written. An enrolment that M_ETHSIA lacks, or 0, is
// left alone (false).
bool MarkINDEBT(platform::db::Database &db, qint64 ethsiaId);

// ---- The editor's work on its list ----

class DebtEditSession {
public:
    // The charges' field names, as the grid's columns show them.
    static const QStringList &editableFields();  // AITIA, HMER_XRE, XREVSH, DISCOUNT, TEACHER_CREDIT

    // The list must hold M_DEBTS rows; call start() once it has been read (and after every
    // refresh). negativePermit: setting DebtStudentNegativeAmountPermit.
    DebtEditSession(platform::db::DataSource &rows, bool negativePermit);

    void start();
    platform::db::DataSource &rows() const { return rows_; }

    qint64 chargeId(int row) const;
    QString reason(int row) const;
    // Whether the row may be changed; the rules' messages shown when show.
    bool editAllowed(int row, bool show) const;

    // The operator typed text into the field of the row. The value is read for its field (a
    // date dd/mm/yyyy, an amount, a discount); the row with it must not owe less than nothing
    // (unless permitted; message 316) and must be due after every money-order period (the fixed
    // text). A share from a percentage or a wrong share is worked out. A value of a regular fee is
    // then carried to every later regular fee that may take it; the others keep theirs and are
    // named in one message. A due day of a regular fee whose scenario asks for it moves every
    // later regular fee to that day of its own month, all of them or, when one cannot take it,
    // none (message 21). False when the change was refused (the row keeps its value).
    bool cellChange(int row, const QString &field, const QString &typed);

    // The deletion mark may be toggled: a charge without a receipt number and nothing paid.
    bool deleteEnabled(int row) const;
    bool isMarked(int row) const;
    // Toggles the mark when the rules allow (their messages shown); false when refused.
    bool toggleMark(int row);

    // The enrolments of the list (ETHSIA_ID other than 0), in the list's order.
    QList<qint64> enrolments() const;

    // OK: writes the changed fields of every changed row and the INDEBT of every enrolment of the
    // list in one transaction that waits at most waitMs for another writer. Each changed charge is
    // read again first: one deleted, or sent, paid or refunded meanwhile, refuses the whole save
    // with its message. Busy: the lock did not come (nothing written, edits kept); Refused: the
    // message was shown (nothing written, edits kept); errors rise with nothing written.
    enum class SaveResult { Saved, Busy, Refused };
    SaveResult save(int waitMs);

private:
    bool rowPasses(int row, const QString &field, const Variant &value, bool show) const;
    void carryValue(int row, const QString &field, const Variant &value);
    void carryDueDay(int row, const QDate &due);
    Variant original(int row, const QString &field) const;

    platform::db::DataSource &rows_;
    bool negativePermit_;
    QList<QList<Variant>> originals_;  // per row: the editable fields as read
};

// Shows the debt editor modally over the charges of the query (the caller's action kept by the
// window, the text appended to its caption) and returns once it has closed.
void DebtEditShow(QWidget *parent, const QString &action, const BoundSql &charges, const QString &captionAppend);

}  // namespace varto
