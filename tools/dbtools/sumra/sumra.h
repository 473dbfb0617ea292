#pragma once
// The statistics print program's work, without windows: the daily statistics texts of a branch
// database (table SINFO), read only, and the printing of one of them.

#include "platform/base/variant.h"

#include <QString>

namespace platform::db {
class DataSource;
}

namespace sumra {

inline constexpr char kRecordSource[] = "select * from sinfo order by date";

// The day as the list of days shows it: "YYYY-(DD/MM)"; "" for a value that is no date.
QString SinfoDayText(const platform::Variant &date);

// Opens the statistics of the branch database, read only and with the installation key, on the
// latest day. An empty path, or a file that is no branch database, raises the engine's error and
// leaves the data source closed.
void SinfoOpen(platform::db::DataSource &source, const QString &databasePath);

// Prints the text as one job of the current printer (a PDF file where no printer exists), in the
// named font at 12 pt, going on to a new page where a page is full. True when the job went out.
bool StatisticsTextPrint(const QString &text, const QString &fontName, bool bold);

}  // namespace sumra
