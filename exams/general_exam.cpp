/*
 * Moves a general lesson's exam between its M_ETHSIA row and the window's boxes. The row from
 * GeneralExamRead feeds GeneralExamOpening and must be kept unaltered for GeneralExamSave, which
 * reads the fields again under the write lock and compares them with it. One field list serves the
 * SELECT, the stored values and that comparison, so the three stay in step. GeneralExamSave does
 * not validate, so GeneralExamCheck has to pass first.
 */
#include "exams/general_exam.h"

#include "core/school_calendar.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "exams/exam_recording.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

namespace varto {

using platform::db::Database;
using platform::db::FieldType;
using platform::db::RecordsetType;

namespace {

// How long the save waits for the write lock before it reports the file busy.
constexpr int kLockWaitMs = 500;

// The order is that of GeneralExamEntry::grades, which GeneralExamSave writes back by position.
const char *const kGradeFields[] = {"BAUMOS_A", "BAUMOS_B", "BAUMOS_C"};

// The fields the window shows and writes; a save goes ahead only while they hold what was read.
const QStringList &examFields()
{
    // A field added here is read and compared at once, but the UPDATE in GeneralExamSave names its
    // columns itself and needs its own change.
    static const QStringList f{QStringLiteral("BAUMOS_A"), QStringLiteral("BAUMOS_B"),   QStringLiteral("BAUMOS_C"),
                               QStringLiteral("RANK"),     QStringLiteral("HMEJ"),       QStringLiteral("SXOL_ETOS"),
                               QStringLiteral("PARATHRHS"), QStringLiteral("PARATHRHS2"), QStringLiteral("YLH"),
                               QStringLiteral("EDITED")};
    return f;
}

QString selectSql()
{
    // MAUHMA stays outside the list: it is read for display, and a change to it does not block a
    // save.
    return QStringLiteral("SELECT MAUHMA, ") + examFields().join(QStringLiteral(", ")) +
           QStringLiteral(" FROM M_ETHSIA WHERE ETHSIA_ID = ?");
}

QString gradeText(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    // The decimal comma is the form GeneralExamCheck accepts, so a grade left untouched passes at
    // save.
    return platform::joinDecimalText(platform::decimalTextOf(v.toDouble()), QLatin1Char(','));
}

Variant textOrNull(const QString &text)
{
    return text.isEmpty() ? Variant::null() : Variant(text);
}

// Two stored values alike: the same SQL literal (so 9 and 9.0, a date and its text compare as the
// database holds them).
bool same(const Variant &a, const Variant &b)
{
    return platform::db::sqlQuote(a) == platform::db::sqlQuote(b);
}

}  // namespace

bool GeneralExamEntry::withdrawn() const
{
    // Remarks and syllabus do not count: an entry holding only a remark is withdrawn, though the
    // remark is still written.
    for (const QString &g : grades)
        if (!g.isEmpty())
            return false;
    return rank.isEmpty();
}

GeneralExamRow GeneralExamRead(qint64 ethsiaId)
{
    GeneralExamRow row;
    row.ethsiaId = ethsiaId;
    Database db = OpenDB(State().BranchDBPath, false, true);
    auto rs = db.openRecordset(selectSql(), RecordsetType::Snapshot, {Variant(ethsiaId)});
    // The sizes come from the recordset's fields, not from a row, so they are filled in even when
    // the enrolment is not found.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const auto f = rs.field(i);
        if (f.type() == FieldType::Text)
            row.lengths.insert(f.name(), f.size());
    }
    if (rs.eof())
        return row;
    row.found = true;
    row.lesson = NullToDefault(rs.value(QStringLiteral("MAUHMA"))).toString();
    for (const QString &name : examFields())
        row.stored.insert(name, rs.value(name));
    return row;
}

GeneralExamEntry GeneralExamOpening(const GeneralExamRow &row, const QDate &today)
{
    GeneralExamEntry e;
    for (const char *g : kGradeFields)
        e.grades.append(gradeText(row.stored.value(QString::fromLatin1(g))));
    e.rank = NullToDefault(row.stored.value(QStringLiteral("RANK"))).toString();
    const Variant date = row.stored.value(QStringLiteral("HMEJ"));
    e.examDate = date.isNull() || date.isEmpty() ? today : date.toDate();
    // Trimmed first, so a year of blanks counts as missing and gives way to today's.
    e.schoolYear = NullToDefault(row.stored.value(QStringLiteral("SXOL_ETOS"))).toString().trimmed();
    if (e.schoolYear.isEmpty())
        e.schoolYear = SchoolYearOfDate(today);
    e.remark1 = NullToDefault(row.stored.value(QStringLiteral("PARATHRHS"))).toString();
    e.remark2 = NullToDefault(row.stored.value(QStringLiteral("PARATHRHS2"))).toString();
    e.syllabus = NullToDefault(row.stored.value(QStringLiteral("YLH"))).toString();
    return e;
}

bool GeneralExamCheck(const GeneralExamEntry &e)
{
    for (const QString &g : e.grades)
        if (!GradeTextValid(g))
            return false;
    return RankTextValid(e.rank);
}

GeneralExamSaveResult GeneralExamSave(const GeneralExamRow &row, const GeneralExamEntry &e)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    {
        // The lock comes before the second read. Taken after it, another user could write between
        // the comparison and the UPDATE, and that change would be lost.
        std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kLockWaitMs);
        if (!t)
            return {GeneralExamSaveResult::Busy};
        auto now = db.openRecordset(selectSql(), RecordsetType::Snapshot, {Variant(row.ethsiaId)});
        if (now.eof())
            return {GeneralExamSaveResult::Gone};
        // One differing field is enough: if the rank was read as A and is now B, the save stops as
        // Changed before anything is written.
        for (const QString &name : examFields())
            if (!same(now.value(name), row.stored.value(name)))
                return {GeneralExamSaveResult::Changed};
        now.close();

        // The values follow the order of the question marks: seven for the common columns, then
        // date and year for an entered exam, then the id. That makes 10 for an entered exam and 8
        // for a withdrawn one.
        QList<Variant> values;
        for (int i = 0; i < 3; ++i)
            values.append(GradeValueOf(e.grades.value(i)));
        values.append(textOrNull(e.rank));
        values.append(textOrNull(e.remark1));
        values.append(textOrNull(e.remark2));
        values.append(textOrNull(e.syllabus));
        QString sql = QStringLiteral("UPDATE M_ETHSIA SET BAUMOS_A = ?, BAUMOS_B = ?, BAUMOS_C = ?, RANK = ?, "
                                     "PARATHRHS = ?, PARATHRHS2 = ?, YLH = ?, ");
        if (e.withdrawn()) {
            // The school year is the enrolment's own: a withdrawn exam leaves it.
            sql += QStringLiteral("EDITED = 0, HMEJ = NULL");
        } else {
            sql += QStringLiteral("EDITED = 1, HMEJ = ?, SXOL_ETOS = ?");
            values.append(Variant(e.examDate));
            values.append(Variant(e.schoolYear));
        }
        sql += QStringLiteral(" WHERE ETHSIA_ID = ?");
        values.append(Variant(row.ethsiaId));
        db.execute(sql, values);
        t->commit();
    }
    // Runs after the commit, so only a completed save is logged and the SELECT finds the new
    // values.
    UserActionLog(QStringLiteral("Student YpMAU Examination added/canceled"),
                  QStringLiteral("SELECT * FROM M_ETHSIA WHERE ETHSIA_ID=") + QString::number(row.ethsiaId), false,
                  State().BranchDBPath);
    return {};
}

}  // namespace varto
