#pragma once
// Stored SQL texts: the statements kept by number in the table PHRASES of the common database, and
// the placeholder rule they share with the message catalogue.
//
// Placeholders are "/&0/", "/&1/", ... ("/&/" is "/&0/"); every occurrence of a parameter's
// placeholder takes the parameter's text, which is inserted as it is. A value from outside must
// therefore reach a stored text through platform::db::sqlQuote, which makes it a literal:
//     GetSQL(173, {sqlQuote(typedName), schoolId})
// Stored texts are SQLite SQL with ISO dates and leave the quoting to that helper.

#include "platform/base/variant.h"

#include <QList>
#include <QString>

namespace varto {

using platform::Variant;

// The placeholder rule: "/&/" becomes "/&0/"; then parameter i (from 0) replaces every "/&i/" in
// the text left by the parameters before it, unless its text is empty (the placeholder then
// stays). Numbers go in as their ordinary text, dates as the default date text. A Null parameter
// raises error 94 (invalid use of Null).
QString PlaceholdersFill(const QString &text, const QList<Variant> &params);

// The stored text of that number with its placeholders filled, on one line (each CR LF becomes a
// blank). A number without a stored text ends the program ("GetSQL-Seek").
QString GetSQL(long number, const QList<Variant> &params = {});

// The common database that holds the stored texts; every program sets it at start.
void SetStoredSqlDatabase(const QString &commonDbPath);
QString StoredSqlDatabase();

}  // namespace varto
