#pragma once
// The student history of one enrolment, one school year at a time: the registration lines and the
// exam lines of M_IST (stored texts 25 and 26), the year the window opens on, which lines may be
// marked deleted, and the checked, one-line writes of the window's edits and deletes.

#include "lib/stored_sql.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform::db {
class DataSource;
struct FieldInfo;
}

namespace varto {

using platform::Variant;

// Whose history: the student, the enrolment and its lesson, as the students' form gave them.
struct HistoryKeys {
    Variant agm;
    qint64 ethsiaId = 0;
    QString lesson;
};

enum class HistoryGrid { Registrations, Exams };

// The lines of the grid for the year (text 25 or 26; every value bound).
BoundSql HistorySql(HistoryGrid grid, const HistoryKeys &keys, const QString &year);

// The statement with its values written in as SQL literals: the text a user action logs and runs.
QString HistorySqlText(const BoundSql &q);

// The year the window opens on: the school year of the date n years before today for the first n
// from 0 to 100 whose registrations grid has a line; else the school year of 100 years before.
QString HistoryYearFind(const HistoryKeys &keys, const QDate &today);

// Whether a line may be marked deleted here: not the registration of the enrolment's running
// instance, not the exam the enrolment names as its last.
bool HistoryRegistrationDeletable(const Variant &lineInstance, const Variant &enrolmentInstance);
bool HistoryExamDeletable(const Variant &lineId, const Variant &lastIstId);

// The outcome of a write: done, or busy (the write lock did not come; nothing written), or failed
// with the reason (nothing written).
struct HistoryWriteResult {
    enum Status { Done, Busy, Failed } status = Done;
    QString reason;
};

// Marks the line deleted in one short write; the user action ("Student History Registration To
// Delete" or "Student History Exam To Delete") holds the line as it was, logged once the lock is
// taken and before the mark.
HistoryWriteResult HistoryLineDelete(HistoryGrid grid, qint64 lineId);

// The columns an operator may edit: the grid's fields but the line code text.
bool HistoryFieldEditable(const QString &field);

// The value a typed cell text gives the field, or nullopt with the Greek rule it breaks: grades as
// the exam window takes them (digits and one comma), the rank of "ABCDEF+-", real dates
// dd/mm/yyyy, numbers, school years "yyyy-yyyy" of two years in a row, texts within the field's
// size. An empty text gives Null.
struct HistoryCellValue {
    std::optional<Variant> value;
    QString rule;
};
HistoryCellValue HistoryCellCheck(const platform::db::FieldInfo &field, const QString &text);

// Writes the pending edit of the grid's row in one short transaction; after it a user action
// ("Student History Line before change") holds the line as it was before. A failed or busy write
// drops the edit (the row shows the stored line again).
HistoryWriteResult HistoryLineStore(platform::db::DataSource &source, int row);

}  // namespace varto
