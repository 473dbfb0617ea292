#pragma once
// Internals of recordsets, shared with the data source (which restores them when a save fails).
// Not for use outside platform/db.

#include "platform/db/connection_p.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace platform::db::detail {

struct Column {
    FieldInfo info;
    int table = -1;  // keyed table the value is written to; -1 when it cannot be written
    bool typed = false;
};

struct KeyedTable {
    std::shared_ptr<TableInfo> info;
    int keyColumn = -1;  // result column holding the key; -1: the row's hidden key
};

struct Row {
    qint64 serial = 0;
    qint64 rowid = 0;
    QList<Variant> values;  // empty until read (table recordsets read rows as they move)
};

struct RowSet {
    std::shared_ptr<Connection> conn;
    RecordsetType type = RecordsetType::Dynaset;
    QString source;
    QList<Variant> params;
    QList<Column> columns;
    QList<KeyedTable> tables;
    std::vector<Row> rows;  // in order of serial
    qint64 nextSerial = 0;
    // table recordsets: the keys are read at the first use, or by setIndex in its order
    QString index;
    QStringList indexColumns;
    bool keysPending = false;
    std::unordered_map<qint64, qint64> serialOfRowid;  // filled at the first seek
    bool rowidsMapped = false;
    // forward-only recordsets: the statement still running
    sqlite3_stmt *pending = nullptr;
    int hiddenOffset = 0;
    // Rows read as they are needed (a grid's data source): the first `batch` rows at open, the
    // rest by running `readSql` again and passing over the `consumed` rows read before, so that
    // no statement (and no read lock) stays open between reads. `complete` once all are read.
    int batch = 0;
    bool complete = true;
    qint64 consumed = 0;
    QString readSql;

    ~RowSet();

    int find(qint64 serial, int hint) const
    {
        if (hint >= 0 && hint < int(rows.size()) && rows[size_t(hint)].serial == serial)
            return hint;
        const int i = lowerBound(serial);
        return i < int(rows.size()) && rows[size_t(i)].serial == serial ? i : -1;
    }
    int lowerBound(qint64 serial) const
    {
        auto it =
            std::lower_bound(rows.begin(), rows.end(), serial, [](const Row &r, qint64 s) { return r.serial < s; });
        return int(it - rows.begin());
    }
    bool writable() const
    {
        return (type == RecordsetType::Dynaset || type == RecordsetType::Table) && !conn->readOnly && !tables.isEmpty();
    }
    qint64 keyOf(const Row &row, int table) const
    {
        const int k = tables.at(table).keyColumn;
        return k >= 0 ? row.values.at(k).toInt() : row.rowid;
    }
    QString tableName(int table) const { return tables.at(table).info->name; }
    // Position of the row with this row id, -1 when the recordset does not hold it.
    int positionOfRowid(qint64 rowid)
    {
        if (!rowidsMapped) {
            serialOfRowid.clear();
            serialOfRowid.reserve(rows.size());
            for (const Row &r : rows)
                serialOfRowid.emplace(r.rowid, r.serial);
            rowidsMapped = true;
        }
        const auto it = serialOfRowid.find(rowid);
        return it == serialOfRowid.end() ? -1 : find(it->second, -1);
    }
    // A row that joins the end of the recordset.
    void append(Row row)
    {
        if (rowidsMapped)
            serialOfRowid[row.rowid] = row.serial;
        rows.push_back(std::move(row));
    }

    struct Batch {
        std::vector<Row> rows;
        bool last = true;
    };
    void load();
    Row readRow(sqlite3_stmt *s);
    // Runs the query again past the rows read before; false when none are left to read.
    bool restReach(Statement &st);
    // The next rows of the query (at most `count`, one more when there are more), not yet added.
    Batch readMore(int count);
    // Whether rows can be held by their key alone, their values read from their table when first
    // asked for: a recordset over one keyed table whose every column is that table's.
    bool keysSuffice() const;
    // The rest of the query's rows by their keys only (see keysSuffice), not yet added: a view
    // that moves to the last of many rows reads only the values it shows.
    Batch readRestAsKeys();
    void append(Batch &&more);
    void fetchUpTo(int index)
    {
        while (!complete && index >= int(rows.size()))
            append(readMore(std::max(batch, 64)));
    }
    void fetchAll()
    {
        // In one read: each read runs the query again and passes over the rows read before.
        if (!complete)
            append(readMore(std::numeric_limits<int>::max()));
    }
    void loadTableKeys();
    void ensureValues(Row &row);
    bool refresh(Row &row, qint64 rowid);
    bool fetchNext();
};

struct Cursor {
    enum class At { BeforeFirst, On, AfterLast };

    std::shared_ptr<RowSet> set;
    At at = At::BeforeFirst;
    qint64 serial = -1;
    int hint = 0;
    EditMode mode = EditMode::None;
    QList<Variant> buffer;
    QList<bool> changed;
    qint64 addRowid = -1;
    bool ownTransaction = false;
    bool noMatch = false;
    bool placeWhenKeysRead = false;  // a table recordset not used yet: on its first row once read
    Bookmark lastModified;

    ~Cursor() { cancel(); }  // a recordset dropped during an edit lets the lock go

    RowSet &rows() const
    {
        if (!set)
            throw dbError(err::ObjectClosed);
        return *set;
    }
    int currentIndex()
    {
        RowSet &s = rows();
        if (at != At::On)
            throw dbError(err::NoCurrentRecord);
        const int i = s.find(serial, hint);
        if (i < 0)
            throw dbError(err::RecordDeleted);
        hint = i;
        return i;
    }
    // On the first row (after the last for no rows); a table recordset whose keys are not read
    // yet gets there once they are.
    void start()
    {
        placeWhenKeysRead = set->keysPending;
        if (!placeWhenKeysRead)
            placeAt(set->rows.empty() ? 1 : 0);
    }
    void placeAt(int index)
    {
        RowSet &s = rows();
        if (index < 0) {
            at = At::BeforeFirst;
        } else if (index >= int(s.rows.size())) {
            at = At::AfterLast;
        } else {
            at = At::On;
            serial = s.rows[size_t(index)].serial;
            hint = index;
        }
    }
    Bookmark bookmarkOf(qint64 rowSerial) const { return Bookmark{rowSerial, set.get()}; }

    void beginWrite(int timeoutMs)
    {
        Connection &c = *rows().conn;
        c.ensureOpen();
        ownTransaction = !c.inTransaction();
        if (!ownTransaction) {
            c.joinWrite();
            return;
        }
        c.beginWrite(timeoutMs);
        c.engine->editOwner = &c;
    }
    void endWrite(bool commit)
    {
        if (!ownTransaction)
            return;
        ownTransaction = false;
        Connection &c = *rows().conn;
        if (c.engine && c.engine->editOwner == &c)
            c.engine->editOwner = nullptr;
        if (commit)
            c.commit();
        else
            c.rollback();
    }
    void leaveEdit()
    {
        if (mode != EditMode::None)
            cancel();
    }
    void requireWritable() const
    {
        if (!rows().writable())
            throw dbError(err::ReadOnly);
    }
    void requireSingleTable() const
    {
        requireWritable();
        if (rows().tables.size() != 1)
            throw dbError(err::ReadOnly);
    }

    void edit(int timeoutMs);
    void update();
    void cancel() noexcept;
    void addNew();
    void remove();
    Variant value(int column);
    void setValue(int column, const Variant &v);
    bool find(const QString &criteria, int start, int step);
};

}  // namespace platform::db::detail
