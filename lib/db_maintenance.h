#pragma once
// Work on whole databases, tables and records: the purge of rows marked deleted, compaction,
// table tests and structures, the numbered work tables of the reports, filling and copying
// records, and closing whatever was left open.
//
// Only DbCompact handles its errors (into its result code); the others let them rise to the
// caller's handler.

#include "platform/base/variant.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace varto {

using platform::Variant;

// Removes for good the rows marked DELETED of every table, except the tables whose name occurs
// anywhere in the exception text (letter case aside); "*" spares every table. In a table with a
// counter, the row holding the highest counter stays, marked or not, so that the highest number
// ever given stays in the table. A table that another user holds locked is left for the next
// purge.
void DbPurgeDeleted(const QString &path, const QString &exceptionText);

// Compacts the database. 0 done; -4 the compaction failed (in use by someone, damaged, no room,
// a folder that cannot be written) and the database is untouched; -1 the compacted database
// failed the check afterwards. The file is compacted in place through the engine's journal, so
// it is never missing or half-written, and the steps that replaced the file by a copy (-5, -3,
// -2) no longer exist. The copy keeps its encryption: encrypted files stay encrypted with the
// installation key whatever `withPassword` says (kept for the callers).
int DbCompact(const QString &path, bool withPassword);

// True when a table of exactly that name (letter case counts) exists. Note the order: the table
// name comes first.
bool DbTableExists(const QString &table, const QString &path);

// One row of a table's field list: name, engine type number (platform::db::FieldType), size,
// and whether a text may be empty (always so for text and memo fields in these databases).
struct TableFieldRow {
    QString name;
    int type = 0;
    int size = 0;
    bool allowZeroLength = false;
};
using TableStructure = QList<TableFieldRow>;

// The field list of the table of exactly that name, in field order; empty when there is none.
TableStructure DbTableStructure(const QString &path, const QString &table);

// Name of the work table that TempTableCreate gives when none could be made.
inline constexpr char kTempTableError[] = "ZQ0ERROR";

// Creates the first free work table ZQ000001 ... ZQ999999 in the work database (created when
// the file does not exist) and returns its name, or "ZQ0ERROR" when all are taken. Without a
// field list the table has one yes/no field DelMark; with one it has those fields (name, type,
// size; the zero-length column is not applied). An empty field list (the template table did
// not exist) raises the subscript error.
QString TempTableCreate(const QString &path, const std::optional<TableStructure> &fields = std::nullopt);

// Fills the Null fields of the current record (in add or edit mode): long integer, single and
// double get 0, dates the given date (today without one), texts an empty text; other types stay
// Null.
void RecordFillNulls(platform::db::Recordset &rs, const std::optional<QDate> &date = std::nullopt);

// Copies into the target's current record every field for which the source has a field of
// exactly the same name and the same type; returns how many were copied. The caller moves the
// records and calls add or edit and update around it.
int RecordCopyFields(platform::db::Recordset &source, platform::db::Recordset &target);
// The same, skipping the target's counter fields.
int RecordCopyFieldsNoCounter(platform::db::Recordset &source, platform::db::Recordset &target);

// Adds a copy of the row at the absolute position: every field that is not a counter and comes
// from one of the tables of the comma list (letter case aside, blanks significant). Returns the
// new row's value of the named field (letter case aside) as it was before the copying: for a
// counter, the new row's number. Empty when no field has the name.
Variant RecordDuplicate(platform::db::Recordset &rs, int absolutePosition, const QString &tableList,
                        const QString &fieldName);
// RecordDuplicate of the first row of the table that meets the criteria; "%ERROR%" when none.
Variant DbRecordDuplicate(const QString &path, const QString &table, const QString &criteria, const QString &fieldName);

// Closes every recordset and database this program still has open; unless silent, each
// recordset is named in a message first. Always false.
bool DbCloseLeftRecordsets(bool silent);

}  // namespace varto
