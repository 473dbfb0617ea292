#pragma once
// History lines of enrolments (M_IST): snapshots of an enrolment at its events, registration
// (110), renewal (120), deregistration (310). Both routines write inside the caller's
// transaction when given its database, else in one of their own (enrolment_write.h); a missing
// enrolment, period or registration line refuses the write (EnrolmentRefusal) and reaches the
// caller.

#include "platform/base/variant.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace varto {

inline constexpr int kHistoryNew = 110;
inline constexpr int kHistoryRenewal = 120;
inline constexpr int kHistoryDeregistration = 310;
inline constexpr char kWrittenFromEnrolment[] = "Εγγραφή";
inline constexpr char kWrittenFromDeregistration[] = "Διαγραφή";

// Adds a history line copied from the enrolment: every field of M_IST that M_ETHSIA has under the
// same name (letter case included) and with the same type, WRITEN_FROM and LINE_TYPE as given,
// and TEACH_NAME the enrolment's teacher ("Χωρίς διδάσκοντα" without one). Returns the new
// line's M_IST_ID.
qint64 StudentHistoryAdd(qint64 ethsiaId, const QString &writtenFrom, int lineType,
                         platform::db::Database *caller = nullptr);

// Brings the registration line (LINE_TYPE 100-199, the first of them) of the enrolment period up
// to date with its enrolment, TEACH_NAME included. With classTakesNew false the line keeps the
// class it was registered in; with true it takes the enrolment's class.
void UpdateStudentHist(const platform::Variant &instance, bool classTakesNew,
                       platform::db::Database *caller = nullptr);

}  // namespace varto
