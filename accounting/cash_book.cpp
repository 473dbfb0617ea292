/*
 * Reads and changes the cash book's documents and lines for its window. The list queries come from
 * numbered stored texts, and CashClose wraps the same documents query that fills the list, so what
 * it closes follows the list's own rules. CashSearchNext works on rows through a callback and
 * keeps its place in a state the caller holds between calls. Line corrections go through
 * CashLineTextSave, which stores first and logs afterwards. A table of named entries lets other
 * code plug in commands without this code depending on it.
 */
#include "accounting/cash_book.h"

#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/base/conversions.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

#include <QHash>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

SqlFragment CashKindCondition(CashKind kind)
{
    return kind == CashKind::Income ? SqlFragment("EXPENSE=0") : SqlFragment("EXPENSE=1");
}

// The condition is pasted into the text and the school is bound, so the condition has to be built
// from fixed pieces.
BoundSql CashDocumentsQuery(const SqlFragment &condition, qint32 schoolId)
{
    return GetSQL(52, {condition, Variant(qint64(schoolId))});
}

bool CashFieldYes(const Variant &value)
{
    return !value.isNull() && !value.isEmpty() && value.toBool();
}

// Goes through a double and drops any fraction: 12.9 gives 12. Whole numbers stay exact up to
// 2^53.
qint64 CashFieldWhole(const Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0 : qint64(value.toDouble());
}

BoundSql CashLinesQuery(qint64 documentId)
{
    return GetSQL(53, {Variant(documentId)});
}

namespace {

// Takes the named column of the first row; no row, Null or Empty gives a default Money, so callers
// need no check of their own.
Money totalOf(const BoundSql &q, const QString &column)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (rs.eof())
        return Money();
    const Variant v = rs.value(column);
    return v.isNull() || v.isEmpty() ? Money() : Money::fromDouble(v.toDouble());
}

// Null and Empty count as off.
bool settingOn(const char *name)
{
    const Variant v = SettingGet(QString::fromLatin1(name));
    return !v.isEmpty() && !v.isNull() && v.toBool();
}

}  // namespace

// The setting picks the pair of stored texts: 55 and 56 when documents on credit count, 207 and
// 208 when they don't. Both totals have to use the same side of the pair for the balance to make
// sense.
CashTotals CashTotalsRead(qint32 schoolId)
{
    const Variant school{qint64(schoolId)};
    CashTotals t;
    t.income = totalOf(settingOn("IncludeOnCreditInCash") ? GetSQL(55, {school}) : GetSQL(207, {school}),
                       QStringLiteral("ESODA"));
    t.expense = totalOf(settingOn("IncludeOnCreditInCash") ? GetSQL(56, {school}) : GetSQL(208, {school}),
                        QStringLiteral("EJODA"));
    return t;
}

bool CashMyDataPending()
{
    return DbRecordCount(GetSQL(193).sql, State().BranchDBPath) > 0;
}

// Runs from the row after the current one to the end without wrapping. With matches in rows 1 and
// 3 of 5, repeated searches give 1, 3, -1 and then 1 again, provided the caller passes back the
// row found.
int CashSearchNext(CashSearchState &state, const QString &text, int currentRow, int rowCount,
                   const CashRowField &field)
{
    int start = currentRow + 1;
    if (state.foundNothing || text != state.lastText) {
        start = 0;
        state.foundNothing = false;
        state.lastText = text;
    }
    const auto find = [&](const std::function<bool(int)> &matches) {
        for (int row = start; row < rowCount; ++row)
            if (matches(row))
                return row;
        return -1;
    };
    const auto contains = [&](int row, const char *name) {
        return field(row, QString::fromLatin1(name)).toString().contains(text, Qt::CaseInsensitive);
    };
    int found = -1;
    if (const auto date = platform::parseDate(text)) {
        const QDate day = date->date();
        found = find([&](int row) {
            const Variant v = field(row, QStringLiteral("DATE"));
            return !v.isNull() && !v.isEmpty() && v.toDate() == day;
        });
    } else {
        // Numbers are tried over all remaining rows before names, so a number match in row 6 wins
        // over a name match in row 2.
        found = find([&](int row) { return contains(row, "AR_APOD"); });
        if (found < 0)
            found = find([&](int row) { return contains(row, "NAME"); });
    }
    if (found < 0)
        state.foundNothing = true;
    return found;
}

// The update takes its documents from the list query as a subselect and binds that query's own
// parameters.
bool CashClose(qint32 schoolId, int waitMs)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, waitMs);
    if (!t)
        return false;
    // The documents are those the list shows for "not on credit", both kinds.
    const BoundSql list = CashDocumentsQuery(SqlFragment("(NOT ONCREDIT)"), schoolId);
    // A document with MDToBeSent set and a Null or empty mark number gets 0; with a mark, or with
    // MDToBeSent unset, it gets 1.
    db.execute(QStringLiteral("UPDATE O_APOD SET CHECKED = CASE WHEN MDToBeSent AND IFNULL(myDataMarkNumber, '') = '' "
                              "THEN 0 ELSE 1 END WHERE ID IN (SELECT ID FROM (") +
                   list.sql + QStringLiteral("))"),
               list.params);
    t->commit();
    return true;
}

bool CashLineFieldEditable(const QString &field)
{
    if (field.compare(QLatin1String("COMMENT"), Qt::CaseInsensitive) == 0)
        return !settingOn("TameioCommentLocked");
    if (field.compare(QLatin1String("AITIA"), Qt::CaseInsensitive) == 0)
        return !settingOn("TameioReasonLocked");
    return false;
}

// An empty text is stored as Null, and a stored Null reads as empty, so saving an empty text over
// Null counts as no change: nothing is written or logged.
bool CashLineTextSave(qint64 lineId, const QString &field, const QString &text)
{
    const QString name = field.toUpper();
    // The field name is joined into the SQL below, so it must be one of these two before any
    // statement is built.
    if (name != QLatin1String("COMMENT") && name != QLatin1String("AITIA"))
        throw platform::db::dbError(platform::db::err::FieldNotUpdatable, QStringLiteral("O_TAMEIO.") + field);
    QString before;
    {
        Database db = OpenDB(State().BranchDBPath, false, false);
        // A field size of 0 sets no limit here.
        for (const platform::db::FieldInfo &f : db.tableDef(QStringLiteral("O_TAMEIO")).fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0 && f.size > 0 && text.size() > f.size)
                throw platform::Error::invalidArgument(QStringLiteral("O_TAMEIO.") + name);
        // The old text is read in the same transaction as the update, so the log shows the text
        // that was really replaced.
        platform::db::Transaction t(db);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT ") + name +
                                            QStringLiteral(" FROM O_TAMEIO WHERE O_TAMEIO_ID = ?"),
                                        RecordsetType::Snapshot, {Variant(lineId)});
        if (rs.eof())
            throw platform::db::dbError(platform::db::err::RecordDeleted, QStringLiteral("O_TAMEIO"));
        const Variant old = rs.field(0).value();
        before = old.isNull() || old.isEmpty() ? QString() : old.toString();
        if (before == text)
            return false;
        db.execute(QStringLiteral("UPDATE O_TAMEIO SET ") + name + QStringLiteral(" = ? WHERE O_TAMEIO_ID = ?"),
                   {text.isEmpty() ? Variant::null() : Variant(text), Variant(lineId)});
        t.commit();
    }
    // Written after the block has committed and let go of its database. The three texts go into
    // one arg call because chained calls would also replace a "%4" that the operator typed.
    UserActionLog(QStringLiteral("Tameio Διόρθωση γραμμής"), QStringLiteral("No Query"), false, QString(),
                  QStringLiteral("O_TAMEIO_ID=%1 %2: \"%3\" -> \"%4\"").arg(lineId).arg(name, before, text));
    return true;
}

namespace {

// Made on first use, so an entry can be registered during static initialisation whatever the order
// of the source files.
QHash<QString, CashBookEntry> &entries()
{
    static QHash<QString, CashBookEntry> e;
    return e;
}

}  // namespace

// Setting a name again replaces its entry; an empty function takes the name out.
void CashBookEntrySet(const QString &name, CashBookEntry entry)
{
    if (entry)
        entries().insert(name, std::move(entry));
    else
        entries().remove(name);
}

// An unknown name gives an empty function, which throws when called, so the caller has to test it
// first.
CashBookEntry CashBookEntryGet(const QString &name)
{
    return entries().value(name);
}

}  // namespace varto
