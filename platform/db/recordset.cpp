/*
 * Presents query results and tables as rows in memory with a cursor moving over them, and writes
 * edits back by row id. RowSet::load reads all rows, a first batch, or for a table nothing until
 * its row ids are needed; Recordset calls that work on rows go through cursor(), which reads those
 * delayed ids first. An edit takes the write lock, fills a buffer in the Cursor, and update writes
 * the changed fields and reads the row back. Clones share one RowSet with separate cursors, while
 * requery gives its cursor a new set. A forward-only set holds just its current row and an open
 * statement.
 */
#include "platform/db/recordset.h"

#include "platform/db/recordset_p.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/sql_text.h"

#include <QSet>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace platform::db {

namespace detail {

namespace {
// Alias for the row id that load may add in front of the selected columns; hiddenOffset keeps it
// out of the visible ones.
const QString kRowidColumn = QStringLiteral("__row_key__");

LiveList<Cursor> &liveCursors()
{
    // One list for the whole process, across all connections, so Database::openRecordsets has to
    // pick out those of its own.
    static LiveList<Cursor> list;
    return list;
}

// The names a condition may mean, in upper case: its words and its bracketed or quoted names,
// outside its texts ('...').
QSet<QString> namesIn(const QString &criteria)
{
    // For [Due Date] > 5 AND Name = 'Ann' the result is DUE DATE, 5, AND, NAME. The extra words do
    // no harm: find only asks whether a column's name is in the set, so at worst it binds a column
    // that the condition does not use.
    QSet<QString> names;
    const qsizetype n = criteria.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = criteria.at(i);
        if (c == QLatin1Char('\'')) {
            i = criteria.indexOf(QLatin1Char('\''), i + 1);  // a doubled quote reads as two texts
            i = i < 0 ? n : i + 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = criteria.indexOf(close, i + 1);
            names.insert(criteria.mid(i + 1, (end < 0 ? n : end) - i - 1).toUpper());
            i = end < 0 ? n : end + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            const qsizetype from = i;
            while (i < n && (criteria.at(i).isLetterOrNumber() || criteria.at(i) == QLatin1Char('_')))
                ++i;
            names.insert(criteria.mid(from, i - from).toUpper());
        } else {
            ++i;
        }
    }
    return names;
}
}  // namespace

RowSet::~RowSet()
{
    // A forward-only read abandoned partway still owns its statement: load released it from its
    // Statement wrapper, so nothing else finalizes it.
    if (pending)
        sqlite3_finalize(pending);
}

// ---- reading ----

void RowSet::load()
{
    Connection &c = *conn;
    rows.clear();
    columns.clear();
    tables.clear();
    // Serials number the rows in the order they are read or added. Cursors and bookmarks hold a
    // serial, not a position, so erasing a row does not make them point at its neighbour.
    nextSerial = 0;
    hiddenOffset = 0;
    if (pending) {
        sqlite3_finalize(pending);
        pending = nullptr;
    }

    if (type == RecordsetType::Table) {
        // A table recordset reads and seeks by the table's own row ids, so a statement is no use
        // as its source.
        if (!isTableName(source))
            throw dbError(err::InvalidArgument);
        const auto info = c.tableInfo(unbracket(source));
        // The -1 says that the key is not taken from a column: loadTableKeys puts it into each
        // row's rowid instead.
        tables.append(KeyedTable{info, -1});
        for (const FieldInfo &f : info->fields)
            columns.append(Column{f, 0, true});
        if (c.readOnly)
            for (Column &col : columns)
                col.info.attributes &= ~Updatable;
        keysPending = true;  // read once, at the first use or in the order setIndex asks for
        return;
    }

    QString sql = isTableName(source) ? QStringLiteral("SELECT * FROM ") + sqlIdentifier(unbracket(source)) : source;
    Statement st(c, sql);
    readSql = sql;

    // Which tables the columns come from, and whether each table's key is among the columns.
    const int n = sqlite3_column_count(st.get());
    // An expression, or a column of a temporary or attached database, gets an empty origin and is
    // therefore never matched to a table that could be written.
    QStringList origins;
    for (int i = 0; i < n; ++i) {
        const char *db = sqlite3_column_database_name(st.get(), i);
        const char *table = sqlite3_column_table_name(st.get(), i);
        origins.append(db && table && qstrcmp(db, "main") == 0 ? QString::fromUtf8(table) : QString());
    }
    // In the other cases tables stays empty, and every column then loses its Updatable flag
    // further down.
    if (type == RecordsetType::Dynaset && !c.readOnly) {
        const StatementShape shape = shapeOf(sql);
        static const QStringList grouping = {QStringLiteral("DISTINCT"), QStringLiteral("GROUP"),
                                             QStringLiteral("UNION"),    QStringLiteral("INTERSECT"),
                                             QStringLiteral("EXCEPT"),   QStringLiteral("HAVING")};
        // With grouping, DISTINCT or a combined query, a result row does not stand for one stored
        // row, so there is no key to write it by.
        const bool plain =
            shape.afterSelect >= 0 &&
            std::none_of(grouping.begin(), grouping.end(), [&](const QString &w) { return shape.words.contains(w); });
        QStringList distinct;
        for (const QString &o : origins)
            if (!o.isEmpty() && !distinct.contains(o, Qt::CaseInsensitive))
                distinct.append(o);
        if (plain) {
            for (const QString &t : distinct) {
                KeyedTable kt{c.tableInfo(t), -1};
                // In SQLite an INTEGER PRIMARY KEY column is the row id under another name. When
                // the query selects it, its value is enough to find the row again for refresh,
                // update and delete.
                if (!kt.info->rowidAlias.isEmpty())
                    for (int i = 0; i < n; ++i)
                        if (origins.at(i).compare(t, Qt::CaseInsensitive) == 0 &&
                            QString::fromUtf8(sqlite3_column_origin_name(st.get(), i))
                                    .compare(kt.info->rowidAlias, Qt::CaseInsensitive) == 0) {
                            kt.keyColumn = i;
                            break;
                        }
                tables.append(kt);
            }
            // A single table whose key is not selected: ask for the row's key as well. Where the
            // engine refuses (a join, a sub-query), the recordset stays read-only.
            if (tables.size() == 1 && tables.first().keyColumn < 0) {
                // SELECT Name FROM Clients becomes SELECT _rowid_ AS __row_key__, Name FROM
                // Clients, apart from the quoting of the alias. The rest of the text is unchanged,
                // so the origins found above still fit once positions are shifted by one.
                const QString keyed = sql.left(shape.afterSelect) + QStringLiteral(" _rowid_ AS ") +
                                      sqlIdentifier(kRowidColumn) + QLatin1Char(',') + sql.mid(shape.afterSelect);
                try {
                    Statement withKey(c, keyed);
                    // The plain statement is replaced only after the longer one has been prepared,
                    // so a refusal leaves a usable statement in st.
                    st = std::move(withKey);
                    readSql = keyed;
                    hiddenOffset = 1;
                } catch (const Error &) {
                    tables.clear();
                }
            } else {
                // Tables whose key was not selected drop out, since their rows cannot be
                // addressed. In a join this can leave the columns of one table writable and those
                // of another read-only.
                QList<KeyedTable> keyed;
                for (const KeyedTable &kt : std::as_const(tables))
                    if (kt.keyColumn >= 0)
                        keyed.append(kt);
                tables = keyed;
            }
        }
    }
    // Binding waits until here because st may have been exchanged for the statement with the key.
    bindAll(c, st.get(), params);

    for (int i = 0; i < n; ++i) {
        // Position in the statement; it is one further right than the position in columns when the
        // hidden key leads.
        const int sc = i + hiddenOffset;
        Column col;
        col.info.name = QString::fromUtf8(sqlite3_column_name(st.get(), sc));
        const char *decl = sqlite3_column_decltype(st.get(), sc);
        if (decl && *decl) {
            col.info.type = fieldTypeOfDeclared(QString::fromUtf8(decl), &col.info.size);
            col.typed = true;
        }
        if (!origins.at(i).isEmpty()) {
            col.info.sourceTable = origins.at(i);
            col.info.sourceField = QString::fromUtf8(sqlite3_column_origin_name(st.get(), sc));
            for (int t = 0; t < tables.size(); ++t)
                if (tables.at(t).info->name.compare(origins.at(i), Qt::CaseInsensitive) == 0)
                    col.table = t;
            // What the table says of the field (a one-pass read skips this, it only wants values).
            if (type != RecordsetType::ForwardOnly) {
                // A table that dropped out above is still looked up, so that its fields report
                // their required flag and default value.
                const auto info = col.table >= 0 ? tables.at(col.table).info : c.tableInfo(origins.at(i));
                col.info.sourceTable = info->name;
                for (const FieldInfo &f : info->fields)
                    if (f.name.compare(col.info.sourceField, Qt::CaseInsensitive) == 0) {
                        col.info.attributes = f.attributes;
                        col.info.required = f.required;
                        col.info.defaultValue = f.defaultValue;
                        col.info.sourceField = f.name;
                    }
            }
        }
        // The attributes copied from the table may include Updatable; without a key to write by,
        // that must not reach the caller.
        if (col.table < 0)
            col.info.attributes &= ~Updatable;
        columns.append(col);
    }

    if (type == RecordsetType::ForwardOnly) {
        // The set now owns the statement and steps it once per move. Returning here also skips the
        // guess at computed columns' types, which needs rows in memory.
        pending = st.release();
        fetchNext();
        return;
    }
    const bool inBatches = batch > 0 && type != RecordsetType::Table;
    // The size is tested before stepping; the other way round, a row would be stepped onto and
    // lost when the batch is full.
    while ((!inBatches || int(rows.size()) < batch) && step(c, st.get()))
        rows.push_back(readRow(st.get()));
    // With a batch of 50 and 50 rows read, one more step tells whether the query goes on. If it
    // does, that row is kept as the 51st. With fewer than 50 the size test already answers, and it
    // must come first: stepping a finished statement would start it over.
    complete = !inBatches || int(rows.size()) < batch || !step(c, st.get());
    if (!complete)
        rows.push_back(readRow(st.get()));
    // The number of query rows already taken; restReach skips that many when the query is run
    // again for the rest.
    consumed = qint64(rows.size());
    // A computed column takes its type from its first value.
    for (int i = 0; i < n; ++i) {
        // Nulls tell nothing about the type, so the first other value decides. With a batch, only
        // the rows loaded so far are looked at; if all are null, Column's initial type stays.
        if (columns.at(i).typed)
            continue;
        FieldInfo &f = columns[i].info;
        for (const Row &r : rows) {
            const Variant &v = r.values.at(i);
            if (v.isNull())
                continue;
            f.type = v.type() == Variant::Type::Int      ? FieldType::Long
                     : v.type() == Variant::Type::Double ? FieldType::Double
                     : v.type() == Variant::Type::Bytes  ? FieldType::LongBinary
                                                         : FieldType::Text;
            break;
        }
        f.size = defaultSizeOf(f.type);
    }
}

Row RowSet::readRow(sqlite3_stmt *s)
{
    Row row;
    row.serial = nextSerial++;
    // The hidden key is column 0 of the statement. It goes to rowid and is not shown among the
    // values.
    if (hiddenOffset)
        row.rowid = sqlite3_column_int64(s, 0);
    const int n = int(columns.size());
    row.values.reserve(n);
    for (int i = 0; i < n; ++i)
        row.values.append(readColumn(s, i + hiddenOffset, columns.at(i).info.type, columns.at(i).typed));
    return row;
}

bool RowSet::restReach(Statement &st)
{
    if (complete)
        return false;
    // Later batches come from a fresh run of the query, so no statement stays open between them.
    // With consumed at 51 the loop steps past 51 rows and the caller's next step gives the 52nd.
    // This relies on the query giving its rows in the same order on each run.
    bindAll(*conn, st.get(), params);
    qint64 skip = consumed;
    while (skip > 0 && step(*conn, st.get()))
        --skip;
    return skip == 0;  // else the query gives fewer rows than were read before
}

RowSet::Batch RowSet::readMore(int count)
{
    // Hands the rows back as a Batch without touching rows or consumed; append does that. Only
    // nextSerial moves on here, so the new rows continue the numbering.
    Batch more;
    Connection &c = *conn;
    Statement st(c, readSql);
    if (!restReach(st))
        return more;
    while (int(more.rows.size()) < count && step(c, st.get()))
        more.rows.push_back(readRow(st.get()));
    // The same look-ahead as in load: a row beyond count shows that more follow, and it is kept.
    more.last = int(more.rows.size()) < count || !step(c, st.get());
    if (!more.last)
        more.rows.push_back(readRow(st.get()));
    return more;
}

bool RowSet::keysSuffice() const
{
    // A row may be held by its key alone only if refresh can restore all of it later. That needs
    // exactly one table with a known key.
    if (type != RecordsetType::Dynaset || tables.size() != 1 || (tables.first().keyColumn < 0 && hiddenOffset == 0))
        return false;
    // A computed column has no table to be read from again, so a single one is enough to require
    // full rows.
    return std::all_of(columns.begin(), columns.end(), [](const Column &c) { return c.table == 0; });
}

RowSet::Batch RowSet::readRestAsKeys()
{
    Batch more;
    Connection &c = *conn;
    Statement st(c, readSql);
    if (!restReach(st))
        return more;
    // The key sits either in the column the query selected itself or in column 0, where load put
    // the hidden one.
    const int key = tables.first().keyColumn >= 0 ? tables.first().keyColumn : 0;
    while (step(c, st.get())) {
        // The values stay empty, which marks the row as unread until ensureValues fills it.
        Row row;
        row.serial = nextSerial++;
        row.rowid = sqlite3_column_int64(st.get(), key);
        more.rows.push_back(std::move(row));
    }
    return more;
}

void RowSet::append(Batch &&more)
{
    // Batches have to be appended in the order they were read: serials then rise along rows, and
    // consumed matches what restReach must skip.
    consumed += qint64(more.rows.size());
    for (Row &r : more.rows)
        rows.push_back(std::move(r));
    complete = more.last;
}

bool RowSet::fetchNext()
{
    if (!pending)
        return false;
    // Checked before the step, since pending belongs to this connection.
    conn->ensureOpen();
    if (!step(*conn, pending)) {
        // Finalizing at the end of the query releases its read lock at once rather than when the
        // recordset is closed. With pending null, later calls return false straight away.
        sqlite3_finalize(pending);
        pending = nullptr;
        rows.clear();
        return false;
    }
    Row row;
    row.serial = nextSerial++;
    for (int i = 0; i < columns.size(); ++i)
        row.values.append(readColumn(pending, i, columns.at(i).info.type, columns.at(i).typed));
    // The set holds one row at a time, so the previous one goes, and a forward-only recordset
    // cannot step back.
    rows.clear();
    rows.push_back(std::move(row));
    return true;
}

void RowSet::loadTableKeys()
{
    Connection &c = *conn;
    // Reads only row ids, even for a large table; a row's values follow when ensureValues first
    // needs them.
    QString sql = QStringLiteral("SELECT _rowid_ FROM ") + sqlIdentifier(tables.first().info->name);
    if (!indexColumns.isEmpty()) {
        QStringList order;
        for (const QString &col : std::as_const(indexColumns))
            order.append(sqlIdentifier(col));
        // With City and Name as index columns this gives ORDER BY City,Name, _rowid_. The row id
        // at the end settles ties, so rows with equal index values come in a fixed order.
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(',')) + QStringLiteral(", _rowid_");
    }
    Statement st(c, sql);
    rows.clear();
    keysPending = false;
    rowidsMapped = false;
    while (step(c, st.get())) {
        Row row;
        // nextSerial is not reset here, so a bookmark taken before a change of index cannot match
        // a different row in the new order.
        row.serial = nextSerial++;
        row.rowid = sqlite3_column_int64(st.get(), 0);
        rows.push_back(std::move(row));
    }
}

// Reads the stored values of the row's keyed tables again; false when the row is gone.
bool RowSet::refresh(Row &row, qint64 rowid)
{
    Connection &c = *conn;
    // A row held by its key alone (keysSuffice) is read by that key.
    const bool unread = row.values.isEmpty();
    if (unread) {
        // Null placeholders first, because the loop below assigns by position into an existing
        // list.
        row.values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.values.append(Variant::null());
    }
    for (int t = 0; t < tables.size(); ++t) {
        QStringList names;
        QList<int> at;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).table == t) {
                names.append(sqlIdentifier(columns.at(i).info.sourceField));
                at.append(i);
            }
        if (names.isEmpty())
            continue;
        // The text depends only on the table and its columns, so the same cached statement serves
        // row after row.
        sqlite3_stmt *s = c.cached(QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                                   sqlIdentifier(tableName(t)) + QStringLiteral(" WHERE _rowid_ = ?1"));
        // A rowid of 0 or more is used directly for a single table. Otherwise an unread row
        // supplies its own rowid, and a row with values gets the key of table t from keyOf.
        // Callers pass -1 to ask for that.
        sqlite3_bind_int64(s, 1, rowid >= 0 && tables.size() == 1 ? rowid : unread ? row.rowid : keyOf(row, t));
        const bool found = step(c, s);
        if (found)
            for (int k = 0; k < at.size(); ++k)
                row.values[at.at(k)] = readColumn(s, k, columns.at(at.at(k)).info.type, columns.at(at.at(k)).typed);
        // Reset on both paths before returning: a cached statement left on its row would keep its
        // read lock.
        sqlite3_reset(s);
        if (!found)
            return false;
    }
    return true;
}

void RowSet::ensureValues(Row &row)
{
    // A row without values counts as unread, except in a set without columns, where there is
    // nothing to fill.
    if (!row.values.isEmpty() || columns.isEmpty())
        return;
    conn->ensureOpen();
    // The row may have been deleted since its key was read; that shows only now, at its first use.
    if (!refresh(row, row.rowid))
        throw dbError(err::RecordDeleted);
}

// ---- editing ----

void Cursor::edit(int timeoutMs)
{
    requireWritable();
    // A second edit on the same row keeps the buffer, so fields already changed are not lost.
    if (mode == EditMode::Editing)
        return;
    leaveEdit();
    RowSet &s = rows();
    const int i = currentIndex();
    // The lock comes before the row is read again. The buffer then starts from what the table
    // holds now, and another program cannot change the row until the edit ends.
    beginWrite(timeoutMs);
    try {
        Row &row = s.rows[size_t(i)];
        if (!s.refresh(row, s.tables.size() == 1 && s.tables.first().keyColumn < 0 ? row.rowid : -1)) {
            // The table no longer has the row, so the set drops it too. The cursor keeps the old
            // serial, from which moveNext reaches the row that followed.
            s.rows.erase(s.rows.begin() + i);
            throw dbError(err::RecordDeleted);
        }
        buffer = row.values;
    } catch (...) {
        endWrite(false);
        throw;
    }
    changed = QList<bool>(buffer.size(), false);
    // Set last, so that a failed lock or read does not leave an edit begun.
    mode = EditMode::Editing;
}

void Cursor::addNew()
{
    requireSingleTable();
    leaveEdit();
    RowSet &s = rows();
    Connection &c = *s.conn;
    beginWrite(c.busyTimeoutMs);
    buffer = QList<Variant>(s.columns.size(), Variant::null());
    changed = QList<bool>(s.columns.size(), false);
    // Stays -1 until a row has really been inserted; update and cancel both decide by it.
    addRowid = -1;
    try {
        // The row goes in now, so that its counter is known while the caller fills it.
        sqlite3_stmt *ins = c.cached(QStringLiteral("INSERT INTO ") + sqlIdentifier(s.tableName(0)) +
                                     QStringLiteral(" DEFAULT VALUES"));
        step(c, ins);
        addRowid = sqlite3_last_insert_rowid(c.db);
        Row fresh;
        fresh.rowid = addRowid;
        if (s.tables.first().keyColumn >= 0) {
            fresh.values = buffer;
            fresh.values[s.tables.first().keyColumn] = Variant(addRowid);
        }
        s.refresh(fresh, addRowid);
        // The buffer now shows the defaults and the counter as stored, so the caller can read them
        // before update.
        buffer = fresh.values;
    } catch (const Error &e) {
        // A table with a required field and no default takes its row at Update.
        if (e.number() != err::NullNotAllowed) {
            endWrite(false);
            throw;
        }
    } catch (...) {
        endWrite(false);
        throw;
    }
    // Also reached when the empty insert was refused for a required field. addRowid is then still
    // -1 and the write stays open, so update inserts the row with the values filled in by then.
    mode = EditMode::Adding;
}

void Cursor::update()
{
    if (mode == EditMode::None)
        throw dbError(err::UpdateWithoutEdit);
    RowSet &s = rows();
    Connection &c = *s.conn;
    const bool adding = mode == EditMode::Adding;
    // Any failure below goes to cancel, which undoes the write and ends the edit, so the caller
    // has to start again with edit or addNew.
    try {
        c.ensureOpen();
        int index = -1;
        if (!adding)
            index = currentIndex();
        // A row of a join may span several tables; each one with changed fields gets its own
        // UPDATE, all within one write.
        for (int t = 0; t < s.tables.size(); ++t) {
            QStringList sets, names;
            QList<int> cols;
            for (int i = 0; i < s.columns.size(); ++i)
                if (changed.at(i) && s.columns.at(i).table == t) {
                    sets.append(sqlIdentifier(s.columns.at(i).info.sourceField) + QStringLiteral(" = ?"));
                    names.append(sqlIdentifier(s.columns.at(i).info.sourceField));
                    cols.append(i);
                }
            if (adding && addRowid < 0) {
                // Only fields that were set are named, so the others take their defaults. With
                // none set the insert uses DEFAULT VALUES, and the engine refuses it if a required
                // field is still missing.
                QStringList marks(cols.size(), QStringLiteral("?"));
                Statement ins(c, cols.isEmpty() ? QStringLiteral("INSERT INTO ") + sqlIdentifier(s.tableName(t)) +
                                                      QStringLiteral(" DEFAULT VALUES")
                                                : QStringLiteral("INSERT INTO ") + sqlIdentifier(s.tableName(t)) +
                                                      QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                                                      QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                                                      QLatin1Char(')'));
                for (int k = 0; k < cols.size(); ++k)
                    bindValue(ins.get(), k + 1, buffer.at(cols.at(k)));
                step(c, ins.get());
                addRowid = sqlite3_last_insert_rowid(c.db);
                continue;
            }
            if (sets.isEmpty())
                continue;
            // A new row is found by the id its insert gave, an existing one by the key of this
            // table within the row.
            const qint64 key = adding ? addRowid : s.keyOf(s.rows[size_t(index)], t);
            Statement upd(c, QStringLiteral("UPDATE ") + sqlIdentifier(s.tableName(t)) + QStringLiteral(" SET ") +
                                 sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE _rowid_ = ?"));
            for (int k = 0; k < cols.size(); ++k)
                bindValue(upd.get(), k + 1, buffer.at(cols.at(k)));
            // The key follows the fields: with three fields set, they are parameters 1 to 3 and
            // the key is 4.
            sqlite3_bind_int64(upd.get(), int(cols.size()) + 1, key);
            step(c, upd.get());
            // No row changed means that the row with this key is gone. Throwing also keeps the
            // updates of the other tables from being committed here.
            if (sqlite3_changes(c.db) == 0)
                throw dbError(err::RecordDeleted);
        }
        // What the tables hold now (defaults, conversions), read inside the lock.
        if (adding) {
            Row row;
            row.serial = s.nextSerial++;
            row.rowid = addRowid;
            row.values = buffer;
            if (s.tables.first().keyColumn >= 0)
                row.values[s.tables.first().keyColumn] = Variant(addRowid);
            s.refresh(row, addRowid);
            // The cursor does not move to the new row; this bookmark is how the caller gets there.
            lastModified = bookmarkOf(row.serial);
            // The write ends before the row joins the set, so a failing commit does not leave a
            // row in memory that the table lacks.
            endWrite(true);
            s.append(std::move(row));
        } else {
            Row &row = s.rows[size_t(index)];
            // Copied because refresh can fail after it has replaced some of the values; the row
            // then goes back to this state.
            const Row before = row;
            row.values = buffer;
            if (!s.refresh(row, s.tables.size() == 1 && s.tables.first().keyColumn < 0 ? row.rowid : -1))
                row = before;
            lastModified = bookmarkOf(row.serial);
            endWrite(true);
        }
    } catch (...) {
        cancel();
        throw;
    }
    mode = EditMode::None;
    addRowid = -1;
}

void Cursor::cancel() noexcept
{
    if (mode == EditMode::None)
        return;
    try {
        // Rolling back a transaction of its own undoes everything, an inserted row included. In a
        // caller's transaction the earlier work must survive, so only the row that addNew inserted
        // is deleted, by its id.
        if (ownTransaction) {
            endWrite(false);
        } else if (mode == EditMode::Adding && addRowid >= 0 && set && set->conn->isOpen()) {
            // Inside the caller's transaction: take the unfinished row out again.
            sqlite3_stmt *del = set->conn->cached(QStringLiteral("DELETE FROM ") + sqlIdentifier(set->tableName(0)) +
                                                  QStringLiteral(" WHERE _rowid_ = ?1"));
            sqlite3_bind_int64(del, 1, addRowid);
            // Stepped directly rather than through detail::step, so that an engine error is passed
            // over instead of raised.
            sqlite3_step(del);
            sqlite3_reset(del);
        }
    } catch (...) {
        // cancelling must not fail; the connection's close rolls back whatever is left
    }
    // Reset even when the undo failed, so the cursor does not stay in an edit that has no write
    // behind it.
    ownTransaction = false;
    mode = EditMode::None;
    addRowid = -1;
}

void Cursor::remove()
{
    requireSingleTable();
    leaveEdit();
    RowSet &s = rows();
    Connection &c = *s.conn;
    const int i = currentIndex();
    beginWrite(c.busyTimeoutMs);
    int removed = 0;
    try {
        sqlite3_stmt *del = c.cached(QStringLiteral("DELETE FROM ") + sqlIdentifier(s.tableName(0)) +
                                     QStringLiteral(" WHERE _rowid_ = ?1"));
        sqlite3_bind_int64(del, 1, s.keyOf(s.rows[size_t(i)], 0));
        step(c, del);
        // Taken before the write ends, while the count still belongs to this DELETE. It is 0 when
        // someone else had already deleted the row.
        removed = sqlite3_changes(c.db);
        endWrite(true);
    } catch (...) {
        endWrite(false);
        throw;
    }
    // The row leaves the set in both cases, and only afterwards is a missing one reported. The
    // cursor keeps the erased serial, so moveNext goes to the row that followed.
    s.rows.erase(s.rows.begin() + i);
    if (!s.complete)
        --s.consumed;  // gone from the table as well: the rows still to read come one place earlier
    if (removed == 0)
        throw dbError(err::RecordDeleted);
}

Variant Cursor::value(int column)
{
    // During an edit the caller sees its own unsaved values. A row being added has no place in the
    // set yet, so the buffer is the only source.
    if (mode != EditMode::None)
        return buffer.at(column);
    RowSet &s = rows();
    Row &row = s.rows[size_t(currentIndex())];
    s.ensureValues(row);
    return row.values.at(column);
}

void Cursor::setValue(int column, const Variant &v)
{
    if (mode == EditMode::None)
        throw dbError(err::UpdateWithoutEdit);
    const Column &col = rows().columns.at(column);
    // Refuses computed columns, columns of a table whose key is unknown, and counters, which the
    // engine assigns.
    if (col.table < 0 || (col.info.attributes & AutoIncrement))
        throw dbError(err::FieldNotUpdatable, col.info.name);
    // If normalize throws, neither line takes effect: the buffer keeps its old value and the field
    // is not marked for writing.
    buffer[column] = normalize(v, col.info);
    changed[column] = true;
}

bool Cursor::find(const QString &criteria, int start, int direction)
{
    RowSet &s = rows();
    if (s.type == RecordsetType::ForwardOnly)
        throw dbError(err::NotSupported);
    leaveEdit();
    // The condition is the engine's to judge: each row's values stand in as a one-row table, of
    // the columns that the condition names.
    const QSet<QString> named = namesIn(criteria);
    QStringList cols;
    QList<int> bound;
    QSet<QString> seen;
    for (int i = 0; i < s.columns.size(); ++i) {
        QString name = s.columns.at(i).info.name;
        // A join can give two columns the same name, which would make the condition ambiguous. The
        // first keeps the name; a later one at position 3 is called __column3.
        if (seen.contains(name.toUpper()))
            name = QStringLiteral("__column%1").arg(i);
        seen.insert(name.toUpper());
        if (!named.contains(name.toUpper()))
            continue;
        // Added before its number is used, so parameters count from 1 as SQLite expects.
        bound.append(i);
        cols.append(QStringLiteral("?%1 AS ").arg(bound.size()) + sqlIdentifier(name));
    }
    // A condition such as 1 = 1 names no column, yet the inner SELECT needs at least one.
    if (cols.isEmpty())
        cols.append(QStringLiteral("NULL AS __none__"));
    Statement st(*s.conn, QStringLiteral("SELECT 1 FROM (SELECT ") + cols.join(QLatin1Char(',')) +
                              QStringLiteral(") WHERE ") + criteria);
    // Direction is 1 or -1. A start outside the rows, such as -1 for an empty set, skips the loop
    // and gives no match; the cursor then stays where it was.
    for (int i = start; i >= 0 && i < int(s.rows.size()); i += direction) {
        Row &row = s.rows[size_t(i)];
        s.ensureValues(row);
        // SQLite refuses new bindings on a statement that is still on a row, so the reset comes
        // first.
        sqlite3_reset(st.get());
        for (int k = 0; k < bound.size(); ++k)
            bindValue(st.get(), k + 1, row.values.at(bound.at(k)));
        if (step(*s.conn, st.get())) {
            placeAt(i);
            noMatch = false;
            return true;
        }
    }
    noMatch = true;
    return false;
}

}  // namespace detail

using detail::Cursor;
using detail::RowSet;

// ---- Field ----

const FieldInfo &Field::info() const
{
    return c_->rows().columns.at(index_).info;
}

Variant Field::value() const
{
    // A Field keeps the column's position, not a value: after a move it reads the row that is
    // current then.
    return c_->value(index_);
}

void Field::setValue(const Variant &value) const
{
    c_->setValue(index_, value);
}

// ---- Recordset ----

Recordset::Recordset(std::shared_ptr<detail::Connection> c, const QString &source, RecordsetType type,
                     const QList<Variant> &params, int firstRows)
{
    auto set = std::make_shared<RowSet>();
    set->conn = std::move(c);
    set->type = type;
    set->source = source;
    set->params = params;
    // A negative number counts as 0, which means that all rows are read at once.
    set->batch = std::max(firstRows, 0);
    // Loaded before the cursor exists, so a query that fails does not leave a recordset in the
    // live list.
    set->load();
    c_ = std::make_shared<Cursor>();
    c_->set = std::move(set);
    c_->start();
    detail::liveCursors().add(c_);
}

detail::Cursor &Recordset::cursor() const
{
    // The way in for calls that need rows. For a table the row ids are read here at the first such
    // call, and the cursor is placed only then, since at opening there were no rows to stand on.
    Cursor &c = unreadCursor();
    if (c.set->keysPending)
        c.set->loadTableKeys();
    if (c.placeWhenKeysRead) {
        c.placeWhenKeysRead = false;
        c.placeAt(c.set->rows.empty() ? 1 : 0);
    }
    return c;
}

detail::Cursor &Recordset::unreadCursor() const
{
    // Enough for calls that ask only about type, source, columns or index: it does not read a
    // table's keys. After close the set is gone, and each such call raises ObjectClosed.
    if (!c_ || !c_->set)
        throw dbError(err::ObjectClosed);
    return *c_;
}

bool Recordset::isOpen() const
{
    return c_ && c_->set;
}

void Recordset::close()
{
    if (!c_)
        return;
    // Cancelled first, because cancel needs the set to reach the connection. The rows themselves
    // live on as long as a clone still shares them.
    c_->cancel();
    c_->set.reset();
}

RecordsetType Recordset::type() const
{
    return unreadCursor().rows().type;
}

Database Recordset::database() const
{
    return Database(unreadCursor().rows().conn);
}

QString Recordset::name() const
{
    return unreadCursor().rows().source;
}

QList<Recordset> Database::openRecordsets() const
{
    QList<Recordset> out;
    if (!c_)
        return out;
    // The recordsets returned share the existing cursors, so moving or closing one does the same
    // to the program's own. Closed ones have no set and are left out.
    for (const std::shared_ptr<Cursor> &c : detail::liveCursors().alive())
        if (c->set && c->set->conn == c_)
            out.append(Recordset(c));
    return out;
}

bool Recordset::bof() const
{
    const Cursor &c = cursor();
    // An empty set is both at its beginning and at its end.
    return c.set->rows.empty() || c.at == Cursor::At::BeforeFirst;
}

bool Recordset::eof() const
{
    const Cursor &c = cursor();
    return c.set->rows.empty() || c.at == Cursor::At::AfterLast;
}

int Recordset::recordCount() const
{
    RowSet &s = cursor().rows();
    // A forward-only set can count only what has gone by: standing on the third row it answers 3.
    // The other kinds read all remaining rows to give the full count.
    if (s.type == RecordsetType::ForwardOnly)
        return int(s.nextSerial);
    s.fetchAll();
    return int(s.rows.size());
}

void Recordset::moveFirst()
{
    Cursor &c = cursor();
    c.leaveEdit();
    RowSet &s = c.rows();
    if (s.type == RecordsetType::ForwardOnly) {
        // Allowed only while the first row is still the current one; earlier rows are not kept, so
        // there is no way back.
        if (s.nextSerial > 1 || s.rows.empty())
            throw dbError(s.rows.empty() ? err::NoCurrentRecord : err::NotSupported);
        return;
    }
    if (s.rows.empty())
        throw dbError(err::NoCurrentRecord);
    c.placeAt(0);
}

void Recordset::moveLast()
{
    Cursor &c = cursor();
    c.leaveEdit();
    RowSet &s = c.rows();
    if (s.type == RecordsetType::ForwardOnly)
        throw dbError(err::NotSupported);
    // The last row is known only once the rest of the query has been read.
    s.fetchAll();
    if (s.rows.empty())
        throw dbError(err::NoCurrentRecord);
    c.placeAt(int(s.rows.size()) - 1);
}

void Recordset::moveNext()
{
    Cursor &c = cursor();
    c.leaveEdit();
    RowSet &s = c.rows();
    if (c.at == Cursor::At::AfterLast || s.rows.empty())
        throw dbError(err::NoCurrentRecord);
    if (s.type == RecordsetType::ForwardOnly) {
        if (s.fetchNext())
            c.placeAt(0);
        else
            c.at = Cursor::At::AfterLast;
        return;
    }
    if (c.at == Cursor::At::BeforeFirst) {
        c.placeAt(0);
        return;
    }
    const int i = s.find(c.serial, c.hint);
    // Suppose the rows have serials 4, 5 and 7 and the cursor stood on the erased 6: lowerBound
    // gives position 2, the row with serial 7, without skipping it.
    const int next = i >= 0 ? i + 1 : s.lowerBound(c.serial);  // after a deleted row: the one that followed it
    // Must come before placeAt; otherwise the end of the loaded batch would look like the end of
    // the recordset.
    s.fetchUpTo(next);
    c.placeAt(next);
}

void Recordset::movePrevious()
{
    Cursor &c = cursor();
    c.leaveEdit();
    RowSet &s = c.rows();
    if (s.type == RecordsetType::ForwardOnly)
        throw dbError(err::NotSupported);
    if (c.at == Cursor::At::BeforeFirst || s.rows.empty())
        throw dbError(err::NoCurrentRecord);
    if (c.at == Cursor::At::AfterLast) {
        c.placeAt(int(s.rows.size()) - 1);
        return;
    }
    const int i = s.find(c.serial, c.hint);
    // From the first row this gives -1, before the beginning. From an erased row, lowerBound is
    // the row after it, so one less is the row before it.
    c.placeAt((i >= 0 ? i : s.lowerBound(c.serial)) - 1);
}

int Recordset::absolutePosition() const
{
    Cursor &c = cursor();
    // Positions count from 0; -1 also comes back from find when the current row has been erased.
    if (c.at != Cursor::At::On || c.set->type == RecordsetType::ForwardOnly)
        return -1;
    return c.set->find(c.serial, c.hint);
}

void Recordset::setAbsolutePosition(int position)
{
    Cursor &c = cursor();
    c.leaveEdit();
    if (c.rows().type == RecordsetType::ForwardOnly)
        throw dbError(err::NotSupported);
    // Read ahead before the range check, which can only judge rows already in memory.
    c.rows().fetchUpTo(position);
    if (position < 0 || position >= int(c.rows().rows.size()))
        throw dbError(err::InvalidArgument);
    c.placeAt(position);
}

Bookmark Recordset::bookmark() const
{
    Cursor &c = cursor();
    if (c.rows().type == RecordsetType::ForwardOnly)
        throw dbError(err::NotSupported);
    c.currentIndex();
    return c.bookmarkOf(c.serial);
}

void Recordset::setBookmark(const Bookmark &bookmark)
{
    Cursor &c = cursor();
    // Serials are unique only within one set. A clone's bookmark is accepted because the set is
    // the same; one taken before a requery is refused.
    if (bookmark.set != c.set.get() || !bookmark.isValid())
        throw dbError(err::NotAValidBookmark);
    c.leaveEdit();
    const int i = c.set->find(bookmark.row, -1);
    if (i < 0)
        throw dbError(err::RecordDeleted);
    c.placeAt(i);
}

Bookmark Recordset::lastModified() const
{
    return cursor().lastModified;
}

Recordset Recordset::clone() const
{
    const Cursor &c = cursor();
    // Two cursors cannot share a forward-only set: each move replaces its only row, so one would
    // pull the row away from under the other.
    if (c.set->type == RecordsetType::ForwardOnly)
        throw dbError(err::NotSupported);
    auto copy = std::make_shared<Cursor>();
    // The rows are shared, so a row edited or deleted through one recordset shows in the other;
    // position and edit buffer are separate.
    copy->set = c.set;
    detail::liveCursors().add(copy);
    return Recordset(copy);
}

void Recordset::requery()
{
    Cursor &c = cursor();
    c.leaveEdit();
    // The new set is loaded completely before it takes the old one's place, so a failing query
    // leaves the present rows usable. Clones keep the old set.
    auto set = std::make_shared<RowSet>();
    set->conn = c.set->conn;
    set->type = c.set->type;
    set->source = c.set->source;
    set->params = c.set->params;
    set->index = c.set->index;
    // Carried over so that loadTableKeys reads the table in the order setIndex had chosen.
    set->indexColumns = c.set->indexColumns;
    set->batch = c.set->batch;
    set->load();
    if (set->keysPending)
        set->loadTableKeys();
    c.set = std::move(set);
    // The old bookmark points into the set just given up and would be refused anyway.
    c.lastModified = Bookmark();
    c.start();
}

int Recordset::fieldCount() const
{
    return int(unreadCursor().rows().columns.size());
}

QList<FieldInfo> Recordset::fields() const
{
    QList<FieldInfo> out;
    for (const detail::Column &col : unreadCursor().rows().columns)
        out.append(col.info);
    return out;
}

int Recordset::fieldIndex(const QString &name) const
{
    // A plain name wins, and among equal names the first column; the later ones are reached by the
    // table-qualified form below.
    const auto &cols = unreadCursor().rows().columns;
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).info.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    const int dot = int(name.indexOf(QLatin1Char('.')));
    if (dot > 0) {
        // Clients.Name and [Clients].[Name] both look for the source table and source field, so a
        // column is found this way even under an alias.
        const QString table = detail::unbracket(name.left(dot));
        const QString field = detail::unbracket(name.mid(dot + 1));
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).info.sourceTable.compare(table, Qt::CaseInsensitive) == 0 &&
                cols.at(i).info.sourceField.compare(field, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

Field Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw dbError(err::ItemNotFound, QString::number(index));
    cursor();  // a field's value is the current row's
    return Field(c_, index);
}

Field Recordset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw dbError(err::ItemNotFound, name);
    cursor();
    return Field(c_, i);
}

Variant Recordset::valueAt(int position, int column) const
{
    RowSet &s = cursor().rows();
    // Reads any position without moving the cursor. The value is the row's own, not one waiting in
    // the edit buffer.
    s.fetchUpTo(position);
    if (position < 0 || position >= int(s.rows.size()) || column < 0 || column >= s.columns.size())
        throw dbError(err::InvalidArgument);
    detail::Row &row = s.rows[size_t(position)];
    s.ensureValues(row);
    return row.values.at(column);
}

bool Recordset::findFirst(const QString &criteria)
{
    // Cursor::find walks only the rows in memory, so the rest has to be read first.
    cursor().rows().fetchAll();
    return cursor().find(criteria, 0, 1);
}

bool Recordset::findLast(const QString &criteria)
{
    // recordCount reads the remaining rows as a side effect, so the search starts from the true
    // last row.
    return cursor().find(criteria, recordCount() - 1, -1);
}

bool Recordset::findNext(const QString &criteria)
{
    Cursor &c = cursor();
    c.rows().fetchAll();
    int start = 0;
    if (c.at == Cursor::At::AfterLast)
        start = int(c.rows().rows.size());
    else if (c.at == Cursor::At::On) {
        const int i = c.set->find(c.serial, c.hint);
        // After an erased row the search begins with the row that took its place, which has not
        // been tested yet.
        start = i >= 0 ? i + 1 : c.set->lowerBound(c.serial);
    }
    return c.find(criteria, start, 1);
}

bool Recordset::findPrevious(const QString &criteria)
{
    Cursor &c = cursor();
    c.rows().fetchAll();
    int start = -1;
    if (c.at == Cursor::At::AfterLast)
        start = int(c.rows().rows.size()) - 1;
    else if (c.at == Cursor::At::On) {
        const int i = c.set->find(c.serial, c.hint);
        // One before the current row, or one before the place where an erased row stood.
        start = (i >= 0 ? i : c.set->lowerBound(c.serial)) - 1;
    }
    return c.find(criteria, start, -1);
}

bool Recordset::noMatch() const
{
    return cursor().noMatch;
}

void Recordset::setIndex(const QString &name)
{
    Cursor &c = unreadCursor();  // the keys are read below, in the index's order
    RowSet &s = c.rows();
    if (s.type != RecordsetType::Table)
        throw dbError(err::NotSupported);
    c.leaveEdit();
    detail::Connection &conn = *s.conn;
    const auto &info = s.tables.first().info;
    QStringList columns;
    // An index of the table under "<table>_<name>" or under the name itself.
    {
        detail::Statement list(conn,
                               QStringLiteral("PRAGMA index_list(") + sqlIdentifier(info->name) + QLatin1Char(')'));
        QString found;
        // For table Clients and name ByCity, an index Clients_ByCity is preferred to one called
        // just ByCity, whichever the engine lists first.
        const QString prefixed = info->name + QLatin1Char('_') + name;
        while (detail::step(conn, list.get())) {
            const QString stored =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 1)));
            const bool primary = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 3)), "pk") == 0;
            if (stored.compare(prefixed, Qt::CaseInsensitive) == 0)
                found = stored;
            else if (found.isEmpty() &&
                     (stored.compare(name, Qt::CaseInsensitive) == 0 ||
                      (primary && name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0)))
                found = stored;
        }
        if (!found.isEmpty()) {
            detail::Statement cols(conn,
                                   QStringLiteral("PRAGMA index_info(") + sqlIdentifier(found) + QLatin1Char(')'));
            while (detail::step(conn, cols.get()))
                columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols.get(), 2))));
        }
    }
    // A key that is the row id itself has no entry in the index list, so its column is taken
    // directly.
    if (columns.isEmpty() && name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0 &&
        !info->rowidAlias.isEmpty())
        columns.append(info->rowidAlias);
    // As a last resort a field's name is accepted, and the table is then ordered by that column.
    if (columns.isEmpty())
        for (const FieldInfo &f : info->fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                columns.append(f.name);
    if (columns.isEmpty())
        throw dbError(err::NotAnIndex, name);
    // Assigned only after columns were found, so an unknown name leaves the earlier index in
    // force.
    s.index = name;
    s.indexColumns = columns;
    s.loadTableKeys();
    // The placing left over from opening is done right here; otherwise the next cursor() call
    // would move back to the first row.
    c.placeWhenKeysRead = false;
    c.placeAt(s.rows.empty() ? 1 : 0);
}

QString Recordset::index() const
{
    return unreadCursor().rows().index;
}

bool Recordset::seek(const QString &comparison, const QList<Variant> &keys)
{
    Cursor &c = cursor();
    RowSet &s = c.rows();
    if (s.type != RecordsetType::Table)
        throw dbError(err::NotSupported);
    if (s.indexColumns.isEmpty())
        throw dbError(err::NoCurrentIndex);
    const QString op = comparison.trimmed();
    static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                    QStringLiteral("<="), QStringLiteral("<")};
    // Fewer keys than index columns are allowed: with an index on City and Name, one key compares
    // City alone. Surplus keys are ignored.
    const int n = int(std::min(keys.size(), s.indexColumns.size()));
    if (!ops.contains(op) || n == 0)
        throw dbError(err::InvalidArgument);
    c.leaveEdit();
    QStringList cols, marks, order;
    for (int i = 0; i < n; ++i) {
        cols.append(sqlIdentifier(s.indexColumns.at(i)));
        marks.append(QStringLiteral("?"));
    }
    // For < and <= the nearest row below is wanted. Among 10, 20 and 30, seeking < 25 sorts
    // downwards and LIMIT 1 takes 20; sorted upwards it would take 10.
    const bool backwards = op.startsWith(QLatin1Char('<'));
    for (const QString &col : std::as_const(s.indexColumns))
        order.append(sqlIdentifier(col) + (backwards ? QStringLiteral(" DESC") : QString()));
    order.append(backwards ? QStringLiteral("_rowid_ DESC") : QStringLiteral("_rowid_"));
    // Several keys with an inequality are compared as a row value, such as (City,Name) >= (?,?),
    // which weighs the columns in turn as the index sorts them. Testing each column separately
    // would miss rows with a greater City but a smaller Name.
    QString where;
    if (op == QLatin1String("=")) {
        QStringList parts;
        for (const QString &col : std::as_const(cols))
            parts.append(col + QStringLiteral(" = ?"));
        where = parts.join(QStringLiteral(" AND "));
    } else if (n == 1) {
        where = cols.first() + QLatin1Char(' ') + op + QStringLiteral(" ?");
    } else {
        where = QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(") ") + op + QStringLiteral(" (") +
                marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sqlite3_stmt *st =
        s.conn->cached(QStringLiteral("SELECT _rowid_ FROM ") + sqlIdentifier(s.tables.first().info->name) +
                       QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(',')) +
                       QStringLiteral(" LIMIT 1"));
    for (int i = 0; i < n; ++i)
        detail::bindValue(st, i + 1, keys.at(i));
    const bool found = detail::step(*s.conn, st);
    // Read before the reset, which discards the statement's current row.
    const qint64 rowid = found ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_reset(st);
    if (found) {
        // The engine searches the table as it is now, while the set has the keys read earlier. A
        // row another program added since then is found but has no position, and counts as no
        // match.
        if (const int i = s.positionOfRowid(rowid); i >= 0) {
            c.placeAt(i);
            c.noMatch = false;
            return true;
        }
    }
    c.noMatch = true;
    return false;
}

void Recordset::addNew()
{
    cursor().rows().fetchAll();  // a new row joins the end of all the rows
    cursor().addNew();
}

void Recordset::edit()
{
    Cursor &c = cursor();
    c.edit(c.rows().conn->busyTimeoutMs);
}

bool Recordset::tryEdit(int timeoutMs)
{
    try {
        cursor().edit(timeoutMs);
        return true;
    } catch (const Error &e) {
        // Only a lock held by someone else becomes false; a deleted row or a read-only recordset
        // still raises its error.
        if (e.number() == err::Locked)
            return false;
        throw;
    }
}

void Recordset::update()
{
    cursor().update();
}

void Recordset::cancelUpdate()
{
    cursor().cancel();
}

void Recordset::deleteRecord()
{
    cursor().remove();
}

EditMode Recordset::editMode() const
{
    // Asks without raising ObjectClosed: on a closed recordset the answer is None, because close
    // cancels the edit.
    return c_ ? c_->mode : EditMode::None;
}

bool Recordset::updatable() const
{
    return cursor().rows().writable();
}

}  // namespace platform::db
