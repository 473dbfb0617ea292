#pragma once
// The message catalogue and the counters that number students, enrolments and receipts.
//
// Messages are the numbered texts of SYSTEM_Messages in the common database: "^" and the pilcrow
// each start a new line, and "/&0/", "/&1/", ... take the text of the caller's values in one pass
// (PlaceholdersFill: a message is text, so its values are not bound as those of SQL texts are).
//
// A counter is a field of the first SYSTEM_COUNTERS row of the common database (scope "Global")
// or of the branch database ("Branch"), or a field of the current school's SCHOOLS row ("School");
// the setting with the counter's own name gives the scope, and an empty or missing one means
// "Branch". Several programs hand out numbers from one counter at once: each increase reads,
// adds and writes inside one write transaction, so no two of them get the same number. Called
// inside a Transaction on the counter's database, the increase joins it: the number is taken
// with the document that uses it, or not at all.

#include "platform/base/variant.h"

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

namespace varto {

using platform::Variant;

// The schema name under which a write on the branch database reaches COMMON.MDB attached to its
// connection (platform::db::Database::attach), so that a Global counter commits with the rows it
// numbers.
inline constexpr char kCommonSchema[] = "COMMON";

// The text of the message with its new-line marks and placeholders filled. A number that the
// catalogue lacks ends the program ("GetMessage-Seek. Missing message: <number>").
QString GetMessage(long number, const QList<Variant> &params = {});

// Adds 1 to the counter and returns its new value as stored. An empty database path becomes the
// branch database's, and for a Global counter the common database's; the caller's variable holds
// the path used. A scope other than Global, Branch, School or empty is written to the text log and
// ends the program, and so does a missing counter row.
Variant Increase_Counter(const QString &name, QString &databasePath);

// The same on the connection of a write under way on the branch database: the counter is read and
// raised inside that transaction (a savepoint of it), so a rollback gives the number back with
// the rows that used it, and no second connection waits on the first one's lock. A Global
// counter is the one of the COMMON.MDB attached to the connection as kCommonSchema
// (err::InvalidArgument when it is not attached). Scopes and fatal ends as above; a missing
// counter row ends the program with "Increase_Counter <name>".
qint64 Increase_Counter(const QString &name, platform::db::Database &branch);

// Adds the increment to the field of the current school's row (0 only reads it) and returns the
// field's value afterwards. Any failure ends the program ("SchoolCounter Error").
Variant SchoolCounter(const QString &field, long increment);

}  // namespace varto
