/*
 * Works out what partners earn on the enrolments linked to them, lays that out as a fixed-width
 * text report, and finds, deletes and links partners in a branch database. Connections are opened
 * per call, so nothing is kept between calls. A commission run builds one PartnerStatements: a
 * link row gives an enrolment and its terms, collectedOn() the money behind it, LinkCommission()
 * turns both into cents and partnerTotal() adds them up. The report draws its detail lines and
 * totals from the same pieces. The two writing functions check and change rows inside one
 * transaction and commit last.
 */
#include "settings/partners.h"

#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/prepared_query.h"
#include "platform/db/sql_text.h"

#include <QCoreApplication>
#include <QHash>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;

namespace {

// A write waits this long for another writer before the change is refused as busy.
constexpr int kPartnerLockWaitMs = 300;

const QString kCrLf = QStringLiteral("\r\n");

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Null, empty and values that toMoney() rejects all count as zero, so a link with a missing term
// still adds up instead of stopping the total.
Money moneyOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return Money();
    bool ok = false;
    const Money m = v.toMoney(&ok);
    return ok ? m : Money();
}

// A stored statement of one value (every placeholder of it "/&0/"), fetched and prepared once
// and run for value after value: a report asks it once per partner or per link.
class StoredStatement {
public:
    StoredStatement(Database &db, long number)
    {
        // The -1 only stands in for a real value: this first run yields the SQL text, the number
        // of parameters and the column names, and its rows are not read.
        const BoundSql q = GetSQL(number, {Variant(qint64(-1))});
        values_ = int(q.params.size());
        platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::ForwardOnly, q.params);
        for (int c = 0; c < rs.fieldCount(); ++c)
            columns_.append(rs.field(c).name());
        rs.close();
        query_.emplace(db, q.sql);
    }
    // Every parameter gets the same value: a statement with two parameters is run with {v, v}.
    // Cells come back by position, so callers pair this with column().
    QList<QList<Variant>> rows(const Variant &value) { return query_->rows(QList<Variant>(values_, value)); }
    // The position of a column (any letter case); -1 when the statement lacks it.
    int column(const char *name) const
    {
        for (int c = 0; c < columns_.size(); ++c)
            if (columns_[c].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return c;
        // Callers pass the position to QList::value(), which answers -1 with a default-constructed
        // Variant instead of reading out of range.
        return -1;
    }

private:
    int values_ = 0;
    QStringList columns_;
    // Optional because the query can be built only in the constructor body, once GetSQL() has
    // supplied the text.
    std::optional<PreparedQuery> query_;
};

// The statements of the commissions and the report, prepared once for a run.
struct PartnerStatements {
    explicit PartnerStatements(Database &db)
        : links(db, kSqlPartnerLinks), reportLinks(db, kSqlPartnerReportLinks), collected(db, kSqlEnrolmentCollected)
    {
    }
    // What was collected on an enrolment (131; no row or no value: 0), asked once per run: the
    // detail lines and the total of a partner both need it.
    Money collectedOn(const Variant &ethsiaId)
    {
        // A null or empty ID shares cache key 0, while the statement itself is still run with the
        // value as it came.
        const qint64 key = ethsiaId.isNull() || ethsiaId.isEmpty() ? 0 : ethsiaId.toInt();
        if (const auto known = collectedKnown.constFind(key); known != collectedKnown.constEnd())
            return *known;
        const QList<QList<Variant>> rows = collected.rows(ethsiaId);
        const Money m = rows.isEmpty() || rows.first().isEmpty() ? Money() : moneyOf(rows.first().first());
        // Zero results are remembered too, so an enrolment without collections is not asked for
        // again in the run.
        collectedKnown.insert(key, m);
        return m;
    }
    StoredStatement links, reportLinks, collected;
    QHash<qint64, Money> collectedKnown;
};

// Each link is rounded to cents before it is added. Two links of 2,50 at 5% earn 0,125 each, which
// rounds to 0,12, so the total is 0,24 and not 0,25.
Money partnerTotal(PartnerStatements &st, qint64 partnerId)
{
    const int enrolment = st.links.column("ETHSIA_ID"), rate = st.links.column("CommissionRate"),
              perUnit = st.links.column("CommissionPerUnit");
    Money total;
    for (const QList<Variant> &link : st.links.rows(Variant(partnerId)))
        total += LinkCommission(st.collectedOn(link.value(enrolment)), moneyOf(link.value(rate)),
                                moneyOf(link.value(perUnit)));
    return total;
}

}  // namespace

QString PartnerSearchKey(const QString &surname, const QString &firstName)
{
    return TextGreekUpper(surname + QLatin1Char(' ') + firstName);
}

std::optional<qint64> PartnerSearchFind(const QString &branchDb, const QString &text)
{
    // Without this test the pattern would be a bare "%", which matches every key.
    if (text.isEmpty())
        return std::nullopt;
    // The typed text is escaped before the wildcard is added; the other way round the closing "%"
    // would be escaped as well and only whole keys would match. The escape character must stay the
    // one named in the ESCAPE clause below.
    const QString pattern = platform::db::sqlLikeEscape(TextGreekUpper(text)) + QLatin1Char('%');
    Database db = OpenDB(branchDb, false, true);
    PreparedQuery q(db, QStringLiteral("SELECT ID FROM COOPERATORS WHERE NOT DELETED AND INDEXNAME LIKE ? ESCAPE '\\' "
                                       "ORDER BY INDEXNAME, ID LIMIT 1"));
    const QList<QList<Variant>> rows = q.rows({Variant(pattern)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().first().toInt();
}

Money LinkCommission(Money collected, Money rate, Money perUnit)
{
    // In ten-thousandths: collected x rate carries kScale twice, the percent a further 100; the
    // whole is taken to cents in one rounding.
    const __int128 scale = Money::kScale;
    // Widened to 128 bits before multiplying, since the product carries the scale twice. The
    // factor 100 brings the fixed amount to the size of the percent product, and dividing by scale
    // x scale then leaves cents. For 200,00 at 10% plus 5,00: 2000000 x 100000 + 50000 x 10000 x
    // 100 = 250000000000, divided by 100000000 gives 2500 cents, or 25,00.
    const __int128 numerator = __int128(collected.raw()) * rate.raw() + __int128(perUnit.raw()) * scale * 100;
    return Money::fromCents(platform::divRoundHalfEven(numerator, scale * scale));
}

Money PartnerCommission(const QString &branchDb, qint64 partnerId)
{
    // Declared before the statements so that they are destroyed before the connection they were
    // prepared on.
    Database db = OpenDB(branchDb, false, true);
    PartnerStatements st(db);
    return partnerTotal(st, partnerId);
}

QString PartnerCommissionLabel(Money total)
{
    return QStringLiteral("€ ") + total.toText(-1, QLatin1Char(','));
}

QString PartnerReportAmount(Money value, int width)
{
    // The last `width` characters of "###,##0.00": grouped only when the pattern keeps its comma.
    const QString pattern = QStringLiteral("###,##0.00").right(width);
    // Width 7 is the narrowest that still has the comma in its pattern. 1234,5 becomes "1.234,50"
    // with two blanks before it at width 10, but "1234,50" at width 5, where it overflows the
    // column.
    const QChar group = pattern.contains(QLatin1Char(',')) ? QLatin1Char('.') : QChar();
    const QString text = value.rounded(2).toText(2, QLatin1Char(','), group);
    return text.size() >= width ? text : TextPadLeft(text, width);
}

QString PartnersReportText(const QString &branchDb, int level)
{
    Database db = OpenDB(branchDb, false, true);
    PartnerStatements st(db);
    platform::db::Recordset partners =
        db.openRecordset(QString::fromLatin1(kPartnersListSql), platform::db::RecordsetType::Snapshot);
    const QString rule(80, QLatin1Char('_'));
    const QString underline = QString(67, QLatin1Char(' ')) + QString(13, QLatin1Char('-'));
    QString text;
    // Events other than user input are handled after each partner, so timers and other handlers
    // can run while this loop still has its recordset open.
    for (; !partners.eof(); partners.moveNext()) {
        const qint64 id = partners.value(QStringLiteral("ID")).toInt();
        QString name = textOf(partners.value(QStringLiteral("LNAME"))) + QLatin1Char(' ') +
                       textOf(partners.value(QStringLiteral("FNAME")));
        const QString phones = QStringLiteral("σπ: ") + textOf(partners.value(QStringLiteral("PH_HOME"))) +
                               QStringLiteral(", εργ: ") + textOf(partners.value(QStringLiteral("PH_JOB"))) +
                               QStringLiteral(", κιν: ") + textOf(partners.value(QStringLiteral("PH_MOB")));
        text += TextSqueezeSpaces(name, 32) + phones.left(48) + kCrLf;
        text += rule + kCrLf;
        // Any level other than 2 gives the summary.
        if (level == 2) {
            const int enrolment = st.reportLinks.column("ETHSIA_ID"), rate = st.reportLinks.column("CommissionRate"),
                      perUnit = st.reportLinks.column("CommissionPerUnit"), surname = st.reportLinks.column("EPVNYMO"),
                      firstName = st.reportLinks.column("ONOMA"), lesson = st.reportLinks.column("MAUHMA");
            for (const QList<Variant> &line : st.reportLinks.rows(Variant(id))) {
                // This fills the cache that partnerTotal() reads below, so enrolments found in
                // both statements are asked for once.
                const Money got = st.collectedOn(line.value(enrolment));
                const Money r = moneyOf(line.value(rate)), unit = moneyOf(line.value(perUnit));
                const QString what = textOf(line.value(surname)) + QLatin1Char(' ') + textOf(line.value(firstName)) +
                                     QStringLiteral(" - ") + textOf(line.value(lesson));
                // The widths add up to the 80 characters of the rule: 2 + 35 + 10 + 3 + 5 + 3 + 9
                // + 3 + 10. Changing one column means changing another, or the amounts no longer
                // end under the rule's right edge.
                text += QStringLiteral("  ") + TextPadRight(TextShortenMiddle(what, 35, QStringLiteral("...")), 35) +
                        PartnerReportAmount(got, 10) + QStringLiteral(" x ") + PartnerReportAmount(r, 5) +
                        QStringLiteral("% +") + PartnerReportAmount(unit, 9) + QStringLiteral(" = ") +
                        PartnerReportAmount(LinkCommission(got, r, unit), 10) + kCrLf;
            }
            text += kCrLf;
        }
        // The total comes from the links statement and not from adding up the detail lines, so
        // both levels print the same figure. 69 blanks, the sign and 10 characters again make 80.
        text += QString(69, QLatin1Char(' ')) + QStringLiteral("€") + PartnerReportAmount(partnerTotal(st, id), 10) +
                kCrLf;
        text += underline + kCrLf + kCrLf;
        // A long report leaves the program answering.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return text;
}

QString PartnersReportWrite(const QString &branchDb, const QString &scrapFolder, int level)
{
    // The whole text is built before a file is created, so an error while reading the database
    // leaves no empty report behind.
    const QString text = PartnersReportText(branchDb, level);
    QString folder = scrapFolder, prefix = QStringLiteral("Co"), extension = QStringLiteral("rep.txt");
    const QString path = FileCreateNumbered(folder, prefix, extension);
    // FileCreateNumbered() reports failure in its result, either as an empty path or as one ending
    // in "@ERROR".
    if (path.isEmpty() || path.endsWith(QStringLiteral("@ERROR")))
        return QString();
    if (!TextFileAppend(path, text))
        return QString();
    return path;
}

PartnerDeleteOutcome PartnerDelete(const QString &branchDb, qint64 partnerId)
{
    Database db = OpenDB(branchDb, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kPartnerLockWaitMs);
    if (!t)
        return PartnerDeleteOutcome::Busy;
    db.execute(QStringLiteral("UPDATE COOPERATORS SET DELETED = 1 WHERE ID = ? AND NOT DELETED"), {Variant(partnerId)});
    // The count must be read before the next statement runs. Zero covers both an unknown ID and a
    // partner already flagged, because the update skips deleted rows.
    if (db.recordsAffected() == 0)
        return PartnerDeleteOutcome::Gone;
    // The number of links flagged is not looked at: a partner without links is deleted just the
    // same.
    const BoundSql links = GetSQL(kSqlPartnerLinksDelete, {Variant(partnerId)});
    db.execute(links.sql, links.params);
    t->commit();
    return PartnerDeleteOutcome::Deleted;
}

PartnerLinkResult PartnerLinkAdd(const QString &branchDb, qint64 partnerId, qint64 ethsiaId)
{
    Database db = OpenDB(branchDb, false, false);
    // The transaction starts before the checks, so that another writer cannot delete the partner
    // or add the same link between a check and the insert.
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kPartnerLockWaitMs);
    if (!t)
        return {PartnerLinkOutcome::Busy};
    PreparedQuery enrolment(db, QStringLiteral("SELECT AGM FROM M_ETHSIA WHERE ETHSIA_ID = ? AND NOT DELETED"));
    const QList<QList<Variant>> found = enrolment.rows({Variant(ethsiaId)});
    // The checks run in a fixed order, so when both the enrolment and the partner are missing the
    // answer is EnrolmentMissing.
    if (found.isEmpty())
        return {PartnerLinkOutcome::EnrolmentMissing};
    PreparedQuery partner(db, QStringLiteral("SELECT DefaultCommissionRate, DefaultCommissionPerStudent FROM COOPERATORS "
                                             "WHERE ID = ? AND NOT DELETED"));
    const QList<QList<Variant>> terms = partner.rows({Variant(partnerId)});
    if (terms.isEmpty())
        return {PartnerLinkOutcome::PartnerGone};
    // Flagged links do not count, so an enrolment whose link was removed can be linked again and
    // gets a new row.
    PreparedQuery linked(db, QStringLiteral("SELECT 1 FROM CO_MA_link WHERE COOP_ID = ? AND M_ET_ID = ? AND NOT DELETED"));
    if (linked.exists({Variant(partnerId), Variant(ethsiaId)}))
        return {PartnerLinkOutcome::LinkedAlready};
    const Variant rate = terms.first().value(0), perUnit = terms.first().value(1);
    PreparedQuery insert(db, QStringLiteral("INSERT INTO CO_MA_link (COOP_ID, M_ET_ID, M_MA_AGM, CommissionRate, "
                                            "CommissionPerUnit) VALUES (?, ?, ?, ?, ?)"));
    // The enrolment's AGM is stored with the link. Missing default terms are written as zeros
    // rather than nulls; a rate that is present is passed on as it was read.
    insert.execute({Variant(partnerId), Variant(ethsiaId), found.first().first(),
                    rate.isNull() || rate.isEmpty() ? Variant(0.0) : rate,
                    Variant(moneyOf(perUnit))});
    const qint64 id = insert.lastInsertId();
    t->commit();
    return {PartnerLinkOutcome::Linked, id};
}

}  // namespace varto
