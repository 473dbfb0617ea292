/*
 * Runs SQL on a SQLite connection that several handles may share, and moves values between its
 * columns and variants. Prepared statements and table descriptions sit in the shared engine, so
 * what one handle has prepared or read serves the others, and the engine closes once its last
 * owner lets go. A statement is prepared, bound and stepped, and failures of these calls are
 * turned into Errors by one mapping from result codes. Values are shaped to a field's type by
 * normalize and read back by readColumn. The scanner at the end tells table names from statements
 * and collects a statement's outer words.
 */
#include "platform/db/connection_p.h"

#include "platform/base/conversions.h"
#include "platform/base/dates.h"
#include "platform/db/errors.h"
#include "platform/db/sql_text.h"

#include <sqlcipher/sqlite3.h>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace platform::db::detail {

namespace {

// The message belongs to the connection's latest call, so it has to be read before a finalize or a
// ROLLBACK can replace it. Without a connection it is empty.
QString engineMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

// "NOT NULL constraint failed: T.F" → "F"
QString constraintSubject(const QString &message)
{
    const int colon = message.lastIndexOf(QLatin1Char(':'));
    // Without a colon the subject is empty; without a dot it is all the text after the colon.
    QString s = colon >= 0 ? message.mid(colon + 1).trimmed() : QString();
    const int dot = s.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? s.mid(dot + 1) : s;
}

// True when nothing but spaces, semicolons and comments follows the first statement: "; -- done"
// passes, while "; DELETE" stops at the D and fails. A null tail passes too.
bool blankTail(const char *tail)
{
    const char *p = tail;
    while (p && *p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = strstr(p + 2, "*/");
            // SQLite also lets an unclosed block comment run to the end of the text.
            if (!end)
                return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// The low byte of an extended result code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067,
// and 2067 & 0xff is 19, SQLITE_CONSTRAINT. The inner switch then needs the full code to tell a
// duplicate key from a missing value; given the primary code alone, a constraint failure ends as
// ValidationRule.
Error errorFor(sqlite3 *db, int rc, const QString &subject)
{
    const QString message = engineMessage(db);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return dbError(err::Locked);
    case SQLITE_CONSTRAINT:
        switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID: return dbError(err::DuplicateKey, QString(), message);
        case SQLITE_CONSTRAINT_NOTNULL: return dbError(err::NullNotAllowed, constraintSubject(message));
        default: return dbError(err::ValidationRule, QString(), message);
        }
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return dbError(err::UnrecognizedFormat, subject);
    case SQLITE_READONLY: return dbError(err::ReadOnly);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return dbError(err::NoPermission, subject);
    case SQLITE_IOERR: return dbError(err::DiskOrNetworkError, QString(), message);
    case SQLITE_FULL: return dbError(err::DiskFull);
    case SQLITE_MISMATCH: return dbError(err::ConversionError, subject);
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many failures, so the message text decides. The two prefixes are 15
        // and 16 characters long, which leaves just the name for the error. An unknown column is
        // reported as a parameter without a value.
        if (message.startsWith(QLatin1String("no such table: ")))
            return dbError(err::TableNotFound, message.mid(15));
        if (message.startsWith(QLatin1String("no such column: ")))
            return dbError(err::TooFewParameters, message.mid(16));
        return dbError(err::SyntaxError, QString(), message);
    default:
        // With no connection to ask, the general text for the code stands in for the message.
        return dbError(err::EngineError, QString(),
                       message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message);
    }
}

Engine::~Engine()
{
    // Statements go before the connection: sqlite3_close_v2 keeps a connection with unfinalized
    // statements alive until the last of them is finalized.
    for (sqlite3_stmt *s : std::as_const(statements))
        sqlite3_finalize(s);
    statements.clear();
    if (db) {
        // Autocommit is off exactly while a transaction is open.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        db = nullptr;
    }
    // The lock descriptors are closed after the connection, so the locks still cover its rollback
    // and close. A negative descriptor stands for no lock and is skipped.
    for (const int fd : std::as_const(attached))
        if (fd >= 0)
            ::close(fd);
    attached.clear();
    if (lockFd >= 0) {
        ::close(lockFd);  // releases the sidecar lock
        lockFd = -1;
    }
}

// The other members are read through engine, because e has already been moved from; this relies on
// engine being declared first in the class. The pointer passed in must not be null.
Connection::Connection(std::shared_ptr<Engine> e, const QString &openedAs)
    : engine(std::move(e)), db(engine->db), path(openedAs), exclusive(engine->exclusive),
      readOnly(engine->readOnly), encrypted(engine->encrypted)
{
}

void Connection::close()
{
    // An edit of this handle that holds the lock for itself ends with it, as it did when every
    // open had its connection: what it wrote goes back, and the other handles may write again.
    if (engine && engine->editOwner == this) {
        engine->editOwner = nullptr;
        rollback();
    }
    // The rollback above needs db, so it is cleared only now. A second close finds both pointers
    // null and does nothing.
    db = nullptr;
    engine.reset();  // the last user of the engine closes it
}

void Connection::ensureOpen() const
{
    if (!db)
        throw dbError(err::ObjectClosed);
}

void Connection::fail(int rc, const QString &subject) const
{
    throw errorFor(db, rc, subject);
}

void Connection::check(int rc, const QString &subject) const
{
    // DONE and ROW are the normal outcomes of a step, not failures.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(rc, subject);
}

// The statement stays the engine's: callers must not finalize it. One statement serves each SQL
// text, so asking for the same text again resets it, even if an earlier caller is still stepping
// through its rows.
sqlite3_stmt *Connection::cached(const QString &sql)
{
    ensureOpen();
    auto &statements = engine->statements;
    auto it = statements.constFind(sql);
    if (it != statements.constEnd()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    // The cache is emptied as a whole when a new text arrives and 65 statements are held. Pointers
    // handed out before that are no longer valid afterwards.
    if (statements.size() > 64) {
        for (sqlite3_stmt *s : std::as_const(statements))
            sqlite3_finalize(s);
        statements.clear();
    }
    // Going through Statement means that a text that does not compile raises before it can enter
    // the cache; release() then hands the ownership over to the cache.
    Statement s(*this, sql);
    sqlite3_stmt *raw = s.release();
    statements.insert(sql, raw);
    return raw;
}

void Connection::exec(const QString &sql)
{
    ensureOpen();
    // sqlite3_exec runs the statements of the text one after the other and stops at the first
    // failure; with no callback, rows are dropped.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    check(rc);
}

bool Connection::inTransaction() const
{
    // The state is that of the shared connection, so a transaction begun through another handle on
    // the same engine counts as well.
    return db && !sqlite3_get_autocommit(db);
}

void Connection::beginWrite(int timeoutMs)
{
    ensureOpen();
    if (readOnly)
        throw dbError(err::ReadOnly);
    // The timeout belongs to the shared connection. It is put back to this handle's usual value
    // before check, which may throw.
    sqlite3_busy_timeout(db, timeoutMs);
    // IMMEDIATE takes the write lock now instead of at the first write, so a busy file shows here
    // and not halfway through the work.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    check(rc);
}

void Connection::joinWrite() const
{
    // No owner, or this handle as the owner, lets the write through. The engine is read unchecked,
    // so the handle must still be open.
    if (engine->editOwner && engine->editOwner != this)
        throw dbError(err::Locked);
}

void Connection::commit()
{
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The Error is built first, since the ROLLBACK would replace the message. The rollback is
        // needed because a COMMIT that fails, as busy for example, can leave the transaction open.
        const Error e = errorFor(db, rc);
        rollback();
        throw e;
    }
}

void Connection::rollback() noexcept
{
    // Some failures make SQLite roll back by itself, and a ROLLBACK with no transaction open is an
    // error, hence the test. The result is ignored, as nothing may be thrown from here.
    if (db && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Drops the descriptions for every handle on the engine. A TableInfo already handed out stays
// alive through its shared pointer but keeps showing the old schema. Prepared statements can stay,
// since SQLite prepares them again when the schema has changed.
void Connection::schemaChanged()
{
    if (engine)
        engine->tables.clear();
}

std::shared_ptr<TableInfo> Connection::tableInfo(const QString &name)
{
    ensureOpen();
    auto &tables = engine->tables;
    // The upper-case key lets "orders" and "Orders" share one entry. A name that is not found
    // raises below and leaves no entry.
    const QString key = name.toUpper();
    if (auto it = tables.constFind(key); it != tables.constEnd())
        return *it;
    auto info = std::make_shared<TableInfo>();
    // The schema's own spelling of the name, and whether its key counts by itself.
    {
        sqlite3_stmt *s = cached(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"));
        bindValue(s, 1, Variant(name));
        if (!step(*this, s))
            throw dbError(err::TableNotFound, name);
        info->name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        // A statement left standing on a row would keep its read of the file open. The name is
        // copied before this, because the reset ends the life of the column's text.
        sqlite3_reset(s);
    }
    Statement s(*this, QStringLiteral("PRAGMA table_info(") + sqlIdentifier(info->name) + QLatin1Char(')'));
    int pkColumns = 0;
    QString pkName, pkType;
    while (step(*this, s.get())) {
        FieldInfo f;
        f.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1)));
        const QString decl = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 2)));
        f.type = fieldTypeOfDeclared(decl, &f.size);
        f.declared = decl;
        f.keyPosition = sqlite3_column_int(s.get(), 5);
        f.required = sqlite3_column_int(s.get(), 3) != 0;
        // The default arrives as SQL text, so a text default still has its quotes. A column
        // without one gives NULL, and defaultValue is left unset.
        if (sqlite3_column_type(s.get(), 4) != SQLITE_NULL)
            f.defaultValue = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 4)));
        f.attributes = Updatable;
        f.sourceTable = info->name;
        f.sourceField = f.name;
        if (sqlite3_column_int(s.get(), 5) > 0) {
            ++pkColumns;
            // With a key of several columns this ends as the last one read, so it means something
            // only when pkColumns is 1.
            pkName = f.name;
            // SQLite accepts INTEGER in any letter case for a rowid alias, but not INT or BIGINT,
            // so the whole type name is compared.
            pkType = decl.trimmed().toUpper();
        }
        info->fields.append(f);
    }
    // Only a single INTEGER PRIMARY KEY column is the row's own key (and counts up by itself).
    if (pkColumns == 1 && pkType == QLatin1String("INTEGER")) {
        info->rowidAlias = pkName;
        for (FieldInfo &f : info->fields)
            if (f.name == pkName)
                f.attributes |= AutoIncrement;
    }
    tables.insert(key, info);
    return info;
}

Statement::Statement(Connection &c, const QString &sql, bool allowTail)
{
    c.ensureOpen();
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // The length includes the terminating zero, which spares SQLite a copy of the text. The tail
    // points into utf8, so that array has to live until the tail has been examined.
    const int rc = sqlite3_prepare_v2(c.db, utf8.constData(), int(utf8.size()) + 1, &s_, &tail);
    if (rc != SQLITE_OK) {
        // The Error is taken before the finalize can change the message. The destructor does not
        // run when a constructor throws, so the failure paths here clean up by themselves.
        const Error e = errorFor(c.db, rc);
        sqlite3_finalize(s_);
        s_ = nullptr;
        throw e;
    }
    if (!allowTail && !blankTail(tail)) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        throw dbError(err::CharactersAfterStatement);
    }
    if (!s_)  // an empty text or only a comment
        throw dbError(err::SyntaxError);
}

Statement::~Statement()
{
    if (s_)
        sqlite3_finalize(s_);
}

Statement &Statement::operator=(Statement &&o) noexcept
{
    if (this != &o) {
        // The statement held so far is finalized before the new one is taken over; the
        // self-assignment test keeps a statement from being finalized and then kept.
        if (s_)
            sqlite3_finalize(s_);
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

// Parameters are numbered from 1. Empty and Null are both stored as NULL, so the difference
// between them is lost in the database.
void bindValue(sqlite3_stmt *s, int index, const Variant &v)
{
    using T = Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null: sqlite3_bind_null(s, index); return;
    case T::Bool: sqlite3_bind_int(s, index, v.toBool() ? 1 : 0); return;
    case T::Int: sqlite3_bind_int64(s, index, v.toInt()); return;
    case T::Double:
    case T::Money: sqlite3_bind_double(s, index, v.toDouble()); return;
    case T::Date: {
        const QByteArray t = sqlDateText(v.toDateTime()).toUtf8();
        // The bytes live only to the end of this block, so SQLITE_TRANSIENT makes SQLite take its
        // own copy.
        sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case T::Bytes: {
        const QByteArray b = v.toBytes();
        // An empty array still has a non-null data pointer, so it is stored as a zero-length blob
        // and not as NULL.
        sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case T::String: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void bindAll(Connection &c, sqlite3_stmt *s, const QList<Variant> &params)
{
    // This is the highest parameter number, not the number of places: a text that uses ?1 twice
    // needs one value, and one with just ?3 needs three.
    const int count = sqlite3_bind_parameter_count(s);
    if (params.size() < count)
        throw dbError(err::TooFewParameters,
                      QStringLiteral("%1 τιμές για %2 παραμέτρους").arg(params.size()).arg(count));
    if (params.size() > count)
        throw Error::invalidArgument(QStringLiteral("platform::db"));
    // The list counts from 0 and the parameters from 1, so params.at(0) goes to ?1.
    for (int i = 0; i < count; ++i)
        bindValue(s, i + 1, params.at(i));
    Q_UNUSED(c);
}

bool step(Connection &c, sqlite3_stmt *s)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The Error is built before the reset, which also makes a cached statement ready for its next
    // use.
    const Error e = errorFor(c.db, rc);
    sqlite3_reset(s);
    throw e;
}

namespace {

QString columnText(sqlite3_stmt *s, int column)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    // The text is fetched before its size because fetching may convert the value, and the count
    // must be that of the converted bytes. Passing the size keeps text that follows an embedded
    // zero.
    return QString::fromUtf8(t, sqlite3_column_bytes(s, column));
}

QByteArray columnBlob(sqlite3_stmt *s, int column)
{
    // SQLite returns a null pointer for a zero-length blob, and QByteArray makes an empty array of
    // it.
    const void *b = sqlite3_column_blob(s, column);
    return QByteArray(static_cast<const char *>(b), sqlite3_column_bytes(s, column));
}

// NULL has to be handled before this call, as readColumn does; here it would come out as text.
Variant untypedValue(sqlite3_stmt *s, int column, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER: return Variant(qint64(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(s, column));
    case SQLITE_BLOB: return Variant(columnBlob(s, column));
    default: return Variant(columnText(s, column));
    }
}

}  // namespace

// SQLite may hold any kind of value in a column whatever its declared type. A value that does not
// suit the field's type is therefore returned as stored instead of raising, so one odd row does
// not stop a reading.
Variant readColumn(sqlite3_stmt *s, int column, FieldType type, bool typed)
{
    // The storage kind is asked first because it is no longer reliable once a column call has
    // converted the value.
    const int storage = sqlite3_column_type(s, column);
    if (storage == SQLITE_NULL)
        return Variant::null();
    if (!typed)
        return untypedValue(s, column, storage);
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type) {
    case FieldType::Boolean:
        // Any nonzero number is true, so -1 reads the same as 1.
        return numeric ? Variant(sqlite3_column_double(s, column) != 0) : untypedValue(s, column, storage);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return untypedValue(s, column, storage);
    case FieldType::Currency:
        if (storage == SQLITE_INTEGER)
            return Variant(Money::fromUnits(sqlite3_column_int64(s, column)));
        return numeric ? Variant(Money::fromDouble(sqlite3_column_double(s, column)))
                       : untypedValue(s, column, storage);
    case FieldType::Single:
    case FieldType::Double:
        return numeric ? Variant(sqlite3_column_double(s, column)) : untypedValue(s, column, storage);
    case FieldType::Date:
        if (storage == SQLITE_TEXT) {
            // ISO text read by hand: a date column of 100,000 rows is read in milliseconds
            const auto *raw = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
            const int size = sqlite3_column_bytes(s, column);
            // Lengths 10 (yyyy-mm-dd) and 19 (with hh:mm:ss) are the ones tried, which also keeps
            // the copy within the array. Other text, and text that does not read as a date, comes
            // back as a string.
            if (size == 10 || size == 19) {
                char16_t wide[19];
                for (int i = 0; i < size; ++i)
                    wide[i] = char16_t(uchar(raw[i]));
                if (auto d = readIsoDateTime(QStringView(wide, size)))
                    return Variant(*d);
            }
            return Variant(QString::fromUtf8(raw, size));
        }
        return numeric ? Variant(Variant(sqlite3_column_double(s, column)).toDateTime())
                       : untypedValue(s, column, storage);
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Guid:
        return storage == SQLITE_BLOB ? Variant(columnBlob(s, column)) : Variant(columnText(s, column));
    case FieldType::Binary:
    case FieldType::LongBinary: return Variant(columnBlob(s, column));
    }
    return untypedValue(s, column, storage);
}

Variant normalize(const Variant &v, const FieldInfo &f)
{
    // An unset value becomes Null whatever the field's type. Whether the field is required is not
    // tested here.
    if (v.isNull() || v.isEmpty())
        return Variant::null();
    bool ok = true;
    auto conversion = [&] { return dbError(err::ConversionError, f.name); };
    auto whole = [&](qint64 lo, qint64 hi) {
        const qint64 n = v.toInt(&ok);
        // Blank text is refused whatever toInt makes of it, so "  " cannot turn into a number.
        if (!ok || (v.isString() && v.toString().trimmed().isEmpty()))
            throw conversion();
        // The range is tested on the rounded number: for a Byte, 255.4 passes as 255, while 255.5
        // becomes 256 and overflows.
        if (n < lo || n > hi)
            throw dbError(err::NumericOverflow, f.name);
        return Variant(n);
    };
    switch (f.type) {
    case FieldType::Boolean: {
        const auto b = parseBool(v);
        if (!b)
            throw conversion();
        return Variant(*b);
    }
    case FieldType::Byte: return whole(0, 255);
    case FieldType::Integer: return whole(-32768, 32767);
    case FieldType::Long:
        // counters and ids of the engine are 64-bit; the old engine's 32-bit limit is not kept
        return whole(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case FieldType::Currency: {
        const Money m = v.toMoney(&ok);
        if (!ok)
            throw conversion();
        return Variant(m);
    }
    case FieldType::Single:
    case FieldType::Double: {
        const double d = v.toDouble(&ok);
        if (!ok)
            throw conversion();
        return Variant(d);
    }
    case FieldType::Date: {
        if (v.isDate())
            return v;
        if (v.isString()) {
            // The ISO form is tried first, and parseDate gets the text only when that fails.
            if (auto d = readIsoDateTime(v.toString().trimmed()))
                return Variant(*d);
            if (auto d = parseDate(v.toString()))
                return Variant(*d);
            throw conversion();
        }
        const QDateTime d = v.toDateTime(&ok);
        if (!ok)
            throw conversion();
        return Variant(d);
    }
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Guid: return Variant(v.toString());
    case FieldType::Binary:
    case FieldType::LongBinary: return Variant(v.toBytes());
    }
    return v;
}

namespace {

// Skips a quoted run starting at i (the opening character); returns the index after it.
int skipQuoted(const QString &sql, int i, QChar close)
{
    ++i;
    while (i < sql.size()) {
        if (sql.at(i) == close) {
            // A doubled quote is an escaped one: in 'it''s' the scan steps over the pair and ends
            // at the last quote. Bracketed names have no such escape, so their first "]" closes
            // them.
            if (close != QLatin1Char(']') && i + 1 < sql.size() && sql.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed run reaches the end of the text.
    return i;
}

}  // namespace

// Scans once, stepping over quoted runs and comments whole so that words inside them do not count.
// For "SELECT a FROM (SELECT b FROM t)" the words are SELECT, A and FROM, and afterSelect is 6;
// the inner words lie at depth 1.
StatementShape shapeOf(const QString &sql)
{
    StatementShape shape;
    int depth = 0;
    int i = 0;
    bool first = true;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            i = skipQuoted(sql, i, QLatin1Char('\''));
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('[')) {
            i = skipQuoted(sql, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
            first = false;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')))
                ++i;
            const QString word = sql.mid(start, i - start).toUpper();
            if (depth == 0)
                shape.words.append(word);
            if (first && word == QLatin1String("SELECT"))
                shape.afterSelect = i;
            first = false;
        } else {
            if (!c.isSpace())
                first = false;
            ++i;
        }
    }
    return shape;
}

QString unbracket(const QString &name)
{
    const QString t = name.trimmed();
    // The size test keeps a lone quote from counting as both its opening and its closing mark. One
    // pair is removed, and doubled quotes inside stay doubled.
    if (t.size() >= 2 && ((t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) ||
                          (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) ||
                          (t.startsWith(QLatin1Char('`')) && t.endsWith(QLatin1Char('`')))))
        return t.mid(1, t.size() - 2);
    return t;
}

bool isTableName(const QString &source)
{
    const QString t = source.trimmed();
    if (t.isEmpty())
        return false;
    // An inner "]" rules out text such as "[a] JOIN [b]", which also begins and ends with
    // brackets. "[Order Details]" passes, whereas the same name without brackets fails below at
    // its space.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) &&
        !t.mid(1, t.size() - 2).contains(QLatin1Char(']')))
        return true;
    for (const QChar c : t)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    // Each of these words alone would pass as a name, yet it begins a statement.
    const QString upper = t.toUpper();
    return upper != QLatin1String("SELECT") && upper != QLatin1String("WITH");
}

}  // namespace platform::db::detail
