/*
 * Shows the rows of a recordset under one numbering, the stored rows read so far followed by the
 * pending new ones, with the buffered edits laid over them. refresh() opens the database and the
 * recordset, later reads append to the same row set, and save() writes the buffer through a clone
 * of the recordset in one transaction. A stored row's number is both its index in the row set and
 * the key of its edits in changes_, so a removal has to renumber the edits. Changes to the rows
 * are announced before and after they happen, and the table model turns each such pair of signals
 * into the begin and end calls that Qt's views need.
 */
#include "platform/db/data_source.h"

#include "platform/db/errors.h"
#include "platform/db/recordset_p.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <exception>
#include <limits>

namespace platform::db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource() = default;

// Rows and pending edits belong to the old file, so an open database is closed and its edits
// dropped before the path changes. The new file is opened by the next refresh(), not here.
void DataSource::setDatabaseName(const QString &path)
{
    if (path == databaseName_)
        return;
    if (db_.isOpen())
        close();
    databaseName_ = path;
}

void DataSource::refresh()
{
    if (databaseName_.isEmpty() || recordSource_.isEmpty())
        throw dbError(err::InvalidArgument);
    // Goes out before the first change, and reset follows on success and on failure alike, so a
    // model that began a reset also ends it.
    emit aboutToReset();
    changes_.clear();
    added_.clear();
    rs_.close();
    current_ = -1;
    try {
        // An open handle is used again, so opener_ and readOnly_ count only when the database is
        // opened afresh.
        if (!db_.isOpen())
            db_ = opener_ ? opener_(databaseName_, false, readOnly_) : Database::open(databaseName_, false, readOnly_);
        rs_ = db_.openRecordset(recordSource_, type_, parameters_, kFetchRows);
    } catch (...) {
        // A blank recordset takes the place of one that failed to open, so the views find no rows
        // when they read again after the reset.
        rs_ = Recordset();
        emit reset();
        throw;
    }
    // One batch is enough to tell whether there is a first row, even if more rows are still
    // unread.
    current_ = rowCount() > 0 ? 0 : -1;
    syncRecordset();
    emit reset();
    emit repositioned();
}

void DataSource::close()
{
    emit aboutToReset();
    changes_.clear();
    added_.clear();
    rs_.close();
    rs_ = Recordset();
    db_.close();
    db_ = Database();
    current_ = -1;
    emit reset();
}

void DataSource::requireOpen() const
{
    if (!rs_.isOpen())
        throw dbError(err::ObjectClosed);
}

// The number of rows read so far, not of the whole result. It is also the border between the two
// kinds of row: with 256 stored rows read, row 255 is the last stored one and row 257 is
// added_[1].
int DataSource::storedCount() const
{
    return rs_.isOpen() ? int(rs_.cursor().rows().rows.size()) : 0;
}

bool DataSource::canFetchMore() const
{
    return rs_.isOpen() && !rs_.cursor().rows().complete;
}

void DataSource::fetchBatch(int count, bool keysOnly)
{
    if (changing_)
        return;
    // Cleared again when the scope ends, also when the read below throws.
    const QScopedValueRollback<bool> busy(changing_, true);
    detail::RowSet &set = rs_.cursor().rows();
    // The rows are read before anything is announced, because the signal needs their number and a
    // failed read must not leave an insertion half signalled.
    detail::RowSet::Batch more = keysOnly ? set.readRestAsKeys() : set.readMore(count);
    const int first = storedCount();
    const int n = int(more.rows.size());
    // Rows are only read while no new row is pending (addRow reads them all first), so they go
    // after the stored ones at the end.
    if (n > 0)
        emit rowsAboutToBeInserted(first, first + n - 1);
    // An empty batch is appended too but not announced: with 256 rows and n = 0 the range would
    // run from 256 to 255.
    set.append(std::move(more));
    if (n > 0)
        emit rowsInserted(first, first + n - 1);
}

void DataSource::fetchMore(int rows)
{
    if (canFetchMore())
        fetchBatch(std::max(rows, 1));
}

// Reads whole batches until the row exists or the result ends: with 256 rows read, row 600 takes
// two more batches and leaves 768. The test of changing_ also ends the loop, since fetchBatch()
// then returns at once and the count would never grow.
void DataSource::fetchUpTo(int row)
{
    while (canFetchMore() && !changing_ && row >= storedCount())
        fetchBatch(kFetchRows);
}

void DataSource::fetchAll()
{
    // The rest in one read: each read runs the query again and passes over the rows read before.
    if (canFetchMore())
        fetchBatch(std::numeric_limits<int>::max());
}

// The rest of the rows must be counted first, or rowCount() - 1 would be the last row read and not
// the last of the result. Without rows the target is -1, and setCurrentRow() leaves everything as
// it is.
void DataSource::moveLast()
{
    if (canFetchMore()) {
        if (rs_.cursor().rows().keysSuffice())
            fetchBatch(0, true);
        else
            fetchAll();
    }
    setCurrentRow(rowCount() - 1);
}

int DataSource::rowCount() const
{
    return rs_.isOpen() ? storedCount() + int(added_.size()) : 0;
}

int DataSource::columnCount() const
{
    return rs_.isOpen() ? rs_.fieldCount() : 0;
}

QList<FieldInfo> DataSource::fields() const
{
    return rs_.isOpen() ? rs_.fields() : QList<FieldInfo>();
}

int DataSource::fieldIndex(const QString &name) const
{
    return rs_.isOpen() ? rs_.fieldIndex(name) : -1;
}

bool DataSource::isColumnEditable(int column) const
{
    // The column's range is tested before field() is asked for its attributes, so a column of -1
    // gives false and no error.
    if (readOnly_ || !rs_.isOpen() || !rs_.updatable() || column < 0 || column >= columnCount())
        return false;
    const int a = rs_.field(column).attributes();
    return (a & Updatable) && !(a & AutoIncrement);
}

// The recordset knows the stored rows only. On a pending new row, or without rows, it keeps the
// position it had.
void DataSource::syncRecordset()
{
    if (current_ >= 0 && current_ < storedCount())
        rs_.setAbsolutePosition(current_);
}

// Rows are read before the number is clamped: with 256 of 300 rows read, a move to row 280 would
// otherwise stop at 255. A move to the row that is current already emits nothing.
void DataSource::setCurrentRow(int row)
{
    fetchUpTo(row);
    const int n = rowCount();
    if (n == 0)
        return;
    row = std::clamp(row, 0, n - 1);  // moving past either end stays on the first or last row
    if (row == current_)
        return;
    current_ = row;
    syncRecordset();
    emit repositioned();
}

// Looks in the pending rows, then in the buffered edits, then in the recordset, so a reader sees
// an unsaved edit in place of the stored value.
Variant DataSource::value(int row, int column) const
{
    requireOpen();
    const int stored = storedCount();
    if (row >= stored) {
        if (row - stored >= added_.size() || column < 0 || column >= columnCount())
            throw dbError(err::InvalidArgument);
        return added_.at(row - stored).at(column);
    }
    const auto r = changes_.constFind(row);
    if (r != changes_.constEnd()) {
        const auto c = r->constFind(column);
        if (c != r->constEnd())
            return *c;
    }
    return rs_.valueAt(row, column);
}

Variant DataSource::value(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw dbError(err::ItemNotFound, field);
    return value(row, c);
}

void DataSource::setValue(int row, int column, const Variant &value)
{
    requireOpen();
    if (!isColumnEditable(column))
        throw dbError(readOnly_ ? err::ReadOnly : err::FieldNotUpdatable,
                      column >= 0 && column < columnCount() ? rs_.field(column).name() : QString());
    if (row < 0 || row >= rowCount())
        throw dbError(err::InvalidArgument);
    // Converted before the buffer is touched, so a value that does not fit the column raises an
    // error and leaves the earlier edit in place. It also makes the comparison with the stored
    // value one of like with like.
    const Variant v = detail::normalize(value, rs_.field(column).info());
    const int stored = storedCount();
    if (row >= stored) {
        added_[row - stored][column] = v;
    } else if (v == rs_.valueAt(row, column) && v.type() == rs_.valueAt(row, column).type()) {
        // The stored value was entered again, so the edit is taken back. A row left without edits
        // must leave changes_ as well, because isModified() only asks whether changes_ is empty.
        auto r = changes_.find(row);
        if (r != changes_.end()) {
            r->remove(column);
            if (r->isEmpty())
                changes_.erase(r);
        }
    } else {
        changes_[row][column] = v;
    }
    emit valueChanged(row, column);
}

void DataSource::setValue(int row, const QString &field, const Variant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw dbError(err::ItemNotFound, field);
    setValue(row, c, value);
}

int DataSource::addRow()
{
    requireOpen();
    // A row set over several tables takes no new rows, as there is no single table for them to go
    // into.
    if (readOnly_ || !rs_.updatable() || rs_.cursor().rows().tables.size() != 1)
        throw dbError(err::ReadOnly);
    fetchAll();  // a new row comes after all the stored ones
    // Set only after fetchAll(), which would read nothing while it is true.
    const QScopedValueRollback<bool> busy(changing_, true);
    const int row = rowCount();
    emit rowsAboutToBeInserted(row, row);
    added_.append(QList<Variant>(columnCount(), Variant::null()));
    emit rowsInserted(row, row);
    return row;
}

// A pending row only leaves the buffer. A stored row is deleted in the database first, and the
// views hear of it once that is settled.
void DataSource::removeRow(int row)
{
    requireOpen();
    if (row < 0 || row >= rowCount())
        throw dbError(err::InvalidArgument);
    QScopedValueRollback<bool> busy(changing_, true);
    const int stored = storedCount();
    if (row >= stored) {
        emit rowsAboutToBeRemoved(row, row);
        added_.removeAt(row - stored);
    } else {
        if (readOnly_)
            throw dbError(err::ReadOnly);
        // The clone works on the same row set but has a position of its own, so the current row of
        // rs_ does not move.
        Recordset writer = rs_.clone();
        writer.setAbsolutePosition(row);
        detail::RowSet &set = writer.cursor().rows();
        const std::vector<detail::Row> before = set.rows;  // values are shared, not copied
        bool gone = false;
        std::exception_ptr failure;
        try {
            Transaction t(db_);  // the lock first, so that a refusal changes nothing here
            writer.deleteRecord();
            t.commit();
            // Reached only after the commit, so a commit that fails counts as a refused delete.
            gone = true;
        } catch (const Error &e) {
            failure = std::current_exception();
            // another program deleted it already: it has left the rows in memory too
            gone = e.number() == err::RecordDeleted && set.rows.size() < before.size();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!gone) {
            // Nothing changed: the rows and every pending edit stay as they were.
            set.rows = before;
            std::rethrow_exception(failure);
        }
        // The row leaves the views only now, and only it: the edits of the other rows stay.
        std::vector<detail::Row> after = std::move(set.rows);
        // The deleted row is put back while the signal goes out, because a model must announce a
        // removal before its row count changes and a view may still read the row at that moment.
        set.rows = before;
        emit rowsAboutToBeRemoved(row, row);
        set.rows = std::move(after);
        // Edits are kept by row number, so those below the removed row move up by one: after
        // removing row 3, the edits of rows 2, 3 and 5 become those of rows 2 and 4.
        QHash<int, QHash<int, Variant>> shifted;
        for (auto it = changes_.constBegin(); it != changes_.constEnd(); ++it)
            if (it.key() != row)
                shifted.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
        changes_ = shifted;
        // A row that another program deleted leaves the views in the same way, and only then does
        // the caller get the error.
        if (failure) {
            finishRemoval(row);
            std::rethrow_exception(failure);
        }
    }
    finishRemoval(row);
}

// Ends the removal for the views and keeps the current row on the same record where it can. With
// row 5 current, removing row 3 makes it 4; removing row 5 itself keeps the number 5, now the next
// record, or falls back to the new last row.
void DataSource::finishRemoval(int row)
{
    emit rowsRemoved(row, row);
    const int n = rowCount();
    const int before = current_;
    current_ = n == 0 ? -1 : std::min(current_ > row ? current_ - 1 : current_, n - 1);
    syncRecordset();
    // The number can stay the same while the record under it is another one, so removing the
    // current row is announced too.
    if (current_ != before || before == row)
        emit repositioned();
}

bool DataSource::isRowModified(int row) const
{
    return changes_.contains(row) || row >= storedCount();
}

void DataSource::save()
{
    requireOpen();
    if (!isModified())
        return;
    Recordset writer = rs_.clone();
    detail::RowSet &set = writer.cursor().rows();
    const std::vector<detail::Row> before = set.rows;  // values are shared, not copied
    const int stored = storedCount();
    QList<int> rows = changes_.keys();
    // A hash gives its keys in no fixed order; sorted, the writes follow the order of the rows.
    std::sort(rows.begin(), rows.end());
    try {
        Transaction t(db_);
        for (int row : std::as_const(rows)) {
            writer.setAbsolutePosition(row);
            writer.edit();
            const auto &cols = changes_.value(row);
            for (auto it = cols.constBegin(); it != cols.constEnd(); ++it)
                writer.field(it.key()).setValue(it.value());
            writer.update();
        }
        for (const QList<Variant> &values : std::as_const(added_)) {
            writer.addNew();
            // Only the values that were given are set; the other fields stay as addNew() leaves
            // them.
            for (int c = 0; c < values.size(); ++c)
                if (!values.at(c).isNull())
                    writer.field(c).setValue(values.at(c));
            writer.update();
        }
        t.commit();
    } catch (...) {
        set.rows = before;  // the database kept nothing of this save; neither do the rows
        throw;
    }
    const int added = int(added_.size());
    // The buffer is emptied only after the commit, so a failed save can simply be tried again.
    changes_.clear();
    added_.clear();
    // All columns are announced, not just the edited ones, because a stored row can hold values
    // that were never typed, such as the counter of a new row.
    for (int row : std::as_const(rows))
        for (int c = 0; c < columnCount(); ++c)
            emit valueChanged(row, c);
    // New rows keep their numbers: with 10 stored rows and 2 pending ones, rows 10 and 11 are now
    // stored, so no insertion is signalled.
    for (int row = stored; row < stored + added; ++row)
        for (int c = 0; c < columnCount(); ++c)
            emit valueChanged(row, c);
}

void DataSource::revert()
{
    if (!isModified())
        return;
    emit aboutToReset();
    changes_.clear();
    added_.clear();
    const int n = rowCount();
    // The current row was a pending one that is gone now, so the last stored row takes over, or -1
    // when there is none.
    if (current_ >= n)
        current_ = n - 1;
    emit reset();
    syncRecordset();
    emit repositioned();
}

// ---- DataTableModel ----

DataTableModel::DataTableModel(DataSource *source, QObject *parent) : QAbstractTableModel(parent), source_(source)
{
    // The model is the context of each connection, so they end with it. It does not own the
    // source, which must outlive it.
    connect(source, &DataSource::aboutToReset, this, [this] { beginResetModel(); });
    connect(source, &DataSource::reset, this, [this] { endResetModel(); });
    connect(source, &DataSource::valueChanged, this, [this](int row, int column) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    });
    connect(source, &DataSource::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(source, &DataSource::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &DataSource::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(source, &DataSource::rowsRemoved, this, [this] { endRemoveRows(); });
}

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows; the same test guards the
    // other calls that take a parent.
    return parent.isValid() ? 0 : source_->rowCount();
}

bool DataTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && source_->canFetchMore();
}

void DataTableModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        source_->fetchMore(DataSource::kFetchRows);
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : source_->columnCount();
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    Variant v;
    try {
        v = source_->value(index.row(), index.column());
    } catch (const Error &) {
        return QVariant();  // a row held by its key that another program deleted meanwhile shows empty
    }
    return role == Qt::DisplayRole ? QVariant(v.toString()) : v.toQVariant();
}

// An error raised by setValue() ends here as false, with its text kept for lastError(). A
// successful edit needs no dataChanged here, since the source's valueChanged signal brings it
// about.
bool DataTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Variant v = Variant::fromQVariant(value);
    const FieldType type = source_->fields().at(index.column()).type;
    // A cleared cell of anything but text means "no value".
    if (v.isString() && v.toString().trimmed().isEmpty() && type != FieldType::Text && type != FieldType::Memo)
        v = Variant::null();
    try {
        source_->setValue(index.row(), index.column(), v);
    } catch (const Error &e) {
        lastError_ = e.description();
        return false;
    }
    lastError_.clear();
    return true;
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (source_->isColumnEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (captions_.contains(section))
        return captions_.value(section);
    const QList<FieldInfo> f = source_->fields();
    return section >= 0 && section < f.size() ? QVariant(f.at(section).name) : QVariant();
}

bool DataTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // Captions are kept by column number and stay through a refresh(), also when the new record
    // source has other fields.
    captions_.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace platform::db
