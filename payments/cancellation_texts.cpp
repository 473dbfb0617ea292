#include "payments/cancellation_texts.h"

#include "core/invoice_print.h"
#include "core/invoice_types.h"
#include "core/working_state.h"
#include "lib/amount_words.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "payments/money_documents.h"
#include "payments/money_write.h"
#include "payments/receipt_texts.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <functional>

namespace varto {

using platform::Variant;
using platform::db::RecordsetType;

namespace {

QString text(const QMap<QString, Variant> &row, const char *field)
{
    return NullToDefault(row.value(QString::fromLatin1(field), Variant::null())).toString();
}

// An amount of the row as plain number text ("" for Null).
QString amountText(const QMap<QString, Variant> &row, const char *field)
{
    const Variant v = row.value(QString::fromLatin1(field), Variant::null());
    return v.isNull() || v.isEmpty() ? QString() : PlainNumberText(MoneyOf(v).toDouble());
}

QString dateText(const QMap<QString, Variant> &row, const char *field)
{
    const Variant v = row.value(QString::fromLatin1(field), Variant::null());
    return v.isNull() || v.isEmpty() ? QString() : platform::formatDate(v.toDateTime().date());
}

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString wordsOf(Money amount)
{
    return AmountInWordsGreek(amount);
}

qint64 studentOf(const QMap<QString, Variant> &row)
{
    const Variant v = row.value(QStringLiteral("AGM"), Variant::null());
    return v.isNull() || v.isEmpty() ? 0 : qint64(v.toDouble());
}

// Takes the type's next number and writes the text's O_APODPRINTED row in one transaction; the
// row's ID, or 0 when the database stayed busy (its message shown, no number used).
qint32 NumberedTextRecord(const QString &code, const QString &comment, qint64 documentId, qint64 agm,
                          const std::function<QString(const QString &series, const QString &number)> &build,
                          QString &builtText)
{
    qint64 rowId = 0;
    MoneyWrite w;
    const MoneyWriteStatus status = w.run([&](MoneyWrite &mw) {
        mw.step(QStringLiteral("IncrCounter ") + code);
        const QString number = InvoiceTypeGet(mw.db(), code, QStringLiteral("IncrCounter"), 0).toString();
        const QString series = NullToDefault(InvoiceTypeGet(mw.db(), code, QStringLiteral("SeriesGet"), 0)).toString();
        const QString description =
            NullToDefault(InvoiceTypeGet(mw.db(), code, QStringLiteral("DescriptionGet"), 0)).toString().left(50);
        builtText = build(series, number);
        rowId = mw.insert(QStringLiteral("O_APODPRINTED"),
                         {{QStringLiteral("APOD_ID"), Variant(documentId)},
                          {QStringLiteral("AGM"), Variant(agm)},
                          {QStringLiteral("TimeCreated"), Variant(platform::os::now())},
                          {QStringLiteral("User"), Variant(State().CurrentUserName)},
                          {QStringLiteral("TextCreated"), Variant(builtText)},
                          {QStringLiteral("Comments"), Variant(comment.left(255))},
                          {QStringLiteral("InvoiceCode"), Variant(code)},
                          {QStringLiteral("MDInvoiceTypesDescription"), Variant(description)}});
    });
    return status == MoneyWriteStatus::Committed ? qint32(rowId) : 0;
}

bool canCount(const QString &code)
{
    return InvoiceTypeGet(code, QStringLiteral("CounterCanIncreased"), 0).toBool();
}

}  // namespace

QString CancellationComment(const QString &reason)
{
    return QStringLiteral("Ακύρωση λόγω: ") + reason;
}

QString PayOffKindText(Money remaining)
{
    return remaining.isZero() ? QStringLiteral("Εξοφλήθηκε πλήρως") : QStringLiteral("Έναντι");
}

QMap<QString, Variant> MoneyDocumentRowRead(qint64 documentId)
{
    QMap<QString, Variant> row;
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM O_APOD WHERE ID = ?"),
                                                  RecordsetType::Snapshot, {Variant(documentId)});
    if (!rs.eof())
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.insert(rs.field(i).name(), rs.field(i).value());
    return row;
}

QString TaxObligedNameRead(qint64 agm)
{
    const QMap<QString, Variant> student = StudentRowRead(agm);
    return TextTrim(text(student, "TaxObligedLastName") + QLatin1Char(' ') + text(student, "TaxObligedFirstName"));
}

QString CancellationTextBuild(const QString &templateText, const CancellationTextInput &in)
{
    DocumentTemplate t(templateText);
    t.header(QStringLiteral("@SERIES"), in.series);
    t.header(QStringLiteral("@NUM"), in.number);
    t.header(QStringLiteral("@DATE"), dayText(in.today));
    t.header(QStringLiteral("@APYNUM"), text(in.document, "AR_APOD"));
    t.header(QStringLiteral("@APYTOTAL"), amountText(in.document, "AMMOUNT"));
    t.header(QStringLiteral("@APYDATE"), dateText(in.document, "DATE"));
    QString reason = in.reason;
    t.header(QStringLiteral("@CREASON"), reason.replace(QLatin1Char(','), QLatin1Char('.')));
    t.header(QStringLiteral("@DOCTITLE"), in.documentTitle);
    return t.text();
}

QString PayOffTextBuild(const QString &templateText, const PayOffTextInput &in)
{
    DocumentTemplate t(templateText);
    t.header(QStringLiteral("@SERIES"), in.series);
    t.header(QStringLiteral("@NUM"), in.number);
    t.header(QStringLiteral("@DATE"), dayText(in.paymentDate));
    t.header(QStringLiteral("@APYNUM"), text(in.document, "AR_APOD"));
    t.header(QStringLiteral("@APYTOTAL"), amountText(in.document, "AMMOUNT"));
    t.header(QStringLiteral("@APYDATE"), dateText(in.document, "DATE"));
    t.header(QStringLiteral("@FULLNAME"), text(in.document, "NAME"));
    t.header(QStringLiteral("@AFM"), text(in.document, "AFM"));
    t.header(QStringLiteral("@AMMOUNT"), PlainNumberText(in.amount.toDouble()));
    t.header(QStringLiteral("@DR_IN_WORDS"), wordsOf(in.amount));
    t.header(QStringLiteral("@REMAINAMMOUNT"), PlainNumberText(in.remaining.toDouble()));
    t.header(QStringLiteral("@FULLPAYOFF"), PayOffKindText(in.remaining));
    return t.text();
}

QString CreditNoteTextBuild(const QString &templateText, const CreditNoteTextInput &in)
{
    const Variant amount = in.creditNote.value(QStringLiteral("AMMOUNT"), Variant::null());
    const Money signedTotal = MoneyOf(amount);
    const Money total = signedTotal < Money() ? -signedTotal : signedTotal;
    DocumentTemplate t(templateText);
    t.header(QStringLiteral("@SERIES"), text(in.creditNote, "Seira"));
    t.header(QStringLiteral("@NUM"), text(in.creditNote, "Arithmos"));
    t.header(QStringLiteral("@DATE"), dateText(in.creditNote, "DATE"));
    t.header(QStringLiteral("@APYNUM"), in.creditedNumber);
    t.header(QStringLiteral("@TOTAL"), PlainNumberText(total.toDouble()));
    t.header(QStringLiteral("@DETAILS"), in.details);
    const QString name = text(in.creditNote, "NAME");
    t.header(QStringLiteral("@FULLNAME"), name);
    t.header(QStringLiteral("@TAXOBLIGED"), in.taxObliged.isEmpty() ? name : in.taxObliged);
    t.header(QStringLiteral("@AFM"), text(in.creditNote, "AFM"));
    t.header(QStringLiteral("@DR_IN_WORDS"), wordsOf(total));
    return t.text();
}

void CancellationDocumentPrint(qint64 documentId)
{
    if (!canCount(kCancellationCode))
        return;
    const QString templateText = InvoiceTemplateTextGet(kCancellationCode);
    bool accepted = false;
    QString reason = platform::ui::inputBox(QString(), kCancellationReasonTitle, QString(), &accepted);
    if (!accepted)
        return;
    reason.replace(QLatin1Char(','), QLatin1Char('.'));
    CancellationTextInput in;
    in.today = platform::os::now().date();
    in.document = MoneyDocumentRowRead(documentId);
    in.reason = reason;
    const qint32 typeId = qint32(NullToDefault(in.document.value(QStringLiteral("myDataInvoiceTypeID"))).toDouble());
    in.documentTitle = NullToDefault(InvoiceTypeGet(QString(), QStringLiteral("DocumentTitle"), typeId)).toString();
    QString built;
    const qint32 row = NumberedTextRecord(kCancellationCode, CancellationComment(reason), documentId,
                                          studentOf(in.document),
                                          [&](const QString &series, const QString &number) {
                                              in.series = series;
                                              in.number = number;
                                              return CancellationTextBuild(templateText, in);
                                          },
                                          built);
    if (row > 0)
        DocumentPreviewShow(built, row);
}

void PayOffDocumentPrint(qint64 documentId, Money amount, Money remaining, const QDate &paymentDate)
{
    if (!canCount(kPayOffCode))
        return;
    const QString templateText = InvoiceTemplateTextGet(kPayOffCode);
    PayOffTextInput in;
    in.paymentDate = paymentDate;
    in.document = MoneyDocumentRowRead(documentId);
    in.amount = amount;
    in.remaining = remaining;
    QString built;
    const qint32 row = NumberedTextRecord(kPayOffCode, PayOffKindText(remaining), documentId, studentOf(in.document),
                                          [&](const QString &series, const QString &number) {
                                              in.series = series;
                                              in.number = number;
                                              return PayOffTextBuild(templateText, in);
                                          },
                                          built);
    if (row > 0)
        DocumentPreviewShow(built, row);
}

void CreditNotePrint(qint64 creditNoteId, const QString &creditedNumber, const QString &details)
{
    const QString templateText = InvoiceTemplateTextGet(kCreditNoteCode);
    CreditNoteTextInput in;
    in.creditNote = MoneyDocumentRowRead(creditNoteId);
    in.creditedNumber = creditedNumber;
    in.details = details;
    const qint64 agm = studentOf(in.creditNote);
    in.taxObliged = TaxObligedNameRead(agm);
    const QString built = CreditNoteTextBuild(templateText, in);
    const qint32 row =
        InvoicePrintedLog(built, qint32(creditNoteId), qint32(agm), 0, QStringLiteral("Πιστωτικό"), kCreditNoteCode);
    DocumentPreviewShow(built, row);
}

}  // namespace varto
