/*
 * Turns a report into a file in one of four formats. The tabular spreadsheet is written straight
 * from the records; the others start from layoutReport, whose positioned texts linesOfPage gathers
 * into lines read top to bottom and left to right. From these lines flowOf builds paragraphs with
 * tab stops for the Word and rich text writers, and writePagesWorkbook builds rows and columns.
 * These three take in items of the Text kind alone, so pictures, lines, boxes, bar codes and
 * charts do not reach the file. Failures come back from exportReport as text, empty meaning
 * success.
 */
#include "platform/report/export.h"

#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/office/docx_writer.h"
#include "platform/office/rtf_writer.h"
#include "platform/office/xlsx_table_writer.h"
#include "platform/report/layout.h"

#include <algorithm>
#include <map>

namespace platform::report {

namespace office = platform::office;

namespace {

// ---------------------------------------------------------------------------------------------
// The texts of the laid-out pages, line by line: texts whose tops stand within half a text line
// of each other make one line, read from left to right.

struct Cell {
    QRect rect;
    Qt::Alignment alignment;
    QStringList lines;
    // Points into Document::styles, so cells must not outlive the document; null when the item has
    // no valid style.
    const ItemStyle *style = nullptr;

    // The height of one text line: a rectangle 480 twips high with two lines gives 240. Both
    // floors of 1 keep the divisor and the result from reaching zero.
    int lineHeight() const { return std::max(1, rect.height() / int(std::max<qsizetype>(1, lines.size()))); }
};

struct Line {
    int top = 0;
    int bottom = 0;
    int height = 0;  // of one text line
    std::vector<Cell> cells;
    int depth() const
    {
        qsizetype n = 1;
        for (const Cell &c : cells)
            n = std::max(n, c.lines.size());
        return int(n);
    }
};

std::vector<Line> linesOfPage(const Document &doc, int page)
{
    std::vector<Cell> cells;
    for (const PageItem &item : doc.pages[size_t(page - 1)].items) {
        if (item.kind != PageItem::Kind::Text)
            continue;
        // itemText fills in page numbers, so a deferred text is exported as it prints. Blank texts
        // are dropped and so open neither a line nor a column.
        const QString text = doc.itemText(page, item);
        if (text.trimmed().isEmpty())
            continue;
        Cell c;
        c.rect = item.rect;
        c.style = item.style >= 0 && item.style < int(doc.styles.size()) ? &doc.styles[size_t(item.style)] : nullptr;
        c.alignment = c.style ? c.style->alignment : Qt::AlignLeft;
        c.lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
        cells.push_back(std::move(c));
    }
    // The loop below compares a cell with the last line only, which works because the tops come in
    // ascending order.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    std::vector<Line> lines;
    for (Cell &c : cells) {
        if (!lines.empty()) {
            Line &last = lines.back();
            // The distance is taken from the top of the line's first cell, so a run of slightly
            // lower texts cannot drag the line down. With two heights of 240 the limit is 120:
            // tops 1000 and 1100 join, 1120 starts a new line. The smaller height decides, so a
            // tall title does not widen the limit for small print.
            if (c.rect.top() - last.top < std::min(last.height, c.lineHeight()) / 2) {
                last.bottom = std::max(last.bottom, c.rect.bottom() + 1);
                last.height = std::max(last.height, c.lineHeight());
                last.cells.push_back(std::move(c));
                continue;
            }
        }
        Line l;
        l.top = c.rect.top();
        l.bottom = c.rect.bottom() + 1;
        l.height = c.lineHeight();
        l.cells.push_back(std::move(c));
        lines.push_back(std::move(l));
    }
    // A text that stands a little lower but further left was added after its neighbours, so the
    // cells are put in reading order here.
    for (Line &l : lines)
        std::stable_sort(l.cells.begin(), l.cells.end(),
                         [](const Cell &a, const Cell &b) { return a.rect.left() < b.rect.left(); });
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Word document and rich text: one paragraph per text line, each text at a tab stop where it
// stood on the page, with the space above it that it had there.

office::TextRun runOf(const Cell &c, const QString &text)
{
    office::TextRun r;
    r.text = text;
    if (c.style) {
        const QFont &f = c.style->font;
        r.family = f.family();
        // Layout fonts hold their size in twips as a pixel size, 20 to the point: 200 becomes 10
        // points. A font without a pixel size gives its point size.
        r.pointSize = f.pixelSize() > 0 ? f.pixelSize() / 20.0 : f.pointSizeF();
        r.bold = f.bold();
        r.italic = f.italic();
        r.underline = f.underline();
        if (c.style->color.isValid() && c.style->color != QColor(Qt::black))
            r.color = c.style->color;
    }
    return r;
}

// Each line of a page becomes as many paragraphs as its deepest cell has text lines. Horizontal
// places turn into tab stops measured from the left margin, vertical gaps into space before a
// paragraph.
office::FlowDocument flowOf(const Report &report, const Document &doc)
{
    office::FlowDocument out;
    out.title = doc.title.isEmpty() ? doc.name : doc.title;
    out.defaultFamily = report.defaultFont().family();
    if (report.defaultFont().pointSizeF() > 0)
        out.defaultPointSize = report.defaultFont().pointSizeF();
    out.page.width = doc.pageSize.width();
    out.page.height = doc.pageSize.height();
    out.page.landscape = doc.orientation == Orientation::Landscape;
    const QMargins m = report.margins();
    // The pages keep their own breaks; a smaller bottom margin leaves room for a word processor
    // whose lines come out a little taller than ours, so that it never breaks a page twice.
    out.page.margins = QMargins(m.left(), m.top(), m.right(), std::min(m.bottom(), 284));

    for (int page = 1; page <= doc.pageCount(); ++page) {
        const std::vector<Line> lines = linesOfPage(doc, page);
        // The height down to which the page is filled so far; the gap to the next line's top
        // becomes its space before.
        int above = m.top();
        bool first = true;
        for (const Line &line : lines) {
            std::vector<office::TabStop> tabs;
            std::vector<bool> tabbed;
            for (size_t i = 0; i < line.cells.size(); ++i) {
                const Cell &c = line.cells[i];
                office::TabStop t;
                if (c.alignment.testFlag(Qt::AlignRight)) {
                    t.kind = office::TabStop::Kind::Right;
                    t.position = c.rect.right() + 1 - m.left();
                } else if (c.alignment.testFlag(Qt::AlignHCenter)) {
                    t.kind = office::TabStop::Kind::Center;
                    t.position = c.rect.center().x() - m.left();
                } else {
                    t.position = c.rect.left() - m.left();
                }
                // A text at the left margin needs no tab.
                const bool tab = !(i == 0 && t.kind == office::TabStop::Kind::Left && t.position <= 30);
                tabbed.push_back(tab);
                if (tab)
                    tabs.push_back(t);
            }
            // Cells go by their left edges but right and centre stops lie elsewhere, so the stops
            // can come out of order. unique drops only neighbouring equals and needs them sorted.
            std::stable_sort(tabs.begin(), tabs.end(),
                             [](const auto &a, const auto &b) { return a.position < b.position; });
            tabs.erase(std::unique(tabs.begin(), tabs.end(),
                                   [](const auto &a, const auto &b) { return a.position == b.position; }),
                       tabs.end());
            const int depth = line.depth();
            for (int k = 0; k < depth; ++k) {
                office::Paragraph p;
                p.tabs = tabs;
                p.minLineHeight = line.height;
                if (k == 0) {
                    p.spaceBefore = std::max(0, line.top - above);
                    p.pageBreakBefore = first && page > 1;
                }
                for (size_t i = 0; i < line.cells.size(); ++i) {
                    const Cell &c = line.cells[i];
                    // A text with fewer lines still takes its tab, so that the texts after it
                    // keep their places.
                    const QString text = (tabbed[i] ? QStringLiteral("\t") : QString()) + c.lines.value(k);
                    if (!text.isEmpty())
                        p.runs.push_back(runOf(c, text));
                }
                out.paragraphs.push_back(std::move(p));
            }
            // With a top margin of 720 and a first line at 1000, 240 high and two deep, the space
            // before is 280 and this gives 1480; a line at 1500 then gets 20.
            above = line.top + depth * line.height;
            first = false;
        }
        // A page without texts still gets one paragraph, which carries its page break so that the
        // page is not lost.
        if (lines.empty()) {
            office::Paragraph p;
            p.pageBreakBefore = page > 1;
            out.paragraphs.push_back(std::move(p));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Spreadsheets.

constexpr int kMaxRows = 1048576;

// Column widths in the spreadsheet's units (characters of its default font), from twips.
double widthOfTwips(int twips)
{
    return std::clamp(twips / 105.0, 2.0, 100.0);
}

// Amounts and whole numbers as the pages show them ("1.234,50", "-12,00", "150") go in as
// numbers; anything else as text: numbers with leading zeros (codes, telephone numbers), long
// digit runs, and marks the pages do not write numbers with ("12.30" is a time, "1,5" no amount).
bool numberOfText(const QString &text, double *value, bool *decimals)
{
    const QString t = text.trimmed();
    const std::optional<platform::DecimalText> d = platform::readDecimalText(t);
    if (!d || d->integerDigits.isEmpty())
        return false;
    // "007" is refused, while a single "0" and "0,50" pass because their integer part is one digit
    // long.
    if (d->integerDigits.size() > 1 && d->integerDigits.startsWith(QLatin1Char('0')))
        return false;
    if (d->fractionDigits.isEmpty()) {
        // a whole number carries no marks
        if (d->integerDigits.size() > 9 || t.contains(QLatin1Char('.')) || t.contains(QLatin1Char(',')))
            return false;
        *decimals = false;
    } else {
        // Two decimals are required and the last comma must stand after the last dot. "1.234,50"
        // has them at 5 and 1 and passes; "12.30" has no comma, so -1 against 2 refuses it.
        if (d->fractionDigits.size() != 2 || t.lastIndexOf(QLatin1Char(',')) < t.lastIndexOf(QLatin1Char('.')))
            return false;
        *decimals = true;
    }
    *value = platform::parseNumber(t).value_or(0);
    return true;
}

// Works in two passes: the left edges of all pages first settle the columns, then the lines are
// written as rows. Returns the error text, or an empty string once the workbook is saved.
QString writePagesWorkbook(const Document &doc, const QString &path)
{
    std::vector<std::vector<Line>> pages;
    std::vector<int> lefts;
    for (int page = 1; page <= doc.pageCount(); ++page) {
        pages.push_back(linesOfPage(doc, page));
        for (const Line &l : pages.back())
            for (const Cell &c : l.cells)
                lefts.push_back(c.rect.left());
    }
    // Columns: texts that start within a small distance of each other share a column.
    constexpr int kSameColumn = 120;
    // Sorted edges let one pass open the columns. The distance is taken from the column's first
    // edge: 1000 opens a column, 1100 joins it, and 1200 is 200 away and opens the next.
    std::sort(lefts.begin(), lefts.end());
    std::vector<int> columns;
    for (int x : lefts)
        if (columns.empty() || x - columns.back() > kSameColumn)
            columns.push_back(x);
    auto columnOf = [&columns](int x) {
        const auto it = std::upper_bound(columns.begin(), columns.end(), x);
        return int(std::max<std::ptrdiff_t>(0, (it - columns.begin()) - 1));
    };

    office::XlsxTableWriter book(path);
    std::vector<int> widest(columns.size(), 0);
    int row = 0;
    for (const std::vector<Line> &lines : pages) {
        for (const Line &line : lines) {
            for (int k = 0; k < line.depth(); ++k) {
                // Rows count from 0, so the check stands before the write; on this return the book
                // is not saved.
                if (row >= kMaxRows)
                    return QStringLiteral("Η αναφορά έχει περισσότερες γραμμές από όσες χωράει ένα φύλλο εργασίας.");
                // Texts that fall in one column of a row are joined with a space, and the first
                // one decides the look. The map hands the columns on in ascending order.
                std::map<int, std::pair<QString, const Cell *>> texts;
                for (const Cell &c : line.cells) {
                    const QString t = c.lines.value(k).trimmed();
                    if (t.isEmpty())
                        continue;
                    auto &slot = texts[columnOf(c.rect.left())];
                    slot.first = slot.first.isEmpty() ? t : slot.first + QLatin1Char(' ') + t;
                    if (!slot.second)
                        slot.second = &c;
                    widest[columnOf(c.rect.left())] = std::max(widest[columnOf(c.rect.left())], c.rect.width());
                }
                for (const auto &[col, entry] : texts) {
                    const Cell &c = *entry.second;
                    using Align = office::XlsxCellLook::Align;
                    office::XlsxCellLook look;
                    look.bold = c.style && c.style->font.bold();
                    look.align = c.alignment.testFlag(Qt::AlignRight)     ? Align::Right
                                 : c.alignment.testFlag(Qt::AlignHCenter) ? Align::Center
                                                                          : Align::Default;
                    double value = 0;
                    bool decimals = false;
                    if (numberOfText(entry.first, &value, &decimals)) {
                        if (decimals)
                            book.writeAmount(row, col, value, look);
                        else
                            book.writeNumber(row, col, value, look);
                    } else {
                        if (look.align == Align::Default)
                            look.align = Align::Left;
                        book.writeText(row, col, entry.first, look);
                    }
                }
                ++row;
            }
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        // A column is as wide as the distance to the next one, so the sheet keeps the proportions
        // of the page; 300 twips is the least.
        const int room = i + 1 < columns.size() ? columns[i + 1] - columns[i] : widest[i];
        book.setColumnWidth(int(i), widthOfTwips(std::max(room, 300)));
    }
    book.save();
    return QString();
}

QString writeRecordsWorkbook(const RecordSource *records, const QString &path)
{
    const QStringList fields = records ? records->fieldNames() : QStringList();
    const int rows = records ? records->rowCount() : 0;
    // The header takes one row of the sheet, so at most 1048575 records fit.
    if (rows + 1 > kMaxRows)
        return QStringLiteral("Η αναφορά έχει περισσότερες εγγραφές από όσες χωράει ένα φύλλο εργασίας.");
    try {
        office::XlsxTableWriter book(path);
        book.writeHeader(fields);
        for (int r = 0; r < rows; ++r) {
            for (int f = 0; f < fields.size(); ++f) {
                const platform::Variant v = records->value(r, f);
                switch (v.type()) {
                case platform::Variant::Type::Bool: book.writeText(r + 1, f, v.toString()); break;
                case platform::Variant::Type::Int:
                case platform::Variant::Type::Double: book.writeNumber(r + 1, f, v.toDouble()); break;
                case platform::Variant::Type::Money: book.writeAmount(r + 1, f, v.toDouble()); break;
                case platform::Variant::Type::Date: book.writeDate(r + 1, f, v.toDateTime()); break;
                case platform::Variant::Type::String: book.writeText(r + 1, f, v.toString()); break;
                default: break;  // Empty, Null and bytes (pictures) leave the cell blank
                }
            }
        }
        book.save();
    } catch (const platform::Error &) {
        // A platform error raised here ends in this one message; its own description is not passed
        // on.
        return QStringLiteral("Δεν ήταν δυνατή η δημιουργία του αρχείου.");
    }
    return QString();
}

}  // namespace

// The tabular format returns before layoutReport, so no section handlers run for it. For the rest,
// platform errors give their description and other standard exceptions their what() text.
QString exportReport(Report &report, const RecordSource *records, int formatCode, const QString &path)
{
    try {
        if (formatCode == crEFTExcel50Tabular)
            return writeRecordsWorkbook(records, path);
        const auto doc = layoutReport(report, records);
        QString error;
        switch (formatCode) {
        case crEFTWordForWindows:
            if (!office::writeDocx(flowOf(report, *doc), path, &error))
                return error;
            return QString();
        case crEFTRichText:
            if (!office::writeRtf(flowOf(report, *doc), path, &error))
                return error;
            return QString();
        case crEFTExcel50: return writePagesWorkbook(*doc, path);
        default: return QStringLiteral("Άγνωστη μορφή εξαγωγής %1.").arg(formatCode);
        }
    } catch (const platform::Error &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

}  // namespace platform::report
