/*
 * Records a later payment against a document on credit. CreditSettleCommand gathers the operator's
 * answers into one PayOffRequest and hands it to PayOffApply inside MoneyWrite::run. There the
 * document and its lines are read again through the write, so the decision rests on stored rows
 * and not on what the list showed. Planning comes before writing: partsOf shares out the amount
 * without touching a row, and the loop that follows updates lines, pay-off rows and charges before
 * the document itself. The outcome travels back through a captured variable and is used once the
 * status is Committed.
 */
#include "accounting/credit_settle.h"

#include "accounting/cash_book.h"
#include "accounting/document_cancel.h"
#include "accounting/frmO_Tameio.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "payments/payments.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QList>

namespace varto {

using platform::Variant;
using platform::db::Recordset;
using platform::db::RecordsetType;
using namespace platform::ui;

namespace {

// open is what the line owed before this settlement, so open - part is its new debt. A chargeId of
// 0 means no charge: the line is settled, but M_DEBTS stays untouched.
struct LinePart {
    qint64 lineId = 0, chargeId = 0;
    Money open, part;
};

// The parts of the amount that the document's lines take, in the order of the cash book's lines
// list: each the smaller of what is left and what the line still owes; a line that owes nothing
// takes nothing and is passed over.
QList<LinePart> partsOf(MoneyWrite &w, qint64 documentId, Money amount)
{
    QList<LinePart> out;
    // coalesce makes a null CANCELED count as not cancelled; a bare NOT on null gives null and
    // would drop the line. The order by id decides which lines are paid first when the amount does
    // not cover all.
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT O_TAMEIO_ID, M_DEBT_ID, C_AMMOUNT FROM O_TAMEIO "
                                                       "WHERE O_APOD_ID = ? AND NOT coalesce(CANCELED, 0) ORDER BY O_TAMEIO_ID"),
                                        RecordsetType::Snapshot, {Variant(documentId)});
    Money left = amount;
    // With 50.00 to share over lines owing 30.00, 0.00 and 40.00, the first takes 30.00, the
    // second is skipped and the third takes the remaining 20.00, which ends the loop.
    for (; !rs.eof() && left > Money(); rs.moveNext()) {
        LinePart l{CashFieldWhole(rs.field(0).value()), CashFieldWhole(rs.field(1).value()), MoneyOf(rs.field(2).value()), Money()};
        l.part = left >= l.open ? l.open : left;
        // A negative debt has to be skipped as well: it would pass as the smaller value, and
        // subtracting it would make left grow.
        if (l.part <= Money())
            continue;
        left -= l.part;
        out.append(l);
    }
    // The parts can add up to less than the amount when the lines together owe less, so callers
    // must work with the sum of the parts.
    return out;
}

// Counts the rows instead of testing for one, so that the caller can also refuse an id found
// twice, where one UPDATE would raise both rows. A count(*) query returns a row even when nothing
// matches, hence no eof test.
int chargeRows(MoneyWrite &w, qint64 chargeId)
{
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT count(*) FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                                        RecordsetType::Snapshot, {Variant(chargeId)});
    return int(CashFieldWhole(rs.field(0).value()));
}

// The payment date as the rows keep it: the day chosen.
Variant dayOf(const QDateTime &at)
{
    return Variant(QDateTime(at.date(), QTime(0, 0)));
}

}  // namespace

// Reads the paid total, adds the part as Money and writes the sum back, so both steps belong in
// the same write. Two lines on one charge add up because each call reads anew: 10.00 paid with
// parts of 5.00 and 7.00 becomes 15.00, then 22.00.
void PayOffDebtUpdate(MoneyWrite &w, qint64 chargeId, Money part, const QDateTime &paymentDate, const QString &userName)
{
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT PISTVSH FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                                        RecordsetType::Snapshot, {Variant(chargeId)});
    if (rs.eof())
        throw MoneyRefusal(kMsgSettleChargeMissing, {Variant(chargeId)});
    const Money paid = MoneyOf(rs.field(0).value()) + part;
    rs.close();
    // Date and operator are replaced, not collected: after several part payments the charge shows
    // those of the latest.
    w.execute(QStringLiteral("UPDATE M_DEBTS SET PISTVSH = ?, HMER_PLHR = ?, UserPayOff = ? WHERE M_DEBT_ID = ?"),
              {Variant(paid), dayOf(paymentDate), Variant(userName.left(12)), Variant(chargeId)});
}

PayOffOutcome PayOffApply(MoneyWrite &w, const PayOffRequest &r)
{
    // An amount such as 10.005 differs from its rounded value and stops here. This is a caller's
    // error, hence a database error and not a MoneyRefusal.
    if (r.amount <= Money() || r.amount != r.amount.rounded(2))
        throw platform::db::dbError(platform::db::err::InvalidArgument, QStringLiteral("PayOffApply"), r.amount.toSqlText());
    Recordset doc = w.db().openRecordset(QStringLiteral("SELECT CANCELED, ONCREDIT, C_AMMOUNT, AR_APOD FROM O_APOD WHERE ID = ?"),
                                         RecordsetType::Snapshot, {Variant(r.documentId)});
    if (doc.eof())
        throw platform::db::dbError(platform::db::err::NoCurrentRecord, QStringLiteral("O_APOD ") + QString::number(r.documentId));
    const bool cancelled = CashFieldYes(doc.field(0).value()), onCredit = CashFieldYes(doc.field(1).value());
    const Money owed = MoneyOf(doc.field(2).value());
    const Variant number = Variant(NullToDefault(doc.field(3).value()).toString());
    doc.close();

    // Every refusal before the first write.
    if (cancelled)
        throw MoneyRefusal(kMsgSettleCancelled, {number});
    if (!onCredit || owed <= Money())
        throw MoneyRefusal(kMsgSettleNotOnCredit, {number});
    // An amount equal to the debt passes and closes the document.
    if (r.amount > owed)
        throw MoneyRefusal(kMsgSettleExceedsOwed, {number, Variant(r.amount.toGreekText()), Variant(owed.toGreekText())});
    // Empty when no uncancelled line owes anything, even though the document itself still shows a
    // debt; the refusal is then the same as for a document not on credit.
    const QList<LinePart> parts = partsOf(w, r.documentId, r.amount);
    if (parts.isEmpty())
        throw MoneyRefusal(kMsgSettleNotOnCredit, {number});
    // All charges are checked before the loop that writes, so a bad charge on the last line is
    // found while the first is still unchanged.
    for (const LinePart &l : parts)
        if (l.chargeId != 0 && chargeRows(w, l.chargeId) != 1)
            throw MoneyRefusal(kMsgSettleChargeMissing, {Variant(l.chargeId)});

    PayOffOutcome out;
    for (const LinePart &l : parts) {
        const Money open = l.open - l.part;
        // A line owing 40.00 that gets 20.00 keeps C_AMMOUNT 20.00 and stays on credit; with 40.00
        // it reaches 0 and the flag goes off. Without coalesce a null AMMOUNT would stay null
        // after the addition.
        w.execute(QStringLiteral("UPDATE O_TAMEIO SET C_AMMOUNT = ?, AMMOUNT = coalesce(AMMOUNT, 0) + ?, ONCREDIT = ? "
                                 "WHERE O_TAMEIO_ID = ?"),
                  {Variant(open), Variant(l.part), Variant(!open.isZero()), Variant(l.lineId)});
        // O_APOD_ID is stored with each row because DocumentCancelWrite later marks the pay-offs
        // cancelled by that column.
        w.insert(QStringLiteral("O_TAMEIO_Payoffs"),
                 {{QStringLiteral("PayOffGroupID"), Variant(r.groupId)},
                  {QStringLiteral("O_TAMEIO_ID"), Variant(l.lineId)},
                  {QStringLiteral("M_DEBT_ID"), Variant(l.chargeId)},
                  {QStringLiteral("O_APOD_ID"), Variant(r.documentId)},
                  {QStringLiteral("AMMOUNT"), Variant(l.part)},
                  {QStringLiteral("DatePayoff"), Variant(r.recordedAt)},
                  {QStringLiteral("PayOffUserDate"), dayOf(r.paymentDate)},
                  {QStringLiteral("PayOffTypeID"), r.sourceId},
                  {QStringLiteral("PayOffType"), Variant(r.sourceText.left(100))},
                  {QStringLiteral("CANCELED"), Variant(false)}});
        if (l.chargeId != 0)
            PayOffDebtUpdate(w, l.chargeId, l.part, r.paymentDate, r.userName);
        out.applied += l.part;
        ++out.lines;
    }

    // Taken from what the lines received, not from the amount requested, so document and lines go
    // down by the same sum: 70.00 owed with 50.00 applied leaves 20.00.
    out.remaining = owed - out.applied;
    // Closing overwrites the document's Comments, while a part payment leaves both Comments and
    // ONCREDIT as they were.
    if (out.remaining.isZero())
        w.execute(QStringLiteral("UPDATE O_APOD SET C_AMMOUNT = 0, ONCREDIT = 0, Comments = ? WHERE ID = ?"),
                  {Variant(kCreditClosedComment), Variant(r.documentId)});
    else
        w.execute(QStringLiteral("UPDATE O_APOD SET C_AMMOUNT = ? WHERE ID = ?"), {Variant(out.remaining), Variant(r.documentId)});
    return out;
}

void CreditSettleCommand(frmO_Tameio &form)
{
    if (!OperationAllowed(101, true))
        return;
    const qint64 id = CashFieldWhole(form.currentDocumentField(QStringLiteral("ID")));
    if (id == 0)
        return;
    // Settled meanwhile, perhaps from another computer: the list shows it as it is now.
    if (!CashFieldYes(GetField(State().BranchDBPath, QStringLiteral("O_APOD"), QStringLiteral("ID=") + QString::number(id),
                      QStringLiteral("ONCREDIT"), false))) {
        CashListReposition(form, id);
        return;
    }

    const QString number = NullToDefault(form.currentDocumentField(QStringLiteral("AR_APOD"))).toString();
    const QString name = NullToDefault(form.currentDocumentField(QStringLiteral("NAME"))).toString();
    // The debt offered here comes from the list's row and may be out of date; PayOffApply compares
    // the amount with the stored debt again.
    const PayOffAnswer answer =
        PayOffSelectShow(&form, number + QStringLiteral(" - ") + name, MoneyOf(form.currentDocumentField(QStringLiteral("C_AMMOUNT"))));
    form.Tag = answer.text();
    // The destructor empties the form's Tag on every way out of the command, early returns and
    // exceptions included.
    struct TagClear {
        frmO_Tameio &f;
        ~TagClear() { f.Tag.clear(); }
    } tagClear{form};
    if (answer.kind != QLatin1String("1"))
        return;
    if (messageBox(GetMessage(140, {Variant(number)}), Buttons::YesNo, Icon::Question, GetMessage(141, {Variant(number)}), 2) !=
        Answer::Yes)
        return;

    PayOffRequest r;
    r.documentId = id;
    r.amount = answer.amount();
    r.sourceId = answer.sourceId;
    r.sourceText = answer.sourceDescription;
    r.paymentDate = answer.date;
    r.recordedAt = platform::os::now();
    r.groupId = GuidCreate(true);
    r.userName = State().CurrentUserName;
    PayOffOutcome outcome;
    MoneyWriteStatus status = MoneyWriteStatus::Busy;
    {
        // The inner block ends the write and then the hourglass before the list reloads and a
        // document may be printed.
        const PointerScope hourglass;
        MoneyWrite w;
        status = w.run([&](MoneyWrite &mw) { outcome = PayOffApply(mw, r); });
    }
    // Reloaded whatever the status, since a refusal can mean that the list was showing an older
    // state.
    CashListReposition(form, id);
    if (status != MoneyWriteStatus::Committed)
        return;

    // The document's row and the amount given, as the log keeps them.
    UserActionLog(QStringLiteral("Εξόφληση πίστωσης"),
                  QStringLiteral("SELECT *, %1 AS PayOffAmount FROM O_APOD WHERE ID=%2").arg(outcome.applied.toSqlText()).arg(id),
                  false);
    if (SettingGet(QStringLiteral("InvoicePayOffPrint")).toBool())
        PayOffDocumentPrint(id, outcome.applied, outcome.remaining, answer.date.date());
}

void CreditSettleInstall()
{
    CashBookEntrySet(QStringLiteral("cmdCredit"), [](frmO_Tameio &form) { CreditSettleCommand(form); });
}

}  // namespace varto
