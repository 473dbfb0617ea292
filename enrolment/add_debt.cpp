/*
 * Reads one M_ETHSIA row into an editable entry and writes the entry back, creating debts from a
 * template when a scene is given. Reading opens the branch database itself, while both writing
 * functions work on the connection that EnrolmentWriteRun hands them. The rate is text in the
 * entry and a number in the table, so it is converted in each direction.
 */
#include "enrolment/add_debt.h"

#include "core/school_calendar.h"
#include "enrolment/debt_fields.h"
#include "enrolment/debts_from_template.h"
#include "enrolment/enrolment_write.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

using debtfields::blank;

// Blank, unreadable and invalid dates all end in the fallback, so the result is valid whenever the
// fallback is.
QDate dateOr(const Variant &v, const QDate &otherwise)
{
    if (blank(v))
        return otherwise;
    bool ok = false;
    const QDate d = v.toDate(&ok);
    return ok && d.isValid() ? d : otherwise;
}

}  // namespace

std::optional<GeneralLessonRow> GeneralLessonRead(qint64 ethsiaId)
{
    Database db = EnrolmentBranchOpen();
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT ETHSIA_ID, AGM, LESSON_ID, MAUHMA, HMEG, DMARK, KAUHGHTHS, TROPOS_PLHR_KAUHGHTH, "
                       "TEACH_CRED, CALC_FROM_HERE FROM M_ETHSIA WHERE ETHSIA_ID = ? AND NOT DELETED"),
        RecordsetType::Snapshot, {Variant(ethsiaId)});
    if (rs.eof())
        return std::nullopt;
    GeneralLessonRow row;
    row.ethsiaId = ethsiaId;
    row.agm = rs.value(QStringLiteral("AGM"));
    row.lessonId = blank(rs.value(QStringLiteral("LESSON_ID"))) ? 0 : rs.value(QStringLiteral("LESSON_ID")).toInt();
    row.lesson = blank(rs.value(QStringLiteral("MAUHMA"))) ? QString() : rs.value(QStringLiteral("MAUHMA")).toString();
    // A row without dates shows 1 September and 30 June of the school calendar. An entry saved as
    // it was read therefore stores these dates in the row.
    row.entry.from = dateOr(rs.value(QStringLiteral("HMEG")), DayMonthToSchoolDate(QStringLiteral("01/09")));
    row.entry.until = dateOr(rs.value(QStringLiteral("DMARK")), DayMonthToSchoolDate(QStringLiteral("30/06")));
    row.entry.teacher = rs.value(QStringLiteral("KAUHGHTHS"));
    row.entry.payMode = rs.value(QStringLiteral("TROPOS_PLHR_KAUHGHTH"));
    const Variant rate = rs.value(QStringLiteral("TEACH_CRED"));
    row.entry.rate = blank(rate) ? QString() : platform::Money::fromDouble(rate.toDouble()).toText(-1, QLatin1Char(','));
    const Variant calc = rs.value(QStringLiteral("CALC_FROM_HERE"));
    row.entry.calcFromHere = !blank(calc) && calc.toBool();
    return row;
}

// Text that Money cannot read counts as 0 and the caller gets no sign of it; whoever must tell a
// typing error from a zero rate has to check the text beforehand.
double GeneralLessonRate(const QString &typed)
{
    const std::optional<platform::Money> m = platform::Money::fromText(typed.trimmed());
    return m ? m->toDouble() : 0.0;
}

void GeneralLessonTeacherRemove(qint64 ethsiaId)
{
    EnrolmentWriteRun(nullptr, [&](Database &db) {
        // 0 stands for "no teacher", the same value that GeneralLessonSave writes for a blank one.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 0 WHERE ETHSIA_ID = ?"), {Variant(ethsiaId)});
    });
}

// The row supplies only the keys (ethsiaId, agm, lessonId); the values written come from entry,
// and row.entry is not looked at. The result is 0 without a scene, otherwise what
// DebtsFromTemplateCreate returns.
int GeneralLessonSave(const GeneralLessonRow &row, const GeneralLessonEntry &entry, std::optional<qint64> sceneId)
{
    return EnrolmentWriteRun(nullptr, [&](Database &db) {
        // An invalid date is stored as NULL, and the next GeneralLessonRead shows the default date
        // in its place.
        const auto dateValue = [](const QDate &d) { return d.isValid() ? Variant(d) : Variant::null(); };
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET HMEG = ?, DMARK = ?, KAUHGHTHS = ?, TROPOS_PLHR_KAUHGHTH = ?, "
                                  "TEACH_CRED = ?, CALC_FROM_HERE = ? WHERE ETHSIA_ID = ?"),
                   {dateValue(entry.from), dateValue(entry.until), blank(entry.teacher) ? Variant(qint64(0)) : entry.teacher,
                    entry.payMode, Variant(GeneralLessonRate(entry.rate)), Variant(entry.calcFromHere),
                    Variant(row.ethsiaId)});
        if (!sceneId)
            return 0;
        // INDEBT is touched only when a scene is given; a plain save leaves the flag as it was.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET INDEBT = 1 WHERE ETHSIA_ID = ?"), {Variant(row.ethsiaId)});
        // The same connection is passed on, so the debts are made from the row as the two updates
        // above have left it.
        return DebtsFromTemplateCreate(row.agm.toInt(), row.ethsiaId, row.lessonId, *sceneId, &db);
    });
}

}  // namespace varto
