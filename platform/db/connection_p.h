#pragma once
// Internals shared by the database and recordset code: the open engine connection, statements,
// the mapping of engine codes to error numbers and of stored values to variants. Not for use
// outside platform/db.

#include "platform/base/error.h"
#include "platform/base/variant.h"
#include "platform/db/types.h"

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db::detail {

inline constexpr int kDefaultBusyTimeoutMs = 5000;

// What schema reading knows of one table, kept per connection until a statement changes the schema.
struct TableInfo {
    QString name;  // as the schema spells it
    QList<FieldInfo> fields;
    QString rowidAlias;  // the INTEGER PRIMARY KEY column, empty when none
};

// The engine's connection to one file. Every ordinary open of a file in a thread shares one (see
// Database::open); exclusive and read-only opens have one each. It closes, rolling back what is
// not committed, when the last handle, recordset or transaction on it goes.
struct Engine {
    sqlite3 *db = nullptr;
    QString path;  // as the first open gave it
    quint64 device = 0, inode = 0;  // the file it has open (a file put in its place is another)
    bool exclusive = false;
    bool readOnly = false;
    bool encrypted = false;
    int lockFd = -1;
    // The handle whose recordset's edit took the write lock for itself (not a Transaction): until
    // that edit ends, writes through other handles may not join it, since cancelling the edit
    // rolls back everything written under the lock. Writes through the same handle join it, as
    // they always shared that handle's connection.
    const struct Connection *editOwner = nullptr;
    QHash<QString, sqlite3_stmt *> statements;  // prepared once, reused
    QHash<QString, int> attached;  // schema name in upper case -> the attached file's sidecar lock
    QHash<QString, std::shared_ptr<TableInfo>> tables;  // by upper-case name

    ~Engine();
};

// One open of a database: a handle on its engine connection. Handles close one by one; the
// connection stays while any handle (or a recordset or transaction of one) still uses it.
struct Connection {
    std::shared_ptr<Engine> engine;
    sqlite3 *db = nullptr;  // the engine's, while this handle is open
    QString path;  // as this open gave it
    bool exclusive = false;
    bool readOnly = false;
    bool encrypted = false;
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    int changes = 0;

    Connection() = default;
    explicit Connection(std::shared_ptr<Engine> e, const QString &openedAs);
    ~Connection() = default;
    void close();
    bool isOpen() const { return db != nullptr; }
    void ensureOpen() const;

    [[noreturn]] void fail(int rc, const QString &subject = QString()) const;
    void check(int rc, const QString &subject = QString()) const;

    // A statement of this text, prepared once per connection; reset and unbound when handed out.
    sqlite3_stmt *cached(const QString &sql);
    // Runs a statement without results (used for transaction control and pragmas).
    void exec(const QString &sql);
    bool inTransaction() const;
    // Takes the write lock: BEGIN IMMEDIATE, waiting at most `timeoutMs` for another writer.
    void beginWrite(int timeoutMs);
    // A write that joins the transaction already open on the connection: refused (err::Locked)
    // when that transaction is the own edit of a recordset of another handle.
    void joinWrite() const;
    void commit();
    void rollback() noexcept;

    std::shared_ptr<TableInfo> tableInfo(const QString &name);
    void schemaChanged();
};

// The objects of one kind that are still alive, for the calls that walk everything the process
// has open. Dead entries are swept out as the list grows, so adding stays cheap.
template<typename T> class LiveList {
public:
    void add(const std::shared_ptr<T> &item)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (items_.size() >= sweepAt_) {
            std::erase_if(items_, [](const std::weak_ptr<T> &w) { return w.expired(); });
            sweepAt_ = std::max<size_t>(64, items_.size() * 2);
        }
        items_.push_back(item);
    }
    std::vector<std::shared_ptr<T>> alive()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<T>> out;
        for (const std::weak_ptr<T> &w : items_)
            if (auto p = w.lock())
                out.push_back(std::move(p));
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<T>> items_;
    size_t sweepAt_ = 64;
};

// An owned prepared statement, finalized when it goes.
class Statement {
public:
    Statement() = default;
    Statement(Connection &c, const QString &sql, bool allowTail = false);
    ~Statement();
    Statement(Statement &&o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Statement &operator=(Statement &&o) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return s_; }
    sqlite3_stmt *release()
    {
        sqlite3_stmt *s = s_;
        s_ = nullptr;
        return s;
    }

private:
    sqlite3_stmt *s_ = nullptr;
};

// Binds values to the statement's parameters in order; fewer values than parameters is an error.
void bindAll(Connection &c, sqlite3_stmt *s, const QList<Variant> &params);
void bindValue(sqlite3_stmt *s, int index, const Variant &v);
// Steps once; true for a row, false at the end; errors raise.
bool step(Connection &c, sqlite3_stmt *s);

// A value read from a column, shaped by the field's type (untyped columns by what they hold).
Variant readColumn(sqlite3_stmt *s, int column, FieldType type, bool typed);
// The value as a field of this type holds it; raises a conversion error or an overflow.
Variant normalize(const Variant &v, const FieldInfo &field);

// The engine's error for a result code, as an Error with our numbers.
Error errorFor(sqlite3 *db, int rc, const QString &subject = QString());

// Words of a statement at bracket depth 0, upper case, outside strings, names and comments; and
// the offset just after a leading SELECT keyword (-1 when the statement does not start with one).
struct StatementShape {
    QStringList words;
    int afterSelect = -1;
};
StatementShape shapeOf(const QString &sql);
// True when the text is a table name rather than a statement.
bool isTableName(const QString &source);
QString unbracket(const QString &name);

}  // namespace platform::db::detail
