/*
 * Supplies the queries, rules and writes for the two grids of a student's history, registrations
 * and exams, whose lines are in M_IST. HistorySql picks a grid's query, and HistoryYearFind runs
 * the registrations one to find the year to open with. A cell's text goes through HistoryCellCheck
 * before HistoryLineStore writes the row. Both writes wait briefly for the write lock, report Busy
 * without it, and log the line as it was before the change.
 */
#include "exams/history.h"

#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "exams/exam_recording.h"
#include "lib/db_access.h"
#include "lib/recordset_export.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QRegularExpression>

namespace varto {

using platform::db::Database;
using platform::db::FieldInfo;
using platform::db::FieldType;
using platform::db::RecordsetType;

namespace {

// How long a write of the window waits for the write lock before it reports the file busy.
constexpr int kLockWaitMs = 500;

// How many years back the opening looks for a registration.
constexpr int kYearsBack = 100;

// Holds the table and the condition together, so the same piece completes a SELECT here and goes
// to UserActionLog as it is.
QString lineCondition(qint64 lineId)
{
    return QStringLiteral("M_IST WHERE M_IST_ID=") + QString::number(lineId);
}

// The line as the user-action log writes rows: its fields joined by ";", Null as "NULL".
QString lineText(const QString &path, qint64 lineId)
{
    return SqlToText(path, QStringLiteral("SELECT * FROM ") + lineCondition(lineId), true, QStringLiteral(";"), false, 0,
                     QStringLiteral("NULL"));
}

std::optional<QDate> dateOf(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The day comes first: 5/3/2004 is 5 March. 31/2/2004 fits the pattern but is no date, which
    // isValid catches.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool schoolYearValid(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text);
    // The second year has to follow the first: 2004-2005 passes, 2004-2006 does not. Blanks around
    // the text fail, so the caller trims it.
    return m.hasMatch() && m.captured(2).toInt() == m.captured(1).toInt() + 1;
}

}  // namespace

BoundSql HistorySql(HistoryGrid grid, const HistoryKeys &keys, const QString &year)
{
    // Both stored queries take the same four values, so their order here has to suit 25 and 26
    // alike.
    return GetSQL(grid == HistoryGrid::Registrations ? 25 : 26,
                  {NullToDefault(keys.agm), Variant(keys.ethsiaId), Variant(year), Variant(keys.lesson)});
}

QString HistorySqlText(const BoundSql &q)
{
    // The stored texts hold their "?" outside quotes only; quoted parts are copied as they are.
    QString out;
    // Counts the values used so far. With the value 5, A='x?' AND B=? becomes A='x?' AND B=5, the
    // quoted mark being left alone. Marks beyond the last value stay as they are, and inserted
    // values are not scanned again, since the loop reads only q.sql.
    int next = 0;
    QChar quote;
    for (const QChar c : q.sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?') && next < q.params.size()) {
            out += platform::db::sqlQuote(q.params.at(next++));
        } else {
            out += c;
        }
    }
    return out;
}

QString HistoryYearFind(const HistoryKeys &keys, const QDate &today)
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    QString year;
    // Tries today's school year first and then goes back a year at a time, 101 tries at most. When
    // no try finds a registration, the year of the last one is returned, so the result alone does
    // not prove that there is one.
    for (int n = 0; n <= kYearsBack; ++n) {
        year = SchoolYearOfDate(today.addYears(-n));
        const BoundSql q = HistorySql(HistoryGrid::Registrations, keys, year);
        if (!db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params).eof())
            break;
    }
    return year;
}

bool HistoryRegistrationDeletable(const Variant &lineInstance, const Variant &enrolmentInstance)
{
    if (lineInstance.isNull() || enrolmentInstance.isNull() || lineInstance.isEmpty() || enrolmentInstance.isEmpty())
        return true;
    // The line carrying the enrolment's present instance has to stay: with the enrolment at 3, a
    // line of 3 is kept and one of 2 may go. A missing value on either side ties the line to
    // nothing, so it may go too.
    return lineInstance.toDouble() != enrolmentInstance.toDouble();
}

bool HistoryExamDeletable(const Variant &lineId, const Variant &lastIstId)
{
    if (lineId.isNull() || lastIstId.isNull() || lineId.isEmpty() || lastIstId.isEmpty())
        return true;
    // Likewise, the line the enrolment names as its last one is kept.
    return lineId.toInt() != lastIstId.toInt();
}

HistoryWriteResult HistoryLineDelete(HistoryGrid grid, qint64 lineId)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kLockWaitMs);
    if (!t)
        return {HistoryWriteResult::Busy, QString()};
    // Logged before the UPDATE, so the entry refers to the line while it is still unmarked, and
    // under the lock, so a busy file leaves no entry.
    UserActionLog(grid == HistoryGrid::Registrations ? QStringLiteral("Student History Registration To Delete")
                                                     : QStringLiteral("Student History Exam To Delete"),
                  lineCondition(lineId), true);
    // The line is only marked and stays in the table.
    db.execute(QStringLiteral("UPDATE M_IST SET DELETED = 1 WHERE M_IST_ID = ?"), {Variant(lineId)});
    t->commit();
    return {};
}

bool HistoryFieldEditable(const QString &field)
{
    static const QStringList fixed{QStringLiteral("M_IST_ID"), QStringLiteral("ETHSIA_ID"), QStringLiteral("AGM"),
                                   QStringLiteral("INSTANCE"), QStringLiteral("LINE_TYPE"),
                                   QStringLiteral("WRITEN_FROM"), QStringLiteral("DELETED")};
    // Whatever is not listed may be edited, so a new column of M_IST that must stay fixed has to
    // be added above.
    return !fixed.contains(field, Qt::CaseInsensitive);
}

// No value means the text is refused, with the message saying why; a Null value means it is
// accepted and stored as Null. Tests by name come before those by type, so grades, rank and school
// year follow their own rules whatever their column type.
HistoryCellValue HistoryCellCheck(const FieldInfo &field, const QString &text)
{
    const QString name = field.name.toUpper();
    const QString t = text.trimmed();
    if (name.startsWith(QLatin1String("BAUMOS_"))) {
        if (!GradeTextValid(t))
            return {std::nullopt, GetMessage(1128)};
        return {GradeValueOf(t), QString()};
    }
    // Has to precede the checks below: an emptied date or number is a valid Null, not a malformed
    // value.
    if (t.isEmpty())
        return {Variant::null(), QString()};
    if (name == QLatin1String("RANK")) {
        if (!RankTextValid(t) || (field.size > 0 && t.size() > field.size))
            return {std::nullopt, GetMessage(1129)};
        return {Variant(t), QString()};
    }
    if (name == QLatin1String("SXOL_ETOS")) {
        if (!schoolYearValid(t))
            return {std::nullopt, GetMessage(1132)};
        return {Variant(t), QString()};
    }
    switch (field.type) {
    case FieldType::Date: {
        const std::optional<QDate> d = dateOf(t);
        if (!d)
            return {std::nullopt, GetMessage(1130)};
        return {Variant(*d), QString()};
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: {
        const std::optional<double> n = platform::parseNumber(t);
        if (!n)
            return {std::nullopt, GetMessage(1131)};
        return {Variant(*n), QString()};
    }
    case FieldType::Text:
        // Length and stored value are those of the untrimmed text: with a size of 5, five letters
        // and a trailing blank are refused.
        if (field.size > 0 && text.size() > field.size)
            return {std::nullopt, GetMessage(1133, {Variant(field.size)})};
        return {Variant(text), QString()};
    default: return {Variant(text), QString()};
    }
}

HistoryWriteResult HistoryLineStore(platform::db::DataSource &source, int row)
{
    // An unchanged row or one out of range gives the same result as a successful store, without
    // taking the lock or logging.
    if (row < 0 || row >= source.rowCount() || !source.isRowModified(row))
        return {};
    const qint64 lineId = source.value(row, QStringLiteral("M_IST_ID")).toInt();
    Database db = source.database();
    const QString path = source.databaseName();
    QString before;
    try {
        std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kLockWaitMs);
        if (!t) {
            // The edit is dropped here as on failure, so the grid does not go on showing a value
            // that was not stored.
            source.revert();
            return {HistoryWriteResult::Busy, QString()};
        }
        // Read under the lock and before the save, which overwrites these values; the log entry
        // needs them after the commit.
        before = lineText(path, lineId);
        source.save();
        t->commit();
    } catch (const platform::Error &e) {
        // The transaction belongs to the try block, so it has already ended uncommitted when the
        // edit is dropped.
        source.revert();
        return {HistoryWriteResult::Failed, e.description()};
    }
    UserActionLog(QStringLiteral("Student History Line before change"), lineCondition(lineId), true, path, before);
    return {};
}

}  // namespace varto
