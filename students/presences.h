#pragma once
// Presences and absences of the shown student in the lesson of an enrolment, and the charge made
// when a lesson charged by presences completes a cycle of them. A presence is a DCardDetect row,
// an absence an ABSENCES row. With a lesson's PresencesChargeEvery n > 0 the presences of a student
// in one enrolment are counted in cycles: the presence whose place reaches n completes the cycle,
// which is then charged once from the regular-fee line of the scenario DebtsPresenceUseScenario,
// and every presence of the cycle points to the charge.
//
// A cycle stays open while none of its presences points to a charge: the presence that completes
// it marks them all with 0 in the same transaction that writes it, and the charge made afterwards
// replaces the 0. So lowering n under the place an open cycle has reached completes it at its
// next presence, and two computers never take one place, nor complete one cycle twice.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace varto {

using platform::Variant;

// ---- reading what the operator types ----

// The moment that the presence question proposes: "dd/mm/yyyy hh:mm" (no seconds).
QString PresenceMomentDefault(const QDateTime &now);
// A typed moment: a day with an optional time ("05/04/2024 17:30", "5/4/2024 17:30:15",
// "05/04/2024"); nullopt for anything else, an empty text included. Seconds not typed are 00.
std::optional<QDateTime> PresenceMomentRead(const QString &text);
// A typed absence day ("05/04/24", "5/4/2024"); nullopt for anything else.
std::optional<QDate> AbsenceDateRead(const QString &text);
// A typed charge amount by the system's number rule ("12,50", "12.50", "1.234,50"), rounded to
// cents; nullopt for no number or a negative one.
std::optional<platform::Money> ChargeAmountRead(const QString &text);

// ---- cycles ----

// PresencesChargeEvery of the lesson (0 for Null or a value that is no number); nullopt when the
// lesson does not exist.
std::optional<long> LessonPresencesPerCycle(platform::db::Database &db, qint64 lessonId);
// The highest cycle of the student's presences in the enrolment (0 when none has one).
long LastPresentsGroupGet(platform::db::Database &db, qint64 agm, qint64 ethsiaId);
// The highest place of the highest cycle (0 when none).
long LastGroupSequenceGet(platform::db::Database &db, qint64 agm, qint64 ethsiaId);

// Where the next presence stands.
struct CyclePlace {
    long group = 0;  // 0: the lesson has no cycle
    long sequence = 0;
    bool completes = false;  // the place reaches n: the cycle is to be charged
};
// The next place from the last cycle, its highest place and whether it is closed (charged, or
// its charge pending): a closed or missing cycle gives place 1 of the next one.
CyclePlace NextCyclePlace(long perCycle, long lastGroup, long lastSequence, bool lastClosed);

// ---- writing ----

struct PresenceWritten {
    qint64 id = 0;  // 0: nothing written
    CyclePlace place;
    bool busy = false;  // another computer held the write lock
    bool noLesson = false;  // the enrolment or its lesson is missing
};
// One presence of the student in the enrolment at the moment, written with its cycle place in one
// write transaction that waits at most waitMs for another writer. computer/user/branchFile are
// the values of this computer, operator and branch database file.
PresenceWritten PresenceWrite(const QString &branchPath, qint64 agm, qint64 ethsiaId, const QDateTime &moment,
                              const QString &computer, const QString &user, const QString &branchFile, int waitMs);

// The charge of a completed cycle of the enrolment: one M_DEBTS row from the regular-fee line of
// the scenario, with the reason text's "#" replaced by the cycle, and the cycle's presences
// pointed to it, in one transaction. The charge's key; 0 with *failure set (the text that says
// why) when it could not be made: the presences keep 0.
qint64 PresenceCycleCharge(qint64 ethsiaId, long group, platform::Money amount, const Variant &scenarioSetting,
                           const QString &reasonSetting, QString *failure);

// One absence row; the names are cut to 50 characters. Its ID.
qint64 AbsenceWrite(const QString &branchPath, qint64 agm, qint64 lessonId, long teacherCode, const QDate &day,
                    const QString &student, const QString &teacher);

// ---- the entries as the card's menus run them (prompts through platform::ui) ----

// Asks the moment and writes the presence; when it completes a cycle asks the amount (asked
// again until it reads as an amount; Cancel charges the line's amount, or 0) and charges it.
// The new row's ID, 0 when none was written; *charged tells whether a cycle was completed.
qint64 PresenceEntry(qint64 agm, qint64 ethsiaId, bool *charged = nullptr);
// Asks the day and writes the absence of the student (surname and first name given) from the
// lesson with the teacher of that code. The enrolment is not recorded.
void AbsenceEntry(double agm, qint64 lessonId, long teacherCode, qint64 ethsiaId, const QString &studentName);

}  // namespace varto
