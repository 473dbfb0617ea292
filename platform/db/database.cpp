/*
 * Opens, creates and attaches SQLite files through SQLCipher, and runs statements and nested
 * transactions on them. A Database is a handle on a Connection, and ordinary opens of one file in
 * one thread share an Engine, which holds the SQLite handle, the sidecar lock and the list of
 * attached files; exclusive, read-only and own opens get an engine to themselves. Opening checks
 * the file, takes the lock, sets the key if the file is encrypted, and reads once to see whether
 * the key fits. Functions and collations are handed to an engine when it is opened, so they must
 * be registered before that.
 */
#include "platform/db/database.h"

#include "platform/db/connection_p.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <list>
#include <sys/file.h>
#include <sys/stat.h>
#include <unicode/ucol.h>
#include <unistd.h>

// Must stand before the include: the header declares sqlite3_key() only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace platform::db {

using detail::Connection;
using detail::LiveList;

namespace {

// ---- functions and collations registered on every connection ----

struct FunctionEntry {
    QByteArray name;
    // Passed on to SQLite as it is, where -1 means any number of arguments.
    int argumentCount;
    SqlFunction function;
};

struct CollationEntry {
    QByteArray name;
    // Returns a negative number, zero or a positive number, as strcmp does.
    SqlCollation compare;
};

// A list and not a vector, because SQLite keeps the address of each entry as user data, and
// entries added later must not move the earlier ones.
std::list<FunctionEntry> &functions()
{
    // Made on first use, so code that registers during static initialization finds it ready
    // whatever the order of the source files.
    static std::list<FunctionEntry> f;
    return f;
}

std::list<CollationEntry> &collations()
{
    static std::list<CollationEntry> c;
    return c;
}

// Text and blobs are copied, since SQLite's pointers hold only while the function runs. The
// default case is text, the one type left.
Variant argumentValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: return Variant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return Variant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return Variant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

void setResult(sqlite3_context *ctx, const Variant &r)
{
    using T = Variant::Type;
    // Empty and null both become NULL, money is handed over as a double, and a date goes out as
    // the text that sqlDateText() makes of it.
    switch (r.type()) {
    case T::Empty:
    case T::Null: sqlite3_result_null(ctx); return;
    case T::Bool: sqlite3_result_int(ctx, r.toBool() ? 1 : 0); return;
    case T::Int: sqlite3_result_int64(ctx, r.toInt()); return;
    case T::Double:
    case T::Money: sqlite3_result_double(ctx, r.toDouble()); return;
    case T::Bytes: {
        const QByteArray b = r.toBytes();
        // SQLITE_TRANSIENT makes SQLite take a copy at once, because b is gone when this function
        // returns. The text below needs it for the same reason.
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case T::Date:
    case T::String: {
        const QByteArray t = (r.isDate() ? sqlDateText(r.toDateTime()) : r.toString()).toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void callFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *entry = static_cast<const FunctionEntry *>(sqlite3_user_data(ctx));
    QList<Variant> args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(argumentValue(argv[i]));
    // SQLite calls this from C code, which an exception must not cross, so it becomes an error of
    // the running statement with the exception's text.
    try {
        setResult(ctx, entry->function(args));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

int callCollation(void *data, int na, const void *a, int nb, const void *b)
{
    const auto *entry = static_cast<const CollationEntry *>(data);
    // The lengths are in bytes and a QChar has two, so 10 bytes make 5 characters. fromRawData()
    // does not copy, so the comparison must not keep these strings beyond the call.
    const QString x = QString::fromRawData(static_cast<const QChar *>(a), na / 2);
    const QString y = QString::fromRawData(static_cast<const QChar *>(b), nb / 2);
    const int c = entry->compare(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

UCollator *greekCollator()
{
    // Opened once and kept for the life of the program. A failure is kept as well: the null
    // pointer sends each later comparison to the plain order in compareGreek().
    static UCollator *collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("el", &status);
        return U_FAILURE(status) ? nullptr : c;
    }();
    return collator;
}

int compareGreek(void *, int na, const void *a, int nb, const void *b)
{
    UCollator *c = greekCollator();
    if (!c) {
        // Without a collator the bytes are compared, and if one text begins with the other the
        // shorter comes first: lengths of 4 and 6 bytes give -2.
        const int n = std::min(na, nb);
        const int r = memcmp(a, b, size_t(n));
        return r != 0 ? r : na - nb;
    }
    switch (ucol_strcoll(c, static_cast<const UChar *>(a), na / 2, static_cast<const UChar *>(b), nb / 2)) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
    }
}

// SQLite keeps functions and collations per connection, so each newly opened engine is given all
// of them.
void registerOn(sqlite3 *db)
{
    // SQLITE_UTF16 asks for text in the machine's own byte order, which is what UChar and QChar
    // hold.
    sqlite3_create_collation_v2(db, kGreekCollation, SQLITE_UTF16, nullptr, compareGreek, nullptr);
    for (const CollationEntry &c : collations())
        sqlite3_create_collation_v2(db, c.name.constData(), SQLITE_UTF16, const_cast<CollationEntry *>(&c),
                                    callCollation, nullptr);
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so a registered
    // function must depend on its arguments alone.
    for (const FunctionEntry &f : functions())
        sqlite3_create_function_v2(db, f.name.constData(), f.argumentCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   const_cast<FunctionEntry *>(&f), callFunction, nullptr, nullptr, nullptr);
}

LiveList<Connection> &liveConnections()
{
    static LiveList<Connection> list;
    return list;
}

// ---- the sidecar lock ----

int takeSidecar(const QString &path, bool exclusive)
{
    // Ordinary opens take a shared lock and an exclusive open a sole one, so any number of the
    // first can coexist but none beside the second. The lock lasts as long as the returned
    // descriptor is open; -1 means that the file is open without a lock.
    const QByteArray lock = QFile::encodeName(lockFilePath(path));
    // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise go
    // on holding the lock after this one has closed it.
    int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);  // a read-only share: the lock still holds
    if (fd < 0) {
        // Nobody can be told that the file is open; an exclusive open cannot be sure of its claim.
        if (exclusive)
            throw dbError(err::CouldNotLockFile, path);
        return -1;
    }
    // LOCK_NB makes the call fail at once instead of waiting for the other holder.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        throw dbError(err::CouldNotLockFile, path);
    }
    return fd;
}

// A plain SQLite file starts with this text, while SQLCipher puts a random salt in the same 16
// bytes. The length is given because the closing zero byte is part of the mark. A file that cannot
// be opened counts as not plain.
bool isPlainFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void applyKey(Connection &c, const QByteArray &key)
{
    // The key comes first and the page size right after it, both before anything is read:
    // SQLCipher needs the two of them to decrypt the first page.
    sqlite3_key(c.db, key.constData(), int(key.size()));
    c.exec(QStringLiteral("PRAGMA cipher_page_size = 4096"));
    c.encrypted = true;
    c.engine->encrypted = true;
}

// The engines that ordinary opens share, by canonical path, for this thread only (a connection
// serves one thread).
QHash<QString, std::weak_ptr<detail::Engine>> &sharedEngines()
{
    // The pointers are weak, so the map keeps no file open: an engine lives only as long as
    // something else holds it.
    thread_local QHash<QString, std::weak_ptr<detail::Engine>> engines;
    return engines;
}

// Device and inode tell one file from another even when both have had the same path.
struct FileId {
    quint64 device = 0, inode = 0;
};

FileId fileId(const QString &path)
{
    struct stat st {};
    // A missing file gives zeros, which do not match an engine that was recorded with a real file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

// The connection this thread has open on the file, unless the file was replaced since (a restored
// back-up is a new file: it gets a connection of its own).
std::shared_ptr<detail::Engine> sharedEngine(const QString &canonical)
{
    auto &engines = sharedEngines();
    const auto it = engines.find(canonical);
    if (it == engines.end())
        return {};
    std::shared_ptr<detail::Engine> e = it->lock();
    // The pointer is empty once the last holder has let go of the engine, and db is null when the
    // engine holds no open file.
    if (e && e->db) {
        const FileId id = fileId(canonical);
        if (id.device == e->device && id.inode == e->inode)
            return e;
    }
    // Only the map forgets the engine; handles that still hold it go on working with the file they
    // opened.
    engines.erase(it);
    return {};
}

void share(const std::shared_ptr<detail::Engine> &e, const QString &canonical)
{
    auto &engines = sharedEngines();
    // Entries of engines that are gone are swept out once the map reaches 32, so it does not grow
    // with each file ever opened. Living engines stay, however many there are.
    if (engines.size() >= 32)
        engines.removeIf([](const auto &entry) { return entry.value().expired(); });
    // Recorded now, so that sharedEngine() can later tell whether the path still leads to the same
    // file.
    const FileId id = fileId(canonical);
    e->device = id.device;
    e->inode = id.inode;
    engines.insert(canonical, e);
}

// Tells a missing folder from a missing file, then refuses what cannot be a database: a file of
// 1000 bytes fails because 1000 % 512 is 488, while 4096 bytes pass.
void requireDatabaseFile(const QFileInfo &fi, const QString &path)
{
    if (!fi.exists()) {
        if (!fi.absoluteDir().exists())
            throw dbError(err::InvalidPath, path);
        throw dbError(err::FileNotFound, path);
    }
    // An empty or cut-off file is no database: the engine would take an empty one for a new
    // database and write into it, and the file is made of whole pages of at least 512 bytes.
    if (fi.isDir() || fi.size() == 0 || fi.size() % 512 != 0)
        throw dbError(err::UnrecognizedFormat, path);
}

std::shared_ptr<detail::Engine> openEngine(const QString &path, bool exclusive, bool readOnly)
{
    auto e = std::make_shared<detail::Engine>();
    e->path = path;
    e->exclusive = exclusive;
    e->readOnly = readOnly;
    e->lockFd = takeSidecar(path, exclusive);

    const bool plain = isPlainFile(path);
    // A plain file opens without asking for the key, so it also works where no password is set up.
    const QByteArray key = plain ? QByteArray() : detail::requiredKey();
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    // A passing connection for the checks below; the ones that callers get are made by handleOn().
    // It is built before the file is open, so it gets the SQLite handle afterwards.
    Connection c(e, path);
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &e->db, flags, nullptr);
    // Set before rc is tested, because SQLite usually gives a handle for a failed open too, and
    // that handle carries the error message.
    c.db = e->db;
    if (rc != SQLITE_OK)
        c.fail(rc, path);
    if (!key.isEmpty())
        applyKey(c, key);
    sqlite3_busy_timeout(e->db, detail::kDefaultBusyTimeoutMs);
    sqlite3_extended_result_codes(e->db, 1);

    // The engine takes any key without complaint; the first read tells whether it fits.
    rc = sqlite3_exec(e->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // Extended codes keep the basic code in the low byte: 517, a special case of busy, gives 517 &
    // 0xff = 5, which is SQLITE_BUSY. For an encrypted file, "not a database" means that the key
    // does not fit.
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw dbError(plain ? err::UnrecognizedFormat : err::NotValidPassword, path);
    c.check(rc, path);
    registerOn(e->db);
    return e;
}

}  // namespace

// ---- Database ----

Database Database::handleOn(const std::shared_ptr<detail::Engine> &e, const QString &path)
{
    // Each handle has a Connection of its own on the engine, so closing one leaves the others
    // open.
    auto c = std::make_shared<Connection>(e, path);
    liveConnections().add(c);
    return Database(std::move(c));
}

Database Database::open(const QString &path, bool exclusive, bool readOnly)
{
    const QFileInfo fi(path);
    requireDatabaseFile(fi, path);
    // These need a lock or open flags of their own, so they neither join a shared engine nor offer
    // theirs to later opens.
    if (exclusive || readOnly)
        return handleOn(openEngine(path, exclusive, readOnly), path);

    // Every ordinary open of the file in this thread joins the connection already open, and with
    // it the transaction under way: the key, the sidecar lock and the schema are taken once.
    const QString canonical = fi.canonicalFilePath();
    // The canonical path has its symbolic links resolved, so two paths to one file find the same
    // engine. Each handle still reports the path it was opened with.
    if (std::shared_ptr<detail::Engine> e = sharedEngine(canonical))
        return handleOn(e, path);
    std::shared_ptr<detail::Engine> e = openEngine(path, false, false);
    share(e, canonical);
    return handleOn(e, path);
}

// The engine is not shared, so a transaction here is separate from those of the thread's other
// handles on the file, and SQLite's locks hold between them.
Database Database::openOwn(const QString &path)
{
    requireDatabaseFile(QFileInfo(path), path);
    return handleOn(openEngine(path, false, false), path);
}

Database Database::create(const QString &path, bool encrypted)
{
    const QFileInfo fi(path);
    if (fi.exists())
        throw dbError(err::DatabaseExists, path);
    if (!fi.absoluteDir().exists())
        throw dbError(err::InvalidPath, path);

    // Before anything is made: without the installation's password no plain file appears.
    const QByteArray key = encrypted ? detail::requiredKey() : QByteArray();
    // The name is taken in one step, so that two programs making a file of the same name at the
    // same moment never both think it theirs; a file left half made by a failure goes again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    // A name taken in the meantime is told apart from other failures, which are all reported as
    // missing permission.
    if (fd < 0)
        throw dbError(errno == EEXIST ? err::DatabaseExists : err::NoPermission, path);
    ::close(fd);
    // Set up only after the open above made the file, so it cannot remove one that was there
    // before. It is declared ahead of the engine and the connection and therefore destroyed after
    // them, which puts the removal last.
    struct HalfMade {
        const QString &path;
        bool done = false;
        ~HalfMade()
        {
            if (!done)
                QFile::remove(path);
        }
    } halfMade{path};
    auto e = std::make_shared<detail::Engine>();
    e->path = path;
    e->lockFd = takeSidecar(path, false);
    Connection c(e, path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &e->db, flags, nullptr);
    c.db = e->db;
    if (rc != SQLITE_OK)
        c.fail(rc, path);
    // Either branch settles the page size before VACUUM writes the first page with it.
    if (!key.isEmpty())
        applyKey(c, key);
    else
        c.exec(QStringLiteral("PRAGMA page_size = 4096"));
    sqlite3_busy_timeout(e->db, detail::kDefaultBusyTimeoutMs);
    sqlite3_extended_result_codes(e->db, 1);
    // The operators' group shares the data folder: what one of them makes, the others write too.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup);
    c.exec(QStringLiteral("VACUUM"));  // writes the first page, so the file exists from here on
    registerOn(e->db);
    // A new QFileInfo is needed: fi was asked before the file existed, and a missing file has an
    // empty canonical path. Once shared, later ordinary opens in this thread join this engine.
    share(e, QFileInfo(path).canonicalFilePath());
    // Set after the last step that can fail, so that an error up to here removes the file.
    halfMade.done = true;
    return handleOn(e, path);
}

// The handles returned hold the very same connections, so closing one of them closes it for its
// other holders too.
QList<Database> Database::openDatabases()
{
    QList<Database> out;
    for (const std::shared_ptr<Connection> &c : liveConnections().alive())
        if (c->isOpen())
            out.append(Database(c));
    return out;
}

detail::Connection &Database::conn() const
{
    if (!c_)
        throw dbError(err::ObjectClosed);
    c_->ensureOpen();
    return *c_;
}

// Simple questions like this one also take an empty handle and answer false, where conn() would
// raise ObjectClosed.
bool Database::isOpen() const
{
    return c_ && c_->isOpen();
}

void Database::close()
{
    if (c_)
        c_->close();
}

QString Database::name() const
{
    return c_ ? c_->path : QString();
}

bool Database::isExclusive() const
{
    return c_ && c_->exclusive;
}

bool Database::isReadOnly() const
{
    return c_ && c_->readOnly;
}

bool Database::isEncrypted() const
{
    return c_ && c_->encrypted;
}

// The statement is prepared and its parameters bound before a transaction begins, so an error in
// either takes no write lock.
void Database::execute(const QString &sql, const QList<Variant> &params)
{
    Connection &c = conn();
    detail::Statement s(c, sql);
    detail::bindAll(c, s.get(), params);
    const QStringList words = detail::shapeOf(sql).words;
    static const QStringList writers = {QStringLiteral("INSERT"),  QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("REPLACE"), QStringLiteral("CREATE"), QStringLiteral("DROP"),
                                        QStringLiteral("ALTER")};
    // Both tests are needed. VACUUM writes but cannot run inside a transaction, so writing alone
    // is not enough; the list of words picks the statements that are wrapped.
    const bool writes = !sqlite3_stmt_readonly(s.get()) && !words.isEmpty() && writers.contains(words.first());
    // A write outside a transaction gets one of its own; inside one it joins, and its fate is
    // decided by whoever began it.
    const bool own = writes && !c.inTransaction();
    if (own)
        c.beginWrite(c.busyTimeoutMs);
    else if (writes)
        c.joinWrite();
    try {
        // Runs the statement to its end; rows that it returns are dropped.
        while (detail::step(c, s.get())) {
        }
        // Kept on this handle because SQLite's own count belongs to the whole engine, where a
        // statement run through another handle would replace it.
        c.changes = sqlite3_changes(c.db);
        if (writes && (words.first() == QLatin1String("CREATE") || words.first() == QLatin1String("DROP") ||
                       words.first() == QLatin1String("ALTER")))
            c.schemaChanged();
        if (own)
            c.commit();
    } catch (...) {
        // A joined transaction is left open here, so its owner can still choose between commit and
        // rollback.
        if (own)
            c.rollback();
        throw;
    }
}

int Database::recordsAffected() const
{
    return c_ ? c_->changes : 0;
}

Recordset Database::openRecordset(const QString &source, RecordsetType type, const QList<Variant> &params,
                                  int firstRows)
{
    // Called only for its check: it raises an error when there is no open connection to give to
    // the recordset.
    conn();
    return Recordset(c_, source, type, params, firstRows);
}

QStringList Database::tableNames() const
{
    Connection &c = conn();
    // The underscore is escaped because LIKE takes a bare one for any character: unescaped, a
    // user's table named sqliteX would be left out along with SQLite's own tables.
    detail::Statement s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (detail::step(c, s.get()))
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0))));
    return names;
}

QList<Database::SchemaEntry> Database::schemaEntries() const
{
    Connection &c = conn();
    detail::Statement s(c, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    QList<SchemaEntry> out;
    auto text = [&](int column) {
        // An index that SQLite made by itself has NULL as its sql; fromUtf8() turns the null
        // pointer into a null string.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), column)));
    };
    while (detail::step(c, s.get()))
        out.append({text(0), text(1), text(2), text(3)});
    return out;
}

// Gives the last number the table's counter handed out, or -1 when none is recorded, as for a
// table that has not had a row yet.
qint64 Database::counterLastValue(const QString &table) const
{
    Connection &c = conn();
    {
        // sqlite_sequence appears with the first AUTOINCREMENT table, and a query that names it
        // before then fails to prepare, so its existence is checked first.
        detail::Statement has(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"));
        if (!detail::step(c, has.get()))
            return -1;
    }
    detail::Statement s(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1 COLLATE NOCASE"));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    return detail::step(c, s.get()) ? sqlite3_column_int64(s.get(), 0) : -1;
}

TableDef Database::tableDef(const QString &table) const
{
    Connection &c = conn();
    const auto info = c.tableInfo(table);
    TableDef def;
    def.name = info->name;
    def.fields = info->fields;
    // SQLite keeps no separate index for a key that stands for the rowid, and index_list does not
    // show it, so its entry is added by hand.
    if (!info->rowidAlias.isEmpty())
        def.indexes.append(IndexInfo{QStringLiteral("PrimaryKey"), {info->rowidAlias}, true, true});
    detail::Statement list(c, QStringLiteral("PRAGMA index_list(") + sqlIdentifier(info->name) + QLatin1Char(')'));
    // createIndex() puts the table's name before the index's name, and here it comes off again:
    // for a table Orders, Orders_ByDate is reported as ByDate. A name without the prefix stays
    // whole.
    const QString prefix = info->name + QLatin1Char('_');
    while (detail::step(c, list.get())) {
        IndexInfo index;
        const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 1)));
        index.name = stored.startsWith(prefix, Qt::CaseInsensitive) ? stored.mid(prefix.size()) : stored;
        index.unique = sqlite3_column_int(list.get(), 2) != 0;
        // Column 3 tells where an index came from; "pk" marks the one SQLite made for a PRIMARY
        // KEY clause.
        index.primary = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 3)), "pk") == 0;
        if (index.primary)
            index.name = QStringLiteral("PrimaryKey");
        // Asks by the stored name, since the database does not know the shortened one.
        detail::Statement cols(c, QStringLiteral("PRAGMA index_info(") + sqlIdentifier(stored) + QLatin1Char(')'));
        while (detail::step(c, cols.get()))
            index.fields.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols.get(), 2))));
        def.indexes.append(index);
    }
    return def;
}

void Database::createTable(const TableDef &def)
{
    Connection &c = conn();
    if (tableNames().contains(def.name, Qt::CaseInsensitive))
        throw dbError(err::TableExists, def.name);
    QStringList columns;
    QString counter;
    for (const FieldInfo &f : def.fields) {
        QString col = sqlIdentifier(f.name) + QLatin1Char(' ');
        // Only the first counter field becomes the key, as a table can have just one primary key.
        // Its type is spelled out because SQLite accepts AUTOINCREMENT on INTEGER PRIMARY KEY
        // alone.
        if ((f.attributes & AutoIncrement) && counter.isEmpty()) {
            col += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            counter = f.name;
        } else {
            col += declaredType(f);
            if (f.required)
                col += QStringLiteral(" NOT NULL");
            // The default goes into the statement as it stands, so it must already be valid SQL,
            // with quotes around a text.
            if (!f.defaultValue.isEmpty())
                col += QStringLiteral(" DEFAULT ") + f.defaultValue;
        }
        columns.append(col);
    }
    // The table and its indexes appear together or not at all: each execute() below joins this
    // transaction, and an error rolls all of it back.
    Transaction t(*this);
    execute(QStringLiteral("CREATE TABLE ") + sqlIdentifier(def.name) + QStringLiteral(" (") +
            columns.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const IndexInfo &index : def.indexes) {
        if (index.primary && index.fields == QStringList{counter})
            continue;  // the counter is the table's key already
        createIndex(def.name, index);
    }
    t.commit();
    c.schemaChanged();
}

void Database::createIndex(const QString &table, const IndexInfo &index)
{
    QStringList cols;
    for (const QString &f : index.fields)
        cols.append(sqlIdentifier(f));
    // Index names are shared by the whole database in SQLite, so the table's name goes in front;
    // otherwise two tables could not both have a PrimaryKey. A primary index takes that name and
    // is unique whatever else its entry says.
    const QString name = index.primary ? QStringLiteral("PrimaryKey") : index.name;
    execute(QStringLiteral("CREATE ") + (index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString()) +
            QStringLiteral("INDEX ") + sqlIdentifier(table + QLatin1Char('_') + name) + QStringLiteral(" ON ") +
            sqlIdentifier(table) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void Database::setBusyTimeout(int milliseconds)
{
    Connection &c = conn();
    // The number is kept for beginWrite(), which gets it with each call, and also given to SQLite
    // for its own waiting. The second setting belongs to the engine, so it counts for the other
    // handles on it as well.
    c.busyTimeoutMs = milliseconds;
    sqlite3_busy_timeout(c.db, milliseconds);
}

int Database::busyTimeout() const
{
    return c_ ? c_->busyTimeoutMs : detail::kDefaultBusyTimeoutMs;
}

bool Database::inTransaction() const
{
    return c_ && c_->inTransaction();
}

// The file is attached to the engine, so each handle that shares the engine can use the schema. A
// wrong key can show at the ATTACH itself or at the first read after it, and both places report it
// with the same error.
void Database::attach(const QString &path, const QString &schema)
{
    Connection &c = conn();
    if (c.inTransaction())
        throw dbError(err::InvalidArgument, schema);
    // SQLite takes schema names without regard to case, so archive and ARCHIVE must count as the
    // same entry.
    const QString key = schema.toUpper();
    if (c.engine->attached.contains(key))
        throw dbError(err::ObjectExists, schema);
    requireDatabaseFile(QFileInfo(path), path);
    const int lockFd = -1;  // the attached file takes no sidecar lock of its own
    const QByteArray rawKey = isPlainFile(path) ? QByteArray() : detail::requiredKey();
    try {
        // The cipher settings of an attached file are the defaults of the moment (its schema is
        // read at once): the page size of our files first.
        if (!rawKey.isEmpty())
            c.exec(QStringLiteral("PRAGMA cipher_default_page_size = 4096"));
        detail::Statement s(c, QStringLiteral("ATTACH DATABASE ?1 AS ") + sqlIdentifier(schema) +
                                   QStringLiteral(" KEY ?2"));
        detail::bindValue(s.get(), 1, Variant(path));
        // an empty key (not Null, which would mean the main file's key) attaches a plain file
        const QByteArray keyText = rawKey.isEmpty() ? QByteArray("") : rawKey;
        sqlite3_bind_text(s.get(), 2, keyText.constData(), int(keyText.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s.get());
        // ATTACH returns no rows, so any result but SQLITE_DONE is a failure.
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(c.db);
            if ((code & 0xff) == SQLITE_NOTADB)
                throw dbError(rawKey.isEmpty() ? err::UnrecognizedFormat : err::NotValidPassword, path);
            c.fail(rc, path);
        }
    } catch (...) {
        if (lockFd >= 0)
            ::close(lockFd);
        throw;
    }
    // The engine takes any key without complaint; the first read tells whether it fits.
    const int rc = sqlite3_exec(c.db, (QStringLiteral("SELECT count(*) FROM ") + sqlIdentifier(schema) +
                                       QStringLiteral(".sqlite_master")).toUtf8().constData(),
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The error is put together before DETACH runs, because that call replaces the message
        // held by the connection. The schema is attached by now and has to go again, or its name
        // would stay taken.
        const Error e = (rc & 0xff) == SQLITE_NOTADB
                            ? dbError(rawKey.isEmpty() ? err::UnrecognizedFormat : err::NotValidPassword, path)
                            : detail::errorFor(c.db, rc, path);
        sqlite3_exec(c.db, (QStringLiteral("DETACH DATABASE ") + sqlIdentifier(schema)).toUtf8().constData(), nullptr,
                     nullptr, nullptr);
        if (lockFd >= 0)
            ::close(lockFd);
        throw e;
    }
    // Entered only after the read succeeded, so isAttached() does not report a schema whose key
    // was wrong.
    c.engine->attached.insert(key, lockFd);
    c.schemaChanged();
}

void Database::detach(const QString &schema)
{
    Connection &c = conn();
    const QString key = schema.toUpper();
    // A schema that is not attached is no error, not even during a transaction, since this is
    // tested first.
    if (!c.engine->attached.contains(key))
        return;
    if (c.inTransaction())
        throw dbError(err::InvalidArgument, schema);
    c.exec(QStringLiteral("DETACH DATABASE ") + sqlIdentifier(schema));
    // Takes the entry out and gives back its descriptor; -1 stands for no lock to release.
    const int fd = c.engine->attached.take(key);
    if (fd >= 0)
        ::close(fd);
    c.schemaChanged();
}

bool Database::isAttached(const QString &schema) const
{
    return c_ && c_->engine && c_->engine->attached.contains(schema.toUpper());
}

// ---- Transaction ----

Transaction::Transaction(Database &db)
{
    // The outermost scope begins a real transaction and a scope inside another sets a savepoint,
    // so an inner one can be undone without losing the outer one's work.
    Connection &c = db.conn();
    // A handle of its own on the connection: closing the database it was begun on does not end it.
    c_ = std::make_shared<Connection>(c.engine, c.path);
    c_->busyTimeoutMs = c.busyTimeoutMs;
    if (c.inTransaction()) {
        c.joinWrite();
        // Each savepoint gets a name of its own, such as scope1 and scope2 for two nested scopes,
        // so RELEASE and ROLLBACK TO name exactly the one meant.
        static int counter = 0;
        savepoint_ = QStringLiteral("scope%1").arg(++counter);
        c.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        c.beginWrite(c.busyTimeoutMs);
    }
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // leaving the scope must not throw; the connection rolls back when it closes
        }
    }
}

void Transaction::commit()
{
    // The transaction may have ended already, by closing or because SQLite rolled it back itself
    // after an error such as a full disk. There is nothing left to do then, and the call returns
    // without an error.
    if (!active_ || !c_->isOpen() || !c_->inTransaction()) {
        active_ = false;
        return;
    }
    active_ = false;
    // Releasing a savepoint only merges its work into the transaction around it; nothing reaches
    // the file for good until the outermost scope commits.
    if (savepoint_.isEmpty())
        c_->commit();
    else
        c_->exec(QStringLiteral("RELEASE ") + savepoint_);
}

void Transaction::rollback()
{
    if (!active_ || !c_->isOpen() || !c_->inTransaction()) {
        active_ = false;
        return;
    }
    // Cleared first, so that if the rollback fails the destructor does not try it a second time.
    active_ = false;
    if (savepoint_.isEmpty()) {
        c_->rollback();
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint standing, so RELEASE has to follow
        // to remove it.
        c_->exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        c_->exec(QStringLiteral("RELEASE ") + savepoint_);
    }
}

// ---- files and registration ----

QString lockFilePath(const QString &databasePath)
{
    // The lock file lies beside the database and only the last suffix is replaced: shop.v2.db
    // gives shop.v2.ldb.
    const QFileInfo fi(databasePath);
    return QDir(fi.path()).filePath(fi.completeBaseName() + QStringLiteral(".ldb"));
}

bool isInUse(const QString &databasePath)
{
    const QByteArray lock = QFile::encodeName(lockFilePath(databasePath));
    // Opened without O_CREAT, so asking leaves no lock file behind. A database whose lock file is
    // missing or cannot be opened is reported as not in use.
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A sole lock is refused while anyone holds even a shared one. That includes this program's
    // own open databases, since flock() treats each open of the lock file separately. The answer
    // holds only for the moment of the call.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);  // releases the probe's own lock, if it got one
    return busy;
}

void registerFunction(const QString &name, int argumentCount, SqlFunction function)
{
    // The list has no lock of its own, so nothing may be registered while another thread opens a
    // database.
    functions().push_back(FunctionEntry{name.toUtf8(), argumentCount, std::move(function)});
}

void registerCollation(const QString &name, SqlCollation compare)
{
    // Indexes built with a collation are stored in its order, so a name must keep giving the same
    // order for as long as such files are in use.
    collations().push_back(CollationEntry{name.toUtf8(), std::move(compare)});
}

}  // namespace platform::db
