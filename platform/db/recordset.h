#pragma once
// Recordsets: the rows of a table or a query, with a current row.
//
// - Snapshot: a read-only copy of the rows, read at open; holds no lock afterwards.
// - Dynaset: the rows of a query, read at open, written back to their tables by the row's key.
//   Columns that come straight from a table whose key the query reaches are updatable; computed
//   columns, and queries with DISTINCT, GROUP BY or UNION, are not.
// - Table: one table in the order of an index (setIndex), with seek; values are read as the
//   recordset moves.
// - ForwardOnly: a read-only pass from the first row to the last, each row read as it moves.
//
// A snapshot or dynaset opened with `firstRows` (a grid's rows) reads only those rows at open and
// the others as they are reached (a move, a position, a value by position); recordCount, moveLast,
// the finds and addNew read all of them first. Each read runs the query again and holds no lock
// afterwards; rows that other programs add or delete meanwhile may shift what later reads give.
//
// Editing: Edit takes the database's write lock and re-reads the row, so the edit starts from what
// is stored now; Update writes the changed fields and releases the lock; CancelUpdate releases it.
// AddNew inserts the row at once (so its counter is known) inside the lock, and Update completes
// it: nobody sees a half-made row. Inside a Transaction the lock is the transaction's.
// New rows join the end of the recordset; the current row stays where it was (LastModified names
// the new one). Moving or closing during an edit cancels it.

#include "platform/base/variant.h"
#include "platform/db/types.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform::db {

namespace detail {
struct Connection;
struct Cursor;
}  // namespace detail

class Database;

// A field of a recordset: its description, and its value on the current row (or in the edit
// buffer while editing).
class Field {
public:
    const FieldInfo &info() const;
    QString name() const { return info().name; }
    FieldType type() const { return info().type; }
    int size() const { return info().size; }
    int attributes() const { return info().attributes; }
    Variant value() const;
    void setValue(const Variant &value) const;

private:
    Field(std::shared_ptr<detail::Cursor> c, int index) : c_(std::move(c)), index_(index) {}
    std::shared_ptr<detail::Cursor> c_;
    int index_;
    friend class Recordset;
};

class Recordset {
public:
    Recordset() = default;  // not open

    bool isOpen() const;
    void close();
    RecordsetType type() const;
    Database database() const;
    QString name() const;  // the table name or statement it was opened on

    // Position. BOF and EOF are both true for an empty recordset. Moves past either end, and
    // moves in an empty recordset, raise err::NoCurrentRecord, as the run time's did.
    bool bof() const;
    bool eof() const;
    int recordCount() const;  // exact; for ForwardOnly the rows passed so far
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const;  // 0-based; -1 without a current row
    void setAbsolutePosition(int position);
    Bookmark bookmark() const;
    void setBookmark(const Bookmark &bookmark);
    Bookmark lastModified() const;  // the row last added or changed through this recordset
    // Another recordset over the same rows, with a position of its own and no current row yet;
    // bookmarks are shared.
    Recordset clone() const;
    // Runs the query again (bookmarks of the old rows are no longer valid).
    void requery();

    // Fields; names are compared without regard to case, and "TABLE.FIELD" finds a field by the
    // table it comes from. An unknown name raises err::ItemNotFound.
    int fieldCount() const;
    QList<FieldInfo> fields() const;
    int fieldIndex(const QString &name) const;  // -1 when there is none
    Field field(int index) const;
    Field field(const QString &name) const;
    Variant value(const QString &name) const { return field(name).value(); }
    void setValue(const QString &name, const Variant &value) { field(name).setValue(value); }
    // The stored value of a row by position, without moving.
    Variant valueAt(int position, int column) const;

    // Finds the first (next, last, previous) row for which the SQL condition over the fields
    // holds ("AGM = 12 AND SURNAME LIKE 'Π%'"). Returns false, and noMatch() is true, when no row
    // does; the position then stays where it was.
    bool findFirst(const QString &criteria);
    bool findNext(const QString &criteria);
    bool findLast(const QString &criteria);
    bool findPrevious(const QString &criteria);
    bool noMatch() const;

    // Table recordsets: the index that orders the rows. A name is looked for as an index of the
    // table, then "PrimaryKey" as the table's key, then as a field of that name.
    // Raises err::NotAnIndex.
    void setIndex(const QString &name);
    QString index() const;
    // Moves to the first row (in index order) whose key compares with `keys` by "=", ">=", ">",
    // or, searching backwards, "<=", "<". Fewer keys than index fields match a prefix.
    bool seek(const QString &comparison, const QList<Variant> &keys);

    // Editing (see above). Edit raises err::Locked when the lock does not come within the busy
    // timeout; tryEdit waits at most `timeoutMs` and returns false instead.
    void addNew();
    void edit();
    bool tryEdit(int timeoutMs);
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const;
    bool updatable() const;

private:
    Recordset(std::shared_ptr<detail::Connection> c, const QString &source, RecordsetType type,
              const QList<Variant> &params, int firstRows);
    explicit Recordset(std::shared_ptr<detail::Cursor> c) : c_(std::move(c)) {}
    friend class DataSource;
    detail::Cursor &cursor() const;  // with the keys of a table recordset read
    detail::Cursor &unreadCursor() const;
    std::shared_ptr<detail::Cursor> c_;
    friend class Database;
};

}  // namespace platform::db
