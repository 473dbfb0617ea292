// Saved queries, kept in a table of the database itself: the engine has no saved queries of its
// own, and the programs expect a database file to carry its queries with it.

#include "platform/db/connection_p.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <optional>
#include <sqlcipher/sqlite3.h>

namespace platform::db {

using detail::Connection;
using detail::Statement;

namespace {

// The same table as in the model databases; made here for databases that have none yet.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS QueryDefs (Name TEXT(64) NOT NULL COLLATE NOCASE PRIMARY KEY, SQL LONGTEXT NOT NULL)");

bool hasTable(Connection &c)
{
    sqlite3_stmt *s = c.cached(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'QueryDefs' COLLATE NOCASE"));
    const bool found = detail::step(c, s);
    sqlite3_reset(s);
    return found;
}

// The stored text of the saved query of exactly this name; nullopt when there is none.
std::optional<QString> storedSql(Connection &c, const QString &name)
{
    if (!hasTable(c))
        return std::nullopt;
    sqlite3_stmt *s = c.cached(QStringLiteral("SELECT SQL FROM QueryDefs WHERE Name = ?1 COLLATE BINARY"));
    detail::bindValue(s, 1, Variant(name));
    std::optional<QString> sql;
    if (detail::step(c, s))
        sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_reset(s);
    return sql;
}

// True when a table, view, index or saved query has the name in any letter case.
bool nameTaken(Connection &c, const QString &name)
{
    sqlite3_stmt *s = c.cached(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"));
    detail::bindValue(s, 1, Variant(name));
    bool taken = detail::step(c, s);
    sqlite3_reset(s);
    if (!taken && hasTable(c)) {
        s = c.cached(QStringLiteral("SELECT 1 FROM QueryDefs WHERE Name = ?1 COLLATE NOCASE"));
        detail::bindValue(s, 1, Variant(name));
        taken = detail::step(c, s);
        sqlite3_reset(s);
    }
    return taken;
}

// The names of a statement's parameters in the engine's numbering, without their ":", "@" or
// "$"; an unnamed "?" is called "p" and its place counted from 0.
QStringList parameterNames(sqlite3_stmt *s)
{
    QStringList names;
    const int n = sqlite3_bind_parameter_count(s);
    for (int i = 1; i <= n; ++i) {
        const char *name = sqlite3_bind_parameter_name(s, i);
        names.append(name && name[0] && name[1] ? QString::fromUtf8(name + 1) : QStringLiteral("p%1").arg(i - 1));
    }
    return names;
}

}  // namespace

QStringList Database::queryDefNames() const
{
    Connection &c = conn();
    QStringList names;
    if (!hasTable(c))
        return names;
    Statement s(c, QStringLiteral("SELECT Name FROM QueryDefs ORDER BY rowid"));
    while (detail::step(c, s.get()))
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0))));
    return names;
}

QString Database::queryDefSql(const QString &name) const
{
    const std::optional<QString> sql = storedSql(conn(), name);
    if (!sql)
        throw dbError(err::ItemNotFound, name);
    return *sql;
}

void Database::createQueryDef(const QString &name, const QString &sql)
{
    Connection &c = conn();
    if (name.trimmed().isEmpty())
        throw dbError(err::InvalidArgument);
    Transaction t(*this);
    if (nameTaken(c, name))
        throw dbError(err::ObjectExists, name);
    bool asView = false;
    {
        Statement check(c, sql);  // a text the engine cannot prepare is refused here, as it was at creation
        asView = sqlite3_bind_parameter_count(check.get()) == 0 && sqlite3_stmt_readonly(check.get()) &&
                 detail::shapeOf(sql).afterSelect >= 0;
    }
    execute(kCreateTable);
    execute(QStringLiteral("INSERT INTO QueryDefs (Name, SQL) VALUES (?, ?)"), {Variant(name), Variant(sql)});
    if (asView)
        execute(QStringLiteral("CREATE VIEW ") + sqlIdentifier(name) + QStringLiteral(" AS ") + sql);
    t.commit();
    c.schemaChanged();
}

void Database::deleteQueryDef(const QString &name)
{
    Connection &c = conn();
    Transaction t(*this);
    if (!storedSql(c, name))
        throw dbError(err::ItemNotFound, name);
    execute(QStringLiteral("DELETE FROM QueryDefs WHERE Name = ? COLLATE BINARY"), {Variant(name)});
    // Only a saved query's own view can have its name (creation refuses names in use).
    execute(QStringLiteral("DROP VIEW IF EXISTS ") + sqlIdentifier(name));
    t.commit();
    c.schemaChanged();
}

Recordset Database::openQueryDef(const QString &name, const QMap<QString, Variant> &parameters, RecordsetType type)
{
    Connection &c = conn();
    const QString sql = queryDefSql(name);
    QStringList names;
    {
        Statement s(c, sql);
        names = parameterNames(s.get());
    }
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        if (!names.contains(it.key(), Qt::CaseInsensitive))
            throw dbError(err::ItemNotFound, it.key());
    QList<Variant> values;
    for (const QString &n : std::as_const(names)) {
        Variant v = Variant::null();
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            if (it.key().compare(n, Qt::CaseInsensitive) == 0)
                v = it.value();
        values.append(v);
    }
    return openRecordset(sql, type, values);
}

}  // namespace platform::db
