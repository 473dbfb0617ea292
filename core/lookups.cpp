/*
 * Reads single values from the branch database whose path State() holds at the moment of the call;
 * nothing is kept between calls. The name lookups and the student lookup open a connection of
 * their own and go through fieldByKey or teacherName, which report a missing row as "nothing", so
 * that each public function picks its own text or number for that case. The teacher codes of a
 * lesson go through GetField instead, which marks a failure with an error value and can show a
 * message; codeOf folds that into 0.
 */
#include "core/lookups.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The first column of the row found by the key (the field may be an expression), or nothing when no row has the key.
std::optional<Variant> fieldByKey(Database &db, const QString &table, const QString &key, const Variant &keyValue,
                                  const QString &field)
{
    // Table, key and field are joined into the SQL as plain text, so they must be fixed names from
    // the code; only the key's value is bound. If several rows share the key, the one with the
    // lowest rowid wins.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table +
                                        QStringLiteral(" WHERE ") + key + QStringLiteral(" = ? ORDER BY rowid LIMIT 1"),
                                    RecordsetType::ForwardOnly, {keyValue});
    if (rs.eof())
        return std::nullopt;
    // A row whose field is Null still returns a value here, which keeps "row without a value"
    // apart from "no row".
    return rs.field(0).value();
}

QString textOf(const Variant &value)
{
    return NullToDefault(value).toString();
}

// A code as the lookups read it: no value (and no row) is 0.
long codeOf(const Variant &value)
{
    // The error value has to be sorted out before the conversion, because it is no number.
    if (IsErrorValue(value) || value.isNull() || value.isEmpty())
        return 0;
    return long(value.toInt());
}

// The teacher's name in the short or the long form; nothing when no teacher has the code.
std::optional<QString> teacherName(Database &db, const Variant &teachCode, bool withFatherInitial)
{
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT EPVNYMO, ONOMA, PATRVNYMO FROM K_MASTER WHERE TEACH_CODE = ?"),
                         RecordsetType::ForwardOnly, {teachCode});
    if (rs.eof())
        return std::nullopt;
    const QString surname = textOf(rs.value(QStringLiteral("EPVNYMO")));
    const QString firstName = textOf(rs.value(QStringLiteral("ONOMA")));
    if (!withFatherInitial)
        return surname + QLatin1Char(' ') + firstName;
    // Surname "A", first name "B" and father's name "Cd" give "A C. B"; without a father's name
    // the result is "A . B".
    return surname + QLatin1Char(' ') + textOf(rs.value(QStringLiteral("PATRVNYMO"))).left(1) + QStringLiteral(". ") +
           firstName;
}

// Takes two steps on one connection: the code from the lesson's row, then the name from K_MASTER.
// Each step has its own text for a missing row.
QString nameOfLessonTeacher(long kEtId, const QString &codeField, bool withFatherInitial, const QString &noLesson,
                            const QString &noTeacher)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    const std::optional<Variant> code =
        fieldByKey(db, QStringLiteral("K_ETHSIA"), QStringLiteral("K_ET_ID"), Variant(qint64(kEtId)), codeField);
    if (!code)
        return noLesson;
    // A Null code matches no teacher, since "= NULL" is never true in SQL, and so gives noTeacher.
    return teacherName(db, *code, withFatherInitial).value_or(noTeacher);
}

Variant lessonField(long kEtId, const QString &field, bool showError)
{
    return GetField(State().BranchDBPath, QStringLiteral("K_ETHSIA"),
                    QStringLiteral("K_ET_ID=") + QString::number(kEtId), field, showError);
}

}  // namespace

QString TeacherNameOfAssignment(long kEtId, bool withFatherInitial)
{
    return nameOfLessonTeacher(kEtId, QStringLiteral("TEACH_CODE"), withFatherInitial,
                               QString::fromUtf8(kLessonMissing), QString::fromUtf8(kTeacherMissing));
}

QString SupervisorNameOfAssignment(long kEtId, bool withFatherInitial)
{
    // a supervisor without a value is code 0
    return nameOfLessonTeacher(kEtId, QStringLiteral("IFNULL(EPIBLEPVN, 0) AS EPIBLEPVN"), withFatherInitial,
                               QString::fromUtf8(kErrorValue), QString::fromUtf8(kErrorValue));
}

QString TeacherNameGet(long teachCode)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    return teacherName(db, Variant(qint64(teachCode)), true).value_or(QString::fromUtf8(kNoTeacherName));
}

QString ClassNameGet(const QString &classCode)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    const std::optional<Variant> name = fieldByKey(db, QStringLiteral("LEVELS"), QStringLiteral("CLASSCODE"),
                                                   Variant(classCode), QStringLiteral("GREEK"));
    // Only a missing row gives the fixed text; a class with a Null name gives empty text.
    return name ? textOf(*name) : QString::fromUtf8(kNoClassName);
}

long TeacherCodeOfAssignment(long kEtId)
{
    return codeOf(lessonField(kEtId, QStringLiteral("TEACH_CODE"), false));
}

long SupervisorOrTeacherCode(long kEtId)
{
    if (kEtId < 1)
        return 0;
    const Variant supervisor = lessonField(kEtId, QStringLiteral("EPIBLEPVN"), true);
    if (IsErrorValue(supervisor))
        return 0;  // the lookup has shown its message
    const long code = codeOf(supervisor);
    // With EPIBLEPVN Null or 0 and TEACH_CODE 17 the result is 17. The fallback is a second read
    // of the same lesson.
    return code != 0 ? code : codeOf(lessonField(kEtId, QStringLiteral("TEACH_CODE"), true));
}

long StudentIDByAGM(long agm)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    // A missing student becomes an empty value, which codeOf turns into 0.
    return codeOf(
        fieldByKey(db, QStringLiteral("M_MASTER"), QStringLiteral("AGM"), Variant(qint64(agm)), QStringLiteral("ID"))
            .value_or(Variant()));
}

}  // namespace varto
