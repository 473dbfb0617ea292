#include "payments/apod_reprint.h"

#include "core/invoice_print.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/db/sql_text.h"

#include <QDir>

namespace varto {

using platform::Variant;

std::optional<BoundSql> ReprintSearchQuery(ReprintCriteria &c)
{
    c.studentNumber.remove(QLatin1Char(' '));
    c.date.remove(QLatin1Char(' '));
    if (!TextIsDigits(c.studentNumber, true))
        return std::nullopt;
    std::optional<QDateTime> date;
    if (!c.date.isEmpty()) {
        date = platform::parseDate(c.date);
        if (!date)
            return std::nullopt;
    }
    // An empty value leaves its alternative out of the stored query.
    const Variant agm = c.studentNumber.isEmpty() ? Variant(QString()) : Variant(c.studentNumber.toLongLong());
    const Variant pattern = c.number.isEmpty()
                                ? Variant(QString())
                                : Variant(QLatin1Char('%') + platform::db::sqlLikeEscape(c.number) + QLatin1Char('%'));
    const Variant day = date ? Variant(date->date().toString(Qt::ISODate)) : Variant(QString());
    return GetSQL(144, {agm, pattern, day});
}

QString ReprintRowText(const Variant &textPrinted, const Variant &textCreated)
{
    const auto text = [](const Variant &v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); };
    const QString printed = text(textPrinted);
    return printed.isEmpty() ? text(textCreated) : printed;
}

QString ReprintTextCopyFind(const QString &folder, qint32 branchId, const QString &number)
{
    // The number part exactly as the copies' names write it.
    const QString name = InvoiceTextFileName(branchId, 0, number.trimmed(), 0);
    const qsizetype first = name.indexOf(QLatin1Char('#')), last = name.lastIndexOf(QLatin1Char('#'));
    const QString part = name.mid(first, last - first + 1);  // "#number#"
    const QString prefix = name.left(name.indexOf(QLatin1Char('_')) + 1);  // "001_"
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!file.startsWith(prefix) || !file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            continue;
        // "<branch>_<document>#<number>#<person>.txt": the number sits between the first "#" and
        // the last one.
        const qsizetype a = file.indexOf(QLatin1Char('#')), b = file.lastIndexOf(QLatin1Char('#'));
        if (a >= 0 && b > a && file.mid(a, b - a + 1) == part)
            return QDir(folder).filePath(file);
    }
    return QString();
}

}  // namespace varto
