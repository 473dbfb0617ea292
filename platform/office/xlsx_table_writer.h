#pragma once
// A spreadsheet file (.xlsx) of one sheet holding a table: a header row of column names, in blue
// and kept in view while the rows scroll, then the rows, each cell a text, a number, an amount
// (two decimals) or a date. The columns are sized to their longest value when the file is saved.
//
// Rows go to a temporary file as they are written and the workbook is made at save, so a large
// table needs little memory; rows must therefore be written in order, each row's cells left to
// right. Nothing appears at the path before save(), and a writer dropped without save() writes
// nothing. A sheet without a header row (a page copied cell by cell) starts at row 0 and may
// make texts bold, align cells and fix the widths of its columns.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::office {

// How a cell looks beyond its kind of value.
struct XlsxCellLook {
    enum class Align { Default, Left, Center, Right };
    bool bold = false;
    Align align = Align::Default;
};

class XlsxTableWriter {
public:
    using Look = XlsxCellLook;

    explicit XlsxTableWriter(const QString &path);
    ~XlsxTableWriter();
    XlsxTableWriter(const XlsxTableWriter &) = delete;
    XlsxTableWriter &operator=(const XlsxTableWriter &) = delete;

    // The writers raise platform::Error when a cell cannot be written (beyond the sheet's last row).
    // Row 0 of the sheet.
    void writeHeader(const QStringList &names);
    // Cells of the rows below the header, rows counted from 1. A text is always stored as text:
    // one that starts with "=", "+", "-" or "@" never becomes a formula.
    void writeText(int row, int column, const QString &text, const Look &look = {});
    void writeNumber(int row, int column, double value, const Look &look = {});
    void writeAmount(int row, int column, double value, const Look &look = {});
    // A date cell shown "dd/mm/yyyy" (with the time when it has one); a date that a spreadsheet
    // cannot hold (before 1900) is written as text.
    void writeDate(int row, int column, const QDateTime &value);

    // A column of a fixed width (in characters of the sheet's font) instead of its longest value.
    void setColumnWidth(int column, double width);

    // Makes the file at the path, replacing one of that name. The workbook is made beside it under
    // a temporary name and renamed over it when complete, so a failure (a full disk) leaves an
    // older file of that name as it was and no partial file; it raises platform::Error with the
    // system's reason.
    void save();
    // Drops what was written; nothing is made at the path.
    void discard();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The version of the spreadsheet writer.
QString xlsxWriterVersion();

}  // namespace platform::office
