/*
 * Turns a report into a Word, rich text or spreadsheet file, with one branch per format code in
 * ReportExportToFile. Three of the formats start from the laid-out pages: linesOfPage groups the
 * texts of a page into lines, then flowOf turns these into paragraphs with tab stops for both text
 * formats, while writePagesWorkbook turns them into rows and columns. The tabular spreadsheet
 * skips the layout and writes the record source directly. Lines and cells point into the laid-out
 * document, which must outlive them. Failures come back as a message, and an empty string means
 * success.
 */
#include "shell/report_export.h"

#include "core/working_state.h"

#include "platform/base/error.h"
#include "platform/office/docx_writer.h"
#include "platform/office/xlsx_table_writer.h"
#include "platform/office/xml_text.h"
#include "platform/office/rtf_writer.h"
#include "platform/report/layout.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <tuple>
#include <xlsxwriter.h>

namespace varto {

using namespace platform::report;
namespace office = platform::office;

namespace {

// ---------------------------------------------------------------------------------------------
// The texts of the laid-out pages, line by line: texts whose tops stand within half a text line
// of each other make one line, read from left to right.

struct Cell {
    QRect rect;
    Qt::Alignment alignment;
    QStringList lines;
    const ItemStyle *style = nullptr;

    // The rectangle's height shared out over its text lines: 720 high with three lines gives 240.
    // Both lower bounds of 1 matter, one against a division by zero and one so that later height
    // comparisons never work with 0.
    int lineHeight() const { return std::max(1, rect.height() / int(std::max<qsizetype>(1, lines.size()))); }
};

// Cells that read as one line across the page. A cell may hold several text lines of its own, so
// one Line can become several paragraphs or rows.
struct Line {
    // Taken from the line's first, highest cell; cells that join later do not move it.
    int top = 0;
    int bottom = 0;
    int height = 0;  // of one text line
    std::vector<Cell> cells;
    // The number of text lines in the tallest cell, at least 1, which is how many paragraphs or
    // rows the line takes.
    int depth() const
    {
        qsizetype n = 1;
        for (const Cell &c : cells)
            n = std::max(n, c.lines.size());
        return int(n);
    }
};

// Collects the non-blank texts of one page, sorts them from top to bottom, cuts them into lines
// and orders each line from left to right. The page number counts from 1 and must exist in the
// document. The styles in the result point into doc.
std::vector<Line> linesOfPage(const Document &doc, int page)
{
    std::vector<Cell> cells;
    for (const PageItem &item : doc.pages[size_t(page - 1)].items) {
        if (item.kind != PageItem::Kind::Text)
            continue;
        const QString text = doc.itemText(page, item);
        // Blank texts are dropped here, so they open no line and later claim no tab stop or
        // spreadsheet column.
        if (text.trimmed().isEmpty())
            continue;
        Cell c;
        c.rect = item.rect;
        // An index outside the style table gives no style; the text is then left-aligned and its
        // run keeps the writer's default font.
        c.style = item.style >= 0 && item.style < int(doc.styles.size()) ? &doc.styles[size_t(item.style)] : nullptr;
        c.alignment = c.style ? c.style->alignment : Qt::AlignLeft;
        // CRLF is folded to LF before the split, else each piece but the last would keep a stray
        // carriage return.
        c.lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
        cells.push_back(std::move(c));
    }
    // The grouping below compares each cell only with the newest line, so it needs the cells in
    // order of their tops.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    std::vector<Line> lines;
    for (Cell &c : cells) {
        if (!lines.empty()) {
            Line &last = lines.back();
            // Measured from the line's first top, so a staircase of slightly lower texts cannot
            // drag the line down the page. The smaller of the two heights decides: with both at
            // 240 the limit is 120, so after a top of 1000 a text at 1110 joins and one at 1130
            // opens a new line.
            if (c.rect.top() - last.top < std::min(last.height, c.lineHeight()) / 2) {
                last.bottom = std::max(last.bottom, c.rect.bottom() + 1);
                last.height = std::max(last.height, c.lineHeight());
                last.cells.push_back(std::move(c));
                continue;
            }
        }
        Line l;
        l.top = c.rect.top();
        // QRect's bottom() is the last row inside the rectangle, so 1 is added to get the edge
        // below it.
        l.bottom = c.rect.bottom() + 1;
        l.height = c.lineHeight();
        l.cells.push_back(std::move(c));
        lines.push_back(std::move(l));
    }
    // A second sort is needed because the first put the tops ahead: a text at left 5000 and top
    // 1000 came before one at left 0 and top 1010, though both are on one line.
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
        // A font sized in pixels counts them as twentieths of a point, so 240 becomes 12 points.
        // QFont gives -1 as the pixel size when the font was set in points, and the point size is
        // then taken as it is.
        r.pointSize = f.pixelSize() > 0 ? f.pixelSize() / 20.0 : f.pointSizeF();
        r.bold = f.bold();
        r.italic = f.italic();
        r.underline = f.underline();
        // Black and invalid colours leave the run's colour at its default.
        if (c.style->color.isValid() && c.style->color != QColor(Qt::black))
            r.color = c.style->color;
    }
    return r;
}

// Rebuilds each page as a run of paragraphs. Horizontal places become tab stops measured from the
// left margin, and vertical gaps become space before a paragraph, so the result depends on the
// page margins being those of the same report.
office::FlowDocument flowOf(const Report &report, const Document &doc)
{
    office::FlowDocument out;
    out.title = doc.title.isEmpty() ? doc.name : doc.title;
    out.defaultFamily = report.defaultFont().family();
    // A font sized in pixels reports -1 here, and the document then keeps its own default size.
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
        // Where the text written so far ends on the page, starting at the top margin. The next
        // line's space before is the distance from here to its top.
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
                    // The tab stands at the text's right edge; right() is one short of it, as with
                    // bottom(). A text at left 1000, 2000 wide, with a margin of 567, gets its
                    // stop at 3000 - 567 = 2433.
                    t.position = c.rect.right() + 1 - m.left();
                } else if (c.alignment.testFlag(Qt::AlignHCenter)) {
                    t.kind = office::TabStop::Kind::Center;
                    t.position = c.rect.center().x() - m.left();
                } else {
                    t.position = c.rect.left() - m.left();
                }
                // A text at the left margin needs no tab.
                const bool tab = !(i == 0 && t.kind == office::TabStop::Kind::Left && t.position <= 30);
                // Kept in step with line.cells, one entry per cell, because the run loop below
                // looks it up by the same index.
                tabbed.push_back(tab);
                if (tab)
                    tabs.push_back(t);
            }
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
                // Only the first paragraph of a line carries the gap and the page break; repeating
                // them on its further text lines would spread the line out or split it over pages.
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
            // Counts the height the paragraphs take, not the rectangles' bottoms. A line at top
            // 807 with two text lines of 240 ends at 1287, so a next line at 1300 gets 13 of
            // space; one that starts higher gets 0.
            above = line.top + depth * line.height;
            first = false;
        }
        // A page without text still gets one empty paragraph, which carries its page break, so the
        // page count is kept.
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

constexpr int kMaxCellText = 32767;
// The number of rows an XLSX worksheet can hold.
constexpr lxw_row_t kMaxRows = 1048576;

// Cut to the longest text an Excel cell takes, since libxlsxwriter refuses a longer one. The cut
// is made before the conversion to UTF-8, so it counts characters and not bytes.
std::string cellText(const QString &text)
{
    return platform::office::xmlSafeText(text).left(kMaxCellText).toStdString();
}

// Column widths in the spreadsheet's units (characters of its default font), from twips.
double widthOfTwips(int twips)
{
    // One unit stands for 105 twips: 1050 twips give a width of 10. The limits keep a narrow
    // column visible and a wide one from filling the screen.
    return std::clamp(twips / 105.0, 2.0, 100.0);
}

// Owns a libxlsxwriter workbook with a single sheet. Check ok() before any write, and call close()
// last and once to learn whether the writing succeeded.
class Workbook {
public:
    explicit Workbook(const QString &path)
        : book_(workbook_new(QFile::encodeName(path).constData())),
          sheet_(book_ ? workbook_add_worksheet(book_, nullptr) : nullptr)
    {}
    // Reached with an open book when the caller leaves early; this frees it, and its result is
    // lost.
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);
    }
    bool ok() const { return book_ && sheet_; }
    lxw_worksheet *sheet() const { return sheet_; }

    struct Look {
        bool bold = false;
        int align = 0;  // 0 as the cell's value, 1 left, 2 centre, 3 right
        const char *numberFormat = nullptr;
        bool operator<(const Look &o) const
        {
            // The number format is compared by address, not by its characters, so equal looks must
            // use the same constant to share one format.
            return std::tie(bold, align, numberFormat) < std::tie(o.bold, o.align, o.numberFormat);
        }
    };

    // Gives one shared format per look, so the file does not gain a format for each cell. A plain
    // look gives null, which libxlsxwriter takes as the default format.
    lxw_format *format(const Look &look)
    {
        if (!look.bold && look.align == 0 && !look.numberFormat)
            return nullptr;
        auto found = formats_.find(look);
        if (found != formats_.end())
            return found->second;
        lxw_format *f = workbook_add_format(book_);
        if (look.bold)
            format_set_bold(f);
        if (look.align == 1)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (look.align == 2)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (look.align == 3)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (look.numberFormat)
            format_set_num_format(f, look.numberFormat);
        formats_.emplace(look, f);
        return f;
    }

    // Text always goes in as text: a text that begins with "=", "+", "-" or "@" stays a text and
    // never becomes a formula.
    void text(lxw_row_t row, lxw_col_t col, const QString &value, lxw_format *f)
    {
        remember(worksheet_write_string(sheet_, row, col, cellText(value).c_str(), f));
    }
    void number(lxw_row_t row, lxw_col_t col, double value, lxw_format *f)
    {
        remember(worksheet_write_number(sheet_, row, col, value, f));
    }
    // Closes the file; "" when it was written whole.
    QString close()
    {
        lxw_workbook *book = book_;
        // Cleared before closing, because workbook_close frees the book even when it fails and the
        // destructor must not close it again. The sheet and the formats go with it.
        book_ = nullptr;
        const lxw_error e = workbook_close(book);
        if (e != LXW_NO_ERROR)
            return QString::fromUtf8(lxw_strerror(e));
        // A cell that was refused is reported only here, after the file itself was closed without
        // error.
        if (firstError_ != LXW_NO_ERROR)
            return QString::fromUtf8(lxw_strerror(firstError_));
        return QString();
    }

private:
    // Keeps the first failure, so later ones do not hide where the trouble began.
    void remember(lxw_error e)
    {
        if (firstError_ == LXW_NO_ERROR)
            firstError_ = e;
    }
    lxw_workbook *book_;
    lxw_worksheet *sheet_;
    std::map<Look, lxw_format *> formats_;
    lxw_error firstError_ = LXW_NO_ERROR;
};

const char *const kMoneyFormat = "#,##0.00";

// Amounts and whole numbers as the pages show them ("1.234,50", "-12,00", "150") go in as
// numbers; anything else, numbers with leading zeros included (codes, telephone numbers), as text.
bool numberOfText(const QString &text, double *value, bool *decimals)
{
    // Needs points between thousands and exactly two decimals, so "1234,50" and "12,5" stay texts.
    // The whole-number pattern stops at nine digits and takes no points, so "1.234" stays a text
    // too.
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    static const QRegularExpression whole(QStringLiteral("^-?(0|[1-9]\\d{0,8})$"));
    const QString t = text.trimmed();
    // The thousands points are removed before the comma becomes a point, else the decimal point
    // would go with them: "1.234,50" becomes "1234.50".
    if (amount.match(t).hasMatch()) {
        *value = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        *decimals = true;
        return true;
    }
    if (whole.match(t).hasMatch()) {
        *value = t.toDouble();
        *decimals = false;
        return true;
    }
    return false;
}

// Works in two passes: the first gathers the left edges of all pages to settle one set of columns,
// the second writes the rows page after page without a gap.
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
    std::sort(lefts.begin(), lefts.end());
    std::vector<int> columns;
    // Each column is known by its leftmost start, and distances are measured from that. Starts at
    // 1000, 1100 and 1200 give columns at 1000 and 1200, since 1200 is 200 away from the first.
    for (int x : lefts)
        if (columns.empty() || x - columns.back() > kSameColumn)
            columns.push_back(x);
    auto columnOf = [&columns](int x) {
        // Finds the last column that starts at or before x; with columns at 1000 and 1200, a text
        // at 1100 falls in column 0.
        const auto it = std::upper_bound(columns.begin(), columns.end(), x);
        return lxw_col_t(std::max<std::ptrdiff_t>(0, (it - columns.begin()) - 1));
    };

    Workbook book(path);
    if (!book.ok())
        return QStringLiteral("Δεν ήταν δυνατή η δημιουργία του αρχείου.");
    std::vector<int> widest(columns.size(), 0);
    lxw_row_t row = 0;
    for (const std::vector<Line> &lines : pages) {
        for (const Line &line : lines) {
            for (int k = 0; k < line.depth(); ++k) {
                if (row >= kMaxRows)
                    return QStringLiteral("Η αναφορά έχει περισσότερες γραμμές από όσες χωράει ένα φύλλο εργασίας.");
                // Keyed by column, so two texts that share one are joined with a space instead of
                // the second overwriting the first. The first one's style and alignment then hold
                // for the whole cell.
                std::map<lxw_col_t, std::pair<QString, const Cell *>> texts;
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
                    Workbook::Look look;
                    look.bold = c.style && c.style->font.bold();
                    look.align = c.alignment.testFlag(Qt::AlignRight)     ? 3
                                 : c.alignment.testFlag(Qt::AlignHCenter) ? 2
                                                                          : 0;
                    double value = 0;
                    bool decimals = false;
                    if (numberOfText(entry.first, &value, &decimals)) {
                        look.numberFormat = decimals ? kMoneyFormat : nullptr;
                        book.number(row, col, value, book.format(look));
                    } else {
                        // A text without an alignment of its own is set left explicitly, while a
                        // number is left to the spreadsheet's default.
                        if (look.align == 0)
                            look.align = 1;
                        book.text(row, col, entry.first, book.format(look));
                    }
                }
                // Counted even when no text was written, so an empty text line inside a cell stays
                // an empty row.
                ++row;
            }
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        // A column reaches to the start of the next one; the last has no neighbour and takes its
        // widest text. At least 300 twips are given, about 2.9 units.
        const int room = i + 1 < columns.size() ? columns[i + 1] - columns[i] : widest[i];
        worksheet_set_column(book.sheet(), lxw_col_t(i), lxw_col_t(i), widthOfTwips(std::max(room, 300)), nullptr);
    }
    return book.close();
}

// Writes the header in row 0 and record r in row r + 1, choosing the cell kind by the value's
// type. Without a record source the header and the rows are empty.
QString writeRecordsWorkbook(const RecordSource *records, const QString &path)
{
    const QStringList fields = records ? records->fieldNames() : QStringList();
    const int rows = records ? records->rowCount() : 0;
    // The header takes one row, so at most 1048575 records fit.
    if (lxw_row_t(rows) + 1 > kMaxRows)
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
        return QStringLiteral("Δεν ήταν δυνατή η δημιουργία του αρχείου.");
    }
    return QString();
}

}  // namespace

const QList<ReportExportType> &ReportExportTypes()
{
    static const QList<ReportExportType> types = {
        {QStringLiteral("Word   .DOCX"), crEFTWordForWindows},
        {QStringLiteral("Excel .XLSX"), crEFTExcel50},
        {QStringLiteral("Excel Tab (+)  .XLSX"), crEFTExcel50Tabular},
        {QStringLiteral("Rich Text .RTF"), crEFTRichText},
    };
    return types;
}

QString ReportExportToFile(Report &report, const RecordSource *records, int formatCode, const QString &path)
{
    try {
        if (formatCode == crEFTExcel50Tabular)
            return writeRecordsWorkbook(records, path);
        // Laid out only after the tabular format has returned, since that one needs no pages. The
        // document stays alive here while the writers use it.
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

QString ReportScrapFolder()
{
    return State().ScrapFolderPath;
}

}  // namespace varto
