/*
 * Runs one of two stored queries for a student's charges up to a date and turns each result row
 * into four display texts, adding up three column totals on the way.
 */
#include "enrolment/debt_totals.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::Money;

QDate DebtTotalsLimit(bool untilNow, const QDate &today, const QDate &schoolYearStart)
{
    // A start of 2024-09-01 gives 2025-09-01, while 2023-09-01 gives 2024-08-31 because of the
    // leap day.
    return untilNow ? today : schoolYearStart.addDays(365);
}

DebtTotalsTable DebtTotalsRead(bool perLesson, const QDate &limit, const Variant &agm, qint64 schoolId)
{
    DebtTotalsTable table;
    const BoundSql q = GetSQL(perLesson ? 17 : 18, {Variant(limit), agm, Variant(schoolId)});
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params);
    const auto amount = [&](int i) {
        const Variant v = rs.field(i).value();
        // Rounded before it is added, so the totals equal the sum of the amounts as listed; null
        // or empty counts as 0.
        return v.isNull() || v.isEmpty() ? Money() : v.toMoney().rounded(2);
    };
    for (; !rs.eof(); rs.moveNext()) {
        const Variant d = rs.field(0).value();
        const Money charged = amount(1), paid = amount(2), owed = amount(3);
        table.charged += charged;
        table.paid += paid;
        table.owed += owed;
        table.lines.append({d.isNull() || d.isEmpty() ? QString() : d.toString(), charged.toGreekText(),
                            paid.toGreekText(), owed.toGreekText()});
    }
    return table;
}

}  // namespace varto
