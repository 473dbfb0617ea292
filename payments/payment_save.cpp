/*
 * Stores a payment as one document with its cash lines and paid charges, inside a single
 * MoneyWrite. The writer in SaveDebt first has PaidChargesTake check the selected charges, then
 * settles the type code and VAT, takes the number, writes the document and books each charge. A
 * refusal or error at any of these points undoes them all. Logging, printing and the e-invoice
 * hand-off wait in the after-commit queue, and read the document ID, type code and send flag from
 * variables of SaveDebt that the writer has filled.
 */
#include "payments/payment_save.h"

#include "core/core_log_hook.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "payments/money_documents.h"
#include "payments/payments.h"
#include "platform/base/conversions.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <QStringList>
#include <utility>

namespace varto {

using platform::db::RecordsetType;

namespace {

ReceiptPrinter &receiptPrinter()
{
    // Empty until a printer is set, which SavedReceiptPrint tests before it calls.
    static ReceiptPrinter printer;
    return printer;
}

Variant firstValue(platform::db::Database &db, const QString &sql, const QList<Variant> &params)
{
    platform::db::Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    // No row gives a default Variant, while a row holding NULL gives the field's own value;
    // callers that care about both test isEmpty() as well as isNull().
    return rs.eof() ? Variant() : rs.field(0).value();
}

// The rate of the document type's VAT category, or the school's rate when the type has none.
double vatRateOf(platform::db::Database &db, const QString &category, const QString &code, qint32 typeId)
{
    if (!category.isEmpty()) {
        const Variant rate = InvoiceTypeGet(db, code, QStringLiteral("VatRate"), typeId);
        bool ok = false;
        const double r = rate.toString().toDouble(&ok);
        // The text is read with a decimal point whatever the locale: "13.5" passes, while "13,5"
        // or an empty text raises. Inside SaveDebt that error rolls the whole payment back.
        if (!ok)
            throw platform::Error::typeMismatch(QStringLiteral("VatRate"));
        return r;
    }
    const Variant rate = firstValue(db, QStringLiteral("SELECT VATRate FROM SCHOOLS WHERE SCHOOL_ID = ?"),
                                    {Variant(State().CurrentSchoolID)});
    // A missing school row and a rate of NULL both count as 0, which PaymentLineVatType then
    // treats as no VAT.
    return rate.isNull() || rate.isEmpty() ? 0 : rate.toDouble();
}

// Used for the errors that leave run(), including one from a queued action after the commit. A
// refusal, or a busy file during the write, has had its message in run() and does not come here.
void failureShow(const platform::Error &e)
{
    const QString crlf = QStringLiteral("\r\n");
    platform::ui::messageBox(QStringLiteral("Παρακαλώ επικοινωνήστε με τον κατασκευαστή και δώστε το παρακάτω") + crlf +
                                 QString::number(e.number()) + crlf + e.description(),
                             platform::ui::Buttons::Ok);
    CoreLogWrite(QString::number(e.number()) + e.description());
}

// The document is stored; only its paper is missing.
void savedButNotPrinted(const QString &fullNumber, const platform::Error &e)
{
    const QString what = QString::number(e.number()) + QStringLiteral(" ") + e.description();
    platform::ui::messageBox(GetMessage(kMsgSavedButNotPrinted, {Variant(fullNumber), Variant(what)}),
                             platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
    CoreLogWrite(QStringLiteral("Receipt ") + fullNumber + QStringLiteral(" saved, print failed: ") + what);
}

QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

ReceiptPrinter SetReceiptPrinter(ReceiptPrinter printer)
{
    return std::exchange(receiptPrinter(), std::move(printer));
}

void ReceiptPrinterInstall()
{
    SetReceiptPrinter([](const ReceiptInput &receipt) { ReceiptPrint(receipt); });
}

Variant PaymentLineVatType(platform::db::Database &branch, const QString &vatCategory, double rate,
                           const QString &typeCode)
{
    // The category wins over the rate; a text that is not a whole number becomes 0 here.
    if (!vatCategory.isEmpty())
        return Variant(vatCategory.toInt());
    if (rate <= 0)
        return typeCode == QLatin1String("11.2") ? Variant(7) : Variant::null();
    // The comparison is exact, with no tolerance: a rate of 24 finds a row of 24, and 23.99 does
    // not.
    const Variant id = firstValue(branch, QStringLiteral("SELECT VatTypeID FROM MDVATypes WHERE VATRate = ?"), {Variant(rate)});
    return id.isEmpty() ? Variant::null() : id;
}

QString PaymentLineComment(const ChargeRow &row, bool onCredit)
{
    const QString comment = row.mark == QLatin1String("*") ? QStringLiteral("* Έναντι") : QStringLiteral(" ");
    if (!onCredit)
        return comment;
    // With the amount text "50,00" and a part payment this builds "-50,00* Έναντι", 14 characters,
    // of which the first 10 are kept: "-50,00* Έν".
    QString credit = QStringLiteral("-") + AmountBoxText(row.given) + comment;
    return TextSqueezeSpaces(credit, 10);
}

QString PaymentLineReason(const ChargeRow &row)
{
    // The blank is added even when the lesson is empty, so the reason "May" alone gives " May". A
    // long lesson takes its room from the reason, as the cut is made on the joined text.
    return (row.lesson.trimmed() + QLatin1Char(' ') + row.reason.trimmed()).left(60);
}

ChargeRows PaidChargesTake(MoneyWrite &w, const ChargeRows &rows, Money &total)
{
    ChargeRows paid;
    // The caller's total is an output: whatever it held before does not count.
    total = Money();
    for (const ChargeRow &r : rows)
        if (r.selected) {
            paid.append(r);
            total += r.given;
        }
    // This tests the sum, not the single amounts: 30 and -30 are refused here, while 50 and -10
    // pass with 40 and are refused in the loop below for the -10.
    if (paid.isEmpty() || total <= Money())
        throw MoneyRefusal(kMsgPaymentEmpty);
    for (const ChargeRow &r : paid) {
        // Read through the write's own connection, so the lock already held keeps other programs
        // from changing the charge between this check and its ChargePay.
        platform::db::Recordset c = w.db().openRecordset(
            QStringLiteral("SELECT XREVSH, DISCOUNT, PISTVSH FROM M_DEBTS WHERE M_DEBT_ID = ? AND NOT coalesce(DELETED, 0)"),
            RecordsetType::ForwardOnly, {Variant(r.chargeId)});
        // A charge that is gone or marked deleted counts as owing 0, so any positive amount given
        // to it is refused below. Owing 30, a charge accepts 30 and refuses 50.
        const Money owed = c.eof() ? Money() : ChargeOwed(c.field(0).value(), c.field(1).value(), c.field(2).value());
        if (r.given <= Money() || owed < r.given)
            throw MoneyRefusal(kMsgChargeOwesLess,
                               {Variant(PaymentLineReason(r)), Variant(owed.toGreekText()), Variant(r.given.toGreekText())});
    }
    return paid;
}

// Every status other than Refused gives the busy text, so call it only when the write did not
// commit.
QString MoneyWriteNotDoneText(const MoneyWrite &w, MoneyWriteStatus status)
{
    return status == MoneyWriteStatus::Refused
               ? w.refusalText()
               : QStringLiteral("Το αρχείο είναι κατειλημμένο. Η ενέργεια δεν μπορεί να γίνει αυτή τη στιγμή.");
}

void SavedReceiptPrint(const ReceiptInput &receipt)
{
    // Calling an empty std::function would raise an error that the handler below does not catch.
    if (!receiptPrinter())
        return;
    try {
        // A platform error from the printer ends here, so in SaveDebt a failed print does not stop
        // the e-invoice hand-off that follows it.
        receiptPrinter()(receipt);
    } catch (const platform::Error &e) {
        savedButNotPrinted(receipt.number, e);
    }
}

qint64 SaveDebt(const PaymentSave &in, QString *failure)
{
    if (failure)
        failure->clear();
    const WorkingState &s = State();
    const QString userName = s.CurrentUserName;
    // These live outside the writer because they are needed after it returns: id for the result,
    // and all three for the queued action.
    qint64 id = 0;
    bool toBeSent = false;
    QString typeCode;
    // Declared before the try block so that the handler can still ask it whether the writes were
    // stored.
    MoneyWrite w;
    try {
        const MoneyWriteStatus status = w.run([&](MoneyWrite &mw) {
            platform::db::Database &db = mw.db();
            Money total;
            const ChargeRows paid = PaidChargesTake(mw, in.rows, total);
            typeCode = firstValue(db, QStringLiteral("SELECT InvoiceCode FROM MDInvoiseTypes WHERE InvoiceTypeID = ?"),
                                  {Variant(in.typeId)})
                           .toString();
            // A type that is not found or has a blank code goes on under this marker, so the later
            // lookups do not get an empty code.
            if (typeCode.isEmpty())
                typeCode = QStringLiteral("%ERROR%");
            const QString category = InvoiceTypeGet(db, typeCode, QStringLiteral("VatTypeID"), in.typeId).toString();
            const double rate = vatRateOf(db, category, typeCode, in.typeId);

            NumberingRequest numbering;
            numbering.typeCode = typeCode;
            numbering.typeHasCounter = in.typeHasCounter;
            numbering.printed = in.printed;
            numbering.secondCounter = in.secondCounter;
            numbering.typedNumber = in.typedNumber;
            // Taken after the charges have been accepted, but still inside the write: if a later
            // step fails, the counter goes back with everything else.
            const DocumentNumber number = DocumentNumberTake(mw, numbering);

            bool onCredit = in.onCredit;
            // With this setting on, the payment source decides and the dialog's tick is ignored. A
            // source that is missing, or whose flag cannot be read as a boolean, counts as not on
            // credit.
            if (SettingGet(QStringLiteral("ApodForceIsCretidOnNonCashe")).toBool())
                onCredit = platform::parseBool(firstValue(db, QStringLiteral("SELECT IsCredit FROM AS_PaymentSources WHERE ID = ?"),
                                                          {in.paymentSource}))
                               .value_or(false);

            const Variant vatType = PaymentLineVatType(db, category, rate, typeCode);
            QList<CashLine> lines;
            for (const ChargeRow &r : paid) {
                CashLine l;
                l.chargeId = r.chargeId;
                l.account = r.account;
                l.reason = PaymentLineReason(r);
                l.comment = PaymentLineComment(r, onCredit);
                l.amount = r.given;
                l.vatRate = rate;
                l.vatTypeId = vatType;
                l.autoCreated = s.AutoReceiptsRunning;
                lines.append(l);
            }
            // Decided once, then used twice: stored with the document and tested again after the
            // commit for the hand-off.
            toBeSent = in.incomeLamp == kLampGreen && in.typeLamp == kLampGreen && !MyDataSenderProgram().isEmpty();

            MoneyDocument d;
            d.number = number;
            d.handwritten = !in.printed;
            d.date = in.date;
            d.savedAt = platform::os::now();
            d.name = in.nameLabel.left(40);
            d.address = in.addressLabel.left(50);
            // A label that is not a whole number gives 0 instead of an error.
            d.agm = in.agmLabel.trimmed().toLongLong();
            d.afm = in.afm;
            d.schoolId = s.CurrentSchoolID;
            d.onCredit = onCredit;
            // A credit number that is blank after trimming is replaced by the payment source's
            // text.
            d.creditDocument = in.creditNumber.trimmed().isEmpty() ? in.paymentSourceText : in.creditNumber.trimmed();
            d.paymentSource = in.paymentSource;
            d.comments = in.paymentSourceText;
            d.userId = s.CurrentUserID;
            d.userName = userName;
            d.typeId = Variant(in.typeId);
            d.autoCreated = s.AutoReceiptsRunning;
            d.toBeSent = toBeSent;
            id = DocumentWrite(mw, d, lines);
            // Each paid charge gets the amount checked above and the full document number, which
            // ties it to the document just written.
            for (const ChargeRow &r : paid)
                ChargePay(mw, r.chargeId, r.given, number.full(), in.date, userName, onCredit);

            // Summed from the lines as written, so the receipt shows the same total as the cash
            // lines.
            const Money documentTotal = DocumentTotalsOf(lines).amount;
            // The action runs after the writer has returned, so the writer's own locals
            // (documentTotal, number, paid) are captured by value. The references reach variables
            // of SaveDebt, which is still waiting in run(). Anything more that is needed from the
            // writer must be copied too, or it will dangle.
            mw.afterCommit([&, documentTotal, number, paid] {
                const QString data =
                    QStringLiteral("O_APOD_ID=") + QString::number(id) + QStringLiteral(", S1(1)Color=") +
                    QString::number(in.incomeLamp) + QStringLiteral(", S1(4)Color=") + QString::number(in.typeLamp) +
                    QStringLiteral(", MyDataVoucherFound=") +
                    (MyDataSenderProgram().isEmpty() ? QStringLiteral("False") : QStringLiteral("True")) +
                    QStringLiteral(", ComboInvoiceTypes=") + in.typeText + QStringLiteral(", Text3=") + in.amountText +
                    QStringLiteral(", DTPicker1=") + platform::formatDate(in.date) + QStringLiteral(", Check1=") +
                    flag(in.printed) + QStringLiteral(", Text2=") + in.typedNumber + QStringLiteral(", chkSecondCounter=") +
                    flag(in.secondCounter) + QStringLiteral(", chkCredit=") + flag(in.onCredit) +
                    QStringLiteral(", txtCreditNo=") + in.creditNumber + QStringLiteral(", DBComboPaymentSources=") +
                    in.paymentSourceText + QStringLiteral(", Getfield->MDToBeSent=") +
                    (toBeSent ? QStringLiteral("True") : QStringLiteral("False"));
                UserActionLog(QStringLiteral("frmStudPayment->SaveDebt"), QString::fromLatin1(kNoQuery), false,
                              State().BranchDBPath, data);
                CoreLogWrite(data);
                // A handwritten document already has its paper, so it is logged but not printed.
                if (in.printed) {
                    ReceiptInput receipt;
                    receipt.number = number.full();
                    receipt.total = AmountBoxText(documentTotal);
                    receipt.documentId = id;
                    receipt.typeCode = typeCode;
                    receipt.student = in.student;
                    receipt.rows = paid;
                    receipt.date = in.date;
                    SavedReceiptPrint(receipt);
                }
                // The working state is read again here, so the automatic run counts as it stands
                // after the commit.
                if (toBeSent && !State().AutoReceiptsRunning)
                    MyDataInvoiceSend(kMyDataIncome, qint32(id), false);
            });
        });
        if (status != MoneyWriteStatus::Committed) {
            if (failure)
                *failure = MoneyWriteNotDoneText(w, status);
            return 0;
        }
    } catch (const platform::Error &e) {
        failureShow(e);
        // When the error came after the commit, failure stays empty and the ID is returned, so the
        // caller sees a finished save even though a message was shown.
        if (failure && !w.committed())
            *failure = QString::number(e.number()) + QLatin1Char(' ') + e.description();
        return w.committed() ? id : 0;
    }
    return id;
}

}  // namespace varto
