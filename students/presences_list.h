#pragma once
// What the presences window lists and prints, without widgets: the bound query of its list, the
// text of its selection, and the removal of an entry from the list (marked deleted and logged).

#include "lib/stored_sql.h"

#include <QDate>
#include <QString>
#include <optional>

namespace varto {

// The student number that the window was given: "-1" (no student, all are listed) or a whole
// number; nullopt for any other text.
std::optional<qint64> PresencesAgmOf(const QString &agmParam);

// The list's rows: entries from..to (both days whole), of all students or only of the given
// one (a parameter that is no number lists nothing), accepted or refused. Values are bound.
BoundSql PresencesListSql(const QDate &from, const QDate &to, bool allStudents, const QString &agmParam, bool accepted);

// "Από: dd/mm/yy μέχρις: dd/mm/yy. " then "Όλοι" or "μόνο ο ΑΓΜ: " and the number, then
// ". Αποδοχές" or ". Απορρίψεις".
QString PresencesSelectionText(const QDate &from, const QDate &to, bool allStudents, const QString &agmParam,
                               bool accepted);

// Marks the entry deleted and logs it; false when no entry that is not deleted has that ID.
bool PresenceDelete(qint64 id);

}  // namespace varto
