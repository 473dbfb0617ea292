/*
 * Issues credit notes for chosen lines of a student's receipt. StudentCreditNoteCommand checks
 * that there are documents to credit and opens the dialog; CreditNoteIssue asks for confirmation
 * and runs CreditNoteWrite as one money write. That write reads the receipt again, refuses if it
 * has changed or a line is already credited, then takes a number and writes a document that
 * repeats the lines with the opposite sign, adding negative charges to match. Logging, printing
 * and sending wait for the commit, because they work from the stored rows and cannot be rolled
 * back.
 */
#include "payments/credit_note.h"

#include "core/core_log_hook.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/identity_codes.h"
#include "lib/recordset_export.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "payments/cancellation_texts.h"
#include "payments/frmS_Pistvtiko.h"
#include "payments/money_documents.h"
#include "platform/base/conversions.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QMap>
#include <algorithm>
#include <QStringList>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using namespace platform::ui;

namespace {

// "?, ?, ?" for the ids, with their values.
QString placeholders(const QList<qint64> &ids, QList<Variant> &params)
{
    // The marks and the values grow together, so the values must be appended at the point where
    // the marks stand in the SQL. An empty list would give "IN ()", so both callers deal with that
    // case before they run the query.
    QStringList marks;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        params.append(Variant(id));
    }
    return marks.join(QStringLiteral(", "));
}

// The lines of the document that another document already refunds, found through RefundedIDs.
// Cancelled lines and cancelled or deleted documents do not count, so cancelling a credit note
// frees its lines to be credited again. The database is passed in so that CreditNoteWrite can
// check inside its own write.
QSet<qint64> creditedLines(Database &db, qint64 documentId)
{
    QSet<qint64> out;
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT t.RefundedIDs FROM O_TAMEIO AS t INNER JOIN O_APOD AS a ON a.ID = t.O_APOD_ID "
                       "WHERE t.RefundedIDs IN (SELECT O_TAMEIO_ID FROM O_TAMEIO WHERE O_APOD_ID = ?) "
                       "AND t.O_APOD_ID <> ? AND NOT coalesce(t.CANCELED, 0) AND NOT coalesce(a.CANCELED, 0) "
                       "AND NOT coalesce(a.DELETED, 0)"),
        RecordsetType::Snapshot, {Variant(documentId), Variant(documentId)});
    for (; !rs.eof(); rs.moveNext())
        out.insert(qint64(NullToDefault(rs.field(0).value()).toDouble()));
    return out;
}

// A row of the recordset, field name -> value, in field order.
QList<std::pair<QString, Variant>> rowOf(Recordset &rs)
{
    // Copies names and values out of the recordset, so that it can be closed before the row is
    // used.
    QList<std::pair<QString, Variant>> row;
    for (int i = 0; i < rs.fieldCount(); ++i)
        row.append({rs.field(i).name(), rs.field(i).value()});
    return row;
}

// Ignores case because the names come from SELECT * and are spelt as the tables have them. A
// missing field gives null, the same as a field without a value.
Variant valueOf(const QList<std::pair<QString, Variant>> &row, const QString &name)
{
    for (const auto &[field, value] : row)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return Variant::null();
}

// The new charge of a credited line: a copy of the charge the line paid, charged and paid minus
// the line's amount, without discount; its id, or 0 when the line's charge is not there.
qint64 refundChargeAdd(MoneyWrite &w, qint64 chargeId, Money amount, const QString &fullNumber, const QDate &date,
                       const QString &userName)
{
    // A line without a charge can still be credited; its new cash line then carries 0 as the
    // charge.
    if (chargeId <= 0)
        return 0;
    const QString user = userName.left(12);
    // For a line of 30 the copy is charged -30 and paid -30, so it leaves nothing to pay. The
    // discount is set to zero because one carried over from the copied charge would upset that
    // balance.
    return ChargeCopyAdd(w, chargeId,
                         {{QStringLiteral("HMER_PLHR"), Variant(QDateTime(date, QTime(0, 0)))},
                          {QStringLiteral("AR_APOD"), Variant(fullNumber)},
                          {QStringLiteral("XREVSH"), Variant(-amount)},
                          {QStringLiteral("PISTVSH"), Variant(-amount)},
                          {QStringLiteral("USER"), Variant(user)},
                          {QStringLiteral("UserPayOff"), Variant(user)},
                          {QStringLiteral("DISCOUNT"), Variant(0.0)}});
}

}  // namespace

// A day that the earlier month lacks becomes its last day: 29 February 2024 gives 28 February
// 2023.
QDate CreditNoteEarliestDate(const QDate &today)
{
    return today.addMonths(-12);
}

// Walks through the rows of stored query 201 and counts them, so the result does not depend on
// which columns the query gives. An empty result gives 0, which the command takes as nothing to
// credit.
int CreditableDocumentsCount(qint64 agm, const QDate &since)
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    const BoundSql q = GetSQL(201, {Variant(agm), Variant(since)});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    int n = 0;
    for (; !rs.eof(); rs.moveNext())
        ++n;
    return n;
}

// For use outside a money write, on a connection of its own. The answer can be out of date by the
// time the credit note is issued, so CreditNoteWrite makes the same check again.
QSet<qint64> CreditedLineIds(qint64 documentId)
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    return creditedLines(db, documentId);
}

// An id given twice is counted once, because IN selects rows: for ids 5, 5 and 7 the sum covers
// two lines. Cancelled lines are not left out here.
Money CreditLinesSum(const QList<qint64> &lineIds)
{
    if (lineIds.isEmpty())
        return Money();
    QList<Variant> params;
    const QString in = placeholders(lineIds, params);
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT sum(AMMOUNT) FROM O_TAMEIO WHERE O_TAMEIO_ID IN (") + in +
                                        QStringLiteral(")"),
                                    RecordsetType::Snapshot, params);
    return rs.eof() ? Money() : MoneyOf(rs.field(0).value());
}

QString ChargePaymentCode(qint64 chargeId)
{
    // Pads with zeros on the left before the check digit is added: 1234 becomes "001234". An id of
    // more than six digits is used whole.
    QString digits = QString::number(chargeId).rightJustified(6, QLatin1Char('0'));
    return LuhnCheckDigitAppend(digits);
}

// Must run inside a money write, because it changes the type, the counter, the charges and the
// document together. All its refusals come before the counter is asked for a number, and they are
// thrown as MoneyRefusal, so a returned id means that the document was written.
qint64 CreditNoteWrite(MoneyWrite &w, const CreditNoteRequest &request, const QDateTime &at, qint64 userId,
                       const QString &userName)
{
    Database &db = w.db();
    // The credit note's type for all schools, there and active before anything else.
    const bool typeThere =
        !db.openRecordset(QStringLiteral("SELECT 1 FROM MDInvoiseTypes WHERE InvoiceCode = ? AND SchoolID = 0"),
                          RecordsetType::Snapshot, {Variant(kCreditNoteCode)})
             .eof();
    // Stored query 199 runs only when the type is missing. The update after it runs each time,
    // since a type that is there may be inactive.
    if (!typeThere) {
        const BoundSql q = GetSQL(199);
        w.execute(q.sql, q.params);
    }
    w.execute(QStringLiteral("UPDATE MDInvoiseTypes SET Active = 1 WHERE InvoiceCode = ? AND SchoolID = 0"),
              {Variant(kCreditNoteCode)});
    // Printing happens after the commit, when a missing template could no longer stop the credit
    // note, so it is checked first.
    if (!FileExists(InvoiceTypeGet(db, kCreditNoteCode, QStringLiteral("TemplateFileNameGet"), 0)))
        throw MoneyRefusal(kMsgCreditTemplateMissing);

    // The document and its lines as they stand now.
    Recordset doc = db.openRecordset(QStringLiteral("SELECT * FROM O_APOD WHERE ID = ?"), RecordsetType::Snapshot,
                                     {Variant(request.documentId)});
    // A document that is not found gives an empty list, which the check below treats like a
    // cancelled one.
    const QList<std::pair<QString, Variant>> credited = doc.eof() ? QList<std::pair<QString, Variant>>() : rowOf(doc);
    doc.close();
    const QString creditedNumber = NullToDefault(valueOf(credited, QStringLiteral("AR_APOD"))).toString();
    // A flag that cannot be read as true or false counts as not set. An empty choice of lines is
    // refused too, which keeps the IN list below from being empty.
    if (credited.isEmpty() || platform::parseBool(valueOf(credited, QStringLiteral("CANCELED"))).value_or(false) ||
        platform::parseBool(valueOf(credited, QStringLiteral("DELETED"))).value_or(false) || request.lineIds.isEmpty())
        throw MoneyRefusal(kMsgCreditDocumentChanged, {Variant(creditedNumber)});
    // The document's id comes first because its mark stands before those of the line ids in the
    // query.
    QList<Variant> params{Variant(request.documentId)};
    const QString in = placeholders(request.lineIds, params);
    Recordset linesRs =
        db.openRecordset(QStringLiteral("SELECT * FROM O_TAMEIO WHERE O_APOD_ID = ? AND NOT coalesce(CANCELED, 0) "
                                        "AND O_TAMEIO_ID IN (") +
                             in + QStringLiteral(") ORDER BY O_TAMEIO_ID"),
                         RecordsetType::Snapshot, params);
    QList<QList<std::pair<QString, Variant>>> chosen;
    for (; !linesRs.eof(); linesRs.moveNext())
        chosen.append(rowOf(linesRs));
    linesRs.close();
    if (chosen.size() != QSet<qint64>(request.lineIds.begin(), request.lineIds.end()).size())
        throw MoneyRefusal(kMsgCreditDocumentChanged, {Variant(creditedNumber)});
    // Checked inside the write because a line may have been credited after the user chose it.
    const QSet<qint64> already = creditedLines(db, request.documentId);
    for (const auto &line : chosen)
        if (already.contains(qint64(NullToDefault(valueOf(line, QStringLiteral("O_TAMEIO_ID"))).toDouble())))
            throw MoneyRefusal(kMsgCreditLineCredited,
                               {Variant(NullToDefault(valueOf(line, QStringLiteral("AITIA"))).toString())});

    // The number of the type's own counter.
    DocumentNumber number;
    number.series = InvoiceTypeGet(db, kCreditNoteCode, QStringLiteral("SeriesGet"), 0).toString();
    w.step(QStringLiteral("IncrCounter ") + kCreditNoteCode);
    // Unlike the other InvoiceTypeGet calls here, this one moves the counter, so it is made once
    // and its result kept. It uses the write's database, which ties the number to the document.
    number.number = InvoiceTypeGet(db, kCreditNoteCode, QStringLiteral("IncrCounter"), 0).toString();
    const Variant typeId = InvoiceTypeGet(db, kCreditNoteCode, QStringLiteral("TypeIDGet"), 0);
    const bool mustSend =
        platform::parseBool(InvoiceTypeGet(db, kCreditNoteCode, QStringLiteral("MustSendToMyData"), 0)).value_or(false);

    // The new charge is made first, because its id goes into the cash line. Amount and VAT change
    // sign, so 30 becomes -30, while the VAT rate stays as it was.
    QList<CashLine> lines;
    for (const auto &line : chosen) {
        const Money amount = MoneyOf(valueOf(line, QStringLiteral("AMMOUNT")));
        CashLine l;
        l.chargeId = refundChargeAdd(w, qint64(NullToDefault(valueOf(line, QStringLiteral("M_DEBT_ID"))).toDouble()),
                                     amount, number.full(), request.date, userName);
        l.account = NullToDefault(valueOf(line, QStringLiteral("ACCOUNT_NO"))).toString();
        l.reason = NullToDefault(valueOf(line, QStringLiteral("AITIA"))).toString();
        l.comment = NullToDefault(valueOf(line, QStringLiteral("COMMENT"))).toString();
        l.amount = -amount;
        const Variant rate = valueOf(line, QStringLiteral("VATRate"));
        // A line without a rate gets 0, whereas the VAT type is passed on as read and may stay
        // null.
        l.vatRate = rate.isNull() || rate.isEmpty() ? 0 : rate.toDouble();
        l.vat = -MoneyOf(valueOf(line, QStringLiteral("VATAmount")));
        l.vatTypeId = valueOf(line, QStringLiteral("VatTypeID"));
        l.vatTypeDescription = NullToDefault(valueOf(line, QStringLiteral("VatTypeDescription"))).toString();
        l.moneyRefund = true;
        // Ties the new line to the credited one. The search in creditedLines goes by this value,
        // so without it the same line could be credited twice.
        l.refundedId = Variant(qint64(NullToDefault(valueOf(line, QStringLiteral("O_TAMEIO_ID"))).toDouble()));
        lines.append(l);
    }

    // The name, address, tax number, student and school are those of the credited receipt, not
    // looked up afresh. The date and the payment source come from the request.
    MoneyDocument d;
    d.number = number;
    d.date = request.date;
    d.savedAt = at;
    d.name = NullToDefault(valueOf(credited, QStringLiteral("NAME"))).toString();
    d.address = NullToDefault(valueOf(credited, QStringLiteral("Address"))).toString();
    d.agm = qint64(NullToDefault(valueOf(credited, QStringLiteral("AGM"))).toDouble());
    d.afm = NullToDefault(valueOf(credited, QStringLiteral("AFM"))).toString();
    d.schoolId = qint64(NullToDefault(valueOf(credited, QStringLiteral("SCHOOL_ID"))).toDouble());
    d.paymentSource = request.paymentSource;
    d.comments = kCreditNoteComment;
    d.userId = userId;
    d.userName = userName;
    d.typeId = typeId;
    // Both conditions must hold: the type is one that is sent, and the credited receipt was itself
    // marked to be sent.
    d.toBeSent = mustSend && platform::parseBool(valueOf(credited, QStringLiteral("MDToBeSent"))).value_or(false);
    d.moneyRefund = true;
    return DocumentWrite(w, d, lines);
}

// ABS is needed because the lines are stored with negative amounts. The query goes to the database
// file and not through a money write, so the note must be committed before this is called.
QString CreditNoteDetailsText(qint64 creditNoteId)
{
    return SqlToText(
        State().BranchDBPath,
        QStringLiteral("SELECT '   ' || AITIA AS [Αιτία], ABS(AMMOUNT) AS [Ποσόν] FROM O_TAMEIO WHERE O_APOD_ID = ") +
            QString::number(creditNoteId) + QStringLiteral(" ORDER BY O_TAMEIO_ID"),
        false, QStringLiteral("\t"), true, 30, QString());
}

qint64 CreditNoteIssue(const CreditNoteRequest &request)
{
    if (messageBox(GetMessage(313), Buttons::YesNo, Icon::Question, GetMessage(314), 2) != Answer::Yes)
        return 0;
    const WorkingState &s = State();
    const QString userName = s.CurrentUserName;
    // Set inside the write but declared outside it, because the after-commit step and the return
    // need it. It may hold a value even when the write did not commit, so those paths return 0 and
    // not id.
    qint64 id = 0;
    MoneyWrite w;
    try {
        const MoneyWriteStatus status = w.run([&](MoneyWrite &mw) {
            id = CreditNoteWrite(mw, request, platform::os::now(), s.CurrentUserID, userName);
            mw.afterCommit([&] {
                const QString crlf = QStringLiteral("\r\n");
                const QString one = QStringLiteral("O_APOD WHERE ID=") + QString::number(id);
                // The text for the log holds the document's row followed by its lines, both read
                // back from the database.
                const QString data = SqlToText(State().BranchDBPath, QStringLiteral("SELECT * FROM ") + one, true,
                                               QStringLiteral(";"), true, 0, QStringLiteral("NULL")) +
                                     crlf +
                                     SqlToText(State().BranchDBPath,
                                               QStringLiteral("SELECT * FROM O_TAMEIO WHERE O_APOD_ID=") +
                                                   QString::number(id) + QStringLiteral(" ORDER BY O_TAMEIO_ID"),
                                               true, QStringLiteral(";"), true, 0, QStringLiteral("NULL"));
                // The log entry comes before printing and sending, so it is already there if one
                // of them throws. A throw while printing skips the sending.
                UserActionLog(kCreditNoteComment, one, true, QString(), data);
                const QMap<QString, Variant> credited = MoneyDocumentRowRead(request.documentId);
                CreditNotePrint(id, NullToDefault(credited.value(QStringLiteral("AR_APOD"))).toString(),
                                CreditNoteDetailsText(id));
                // Reads the flag back from the stored credit note, so the decision made in
                // CreditNoteWrite is not worked out a second time.
                if (platform::parseBool(MoneyDocumentRowRead(id).value(QStringLiteral("MDToBeSent"))).value_or(false))
                    MyDataInvoiceSend(kMyDataIncome, qint32(id), false);
            });
        });
        if (status != MoneyWriteStatus::Committed)
            return 0;
    } catch (const platform::Error &e) {
        const QString what = QString::number(e.number()) + QStringLiteral(" ") + e.description();
        CoreLogWrite(QStringLiteral("Credit note: ") + what);
        // An Error before the commit means that no credit note exists, so the user is told and the
        // caller gets 0.
        if (!w.committed()) {
            messageBox(GetMessage(1339, {Variant(what)}), Buttons::Ok, Icon::Exclamation);
            return 0;
        }
        // The credit note is stored and only later work failed. The message names its number, and
        // the id is still returned so that the caller does not take it for a failure and issue
        // another.
        const QString number = NullToDefault(MoneyDocumentRowRead(id).value(QStringLiteral("AR_APOD"))).toString();
        messageBox(GetMessage(1349, {Variant(number), Variant(what)}), Buttons::Ok, Icon::Exclamation);
    }
    return id;
}

// True means that the dialog was shown, not that a credit note was issued. False means that no
// student is present or that the student has no documents in the period.
bool StudentCreditNoteCommand(QWidget *parent)
{
    const ShownStudent student = ShownStudentGet();
    if (!student.present)
        return false;
    const QDate since = CreditNoteEarliestDate(platform::os::today());
    if (CreditableDocumentsCount(qint64(NullToDefault(student.agm).toDouble()), since) == 0) {
        messageBox(QStringLiteral("Δεν έχουν εκδοθεί παραστατικά για αυτόν τον σπουδαστή μετά από ") +
                       platform::formatDate(since),
                   Buttons::Ok, Icon::Information);
        return false;
    }
    frmS_Pistvtiko dialog(parent);
    // Set before exec, which does not return until the dialog closes.
    dialog.PrpAGM = qint64(NullToDefault(student.agm).toDouble());
    dialog.exec();
    return true;
}

}  // namespace varto
