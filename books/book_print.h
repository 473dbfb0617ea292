#pragma once
// The printing of a registry book: its title, order, sum text and print date in words, the one
// report template of the program run with its header, line height and picture, and the lines of
// the book numbered in their printed order and laid out once, so that each line's page is stored
// before the book is archived (books/book_archive.h) and shown. No widgets: the book's window
// (BookPrint) runs these in order and shows the messages.

#include "books/book_archive.h"
#include "lib/stored_sql.h"
#include "platform/report/record_source.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace platform::report {
class Report;
}

namespace varto {

// "Συμπληρωματικό Μαθητολόγιο Β' εξαμήνου 2024-2025".
QString BookTitle(bool supplementary, bool semesterA, const QString &schoolYear);
// The order of the lines within a lesson, appended to stored SQL 64: by name, by class and name,
// or by enrolment date.
SqlFragment BookOrderSuffix(bool alphabetical, bool byClass);
// The lines of each lesson (stored SQL 102), padded with "." to 50 characters, a rule of 60 "_"
// and the total; lines end in a carriage return alone.
QString BookSumTextBuild(const QString &workTable);
// "Τρίτη, 7 Ιανουαρίου 2025", the month's genitive from AS_MONTHS; "" when AS_MONTHS lacks it.
QString BookPrintDateText(const QDate &date);

// The registry book's template: one for the program run, so texts set by a print stay until the
// next print sets them.
platform::report::Report &BookReport();
// The height of a line from YppoBookStudentsLineHeight (10 to 100 mm) plus the line-bottom text;
// out of bounds or no number: the message, nothing changed, false.
bool BookReportLineHeightSet(platform::report::Report &report);
// The header texts: the program, and the book's school (0: none) or, for none or a school
// without a name, the institution. "" when set; otherwise what is missing, for message 1060, and
// the texts are left as they were.
QString BookReportHeaderSet(platform::report::Report &report, qint32 bookSchoolId);
// The book picture of YBPFileName in the pictures folder, placed by YBPLeft, YBPTop, YBPWidth and
// YBPHeight (twips; a size not above 0 keeps the template's); hidden without a file.
void BookReportPictureSet(platform::report::Report &report);

// The book numbered and laid out: AM through the book, AA within each lesson, in the order of
// stored SQL 64 with the suffix; then the report laid out over the lines and each line's page
// stored in PAGENO, all in the work table.
struct BookNumberedLines {
    std::unique_ptr<platform::report::RecordSource> records;  // the lines, in printed order
    QList<BookLineNumbers> numbers;
    int pages = 0;
};
using BookProgress = std::function<void(int position, int count, const QString &text)>;
BookNumberedLines BookLinesNumber(const QString &workTable, const SqlFragment &orderSuffix, platform::report::Report &report,
                                  const BookProgress &progress = {});

}  // namespace varto
