#pragma once
// Stored SQL texts: the statements kept by number in the table PHRASES of the common database, and
// the placeholder rule they share with the message catalogue.
//
// Placeholders are "/&0/", "/&1/", ... ("/&/" is "/&0/"). The text is read once from the start
// to the end and each placeholder takes its argument there; what an argument brings in is never
// looked at again, so a value holding "/&1/" stays as it is.
//
// In a stored SQL text a placeholder stands where an SQL value may stand, never inside quotes:
//     SELECT * FROM USERS WHERE USER_CODE = /&0/
// Every value (text, number, amount, date) reaches the engine as a bound parameter: GetSQL puts
// a "?" where the placeholder was and hands the value beside the statement. Dates go as ISO text,
// so a stored text compares them through date(). Only a SqlFragment, which the code alone can
// make, is pasted into the statement as it is (" AND SCHOOL_ID=3"). Callers pass typed values
// unquoted:
//     const BoundSql q = GetSQL(173, {operationId, userId});
//     db.openRecordset(q.sql, RecordsetType::Dynaset, q.params);
//
// Messages are not SQL: there every placeholder takes its value's text (PlaceholdersFill).

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace varto {

using platform::Variant;

// A piece of SQL that the code writes: a literal of the source, a whole number, or a name written
// as an identifier, joined with "+". Nothing read from outside can become one.
class SqlFragment {
public:
    template<std::size_t N> explicit SqlFragment(const char (&literal)[N]) : text_(QString::fromUtf8(literal, N - 1))
    {
    }
    static SqlFragment number(qint64 n);
    static SqlFragment identifier(const QString &name);
    SqlFragment operator+(const SqlFragment &other) const;
    const QString &text() const { return text_; }

private:
    SqlFragment() = default;
    QString text_;
};

// What one placeholder of a stored SQL text takes: a value (bound) or a fragment (pasted).
class SqlArg {
public:
    SqlArg(const Variant &value) : value_(value) {}
    template<typename T>
        requires(std::is_constructible_v<Variant, T> && !std::is_same_v<std::decay_t<T>, Variant> &&
                 !std::is_same_v<std::decay_t<T>, SqlFragment>)
    SqlArg(T &&value) : value_(Variant(std::forward<T>(value)))
    {
    }
    SqlArg(const SqlFragment &fragment) : fragment_(fragment.text()), isFragment_(true) {}
    bool isFragment() const { return isFragment_; }
    const Variant &value() const { return value_; }
    const QString &fragment() const { return fragment_; }

private:
    Variant value_;
    QString fragment_;
    bool isFragment_ = false;
};

// A statement with "?" parameters and the values they take, in order.
struct BoundSql {
    QString sql;
    QList<Variant> params;
};

// The message rule: each placeholder takes its value's text (numbers in their ordinary text,
// dates as the default date text); a placeholder without a value, or whose value's text is empty,
// stays as it is. A Null value raises error 94 (invalid use of Null).
QString PlaceholdersFill(const QString &text, const QList<Variant> &params);

// The SQL rule (above) for a text: placeholders inside quotes or names are text, left alone, and
// so is a placeholder without an argument. A Null value raises error 94.
BoundSql SqlPlaceholdersBind(const QString &text, const QList<SqlArg> &args);

// The stored text of that number on one line (each CR LF becomes a blank), with its arguments in.
// A number without a stored text ends the program ("GetSQL-Seek").
BoundSql GetSQL(long number, const QList<SqlArg> &args = {});

// The common database that holds the stored texts; every program sets it at start.
void SetStoredSqlDatabase(const QString &commonDbPath);
QString StoredSqlDatabase();

}  // namespace varto
