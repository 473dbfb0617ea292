/*
 * Keeps one SQL statement prepared and runs it again and again with fresh values. The constructor
 * prepares the text on the database's connection and notes how each result column is to be read.
 * The calls that run it then follow one pattern: check that the connection is open, bind the
 * values, arm the guard that resets the statement, and step. The guard leaves the statement ready
 * for the next call, whether the call returned or threw.
 */
#include "platform/db/prepared_query.h"

#include "platform/db/connection_p.h"
#include "platform/db/database.h"

#include <sqlcipher/sqlite3.h>

namespace platform::db {

using detail::Connection;
using detail::Statement;

struct PreparedQuery::Impl {
    // The engine outlives the statement even when the handle is closed first.
    std::shared_ptr<detail::Engine> engine;
    std::shared_ptr<Connection> conn;
    // Declared after engine and conn because members are destroyed in reverse order: the statement
    // must be finalized while both still exist.
    Statement statement;
    QList<FieldType> types;
    QList<bool> typed;

    // Puts the statement back to its start whatever happens, so no read lock outlives a call.
    struct Reset {
        sqlite3_stmt *s;
        ~Reset()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    };

    sqlite3_stmt *bound(const QList<Variant> &params)
    {
        conn->ensureOpen();
        sqlite3_stmt *s = statement.get();
        detail::bindAll(*conn, s, params);
        return s;
    }
};

PreparedQuery::PreparedQuery(Database &db, const QString &sql) : d_(std::make_unique<Impl>())
{
    Connection &c = db.conn();
    d_->conn = db.c_;
    d_->engine = c.engine;
    d_->statement = Statement(c, sql);
    sqlite3_stmt *s = d_->statement.get();
    for (int i = 0, n = sqlite3_column_count(s); i < n; ++i) {
        const char *decl = sqlite3_column_decltype(s, i);
        // An expression such as count(*) has no declared type; its entry in types only keeps the
        // two lists in step.
        const bool typed = decl && *decl;
        d_->typed.append(typed);
        d_->types.append(typed ? fieldTypeOfDeclared(QString::fromUtf8(decl)) : FieldType::Text);
    }
}

PreparedQuery::~PreparedQuery() = default;
bool PreparedQuery::readsOnly() const
{
    return sqlite3_stmt_readonly(d_->statement.get()) != 0;
}

PreparedQuery::PreparedQuery(PreparedQuery &&) noexcept = default;
PreparedQuery &PreparedQuery::operator=(PreparedQuery &&) noexcept = default;

bool PreparedQuery::exists(const QList<Variant> &params)
{
    sqlite3_stmt *s = d_->bound(params);
    const Impl::Reset reset{s};
    // One step answers the question; the guard then ends the read, so the remaining rows are not
    // fetched.
    return detail::step(*d_->conn, s);
}

QList<QList<Variant>> PreparedQuery::rows(const QList<Variant> &params)
{
    sqlite3_stmt *s = d_->bound(params);
    const Impl::Reset reset{s};
    QList<QList<Variant>> out;
    while (detail::step(*d_->conn, s)) {
        QList<Variant> row;
        row.reserve(d_->types.size());
        for (int i = 0; i < d_->types.size(); ++i)
            row.append(detail::readColumn(s, i, d_->types.at(i), d_->typed.at(i)));
        out.append(row);
    }
    return out;
}

void PreparedQuery::execute(const QList<Variant> &params)
{
    Connection &c = *d_->conn;
    sqlite3_stmt *s = d_->bound(params);
    const Impl::Reset reset{s};
    // Inside a caller's transaction a failure is only passed on: whether to roll back is the
    // caller's decision.
    const bool own = !c.inTransaction();
    if (own)
        c.beginWrite(c.busyTimeoutMs);
    else
        c.joinWrite();
    try {
        // Stepping to the end also finishes a statement that returns rows, such as INSERT with
        // RETURNING.
        while (detail::step(c, s)) {
        }
        c.changes = sqlite3_changes(c.db);
        if (own)
            c.commit();
    } catch (...) {
        if (own)
            c.rollback();
        throw;
    }
}

qint64 PreparedQuery::lastInsertId() const
{
    // The number belongs to the connection, so an insert made there by another statement replaces
    // it.
    d_->conn->ensureOpen();
    return qint64(sqlite3_last_insert_rowid(d_->conn->db));
}

}  // namespace platform::db
