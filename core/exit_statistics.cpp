/*
 * Builds a fixed-width table of the branch's enrolments and keeps it in SINFO, one row per day.
 * The text is finished, and the database opened for it closed, before the write opens the same
 * database again.
 */
#include "core/exit_statistics.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kNameWidth = 40;
constexpr int kCountWidth = 4;

QString countText(const Variant &count)
{
    // A null count becomes 0, and 12 becomes two blanks and "12", so the figures line up on the
    // right.
    return TextPadLeft(QString::number(NullToDefault(count).toInt()), kCountWidth);
}

}  // namespace

QString StatisticsText()
{
    QString text = platform::os::now().toString(QStringLiteral("dd/MM/yyyy - HH:mm:ss")) + kLineEnd +
                   QString(kNameWidth, QLatin1Char('-')) + kLineEnd;
    Database db = OpenDB(State().BranchDBPath, false, false);
    {
        // The block ends the lessons' recordset before the total is read.
        const BoundSql lessons = GetSQL(121);
        Recordset rs = db.openRecordset(lessons.sql, RecordsetType::Snapshot, lessons.params);
        for (; !rs.eof(); rs.moveNext())
            text += TextPadRight(NullToDefault(rs.value(QStringLiteral("MAUHMA"))).toString(), kNameWidth,
                                 QStringLiteral(".")) +
                    countText(rs.value(QStringLiteral("BOOKINGS"))) + kLineEnd;
    }
    const BoundSql sum = GetSQL(125);
    Recordset total = db.openRecordset(sum.sql, RecordsetType::Snapshot, sum.params);
    if (!total.eof())
        text += kLineEnd + TextPadRight(QStringLiteral("ΣΥΝΟΛΟ"), kNameWidth, QStringLiteral("_")) +
                countText(total.value(QStringLiteral("SYNOLO")));
    return text;
}

void StatisticsWriteOnExit()
{
    const QString text = StatisticsText();
    Database db = OpenDB(State().BranchDBPath, false, false);
    const QDate today = platform::os::today();
    // date() drops a time of day, so a row stored with one still counts as today's. Should a day
    // have several rows, the one with the lowest rowid is replaced.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT Date, text FROM SINFO WHERE date(Date) = ? ORDER BY rowid"),
                                    RecordsetType::Dynaset, {Variant(today.toString(Qt::ISODate))});
    // Only a new row needs its date; an existing one was found by it.
    if (rs.eof()) {
        rs.addNew();
        rs.setValue(QStringLiteral("Date"), Variant(today));
    } else if (!LockEdit(rs, false)) {
        return;
    }
    rs.setValue(QStringLiteral("text"), Variant(text));
    rs.update();
}

}  // namespace varto
