/*
 * Reads and writes named settings in the common database, and single fields of the current
 * operator's and computer's rows. A read tries the branch's own line, falls back to the global
 * one, and converts the text by the line's type letter. A write turns the value into text that
 * such a read understands and stores it in the lines that exist. The database path, branch,
 * operator and computer come from the working state at each call, so that state must be filled
 * first.
 */
#include "core/settings.h"

#include "core/core_log_hook.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QLocale>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlQuote;

namespace {

// The values must be given in this order, name and then branch. The callers put their own SELECT
// list in front.
const QString kLocalLines = QStringLiteral("FROM SystemLocal WHERE LINE_NAME = ? AND BranchID = ?");

// The text a setting line keeps: numbers with "." as the decimal point, as the lines are read
// back; dates, yes/no and texts as the run time writes them.
QString settingText(const Variant &value)
{
    // QString::number ignores the machine's locale, so 2.5 is stored as "2.5" even where the comma
    // is the decimal sign. The shortest form keeps just the digits needed to read the same double
    // back: 0.1 stays "0.1".
    switch (value.type()) {
    case Variant::Type::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Variant::Type::Money: return value.toMoney().toSqlText();
    default: return value.toString();
    }
}

QString expandMarkers(QString text)
{
    const WorkingState &s = State();
    text = TextReplaceAll(text, QStringLiteral("%DBPATH%"), s.DataFolderPath);
    text = TextReplaceAll(text, QStringLiteral("%DBFULLNAME%"), s.BranchDBPath);
    return TextReplaceAll(text, QStringLiteral("%COMMONAPPDATA%"), s.CommonAppDataPath);
}

QString operatorRow()
{
    return QStringLiteral("USER_CODE = ") + sqlQuote(State().CurrentUserCode);
}

QString terminalRow()
{
    return QStringLiteral("COMPUTERNAME = ") + sqlQuote(State().TerminalName);
}

}  // namespace

Variant SettingGet(const QString &name)
{
    Database db = OpenDB(State().CommonDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT LINE_VALUE, LINE_TYPE ") + kLocalLines,
                                    RecordsetType::ForwardOnly, {Variant(name), Variant(State().CurrentBranchID)});
    // The test is for a missing row, not a missing value: a branch line whose LINE_VALUE is Null
    // still wins over the global line.
    if (rs.eof())
        rs = db.openRecordset(QStringLiteral("SELECT LINE_VALUE, LINE_TYPE FROM SYSTEM_ZQ WHERE LINE_NAME = ?"),
                              RecordsetType::ForwardOnly, {Variant(name)});
    if (rs.eof())
        return Variant();
    const Variant type = rs.value(QStringLiteral("LINE_TYPE"));
    // A line without a type letter cannot be converted, so it raises an error that carries the
    // setting's name, unlike a missing line, which gives Empty.
    if (type.isNull())
        throw platform::Error(platform::Error::InvalidUseOfNull, QStringLiteral("Invalid use of Null"),
                              QStringLiteral("SettingGet ") + name);
    QString text = NullToDefault(rs.value(QStringLiteral("LINE_VALUE"))).toString();
    const QString letter = type.toString();
    rs.close();
    db.close();
    if (letter == QLatin1String("s"))
        text = expandMarkers(text);
    return CharToX(Variant(text), letter);
}

void SettingPut(const QString &name, const Variant &value)
{
    // The name is trimmed here but not in SettingGet, so a reader must pass it without blanks
    // around it.
    const QString key = TextTrim(name);
    const QString text = settingText(value);
    const Variant branch(State().CurrentBranchID);
    Database db = OpenDB(State().CommonDBPath, false, false);
    Recordset global = db.openRecordset(QStringLiteral("SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = ?"),
                                        RecordsetType::Dynaset, {Variant(key)});
    Recordset local = db.openRecordset(QStringLiteral("SELECT LINE_VALUE ") + kLocalLines, RecordsetType::Dynaset,
                                       {Variant(key), branch});
    // Both recordsets are opened before this test because the choice of the line to lock below
    // also depends on which of them has a row.
    if (global.eof() && local.eof()) {
        CoreLogWrite(QStringLiteral("SettingPut ") + key + QStringLiteral("=") + text +
                     QStringLiteral(": no such setting, nothing written"));
        return;
    }
    // One lock for both lines: the branch's own line is written inside the edit of the other.
    Recordset &line = global.eof() ? local : global;
    if (!LockEdit(line, true)) {
        CoreLogWrite(QStringLiteral("SettingPut ") + key + QStringLiteral("=") + text +
                     QStringLiteral(": the line stayed locked, nothing written"));
        return;
    }
    try {
        // With a global line only, or a branch line only, `line` is that one and this statement is
        // skipped. With both, the statement writes the branch's line and `line` writes the global
        // one.
        if (!local.eof() && !global.eof())  // otherwise `line` is the branch's own line
            db.execute(QStringLiteral("UPDATE SystemLocal SET LINE_VALUE = ? WHERE LINE_NAME = ? AND BranchID = ?"),
                       {Variant(text), Variant(key), branch});
        line.setValue(QStringLiteral("LINE_VALUE"), Variant(text));
        line.update();
    } catch (...) {
        // The edit begun by LockEdit must not stay open after a failure, so it is dropped before
        // the error goes on to the caller.
        line.cancelUpdate();
        throw;
    }
}

Variant UserField(const QString &field)
{
    // The row condition is built at each call, so after a change of operator the next call works
    // on the new operator's row.
    return GetField(State().CommonDBPath, QStringLiteral("USERS"), operatorRow(), field, false);
}

Variant UserField(const QString &field, const Variant &value)
{
    return PutField(State().CommonDBPath, QStringLiteral("USERS"), operatorRow(), field, value, false);
}

Variant TerminalField(const QString &field)
{
    return GetField(State().CommonDBPath, QStringLiteral("TERMINALS"), terminalRow(), field, false);
}

Variant TerminalField(const QString &field, const Variant &value)
{
    return PutField(State().CommonDBPath, QStringLiteral("TERMINALS"), terminalRow(), field, value, false);
}

}  // namespace varto
