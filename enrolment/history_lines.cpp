/*
 * Keeps the history table M_IST in step with the enrolments in M_ETHSIA. One function adds a new
 * line copied from an enrolment, the other rewrites the registration line of an enrolment period
 * with the present values. Both take the columns to copy from the two table definitions and add
 * the teacher's name as text. Both do their work inside EnrolmentWriteRun, on the database it
 * hands them, and throw EnrolmentRefusal when a row they need is missing.
 */
#include "enrolment/history_lines.h"

#include "enrolment/enrolment_write.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QStringList>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;

namespace {

// The fields of M_IST that M_ETHSIA has with the same name (exact) and the same type.
QStringList twinFields(Database &db)
{
    const platform::db::TableDef enrolments = db.tableDef(QStringLiteral("M_ETHSIA"));
    QStringList names;
    for (const platform::db::FieldInfo &f : db.tableDef(QStringLiteral("M_IST")).fields) {
        // The counter of M_IST is not copied: an insert gets its own number and an update leaves
        // the line's number alone.
        if (f.attributes & platform::db::AutoIncrement)
            continue;
        for (const platform::db::FieldInfo &e : enrolments.fields) {
            if (e.name == f.name && e.type == f.type) {
                names.append(f.name);
                break;
            }
        }
    }
    return names;
}

QString teacherName(const Variant &teacherLesson)
{
    // Null, empty, zero and negative assignments all give the no-teacher text; only numbers from 1
    // up are looked up.
    const qint64 k = teacherLesson.isNull() || teacherLesson.isEmpty() ? 0 : teacherLesson.toInt();
    return k < 1 ? QString::fromUtf8(kNoTeacherName) : TeacherNameOfAssignment(long(k), false);
}

}  // namespace

qint64 StudentHistoryAdd(qint64 ethsiaId, const QString &writtenFrom, int lineType, Database *caller)
{
    return EnrolmentWriteRun(caller, [&](Database &db) {
        Recordset enrolment = db.openRecordset(QStringLiteral("SELECT KAUHGHTHS FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
                                               RecordsetType::ForwardOnly, {Variant(ethsiaId)});
        // Without this check the INSERT ... SELECT below would add no row and raise no error, and
        // last_insert_rowid() would not give the number of a new line.
        if (enrolment.eof())
            throw EnrolmentRefusal(4, GetMessage(4, {Variant(ethsiaId)}));
        const QString teacher = teacherName(enrolment.value(QStringLiteral("KAUHGHTHS")));
        QStringList names;
        for (const QString &n : twinFields(db))
            names.append(sqlIdentifier(n));
        const QString list = names.join(QStringLiteral(", "));
        // The same column list serves both halves, so each value lands in its namesake. The bound
        // values follow the question marks: the three extra columns first, the enrolment's number
        // last.
        db.execute(QStringLiteral("INSERT INTO M_IST (") + list + QStringLiteral(", WRITEN_FROM, LINE_TYPE, TEACH_NAME) SELECT ") +
                       list + QStringLiteral(", ?, ?, ? FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
                   {Variant(writtenFrom), Variant(lineType), Variant(teacher), Variant(ethsiaId)});
        // last_insert_rowid() belongs to the connection, so it must be read through the same db
        // and before any other insert.
        return db.openRecordset(QStringLiteral("SELECT last_insert_rowid()"), RecordsetType::ForwardOnly)
            .field(0)
            .value()
            .toInt();
    });
}

void UpdateStudentHist(const Variant &instance, bool classTakesNew, Database *caller)
{
    EnrolmentWriteRun(caller, [&](Database &db) {
        Recordset enrolment = db.openRecordset(
            QStringLiteral("SELECT * FROM M_ETHSIA WHERE INSTANCE = ? ORDER BY ETHSIA_ID LIMIT 1"),
            RecordsetType::Snapshot, {instance});
        const QString shown = instance.isNull() || instance.isEmpty() ? QString() : instance.toString();
        // A null instance also ends here, since a comparison with NULL matches no row; the message
        // then shows a blank in its place.
        if (enrolment.eof())
            throw EnrolmentRefusal(kMsgInstanceMissing, GetMessage(kMsgInstanceMissing, {Variant(shown)}));
        // Line types 100 to 199 count as registration lines; if the instance has several, the one
        // with the lowest number is rewritten and the others stay as they are.
        Recordset line = db.openRecordset(QStringLiteral("SELECT M_IST_ID, TAJH FROM M_IST WHERE INSTANCE = ? AND "
                                                         "LINE_TYPE BETWEEN 100 AND 199 ORDER BY M_IST_ID LIMIT 1"),
                                          RecordsetType::Snapshot, {instance});
        if (line.eof())
            throw EnrolmentRefusal(kMsgRegistrationLineMissing,
                                   GetMessage(kMsgRegistrationLineMissing, {Variant(shown)}));
        const qint64 lineId = line.value(QStringLiteral("M_IST_ID")).toInt();
        const Variant keptClass = line.value(QStringLiteral("TAJH"));
        QStringList sets;
        QList<Variant> values;
        for (const QString &n : twinFields(db)) {
            sets.append(sqlIdentifier(n) + QStringLiteral(" = ?"));
            // With classTakesNew false the line gets its own class back while the other fields
            // take the enrolment's values. If the line holds class 5 and the enrolment 7, false
            // writes 5 and true writes 7.
            values.append(n == QLatin1String("TAJH") && !classTakesNew ? keptClass : enrolment.value(n));
        }
        sets.append(QStringLiteral("TEACH_NAME = ?"));
        values.append(Variant(teacherName(enrolment.value(QStringLiteral("KAUHGHTHS")))));
        // Values must be appended in the order of the SET parts, with the line's number last for
        // the WHERE.
        values.append(Variant(lineId));
        db.execute(QStringLiteral("UPDATE M_IST SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE M_IST_ID = ?"),
                   values);
    });
}

}  // namespace varto
