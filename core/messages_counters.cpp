/*
 * Builds message texts from the catalogue and hands out counter numbers. Both forms of
 * Increase_Counter take the counter's place from counterScope; they differ in who owns the
 * connection. The first opens one itself and relies on LockEdit, the second works on the caller's
 * connection inside a nested transaction. SchoolCounter asks for no scope and works on the current
 * school's row directly. Conditions that must not go on end in FatalError, and the code after
 * those calls relies on its not returning.
 */
#include "core/messages_counters.h"

#include "core/core_log_hook.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;

namespace {

const QString kNewLine = QStringLiteral("\r\n");

// A counter never set is Null and counts as 0, so its first increase gives 1.
qint64 counterValue(const Variant &v)
{
    return NullToDefault(v).toInt();
}

}  // namespace

QString GetMessage(long number, const QList<Variant> &params)
{
    Database db = OpenDB(State().CommonDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT message FROM SYSTEM_Messages WHERE SYS_MES_ID = ?"),
                                    RecordsetType::ForwardOnly, {Variant(qint64(number))});
    if (rs.eof())
        FatalError(QStringLiteral("GetMessage-Seek. Missing message: ") + QString::number(number));
    const Variant message = rs.field(0).value();
    // A Null text is kept apart from a missing number: it raises an error that a caller can catch,
    // while the missing number ends the program.
    if (message.isNull())
        throw platform::Error(platform::Error::InvalidUseOfNull, QStringLiteral("Invalid use of Null"),
                              QStringLiteral("GetMessage ") + QString::number(number));
    // The marks become line breaks before the values go in, so a "^" in a value stays as it is.
    QString text = TextReplaceAll(message.toString(), QStringLiteral("^"), kNewLine);
    text = TextReplaceAll(text, QStringLiteral("¶"), kNewLine);
    // The text "Code /&0/^Name /&1/" with the values 7 and "a^b" gives "Code 7", a line break and
    // "Name a^b".
    return PlaceholdersFill(text, params);
}

namespace {

enum class CounterScope { Global, Branch, School };

// The scope that the setting of the counter's name gives; any other value ends the program.
CounterScope counterScope(const QString &name)
{
    // The comparison is exact, so a setting of "school" in small letters ends the program like any
    // unknown word.
    const QString scope = SettingGet(name).toString();
    if (scope.isEmpty() || scope == QLatin1String("Branch"))
        return CounterScope::Branch;
    if (scope == QLatin1String("Global"))
        return CounterScope::Global;
    if (scope == QLatin1String("School"))
        return CounterScope::School;
    // The log line has to come first, because FatalError ends the program.
    CoreLogWrite(QStringLiteral("Increase_Counter ") + name);
    FatalError(QStringLiteral("Increase_Counter ") + name);
}

}  // namespace

Variant Increase_Counter(const QString &name, QString &databasePath)
{
    const WorkingState &s = State();
    // A path given by the caller is kept for the Branch and School scopes; the Global scope
    // replaces it below, whatever it was.
    if (databasePath.isEmpty())
        databasePath = s.BranchDBPath;
    const CounterScope scope = counterScope(name);
    QString sql;
    if (scope == CounterScope::Global || scope == CounterScope::Branch) {
        if (scope == CounterScope::Global)
            databasePath = s.CommonDBPath;
        // A column name cannot be bound as a parameter, so it goes into the text through
        // sqlIdentifier.
        sql = QStringLiteral("SELECT ") + sqlIdentifier(name) + QStringLiteral(" FROM SYSTEM_COUNTERS LIMIT 1");
    } else {
        sql = QStringLiteral("SELECT ") + sqlIdentifier(name) + QStringLiteral(" FROM SCHOOLS WHERE SCHOOL_ID = ") +
              QString::number(s.CurrentSchoolID);
    }
    Database db = OpenDB(databasePath, false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::Dynaset);
    // The edit takes the write lock and reads the row again, so the value added to is the one
    // stored now, and the new value is written before anybody else can read it.
    if (!LockEdit(rs, true))
        throw platform::db::dbError(platform::db::err::Locked, name);
    rs.field(0).setValue(Variant(counterValue(rs.field(0).value()) + 1));
    rs.update();
    return rs.field(0).value();
}

qint64 Increase_Counter(const QString &name, Database &branch)
{
    const CounterScope scope = counterScope(name);
    const QString field = sqlIdentifier(name);
    QString table, row;
    QList<Variant> params;
    if (scope == CounterScope::School) {
        table = QStringLiteral("main.SCHOOLS");
        row = QStringLiteral("SCHOOL_ID = ?");
        params.append(Variant(State().CurrentSchoolID));
    } else {
        // Tested before anything is written, so a missing attachment leaves the counter untouched.
        if (scope == CounterScope::Global && !branch.isAttached(QString::fromLatin1(kCommonSchema)))
            throw platform::db::dbError(platform::db::err::InvalidArgument, QStringLiteral("Increase_Counter ") + name);
        // The schema is spelled out because the branch and the attached common database can both
        // have a SYSTEM_COUNTERS table; "main" is the branch.
        table = (scope == CounterScope::Global ? QString::fromLatin1(kCommonSchema) : QStringLiteral("main")) +
                QStringLiteral(".SYSTEM_COUNTERS");
        // Ties the reads and the update to the same first row; an UPDATE without it would raise
        // the counter in every row of the table.
        row = QStringLiteral("rowid = (SELECT min(rowid) FROM ") + table + QLatin1Char(')');
    }
    platform::db::Transaction t(branch);
    const QString read = QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table +
                         QStringLiteral(" WHERE ") + row;
    // An UPDATE that matches no row succeeds silently, so the row's existence is tested
    // beforehand.
    if (branch.openRecordset(read, RecordsetType::ForwardOnly, params).eof())
        FatalError(QStringLiteral("Increase_Counter ") + name);
    // NULL + 1 stays NULL in SQL; coalesce makes an unset counter go to 1, and 41 go to 42.
    branch.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + field + QStringLiteral(" = coalesce(") +
                       field + QStringLiteral(", 0) + 1 WHERE ") + row,
                   params);
    // Read back before the commit, while the transaction still covers the row, so the number is
    // the one this update wrote.
    const qint64 value = counterValue(branch.openRecordset(read, RecordsetType::ForwardOnly, params).field(0).value());
    t.commit();
    return value;
}

Variant SchoolCounter(const QString &field, long increment)
{
    const QString failure = QStringLiteral("SchoolCounter Error");
    Variant result;
    try {
        Database db = OpenDB(State().BranchDBPath, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM SCHOOLS WHERE SCHOOL_ID = ") +
                                            QString::number(State().CurrentSchoolID),
                                        RecordsetType::Dynaset);
        if (rs.eof())
            FatalError(failure);
        // The field is found by comparing column names exactly, so the caller's text never becomes
        // part of the SQL.
        for (int i = 0; i < rs.fieldCount(); ++i) {
            if (rs.field(i).name() != field)
                continue;
            // An increment of 0 skips the lock, so a plain read does not wait for a writer's edit.
            if (increment != 0) {
                if (!LockEdit(rs, true))
                    FatalError(failure);
                // LockEdit has read the row again, so the sum starts from the stored value: 10
                // with increment 5 gives 15, Null gives 5, and a negative increment lowers the
                // counter.
                rs.field(i).setValue(Variant(counterValue(rs.field(i).value()) + increment));
                rs.update();
            }
            result = rs.field(i).value();
        }
    } catch (const platform::Error &) {
        // Database errors end the program with the same text as a missing row; no platform::Error
        // leaves this method.
        FatalError(failure);
    }
    return result;
}

}  // namespace varto
