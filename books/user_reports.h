#pragma once
// The operators' own list types: the student fields they chose (ReportFields rows of the common
// database), in column order, kept in ReportDefinition for themselves or for every operator, and
// run over the students of the operator's last list selection into a spreadsheet or a text file.
//
// A list type keeps only the ids of its fields. The statement of a run is made here from the
// ReportFields rows: a field counts only when its source is a view of the branch database and its
// expression one plain column of that view; the headings are quoted identifiers. The students are
// those of the operator's LISTLINKS rows (stored text 136, his code bound) and the statement runs
// on a read-only connection.

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace varto {

// A field that may be offered: its id, the label shown and used as heading, the column and the
// view it is read from.
struct ReportField {
    qint32 id = 0;
    QString label;
    QString name;
    QString table;
};

// Every ReportFields row, by label.
QList<ReportField> ReportFieldsOffered();

// The column heading of a label: every "." becomes "·".
QString UserListHeading(const QString &label);

// The description as stored: the typed text, ". ", then each field's label shortened to 10
// characters ("/" in the middle) and a blank; cut to 255 characters.
QString UserReportDescription(const QString &typed, const QList<ReportField> &chosen);

// A saved list type as the list shows it.
struct UserReportRow {
    qint32 id = 0;
    QString description;
};
// The list types that the operator sees: his own and the shared ones, not deleted, by id.
QList<UserReportRow> UserReportsVisible(qint32 userId);

// Saves a new list type of the current operator with the fields (ids in column order) and the
// description (cut to 255) and logs the user action; the new id.
qint32 UserReportSave(const QList<qint32> &fieldIds, const QString &description, bool allUsers);

// Marks the list type deleted when its row can be locked at once (the lock's refusal is shown)
// and logs the user action; false when nothing changed.
bool UserReportDelete(qint32 id);

// The statement of a run: the columns of the fields in their order, from the view of the last
// field, headed by their labels, for the students of the operator's LISTLINKS rows (his code
// bound), by surname and name. Nothing, with the refused field's label in `refused`, when a field
// is not one plain column of a view of the branch database.
struct UserListQuery {
    QString sql;
    QList<platform::Variant> params;
};
std::optional<UserListQuery> UserListQueryBuild(platform::db::Database &branch, const QList<ReportField> &fields,
                                                const QString &userCode, QString *refused);

// The fields of a saved list type in column order. Nothing when the list type is missing or
// deleted (the lookup's message shown), or when one of its fields is no longer offered (its id in
// `refused`, nothing shown).
std::optional<QList<ReportField>> UserReportFields(qint32 id, QString *description, QString *refused);

// Runs the saved list type over the operator's students into "UserList" + six digits in the
// scrap folder: a spreadsheet (.xlsx) when a program opens such files, otherwise, after a
// warning, a ";" text file; the file is then handed to the desktop. A type whose field is no
// longer offered, a run without rows and a failure are reported and leave no file. The path
// written, or "".
QString UserReportRun(qint32 id, const QString &userCode);

}  // namespace varto
