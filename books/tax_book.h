#pragma once
// The student register book: one numbered line per enrolment of a school (number, name, lesson,
// address, enrolment and deregistration dates, then the enrolment's charges), stored in TAXBOOK
// under its number once printed, and printed again only when its content changes. No widgets:
// the window (frmR_TaxBook) shows the lines and prints them.
//
// A line is a fixed-width text; "^" inside it breaks it into printed lines:
//     "   42 Παπαδοπούλου Γ. Ελένη ...  15/10/24         ^      Δίδακτρα    45,00 ..."

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::db {
class Database;
}

namespace varto {

using platform::Money;
using platform::Variant;

// The register number as it opens a new line: right-aligned in five characters; a number of more
// digits is written whole.
QString RegisterNumberText(qint64 number);

// One charge, 35 characters: the reason (8), a blank, the amount "0,00 " right-aligned (9), the
// payment date dd/MM/yy right-aligned (8), a blank, the receipt number right-aligned (8). An empty
// date or receipt gives blanks.
QString RegisterChargeText(const Variant &reason, const Money &amount, const Variant &paidOn, const Variant &receipt);
// The charges part of a line: six blanks, then the charges, with "^" and six blanks before every
// group after `maxDebtsOnLine` charges (before the first one when it is 0). No charges: six blanks.
QString DebtsTextFormat(const QStringList &charges, int maxDebtsOnLine);

// What a line shows of its enrolment and student.
struct RegisterLineFields {
    Variant number;  // AR_MHT_EF; empty or 0: no number column (a new line gets it in front)
    Variant surname, father, name, lesson, street, postCode, town;
    Variant enrolled, deregistered;  // dates
};
// The line: number (5, or nothing), blank, "surname F. name" (30), blank, lesson (20), blank,
// "street, postcode town" squeezed (40), five blanks, enrolled (8), five blanks, deregistered (8
// or blanks), "^" and the charges part. Longer texts are cut.
QString RegisterLineFormat(const RegisterLineFields &fields, const QString &debtsText);

// Composes the lines of enrolments on one connection to the branch database, its two queries
// prepared once.
class RegisterLineComposer {
public:
    explicit RegisterLineComposer(platform::db::Database &branch);
    ~RegisterLineComposer();
    // The enrolment's line; "" when it has no enrolment row.
    QString line(qint32 ethsiaId);
    // The enrolment's charges part (setting MaxDebtsOnLine, read once).
    QString debts(qint32 ethsiaId);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
// The same, each on a connection of its own.
QString RegisterLineCompose(qint32 ethsiaId);
QString DebtsTextCompose(qint32 ethsiaId);

// The stored line of a number of the current school; "" when there is none.
QString PrintedLineGet(qint64 number);

// The enrolment row that a line is saved from (a row of the stored texts 77 and 80).
struct RegisterSource {
    qint32 ethsiaId = 0;
    Variant instance, agm, surname, name, lesson, enrolled;
};
// Writes the TAXBOOK row of the number in the current school: a new row, with the number written
// back into the enrolment, or the same row rewritten (its number and AR_MHT_EF kept).
void RegisterLineSave(platform::db::Database &branch, qint64 number, const RegisterSource &source, const QString &line);

// The enrolment that RegisterNumberWriteBack did not find.
struct RegisterEnrolmentMissing {
    qint32 ethsiaId = 0;
};
// Writes the number into AR_MHT_EF of the enrolment and of every history row of its instance
// (deleted or not). Raises RegisterEnrolmentMissing when the enrolment is gone.
void RegisterNumberWriteBack(platform::db::Database &branch, qint64 number, qint32 ethsiaId, const Variant &instance);

// The lines of TAXBOOK, of every school, in register-number order.
QStringList PrintedLinesList();

struct RegisterListInput {
    bool printed = true;  // "Τυπωμένα"; false: "Για εκτύπωση"
    bool todayOnly = false;
    bool print = false;  // number and save the lines to print
};
enum class RegisterListStatus { Listed, Busy, EnrolmentMissing, ComposeFailed };
struct RegisterListResult {
    RegisterListStatus status = RegisterListStatus::Listed;
    QStringList lines;  // in grid order: changed lines above new ones
    qint32 ethsiaId = 0;  // the enrolment that stopped the run
    QString detail;  // why composing failed
};
// The lines of the choice. Printing the lines to print numbers and saves them in one write
// transaction on the branch database: every new line takes its number from the school's counter
// TAX_AM inside it and is composed with that number, so the printed number is the saved one; a
// missing enrolment or a failure while composing rolls everything back. Busy: another computer
// held the database too long (nothing written).
RegisterListResult RegisterLinesList(const RegisterListInput &input);
// The message of a run that stopped (1068, 1069, 1070).
QString RegisterListFailureText(const RegisterListResult &result);

// Tests: called before each line is composed.
using RegisterComposeHook = std::function<void(qint32 ethsiaId)>;
void RegisterComposeHookSet(RegisterComposeHook hook);

}  // namespace varto
