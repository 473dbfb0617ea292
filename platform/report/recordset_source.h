#pragma once
// The rows of a database recordset as a report's records. The rows are read once, from the first
// to the last, when the source is made: a report walks its records several times (groups, page
// counts, summaries) and must not move the caller's recordset under it.

#include "platform/report/record_source.h"

namespace platform::db {
class Recordset;
}

namespace platform::report {

class RecordsetSource final : public RecordSource {
public:
    // Reads every row of the recordset; the recordset is left after its last row.
    explicit RecordsetSource(platform::db::Recordset &recordset);

    QStringList fieldNames() const override { return rows_.fieldNames(); }
    int rowCount() const override { return rows_.rowCount(); }
    Variant value(int row, int field) const override { return rows_.value(row, field); }
    using RecordSource::value;

private:
    MemorySource rows_;
};

}  // namespace platform::report
