/*
 * Streams a table into a one-sheet workbook through libxlsxwriter. Each cell writer hands its
 * value to the library and records in `widths` how many characters it needs, and save() turns
 * those records into column widths before it closes the workbook. The whole state sits in Impl,
 * where a non-null `workbook` means that the table is still open. save() and discard() both end
 * that state, so cells and column widths must come before either. The finished workbook reaches
 * the target path only by a rename from a temporary file beside it.
 */
#include "platform/office/xlsx_table_writer.h"

#include "platform/base/error.h"
#include "platform/office/xml_text.h"
#include "platform/os/files.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>
#include <xlsxwriter.h>

namespace platform::office {

namespace {

// Counted in UTF-16 units; Impl::text cuts a longer text to this length, so that the library does
// not refuse the cell.
constexpr int kMaxTextLength = 32767;  // the most a cell holds
constexpr double kMaxColumnWidth = 80;  // a long text does not make its column wider than this

Error fileError(const QString &path, const QString &why)
{
    // One error kind serves for every cause, and the actual reason stands in the brackets. Both
    // values go into a single arg() call, so a "%2" inside a path is not taken for a placeholder.
    return Error(Error::PermissionDenied,
                 QStringLiteral("Δεν είναι δυνατή η δημιουργία του αρχείου '%1' (%2).").arg(path, why),
                 QStringLiteral("platform::office"));
}

Error fileError(const QString &path, lxw_error e)
{
    return fileError(path, QString::fromUtf8(lxw_strerror(e)));
}

// A cell with line breaks needs only the width of its widest line: "ab\nabcd\nc" gives 4. The last
// line has no line feed after it, so it is compared at the return.
int longestLine(const QString &text)
{
    int longest = 0;
    int current = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    return std::max(longest, current);
}

}  // namespace

// Formats and sheet belong to the workbook and go with it, so the raw pointers here are never
// freed one by one.
struct XlsxTableWriter::Impl {
    QString path;
    QString temporary;  // the workbook is made here and renamed over the path when complete
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *header = nullptr;
    lxw_format *amount = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
    std::vector<int> widths;  // the longest value of each column, in characters
    // By column; an entry here wins over the measured width of that column in save().
    std::map<int, double> fixedWidths;
    bool hasHeader = false;
    // Formats made for looks, by (bold, alignment, amount).
    std::map<std::tuple<bool, int, bool>, lxw_format *> looks;

    // Gives the format for a look, or null for a plain text or number, which then has the
    // workbook's default look. A format is made once per combination and reused from `looks`,
    // since a new one for every cell would fill the workbook with copies.
    lxw_format *format(const Look &look, bool isAmount)
    {
        if (!look.bold && look.align == Look::Align::Default)
            return isAmount ? amount : nullptr;
        const auto key = std::make_tuple(look.bold, int(look.align), isAmount);
        if (auto found = looks.find(key); found != looks.end())
            return found->second;
        lxw_format *f = workbook_add_format(workbook);
        if (look.bold)
            format_set_bold(f);
        switch (look.align) {
        case Look::Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case Look::Align::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case Look::Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case Look::Align::Default: break;
        }
        if (isAmount)
            format_set_num_format(f, "#,##0.00");
        looks.emplace(key, f);
        return f;
    }

    // Turns a library result into an exception that names the target path, not the temporary one
    // the user never chose.
    void check(lxw_error e) const
    {
        if (e != LXW_NO_ERROR)
            throw fileError(path, e);
    }
    // Grows `widths` up to the column when needed. Columns skipped on the way start at 0, which
    // save() turns into a width of 2.
    void seen(int column, int characters)
    {
        if (column >= int(widths.size()))
            widths.resize(size_t(column) + 1, 0);
        widths[size_t(column)] = std::max(widths[size_t(column)], characters);
    }
    // Unsuitable characters are dropped before the cut, so they do not use up the cell's length.
    // The width is measured on the value as it was given, and the cap in save() keeps a long one
    // in bounds.
    void text(int row, int column, const QString &value, lxw_format *format)
    {
        // Always a text cell: the writer's string cells are never read as formulas.
        const QByteArray utf8 = xmlSafeText(value).left(kMaxTextLength).toUtf8();
        check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format));
        seen(column, longestLine(value));
    }
    // Gives up an open workbook and removes its temporary file. Without an open workbook it does
    // nothing, so the destructor may call it after save() or discard().
    void drop()
    {
        if (!workbook)
            return;
        // The rows' temporary file is closed only when a workbook is saved.
        if (sheet && sheet->optimize_tmpfile) {
            fclose(sheet->optimize_tmpfile);
            sheet->optimize_tmpfile = nullptr;
            sheet->file = nullptr;
        }
        lxw_workbook_free(workbook);
        workbook = nullptr;
        sheet = nullptr;
        QFile::remove(temporary);
    }
};

XlsxTableWriter::XlsxTableWriter(const QString &path) : d_(std::make_unique<Impl>())
{
    // A constructor that throws does not get its destructor run, so each failure below removes the
    // temporary file itself before it throws.
    d_->path = path;
    QString why;
    d_->temporary = os::temporaryFileBeside(path, &why);
    if (d_->temporary.isEmpty())
        throw fileError(path, why);
    lxw_workbook_options options = {};
    // Keeps only the current row in memory; this is why cells must arrive row by row.
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(d_->temporary);
    d_->workbook = workbook_new_opt(name.constData(), &options);
    if (!d_->workbook) {
        QFile::remove(d_->temporary);
        throw fileError(path, LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    d_->sheet = workbook_add_worksheet(d_->workbook, nullptr);
    if (!d_->sheet) {
        d_->drop();
        throw fileError(path, LXW_ERROR_CREATING_TMPFILE);
    }
    d_->header = workbook_add_format(d_->workbook);
    format_set_font_color(d_->header, LXW_COLOR_BLUE);
    d_->amount = workbook_add_format(d_->workbook);
    format_set_num_format(d_->amount, "#,##0.00");
    d_->date = workbook_add_format(d_->workbook);
    format_set_num_format(d_->date, "dd/mm/yyyy");
    d_->dateTime = workbook_add_format(d_->workbook);
    format_set_num_format(d_->dateTime, "dd/mm/yyyy hh:mm:ss");
}

XlsxTableWriter::~XlsxTableWriter()
{
    d_->drop();
}

// The flag makes save() freeze row 0. The names count towards the column widths like any other
// text.
void XlsxTableWriter::writeHeader(const QStringList &names)
{
    d_->hasHeader = true;
    for (int i = 0; i < names.size(); ++i)
        d_->text(0, i, names.at(i), d_->header);
}

void XlsxTableWriter::writeText(int row, int column, const QString &text, const Look &look)
{
    d_->text(row, column, text, d_->format(look, false));
}

void XlsxTableWriter::writeNumber(int row, int column, double value, const Look &look)
{
    // A spreadsheet number cannot be infinite or NaN, so such a value is stored as the text Qt
    // gives it, without the look.
    if (!std::isfinite(value)) {
        d_->text(row, column, QString::number(value), nullptr);
        return;
    }
    d_->check(worksheet_write_number(d_->sheet, lxw_row_t(row), lxw_col_t(column), value, d_->format(look, false)));
    // The width is that of the value at 15 significant digits, about what a double holds: 1234.5
    // counts as 6.
    d_->seen(column, int(QString::number(value, 'g', 15).size()));
}

void XlsxTableWriter::writeAmount(int row, int column, double value, const Look &look)
{
    if (!std::isfinite(value)) {
        d_->text(row, column, QString::number(value), nullptr);
        return;
    }
    d_->check(worksheet_write_number(d_->sheet, lxw_row_t(row), lxw_col_t(column), value, d_->format(look, true)));
    // the digits, two decimals and a thousands mark for every three digits
    const int digits = int(QString::number(std::llround(std::fabs(value))).size());
    // For 1234567.89 the rounded value has 7 digits, so 7 + 3 + 2 = 12, the length of
    // "1,234,567.89". A minus sign adds one.
    d_->seen(column, digits + 3 + (digits - 1) / 3 + (value < 0 ? 1 : 0));
}

void XlsxTableWriter::writeDate(int row, int column, const QDateTime &value)
{
    const QDate day = value.date();
    const QTime time = value.time();
    // Midnight counts as no time, so a value at 00:00:00 is shown as a date alone.
    const bool withTime = time.isValid() && time != QTime(0, 0);
    // An invalid date also goes this way and gives an empty text.
    if (!day.isValid() || day.year() < 1900 || day.year() > 9999) {
        d_->text(row, column, day.toString(QStringLiteral("dd/MM/yyyy")), nullptr);
        return;
    }
    lxw_datetime dt = {day.year(),
                       day.month(),
                       day.day(),
                       withTime ? time.hour() : 0,
                       withTime ? time.minute() : 0,
                       withTime ? time.second() : 0.0};
    d_->check(worksheet_write_datetime(d_->sheet, lxw_row_t(row), lxw_col_t(column), &dt,
                                       withTime ? d_->dateTime : d_->date));
    // The lengths of "dd/mm/yyyy hh:mm:ss" and "dd/mm/yyyy".
    d_->seen(column, withTime ? 19 : 10);
}

void XlsxTableWriter::setColumnWidth(int column, double width)
{
    d_->fixedWidths[column] = width;
}

void XlsxTableWriter::save()
{
    // A second save(), or one after discard(), finds no workbook and raises.
    if (!d_->workbook)
        throw Error::invalidArgument(QStringLiteral("platform::office"));
    for (size_t i = 0; i < d_->widths.size(); ++i) {
        if (d_->fixedWidths.count(int(i)))
            continue;
        // The tenth and the 2 leave room for wide letters and the cell's margins: 10 characters
        // give 13, and from 71 characters on the cap of 80 applies. Widths set by setColumnWidth()
        // are not capped.
        const double width = std::min(kMaxColumnWidth, d_->widths[i] * 1.1 + 2);
        d_->check(worksheet_set_column(d_->sheet, lxw_col_t(i), lxw_col_t(i), width, nullptr));
    }
    for (const auto &[column, width] : d_->fixedWidths)
        d_->check(worksheet_set_column(d_->sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
    if (d_->hasHeader)
        worksheet_freeze_panes(d_->sheet, 1, 0);
    lxw_workbook *workbook = d_->workbook;
    d_->workbook = nullptr;  // closing frees it, whatever the outcome
    d_->sheet = nullptr;
    // Cleared first, so that an error left by an earlier call is not reported as the reason for
    // this one.
    errno = 0;
    const lxw_error e = workbook_close(workbook);
    if (e != LXW_NO_ERROR) {
        // The system's reason (a full disk) says more than the writer's own words.
        const QString why = errno != 0 ? QString::fromLocal8Bit(strerror(errno)) : QString::fromUtf8(lxw_strerror(e));
        QFile::remove(d_->temporary);
        throw fileError(d_->path, why);  // an older file of that name stays as it was
    }
    QString why;
    // renameOver() removes the temporary file itself when it fails, so nothing is left to clean up
    // here.
    if (!os::renameOver(d_->temporary, d_->path, &why))
        throw fileError(d_->path, why);
}

void XlsxTableWriter::discard()
{
    d_->drop();
}

QString xlsxWriterVersion()
{
    return QString::fromLatin1(LXW_VERSION);
}

}  // namespace platform::office
