#pragma once
// Building SQL text from values safely. Values from outside (typed text, file contents, settings)
// are bound as parameters or pass through sqlQuote; only code-built fragments are pasted into SQL.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>

namespace platform::db {

// The value as an SQL literal: 'text' with quotes doubled (a NUL as char(0), so nothing of the
// text is lost), numbers with "." as the decimal point,
// Booleans 1/0, dates 'yyyy-mm-dd' (with ' hh:mm:ss' when they carry a time), bytes X'..',
// Empty and Null as NULL.
QString sqlQuote(const Variant &value);
// A table, field or index name, quoted so that blanks, Greek letters or keywords are harmless.
QString sqlIdentifier(const QString &name);
// The text with %, _ and the escape character escaped, for "LIKE ... ESCAPE '\'".
QString sqlLikeEscape(const QString &text, QChar escape = QLatin1Char('\\'));
// The ISO text in which dates are stored: "yyyy-mm-dd", or "yyyy-mm-dd hh:mm:ss" with a time.
QString sqlDateText(const QDateTime &date);
// The statements of an SQL script, each without its closing ";"; quotes, quoted names and
// comments are respected, so a ";" inside them does not split.
QStringList splitSqlStatements(const QString &script);

}  // namespace platform::db
