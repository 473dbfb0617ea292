#pragma once
// The teachers' records without windows: the checks and the save of a teacher's card, the search
// of the teachers' list, what the teachers' window enables, the deletes with their checks, and the
// in-place corrections of absences and bonuses. The windows (frmK_Main, frmK_New) only read their
// controls, call these and show the outcome.

#include "lib/stored_sql.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform::db {
class Database;
class Recordset;
}

namespace varto {

using platform::Variant;

// Catalogue messages of the teachers that no numbered text covers.
inline constexpr long kMsgTeacherChangedMeanwhile = 1011;  // the card was saved elsewhere meanwhile
inline constexpr long kMsgTeacherGone = 1012;  // the teacher of an open card is no longer stored
inline constexpr long kMsgDateInvalid = 1013;  // a typed date that the calendar does not have

// The teacher code that matches no teacher, used while the teachers' list is empty.
inline constexpr qint32 kNoTeacherCode = -999;

// The fields of K_MASTER that the teacher's card shows and writes, in the order of its boxes.
const QStringList &TeacherCardFields();

// One teacher's card: field name -> value, as read from K_MASTER or as the card holds it.
using TeacherValues = QMap<QString, Variant>;

// The captions of the labels whose boxes fail the card's checks ("Επώνυμο", "Όνομα",
// "Ημερ. γέννησης", "Α.Φ.Μ."); empty when the card may be saved. Surname and first name are
// required (blanks alone count as empty), the birth date must be a date of the calendar typed
// dd/mm/yyyy (empty fails), the tax number empty or valid.
QStringList TeacherEntryProblems(const QString &surname, const QString &name, const QString &birthDate,
                                 const QString &afm);

// A date typed dd/mm/yyyy that the calendar has; nullopt for anything else (an empty text too).
std::optional<QDate> TeacherDateRead(const QString &text);

// The number of children as the card's box shows it when left: its whole number, "0" for an empty
// text or one that is no number.
QString TeacherChildrenText(const QString &text);

// The card of the teacher, or an empty map when no row has the code.
TeacherValues TeacherRead(const QString &dbPath, qint32 teachCode);

enum class TeacherSaveResult {
    Saved,
    ChangedMeanwhile,  // EDIT: another operator saved the row after it was read; nothing written
    Gone,  // EDIT: the row is no longer there; nothing written
};
struct TeacherSaveOutcome {
    TeacherSaveResult result = TeacherSaveResult::Saved;
    qint32 teachCode = 0;
};

// The fields of one row of a table of the branch database (the row whose key field holds id), or
// an empty map when no row has it.
TeacherValues TableRowRead(const QString &dbPath, const QString &table, const QString &keyField, qint32 id,
                           const QStringList &fields);

// Writes one row of a table in one short transaction, the buffered form of a record dialog's
// save. New (isNew): a row is added and its counter becomes the outcome's id. Otherwise the row
// id is changed, but only when its stored fields named in asRead still equal what the dialog read
// (ChangedMeanwhile otherwise) and the row is still there (Gone); then nothing is written. The
// values are set, complete (when given) adds what depends on the row, and fields still Null get
// their defaults (RecordFillNulls, without a date).
struct RowSaveOutcome {
    TeacherSaveResult result = TeacherSaveResult::Saved;
    qint32 id = 0;  // the row's key (a new row's counter)
};
RowSaveOutcome TableRowSave(const QString &dbPath, const QString &table, const QString &keyField, bool isNew,
                                qint32 id, const TeacherValues &values, const TeacherValues &asRead,
                                const std::function<void(platform::db::Recordset &)> &complete = {});

// Writes the card in one short transaction: "NEW" adds a row (its counter becomes the code) with
// BRANCH_CODE = branchId; "EDIT" changes the row teachCode, but only when its stored fields of the
// card still equal asRead (what the card showed when it opened). The texts are trimmed, fields
// still Null get their defaults (RecordFillNulls, without a date) and EPVNYMO_INDEX becomes the
// surname's search key. After the commit the user action "Teachers Teacher NEW" / "EDIT" is
// logged with the row.
TeacherSaveOutcome TeacherSave(const QString &dbPath, const QString &action, qint32 teachCode, qint32 branchId,
                               const TeacherValues &values, const TeacherValues &asRead);

// The codes of the teachers of the list (a stored text over K_MASTER) whose surname key starts
// with the text's key (TextGreekUpper). The text is a bound value and %, _ and the escape
// character match only themselves. An empty text matches nothing.
QSet<qint32> TeacherSearchMatches(const QString &dbPath, const BoundSql &listSql, const QString &text);

// The keys of the rows of a list (a stored text) whose search-key field holds the text's key
// (TextGreekUpper) at its start, or anywhere in it. The text is a bound value and %, _ and the
// escape character match only themselves. An empty text matches nothing.
QSet<qint32> ListSearchMatches(const QString &dbPath, const BoundSql &listSql, const QString &keyField,
                               const QString &keyTextField, const QString &text, bool anywhere);

// What the teachers' window enables from the rows of its lists.
struct TeacherListCounts {
    int teachers = 0, lessons = 0, absences = 0, bonuses = 0, students = 0, groups = 0;
};
struct TeacherControlsState {
    bool search = false, editTeacher = false, deleteTeacher = false, folderAndCard = false;
    bool newLesson = false, editDeleteLesson = false, newAbsenceBonus = false;
    bool editDeleteAbsence = false, editDeleteBonus = false, printStudentsGroups = false;
};
TeacherControlsState TeacherControlsStateOf(const TeacherListCounts &counts);

// The rows that keep a teacher (stored text 30) or a lesson (stored text 36) from being deleted.
int TeacherDeleteBlockers(const QString &dbPath, qint32 teachCode);
int LessonDeleteBlockers(const QString &dbPath, qint32 kEtId);

// A delete's outcome: done, or refused because another program holds the database's write lock
// (nothing changed; busyText is the engine's reason, "Message number <n>" and its description).
struct MarkOutcome {
    bool done = false;
    QString busyText;
};
// Runs the work in one write transaction taken without waiting more than a moment for another
// writer; refused (nothing run) while another program holds the lock.
MarkOutcome WriteLockRun(const QString &dbPath, const std::function<void(platform::db::Database &)> &work);
// The condition of one row for a user action: "<table> WHERE <key>=<id>".
QString KeyQuery(const char *table, const char *key, qint64 id);

// Marks the teacher deleted and runs stored texts 31 and 39 in one transaction, taken without
// waiting for another writer. The user action "Teachers Teacher Deleted" is logged after the
// commit.
MarkOutcome TeacherDeleteMark(const QString &dbPath, qint32 teachCode);
// Marks one lesson (K_ETHSIA) or one absence or bonus (K_ABSENCE) deleted in one short
// transaction taken without waiting; the user action ("Teachers Lesson ToDelete" /
// "Teachers Absence ToDelete") is logged after the commit.
MarkOutcome LessonDeleteMark(const QString &dbPath, qint32 kEtId);
MarkOutcome AbsenceDeleteMark(const QString &dbPath, qint32 kAbId);

// A value typed into a cell of the absence or bonus lists: Date (dd/mm/yyyy), From and To
// ("h:m"), POSON (an amount, by the program's one number rule) and AITIA (at most 50 characters).
// A refused value gives the number of its message (1013, 15, 32).
struct AbsenceCellValue {
    bool ok = false;
    long message = 0;
    Variant value;
};
AbsenceCellValue AbsenceCellCheck(const QString &field, const QString &text);
// Writes a checked value into the row in one short transaction and logs the user action
// "Teachers Absence GridEdit" with the row before and after. False when the row is gone.
bool AbsenceCellSave(const QString &dbPath, qint32 kAbId, const QString &field, const Variant &value);

}  // namespace varto
