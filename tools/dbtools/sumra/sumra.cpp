/*
 * Lists and prints statistics texts held as records of a database. SinfoOpen prepares the caller's
 * data source and leaves it on the last row, SinfoDayText turns a row's date into its list label,
 * and StatisticsTextPrint sends a text to the current printer line by line.
 */
#include "tools/dbtools/sumra/sumra.h"

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/report/printer.h"

namespace sumra {

QString SinfoDayText(const platform::Variant &date)
{
    bool ok = false;
    // Null or empty leaves ok false and gives no label; 5 March 2004 gives 2004-(05/03).
    const QDate d = date.isNull() || date.isEmpty() ? QDate() : date.toDate(&ok);
    if (!ok || !d.isValid())
        return QString();
    return QString::number(d.year()) + QStringLiteral("-(") + d.toString(QStringLiteral("dd/MM")) + QLatin1Char(')');
}

void SinfoOpen(platform::db::DataSource &source, const QString &databasePath)
{
    source.close();
    if (databasePath.trimmed().isEmpty())
        throw platform::Error(platform::db::err::FileNotFound,
                              QStringLiteral("Δεν δόθηκε η βάση δεδομένων του παραρτήματος."));
    source.setDatabaseName(databasePath);
    source.setWithPassword(true);
    source.setReadOnly(true);
    source.setRecordSource(QLatin1String(kRecordSource));
    source.refresh();
    if (source.rowCount() > 0)
        source.moveLast();
}

bool StatisticsTextPrint(const QString &text, const QString &fontName, bool bold)
{
    platform::report::Printer &printer = platform::report::Printer::current();
    printer.setFontName(fontName);
    printer.setFontBold(bold);
    printer.setFontSize(12);
    QString lines = text;
    // CRLF pairs go first, or each would become two line ends.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        // A line taller than the page still prints at the top, with no blank page before it.
        if (printer.currentY() > 0 && printer.currentY() + printer.textHeight(line) > printer.scaleHeight())
            printer.newPage();
        printer.print(line);
    }
    // The job goes out now: one click, one print-out.
    return printer.endDoc();
}

}  // namespace sumra
