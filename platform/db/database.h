#pragma once
// A database file: open (shared, exclusive, read-only), statements, recordsets, schema, and the
// transaction scope for writes that span several tables.
//
// Files are encrypted with the key derived from the installation password; files made without a
// password (plain files) open as they are. Beside each database lies the sidecar "<name>.ldb":
// every open holds a shared lock on it and an exclusive open an exclusive one, so an exclusive
// open fails while anyone has the file open, and `isInUse` answers whether anyone has.
//
// Writes take the database's write lock (rollback journal, so a data folder on a network share
// works) and wait up to the busy timeout for another writer; a write that cannot get the lock
// raises err::Locked.
//
// One connection per file and thread: every ordinary open of a file (by its canonical path) in a
// thread is a handle on the one connection already open there, so whatever runs while a
// Transaction is under way on the file (a counter, a field lookup, a statement, a recordset)
// joins that transaction and commits or rolls back with it; and the key, the sidecar lock and the
// schema are taken once per file, not per open. Exclusive and read-only opens, and openOwn, have
// a connection of their own. close() ends one handle (and its recordsets); the connection closes
// when nothing uses it any more. While a recordset's edit holds the write lock for itself (Edit
// outside a Transaction), other writes on the connection are refused with err::Locked, as they
// would be from another program.

#include "platform/base/variant.h"
#include "platform/db/types.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::db {

namespace detail {
struct Connection;
struct Engine;
}

class Recordset;

class Database {
public:
    Database() = default;  // not open

    // Raises err::FileNotFound, InvalidPath, CouldNotLockFile, NotValidPassword,
    // UnrecognizedFormat or NoPermission.
    static Database open(const QString &path, bool exclusive = false, bool readOnly = false);
    // A connection of its own, never shared: it sees only what others have committed and waits
    // for their write locks, as another program would.
    static Database openOwn(const QString &path);
    // A new, empty database file, encrypted with the installation key when a password is set and
    // `encrypted` is true. Raises err::DatabaseExists when the file is there already.
    static Database create(const QString &path, bool encrypted = true);

    bool isOpen() const;
    void close();
    QString name() const;  // the path it was opened with
    bool isExclusive() const;
    bool isReadOnly() const;
    bool isEncrypted() const;

    // Runs one statement; values fill its "?" parameters in order. A statement that writes runs
    // in a transaction of its own (unless one is open), so it changes all its rows or none.
    void execute(const QString &sql, const QList<Variant> &params = {});
    int recordsAffected() const;  // rows changed by the last execute

    // A recordset of a table name or a SELECT statement; with `firstRows`, a snapshot or dynaset
    // reads only that many rows at open and the rest as they are needed (see recordset.h).
    Recordset openRecordset(const QString &source, RecordsetType type = RecordsetType::Dynaset,
                            const QList<Variant> &params = {}, int firstRows = 0);

    // Schema: user tables in the order they were made; a table's fields and indexes (raises
    // err::TableNotFound); new tables and indexes. An index is stored under "<table>_<name>" (the
    // engine wants index names unique in the file) and read back under <name>.
    QStringList tableNames() const;
    // The schema's own rows (tables, indexes, views, in the order they were made), with the
    // statements that made them ("" for the indexes the engine makes itself); and the last value
    // that a counter of the table gave (-1 when it never gave one).
    struct SchemaEntry {
        QString type;  // "table", "index", "view"
        QString name;
        QString table;  // the table an index belongs to
        QString sql;
    };
    QList<SchemaEntry> schemaEntries() const;
    qint64 counterLastValue(const QString &table) const;
    TableDef tableDef(const QString &table) const;
    void createTable(const TableDef &def);
    void createIndex(const QString &table, const IndexInfo &index);

    // Saved queries: named SQL texts kept in the table QueryDefs of the database (made when the
    // first one is saved), since the engine keeps none of its own. Parameters are written as named
    // parameters (":p0", ":p1", ...). A saved query without parameters is also a view of that
    // name, so other statements can read from it as from a table. Names are compared exactly;
    // a name that a table, view or saved query has already (in any letter case) raises
    // err::ObjectExists; an unknown name raises err::ItemNotFound.
    QStringList queryDefNames() const;
    QString queryDefSql(const QString &name) const;
    // The text is checked by the engine before it is saved (err::SyntaxError, err::TableNotFound...).
    void createQueryDef(const QString &name, const QString &sql);
    void deleteQueryDef(const QString &name);
    // Opens the saved query with the given parameter values (by name, letter case aside);
    // parameters left out are Null, a name the query does not have raises err::ItemNotFound.
    Recordset openQueryDef(const QString &name, const QMap<QString, Variant> &parameters = {},
                           RecordsetType type = RecordsetType::Dynaset);

    // The recordsets (clones included) still open on this database.
    QList<Recordset> openRecordsets() const;
    // Every database this process still has open.
    static QList<Database> openDatabases();

    // Whole-file work; the file must be closed by everybody, else err::CouldNotLockFile.
    // An encrypted file stays encrypted with the same key.
    //
    // compact: rewrites the file in place without its free pages (the engine's VACUUM, which
    // goes through the rollback journal: a failure at any point leaves the file as it was). A
    // damaged file is not compacted (err::UnrecognizedFormat).
    static void compact(const QString &path);
    // repair: nothing to do when the engine's integrity check passes (false). Otherwise the
    // schema and every row that can still be read are copied into a new file beside it, which
    // is checked and then renamed over the damaged one (true). Any failure before that rename
    // raises and leaves the damaged file untouched.
    static bool repair(const QString &path);
    // True when the file opens and the engine's integrity check finds nothing wrong.
    static bool isSound(const QString &path);
    // backup: copies the database into a new file through the engine's online back-up, while
    // other programs may go on using it: the copy holds the file as it stood at one moment, and
    // is keyed as the original (the installation key, or plain). It grows under a hidden name
    // beside the target and replaces a file of the target's name only when complete. Raises as
    // open does for the original, err::InvalidPath when the target's folder is missing and
    // err::Locked when a writer holds the original beyond the busy timeout; nothing is left
    // behind then.
    static void backup(const QString &path, const QString &targetPath);

    // Attaches another database file to this connection under a schema name: its tables are then
    // reached as <schema>.<table>, and a Transaction on the connection takes the write locks of
    // both files at its start and commits them together (the engine ties their rollback journals
    // through a master journal, so a commit is whole in every file or in none). The file is keyed
    // as an ordinary open of it would be (the installation key, or none for a plain file); it takes
    // no sidecar lock of its own and is meant for plain statements (recordsets stay on the
    // connection's own tables). The attachment belongs to the connection, and so to every handle
    // that shares it, until detach or the connection's close. Outside a transaction only
    // (err::InvalidArgument otherwise); raises as open does for the file, and err::ObjectExists for
    // a schema name already attached.
    void attach(const QString &path, const QString &schema);
    // Ends an attachment (nothing happens when there is none of that name); outside a transaction.
    void detach(const QString &schema);
    bool isAttached(const QString &schema) const;

    // How long a write waits for another writer before err::Locked.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;
    bool inTransaction() const;

private:
    explicit Database(std::shared_ptr<detail::Connection> c) : c_(std::move(c)) {}
    static Database handleOn(const std::shared_ptr<detail::Engine> &engine, const QString &path);
    detail::Connection &conn() const;
    std::shared_ptr<detail::Connection> c_;
    friend class Recordset;
    friend class Transaction;
    friend class PreparedQuery;
};

// A write transaction: takes the write lock at once (waiting up to the busy timeout) and rolls
// back unless committed. Nested scopes on one connection become savepoints of the outer one.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();
    bool isActive() const { return active_; }

private:
    std::shared_ptr<detail::Connection> c_;
    QString savepoint_;
    bool active_ = false;
};

// The sidecar lock file of a database ("P001.MDB" → "P001.ldb").
QString lockFilePath(const QString &databasePath);
// True while anyone (this process included) has the database open.
bool isInUse(const QString &databasePath);

// The Greek collation, registered on every connection: ORDER BY NAME COLLATE GREEK.
inline constexpr char kGreekCollation[] = "GREEK";

// SQL functions and collations to register on every connection opened from now on (the general
// library adds its search-key function this way).
using SqlFunction = std::function<Variant(const QList<Variant> &arguments)>;
void registerFunction(const QString &name, int argumentCount, SqlFunction function);
using SqlCollation = std::function<int(const QString &a, const QString &b)>;
void registerCollation(const QString &name, SqlCollation compare);

}  // namespace platform::db
