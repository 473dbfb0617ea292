/*
 * Checks and stores the holidays' form, the editable settings and this computer's printers.
 * SettingsListSql supplies the settings in group order and SettingsCopyWrite saves such a list as
 * text. SettingValueStore is the way for an edited value: it looks up the line's type, has
 * SettingValueReadable test the text, and then writes and logs. The printer functions keep their
 * choices through TerminalField, which reads with one argument and stores with two.
 */
#include "settings/various_settings.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/printer.h"
#include "settings/various_operators.h"

#include <QDate>
#include <QRegularExpression>

namespace varto {

using platform::db::Database;
using platform::db::DataSource;
using platform::db::Recordset;
using platform::db::RecordsetType;

bool HolidayDayMonthValid(const QString &text)
{
    if (text.isEmpty())
        return true;
    // Day and month of one or two digits each, as the old date reading took them.
    static const QRegularExpression dayMonthYear(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    // 1999 is not a leap year, so "29/02" fails at the date check, as "31/4" does. "5/3/2020"
    // becomes "5/3/2020/1999" and already fails the pattern.
    const auto m = dayMonthYear.match(text + QStringLiteral("/1999"));
    return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// The CASE must cut the same key as SettingsGroupKey. Its instr counts from 1 within the text
// after the first character, hence the different arithmetic; rowid decides between equal keys.
QString SettingsListSql()
{
    // The group key computed as SettingsGroupKey does; the engine's instr takes no start place.
    return QStringLiteral(
        "SELECT * FROM SYSTEM_ZQ WHERE USEREDIT ORDER BY "
        "CASE WHEN instr(substr(COMMENTS, 2), '*') > 0 THEN substr(COMMENTS, 2, instr(substr(COMMENTS, 2), '*') + 1) "
        "ELSE '' END COLLATE GREEK, rowid");
}

QString SettingsGroupKey(const QString &comments)
{
    const int star = comments.indexOf(QLatin1Char('*'), 1);  // 0-based place from the second character on
    // For "*ABC*text" the second star is at place 4, so five characters from place 1 are taken:
    // "ABC*t". The SQL finds the star as character 4 of "ABC*text" and takes 4 + 1, the same five.
    return star < 0 ? QString() : comments.mid(1, star + 1);
}

QString SettingsCopyWrite(DataSource &list)
{
    QString folder = State().ReportsFolderPath, prefix = QStringLiteral("SYSTEM_ZQ"), extension = QStringLiteral("TXT");
    const QString path = FileCreateNumbered(folder, prefix, extension);
    // Brings in the remaining rows first, so that rowCount covers the whole list.
    list.fetchAll();
    QString text;
    for (int r = 0; r < list.rowCount(); ++r) {
        const Variant no = list.value(r, QStringLiteral("LINE_NO"));
        text += QLatin1Char(' ') + (no.isNull() || no.isEmpty() ? QString() : QString::number(no.toInt())) +
                QChar(2) + NullToDefault(list.value(r, QStringLiteral("LINE_NAME"))).toString() + QChar(2) +
                NullToDefault(list.value(r, QStringLiteral("LINE_VALUE"))).toString() + QStringLiteral("\r\n");
    }
    // Done before the path is tested, so the list is back on its first row even when no file could
    // be made. An empty list has no row to go to.
    if (list.rowCount() > 0)
        list.moveFirst();
    if (path.isEmpty() || path.endsWith(QLatin1String("@ERROR")))
        return QString();
    return FileWriteBinaryRetry(path, text) ? path : QString();
}

bool SettingValueReadable(const QString &typeLetter, const QString &text, QString *expected)
{
    const QString t = typeLetter.toUpper();
    // Fills in the form before the test, so expected is set for N, B and D even when the value is
    // accepted; a caller may pass null.
    const auto say = [expected](const char *form) {
        if (expected)
            *expected = QString::fromUtf8(form);
    };
    if (t == QLatin1String("N")) {
        say("αριθμός (με τελεία για δεκαδικά)");
        // At least one digit is needed: "-2.5", "3." and ".5" pass, while "3,5", "." and an empty
        // text do not. Blanks around the number are allowed.
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
        return number.match(text).hasMatch();
    }
    if (t == QLatin1String("B")) {
        say("True ή False");
        return platform::parseBool(Variant(text)).has_value();
    }
    if (t == QLatin1String("D")) {
        say("ημερομηνία ηη/μμ/εεεε");
        return platform::parseDate(text).has_value();
    }
    // Any other type letter, an empty one included, accepts every text and leaves expected
    // untouched.
    return true;
}

QString SettingValueStore(qint64 lineNo, const QString &text)
{
    QString name, type;
    {
        Database db = OpenDB(State().CommonDBPath, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT LINE_NAME, LINE_TYPE FROM SYSTEM_ZQ WHERE LINE_NO = ?"),
                                        RecordsetType::ForwardOnly, {Variant(lineNo)});
        // A line number without a row gives the same empty answer as a store, but nothing is
        // written or logged.
        if (rs.eof())
            return QString();
        name = NullToDefault(rs.value(QStringLiteral("LINE_NAME"))).toString();
        type = NullToDefault(rs.value(QStringLiteral("LINE_TYPE"))).toString();
    }
    // Every reader converts the value by its type, and a value that does not convert ends the
    // program there: such a value is never stored.
    QString expected;
    if (!SettingValueReadable(type, text, &expected))
        return GetMessage(kMsgSettingType, {Variant(name), Variant(expected)});
    // The update and the log entry share this condition, so the entry points at the row just
    // changed.
    const QString where = QStringLiteral("LINE_NO=") + QString::number(lineNo);
    DbExecute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE ") + where, State().CommonDBPath, {Variant(text)});
    UserActionLog(QStringLiteral("System value Changed"), QStringLiteral("SYSTEM_ZQ WHERE ") + where, true,
                  State().CommonDBPath);
    return QString();
}

void GeneralPrinterChoose(const QString &deviceName)
{
    TerminalField(QStringLiteral("PrinterGeneral"), Variant(deviceName));
    PrinterSetByName(Variant(deviceName));
    UserActionLog(QStringLiteral("main printer changed. ") + deviceName, QString::fromUtf8(kNoQuery), false);
}

void ReceiptPrinterFallback(const QString &deviceName)
{
    const QString apod = NullToDefault(TerminalField(QStringLiteral("PrinterApod"))).toString();
    // The stored receipt printer stays when it passes all three tests: no error value, not empty,
    // and installed. Failing one of them puts deviceName in its place.
    if (!IsErrorValue(Variant(apod)) && !apod.isEmpty() && platform::report::printerSystem().isInstalled(apod))
        return;
    TerminalField(QStringLiteral("PrinterApod"), Variant(deviceName));
}

}  // namespace varto
