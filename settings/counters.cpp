/*
 * Judges the text of the counter, rate and tax number boxes against fixed ranges and against what
 * the branch database already holds. The counter and rate checks return a refusal whose message
 * number is 0 when the text is accepted. Both receipt counter checks first ask which scope the
 * counter's setting gives and pass a database lookup to one common check only if the box belongs
 * to that scope. The lookup is therefore run only after the text has proved to be a usable number.
 */
#include "settings/counters.h"

#include "core/settings.h"
#include "lib/db_access.h"
#include "lib/identity_codes.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>
#include <functional>

namespace varto {

namespace {

// The boxes take numbers that the engine's whole-number fields hold.
constexpr qint64 kWholeNumberLimit = 999999999999999LL;

}  // namespace

std::optional<qint64> WholeNumberRead(const QString &text)
{
    // At most 15 digits can match, so the conversion below cannot overflow; "+12" gives 12, while
    // "1.000" and "12a" are refused.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,15}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n > kWholeNumberLimit || n < -kWholeNumberLimit)
        return std::nullopt;
    return n;
}

CounterRefusal GeneralRegisterCounterCheck(const QString &branchDb, const QString &text)
{
    const std::optional<qint64> typed = WholeNumberRead(text);
    if (!typed)
        return {kMsgCounterNotWholeNumber, {}};
    const Variant highest = DbMaxValue(branchDb, QStringLiteral("M_MASTER"), QStringLiteral("AGM"));
    // An empty table gives no maximum and counts as 0, so 0 is then the lowest number accepted.
    const qint64 students = highest.isNull() || highest.isEmpty() ? 0 : qint64(highest.toDouble());
    // With 120 as the highest number, 119 is refused and 120 accepted; the message shows 119.
    if (*typed <= students - 1)
        return {kMsgGeneralRegisterBelowStudents, {Variant(students - 1)}};
    return {};
}

CounterRefusal VatRateCheck(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> rate = platform::parseNumber(text);
    if (!rate || *rate < 0 || *rate > 100)
        return {kMsgVatRateOutOfRange, {}};
    return {};
}

// The comparison heeds letter case, and a setting with any other text, or none, counts as Branch.
ReceiptCounterScope ReceiptCounterScopeGet(const QString &counter)
{
    const QString scope = SettingGet(counter).toString().trimmed();
    if (scope == QLatin1String("Global"))
        return ReceiptCounterScope::Global;
    if (scope == QLatin1String("School"))
        return ReceiptCounterScope::School;
    return ReceiptCounterScope::Branch;
}

std::optional<qint64> ReceiptNumberHighest(const QString &branchDb, const QStringList &seriesList,
                                           std::optional<qint32> schoolId, QString *series)
{
    if (seriesList.isEmpty())
        return std::nullopt;
    QList<Variant> params;
    QStringList marks;
    // One placeholder for each series keeps the prefixes out of the SQL text. Their values must be
    // added before the school's, because parameters are matched by position.
    for (const QString &s : seriesList) {
        params << Variant(s);
        marks << QStringLiteral("?");
    }
    // The first GLOB asks for a leading digit and the second rejects any other character, so the
    // cast sees digits only and 10 sorts above 9. Coalesce keeps rows whose EXPENSE is NULL, which
    // NOT would otherwise drop, and lets a NULL series be compared.
    QString sql = QStringLiteral(
                      "SELECT coalesce(Seira, ''), CAST(Arithmos AS INTEGER) AS N FROM O_APOD "
                      "WHERE NOT coalesce(EXPENSE, 0) AND Arithmos GLOB '[0-9]*' AND NOT Arithmos GLOB '*[^0-9]*' "
                      "AND coalesce(Seira, '') IN (") +
                  marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (schoolId) {
        sql += QStringLiteral(" AND SCHOOL_ID = ?");
        params << Variant(*schoolId);
    }
    // Sorting and taking one row, rather than a maximum, brings the series along with its number.
    sql += QStringLiteral(" ORDER BY N DESC LIMIT 1");
    platform::db::Database db = OpenDB(branchDb, false, true);
    platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::ForwardOnly, params);
    if (rs.eof())
        return std::nullopt;
    if (series)
        *series = rs.field(0).value().toString();
    return rs.field(1).value().toInt();
}

namespace {

// An empty function means that the counter is not compared with issued receipts; the number must
// still be whole and not negative.
CounterRefusal receiptCounterCheck(const QString &text, const std::function<std::optional<qint64>(QString *)> &highest)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<qint64> typed = WholeNumberRead(text);
    if (!typed || *typed < 0)
        return {kMsgCounterNotWholeNumber, {}};
    if (!highest)
        return {};
    QString series;
    const std::optional<qint64> issued = highest(&series);
    // With 57 as the highest issued, 56 is refused and 57 accepted. No issued receipt leaves
    // nothing to compare.
    if (issued && *typed < *issued)
        return {kMsgReceiptCounterBelowIssued, {Variant(*issued), Variant(series)}};
    return {};
}

// Returns one of two fixed field names, whatever the counter's text, so the result can be joined
// into SQL where a field name cannot be a parameter.
QString prefixFieldOf(const QString &counter)
{
    return counter == QLatin1String("AR_APOD2") ? QStringLiteral("APOD_PREFIX2") : QStringLiteral("APOD_PREFIX");
}

}  // namespace

CounterRefusal SchoolReceiptCounterCheck(const QString &branchDb, const QString &counter, qint32 schoolId,
                                         const QString &prefix, const QString &text)
{
    std::function<std::optional<qint64>(QString *)> highest;
    // The lambda refers to this call's arguments, which is sound because it is used before the
    // function returns.
    if (ReceiptCounterScopeGet(counter) == ReceiptCounterScope::School)
        highest = [&](QString *series) { return ReceiptNumberHighest(branchDb, {prefix}, schoolId, series); };
    return receiptCounterCheck(text, highest);
}

CounterRefusal BranchReceiptCounterCheck(const QString &branchDb, const QString &counter, const QString &text)
{
    std::function<std::optional<qint64>(QString *)> highest;
    // The prefixes are read inside the lambda, so the schools are not queried for an empty or
    // malformed text. NULL prefixes get the same replacement as NULL series in the lookup, so the
    // two match.
    if (ReceiptCounterScopeGet(counter) == ReceiptCounterScope::Branch)
        highest = [&](QString *series) {
            QStringList prefixes;
            platform::db::Database db = OpenDB(branchDb, false, true);
            for (platform::db::Recordset rs =
                     db.openRecordset(QStringLiteral("SELECT DISTINCT coalesce(") + prefixFieldOf(counter) +
                                          QStringLiteral(", '') FROM SCHOOLS"),
                                      platform::db::RecordsetType::ForwardOnly);
                 !rs.eof(); rs.moveNext())
                prefixes << rs.field(0).value().toString();
            return ReceiptNumberHighest(branchDb, prefixes, std::nullopt, series);
        };
    return receiptCounterCheck(text, highest);
}

bool InstitutionAfmCheck(QString &text)
{
    // The caller's text is changed even when the number is then found invalid.
    text = text.trimmed();
    return AfmIsValid(text, false);
}

QString CountersActionTitle(int group, int index, const QString &text)
{
    // The text is appended after the numbers are filled in, so a "%1" typed into the box stays as
    // it is.
    return QStringLiteral("Counters text%1_Validate %2 ").arg(group).arg(index) + text;
}

}  // namespace varto
