#pragma once
// The rows of an open recordset turned into something outside the database: a delimited text
// file, a text table in memory, a spreadsheet file; and one lookup on a copy of a recordset.
//
// Value forms. Text file: Null as the caller's null text, dates "DD/MM/YYYY" (time dropped),
// memo fields "Memo", yes/no "Yes"/"No", other values in the Greek convention ("," decimal mark,
// no grouping). Text table: the same, with memos as "{Memo}" or their text. Spreadsheet: Null
// "-", memo "Memo", yes/no "Yes"/"No", dates as dates, amounts as numbers with two decimals,
// other numbers as numbers, texts as texts.
//
// Field list: a comma list of field names (blanks next to the commas and letter case ignored);
// empty means every field. It only chooses fields: their order is always the recordset's.
//
// The file writers show the hourglass and, on a long export, a progress window; before each
// record they ask whether Esc was pressed ("You want to abandon?"). The caller's recordset is
// left where the loop stopped. Errors (a file that cannot be made, a recordset that cannot move)
// rise to the caller.

#include "platform/base/variant.h"
#include "platform/db/recordset.h"

#include <QString>

namespace varto {

using platform::Variant;

// What a file export did. True only when the file was written whole.
struct ExportResult {
    enum Kind { NoRecord, Written, Abandoned };
    Kind kind = NoRecord;

    explicit operator bool() const { return kind == Written; }
    bool abandoned() const { return kind == Abandoned; }
};

// Writes the rows to a text file, replacing a file of that name: the first line when there is
// one, a header of the chosen field names, one line per record, values joined by the separator
// (never one after the last value); line feeds, carriage returns and the separator inside a name
// or value become ".". Windows Greek with CR LF, or with `unicode` UTF-16 little-endian with its
// byte-order mark. NoRecord (no file made) for a recordset without records; Abandoned when the
// operator stops it with Esc, and then no file is left at the path.
ExportResult RecordsetExportText(platform::db::Recordset &rs, const QString &path, const QString &fieldList,
                                 const Variant &unicode, const QString &separator, const QString &firstLine,
                                 const QString &nullText);

// The rows as a text table, read through a copy so the caller's record stays: with `header` a
// first line of the field names, then one line per record, values joined by the separator (a
// separator inside a value becomes "|"), each fitted to `columnWidth` characters when above 0;
// a value that reads "NULL" (every Null) becomes the null text; lines joined by CR LF with none
// after the last. "No record" for a recordset without records.
QString RecordsetToText(platform::db::Recordset &rs, bool hideMemo, const QString &separator, bool header,
                        int columnWidth, const QString &nullText);
// RecordsetToText of a snapshot of the query.
QString SqlToText(const QString &dbPath, const QString &sql, bool hideMemo, const QString &separator, bool header,
                  int columnWidth, const QString &nullText);

// Writes the rows to a spreadsheet (.xlsx) file at the path, replacing a file of that name: the
// chosen field names in row 1 (blue, kept in view), one row per record, columns sized to their
// values. The file is an .xlsx workbook whatever extension the path has (name it ".xlsx", so that
// every spreadsheet program opens it without a warning). NoRecord (no file made) for a recordset
// without records; Abandoned when the operator stops it with Esc, and then no file is left at the
// path.
ExportResult RecordsetToExcel(platform::db::Recordset &rs, const QString &path, const QString &fieldList);

// The version of the spreadsheet writer; never "" since spreadsheets are always written.
QString ExcelVersion();

// On a copy of the recordset: the named field (letter case aside) of the record that follows the
// first one meeting the criteria, Null changed to Empty. Null when the recordset has no records
// or that record is the last; Empty when no record meets the criteria or no field has the name.
Variant RecordsetFindAll(platform::db::Recordset &rs, const QString &criteria, const QString &fieldName);

}  // namespace varto
