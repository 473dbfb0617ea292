/*
 * Prints ready register lines on the named or the current printer and tells by its result whether
 * the job was completed. RegisterBookPrintRun sets the font, prints the page header and column
 * titles, then sends each line, split at "^", through PageWriter, which starts a new page when the
 * space runs out. PrinterRestore is created before anything is changed, so the earlier printer and
 * settings come back on every way out.
 */
#include "books/tax_book_print.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "lib/db_access.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "platform/base/variant.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/os/clock.h"
#include "platform/report/printer.h"

#include <QCoreApplication>
#include <cmath>

namespace varto {

using platform::report::Printer;

namespace {

QString trailingBlanksRemoved(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// The printer that was current, with the settings that the run changes, made current again with
// them when the run ends (a printer made current starts from its own defaults).
struct PrinterRestore {
    QString device = Printer::current().deviceName();
    int orientation = Printer::current().orientation();
    QString fontName = Printer::current().fontName();
    double fontSize = Printer::current().fontSize();
    bool bold = Printer::current().fontBold();
    bool italic = Printer::current().fontItalic();
    ~PrinterRestore()
    {
        if (Printer::current().deviceName() != device)
            PrinterSetByName(Variant(device));
        // Fetched after the switch above, so the settings go to the restored printer.
        Printer &p = Printer::current();
        p.setOrientation(orientation);
        p.setFontName(fontName);
        p.setFontSize(fontSize);
        p.setFontBold(bold);
        p.setFontItalic(italic);
    }
};

class PageWriter {
public:
    // The line height is measured once, here, so the font must already be set on the printer.
    PageWriter(Printer &p, QString header) : p_(p), header_(std::move(header)), lineHeight_(std::round(p.textHeight(QStringLiteral("X"))))
    {
    }
    // A printed line, on a new page (its header first) when less than a line is left.
    void line(const QString &text)
    {
        // With a page height of 1000 and a line height of 14, a line at 985 leaves 1 and still
        // fits; at 986 nothing is left and the page changes.
        if (std::round(p_.scaleHeight() - p_.currentY() - lineHeight_) < 1) {
            p_.newPage();
            ++page_;
            p_.print(header_);
        }
        p_.print(text);
    }
    int page() const { return page_; }

private:
    Printer &p_;
    QString header_;
    double lineHeight_;
    // Starts at 1 because the run itself prints the first page's header.
    int page_ = 1;
};

}  // namespace

QString RegisterPageHeader()
{
    QString header = NullToDefault(SettingGet(QStringLiteral("TaxBookPageHeader"))).toString();
    if (header.isEmpty() || IsErrorValue(Variant(header)))
        header = QStringLiteral("^^^^^");
    // Each "^" becomes a line break, so the fallback gives five of them.
    return header.replace(QLatin1Char('^'), QStringLiteral("\r\n"));
}

bool RegisterBookPrintRun(const RegisterPrintJob &job)
{
    const QString header = RegisterPageHeader();
    QString columns = NullToDefault(SettingGet(QStringLiteral("TaxBookHeader"))).toString();
    if (IsErrorValue(Variant(columns)))
        columns.clear();
    const PrinterRestore restore;
    if (!job.deviceName.isEmpty())
        PrinterSetByName(Variant(job.deviceName));
    Printer &p = Printer::current();
    try {
        p.setOrientation(job.landscape ? 2 : 1);
        p.setFontName(job.font.family());
        // A Qt font sized in pixels reports -1 points; 10 is used then.
        p.setFontSize(job.font.pointSizeF() > 0 ? job.font.pointSizeF() : 10);
        p.setFontBold(job.font.bold());
        p.setFontItalic(job.font.italic());
        PageWriter out(p, header);
        p.print(header);
        p.print(columns);
        // Thrown to reach the catch below, which ends the run before TaxBookLastUpdate is written.
        if (!p.isPrinting())
            throw platform::Error(platform::Error::InvalidArgument, QStringLiteral("no print job"), QStringLiteral("RegisterBookPrint"));
        const QDateTime when = platform::os::now();
        SettingPut(QStringLiteral("TaxBookLastUpdate"), Variant(platform::formatDateTime(when)));
        // A line without charges ends in "^" and six blanks; with the blanks cut, the split still
        // yields an empty last piece, printed as a blank line.
        for (const QString &row : job.lines) {
            // Only the trailing blanks go: the blanks in front keep a short number in its column.
            for (const QString &piece : trailingBlanksRemoved(row).split(QLatin1Char('^')))
                out.line(piece);
            QCoreApplication::processEvents();
        }
        out.line(QString());
        out.line(job.todayCaption);
        out.line(GetMessage(79, {platform::formatDateTime(when), qint64(out.page())}));
        if (!p.endDoc())
            return false;
    } catch (const platform::Error &) {
        p.killDoc();
        return false;
    }
    return true;
}

}  // namespace varto
