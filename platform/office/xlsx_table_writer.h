#pragma once
// A spreadsheet file (.xlsx) of one sheet holding a table: a header row of column names, in blue
// and kept in view while the rows scroll, then the rows, each cell a text, a number, an amount
// (two decimals) or a date. The columns are sized to their longest value when the file is saved.
//
// Rows go to a temporary file as they are written and the workbook is made at save, so a large
// table needs little memory; rows must therefore be written in order, each row's cells left to
// right. Nothing appears at the path before save(), and a writer dropped without save() writes
// nothing.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::office {

class XlsxTableWriter {
public:
    explicit XlsxTableWriter(const QString &path);
    ~XlsxTableWriter();
    XlsxTableWriter(const XlsxTableWriter &) = delete;
    XlsxTableWriter &operator=(const XlsxTableWriter &) = delete;

    // The writers raise platform::Error when a cell cannot be written (beyond the sheet's last row).
    // Row 0 of the sheet.
    void writeHeader(const QStringList &names);
    // Cells of the rows below the header, rows counted from 1. A text is always stored as text:
    // one that starts with "=", "+", "-" or "@" never becomes a formula.
    void writeText(int row, int column, const QString &text);
    void writeNumber(int row, int column, double value);
    void writeAmount(int row, int column, double value);
    // A date cell shown "dd/mm/yyyy" (with the time when it has one); a date that a spreadsheet
    // cannot hold (before 1900) is written as text.
    void writeDate(int row, int column, const QDateTime &value);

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
