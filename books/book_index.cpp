/*
 * Turns the lines of a book's work table into an alphabetical index and prints it twice. After the
 * user agrees, the rows are read once into a list of initials and formatted lines, and each copy
 * prints that same list as its own job. The columns are aligned by counting characters, so the
 * layout depends on the fixed-pitch font. A copy that fails is cancelled, the printer's settings
 * are put back and the error goes on to the caller.
 */
#include "books/book_index.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/printers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/sql_text.h"
#include "platform/report/printer.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>

namespace varto {

using platform::db::Database;
using platform::db::PreparedQuery;
using platform::report::Printer;

namespace {

// The fixed-pitch face that stands for the index's "COURIER NEW GREEK".
const QString kIndexFont = QStringLiteral("DejaVu Sans Mono");

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

// Prints one line of the current font, on a new page when it no longer fits the page.
void printLine(Printer &p, const QString &text)
{
    // The first test keeps a line taller than the page from forcing a break on a page that is
    // still empty. With a height of 100, a line of 10 at position 90 still fits, and at 95 it
    // moves to a new page.
    if (p.currentY() > 0 && p.currentY() + p.textHeight(text) > p.scaleHeight())
        p.newPage();
    p.print(text);
}

void setFont(Printer &p, double size, bool bold, bool underline)
{
    p.setFontSize(size);
    p.setFontBold(bold);
    p.setFontUnderline(underline);
}

// One copy, one print job: the heading and its dashes, then the initials and lines.
void copyPrint(const QString &heading, const QList<BookIndexItem> &items)
{
    Printer &p = Printer::current();
    // Bold is remembered apart from the kept settings, and both the normal and the failing way out
    // put it back.
    const bool bold = p.fontBold();
    PrinterSettingsKeep(true);
    try {
        p.setFontName(kIndexFont);
        setFont(p, 14, true, false);
        printLine(p, heading);
        // One dash for each character gives a rule as wide as the heading in a fixed-pitch font.
        printLine(p, QString(heading.size(), QLatin1Char('-')));
        setFont(p, 12, false, false);
        for (const BookIndexItem &item : items) {
            if (item.kind == BookIndexItem::Initial) {
                setFont(p, 14, true, true);
                printLine(p, item.text);
                // The font stays set between calls, so the plain one must return before the lines
                // under the initial.
                setFont(p, 12, false, false);
            } else {
                printLine(p, item.text);
            }
            QCoreApplication::processEvents();
        }
        // Raising here sends a failed end of job through the same clean-up as any other error, and
        // BookIndexPrint never reports the copy as printed.
        if (!p.endDoc())
            throw platform::Error(platform::Error::InvalidArgument,
                                  QStringLiteral("Η εκτύπωση του ευρετηρίου δεν ολοκληρώθηκε στον εκτυπωτή ") + p.deviceName() + QLatin1Char('.'),
                                  QStringLiteral("BookIndexPrint"));
    } catch (...) {
        p.killDoc();  // half a copy never reaches the printer
        PrinterSettingsKeep(false);
        p.setFontBold(bold);
        throw;
    }
    PrinterSettingsKeep(false);
    p.setFontBold(bold);
}

}  // namespace

QString BookIndexLineText(const QString &name, const QString &father, const QString &lesson, const Variant &page)
{
    QString pageText;
    const Variant n = NullToDefault(page);
    // A Null, empty or blank page leaves the text empty, and the padding then fills the column
    // with blanks.
    if (!n.isEmpty() && !(n.isString() && n.toString().trimmed().isEmpty()))
        pageText = QLatin1Char(' ') + QString::number(n.toInt());
    // a page of more digits than the column keeps them all
    if (pageText.size() < 4)
        pageText = TextPadLeft(pageText, 4);
    return QStringLiteral("    ") + TextPadRight(name + QStringLiteral(" / ") + father, 40, QStringLiteral(".")) + QLatin1Char(' ') +
           TextPadRight(lesson, 20, QStringLiteral(".")) + QLatin1Char(' ') + pageText;
}

QList<BookIndexItem> BookIndexItemsRead(const QString &workTable)
{
    Database work = OpenDB(State().WorkDBPath, false, false);
    const QList<QList<Variant>> rows =
        PreparedQuery(work, QStringLiteral("SELECT NAME, FNAME, MAUHMA, PAGENO FROM ") + platform::db::sqlIdentifier(workTable) +
                                QStringLiteral(" ORDER BY NAME_INDEX, FNAME"))
            .rows({});
    QList<BookIndexItem> items;
    // Starting from an empty text, the first name that is not empty gets an initial line, while
    // empty names at the top get none.
    QString lastInitial;
    for (const QList<Variant> &row : rows) {
        const QString name = textOf(row.value(0));
        const QString initial = name.left(1);
        if (initial != lastInitial) {
            items.append({BookIndexItem::Initial, initial});
            lastInitial = initial;
        }
        items.append({BookIndexItem::Line, BookIndexLineText(name, textOf(row.value(1)), textOf(row.value(2)), row.value(3))});
    }
    return items;
}

int BookIndexPrint(const QString &workTable)
{
    using namespace platform::ui;
    if (messageBox(GetMessage(150), Buttons::YesNo, Icon::Question, GetMessage(151)) != Answer::Yes)
        return 0;
    const QList<BookIndexItem> items = BookIndexItemsRead(workTable);
    if (items.isEmpty())
        return 0;
    const QString heading = GetMessage(152);
    // An error in the second copy rises after the first has already ended its job, so one printed
    // copy may exist although no count is returned.
    for (int copy = 0; copy < 2; ++copy)
        copyPrint(heading, items);
    return 2;
}

}  // namespace varto
