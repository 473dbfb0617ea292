/*
 * Finds the supervisor's database on a removable drive and writes a temporary receipt into it
 * while paying charges in the branch database. TemporaryReceiptSave runs both sides in one
 * MoneyWrite with the second file attached: it takes the charges, settles the number, inserts the
 * document, then updates each charge and adds its line. The rows written are gathered as text
 * along the way for the user action. Logging and printing wait for the commit, so an error in them
 * must not be taken for a failed save.
 */
#include "payments/temporary_receipt.h"

#include "core/core_log_hook.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "payments/money_documents.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QStringList>

namespace varto {

using platform::db::RecordsetType;

namespace {

// The SQL texts below spell this name out as "sv.", so a change here must be made in them as well.
const QString kSchema = QStringLiteral("sv");
// Latin and Greek capitals are separate characters even where they look the same, so both
// alphabets are listed in full.
const QString kSeriesChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ.-#");

// Keeps the allowed characters in their order and stops adding at ten; the rest are dropped
// without notice.
QString keep(const QString &text, const QString &allowed)
{
    QString out;
    for (QChar c : text)
        if (allowed.contains(c) && out.size() < 10)
            out.append(c);
    return out;
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// A row as "field=value" pairs, for the user action's data.
QString rowText(const QList<std::pair<QString, Variant>> &fields)
{
    QStringList parts;
    for (const auto &[name, value] : fields)
        parts << name + QLatin1Char('=') + (value.isNull() ? QStringLiteral("Null") : value.toString());
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// Each step that finds nothing returns an empty path, so the caller has one test for whether a
// temporary receipt is possible.
QString SupervisorDatabaseFind()
{
    // A setting that cannot be read as yes or no counts as off.
    if (!platform::parseBool(SettingGet(QStringLiteral("ApodTemporaryEnable"))).value_or(false))
        return QString();
    // A data folder from before the setting keeps the label the drives were marked with.
    const Variant setting = SettingGet(QStringLiteral("ApodTemporaryVolumeLabel"));
    // The fallback is for an error value alone. A setting that exists but is blank stays blank and
    // ends the search at the next test.
    const QString label = IsErrorValue(setting) ? QStringLiteral("#KXPLMWRQT#") : textOf(setting).trimmed();
    if (label.isEmpty())
        return QString();
    const QString root = DriveLetterOfVolume(label, 1);
    if (root.isEmpty())
        return QString();
    const QString file = platform::os::joinPath(root, QStringLiteral("SuperVisor.mdb"));
    return FileExists(file) ? file : QString();
}

// Upper case comes first because the allowed set holds capitals alone: "ab-12" gives "AB-".
QString TemporarySeries(const QString &number)
{
    return keep(TextUpper(number), kSeriesChars);
}

// Leading zeros stay and other characters are skipped, so "A0012/5" gives "00125".
QString TemporaryDigits(const QString &number)
{
    return keep(number, QStringLiteral("0123456789"));
}

// An ID other than 0 means that the receipt is committed, even if the printing or logging after it
// failed. A caller may treat 0 as not saved.
qint64 TemporaryReceiptSave(const TemporaryReceipt &in, QString *failure)
{
    if (failure)
        failure->clear();
    const WorkingState &s = State();
    const QString user = s.CurrentUserName;
    // Declared outside the lambdas so that the callback after the commit and the catch block can
    // still read it.
    qint64 id = 0;
    MoneyWrite w;
    // Registered before run, because the statements inside it already name tables of the attached
    // database.
    w.alsoAttach(in.databasePath, kSchema);
    try {
        const MoneyWriteStatus status = w.run([&](MoneyWrite &mw) {
            platform::db::Database &db = mw.db();
            Money total;
            // Comes before the counter and the documents, so a charge that can no longer take its
            // amount stops the save early. The sum of the amounts comes back in total.
            const ChargeRows paid = PaidChargesTake(mw, in.rows, total);

            platform::db::Recordset school = db.openRecordset(
                QStringLiteral("SELECT VATRate FROM SCHOOLS WHERE SCHOOL_ID = ?"), RecordsetType::Snapshot,
                {Variant(s.CurrentSchoolID)});
            const Variant schoolRate = school.eof() ? Variant::null() : school.field(0).value();
            school.close();
            // No school row, a null rate and an empty rate all mean a VAT rate of 0.
            const double rate = schoolRate.isNull() || schoolRate.isEmpty() ? 0 : schoolRate.toDouble();

            // The number, by the supervisor's own counter.
            platform::db::Recordset c = db.openRecordset(
                QStringLiteral("SELECT AR_APOD, APOD_PREFIX, XAPOD_PREFIX FROM sv.SYSTEM_Counters"), RecordsetType::Snapshot);
            // Throwing leaves the lambda before anything is inserted, and the write ends without a
            // commit.
            if (c.eof())
                throw MoneyRefusal(kMsgSupervisorIncomplete, {Variant(QStringLiteral("γραμμή στον πίνακα SYSTEM_Counters"))});
            QString number;
            // A printed receipt takes the next number: a stored 41 with the prefix "T" gives
            // "T42", and 42 is written back. A null counter starts at 1. A handwritten one joins
            // the other prefix to the typed number and leaves the counter alone.
            if (in.printed) {
                const Variant last = c.field(0).value();
                const qint64 n = (last.isNull() || last.isEmpty() ? 0 : qint64(last.toDouble())) + 1;
                number = textOf(c.field(1).value()) + QString::number(n);
                c.close();
                mw.execute(QStringLiteral("UPDATE sv.SYSTEM_Counters SET AR_APOD = ?"), {Variant(n)});
            } else {
                number = textOf(c.field(2).value()) + in.typedNumber;
                c.close();
            }
            // The document keeps the number as it was formed; the series, the digits, the charges'
            // lists and the printed receipt use this form.
            const QString upper = TextUpper(number);

            const Money vat = VatOfGrossAmount(total, rate);
            // Found by subtraction rather than from the rate, so net and VAT add up to the total
            // with no cent lost to rounding.
            const Money net = total - vat;
            // Read once, so that TIME and TIMEMARK name the same moment.
            const QDateTime now = platform::os::now();
            // SCRIPT is true for a handwritten receipt. TIME carries the day 1899-12-30, the zero
            // day of Access dates, so that it stands for a time alone. A label for AGM that is not
            // a number is stored as 0.
            QList<std::pair<QString, Variant>> document{
                {QStringLiteral("AR_APOD"), Variant(number)},
                {QStringLiteral("Seira"), Variant(TemporarySeries(upper))},
                {QStringLiteral("Arithmos"), Variant(TemporaryDigits(upper))},
                {QStringLiteral("SCRIPT"), Variant(!in.printed)},
                {QStringLiteral("DATE"), Variant(QDateTime(in.date, QTime(0, 0)))},
                {QStringLiteral("TIME"), Variant(QDateTime(QDate(1899, 12, 30), now.time()))},
                {QStringLiteral("NAME"), Variant(in.nameLabel.left(40))},
                {QStringLiteral("Address"), Variant(in.addressLabel.left(50))},
                {QStringLiteral("AGM"), Variant(in.agmLabel.trimmed().toLongLong())},
                {QStringLiteral("AMMOUNT"), Variant(total)},
                {QStringLiteral("VATAmount"), Variant(vat)},
                {QStringLiteral("NetAmount"), Variant(net)},
                {QStringLiteral("SCHOOL_ID"), Variant(s.CurrentSchoolID)},
                {QStringLiteral("TIMEMARK"), Variant(now)}};
            // On credit the document holds the total both in AMMOUNT and in C_AMMOUNT; the lines
            // further down fill just one of the two.
            if (in.onCredit)
                document << std::pair{QStringLiteral("CREDITCARD"), Variant(in.creditNumber)}
                         << std::pair{QStringLiteral("ONCREDIT"), Variant(true)}
                         << std::pair{QStringLiteral("C_AMMOUNT"), Variant(total)};
            document << std::pair{QStringLiteral("PaymentSource"), in.paymentSource}
                     << std::pair{QStringLiteral("Comments"), Variant(in.paymentSourceText)}
                     << std::pair{QStringLiteral("USER_ID"), Variant(s.CurrentUserID)}
                     << std::pair{QStringLiteral("USER_NAME"), Variant(user)};
            // The document goes in before its lines because each line stores this ID in O_APOD_ID.
            id = mw.insert(QStringLiteral("sv.O_APOD"), document);

            QStringList data{QStringLiteral("SuperVisor.mdb O_APOD ID=") + QString::number(id) + QStringLiteral(": ") +
                             rowText(document)};
            for (const ChargeRow &r : paid) {
                // Read inside the transaction, so the old list and paid amount are the ones that
                // the update below builds on.
                platform::db::Recordset charge =
                    db.openRecordset(QStringLiteral("SELECT AR_APOD, PISTVSH, HMER_PLHR, USER FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                                     RecordsetType::Snapshot, {Variant(r.chargeId)});
                const QString before = textOf(charge.field(0).value());
                const Money paidBefore = MoneyOf(charge.field(1).value());
                charge.close();
                const QString numbers = ChargeDocumentListAppend(before, upper);
                // A credit receipt adds its number to the charge but leaves the paid amount and
                // HMER_PLHR as they are. Otherwise a charge with 20 paid that is given 30 goes to
                // 50.
                const Money paidAfter = in.onCredit ? paidBefore : paidBefore + r.given;
                if (in.onCredit)
                    mw.execute(QStringLiteral("UPDATE M_DEBTS SET USER = ?, AR_APOD = ? WHERE M_DEBT_ID = ?"),
                               {Variant(user.left(12)), Variant(numbers), Variant(r.chargeId)});
                else
                    mw.execute(QStringLiteral("UPDATE M_DEBTS SET PISTVSH = ?, USER = ?, HMER_PLHR = ?, AR_APOD = ? "
                                              "WHERE M_DEBT_ID = ?"),
                               {Variant(paidAfter), Variant(user.left(12)), Variant(QDateTime(in.date, QTime(0, 0))),
                                Variant(numbers), Variant(r.chargeId)});
                // Old and new values are noted side by side, which lets the user action show what
                // the receipt changed on each charge.
                data << QStringLiteral("M_DEBTS M_DEBT_ID=") + QString::number(r.chargeId) + QStringLiteral(": PISTVSH ") +
                            paidBefore.toSqlText() + QStringLiteral(" -> ") + paidAfter.toSqlText() +
                            QStringLiteral(", AR_APOD '") + before + QStringLiteral("' -> '") + numbers + QLatin1Char('\'');

                // Worked out from the amount of the line itself. Nothing here adjusts the lines to
                // the document's VAT, so their rounded sum need not equal it.
                const Money lineVat = VatOfGrossAmount(r.given, rate);
                // The amount stands in AMMOUNT for a paid line and in C_AMMOUNT for a credit line,
                // with zero in the other.
                QList<std::pair<QString, Variant>> line{
                    {QStringLiteral("M_DEBT_ID"), Variant(r.chargeId)},
                    {QStringLiteral("O_APOD_ID"), Variant(id)},
                    {QStringLiteral("COMMENT"), Variant(PaymentLineComment(r, in.onCredit))},
                    {QStringLiteral("ACCOUNT_NO"), Variant(r.account)},
                    {QStringLiteral("AITIA"), Variant(PaymentLineReason(r))},
                    {QStringLiteral("AMMOUNT"), Variant(in.onCredit ? Money() : r.given)},
                    {QStringLiteral("C_AMMOUNT"), Variant(in.onCredit ? r.given : Money())}};
                if (in.onCredit)
                    line << std::pair{QStringLiteral("ONCREDIT"), Variant(true)};
                line << std::pair{QStringLiteral("VATRate"), Variant(rate)}
                     << std::pair{QStringLiteral("VATAmount"), Variant(lineVat)}
                     << std::pair{QStringLiteral("NetAmount"), Variant(r.given - lineVat)};
                mw.insert(QStringLiteral("sv.O_TAMEIO"), line);
                data << QStringLiteral("SuperVisor.mdb O_TAMEIO: ") + rowText(line);
            }

            // The names listed are copied because they are locals of the transaction's lambda and
            // may be gone when this runs. The input and the ID are held by reference, so the
            // callback must run before TemporaryReceiptSave returns.
            mw.afterCommit([&, upper, total, vat, net, paid, data] {
                // A handwritten receipt already exists on paper, so it is logged and not printed.
                if (!in.printed) {
                    UserActionLog(QString::fromUtf8(kTemporaryReceiptAction), QString::fromLatin1(kNoQuery), false,
                                  State().BranchDBPath, data.join(QStringLiteral("\r\n")));
                    return;
                }
                // Tells whether the printing has already made the user action through log; if it
                // has not, the call after it does so and the receipt still leaves a record.
                bool logged = false;
                const auto log = [&](const QString &text) {
                    logged = true;
                    // A copy, so that adding the printed text leaves the gathered lines unchanged
                    // for a further call.
                    QStringList all = data;
                    if (!text.isEmpty())
                        all << text;
                    UserActionLog(QString::fromUtf8(kTemporaryReceiptAction), QString::fromLatin1(kNoQuery), false,
                                  State().BranchDBPath, all.join(QStringLiteral("\r\n")));
                };
                ReceiptInput receipt;
                receipt.number = upper;
                receipt.total = AmountBoxText(total);
                receipt.documentId = id;
                receipt.student = in.student;
                receipt.rows = paid;
                receipt.date = in.date;
                // Hands over the VAT, net and credit state computed above, together with the log
                // callback for the printed text.
                receipt.elsewhere = ReceiptInput::KeptElsewhere{vat, net, in.onCredit, log};
                SavedReceiptPrint(receipt);
                if (!logged)
                    log(QString());
            });
        });
        // A write that ended without a commit and without an exception gives its reason here.
        if (status != MoneyWriteStatus::Committed) {
            if (failure)
                *failure = MoneyWriteNotDoneText(w, status);
            return 0;
        }
    } catch (const platform::Error &e) {
        const QString what = QString::number(e.number()) + QLatin1Char(' ') + e.description();
        CoreLogWrite(QStringLiteral("TemporaryReceiptSave: ") + what);
        // An error after the commit comes from the logging or the print. The receipt exists by
        // then, and returning 0 would invite a second save and a second payment of the same
        // charges.
        if (w.committed())
            return id;
        platform::ui::messageBox(GetMessage(kMsgTemporaryFailed, {Variant(what)}), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
        if (failure)
            *failure = what;
        return 0;
    }
    return id;
}

}  // namespace varto
