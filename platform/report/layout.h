#pragma once
// Lays a report out into pages, record by record: each section instance is measured, moved to a
// new page when it does not fit, and placed. Summaries of the report and of its groups are
// computed before the first page, so they may stand in headers too; page summaries are known in
// the page footer. Page counts ("N of M") are filled in when the pages are drawn.

#include "platform/report/document.h"

#include <memory>

namespace platform::report {

// Lays the report out over the source's records (no source: no records). Format handlers of the
// sections run during the layout and may change the report's objects. Raises platform::Error
// when an object names a field, formula or summary that does not exist.
std::shared_ptr<Document> layoutReport(Report &report, const RecordSource *source);

}  // namespace platform::report
