/*
 * Checks an income or expense entry and moves it from its work file into the branch database as
 * one money write. IncomeExpenseCheck is meant to come before the save, which does not repeat its
 * tests. IncomeExpenseDocumentSave reads the work lines, then takes the number and writes the
 * document, its lines and the withheld taxes inside EntryMoneyWriteRun. Printing, the action log,
 * the move to the next document and the sending wait until after the commit, so trouble in them
 * cannot undo a saved document.
 */
#include "accounting/income_expense_save.h"

#include "core/core_log_hook.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "lib/identity_codes.h"
#include "lib/text_utils.h"
#include "payments/payments.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

namespace varto {

using platform::Money;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// Text made of spaces alone counts as blank, unlike in textOf, which returns it unchanged.
bool blank(const Variant &v)
{
    return v.isNull() || v.isEmpty() || v.toString().trimmed().isEmpty();
}

// A missing amount counts as 0, so it can be added without a test at the caller.
Money moneyOf(const Variant &v)
{
    return (v.isNull() || v.isEmpty()) ? Money() : Money::fromDouble(v.toDouble());
}

QString textOf(const Variant &v)
{
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
}

// A line of the work database, as it was entered.
struct WorkCashLine {
    QString aitia;  // the account as the list showed it: "<code>§ <description>"
    QString account;
    Money net, vat, amount;
    double vatRate = 0;
    // Null when the line has no VAT category, so that no false id 0 reaches the branch database.
    Variant vatTypeId;
};

// A withheld tax of the work file; the fields match those written to O_KRATHS in the branch
// database.
struct WorkWithholding {
    QString description;
    Variant kindId;
    Money underlying, amount;
};

// Reads the cash lines into memory in the order they were entered, for both the check and the
// save. Fields are taken by position, so the column list and the numbers below must change
// together.
QList<WorkCashLine> workCashLines(Database &work)
{
    QList<WorkCashLine> lines;
    for (Recordset rs = work.openRecordset(QStringLiteral("SELECT AITIA, ACCOUNT_NO, NetAmount, VATAmount, AMMOUNT, "
                                                          "VATRate, VatTypeID FROM O_TAMEIO ORDER BY IDTemp"),
                                           RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        WorkCashLine l;
        l.aitia = textOf(rs.field(0).value());
        l.account = textOf(rs.field(1).value());
        l.net = moneyOf(rs.field(2).value());
        l.vat = moneyOf(rs.field(3).value());
        l.amount = moneyOf(rs.field(4).value());
        const Variant rate = rs.field(5).value();
        l.vatRate = (rate.isNull() || rate.isEmpty()) ? 0.0 : rate.toDouble();
        // An empty value is turned into an explicit null; a null passes through as it is.
        l.vatTypeId = rs.field(6).value().isEmpty() ? Variant::null() : rs.field(6).value();
        lines.append(l);
    }
    return lines;
}

// The same reading for the withheld taxes, again by position and in order of entry.
QList<WorkWithholding> workWithholdings(Database &work)
{
    QList<WorkWithholding> lines;
    for (Recordset rs = work.openRecordset(QStringLiteral("SELECT TaxTypeDescr, TaxTypeID, UnderLyingValue, TaxAmount "
                                                          "FROM O_KRATHS ORDER BY IDTemp"),
                                           RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        WorkWithholding w;
        w.description = textOf(rs.field(0).value());
        w.kindId = rs.field(1).value().isEmpty() ? Variant::null() : rs.field(1).value();
        w.underlying = moneyOf(rs.field(2).value());
        w.amount = moneyOf(rs.field(3).value());
        lines.append(w);
    }
    return lines;
}

// The account's description: the list's text after its "§", trimmed.
QString reasonOf(const QString &aitia)
{
    QString separator = QStringLiteral("§");
    // The second part of the entry: "30.01§ Rent" gives "Rent".
    return ListItemGet(aitia, 2, separator).trimmed();
}

// On credit a line's remark is the amount still open, as "-124", in its 10 characters.
QString creditComment(Money open)
{
    QString text = QStringLiteral("-") + PlainNumberText(open.toDouble());
    return TextSqueezeSpaces(text, 10);
}

// An index without a box gives empty text, not an index error.
QString boxText(const IncomeExpenseSave &in, int index)
{
    return in.boxes.value(index).text.trimmed();
}

// Returns an empty value when no row is found, which textOf then turns into empty text.
Variant firstValue(Database &db, const QString &sql, const QList<Variant> &params)
{
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    return rs.eof() ? Variant() : rs.field(0).value();
}

void tell(long message, const QList<Variant> &params)
{
    platform::ui::messageBox(GetMessage(message, params), platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
}

QString errorText(const platform::Error &e)
{
    return QString::number(e.number()) + QStringLiteral(" ") + e.description();
}

}  // namespace

// Runs the writer in a money write and sorts failures by whether the commit was reached. The
// result says whether the document is in the database, not whether each later step worked, so a
// caller seeing true must not save again.
bool EntryMoneyWriteRun(long notSavedMessage, const std::function<QString()> &number,
                        const std::function<void()> &nextDocument,
                        const std::function<void(MoneyWrite &, const std::function<void()> &next)> &writer)
{
    // Records that the move to the next document was begun. It is set before nextDocument runs, so
    // an error inside that function does not lead to a second call below.
    bool nextDone = false;
    const std::function<void()> next = [&] {
        nextDone = true;
        if (nextDocument)
            nextDocument();
    };
    // Declared outside the try block because the handler asks it whether the commit took place.
    MoneyWrite w;
    MousePointerSet(11);
    try {
        const MoneyWriteStatus status = w.run([&](MoneyWrite &mw) {
            // The steps after the commit (a preview among them) run with the normal pointer.
            mw.afterCommit([] { MousePointerSet(0); });
            writer(mw, next);
        });
        // A run that ends without a commit does not reach the step registered above, so the
        // pointer is put back here too.
        MousePointerSet(0);
        return status == MoneyWriteStatus::Committed;
    } catch (const platform::Error &e) {
        MousePointerSet(0);
        CoreLogWrite(QStringLiteral("Income/expense save: ") + errorText(e));
        // Nothing was stored: the user is told why, and the next document is not called, so the
        // entry remains for another try.
        if (!w.committed()) {
            tell(notSavedMessage, {Variant(errorText(e))});
            return false;
        }
        // The number is asked for through a function because it does not exist yet when this
        // routine is called; the writer fills it in during the run.
        tell(kMsgEntrySavedStepFailed, {Variant(number()), Variant(errorText(e))});
        // If the failed step came before the move to the next document, as the action log does,
        // the move is made up for here. Otherwise the window would stay on an entry already saved.
        if (!nextDone)
            next();
        return true;
    }
}

// A print error ends here with a message and a log line. Let through, it would skip the action log
// and the sending that follow the print.
void EntryPrintAfterCommit(const QString &number, const std::function<void()> &print)
{
    try {
        print();
    } catch (const platform::Error &e) {
        tell(kMsgEntrySavedNotPrinted, {Variant(number), Variant(errorText(e))});
        CoreLogWrite(QStringLiteral("Income document ") + number + QStringLiteral(" saved, print failed: ") + errorText(e));
    }
}

// Tests from the boxes to the lines to the choices and stops at the first group that fails; an
// entry that passes has no messages. Empty required boxes are the exception to stopping early: all
// of them are gathered, so they can be marked red together.
EntryCheck IncomeExpenseCheck(const QList<EntryBox> &boxes, const QString &workDatabase, const Variant &typeId,
                              const Variant &paymentSource)
{
    EntryCheck c;
    for (int i = 0; i < boxes.size(); ++i) {
        const EntryBox &b = boxes.at(i);
        // A disabled box is not demanded, since the user could not fill it.
        if (b.mandatory && b.enabled && b.text.trimmed().isEmpty())
            c.redBoxes.append(i);
    }
    if (!c.redBoxes.isEmpty()) {
        c.messages = {kMsgEntryRequiredEmpty};
        return c;
    }
    if (!TextIsDigits(boxes.value(kBoxNumber).text.trimmed(), true)) {
        c.messages = {kMsgEntryNumberNotDigits};
        return c;
    }
    if (!AfmIsValid(boxes.value(kBoxAfm).text.trimmed(), true)) {
        c.redBoxes = {kBoxAfm};
        c.messages = {kMsgEntryAfmInvalid};
        return c;
    }
    // Opened after the box tests, so the work file is read just for entries whose boxes are in
    // order.
    Database work = Database::open(workDatabase);
    const QList<WorkCashLine> lines = workCashLines(work);
    // A document needs at least one cash line, while withheld taxes may be absent: their loop
    // below simply finds nothing.
    if (lines.isEmpty()) {
        c.messages = {kMsgEntryNoLines, kMsgEntryNoLinesHint};
        return c;
    }
    for (const WorkCashLine &l : lines)
        if (l.aitia.trimmed().isEmpty()) {
            c.messages = {kMsgEntryLineWithoutReason};
            return c;
        }
    for (const WorkWithholding &w : workWithholdings(work))
        if (w.description.trimmed().isEmpty()) {
            c.messages = {kMsgEntryWithholdingWithoutKind};
            return c;
        }
    // For both choices 0 means the same as blank. When both are missing, the type is named first
    // and the payment source on the next try.
    if (blank(typeId) || typeId.toDouble() == 0)
        c.messages = {kMsgEntryNoType};
    else if (blank(paymentSource) || paymentSource.toDouble() == 0)
        c.messages = {kMsgEntryNoPaymentSource};
    return c;
}

// Four conditions must hold: a sender, a stored document, a type that is sent, and sending
// switched on for that side. An expense with income sending on and expense sending off gives
// false.
bool DocumentMustBeSent(qint64 documentId, const IncomeExpenseSave &in)
{
    return in.senderPresent && documentId != 0 && in.typeToBeSent &&
           (in.expense ? in.expensesSendingActive : in.incomeSendingActive);
}

qint64 IncomeExpenseDocumentSave(const IncomeExpenseSave &in, const std::function<void()> &nextDocument)
{
    const WorkingState &s = State();
    QList<WorkCashLine> work;
    // The block closes the work file before the money write begins; from here on the save works
    // from the two lists in memory.
    QList<WorkWithholding> withholdings;
    {
        Database db = Database::open(in.workDatabase);
        work = workCashLines(db);
        withholdings = workWithholdings(db);
    }
    // Expenses are not printed, even with the print box ticked.
    const bool printed = in.printBox && !in.expense;
    // These three are filled by the writer but live out here, because the steps after the commit,
    // the error message and the return value read them once the writer has ended.
    qint64 id = 0;
    DocumentNumber number;
    QString typeCode;
    const bool committed = EntryMoneyWriteRun(
        kMsgEntryNotSaved, [&] { return number.full(); }, nextDocument,
        [&](MoneyWrite &mw, const std::function<void()> &next) {
            Database &db = mw.db();
            // A type with a counter needs its code for the numbering. No row or an empty code
            // refuses the save before anything is numbered; a type without a counter leaves the
            // code empty.
            if (in.typeHasCounter) {
                typeCode = textOf(firstValue(db, QStringLiteral("SELECT InvoiceCode FROM MDInvoiseTypes WHERE InvoiceTypeID = ?"),
                                             {in.typeId}))
                               .trimmed();
                if (typeCode.isEmpty())
                    throw MoneyRefusal(kMsgEntryTypeMissing, {in.typeId});
            }
            NumberingRequest numbering;
            numbering.typeCode = typeCode;
            numbering.typeHasCounter = in.typeHasCounter;
            // Printing alone is not enough: a printed document whose type has no counter is passed
            // on as not printed for the numbering, though it is still printed after the commit.
            numbering.printed = printed && in.typeHasCounter;
            numbering.typedNumber = boxText(in, kBoxNumber);
            numbering.typedSeries = boxText(in, kBoxSeries);
            numbering.expense = in.expense;
            // Taken through the same money write that stores the document, and before it, because
            // the document carries the number.
            number = DocumentNumberTake(mw, numbering);

            QList<CashLine> lines;
            for (const WorkCashLine &l : work) {
                CashLine c;
                c.account = l.account;
                // The stored line gets the description alone, with the code kept in its own field;
                // the printed line further down gets the whole list text.
                c.reason = reasonOf(l.aitia);
                if (in.onCredit)
                    c.comment = creditComment(l.amount);
                c.amount = l.amount;
                c.vatRate = l.vatRate;
                c.vat = l.vat;
                c.vatTypeId = l.vatTypeId;
                lines.append(c);
            }
            // The sum goes into the document as its tax and later onto the print, while the single
            // taxes are written as rows of their own.
            Money withheld;
            for (const WorkWithholding &k : withholdings)
                withheld += k.amount;

            MoneyDocument d;
            d.number = number;
            // The opposite of printed, so each expense is marked as handwritten.
            d.handwritten = !printed;
            d.date = in.date;
            d.savedAt = platform::os::now();
            d.name = boxText(in, 1);
            d.address = boxText(in, 5);
            d.afm = boxText(in, kBoxAfm);
            d.schoolId = s.CurrentSchoolID;
            d.onCredit = in.onCredit;
            d.creditDocument = in.creditNumber;
            d.paymentSource = in.paymentSource;
            d.comments = in.paymentSourceText;
            d.userId = s.CurrentUserID;
            d.userName = s.CurrentUserName;
            d.typeId = in.typeId;
            d.tax = withheld;
            d.expense = in.expense;
            // The id is given to the row being written, so it is never 0 here.
            d.toBeSent = DocumentMustBeSent(1, in);
            // The document is written before its withheld taxes because their rows need its id in
            // O_APOD_ID.
            id = DocumentWrite(mw, d, lines);
            for (const WorkWithholding &k : withholdings)
                mw.insert(QStringLiteral("O_KRATHS"), {{QStringLiteral("O_APOD_ID"), Variant(id)},
                                                       {QStringLiteral("TaxTypeDescr"), Variant(k.description)},
                                                       {QStringLiteral("TaxTypeID"), k.kindId},
                                                       {QStringLiteral("UnderLyingValue"), Variant(k.underlying)},
                                                       {QStringLiteral("TaxAmount"), Variant(k.amount)}});

            // These steps run after the writer has returned, so its locals withheld and next are
            // captured by copy; a reference would point to variables that no longer exist. The
            // rest belongs to the outer function, which is still running, and may be captured by
            // reference.
            mw.afterCommit([&, withheld, next] {
                if (printed) {
                    IncomeExpenseInput text;
                    text.number = number.full();
                    text.total = in.totalText;
                    text.documentId = id;
                    text.typeCode = typeCode;
                    text.payerName = boxText(in, 1);
                    text.address = boxText(in, 5);
                    text.afm = boxText(in, kBoxAfm);
                    text.doy = boxText(in, 0);
                    text.date = in.date;
                    for (const WorkCashLine &l : work)
                        text.lines.append({l.aitia, l.amount, l.vatRate, l.net});
                    text.withheld = withheld;
                    EntryPrintAfterCommit(number.full(), [&] { IncomeExpenseDocumentPrint(text); });
                }
                UserActionLog(QStringLiteral("Income-Expence registered"), QStringLiteral("O_APOD WHERE ID=") + QString::number(id),
                              true, State().BranchDBPath);
                // Called before the sending, so the window is already on the next document while
                // this one is sent, and an error in the sending does not call it again.
                next();
                // Asked again with the real id, by the same rule that set toBeSent on the row, so
                // the stored mark and the sending agree.
                if (DocumentMustBeSent(id, in))
                    MyDataInvoiceSend(in.expense ? kMyDataExpense : kMyDataIncome, qint32(id), false);
            });
        });
    // 0 tells the caller that nothing was saved. When a step after the commit fails, the id is
    // still returned, because the document exists.
    return committed ? id : 0;
}

}  // namespace varto
