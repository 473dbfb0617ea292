/*
 * Reads a branch database and lists each broken money rule as one text line. The first pass goes
 * over the document lines, checks each by itself and gathers totals by document, by charge and by
 * refunded line. The later passes compare those totals with the stored figures of the refunded
 * lines, the documents and the charges, so the pass over the lines has to come first. A last query
 * looks for document numbers in use more than once. Nothing stops at a breach, so one run reports
 * them all.
 */
#include "support/money_invariants.h"

#include "lib/numbers_dates.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QHash>

namespace testsupport {

using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// A null or empty column counts as zero, so a figure that was never filled in still takes part in
// the sums and comparisons.
Money money(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? Money() : v.toMoney();
}

// Null and empty read as false, as with the coalesce(..., 0) of the queries.
bool flag(const Variant &v)
{
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// Totals of one document's lines; amounts takes in the open part of each line as well as the paid
// part.
struct LineSums {
    Money amounts, vat;
};

}  // namespace

QStringList MoneyInvariantBreaches(const QString &branchPath)
{
    Database db = Database::openOwn(branchPath);
    QStringList out;
    auto v = [](Recordset &rs, const char *field) { return rs.value(QString::fromLatin1(field)); };

    QHash<qint64, LineSums> ofDocument;
    QHash<qint64, Money> paidToCharge;
    QHash<qint64, Money> lineAmount, refundedOf;  // a line's amount; what credit-note lines give back of it
    // The left join keeps lines that have no document; coalesce then gives them 0 for both
    // document flags, so only their own CANCELED can make them invalid.
    Recordset lines = db.openRecordset(
        QStringLiteral("SELECT L.*, coalesce(D.CANCELED, 0) AS DOC_CANCELED, coalesce(D.DELETED, 0) AS DOC_DELETED "
                       "FROM O_TAMEIO L LEFT JOIN O_APOD D ON D.ID = L.O_APOD_ID"),
        RecordsetType::Snapshot);
    for (; !lines.eof(); lines.moveNext()) {
        const qint64 id = v(lines, "O_TAMEIO_ID").toInt();
        const Money amount = money(v(lines, "AMMOUNT")), open = money(v(lines, "C_AMMOUNT"));
        const Money vat = money(v(lines, "VATAmount")), start = money(v(lines, "StartAmount"));
        const QString name = QStringLiteral("line %1: ").arg(id);
        if (amount + open != start)
            out << name + QStringLiteral("AMMOUNT + C_AMMOUNT %1 ≠ StartAmount %2").arg((amount + open).toSqlText(), start.toSqlText());
        if (money(v(lines, "NetAmount")) != start - vat)
            out << name + QStringLiteral("NetAmount ≠ StartAmount − VATAmount");
        if (flag(v(lines, "ONCREDIT")) != (open > Money()))
            out << name + QStringLiteral("ONCREDIT does not match C_AMMOUNT %1").arg(open.toSqlText());
        // Summed before the validity test: cancelled lines count too, because the document pass
        // leaves out only deleted documents and a cancelled one must still match its lines. A line
        // with AMMOUNT 60 and C_AMMOUNT 40 adds 100.
        LineSums &sums = ofDocument[v(lines, "O_APOD_ID").toInt()];
        sums.amounts += amount + open;
        sums.vat += vat;
        const bool valid = !flag(v(lines, "CANCELED")) && !flag(v(lines, "DOC_CANCELED")) && !flag(v(lines, "DOC_DELETED"));
        // Only the paid part counts towards a charge. Lines that name no charge gather under 0.
        if (valid)
            paidToCharge[v(lines, "M_DEBT_ID").isNull() ? 0 : v(lines, "M_DEBT_ID").toInt()] += amount;
        lineAmount[id] = amount;
        // A credit-note line has a negative amount, so subtracting it makes the total positive:
        // -30 counts as 30 given back.
        if (valid && !v(lines, "RefundedIDs").isNull() && !v(lines, "RefundedIDs").isEmpty())
            refundedOf[v(lines, "RefundedIDs").toInt()] -= amount;
    }
    // Waits for the end of the first pass, since a credit-note line may be read before the line it
    // names. A named line that was not found has the amount zero, so anything given back on it is
    // a breach.
    for (auto it = refundedOf.constBegin(); it != refundedOf.constEnd(); ++it)
        if (it.value() > lineAmount.value(it.key()))
            out << QStringLiteral("line %1: given back %2, more than its %3")
                       .arg(it.key())
                       .arg(it.value().toSqlText(), lineAmount.value(it.key()).toSqlText());

    Recordset docs = db.openRecordset(QStringLiteral("SELECT * FROM O_APOD WHERE NOT coalesce(DELETED, 0)"),
                                      RecordsetType::Snapshot);
    for (; !docs.eof(); docs.moveNext()) {
        const qint64 id = v(docs, "ID").toInt();
        const QString name = QStringLiteral("document %1 (%2): ").arg(id).arg(v(docs, "AR_APOD").toString());
        const Money amount = money(v(docs, "AMMOUNT")), vat = money(v(docs, "VATAmount"));
        const Money tax = money(v(docs, "TaxAmmount")), open = money(v(docs, "C_AMMOUNT"));
        // A document without lines gets zero sums, so amounts stored on it are reported.
        const LineSums sums = ofDocument.value(id);
        // With AMMOUNT 90, TaxAmmount 10 and VATAmount 20 the lines must add up to 100, and
        // NetAmount must be 90 - 20 + 10 = 80.
        if (amount + tax != sums.amounts)
            out << name + QStringLiteral("AMMOUNT %1 + TaxAmmount %2 ≠ lines %3")
                              .arg(amount.toSqlText(), tax.toSqlText(), sums.amounts.toSqlText());
        if (vat != sums.vat)
            out << name + QStringLiteral("VATAmount %1 ≠ lines' VAT %2").arg(vat.toSqlText(), sums.vat.toSqlText());
        if (money(v(docs, "NetAmount")) != amount - vat + tax)
            out << name + QStringLiteral("NetAmount ≠ AMMOUNT − VATAmount + TaxAmmount");
        if (flag(v(docs, "ONCREDIT")) != (open > Money()))
            out << name + QStringLiteral("ONCREDIT does not match C_AMMOUNT %1").arg(open.toSqlText());
    }

    Recordset charges = db.openRecordset(
        QStringLiteral("SELECT M_DEBT_ID, XREVSH, DISCOUNT, PISTVSH FROM M_DEBTS WHERE NOT coalesce(DELETED, 0)"),
        RecordsetType::Snapshot);
    for (; !charges.eof(); charges.moveNext()) {
        const qint64 id = v(charges, "M_DEBT_ID").toInt();
        const Money charge = money(v(charges, "XREVSH")), paid = money(v(charges, "PISTVSH"));
        const QString name = QStringLiteral("charge %1: ").arg(id);
        if (paid != paidToCharge.value(id))
            out << name + QStringLiteral("PISTVSH %1 ≠ its lines %2").arg(paid.toSqlText(), paidToCharge.value(id).toSqlText());
        // The upper limit for PISTVSH is the charge less its discount; the zero passed last keeps
        // payments out of that limit.
        const Money net = varto::DebtBalance(charge, money(v(charges, "DISCOUNT")), Money());
        // Charges of zero or less skip the range check but have passed through the comparison with
        // their lines above.
        if (charge > Money() && (paid < Money() || paid > net))
            out << name + QStringLiteral("PISTVSH %1 outside 0 … %2").arg(paid.toSqlText(), net.toSqlText());
    }

    // Each group is one repeated number. The columns come as type, series, number and count, while
    // the message puts series and number first, hence the field order 1, 2, 0, 3.
    Recordset twice = db.openRecordset(
        QStringLiteral("SELECT myDataInvoiceTypeID, Seira, Arithmos, count(*) FROM O_APOD WHERE NOT coalesce(CANCELED, 0) "
                       "AND NOT coalesce(DELETED, 0) AND NOT coalesce(EXPENSE, 0) AND NOT (Seira = '0' AND Arithmos = '0') "
                       "GROUP BY myDataInvoiceTypeID, Seira, Arithmos HAVING count(*) > 1"),
        RecordsetType::Snapshot);
    for (; !twice.eof(); twice.moveNext())
        out << QStringLiteral("number %1%2 of type %3 on %4 documents")
                   .arg(twice.field(1).value().toString(), twice.field(2).value().toString(),
                        twice.field(0).value().toString(), twice.field(3).value().toString());
    return out;
}

::testing::AssertionResult MoneyInvariantsHold(const QString &branchPath)
{
    const QStringList breaches = MoneyInvariantBreaches(branchPath);
    if (breaches.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << breaches.join(QLatin1Char('\n')).toStdString();
}

}  // namespace testsupport
