/*
 * Cancels a cash book document together with its lines, pay-off rows and the payments on its
 * charges. DocumentCancelCommand asks and checks first, DocumentCancel confirms and opens the
 * write, and DocumentCancelWrite repeats the decisive checks on stored rows before changing them.
 * From there each line goes through CashLineCancel to ChargePaymentRestore, which recomputes the
 * charge. Printing, logging and sending to myDATA come after the commit and use the row as read
 * again, because the write may have changed the flags that steer them.
 */
#include "accounting/document_cancel.h"

#include "accounting/frmO_Tameio.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "payments/payments.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QList>
#include <QMap>

namespace varto {

using platform::Variant;
using platform::db::Recordset;
using platform::db::RecordsetType;
using namespace platform::ui;

namespace {

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

// The platform has not got the document yet, but is to get it.
bool waitsForPlatform(const Variant &toBeSent, const Variant &mark)
{
    return CashFieldYes(toBeSent) && textOf(mark).isEmpty();
}

struct LineToCancel {
    qint64 lineId = 0, chargeId = 0;
    Money amount;
    bool moneyRefund = false;
};

// The whole list is read before any update because CashLineCancel sets CANCELED, the column this
// query filters on.
QList<LineToCancel> linesOf(MoneyWrite &w, qint64 documentId)
{
    QList<LineToCancel> out;
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT O_TAMEIO_ID, M_DEBT_ID, AMMOUNT, IsMoneyRefund FROM O_TAMEIO "
                                                       "WHERE O_APOD_ID = ? AND NOT CANCELED ORDER BY O_TAMEIO_ID"),
                                        RecordsetType::Snapshot, {Variant(documentId)});
    for (; !rs.eof(); rs.moveNext())
        out.append({CashFieldWhole(rs.field(0).value()), CashFieldWhole(rs.field(1).value()), MoneyOf(rs.field(2).value()),
                    CashFieldYes(rs.field(3).value())});
    return out;
}

bool chargeExists(MoneyWrite &w, qint64 chargeId)
{
    return !w.db()
                .openRecordset(QStringLiteral("SELECT 1 FROM M_DEBTS WHERE M_DEBT_ID = ?"), RecordsetType::Snapshot,
                               {Variant(chargeId)})
                .eof();
}

// Lines of credit notes in force that give back lines of the document.
bool creditNoteInForce(MoneyWrite &w, qint64 documentId)
{
    // The document's own lines are left out by the second parameter. A refund stops counting once
    // its line or its document is cancelled, or its document is deleted.
    return !w.db()
                .openRecordset(QStringLiteral("SELECT 1 FROM O_TAMEIO AS t INNER JOIN O_APOD AS a ON a.ID = t.O_APOD_ID "
                                              "WHERE t.RefundedIDs IN (SELECT O_TAMEIO_ID FROM O_TAMEIO WHERE O_APOD_ID = ?) "
                                              "AND t.O_APOD_ID <> ? AND NOT t.CANCELED AND NOT a.CANCELED AND NOT a.DELETED"),
                               RecordsetType::Snapshot, {Variant(documentId), Variant(documentId)})
                .eof();
}

// The row that follows the current one in the list (its ID), or 0.
qint64 followingDocument(frmO_Tameio &form)
{
    platform::db::DataSource *list = form.Data1[0];
    const int next = list->currentRow() + 1;
    // On the last of five rows next is 5 and the answer is 0; with no current row (-1) next is 0
    // and the answer is 0 too. It has to be asked before the list reloads, while the current row
    // is still the document being cancelled.
    return next > 0 && next < list->rowCount() ? CashFieldWhole(list->value(next, QStringLiteral("ID"))) : 0;
}

}  // namespace

// The list reloaded, on the document noted (when it is still there) or on its last row.
void CashListReposition(frmO_Tameio &form, qint64 documentId)
{
    // Reloading comes first, since row numbers from before it may no longer fit.
    form.documentsReload();
    platform::db::DataSource *list = form.Data1[0];
    const int rows = list->rowCount();
    // An id of 0 skips the search and lands on the last row. An empty list gives -1, and then no
    // row is set.
    int target = rows - 1;
    for (int r = 0; documentId != 0 && r < rows; ++r)
        if (CashFieldWhole(list->value(r, QStringLiteral("ID"))) == documentId) {
            target = r;
            break;
        }
    if (target >= 0)
        list->setCurrentRow(target);
    // Comes after the row is chosen, as the buttons are to fit the new current document, and runs
    // for an empty list as well.
    form.ButtonsStateRefresh();
}

// Decides from stored rows whether the document's lines still fit its AGM. A missing document, or
// one with an AGM but no lines, is refused. It runs outside the write, so DocumentCancelWrite
// looks for the charges again.
bool DocumentCancelAllowed(qint64 documentId)
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset doc = db.openRecordset(QStringLiteral("SELECT AGM, EXPENSE FROM O_APOD WHERE ID = ?"),
                                     RecordsetType::Snapshot, {Variant(documentId)});
    if (doc.eof())
        return false;
    const qint64 agm = CashFieldWhole(doc.field(0).value());
    // Expenses and documents without an AGM have no charges to compare, so they pass without a
    // look at their lines.
    if (agm == 0 || CashFieldYes(doc.field(1).value()))
        return true;
    // For each line, counts the charges with its id that also carry the document's AGM. A charge
    // under another AGM gives 0, as does a null M_DEBT_ID, and a single 0 refuses the
    // cancellation. Lines already cancelled are looked at too.
    Recordset lines = db.openRecordset(
        QStringLiteral("SELECT t.M_DEBT_ID, (SELECT count(*) FROM M_DEBTS AS d WHERE d.M_DEBT_ID = t.M_DEBT_ID AND d.AGM = ?) "
                       "FROM O_TAMEIO AS t WHERE t.O_APOD_ID = ? ORDER BY t.O_TAMEIO_ID"),
        RecordsetType::Snapshot, {Variant(agm), Variant(documentId)});
    if (lines.eof())
        return false;
    for (; !lines.eof(); lines.moveNext())
        if (CashFieldWhole(lines.field(1).value()) == 0)
            return false;
    return true;
}

// Takes the amount off the charge's paid total and rebuilds its document numbers and payment date
// from the rows of stored text 54. CashLineCancel marks its line cancelled before calling, so the
// query runs on the state after that mark; keep this order.
void ChargePaymentRestore(MoneyWrite &w, qint64 chargeId, Money amount, bool moneyRefund, qint64 agm,
                          const QString &userName)
{
    Recordset charge = w.db().openRecordset(QStringLiteral("SELECT PISTVSH FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                                            RecordsetType::Snapshot, {Variant(chargeId)});
    if (charge.eof())
        throw MoneyRefusal(182);
    const Money paid = MoneyOf(charge.field(0).value()) - amount;
    charge.close();

    QString numbers;
    // Stays null when no payer is returned, which clears HMER_PLHR. Otherwise the last row read
    // supplies the date, so the result depends on the row order of the stored text.
    Variant lastDate = Variant::null();
    const BoundSql q = GetSQL(54, {Variant(chargeId), Variant(agm)});
    Recordset payers = w.db().openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    for (; !payers.eof(); payers.moveNext()) {
        numbers = ChargeDocumentListAppend(numbers, textOf(payers.value(QStringLiteral("AR_APOD"))));
        lastDate = payers.value(QStringLiteral("Date"));
    }
    payers.close();

    QString sql = QStringLiteral("UPDATE M_DEBTS SET PISTVSH = ?, AR_APOD = ?, HMER_PLHR = ?, USER = ?");
    QList<Variant> params{Variant(paid), Variant(numbers), lastDate, Variant(userName.left(12))};
    // For a money refund XREVSH follows the paid total. If 25.00 was paid and 25.00 is taken off,
    // both become 0 and the charge is marked deleted; with 10.00 left, both are 10.00 and it
    // stays.
    if (moneyRefund) {
        sql += QStringLiteral(", XREVSH = ?");
        params.append(Variant(paid));
        if (paid.isZero())
            sql += QStringLiteral(", DELETED = 1");
    }
    // The id is appended last because its placeholder follows the optional columns.
    params.append(Variant(chargeId));
    w.execute(sql + QStringLiteral(" WHERE M_DEBT_ID = ?"), params);
}

// Reads the line itself and needs only its id. Marking comes first and the charge second; a line
// without a charge is only marked.
void CashLineCancel(MoneyWrite &w, qint64 lineId, qint64 agm, const QString &userName)
{
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT M_DEBT_ID, AMMOUNT, IsMoneyRefund FROM O_TAMEIO WHERE O_TAMEIO_ID = ?"),
                                        RecordsetType::Snapshot, {Variant(lineId)});
    if (rs.eof())
        throw platform::db::dbError(platform::db::err::NoCurrentRecord, QStringLiteral("O_TAMEIO ") + QString::number(lineId));
    const qint64 chargeId = CashFieldWhole(rs.field(0).value());
    const Money amount = MoneyOf(rs.field(1).value());
    const bool refund = CashFieldYes(rs.field(2).value());
    rs.close();
    w.execute(QStringLiteral("UPDATE O_TAMEIO SET CANCELED = 1 WHERE O_TAMEIO_ID = ?"), {Variant(lineId)});
    if (chargeId > 0)
        ChargePaymentRestore(w, chargeId, amount, refund, agm, userName);
}

void DocumentCancelWrite(MoneyWrite &w, qint64 documentId, const QDateTime &at, const QString &userName)
{
    Recordset doc = w.db().openRecordset(
        QStringLiteral("SELECT CANCELED, AGM, MDToBeSent, myDataMarkNumber, Comments, AR_APOD FROM O_APOD WHERE ID = ?"),
        RecordsetType::Snapshot, {Variant(documentId)});
    if (doc.eof())
        throw platform::db::dbError(platform::db::err::NoCurrentRecord, QStringLiteral("O_APOD ") + QString::number(documentId));
    // Checked again inside the write, since another computer may have cancelled the document after
    // the command looked.
    if (CashFieldYes(doc.field(0).value()))
        throw MoneyRefusal(311);
    const qint64 agm = CashFieldWhole(doc.field(1).value());
    const Variant toBeSent = doc.field(2).value(), mark = doc.field(3).value();
    const QString comments = textOf(doc.field(4).value());
    const QString number = textOf(doc.field(5).value());
    doc.close();

    // Every refusal before the first write.
    const QList<LineToCancel> lines = linesOf(w, documentId);
    // Every charge is looked up before the first update, so a missing one is refused while nothing
    // has changed.
    for (const LineToCancel &l : lines)
        if (l.chargeId > 0 && !chargeExists(w, l.chargeId))
            throw MoneyRefusal(182);
    if (creditNoteInForce(w, documentId))
        throw MoneyRefusal(kMsgCancelCreditNoteInForce, {Variant(number)});

    // Columns and parameters grow side by side; a new placeholder needs its value appended at the
    // same point.
    QString sql = QStringLiteral("UPDATE O_APOD SET CANCELED = 1, CancelationDate = ?");
    QList<Variant> params{Variant(platform::formatDateTime(at))};
    // A mark number means the platform holds the document, so the cancellation has to be reported
    // as well. This case and the next exclude each other, as waiting requires an empty mark.
    if (!textOf(mark).isEmpty())
        sql += QStringLiteral(", MDCancelationToBeSent = 1");
    if (waitsForPlatform(toBeSent, mark)) {
        sql += QStringLiteral(", MDToBeSent = 0, Comments = ?");
        // The cut falls at the end: an existing comment is kept first, and a long one shortens the
        // note.
        params.append(Variant((comments + kNotSentNote).left(255)));
    }
    params.append(Variant(documentId));
    w.execute(sql + QStringLiteral(" WHERE ID = ?"), params);
    for (const LineToCancel &l : lines)
        CashLineCancel(w, l.lineId, agm, userName);
    // Covers all pay-off rows of the document at once, whichever settlement they came from.
    w.execute(QStringLiteral("UPDATE O_TAMEIO_Payoffs SET CANCELED = 1 WHERE O_APOD_ID = ?"), {Variant(documentId)});
}

// An empty result means the operator did not confirm and no write was tried; otherwise the status
// tells how the write ended.
std::optional<MoneyWriteStatus> DocumentCancel(qint64 documentId, const QString &number)
{
    if (messageBox(GetMessage(40, {Variant(number)}), Buttons::YesNo, Icon::Question, GetMessage(41, {Variant(number)}), 2) !=
        Answer::Yes)
        return std::nullopt;
    const PointerScope hourglass;
    MoneyWrite w;
    const QString user = State().CurrentUserName;
    // The cancellation time is taken when the write runs, not when the question was shown.
    return w.run([&](MoneyWrite &mw) { DocumentCancelWrite(mw, documentId, platform::os::now(), user); });
}

void DocumentCancelCommand(frmO_Tameio &form)
{
    if (!OperationAllowed(100, true))
        return;
    const qint64 id = CashFieldWhole(form.currentDocumentField(QStringLiteral("ID")));
    if (id == 0)
        return;
    const QString criteria = QStringLiteral("ID=") + QString::number(id);
    // A fresh look at the stored flag, because the list may still show the document in force; if
    // it is already cancelled, the list is refreshed on it.
    if (CashFieldYes(GetField(State().BranchDBPath, QStringLiteral("O_APOD"), criteria, QStringLiteral("CANCELED"), false))) {
        messageBox(GetMessage(311), Buttons::Ok);
        CashListReposition(form, id);
        return;
    }
    QMap<QString, Variant> row = MoneyDocumentRowRead(id);
    // The question appears only for a document still waiting to be sent; for others the first test
    // already ends the condition.
    if (waitsForPlatform(row.value(QStringLiteral("MDToBeSent")), row.value(QStringLiteral("myDataMarkNumber"))) &&
        messageBox(GetMessage(310), Buttons::YesNo, Icon::Information, QString(), 2) != Answer::Yes)
        return;
    if (!DocumentCancelAllowed(id)) {
        messageBox(GetMessage(182), Buttons::Ok);
        return;
    }
    // Noted before the write and the reload, after which the neighbouring row could no longer be
    // told from the list.
    const qint64 following = followingDocument(form);
    const std::optional<MoneyWriteStatus> status = DocumentCancel(id, textOf(row.value(QStringLiteral("AR_APOD"))));
    if (!status)
        return;
    // Without a commit the list stays on the same document instead of moving on.
    if (*status != MoneyWriteStatus::Committed) {
        CashListReposition(form, id);
        return;
    }

    // The document as the cancellation left it.
    row = MoneyDocumentRowRead(id);
    const bool expense = CashFieldYes(row.value(QStringLiteral("EXPENSE")));
    const QString arithmos = textOf(row.value(QStringLiteral("Arithmos"))).trimmed();
    // Nothing is printed for expenses, nor for a document whose Arithmos is empty or 0.
    if (!expense && SettingGet(QStringLiteral("InvoiceCancelPrint")).toBool() && !arithmos.isEmpty() &&
        arithmos != QLatin1String("0"))
        CancellationDocumentPrint(id);
    const QString query = QStringLiteral("O_APOD WHERE ID=") + QString::number(id);
    UserActionLog(QStringLiteral("Invoice canceled"), query, true);
    // Read after the commit: a document that was still waiting now has the flag at 0, so it is not
    // sent.
    if (CashFieldYes(row.value(QStringLiteral("MDToBeSent")))) {
        MyDataInvoiceSend(expense ? kMyDataExpense : kMyDataIncome, qint32(id), false);
        // Gives the sender time to show up as a process; otherwise the wait for its end could find
        // nothing to wait for.
        WaitSeconds(2);
        ProcessWaitEnd(FileNameOfPath(SettingGet(QStringLiteral("MyDataEXEPath")).toString()), kMyDataSenderWaitSeconds);
    }
    // Written even when nothing was sent, since it stands outside the condition.
    UserActionLog(QStringLiteral("Invoice canceled attempt MyData"), query, true);
    CashListReposition(form, following);
}

void DocumentCancelInstall()
{
    // The entry holds no form of its own; the cash book passes its form at each call.
    CashBookEntrySet(QStringLiteral("cmdDelete"), [](frmO_Tameio &form) { DocumentCancelCommand(form); });
}

}  // namespace varto
