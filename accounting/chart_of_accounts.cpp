/*
 * Keeps the chart of accounts and the rows that refer to it in step. The caller turns the code
 * box's text into a stored code with AccountCodeFromBox, asks the AccountUsedBy functions what is
 * allowed, and then adds, updates or deletes; those rules are not checked again by the saves. A
 * change of code runs through kCodeCarriers within the account's own transaction. For printing,
 * AccountsPrintLines builds the text, AccountsPrintFileWrite puts it in a file and
 * AccountsPrintFileOpen shows it.
 */
#include "accounting/chart_of_accounts.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/sql_text.h"
#include "platform/os/launcher.h"
#include "platform/ui/prompts.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The tables and fields that carry an account code, changed with the account.
const struct {
    const char *table;
    const char *field;
} kCodeCarriers[] = {{"O_TAMEIO", "ACCOUNT_NO"},
                     {"M_DEBTS", "ACCOUNT_NO"},
                     {"TEMPLATE_DEBTS", "ACCOUNT_NO"},
                     {"COOPERATORS", "AccountCode"}};

// The code is bound to the single "?" of the statement, which callers write as a constant.
bool anyRow(const QString &sql, const QString &code)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, {Variant(code)});
    return !rs.eof();
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The user action's table condition for one account.
QString accountCondition(const QString &code)
{
    return QStringLiteral("ACCPLAN WHERE KVDIKOS=") + platform::db::sqlQuote(Variant(code));
}

}  // namespace

// Replaces character for character, so the length and the dots stay: "38_.00 .___" becomes
// "38-.00-.---". Codes are compared exactly, so a text from the box has to pass through here
// before any lookup.
QString AccountCodeFromBox(const QString &boxText)
{
    QString code = boxText;
    code.replace(QLatin1Char(' '), QLatin1Char('-'));
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    return code;
}

bool AccountCodeExists(const QString &code)
{
    return anyRow(QStringLiteral("SELECT 1 FROM ACCPLAN WHERE KVDIKOS = ?"), code);
}

bool AccountUsedByTemplate(const QString &code)
{
    return anyRow(QStringLiteral("SELECT 1 FROM TEMPLATE_DEBTS WHERE ACCOUNT_NO = ? LIMIT 1"), code);
}

bool AccountUsedByCashBook(const QString &code)
{
    return anyRow(QStringLiteral("SELECT 1 FROM O_TAMEIO WHERE ACCOUNT_NO = ? LIMIT 1"), code);
}

// The code is looked up after the transaction has begun, close to the insert it guards; a
// duplicate leaves without a write or a log entry.
AccountSave AccountAdd(const AccountEntry &entry)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    {
        platform::db::Transaction t(db);
        if (AccountCodeExists(entry.code))
            return AccountSave::Duplicate;
        db.execute(QStringLiteral("INSERT INTO ACCPLAN (KVDIKOS, ANALYSH, SXOLIA, myDataCategory, myDataCode) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {Variant(entry.code),
                    Variant(entry.description.isEmpty() ? QStringLiteral("...") : entry.description),
                    Variant(entry.comments), Variant(entry.category.trimmed()), Variant(entry.mdCode.trimmed())});
        t.commit();
    }
    // Comes after the commit, when the condition can find the new row.
    UserActionLog(QStringLiteral("Accounts Account Added"), accountCondition(entry.code), true, State().BranchDBPath);
    return AccountSave::Saved;
}

// Checks run from cheapest to latest: duplicate before any lock, then the lock, then duplicate
// again, then whether the account still exists. Each of these ways out comes before any row has
// changed.
AccountSave AccountUpdate(const QString &oldCode, const AccountEntry &entry)
{
    // With an unchanged code the lookup would find the account itself and report a duplicate, so
    // it is skipped.
    if (entry.code != oldCode && AccountCodeExists(entry.code))
        return AccountSave::Duplicate;
    Database db = OpenDB(State().BranchDBPath, false, false);
    {
        // A wait of 0 makes a held lock come back at once as Locked instead of stalling the
        // window.
        std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, 0);
        if (!t)
            return AccountSave::Locked;
        if (entry.code != oldCode && AccountCodeExists(entry.code))  // added meanwhile
            return AccountSave::Duplicate;
        db.execute(QStringLiteral("UPDATE ACCPLAN SET KVDIKOS = ?, ANALYSH = ?, SXOLIA = ?, myDataCategory = ?, "
                                  "myDataCode = ? WHERE KVDIKOS = ?"),
                   {Variant(entry.code), Variant(entry.description),
                    Variant(entry.comments.isEmpty() ? QStringLiteral("...") : entry.comments),
                    Variant(entry.category.trimmed()), Variant(entry.mdCode.trimmed()), Variant(oldCode)});
        // Has to be read straight after the account's own update, before the loop runs more
        // statements. Zero rows means that oldCode is gone, and the referring rows must then stay
        // as they are.
        if (db.recordsAffected() == 0)
            return AccountSave::Gone;
        for (const auto &c : kCodeCarriers) {
            // Codes are bound, new before old; the table and field names cannot be bound and go in
            // as identifiers.
            const BoundSql q = GetSQL(120, {Variant(entry.code), Variant(oldCode),
                                            SqlFragment::identifier(QString::fromLatin1(c.table)),
                                            SqlFragment::identifier(QString::fromLatin1(c.field))});
            db.execute(q.sql, q.params);
        }
        t->commit();
    }
    // The condition uses the new code, since after the commit no account has the old one if it
    // changed.
    UserActionLog(QStringLiteral("Accounts Account Changed from:") + oldCode + QStringLiteral(" to ") + entry.code,
                  accountCondition(entry.code), true, State().BranchDBPath);
    return AccountSave::Saved;
}

// The log entry has to come first, as its condition finds nothing once the row is deleted. No use
// of the code is checked here.
void AccountDelete(const QString &code)
{
    UserActionLog(QStringLiteral("Accounts Account to delete: ") + code, accountCondition(code), true,
                  State().BranchDBPath);
    DbExecute(QStringLiteral("DELETE FROM ACCPLAN WHERE KVDIKOS = ?"), State().BranchDBPath, {Variant(code)});
}

// The code is not padded, so the columns line up because codes have one length. With 11
// characters, four bars of 3 and the widths 30, 39, 20 and 20, a line has 132 characters. A Null
// field prints as dots alone.
QStringList AccountsPrintLines()
{
    QStringList lines;
    Database db = OpenDB(State().BranchDBPath, false, true);
    const QString dot = QStringLiteral(".");
    const QString bar = QStringLiteral(" | ");
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM ACCPLAN ORDER BY KVDIKOS"), RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        lines << textOf(rs.value(QStringLiteral("KVDIKOS"))) + bar +
                     TextPadRight(textOf(rs.value(QStringLiteral("ANALYSH"))), 30, dot) + bar +
                     TextPadRight(textOf(rs.value(QStringLiteral("SXOLIA"))), 39, dot) + bar +
                     TextPadRight(textOf(rs.value(QStringLiteral("myDataCategory"))), 20, dot) + bar +
                     TextPadRight(textOf(rs.value(QStringLiteral("myDataCode"))), 20, dot);
    return lines;
}

AccountsPrintFile AccountsPrintFileWrite()
{
    AccountsPrintFile out;
    const QStringList lines = AccountsPrintLines();
    // Leaves before a file is made, with the status still at its default, Empty.
    if (lines.isEmpty())
        return out;
    QString folder = State().ScrapFolderPath;
    QString stem = QStringLiteral("ACCOUNTS");
    QString extension = QStringLiteral("TMP");
    const QString path = FileCreateNumbered(folder, stem, extension);
    // Failure is assumed from here on, with the folder as path, so each early return below already
    // carries the right result; success overwrites both at the end.
    out.status = AccountsPrintFile::Status::Failed;
    out.path = State().ScrapFolderPath;
    if (path.isEmpty() || path.endsWith(QLatin1String("@ERROR")))
        return out;
    for (const QString &line : lines)
        if (!TextFileAppend(path, line)) {
            // A line that cannot be written removes the whole file, so a cut-off chart is never
            // left to be printed as complete.
            FileKill(path);
            return out;
        }
    out.status = AccountsPrintFile::Status::Written;
    out.path = path;
    return out;
}

// The program is looked up for "txt" because the file's own extension is TMP. No program found and
// a program that does not start end in the same message.
bool AccountsPrintFileOpen(const QString &path)
{
    const QString program = ExtensionProgramGet(QStringLiteral("txt"));
    if (program.isEmpty() || !platform::os::launcher().start({program, {path}, QString()}).started()) {
        platform::ui::messageBox(GetMessage(1225, {Variant(path)}), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace varto
