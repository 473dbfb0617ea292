/*
 * Turns stored or local SQL into one plain answer from the branch database. The callers' values
 * are bound to a statement, which a helper runs as a snapshot and reduces to a yes/no or a sum;
 * other members read a single field themselves. Each call opens its own connection to the branch
 * in the working state, so nothing is kept between calls and a change of branch takes effect at
 * the next one. Texts that steer a statement, such as a comparison or an amount, are checked
 * before it runs.
 */
#include "core/phrase_counts.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/numbers_dates.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>

namespace varto {

using platform::Error;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

Recordset snapshot(Database &db, const BoundSql &q)
{
    return db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
}

Database branch()
{
    return OpenDB(State().BranchDBPath, false, false);
}

// The connection is a local declared first, so it outlives the temporary recordset that reads
// through it.
bool hasRows(const BoundSql &q)
{
    Database db = branch();
    return snapshot(db, q).recordCount() >= 1;
}

// Two double quotes in place of a chosen-items text too short to name an item.
void itemsOrNone(QString &items)
{
    if (items.size() < 2)
        items = QStringLiteral("\"\"");
}

Money balance(const BoundSql &q)
{
    Database db = branch();
    Recordset rs = snapshot(db, q);
    Money sum;
    for (; !rs.eof(); rs.moveNext())
        sum += DebtBalance(rs.value(QStringLiteral("XREVSH")).toMoney(), rs.value(QStringLiteral("DISCOUNT")).toMoney(),
                           rs.value(QStringLiteral("PISTVSH")).toMoney());
    return sum;
}

// A comparison taken apart: the operator ("=", "<" or ">"), which the code writes itself, and the
// number, which goes in as a value. Any other text is refused before it reaches a statement.
struct Comparison {
    // Goes into the statement as SQL text, so it must come from the literals in comparisonOf and
    // never from the caller's string.
    SqlFragment op;
    double number;
};

// "> 3" gives ">" and 3, and "=2,5" gives "=" and 2.5. "<=3", a bare "2" and an empty text do not
// fit the pattern and raise the error.
Comparison comparisonOf(const QString &comparison)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([=<>])\\s*(-?\\d+(?:[.,]\\d+)?)\\s*$"));
    const QRegularExpressionMatch m = form.match(comparison);
    if (!m.hasMatch())
        throw platform::db::dbError(platform::db::err::SyntaxError, comparison);
    const QString op = m.captured(1);
    const double number = m.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    if (op == QLatin1String("<"))
        return {SqlFragment("<"), number};
    if (op == QLatin1String(">"))
        return {SqlFragment(">"), number};
    return {SqlFragment("="), number};
}

}  // namespace

Money PhraseScalarGet(long v)
{
    Database db = branch();
    Recordset rs = snapshot(db, GetSQL(131, {qint64(v)}));
    return rs.eof() ? Money() : rs.value(QStringLiteral("RetVal")).toMoney();
}

bool PhraseRecordCount(long v)
{
    return hasRows(GetSQL(27, {qint64(v)}));
}

bool ListPhraseCountA(long studentNumber, QString &items, bool alternative)
{
    // Has to come before the argument list is built, which takes the text as it then stands.
    itemsOrNone(items);
    const QList<SqlArg> args{qint64(studentNumber), items};
    return hasRows(alternative ? GetSQL(118, args) : GetSQL(68, args));
}

bool ListPhraseCountB(long studentNumber, QString &items)
{
    itemsOrNone(items);
    return hasRows(GetSQL(69, {qint64(studentNumber), items}));
}

// The operator and the school condition enter as fragments, the student and the number as values.
// The order of the list must follow the places in stored text 71.
bool ListPhraseCountSchool(long studentNumber, const QString &comparison, long schoolId)
{
    // the school's condition, or one blank for every school
    const SqlFragment school =
        schoolId >= 1 ? SqlFragment(" AND SCHOOL_ID=") + SqlFragment::number(schoolId) : SqlFragment(" ");
    const Comparison c = comparisonOf(comparison);
    return hasRows(GetSQL(71, {qint64(studentNumber), c.op, school, c.number}));
}

Money BalanceBetweenDatesA(long studentNumber, const QDate &from, const QDate &to)
{
    return balance(GetSQL(124, {qint64(studentNumber), from, to}));
}

Money BalanceBetweenDatesB(long enrolmentId, const QDate &from, const QDate &to)
{
    return balance(GetSQL(123, {qint64(enrolmentId), from, to}));
}

// "" is read as 0 and asks for any open charge, as does a negative amount; "50" asks for a charge
// with at least 50 open; "abc" raises the error before a statement is fetched.
bool DebtHasPayments(long enrolmentId, QString &amount)
{
    if (amount.isEmpty())
        amount = QStringLiteral("0");
    const std::optional<Money> threshold = Money::fromText(amount);
    if (!threshold)
        throw Error::typeMismatch(QStringLiteral("DebtHasPayments ") + amount);
    // both texts are fetched, so a missing one is noticed whatever the amount
    const BoundSql atLeast = GetSQL(96, {qint64(enrolmentId), *threshold});
    const BoundSql open = GetSQL(75, {qint64(enrolmentId)});
    return hasRows(*threshold > Money() ? atLeast : open);
}

long GroupMemberCount(long groupId)
{
    Database db = branch();
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE (NOT DELETED) AND GROUP_ID = ?"),
                         RecordsetType::ForwardOnly, {Variant(qint64(groupId))});
    // COUNT(*) without grouping gives exactly one row, even for an unknown group, so no
    // end-of-records test is needed.
    return long(rs.field(0).value().toInt());
}

QString RankDescriptionGet(double grade)
{
    Database db = branch();
    // FROM and TO are SQL keywords, hence the quotes. BETWEEN includes both ends, so a grade on a
    // border shared by two ranks fits both and the lower rowid decides.
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT DESCRIPTION FROM AS_RANKS WHERE ? BETWEEN \"FROM\" AND \"TO\" ORDER BY rowid LIMIT 1"),
        RecordsetType::ForwardOnly, {Variant(grade)});
    if (rs.eof())
        return QStringLiteral("Απροσδιόριστος");
    return NullToDefault(rs.value(QStringLiteral("DESCRIPTION"))).toString();
}

// Beyond the test for 0 the argument is not used: any other value gives the school in
// CurrentSchoolID.
QString SchoolNameGet(long which)
{
    if (which == 0)
        return QStringLiteral("Όλες");
    const Variant name =
        GetField(State().BranchDBPath, QStringLiteral("SCHOOLS"),
                 QStringLiteral("SCHOOL_ID=") + QString::number(State().CurrentSchoolID), QStringLiteral("NAME"), true);
    return NullToDefault(name).toString();
}

}  // namespace varto
