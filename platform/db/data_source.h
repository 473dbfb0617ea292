#pragma once
// The data source of a data-bound form (the platform's data control) and the table model that
// grids and bound fields use. A form names a database and a record source; the data source keeps
// the database open while the form lives and holds the rows, with a current row.
//
// Edits are buffered: setValue and addRow change nothing in the database until save(), which
// writes every pending change in one short transaction (so the write lock is never held while an
// operator types); revert() drops them. When a save fails, nothing of it stays in the database
// and the pending changes stay in the buffer, so the operator loses nothing.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>
#include <functional>

namespace platform::db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &path);
    // Whether the form asked for the installation password. Encrypted files always open with the
    // installation key and plain files without it, so this only records the form's request.
    bool withPassword() const { return withPassword_; }
    void setWithPassword(bool on) { withPassword_ = on; }
    QString recordSource() const { return recordSource_; }
    void setRecordSource(const QString &sqlOrTable) { recordSource_ = sqlOrTable; }
    QList<Variant> parameters() const { return parameters_; }
    void setParameters(const QList<Variant> &values) { parameters_ = values; }
    RecordsetType recordsetType() const { return type_; }
    void setRecordsetType(RecordsetType type) { type_ = type; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    // How the database is opened (the general library puts its retrying open here).
    using Opener = std::function<Database(const QString &path, bool exclusive, bool readOnly)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // Opens the database when needed and runs the record source again; the first row becomes
    // current. Pending changes are dropped: save them first.
    void refresh();
    void close();
    bool isOpen() const { return rs_.isOpen(); }
    Database database() const { return db_; }
    Recordset recordset() const { return rs_; }

    // Rows: the stored rows read so far, then the pending new ones. A long list is read in
    // batches as it is needed (moving to a row, fetchMore), so it opens without reading every
    // row; the rows come into the count as they are read (rowsAboutToBeInserted, rowsInserted).
    int rowCount() const;
    bool canFetchMore() const;
    void fetchMore(int rows);
    void fetchAll();
    // Rows read when the data source opens and at each later read.
    static constexpr int kFetchRows = 256;
    int columnCount() const;
    QList<FieldInfo> fields() const;
    int fieldIndex(const QString &name) const;
    bool isColumnEditable(int column) const;

    int currentRow() const { return current_; }  // -1 without rows
    void setCurrentRow(int row);
    void moveFirst() { setCurrentRow(0); }
    // Reaches the last row without reading the values of the rows between where it can: those
    // are read as they are asked for.
    void moveLast();
    void moveNext() { setCurrentRow(current_ + 1); }
    void movePrevious() { setCurrentRow(current_ - 1); }

    Variant value(int row, int column) const;
    Variant value(int row, const QString &field) const;
    // Raises err::FieldNotUpdatable, a conversion error or err::ReadOnly.
    void setValue(int row, int column, const Variant &value);
    void setValue(int row, const QString &field, const Variant &value);
    int addRow();  // a pending new row at the end; returns its number
    // A pending row goes; a stored row is deleted at once. A refused delete changes nothing; a
    // row that another program deleted already leaves the rows and is reported (err::RecordDeleted).
    // The pending edits of the other rows stay either way.
    void removeRow(int row);
    bool isModified() const { return !changes_.isEmpty() || !added_.isEmpty(); }
    bool isRowModified(int row) const;
    void save();
    void revert();

signals:
    void aboutToReset();
    void reset();
    void repositioned();
    void valueChanged(int row, int column);
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);

private:
    int storedCount() const;
    void fetchUpTo(int row);
    // Reads `count` more rows, or with keysOnly the rest by their keys (RowSet::keysSuffice).
    void fetchBatch(int count, bool keysOnly = false);
    void requireOpen() const;
    void syncRecordset();
    void finishRemoval(int row);

    QString databaseName_;
    bool withPassword_ = false;
    QString recordSource_;
    QList<Variant> parameters_;
    RecordsetType type_ = RecordsetType::Dynaset;
    bool readOnly_ = false;
    Opener opener_;
    Database db_;
    Recordset rs_;
    int current_ = -1;
    QHash<int, QHash<int, Variant>> changes_;  // stored row → column → new value
    QList<QList<Variant>> added_;  // pending new rows
    // Rows are coming or going: a view that asks for more rows from inside the signals of the
    // change is not served until it is over.
    bool changing_ = false;
};

// A table over a data source: one column per field, the stored rows then the pending ones; rows
// are read as the view reaches them.
// Edits go into the data source's buffer; headers are the field names unless set.
class DataTableModel : public QAbstractTableModel {
public:
    explicit DataTableModel(DataSource *source, QObject *parent = nullptr);
    DataSource *source() const { return source_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The view asks for more rows as it scrolls to the end of those read.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // The description of the last edit the data source refused ("" after a good one).
    QString lastError() const { return lastError_; }

private:
    DataSource *source_;
    QHash<int, QString> captions_;
    QString lastError_;
};

}  // namespace platform::db
