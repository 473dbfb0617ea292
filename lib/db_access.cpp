/*
 * Opens databases with repeated tries and does single small jobs on them: running a statement,
 * counting, reading or writing one field, adding a row. The procedures that take a path get their
 * handle from OpenDB, which also makes the program's SQL functions known, so their statements may
 * call them. Lookups report a missing row through an error value, while failures of the engine
 * mostly rise as exceptions. Row locks go through LockEdit and database write locks through the
 * transaction helper. The waiting times sit in one shared settings object that can be swapped at
 * run time.
 */
#include "lib/db_access.h"

#include "lib/windows_processes.h"

#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/ui/active_form.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace varto {

using platform::Error;
using platform::Money;
using platform::db::Database;
using platform::db::EditMode;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace err = platform::db::err;
namespace ui = platform::ui;

namespace {

constexpr int kOpenTries = 20;
constexpr int kOpenPauseMs = 200;
constexpr int kLockTryMs = 20;  // each try of a waiting LockEdit waits this long for the lock...
constexpr int kLockPauseMs = 30;  // ...then lets window messages through for this long
constexpr int kLockNoWaitMs = 1000;  // a lock held only for a moment is not a refusal

DbAccessTimings &timings()
{
    // One object for the whole program, created at first use, so it is ready even when called
    // during static initialisation.
    static DbAccessTimings t;
    return t;
}

void pause(int ms)
{
    if (timings().wait)
        timings().wait(ms);
    else
        platform::os::waitMsWithoutInput(ms);
}

// The search-key function, in SQL as well, so that stored keys and searches agree.
void registerSqlFunctions()
{
    static bool done = false;
    // Runs once per process however often a database is opened; later calls return here.
    if (done)
        return;
    done = true;
    platform::db::registerFunction(QStringLiteral("TextGreekUpper"), 1, [](const QList<Variant> &a) {
        return a.at(0).isNull() ? Variant::null() : Variant(TextGreekUpper(a.at(0).toString()));
    });
    // The open amount of a charge (charge, discount percent, paid), so that every list of charges
    // shows the balance the program computes.
    platform::db::registerFunction(QStringLiteral("DebtBalance"), 3, [](const QList<Variant> &a) {
        // Null and Empty count as zero money, so a charge with no discount or no payment still
        // gets a balance instead of failing in the conversion.
        const auto money = [](const Variant &v) { return v.isNull() || v.isEmpty() ? Money() : v.toMoney(); };
        return Variant(DebtBalance(money(a.at(0)), money(a.at(1)), money(a.at(2))));
    });
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString openFailureLogPath()
{
    return QDir(platform::os::programFolder())
        .filePath(platform::os::programName() + QStringLiteral(".OpenDBError.log"));
}

QString folderOf(const QString &path)
{
    const int cut = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    return cut >= 0 ? path.left(cut) : QString();
}

void showMessage(const QString &text)
{
    ui::messageBox(text, ui::Buttons::Ok);
}

Variant errorValue()
{
    return Variant(QString::fromLatin1(kErrorValue));
}

// Turns "a, b" into "[a],[b]". Items are numbered from 1, and blanks around a name are trimmed
// because inside the brackets they would become part of it.
QString bracketedList(const QString &tables)
{
    QString separator = QStringLiteral(",");
    const long n = ListItemCount(tables, separator);
    QStringList items;
    for (long i = 1; i <= n; ++i)
        items.append(QLatin1Char('[') + TextTrim(ListItemGet(tables, i, separator)) + QLatin1Char(']'));
    return items.join(QLatin1Char(','));
}

}  // namespace

DbAccessTimings SetDbAccessTimings(DbAccessTimings t)
{
    DbAccessTimings old = timings();
    timings() = std::move(t);
    return old;
}

bool IsErrorValue(const Variant &value)
{
    // The type is tested first, so Null, Empty and numbers are never taken for the error value.
    return value.isString() && value.toString() == QLatin1String(kErrorValue);
}

void SqlFunctionsRegister()
{
    registerSqlFunctions();
}

Database OpenDB(const QString &path, bool exclusive, bool readOnly)
{
    registerSqlFunctions();
    // Keeps the latest error for the log line and for the final message. The loop runs at least
    // once, so it is set whenever the code after the loop is reached.
    std::optional<Error> last;
    for (int attempt = 1; attempt <= kOpenTries; ++attempt) {
        try {
            Database db = Database::open(path, exclusive, readOnly);
            // Set on each handle as it opens, so a change made through SetDbAccessTimings applies
            // to later opens only.
            db.setBusyTimeout(timings().busyTimeoutMs);
            return db;
        } catch (const Error &e) {
            last = e;
        }
        // The line is written even when no window is active (at start-up, in a side program).
        const QStringList fields = {
            platform::os::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            ComputerName(),
            ComputerUserName(),
            QString(),
            QString::number(QCoreApplication::applicationPid()),
            platform::ui::activeFormCaption().value_or(QString()),
            QStringLiteral("OpenDB ") + path + QStringLiteral(" Exclusive: ") + boolText(exclusive) +
                QStringLiteral(" ReadOnly: ") + boolText(readOnly) + QStringLiteral(" try ") +
                QString::number(attempt) + QStringLiteral(" error: ") + QString::number(last->number()) +
                QLatin1Char(' ') + last->description(),
        };
        // a log that cannot be written must not stop the open from being tried again
        TextFileAppend(openFailureLogPath(), fields.join(QLatin1Char(';')));
        // Follows every failed try, the last one included: with 20 tries of 200 ms, a hopeless
        // open takes at least 4 seconds before the program ends.
        pause(kOpenPauseMs);
    }
    QString diagnosis;
    const QString folder = folderOf(path);
    if (!QFileInfo(folder).isDir())
        diagnosis += QStringLiteral("\r\nΔεν εντοπίζεται ο φάκελος: ") + folder;
    if (!QFileInfo::exists(path))
        diagnosis += QStringLiteral("\r\nΔεν εντοπίζεται το αρχείο: ") + path;
    TextFileAppend(openFailureLogPath(), diagnosis);
    // Must not return: no Database exists to give back at this point, and the function has no
    // return statement after it.
    FatalError(QStringLiteral("Open Database Error\r\n") + QString::number(last->number()) + QStringLiteral("\r\n") +
               last->description() + QStringLiteral("\r\n") + diagnosis);
}

void DbExecute(const QString &sql, const QString &path, const QList<Variant> &params)
{
    Database db = OpenDB(path, false, false);
    // Declared after db, so it is destroyed first. When execute raises, the commit is skipped and
    // the statement's changes are not kept.
    platform::db::Transaction t(db);
    db.execute(sql, params);
    t.commit();
}

double DbRecordCount(const QString &sql, const QString &path)
{
    Database db = OpenDB(path, false, false);
    QString source = sql.trimmed();
    // A closing semicolon would end the statement inside the parentheses that are put around a
    // query below.
    while (source.endsWith(QLatin1Char(';')))
        source.chop(1);
    // The engine counts; the rows themselves are not needed.
    // A table is a bare name, or a bracketed one (which may hold blanks).
    const bool bracketed = source.startsWith(QLatin1Char('[')) && source.endsWith(QLatin1Char(']')) &&
                           !source.mid(1, source.size() - 2).contains(QLatin1Char(']'));
    // Text without any white space is a table name and is counted directly; "SELECT * FROM t" has
    // blanks and is wrapped as a subquery. The line breaks around it keep a trailing "--" comment
    // from swallowing the closing parenthesis.
    const bool table = bracketed || !source.contains(QRegularExpression(QStringLiteral("\\s")));
    const QString name = source.startsWith(QLatin1Char('[')) ? source : platform::db::sqlIdentifier(source);
    const QString count = table ? QStringLiteral("SELECT count(*) FROM ") + name
                                : QStringLiteral("SELECT count(*) FROM (\n") + source + QStringLiteral("\n)");
    Recordset rs = db.openRecordset(count, RecordsetType::ForwardOnly);
    // A count without grouping gives exactly one row, 0 for an empty table, so no test for the end
    // is needed.
    return rs.field(0).value().toDouble();
}

// The value of a field (the first when none is named) in the first row of the query; the error
// value when there is no row, after the message when one is given.
static Variant firstRowValue(const QString &path, const QString &sql, const QString &field, const QString &noRowMessage)
{
    Database db = OpenDB(path, false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly);
    if (rs.eof()) {
        if (!noRowMessage.isEmpty())
            showMessage(noRowMessage);
        return errorValue();
    }
    return field.isEmpty() ? rs.field(0).value() : rs.field(field).value();
}

Variant GetField(const QString &path, const QString &tables, const QString &criteria, const QString &field,
                 bool showError)
{
    const QString sql = QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + bracketedList(tables) +
                        QStringLiteral(" WHERE ") + criteria;
    // The field may be an expression whose column name is up to the engine, so the name is left
    // empty and the value is taken by position.
    return firstRowValue(path, sql, QString(),
                         showError ? QStringLiteral("GETFIELD ERROR. Find=") + criteria : QString());
}

Variant GetFieldTopRecord(const QString &path, const QString &sql, const QString &field, bool showError)
{
    return firstRowValue(path, sql, field, showError ? QStringLiteral("GetFieldTopRecord ERROR\r\n") + sql : QString());
}

Variant PutField(const QString &path, const QString &table, const QString &criteria, const QString &field,
                 const Variant &value, bool showError)
{
    // The table goes in as given, not bracketed as in GetField, so a name with blanks must arrive
    // already bracketed.
    const QString sql =
        QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + criteria;
    Database db = OpenDB(path, false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::Dynaset);
    // This test must come before LockEdit, which ends the program on an empty recordset.
    if (rs.eof()) {
        if (showError)
            showMessage(QStringLiteral("PUTFIELD ERROR. Find=") + criteria);
        return errorValue();
    }
    // LockEdit has already shown the engine's message when it refuses; the message here adds which
    // field and value were not written, and appears whatever showError says.
    if (!LockEdit(rs, false)) {
        showMessage(QStringLiteral("Field locked by other user. Can not PUTFIELD. \r\n") + table +
                    QStringLiteral("->") + field + QStringLiteral("->") + value.toString());
        return errorValue();
    }
    rs.field(0).setValue(value);
    rs.update();
    return rs.field(0).value();
}

bool LockEdit(Recordset &rs, bool wait)
{
    if (rs.recordCount() == 0)
        FatalError(QStringLiteral("LockEdit Error. Attempt to lock empty recordset"));
    if (!wait) {
        try {
            if (rs.tryEdit(kLockNoWaitMs))
                return true;
            // Only built, not thrown: a refused lock comes back as false, and this supplies the
            // engine's number and text for the same message that a raised error gets.
            const Error e = platform::db::dbError(err::Locked);
            showMessage(QStringLiteral("Message number ") + QString::number(e.number()) + QLatin1Char('\r') +
                        e.description());
        } catch (const Error &e) {
            showMessage(QStringLiteral("Message number ") + QString::number(e.number()) + QLatin1Char('\r') +
                        e.description());
        }
        return false;
    }
    // Waiting: only a lock held by someone else is waited out; any other failure would never go
    // away by trying again, so it rises.
    int waited = 0;
    for (;;) {
        // A row that is already being edited counts as success, so calling this twice is harmless.
        // The short try returns control often enough for the pause below to let window messages
        // through.
        if (rs.editMode() != EditMode::None || rs.tryEdit(kLockTryMs))
            return true;
        // Adds up the nominal times rather than reading a clock: each round counts 20 + 30 = 50
        // ms, so the default patience of 15000 ms is used up after 300 rounds.
        waited += kLockTryMs + kLockPauseMs;
        if (waited >= timings().lockPatienceMs) {
            const auto answer = ui::messageBox(
                QStringLiteral("Η εγγραφή είναι κλειδωμένη από άλλο χρήστη.\r\nΝα γίνει νέα προσπάθεια;"),
                ui::Buttons::RetryCancel, ui::Icon::Exclamation);
            if (answer != ui::Answer::Retry)
                return false;
            waited = 0;
        }
        pause(kLockPauseMs);
    }
}

Variant DbAddNewRecord(const QString &path, const QString &sqlOrTable, const QString &field)
{
    Database db = OpenDB(path, false, false);
    // A table given by name is opened without its rows: only the new one is needed.
    const QString source = db.tableNames().contains(sqlOrTable, Qt::CaseInsensitive)
                               ? QStringLiteral("SELECT * FROM ") + platform::db::sqlIdentifier(sqlOrTable) +
                                     QStringLiteral(" WHERE 0")
                               : sqlOrTable;
    Recordset rs = db.openRecordset(source, RecordsetType::Dynaset);
    rs.addNew();
    rs.update();
    // The new row is not the current one after the update; moving to it makes its counter and
    // defaults readable below.
    rs.setBookmark(rs.lastModified());
    if (field == QLatin1String(kNoField))
        return Variant();
    // Names are compared exactly, case included; a name that matches no field ends in the Empty
    // below instead of an error.
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.field(i).name() == field)
            return rs.field(i).value();
    return Variant();
}

Variant DbMaxValue(const QString &path, const QString &table, const QString &field)
{
    // MAX over no rows still returns one row, holding Null, so an empty table does not give the
    // error value; NullToDefault then replaces the Null.
    return NullToDefault(
        GetFieldTopRecord(path, QStringLiteral("SELECT MAX(") + field + QStringLiteral(") AS TheValue FROM ") + table,
                          QStringLiteral("TheValue"), false));
}

std::optional<platform::db::Transaction> TransactionBeginWithin(platform::db::Database &db, int waitMs)
{
    // Puts the earlier wait back on every way out: success, refusal or another error. The old
    // value is captured in the initialiser, before the new one is set.
    struct WaitRestore {
        platform::db::Database &db;
        int before;
        ~WaitRestore() { db.setBusyTimeout(before); }
    } restore{db, db.busyTimeout()};
    db.setBusyTimeout(waitMs);
    try {
        // Built in place inside the optional, so the lock is requested within this try and a
        // refusal can be turned into nullopt.
        return std::optional<platform::db::Transaction>(std::in_place, db);
    } catch (const platform::Error &e) {
        if (e.number() != platform::db::err::Locked)
            throw;
        return std::nullopt;
    }
}

void FormDataControlsBind(QObject *form, const QString &path, bool withPassword)
{
    registerSqlFunctions();
    const auto sources = form->findChildren<platform::db::DataSource *>();
    for (platform::db::DataSource *source : sources) {
        source->setDatabaseName(path);
        source->setWithPassword(withPassword);
        // Nothing is opened here; each source calls OpenDB itself later, and so gets the same
        // retries, log and busy timeout.
        source->setOpener(&OpenDB);
    }
}

}  // namespace varto
