/*
 * Copies a recordset's field names and then its rows into a MemorySource, which answers the later
 * reads.
 */
#include "platform/report/recordset_source.h"

#include "platform/db/recordset.h"

namespace platform::report {

RecordsetSource::RecordsetSource(platform::db::Recordset &recordset)
{
    QStringList names;
    const auto fields = recordset.fields();
    for (const auto &f : fields)
        names << f.name;
    // The names go in before the rows, because addRow cuts or fills each row to the field count
    // known by then.
    rows_.setFields(names);
    if (recordset.bof() && recordset.eof())
        return;  // no rows
    recordset.moveFirst();
    const int n = int(names.size());
    while (!recordset.eof()) {
        std::vector<Variant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(recordset.field(i).value());
        rows_.addRow(std::move(row));
        recordset.moveNext();
    }
}

}  // namespace platform::report
