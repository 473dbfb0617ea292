/*
 * Stores, removes, checks and opens named queries of a database, and fills a list box with the
 * records that match a typed text. Creating and removing both confirm their result by asking
 * QueryDefExists over a new connection, after their own is closed. QueryDefOpen converts
 * positional values into named parameters and gives back a recordset. SearchListFill takes a
 * recordset that is already open and searches a clone of it in memory, comparing both sides in the
 * same Greek capital form.
 */
#include "core/saved_queries.h"

#include "lib/db_access.h"
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/ui/controls.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;

// The inner block ends the writing connection before the check opens its own. An error while
// creating is not caught here and goes on to the caller.
bool QueryDefCreate(const QString &dbPath, const QString &name, const QString &sql)
{
    {
        Database db = OpenDB(dbPath, false, false);
        db.createQueryDef(name, sql);
        db.close();
    }
    return QueryDefExists(dbPath, name);
}

// Removes the query and writes no new one; True means that the name is now free. Because the catch
// takes any platform error of the removal, the check at the end is what reveals a query that is
// still there.
bool QueryDefReplace(const QString &dbPath, const QString &name)
{
    {
        Database db = OpenDB(dbPath, false, false);
        try {
            db.deleteQueryDef(name);
        } catch (const platform::Error &) {
            // a query that is not there needs no removing
        }
        db.close();
    }
    return !QueryDefExists(dbPath, name);
}

bool QueryDefExists(const QString &dbPath, const QString &name)
{
    Database db = OpenDB(dbPath, false, false);
    const bool found = db.queryDefNames().contains(name, Qt::CaseSensitive);
    db.close();
    return found;
}

namespace {

// What a parameter is given: nothing for "", 0, Null and Empty; the date for a text that writes a
// date year-month-day, as the callers hand dates to saved queries (the database keeps dates as
// ISO text, which "2025-9-1" would not compare with).
std::optional<Variant> parameterValue(const Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    // A zero counts as "not given", so a saved query cannot be asked for the value 0 through this
    // path.
    if (value.isNumeric())
        return value.toDouble() == 0 ? std::nullopt : std::optional<Variant>(value);
    if (value.isString()) {
        const QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
        const QRegularExpressionMatch m = ymd.match(text);
        if (m.hasMatch()) {
            // "2025-9-1" becomes a date, while "2025-13-1" fits the pattern but is no valid date
            // and stays text.
            const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            if (date.isValid())
                return Variant(date);
        }
    }
    return value;
}

}  // namespace

// An error of the query shows a message and gives a default-made Recordset, which callers must be
// ready for. OpenDB stands outside the try, so its errors reach the caller.
Recordset QueryDefOpen(const QString &dbPath, const QString &name, const QList<Variant> &params)
{
    Database db = OpenDB(dbPath, false, false);
    try {
        QMap<QString, Variant> values;
        for (int i = 0; i < params.size(); ++i)
            if (const std::optional<Variant> v = parameterValue(params.at(i)))
                values.insert(QStringLiteral("p%1").arg(i), *v);
        return db.openQueryDef(name, values, platform::db::RecordsetType::Dynaset);
    } catch (const platform::Error &e) {
        platform::ui::messageBox(QStringLiteral("Παρουσιάστηκε σφάλμα ") + QString::number(e.number()) +
                                     QStringLiteral(" : ") + e.description(),
                                 platform::ui::Buttons::Ok);
        return Recordset();
    }
}

// The caller's text comes back in its search form. An empty text without showAll returns before
// the list is cleared, so earlier rows stay; otherwise the result tells whether the list has rows.
bool SearchListFill(QString &text, const QString &fields, const Recordset &rs, QWidget *listBox, QWidget *ownerForm,
                    bool showAll)
{
    Q_UNUSED(ownerForm);
    QString trimmed = TextTrim(text);
    text = TextGreekUpper(TextSqueezeSpaces(trimmed));
    if (text.isEmpty() && !showAll)
        return false;

    platform::ui::PointerScope hourglass;
    platform::ui::listClear(listBox);
    // Reading goes through a clone, so the caller's recordset keeps its current record.
    Recordset clone = rs.clone();
    QList<int> columns;
    const QList<platform::db::FieldInfo> infos = clone.fields();
    for (int i = 0; i < infos.size(); ++i)
        if (ListContainsItem(infos.at(i).name, fields, QStringLiteral(","), false))
            columns.append(i);

    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const int count = clone.recordCount();
    QString line;
    for (int position = 0; position < count; ++position) {
        line.resize(0);  // keeps its room: no allocation per record
        // The chosen fields are joined with blanks into one line, so a search text may run from
        // the end of one field into the next.
        for (int column : std::as_const(columns)) {
            line += QLatin1Char(' ');
            line += TextTrim(clone.valueAt(position, column).toString());
        }
        TextSqueezeSpaces(line);
        // an empty line contains nothing, not even the empty key
        if (!line.isEmpty() && TextGreekUpper(line).contains(text))
            platform::ui::listAddItem(listBox, TextShortenMiddle(line, 60, QStringLiteral("...")), position);
        // the operator's window stays alive through a long list, without paying for it per record
        if ((position & 63) == 63 && sinceEvents.elapsed() >= 50) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    }
    clone.close();
    return platform::ui::listCount(listBox) > 0;
}

}  // namespace varto
