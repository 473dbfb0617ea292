#pragma once
// The rows a report runs on. The report engine reads them through this small interface so that
// it needs nothing of the database layer: a recordset adapter, a work table or a list built in
// code all look the same to it.

#include "platform/base/variant.h"

#include <QStringList>
#include <vector>

namespace platform::report {

class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // The value of field `field` (an index into fieldNames) in row `row` (0-based).
    virtual Variant value(int row, int field) const = 0;

    // The index of a field, names compared without regard to case; -1 when there is none.
    int fieldIndex(const QString &name) const;
    // The value of a field by name; Empty when the source has no such field.
    Variant value(int row, const QString &name) const;
};

// Rows kept in memory; for lists built in code and for tests.
class MemorySource final : public RecordSource {
public:
    MemorySource() = default;
    explicit MemorySource(QStringList fields) : fields_(std::move(fields)) {}

    void setFields(const QStringList &fields) { fields_ = fields; }
    // Adds a row; missing trailing values read as Null.
    void addRow(std::vector<Variant> values);
    void clear() { rows_.clear(); }

    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    Variant value(int row, int field) const override;
    using RecordSource::value;

private:
    QStringList fields_;
    std::vector<std::vector<Variant>> rows_;
};

}  // namespace platform::report
