/*
 * Prepares the query and the caption of the presences list, and takes an entry off it by marking
 * the row. PresencesListSql and PresencesSelectionText must be given the same choices, or the
 * caption will not describe the rows.
 */
#include "students/presences_list.h"

#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"

namespace varto {

using platform::Variant;

std::optional<qint64> PresencesAgmOf(const QString &agmParam)
{
    bool ok = false;
    // The whole text must be a number: " 42 " gives 42, while "42a" and an empty text give
    // nullopt.
    const qint64 n = agmParam.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

BoundSql PresencesListSql(const QDate &from, const QDate &to, bool allStudents, const QString &agmParam, bool accepted)
{
    const std::optional<qint64> agm = PresencesAgmOf(agmParam);
    // A number that no student has, for a parameter that is no number.
    const qint64 student = agm.value_or(-1);
    // The values are bound by position, so their order must match that of stored query 148.
    return GetSQL(148, {Variant(from), Variant(to), Variant(qint64(allStudents ? 1 : 0)), Variant(student),
                        Variant(qint64(accepted ? 1 : 0))});
}

QString PresencesSelectionText(const QDate &from, const QDate &to, bool allStudents, const QString &agmParam,
                               bool accepted)
{
    const QString format = QStringLiteral("dd/MM/yy");
    return QStringLiteral("Από: ") + from.toString(format) + QStringLiteral(" μέχρις: ") + to.toString(format) +
           QStringLiteral(". ") + (allStudents ? QStringLiteral("Όλοι") : QStringLiteral("μόνο ο ΑΓΜ: ") + agmParam) +
           (accepted ? QStringLiteral(". Αποδοχές") : QStringLiteral(". Απορρίψεις"));
}

bool PresenceDelete(qint64 id)
{
    const QString branch = State().BranchDBPath;
    {
        platform::db::Database db = OpenDB(branch, false, false);
        // Null counts as not deleted. A row already marked is not matched, so a second removal
        // gives false and is not logged.
        db.execute(QStringLiteral("UPDATE DCardDetect SET DELETED = 1 WHERE ID = ? AND NOT ifnull(DELETED, 0)"),
                   {Variant(id)});
        if (db.recordsAffected() != 1)
            return false;
    }
    UserActionLog(QStringLiteral("Presence deleted"), QStringLiteral("DCardDetect WHERE ID=") + QString::number(id),
                  true, branch);
    return true;
}

}  // namespace varto
