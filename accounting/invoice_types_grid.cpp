/*
 * Rules behind a grid that edits document types: which column is locked, when a counter edit goes
 * backwards, how a changed row is stored and logged, and where the window's parts go. The
 * functions share no state. InvoiceTypeRowStore does not ask InvoiceCounterLowered itself, so a
 * caller that wants that check has to make it before storing.
 */
#include "accounting/invoice_types_grid.h"

#include "core/user_actions.h"
#include "lib/recordset_export.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"

namespace varto {

bool InvoiceTypeFieldEditable(const QString &field)
{
    return field.compare(QLatin1String("InvoiceTypeID"), Qt::CaseInsensitive) != 0;
}

bool InvoiceCounterLowered(const Variant &stored, const Variant &typed)
{
    if (stored.isNull() || stored.isEmpty() || typed.isNull() || typed.isEmpty())
        return false;
    bool a = false;
    bool b = false;
    const qint64 before = stored.toInt(&a);
    // Typed text is trimmed and must be a whole number: " 12 " over a stored 15 gives true, while
    // "12a" or an equal 15 gives false.
    const qint64 after = typed.isString() ? typed.toString().trimmed().toLongLong(&b) : typed.toInt(&b);
    return a && b && after < before;
}

bool InvoiceTypeRowStore(platform::db::DataSource &source, int row, QString *reason)
{
    if (row < 0 || row >= source.rowCount() || !source.isRowModified(row))
        return true;
    const Variant key = source.value(row, QStringLiteral("InvoiceTypeID"));
    // The key is a counter: a whole number, safe to write into the query.
    const QString condition = QStringLiteral("MDInvoiseTypes WHERE InvoiceTypeID=") + QString::number(key.toInt());
    const QString query = QStringLiteral("SELECT * FROM ") + condition;
    const QString path = source.databaseName();
    // Read before the save, because the log needs the old values and the save overwrites them.
    const QString before = SqlToText(path, query, true, QStringLiteral(";"), false, 0, QStringLiteral("NULL"));
    try {
        source.save();
    } catch (const platform::Error &e) {
        // Without this the refused edit would stay pending on the row.
        source.revert();
        if (reason)
            *reason = e.description();
        return false;
    }
    const QString after = SqlToText(path, query, true, QStringLiteral(";"), false, 0, QStringLiteral("NULL"));
    UserActionLog(QStringLiteral("Invoice type changed: ") + QString::number(key.toInt()), condition, true, path,
                  QStringLiteral("Before: ") + before + QStringLiteral("\r\nAfter: ") + after);
    return true;
}

std::optional<InvoiceTypesPlaces> InvoiceTypesPlacesFor(int innerWidth, int innerHeight, const QRect &list,
                                                        int frameHeight)
{
    if (innerWidth < 3000 || innerHeight < 3000)
        return std::nullopt;
    InvoiceTypesPlaces p;
    p.frame = QRect(100, innerHeight - 100 - frameHeight, innerWidth - 200, frameHeight);
    p.list = QRect(list.left(), list.top(), list.width(), innerHeight - frameHeight - 200);
    // With an inner width of 10000 and a list at 100 that is 2000 wide, the grid starts at 2200
    // and is 7700 wide, ending 100 before the right edge.
    const int gridLeft = list.left() + list.width() + 100;
    p.grid = QRect(gridLeft, 100, innerWidth - 100 - gridLeft, p.list.height());
    return p;
}

}  // namespace varto
