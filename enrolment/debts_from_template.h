#pragma once
// Charges (M_DEBTS rows) made from the lines of a debt scenario (TEMPLATE_DEBTS), each with its
// integrity mark (IntegrityCheck) written in the same transaction.
//
// Every routine here writes inside one write transaction on the branch database: the caller's,
// when it passes its database (the enrolment save, the presence cycle, the express charge), else
// one of its own (enrolment_write.h). A charge and its mark are written together or not at all;
// a refusal (EnrolmentRefusal: a missing enrolment or lesson, a line whose due day is no
// "dd/mm") or a database error leaves no charge and no mark of the call, and reaches the caller.
// Amounts are money end to end: a line's AMMOUNT is read as money and the caller's amount is
// stored as given. The statements are prepared once per call, not once per line.

#include "platform/base/money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace platform::db {
class Database;
}

namespace varto {

// The due day and month of a scenario line ("dd/mm", "d/m", blanks around allowed): the day 1..31
// and the month 1..12, or nullopt for an empty or unreadable text.
std::optional<std::pair<int, int>> TemplateDayMonthRead(const QString &text);

// The due date of a scenario line: the day and month placed in the school year that starts on
// schoolYearStart (in the start's calendar year, or in the next when that would be earlier than
// the start); a day that the month lacks in that year (29/02 in a common year, 31/04) falls on
// the month's last day. When a money-order run has covered a period ending on periodEnd and the
// date is on or before it, the charge is due the day after the period's end.
QDate TemplateDueDate(int day, int month, const QDate &schoolYearStart, const std::optional<QDate> &periodEnd);

// The identification code of a charge: its number filled on the left with "0" to six digits (a
// longer number keeps all its digits), followed by its Luhn check digit.
QString DebtIdentification(qint64 chargeId);

// One charge per line of the scenario for the enrolment, in the order of the scenario's lines,
// each with its mark and its identification code. A line is charged its AMMOUNT only when its
// account is the booking account (setting BooKingCode) and the student had no booking charge
// before the call (decided once, before the first line); every other line is charged 0, for the
// operator to fill in the debt editor. Due dates as TemplateDueDate gives them (the school year of
// the working state, the latest money-order period). A scenario without lines makes nothing.
// Returns the number of charges made.
int DebtsFromTemplateCreate(qint64 agm, qint64 ethsiaId, qint64 lessonId, qint64 sceneId,
                            platform::db::Database *caller = nullptr);

// One charge from one scenario line for the enrolment, due today: the line's amount when it is
// not 0, else the given amount; the given reason when not empty, else the line's Comments; no
// identification code. A missing line shows "DebtsAddOneRecord. Δεν βρέθηκε TEMPL_DEBT_ID:<n>"
// and gives 0 (nothing written). Returns the new charge's M_DEBT_ID.
qint64 DebtsAddOneRecord(qint64 ethsiaId, qint64 templDebtId, const QString &reason, platform::Money amount,
                         platform::db::Database *caller = nullptr);

// One charge of the given amount, due today, from the first line of the (express) scenario, for
// the student's enrolment in the lesson; no identification code. A scenario without lines shows
// "Δεν υπάρχει express template" and gives 0 (nothing written). Returns the new M_DEBT_ID.
qint64 DebtExpressAdd(qint64 agm, qint64 ethsiaId, qint64 lessonId, qint64 sceneId, platform::Money amount,
                      platform::db::Database *caller = nullptr);

// Writes the integrity mark of a new charge (R = the charge, X = P = 0) in the caller's
// transaction, or in one of its own.
void IntegrityMarkAdd(qint64 chargeId, platform::db::Database *caller = nullptr);

}  // namespace varto
