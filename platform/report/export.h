#pragma once
// Reports written to files that word processors and spreadsheet programs open as they are: a Word
// document, a spreadsheet of the laid-out pages, a spreadsheet of the records (one row per record
// under a header of field names) and rich text.

#include "platform/report/record_source.h"
#include "platform/report/report.h"

#include <QString>

namespace platform::report {

// The export formats, numbered as the run time's export options (callers keep the numbers).
inline constexpr int crEFTRichText = 4;
inline constexpr int crEFTWordForWindows = 14;
inline constexpr int crEFTExcel50 = 21;
inline constexpr int crEFTExcel50Tabular = 22;

// Writes the report over the records to the file in the format of the code: the laid-out pages
// for the Word document, the spreadsheet and rich text, the records themselves for the tabular
// spreadsheet. Returns "" when the file is written, else what went wrong (the file may then be
// incomplete).
QString exportReport(Report &report, const RecordSource *records, int formatCode, const QString &path);

}  // namespace platform::report
