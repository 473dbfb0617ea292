// Whole-file work: compaction, the soundness check, the repair of a damaged file and the online copy.
//
// Neither compaction nor repair ever leaves a moment in which the database file is missing or
// half-written: compaction rewrites the file through the rollback journal, and a repair builds
// its copy beside the damaged file and renames it over the damaged one only once the copy has
// passed the engine's check. Both hold the file exclusively throughout.

#include "platform/db/connection_p.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/sql_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace platform::db {

using detail::Connection;
using detail::Statement;

namespace {

QString columnText(sqlite3_stmt *s, int column)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return t ? QString::fromUtf8(t) : QString();
}

// The engine's own check: quick (pages and rows) or full (indexes against their rows as well).
// A check that cannot even read the file counts as failed.
bool passesCheck(Connection &c, bool full)
{
    try {
        Statement s(c, full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check"));
        if (!detail::step(c, s.get()))
            return false;
        return columnText(s.get(), 0) == QLatin1String("ok") && !detail::step(c, s.get());
    } catch (const Error &) {
        return false;
    }
}

struct SchemaEntry {
    QString type;
    QString name;
    QString sql;
};

QList<SchemaEntry> schemaOf(Connection &c)
{
    QList<SchemaEntry> entries;
    Statement s(c, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                                  "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (detail::step(c, s.get()))
        entries.append({columnText(s.get(), 0), columnText(s.get(), 1), columnText(s.get(), 2)});
    return entries;
}

// Copies the rows of one table that can still be read: from the first row on until the damage,
// then from the last row back towards it. Rows keep their row ids, so a row read twice is
// stored once.
void salvageRows(Connection &from, Connection &to, const QString &table)
{
    const auto info = from.tableInfo(table);
    QStringList columns;
    if (info->rowidAlias.isEmpty())
        columns.append(QStringLiteral("_rowid_"));
    for (const FieldInfo &f : info->fields)
        columns.append(sqlIdentifier(f.name));
    const QString list = columns.join(QStringLiteral(", "));
    const QString marks = QStringLiteral("?, ").repeated(int(columns.size())).chopped(2);
    Statement insert(to, QStringLiteral("INSERT OR IGNORE INTO ") + sqlIdentifier(table) + QStringLiteral(" (") + list +
                             QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
    for (const char *order : {"", " ORDER BY _rowid_ DESC"}) {
        Statement read(from, QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + sqlIdentifier(table) +
                                 QString::fromLatin1(order));
        try {
            while (detail::step(from, read.get())) {
                for (int i = 0; i < columns.size(); ++i)
                    sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(read.get(), i));
                detail::step(to, insert.get());
                sqlite3_reset(insert.get());
            }
            return;  // read to the end: nothing was damaged in this table
        } catch (const Error &e) {
            if (e.number() != err::UnrecognizedFormat && e.number() != err::DiskOrNetworkError)
                throw;  // not the damage: the copy itself failed
        }
    }
}

// The counters' highest numbers ever given, where the damaged file can still tell them.
void copySequences(Connection &from, Connection &to)
{
    try {
        Statement read(from, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        Statement raise(to, QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2"));
        Statement add(to, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
        while (detail::step(from, read.get())) {
            for (sqlite3_stmt *s : {raise.get(), add.get()}) {
                sqlite3_bind_value(s, 1, sqlite3_column_value(read.get(), 0));
                sqlite3_bind_value(s, 2, sqlite3_column_value(read.get(), 1));
                detail::step(to, s);
                sqlite3_reset(s);
            }
        }
    } catch (const Error &) {
        // no counter table, or a damaged one: the counters go on from the rows that were saved
    }
}

void copyContent(Connection &from, Connection &to)
{
    const QList<SchemaEntry> schema = schemaOf(from);
    to.beginWrite(to.busyTimeoutMs);
    try {
        {
            Statement version(from, QStringLiteral("PRAGMA user_version"));
            if (detail::step(from, version.get()))
                to.exec(QStringLiteral("PRAGMA user_version = %1").arg(sqlite3_column_int(version.get(), 0)));
        }
        // Tables and indexes first (a unique index then keeps a damaged duplicate out), the rows,
        // and views and triggers last (a trigger must not fire on the copied rows).
        for (const char *kind : {"table", "index"})
            for (const SchemaEntry &e : schema)
                if (e.type == QLatin1String(kind))
                    to.exec(e.sql);
        for (const SchemaEntry &e : schema)
            if (e.type == QLatin1String("table"))
                salvageRows(from, to, e.name);
        copySequences(from, to);
        for (const char *kind : {"view", "trigger"})
            for (const SchemaEntry &e : schema)
                if (e.type == QLatin1String(kind))
                    to.exec(e.sql);
        to.commit();
    } catch (...) {
        to.rollback();
        throw;
    }
}

void removeCopy(const QString &copy)
{
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    QFile::remove(lockFilePath(copy));
}

}  // namespace

void Database::compact(const QString &path)
{
    Database db = open(path, true, false);
    Connection &c = db.conn();
    // A damaged file is left as it is for the repair: compacting it could drop what is still there.
    if (!passesCheck(c, false))
        throw dbError(err::UnrecognizedFormat, path);
    c.check(sqlite3_exec(c.db, "VACUUM", nullptr, nullptr, nullptr), path);
    db.close();
}

bool Database::isSound(const QString &path)
{
    try {
        Database db = open(path, false, true);
        return passesCheck(db.conn(), false);
    } catch (const Error &) {
        return false;
    }
}

bool Database::repair(const QString &path)
{
    Database damaged = open(path, true, false);
    Connection &c = damaged.conn();
    if (passesCheck(c, true))
        return false;

    const QFileInfo fi(path);
    const QString copy = QDir(fi.path()).filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".repair"));
    removeCopy(copy);
    try {
        {
            Database repaired = create(copy, c.encrypted);  // the installation key, as the damaged file has
            Connection &r = repaired.conn();
            copyContent(c, r);
            if (!passesCheck(r, true))
                throw dbError(err::UnrecognizedFormat, path);
            repaired.close();
        }
        QFile::remove(lockFilePath(copy));
        QFile::setPermissions(copy, QFile::permissions(path));
        // The copy replaces the damaged file while this process still holds the file's lock, so
        // no other program opens the damaged file in between.
        const int lock = c.engine->lockFd;
        c.engine->lockFd = -1;
        c.close();
        const int rc = ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData());
        if (lock >= 0)
            ::close(lock);
        if (rc != 0)
            throw dbError(err::NoPermission, path);
    } catch (...) {
        removeCopy(copy);
        throw;
    }
    return true;
}

void Database::backup(const QString &path, const QString &targetPath)
{
    Database original = open(path, false, true);
    Connection &c = original.conn();
    const QFileInfo target(targetPath);
    if (!target.absoluteDir().exists())
        throw dbError(err::InvalidPath, targetPath);
    const QString copy = target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".copy"));
    removeCopy(copy);
    try {
        {
            Database made = create(copy, c.encrypted);  // keyed as the original
            Connection &m = made.conn();
            // The original is read-locked first, waiting for a writer as long as a write would
            // wait; all pages then go in one step under that lock, so no write of another
            // program falls in between.
            c.exec(QStringLiteral("BEGIN"));
            const int locked = sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (locked != SQLITE_OK) {
                c.rollback();
                c.fail(locked, path);
            }
            sqlite3_backup *b = sqlite3_backup_init(m.db, "main", c.db, "main");
            const int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(m.db);
            if (b)
                sqlite3_backup_finish(b);
            c.rollback();
            if (rc != SQLITE_DONE)
                throw detail::errorFor(m.db, rc == SQLITE_OK ? SQLITE_ERROR : rc, path);
            made.close();
        }
        QFile::remove(lockFilePath(copy));
        if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(targetPath).constData()) != 0)
            throw dbError(err::NoPermission, targetPath);
    } catch (...) {
        removeCopy(copy);
        throw;
    }
}

}  // namespace platform::db
