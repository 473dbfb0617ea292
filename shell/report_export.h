#pragma once
// The report exports that the export dialog offers, and the folder that they go to. Every format
// is a current one that word processors and spreadsheet programs open as they are: a Word
// document, a spreadsheet of the laid-out pages, a spreadsheet of the records (one row per
// record under a header of field names) and rich text.

#include "platform/report/record_source.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <functional>

namespace varto {

// The export format codes that the export list carries as item data.
inline constexpr int crEFTRichText = 4;
inline constexpr int crEFTWordForWindows = 14;
inline constexpr int crEFTExcel50 = 21;
inline constexpr int crEFTExcel50Tabular = 22;

struct ReportExportType {
    QString text;  // the list's text; the file extension is the part after its "."
    int formatCode;
};

// The rows of the export list, in their order.
const QList<ReportExportType> &ReportExportTypes();

// Writes the report over the records to the file in the format of the code: the laid-out pages
// for the Word document, the spreadsheet and rich text, the records themselves for the tabular
// spreadsheet. Returns "" when the file is written, else what went wrong (the file may then be
// incomplete).
QString ReportExportToFile(platform::report::Report &report, const platform::report::RecordSource *records,
                           int formatCode, const QString &path);

// The folder that exports go to: the working state's scrap folder ("" before a data folder is
// chosen, and exports then fail with a message).
QString ReportScrapFolder();

}  // namespace varto
