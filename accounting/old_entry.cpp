/*
 * Saves a single-line income or expense document and builds the text of its printed receipt.
 * OldEntryDocumentSave runs the checks first, then inside one money write takes the number, splits
 * it into series and digits, and inserts the document row followed by its cash line. Printing, the
 * user action and the clearing step are queued to run after the commit, so none of them can undo
 * the stored rows. The amount travels as the typed text and is parsed by OldEntryAmountOf in the
 * check, the save and the receipt alike, which keeps the three in agreement.
 */
#include "accounting/old_entry.h"

#include "accounting/income_expense_save.h"
#include "core/core_log_hook.h"
#include "core/invoice_print.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/amount_words.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "payments/payments.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <algorithm>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// Latin and Greek capitals are both listed because look-alikes such as Latin A and Greek Α are
// different characters.
const QString kSeriesCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ.-#");
const QString kDigits = QStringLiteral("0123456789");

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The number a setting or a field holds; nothing for Null, Empty, "%ERROR%" or a text that is none.
std::optional<double> numberOf(const Variant &v)
{
    if (v.isNumeric())
        return v.toDouble();
    return (v.isString() && !IsErrorValue(v)) ? platform::parseNumber(v.toString()) : std::nullopt;
}

// A text field of the current school's row inside the write: Null and a missing row give "".
QString schoolText(MoneyWrite &w, const QString &field)
{
    // The school ID is bound as a parameter, but the field name is joined into the SQL, so callers
    // must pass fixed column names and no operator input.
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM SCHOOLS WHERE SCHOOL_ID = ?"),
                                        RecordsetType::ForwardOnly, {Variant(State().CurrentSchoolID)});
    const Variant v = rs.eof() ? Variant::null() : rs.field(0).value();
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
}

// The document's number inside the write: a computer-printed income takes the school's series
// and the next value of the receipt counter, a handwritten income the school's handwritten series
// and the typed number, an expense the typed number alone.
QString numberTake(MoneyWrite &w, const OldEntryInput &in)
{
    // Tested before the printed flag: an expense never moves the receipt counter, even when that
    // flag is set.
    if (in.expense)
        return in.typedNumber;
    if (in.printed) {
        const QString series = schoolText(w, QStringLiteral("APOD_PREFIX"));
        w.step(QStringLiteral("Increase_Counter AR_APOD"));
        // The counter is raised through the write's own database handle, so a save that fails
        // later also gives the value back. A series "A" and a counter value of 57 make "A57".
        return series + QString::number(Increase_Counter(QStringLiteral("AR_APOD"), w.db()));
    }
    return schoolText(w, QStringLiteral("XAPOD_PREFIX")) + in.typedNumber;
}

// A handwritten income number that a valid income document of the same series carries already.
void refuseTakenNumber(MoneyWrite &w, const OldEntryNumber &n)
{
    // The coalesce calls count a Null flag as not set; without them NOT Null would be Null and the
    // document would be left out of the count. The school is not part of the condition, so schools
    // sharing a series also share its numbers.
    Recordset rs = w.db().openRecordset(QStringLiteral("SELECT count(*) FROM O_APOD WHERE Seira = ? AND Arithmos = ? AND "
                                                       "NOT coalesce(CANCELED, 0) AND NOT coalesce(DELETED, 0) AND "
                                                       "NOT coalesce(EXPENSE, 0)"),
                                        RecordsetType::ForwardOnly, {Variant(n.series), Variant(n.digits)});
    // A count query returns one row even when nothing matches, so no end-of-data test is needed.
    // The throw leaves the writer before any row is inserted.
    if (rs.field(0).value().toInt() > 0)
        throw MoneyRefusal(kMsgTypedNumberTaken, {Variant(n.digits), Variant(n.series)});
}

void tell(long message, const QList<Variant> &params = {})
{
    platform::ui::messageBox(GetMessage(message, params), platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
}

}  // namespace

bool OldEntryAmountTextAllowed(const QString &text)
{
    // Only digits and one comma pass, so a minus sign or a point is refused. A lone comma passes
    // here and is turned down by OldEntryAmountOf, which also wants a digit.
    return TextOnlyOfChars(QStringLiteral("1234567890,"), text) && text.count(QLatin1Char(',')) <= 1;
}

std::optional<Money> OldEntryAmountOf(const QString &text)
{
    if (!OldEntryAmountTextAllowed(text) || !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    QString digits = text;
    // A comma at either end gets a zero beside it before parsing: ",5" becomes "0,5" and "12,"
    // becomes "12,0".
    if (digits.startsWith(QLatin1Char(',')))
        digits.prepend(QLatin1Char('0'));
    if (digits.endsWith(QLatin1Char(',')))
        digits.append(QLatin1Char('0'));
    const std::optional<Money> amount = Money::fromText(digits);
    // The test is on the rounded amount: "0,001" is above zero but rounds to 0,00, and would
    // otherwise be stored as an empty payment.
    if (!amount || amount->rounded(2) <= Money())
        return std::nullopt;
    return amount->rounded(2);
}

// Splits a full number into the parts stored beside it and used by the duplicate check: "AB-12"
// gives the series "AB-" and the digits "12". Each part is cut to its own length, 20 for the full
// number and 10 for the other two.
OldEntryNumber OldEntryNumberParts(const QString &number)
{
    OldEntryNumber n;
    n.full = TextUpper(number).left(20);
    QString text = number, series = kSeriesCharacters, digits = kDigits;
    n.series = TextKeepChars(text, series, false).left(10);
    // Set again because the helper gets a changeable variable; the digits must be picked from the
    // whole number and not from what the first call may have left.
    text = number;
    n.digits = TextKeepChars(text, digits, false).left(10);
    return n;
}

// Gives the message of the first check that fails, or 0 when the entry may be saved. The date,
// name and reason are not checked here.
long OldEntryCheck(const OldEntryInput &in)
{
    if (in.account.trimmed().isEmpty())
        return kMsgOldEntryNoAccount;
    if (!OldEntryAmountOf(in.amountText))
        return kMsgOldEntryAmountWrong;
    if (in.paymentSource.isNull() || in.paymentSource.isEmpty())
        return kMsgEntryNoPaymentSource;
    return 0;
}

qint64 OldEntryDocumentSave(const OldEntryInput &in, const std::function<void()> &cleared)
{
    if (const long refusal = OldEntryCheck(in)) {
        tell(refusal);
        return 0;
    }
    const WorkingState &s = State();
    // Taking the value without a test relies on the check above having parsed the same text.
    const Money amount = *OldEntryAmountOf(in.amountText);
    // An expense counts as not printed whatever the flag says, which also sets its SCRIPT field to
    // true.
    const bool printed = in.printed && !in.expense;
    qint64 id = 0;
    OldEntryNumber number;
    const bool committed = EntryMoneyWriteRun(
        kMsgOldEntryNotSaved, [&] { return number.full; }, cleared,
        [&](MoneyWrite &mw, const std::function<void()> &next) {
            // The number is taken and checked before the first insert. It is kept outside the
            // writer because the steps after the commit and the message about a failed step need
            // it too.
            number = OldEntryNumberParts(numberTake(mw, in));
            if (!in.expense && !printed)
                refuseTakenNumber(mw, number);
            const QDateTime now = platform::os::now();
            // TIME carries the time of day on 30 December 1899, the zero date of Access, so that
            // it reads as a time alone. An invalid date is stored as Null.
            QList<std::pair<QString, Variant>> document{
                {QStringLiteral("SCRIPT"), Variant(!printed)},
                {QStringLiteral("EXPENSE"), Variant(in.expense)},
                {QStringLiteral("AR_APOD"), Variant(number.full)},
                {QStringLiteral("Seira"), Variant(number.series)},
                {QStringLiteral("Arithmos"), Variant(number.digits)},
                {QStringLiteral("DATE"), in.date.isValid() ? Variant(QDateTime(in.date, QTime(0, 0))) : Variant::null()},
                {QStringLiteral("TIME"), Variant(QDateTime(QDate(1899, 12, 30), now.time()))},
                {QStringLiteral("NAME"), Variant(in.name.left(40))},
                {QStringLiteral("AGM"), Variant(0)},
                {QStringLiteral("AMMOUNT"), Variant(amount)},
                {QStringLiteral("AFM"), Variant(in.afm.left(50))},
                {QStringLiteral("Address"), Variant(in.address)},
                {QStringLiteral("SCHOOL_ID"), Variant(s.CurrentSchoolID)},
                {QStringLiteral("TIMEMARK"), Variant(now)},
            };
            // On credit the document holds the amount in both AMMOUNT and C_AMMOUNT, unlike the
            // cash line below, which fills only one of them.
            if (in.onCredit)
                document << std::pair{QStringLiteral("CREDITCARD"), Variant(in.creditNumber)}
                         << std::pair{QStringLiteral("ONCREDIT"), Variant(true)}
                         << std::pair{QStringLiteral("C_AMMOUNT"), Variant(amount)};
            document << std::pair{QStringLiteral("PaymentSource"), in.paymentSource}
                     << std::pair{QStringLiteral("Comments"), Variant(in.paymentSourceText.left(255))}
                     << std::pair{QStringLiteral("USER_ID"), Variant(s.CurrentUserID)}
                     << std::pair{QStringLiteral("USER_NAME"), Variant(s.CurrentUserName)};
            // The cash line needs this ID, so the document row has to go in first.
            id = mw.insert(QStringLiteral("O_APOD"), document);

            QString comment;
            if (in.onCredit) {
                comment = QStringLiteral("-") + PlainNumberText(amount.toDouble());
                comment = TextSqueezeSpaces(comment, 10);
            }
            // The amount goes to one side only: a 50,00 payment on credit writes AMMOUNT 0 and
            // C_AMMOUNT 50, any other writes 50 and 0.
            QList<std::pair<QString, Variant>> line{
                {QStringLiteral("M_DEBT_ID"), Variant(0)},
                {QStringLiteral("O_APOD_ID"), Variant(id)},
                {QStringLiteral("ACCOUNT_NO"), Variant(in.account.left(11))},
                {QStringLiteral("AITIA"), Variant(in.reason.left(60))},
                {QStringLiteral("AMMOUNT"), Variant(in.onCredit ? Money() : amount)},
                {QStringLiteral("C_AMMOUNT"), Variant(in.onCredit ? amount : Money())},
                {QStringLiteral("COMMENT"), Variant(comment)},
            };
            if (in.onCredit)
                line << std::pair{QStringLiteral("ONCREDIT"), Variant(true)};
            mw.insert(QStringLiteral("O_TAMEIO"), line);

            // Variables captured by reference here must belong to OldEntryDocumentSave, which is
            // still running when the step is called. Locals of the writer, such as the document
            // list, are gone by then, and next is copied for that reason.
            mw.afterCommit([&, next] {
                if (printed)
                    EntryPrintAfterCommit(number.full, [&] {
                        OldEntryDocumentPrint({number.full, in.amountText, id, in.name, in.reason, in.afm, in.address,
                                               in.date});
                    });
                UserActionLog(QStringLiteral("Income-Expence registered"), QStringLiteral("O_APOD WHERE ID=") + QString::number(id),
                              true, State().BranchDBPath);
                // Kept last, since it moves the window on to its next document.
                next();
            });
        });
    // The ID may already be set when a later insert fails, so it is handed out only after a
    // commit.
    return committed ? id : 0;
}

// ---- the printed receipt ----

QString OldEntryTextBuild(const OldEntryTextInput &in)
{
    // Fills the receipt template from the entry and the school's VAT rate. Fields this kind of
    // entry does not have are set to empty text, so that their placeholders do not stay on the
    // paper.
    const WorkingState &s = State();
    const Variant rateField = GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"),
                                       QStringLiteral("SCHOOL_ID=") + QString::number(s.CurrentSchoolID),
                                       QStringLiteral("VATRate"), false);
    // A rate that is missing or unreadable counts as 0 and does not stop the receipt, as the
    // document is already stored when the save prints it.
    const double rate = numberOf(rateField).value_or(0);
    DocumentTemplate t(InvoiceTemplateTextGet(QString()));
    Money amount = OldEntryAmountOf(in.amountText).value_or(Money());
    const Money vat = VatOfGrossAmount(amount, rate);
    const Money net = NetOfGrossAmount(amount, rate);

    QString euro;
    const std::optional<double> drachmas = numberOf(SettingGet(QStringLiteral("EuroEqDrx")));
    // The test for a rate above zero also guards the division. Without a usable rate only @EURO is
    // left empty and the log says so.
    if (drachmas && *drachmas > 0)
        euro = AmountColumnText(Money::fromDouble(amount.toDouble() / *drachmas).rounded(2), 10);
    else
        CoreLogWrite(QStringLiteral("Receipt ") + in.number + QStringLiteral(": the setting EuroEqDrx holds no rate; @EURO left empty"));

    t.header(QStringLiteral("@NUM"), in.number);
    t.header(QStringLiteral("@AGM"), QString());
    t.header(QStringLiteral("@FNAME"), QString());
    t.header(QStringLiteral("@LNAME"), in.name);
    t.header(QStringLiteral("@FATHERNAME"), QString());
    t.header(QStringLiteral("@TOWN"), QString());
    t.header(QStringLiteral("@ZCODE"), QString());
    t.header(QStringLiteral("@STREET"), in.address);
    t.header(QStringLiteral("@TOTAL"), AmountColumnText(amount, 10));
    // A copy is passed so that the amount used for the line further down cannot be changed by the
    // call.
    Money forWords = amount;
    t.header(QStringLiteral("@DR_IN_WORDS"), AmountInWordsGreek(forWords));
    t.header(QStringLiteral("@DATE"), platform::formatDate(in.date));
    t.header(QStringLiteral("@TIME"), platform::os::now().time().toString(QStringLiteral("HH:mm:ss")));
    t.header(QStringLiteral("@EURO"), euro);
    t.header(QStringLiteral("@AFM"), in.afm);
    t.header(QStringLiteral("@DOY"), QString());
    t.header(QStringLiteral("@TAXOBLIGED"), QString());
    t.header(QStringLiteral("@SCHOOLNAME"), QString());
    t.header(QStringLiteral("@VATRATE"), PlainNumberText(rate));
    t.header(QStringLiteral("@VATTOTAL"), PlainNumberText(vat.toDouble()));
    t.header(QStringLiteral("@WOVATTOTAL"), PlainNumberText(net.toDouble()));

    QString reason = in.reason;
    // The one line of the receipt; the columns without a value get blanks of fixed width, which
    // keeps the others in their places.
    t.line({{kReasonColumn, TextSqueezeSpaces(reason, 20)},
            {QStringLiteral("@AMMOUNT"), AmountColumnText(amount, 10)},
            {kLessonColumn, blanks(14)},
            {QStringLiteral("@DISC"), blanks(5)},
            {QStringLiteral("@VATR"), AmountColumnText(vat, 6)},
            {QStringLiteral("@WOVATR"), AmountColumnText(net, 6)}});
    t.linePlaceholdersBlank();
    return t.text();
}

void OldEntryDocumentPrint(const OldEntryTextInput &in)
{
    const QString text = OldEntryTextBuild(in);
    // The text record is made before the preview opens, as arguments are evaluated before the
    // call, and both get the same text.
    DocumentPreviewShow(text, DocumentTextRecord(text, in.documentId, 0));
}

}  // namespace varto
