#pragma once
// The alphabetical index of a printed registry book: one fixed-pitch line per book line (name and
// father, lesson, page), under an initial line wherever the first letter of the name changes,
// printed straight on the current printer in two copies, each its own print job. No widgets: the
// question before it goes through the prompts.
//
//     BookIndexPrint(workTable);  // after the book's viewer has closed

#include "platform/base/variant.h"

#include <QList>
#include <QString>

namespace varto {

using platform::Variant;

// One line of the index: four blanks, NAME " / " FNAME padded with "." to 40 (or cut to 40), a
// blank, the lesson padded with "." to 20 (or cut to 20), a blank and the page with its sign
// blank, right-aligned in 4 characters. A page of more digits is printed whole (the column grows);
// a line without a page has an empty page column.
QString BookIndexLineText(const QString &name, const QString &father, const QString &lesson, const Variant &page);

// What one copy prints, in order: the heading, then for each book line (by NAME_INDEX, FNAME) its
// initial when the name's first character differs from the last initial (compared exactly, so Ά
// and Α are two initials), then the line.
struct BookIndexItem {
    enum Kind { Initial, Line } kind = Line;
    QString text;
};
QList<BookIndexItem> BookIndexItemsRead(const QString &workTable);

// Asks (message 150, title 151) and prints the index of the work table's book in two copies on
// the current printer, its settings kept before each copy and restored after it. No: nothing.
// A book without lines prints nothing. The number of copies printed.
int BookIndexPrint(const QString &workTable);

}  // namespace varto
