#pragma once
// The small value types of the database layer: field types with the numbers that the system's
// code stores and compares (table structures, work-table field lists), recordset kinds, edit modes,
// bookmarks and the descriptions of tables, fields and indexes.

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {

enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,  // 32-bit; counters
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
};

// Field attributes, as bits.
inline constexpr int AutoIncrement = 16;
inline constexpr int Updatable = 32;

enum class RecordsetType {
    Table = 1,  // one table, in the order of an index, with Seek
    Dynaset = 2,  // rows of a query, written back to their tables by key
    Snapshot = 4,  // a read-only copy of the rows of a query
    ForwardOnly = 8,  // a read-only pass from first to last, rows read as it moves
};

enum class EditMode { None = 0, Editing = 1, Adding = 2 };

// A row of a recordset and its clones; valid until the row is deleted or the recordset closed.
struct Bookmark {
    qint64 row = -1;
    const void *set = nullptr;
    bool isValid() const { return row >= 0 && set; }
    bool operator==(const Bookmark &) const = default;
};

struct FieldInfo {
    FieldInfo() = default;
    FieldInfo(QString n, FieldType t, int s = 0, int a = 0) : name(std::move(n)), type(t), size(s), attributes(a) {}

    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters of a text field, bytes of the others, 0 for memo and long binary
    int attributes = 0;  // AutoIncrement, Updatable
    bool required = false;  // NOT NULL
    QString defaultValue;  // the default as SQL text; empty when none
    QString declared;  // the declared type as the schema has it ("TEXT(50)"); empty when not read from one
    int keyPosition = 0;  // 1, 2, ... for the fields of the primary key in its order; 0 for others
    QString sourceTable;  // the table the value comes from; empty for a computed column
    QString sourceField;
};

struct IndexInfo {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    QList<FieldInfo> fields;
    QList<IndexInfo> indexes;
};

// The declared SQL type for a field (what createTable writes) and back (what schema reading finds).
QString declaredType(const FieldInfo &field);
FieldType fieldTypeOfDeclared(const QString &declared, int *size = nullptr);
int defaultSizeOf(FieldType type);

}  // namespace platform::db
