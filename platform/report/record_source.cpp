/*
 * Finds fields by name on top of the index-based lookup that each source supplies, and keeps the
 * rows of the in-memory source at the length of its field list.
 */
#include "platform/report/record_source.h"

namespace platform::report {

int RecordSource::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Variant RecordSource::value(int row, const QString &name) const
{
    const int f = fieldIndex(name);
    return f < 0 ? Variant() : value(row, f);
}

void MemorySource::addRow(std::vector<Variant> values)
{
    // This also cuts off values beyond the field count, so the fields have to be set before the
    // first row is added.
    values.resize(size_t(fields_.size()), Variant::null());
    rows_.push_back(std::move(values));
}

Variant MemorySource::value(int row, int field) const
{
    if (row < 0 || row >= int(rows_.size()) || field < 0 || field >= int(rows_[size_t(row)].size()))
        return Variant::null();
    return rows_[size_t(row)][size_t(field)];
}

}  // namespace platform::report
