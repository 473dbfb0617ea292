/*
 * Writes a money document and its effect on the charges: it settles the number, inserts the O_APOD
 * row with its O_TAMEIO lines, and books payments in M_DEBTS. The number has to be taken before
 * DocumentWrite, because the document row stores it, and ChargePay needs its full text for the
 * charge's list of documents. All reads and writes go through the caller's MoneyWrite; nothing
 * here commits, so the caller decides which steps stand together. Broken numbering rules are
 * thrown as MoneyRefusal, which stops the work at that step.
 */
#include "payments/money_documents.h"

#include "payments/credit_note.h"

#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/numbers_dates.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

#include <QStringList>
#include <algorithm>

namespace varto {

using platform::db::RecordsetType;

// Null and empty count as zero, as unpaid or undiscounted fields may hold nothing. A value that is
// present but is no amount throws instead of quietly becoming zero.
Money MoneyOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return Money();
    bool ok = false;
    const Money m = v.toMoney(&ok);
    if (!ok)
        throw platform::Error::typeMismatch(QStringLiteral("Money"));
    return m;
}

namespace {

// Gives an empty value when there is no row, so a caller cannot tell a missing row from an empty
// field. schoolSeries refuses both in the same way.
Variant firstValue(MoneyWrite &w, const QString &sql, const QList<Variant> &params)
{
    platform::db::Recordset rs = w.db().openRecordset(sql, RecordsetType::ForwardOnly, params);
    return rs.eof() ? Variant() : rs.field(0).value();
}

// The school's series of that field; a missing row or a field without a value refuses the save.
QString schoolSeries(MoneyWrite &w, const QString &field)
{
    // A column name cannot be bound as a parameter, so it is joined into the text. Pass fixed
    // names from code here, as the calls below do, and no typed input.
    const Variant v = firstValue(w, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM SCHOOLS WHERE SCHOOL_ID = ?"),
                                 {Variant(State().CurrentSchoolID)});
    if (v.isNull() || v.isEmpty())
        throw MoneyRefusal(kMsgSchoolSeriesMissing, {Variant(field)});
    return v.toString();
}

// Looks for a live document with the same series and number. Canceled, deleted and expense
// documents do not count, and a null flag is taken as false: if A 15 was canceled, 15 may be typed
// again in series A. Requests for expenses are not checked.
void refuseTakenNumber(MoneyWrite &w, const NumberingRequest &request, const DocumentNumber &n)
{
    if (request.expense)
        return;
    const Variant count = firstValue(w,
                                     QStringLiteral("SELECT count(*) FROM O_APOD WHERE Seira = ? AND Arithmos = ? AND "
                                                    "NOT coalesce(CANCELED, 0) AND NOT coalesce(DELETED, 0) AND "
                                                    "NOT coalesce(EXPENSE, 0)"),
                                     {Variant(n.series), Variant(n.number)});
    if (count.toInt() > 0)
        throw MoneyRefusal(kMsgTypedNumberTaken, {Variant(n.number), Variant(n.series)});
}

// The counter is raised through the write's own database handle, so it belongs to the same work as
// the document that uses the number.
QString schoolCounter(MoneyWrite &w, const QString &counter)
{
    w.step(QStringLiteral("Increase_Counter ") + counter);
    return QString::number(Increase_Counter(counter, w.db()));
}

}  // namespace

// Settles series and number in one of three ways: fixed zeros for a type without a counter, the
// next number of a counter for a printed document, or the typed number for a handwritten one. The
// printed way moves a counter with each call, so call it once per document.
DocumentNumber DocumentNumberTake(MoneyWrite &w, const NumberingRequest &request)
{
    // Such a type has nothing to count with, so a printed document is refused and a handwritten
    // one gets "0" for both parts, whatever was typed.
    if (!request.typeHasCounter) {
        if (request.printed)
            throw MoneyRefusal(kMsgNumberingWithoutCounter, {Variant(request.typeCode)});
        return {QStringLiteral("0"), QStringLiteral("0")};
    }
    const QString typed = request.typedNumber.trimmed();
    // The lookup is passed as a function so that it runs only when no series was given. A given
    // series, even an empty one, is used trimmed, and a school without a stored series then causes
    // no refusal.
    auto typedSeriesOr = [&](const std::function<QString()> &otherwise) {
        return request.typedSeries ? request.typedSeries->trimmed() : otherwise();
    };
    DocumentNumber n;
    // Decides whether the invoice type supplies series and number itself or the school's fields
    // and counters are used.
    const bool own =
        InvoiceTypeGet(w.db(), request.typeCode, QStringLiteral("CounterUseFromMDInvoiseTypes"), 0).toBool();
    if (own) {
        if (request.printed) {
            n.series = InvoiceTypeGet(w.db(), request.typeCode, QStringLiteral("SeriesGet"), 0).toString();
            w.step(QStringLiteral("IncrCounter ") + request.typeCode);
            n.number = InvoiceTypeGet(w.db(), request.typeCode, QStringLiteral("IncrCounter"), 0).toString();
            return n;
        }
        n.series = typedSeriesOr([&] {
            return InvoiceTypeGet(w.db(), request.typeCode, QStringLiteral("ScriptSeriesGet"), 0).toString();
        });
    } else if (!request.printed) {
        n.series = typedSeriesOr([&] { return schoolSeries(w, QStringLiteral("XAPOD_PREFIX")); });
    } else {
        // Series and counter must be switched together; mixing them would put numbers of one
        // sequence under the series of the other.
        const bool second = request.secondCounter;
        n.series = schoolSeries(w, second ? QStringLiteral("APOD_PREFIX2") : QStringLiteral("APOD_PREFIX"));
        n.number = schoolCounter(w, second ? QStringLiteral("AR_APOD2") : QStringLiteral("AR_APOD"));
        return n;
    }
    // Both handwritten cases meet here. A typed " 15 " becomes "15" before it is compared, so
    // spaces cannot hide a duplicate.
    n.number = typed;
    refuseTakenNumber(w, request, n);
    return n;
}

Money ChargeOwed(const Variant &xrevsh, const Variant &discount, const Variant &pistvsh)
{
    return DebtBalance(MoneyOf(xrevsh), MoneyOf(discount), MoneyOf(pistvsh));
}

// A VAT amount set on the line wins, even when it is zero. Otherwise it is taken out of the gross
// amount to two decimals: 124.00 at 24 percent holds 24.00.
Money CashLine::vatAmount() const
{
    return vat ? *vat : VatOfGrossAmount(amount, vatRate, 2);
}

// VAT is summed from the lines' own amounts, so the document total matches the lines written.
// Lines of 124.00 and 62.00 with VAT 24.00 and 12.00 and a tax of 10.00 give amount 176.00, VAT
// 36.00 and net 150.00: the tax lowers what is paid but not the net.
DocumentTotals DocumentTotalsOf(const QList<CashLine> &lines, Money tax)
{
    DocumentTotals t;
    for (const CashLine &line : lines) {
        t.amount += line.amount;
        t.vat += line.vatAmount();
    }
    t.amount -= tax;
    t.net = t.amount - t.vat + tax;
    return t;
}

qint64 DocumentWrite(MoneyWrite &w, const MoneyDocument &d, const QList<CashLine> &lines)
{
    const DocumentTotals totals = DocumentTotalsOf(lines, d.tax);
    auto flag = [](bool b) { return Variant(b); };
    // The document goes in first because each line stores its ID. An invalid date is written as
    // null, and the time of day is set on 30/12/1899, the zero day of such date fields. Name and
    // comments are cut to 40 and 255 characters.
    const qint64 id =
        w.insert(QStringLiteral("O_APOD"),
                 {{QStringLiteral("AR_APOD"), Variant(d.number.full())},
                  {QStringLiteral("Seira"), Variant(d.number.series)},
                  {QStringLiteral("Arithmos"), Variant(d.number.number)},
                  {QStringLiteral("SCRIPT"), flag(d.handwritten)},
                  {QStringLiteral("DATE"), d.date.isValid() ? Variant(QDateTime(d.date, QTime(0, 0))) : Variant::null()},
                  {QStringLiteral("TIME"), Variant(QDateTime(QDate(1899, 12, 30), d.savedAt.time()))},
                  {QStringLiteral("TIMEMARK"), Variant(d.savedAt)},
                  {QStringLiteral("NAME"), Variant(d.name.left(40))},
                  {QStringLiteral("Address"), Variant(d.address)},
                  {QStringLiteral("AGM"), Variant(d.agm)},
                  {QStringLiteral("AFM"), Variant(d.afm)},
                  {QStringLiteral("AMMOUNT"), Variant(totals.amount)},
                  {QStringLiteral("VATAmount"), Variant(totals.vat)},
                  {QStringLiteral("NetAmount"), Variant(totals.net)},
                  {QStringLiteral("TaxAmmount"), Variant(d.tax)},
                  {QStringLiteral("SCHOOL_ID"), Variant(d.schoolId)},
                  {QStringLiteral("ONCREDIT"), flag(d.onCredit)},
                  {QStringLiteral("C_AMMOUNT"), Variant(d.onCredit ? totals.amount : Money())},
                  {QStringLiteral("CREDITCARD"), d.onCredit ? Variant(d.creditDocument) : Variant::null()},
                  {QStringLiteral("PaymentSource"), d.paymentSource},
                  {QStringLiteral("Comments"), Variant(d.comments.left(255))},
                  {QStringLiteral("USER_ID"), Variant(d.userId)},
                  {QStringLiteral("USER_NAME"), Variant(d.userName)},
                  {QStringLiteral("myDataInvoiceTypeID"), d.typeId},
                  {QStringLiteral("myDataSeries"), Variant(d.number.series)},
                  {QStringLiteral("AutoCreated"), flag(d.autoCreated)},
                  {QStringLiteral("EXPENSE"), flag(d.expense)},
                  {QStringLiteral("MDToBeSent"), flag(d.toBeSent)},
                  {QStringLiteral("IsMoneyRefund"), flag(d.moneyRefund)}});
    for (const CashLine &line : lines)
        CashLineWrite(w, id, d.onCredit, line);
    return id;
}

// The amount goes into AMMOUNT for cash or C_AMMOUNT for credit, with zero in the other, and into
// StartAmount in both cases. A line of 50.00 on credit gives 0, 50.00 and 50.00. The document row
// differs: its AMMOUNT holds the total even on credit.
qint64 CashLineWrite(MoneyWrite &w, qint64 documentId, bool onCredit, const CashLine &line)
{
    // Worked out once and used for both VATAmount and NetAmount, so the two add up to the line's
    // amount exactly.
    const Money vat = line.vatAmount();
    auto flag = [](bool b) { return Variant(b); };
    return w.insert(QStringLiteral("O_TAMEIO"),
                    {{QStringLiteral("O_APOD_ID"), Variant(documentId)},
                     {QStringLiteral("M_DEBT_ID"), Variant(line.chargeId)},
                     {QStringLiteral("ACCOUNT_NO"), Variant(line.account)},
                     {QStringLiteral("AITIA"), Variant(line.reason.left(60))},
                     {QStringLiteral("COMMENT"), Variant(line.comment.left(10))},
                     {QStringLiteral("ONCREDIT"), flag(onCredit)},
                     {QStringLiteral("AMMOUNT"), Variant(onCredit ? Money() : line.amount)},
                     {QStringLiteral("C_AMMOUNT"), Variant(onCredit ? line.amount : Money())},
                     {QStringLiteral("StartAmount"), Variant(line.amount)},
                     {QStringLiteral("VATRate"), Variant(line.vatRate)},
                     {QStringLiteral("VATAmount"), Variant(vat)},
                     {QStringLiteral("NetAmount"), Variant(line.amount - vat)},
                     {QStringLiteral("VatTypeID"), line.vatTypeId},
                     {QStringLiteral("VatTypeDescription"), Variant(line.vatTypeDescription)},
                     {QStringLiteral("AutoCreated"), flag(line.autoCreated)},
                     {QStringLiteral("IsMoneyRefund"), flag(line.moneyRefund)},
                     {QStringLiteral("RefundedIDs"), line.refundedId}});
}

namespace {

// The list with the number at its front or its end; the oldest numbers (at the other end) give
// way when the list would pass the field's width.
QString documentListWith(const QString &list, const QString &fullNumber, bool atFront)
{
    // Splitting and joining reduces repeated spaces to one, which saves room in the field.
    QStringList numbers = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString number = fullNumber.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    if (atFront)
        numbers.prepend(number);
    else
        numbers.append(number);
    QString joined = numbers.join(QLatin1Char(' '));
    // With a width of 10, adding A4 at the end of "A1 A2 A3" gives 11 characters, so A1 is dropped
    // and "A2 A3 A4" remains. Added at the front, A3 is dropped instead. The loop stops at one
    // entry, so the new number is not removed.
    while (joined.size() > kChargeDocumentListWidth && numbers.size() > 1) {
        if (atFront)
            numbers.removeLast();
        else
            numbers.removeFirst();
        joined = numbers.join(QLatin1Char(' '));
    }
    // Cuts something just when the single entry left is itself wider than the field.
    return joined.left(kChargeDocumentListWidth);
}

}  // namespace

QString ChargeDocumentListAppend(const QString &list, const QString &fullNumber)
{
    return documentListWith(list, fullNumber, false);
}

QString ChargeDocumentListPrepend(const QString &list, const QString &fullNumber)
{
    return documentListWith(list, fullNumber, true);
}

// Copies a charge with some fields replaced and returns the new ID, or 0 if the charge does not
// exist. Names in changes match without regard to case; one that is no column of M_DEBTS has no
// effect.
qint64 ChargeCopyAdd(MoneyWrite &w, qint64 chargeId, const QList<std::pair<QString, Variant>> &changes)
{
    platform::db::Recordset rs = w.db().openRecordset(QStringLiteral("SELECT * FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                                                      RecordsetType::Snapshot, {Variant(chargeId)});
    if (rs.eof())
        return 0;
    QList<std::pair<QString, Variant>> fields;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.field(i).name();
        // The key is left out so that the copy gets an ID of its own instead of clashing with the
        // original.
        if (name.compare(QLatin1String("M_DEBT_ID"), Qt::CaseInsensitive) == 0)
            continue;
        const auto change = std::find_if(changes.cbegin(), changes.cend(), [&](const auto &c) {
            return c.first.compare(name, Qt::CaseInsensitive) == 0;
        });
        fields.append({name, change != changes.cend() ? change->second : rs.field(i).value()});
    }
    rs.close();
    const qint64 id = w.insert(QStringLiteral("M_DEBTS"), fields);
    // The payment code is made from the new ID, which is known only after the insert, so it takes
    // a second statement. It replaces the Identification copied from the original.
    w.execute(QStringLiteral("UPDATE M_DEBTS SET Identification = ? WHERE M_DEBT_ID = ?"),
              {Variant(ChargePaymentCode(id)), Variant(id)});
    return id;
}

// Adds the document's number to the charge and, unless the payment is on credit, adds the amount
// to what has been paid.
void ChargePay(MoneyWrite &w, qint64 chargeId, Money amount, const QString &fullNumber, const QDate &date,
               const QString &userName, bool onCredit)
{
    platform::db::Recordset rs =
        w.db().openRecordset(QStringLiteral("SELECT AR_APOD, PISTVSH FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                             RecordsetType::Snapshot, {Variant(chargeId)});
    // A missing charge throws here, while ChargeCopyAdd returns 0: an update that met no row would
    // otherwise lose the payment without a sign.
    if (rs.eof())
        throw platform::db::dbError(platform::db::err::NoCurrentRecord, QStringLiteral("M_DEBTS ") + QString::number(chargeId));
    const QString numbers = ChargeDocumentListAppend(rs.field(0).value().isNull() ? QString() : rs.field(0).value().toString(),
                                                     fullNumber);
    // PISTVSH holds a running sum, so a charge with 30.00 paid goes to 50.00 after a payment of
    // 20.00. A null field starts from zero.
    const Money paid = MoneyOf(rs.field(1).value()) + amount;
    rs.close();
    const QString user = userName.left(12);
    // On credit the paid sum, the payment date and UserPayOff stay untouched, so the charge still
    // shows as owed, although its list already names the document.
    if (onCredit) {
        w.execute(QStringLiteral("UPDATE M_DEBTS SET USER = ?, Version21 = 1, AR_APOD = ? WHERE M_DEBT_ID = ?"),
                  {Variant(user), Variant(numbers), Variant(chargeId)});
    } else {
        w.execute(QStringLiteral("UPDATE M_DEBTS SET PISTVSH = ?, HMER_PLHR = ?, UserPayOff = ?, USER = ?, "
                                 "Version21 = 1, AR_APOD = ? WHERE M_DEBT_ID = ?"),
                  {Variant(paid), Variant(QDateTime(date, QTime(0, 0))), Variant(user), Variant(user), Variant(numbers),
                   Variant(chargeId)});
    }
}

}  // namespace varto
