/*
 * Turns each line of a write-off file into a recorded import row and a new amount on its charge.
 * RefundImportKind hands the import frame its texts, layout and callbacks: DataLIneFixFormat
 * converts a raw line, RefundLineRefusal turns away one with the wrong item count,
 * RefundLineChecker looks for errors and RefundLinePost stores what passed. The checker just reads
 * the branch database; the changes to it are made in RefundLinePost, inside one ImportLineWrite.
 * The position of an item ties these together: the checker's case numbers, the order of
 * RefundImportColumns and the indexes used when posting must change as one.
 */
#include "payments/refund_import.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "payments/collection_posting.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"

#include <QStringList>

namespace varto {

using platform::Error;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

constexpr int kItems = 11;

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The padded "MORefundsImports ID: " text of the row.
QString rowText(qint64 id)
{
    // ID 42 makes 23 characters and gets seven dots; a text already longer than 30 is kept whole,
    // since leftJustified does not cut by default.
    return (QStringLiteral("MORefundsImports ID: ") + QString::number(id)).leftJustified(30, QLatin1Char('.'));
}

bool isDate(const QString &text)
{
    const std::optional<QDateTime> d = platform::parseDate(text);
    return d && d->date().isValid();
}

// Holds its three queries prepared for as long as it lives, so checking many lines does not
// prepare them again. The branch database must outlive the checker.
class RefundLineChecker final : public ImportLineChecker {
public:
    explicit RefundLineChecker(Database &branch)
        : sent_(branch, QStringLiteral("SELECT 1 FROM MoneyOrders WHERE M_DEBT_ID = ?")),
          charge_(branch, QStringLiteral("SELECT coalesce(DISCOUNT, 0) FROM M_DEBTS WHERE M_DEBT_ID = ?")),
          seen_(branch, QStringLiteral("SELECT 1 FROM MORefundsImports WHERE GenesisID = ?"))
    {}

    // Walks the items in order and gathers the errors in one text; an empty result means that the
    // line may be posted. The raw line, the first argument, is not used.
    QString errors(const QString &, const QString &converted) override
    {
        const QStringList items = ImportLineItems(converted);
        QString errors;
        std::optional<qint32> genesis;
        for (int i = 0; i < kItems; ++i) {
            // QStringList::value gives an empty string past the end, so a line that is too short
            // is reported as a blank field instead of reading out of range.
            const QString v = TextTrim(items.value(i));
            // The first blank item ends the check and its message replaces the errors gathered so
            // far. A blank third item gives "3ο πεδίο κενό".
            if (v.isEmpty())
                return QString::number(i + 1) + fromUtf8("ο πεδίο κενό");
            switch (i + 1) {
            case 5:
                if (!TextIsDecimal(v))
                    errors += fromUtf8("-Αρχικό ποσό Χρέωσης δεν είναιαριθμός");
                else if (errors.isEmpty() && Money::fromText(v).value_or(Money()) < Money::fromRaw(10))
                    errors += fromUtf8("-Αρχικό ποσό Χρέωσης < 0.001");
                break;
            case 6:
                if (!isDate(v))
                    errors += fromUtf8("-Ημερομηνία Λήξης όχι ημ/νία");
                break;
            case 8:
                if (!TextIsDecimal(v))
                    errors += fromUtf8("-Ποσό Διαγραφής δεν είναι αριθμός");
                break;
            case 9:
                if (!TextIsDecimal(v))
                    errors += fromUtf8("-Υπόλοιπο δεν είναι αριθμός");
                break;
            case 10:
                errors += chargeErrors(v, errors.isEmpty());
                break;
            case 11:
                // An item 11 that is no key leaves genesis empty but also adds an error, and that
                // error keeps the lookup after the loop from reading the empty optional.
                genesis = ImportChargeKey(v);
                if (!genesis)
                    errors += fromUtf8("-Κωδικός Genesis δεν είναι αριθμός");
                break;
            default:
                break;
            }
        }
        // Looked up last, and just for a line without errors. Rows that RefundLinePost stored as
        // rejected are in the same table, so their keys count as used as well.
        if (errors.isEmpty() && seen_.exists({Variant(*genesis)}))
            errors = fromUtf8(" - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί: ") + QString::number(*genesis);
        return errors;
    }

private:
    // Item 10: a charge key of digits only, sent in a roll and still a charge whose discount
    // leaves something to owe; the lookups only while the line has no error yet.
    QString chargeErrors(const QString &v, bool lookUp)
    {
        // The key is parsed even when lookUp is false, so a malformed code is reported beside
        // earlier errors; just the database reads are skipped.
        const std::optional<qint32> key = ImportChargeKey(v);
        if (!key)
            return fromUtf8("-Αρχικός κωδικός Varto δεν είναι αριθμός");
        if (!lookUp)
            return QString();
        QString errors;
        if (!sent_.exists({Variant(*key)}))
            errors += fromUtf8("-Αρχικός κωδικός Varto δεν υπάρχει σε ΧΚ");
        // A missing discount is read as 0 by the query's coalesce, so no rows here means that the
        // charge itself does not exist. Discounts from 100 percent up are reported now because
        // WriteOffChargeAmount would throw on them while posting.
        const QList<QList<Variant>> rows = charge_.rows({Variant(*key)});
        if (rows.isEmpty())
            errors += fromUtf8("-Αρχικός κωδικός Varto δεν υπάρχει στο M_DEBTS");
        else if (const double discount = rows.first().value(0).toDouble(); discount >= 100)
            errors += QLatin1Char('-') + GetMessage(1152, {Variant(*key), Variant(discount)});
        return errors;
    }

    PreparedQuery sent_, charge_, seen_;
};

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

// The kind is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const ImportKind &RefundImportKind()
{
    static const ImportKind kind = [] {
        ImportKind k;
        k.windowName = "frmO_Refund";
        k.caption = fromUtf8("Διαγραφές χρεώσεων");
        k.dropCaption = fromUtf8("Σύρετε και αφήστε το αρχείο διαγραφών εδώ");
        k.undoProcedure = fromUtf8("Εισαγωγή Διαγραφών χρεώσεων - frmO_Refund");
        k.actionTitle = fromUtf8("Εισαγωγή αρχείου διαγραφών");
        k.finishedText = fromUtf8("Η εισαγωγή διαγραφών τελείωσε. Σύρετε ένα άλλο αρχείο ή πατήστε έξοδο για να "
                                  "επιστρέψετε");
        k.fileRow = [](const QString &source, const QString &copy, const QString &user, const QDateTime &time) {
            return GetSQL(209, {source, copy, user, Variant(time)});
        };
        k.columns = kItems;
        k.headerTabDropped = true;
        k.errorsTable = QStringLiteral("MORefundImportErrors");
        // Taking the names from RefundImportColumns keeps the fields of the errors table in item
        // order; a column added there appears here without another change.
        for (const ImportColumn &c : RefundImportColumns())
            k.errorFields << QString::fromLatin1(c.name);
        k.errorsImportField = QStringLiteral("MORefundFilesImportID");
        k.errorItemWidth = 250;
        k.errorReasonWidth = 250;
        // One width for each of the eleven items, in item order.
        k.displayWidths = {10, 1, 7, 10, 6, 10, 5, 5, 5, 5, 5};
        k.displayGap = QStringLiteral(" ");
        k.successFile = false;
        // Read through a lambda at each call, because the kind is built once and a path stored in
        // it would not follow a later change of the working state.
        k.folder = [] { return State().RefundImportsFolderPath; };
        k.convert = [](const QString &line) {
            // DataLIneFixFormat rewrites its argument, so it gets a copy and the frame's raw line
            // stays as it was.
            QString converted = line;
            return DataLIneFixFormat(converted);
        };
        k.checker = [](Database &branch) { return RefundLineCheckerCreate(branch); };
        k.lineRefusal = [](const QString &converted, long n) { return RefundLineRefusal(converted, n); };
        k.post = [](ImportRunState &state, const QString &converted) { RefundLinePost(state, converted); };
        return k;
    }();
    return kind;
}

// Gives the converted form twice, as the result and in the argument.
QString DataLIneFixFormat(QString &line)
{
    QString s = TextTrim(line);
    // A single trailing TAB goes, since it would otherwise become a separator with an empty item
    // after it; a second one would stay and count.
    if (s.endsWith(QLatin1Char('\t')))
        s.chop(1);
    // Old semicolons must become spaces before the TABs become semicolons; the other way round the
    // new separators would be wiped out. "12, TAB, A;B" ends as "12;A B".
    s.replace(QLatin1Char(';'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(';'));
    line = s;
    return s;
}

QString RefundLineRefusal(const QString &converted, long lineNumber)
{
    // The count must match exactly: ten items are refused, and so are twelve.
    if (ImportLineItems(converted).size() == kItems)
        return QString();
    return fromUtf8("Η γραμμή δεν έχει 11 πεδία και δεν θα περιληφθεί: ") + QString::number(lineNumber);
}

std::unique_ptr<ImportLineChecker> RefundLineCheckerCreate(Database &branch)
{
    return std::make_unique<RefundLineChecker>(branch);
}

const QList<ImportColumn> &RefundImportColumns()
{
    // The order is the item order of the file. RefundLinePost reads the stored Balance by its
    // place, index 8, so a field inserted before it would shift the amount used for the charge.
    static const QList<ImportColumn> columns{
        {"Item01", ImportItemType::Text, 255},        {"Item02", ImportItemType::Text, 255},
        {"Item03", ImportItemType::Text, 255},        {"Item04", ImportItemType::Text, 255},
        {"InitialAmount", ImportItemType::Amount},    {"ExpiryDate", ImportItemType::Date},
        {"Item07", ImportItemType::Text, 255},        {"WriteOffAmount", ImportItemType::Amount},
        {"Balance", ImportItemType::Amount},          {"InitialCode", ImportItemType::Whole},
        {"GenesisID", ImportItemType::Whole}};
    return columns;
}

// Works back from what should remain to the gross charge. With 30 paid, a balance of 60 and a
// discount of 10 percent the result is 100: less 10 percent it is 90, and less the 30 paid it is
// 60.
Money WriteOffChargeAmount(Money paid, Money balance, Money discountPercent)
{
    // In ten-thousandths p and d: (p / 10^4) * 100 / (100 - d / 10^4) units are p * 10^4 / (10^6 - d) cents.
    constexpr qint64 kHundredPercent = 100 * Money::kScale;
    // Raw 10 percent is 100000, which leaves a divisor of 900000. The wide type holds the product
    // of the raw sum and the scale below, which could outgrow 64 bits.
    const __int128 divisor = __int128(kHundredPercent) - discountPercent.raw();
    if (divisor <= 0)
        throw Error(Error::DivisionByZero, QStringLiteral("Division by zero"), QStringLiteral("WriteOffChargeAmount"));
    // For the same example the division is 900000 * 10000 / 900000 = 10000 cents. An exact half
    // goes to the even cent: 0.5 gives 0 and 1.5 gives 2.
    return Money::fromCents(platform::divRoundHalfEven(__int128((paid + balance).raw()) * Money::kScale, divisor));
}

// Does its database work in the lambda given to ImportLineWrite and gathers the texts for the
// errors file in entries, which are written out afterwards.
void RefundLinePost(ImportRunState &state, const QString &converted)
{
    const QString errorsFile = state.errorsFilePath;
    const long n = state.lineNumber;
    const qint64 importId = state.importId;
    const QStringList items = ImportLineItems(converted);
    QStringList entries;
    const bool written = ImportLineWrite(errorsFile, converted, n, [&](MoneyWrite &w) {
        // Emptied at the start, so that a repeated run of the lambda would not report the same
        // line twice.
        entries.clear();
        QStringList failures;
        QList<std::pair<QString, Variant>> row = ImportItemsStore(items, RefundImportColumns(), failures);
        // Appended after the item fields, which keeps the item indexes of the row unchanged.
        row += {{QStringLiteral("SourceFileLineText"), Variant(converted.left(255))},
                {QStringLiteral("MORefundFilesImportID"), Variant(importId)},
                {QStringLiteral("SourceFileLineNUmber"), Variant(qint64(n))}};
        // An item that could not be stored marks the row as rejected. The row has room for one
        // reason, the last; the errors file gets each of them.
        if (!failures.isEmpty())
            row += {{QStringLiteral("LineError"), Variant(true)},
                    {QStringLiteral("Rejected"), Variant(true)},
                    {QStringLiteral("LineErrorDescr"), Variant(failures.last().left(255))}};
        const qint64 id = w.insert(QStringLiteral("MORefundsImports"), row);
        const std::optional<qint32> key = ImportChargeKey(items.value(9));
        // An unreadable key is bound as null, and a comparison with null matches no row, so that
        // case ends up at eof like an unknown charge.
        Recordset charge = w.db().openRecordset(
            QStringLiteral("SELECT AGM, DISCOUNT, PISTVSH, AR_APOD FROM M_DEBTS WHERE M_DEBT_ID = ?"),
            RecordsetType::Snapshot, {key ? Variant(*key) : Variant::null()});
        // A rejected line keeps its import row but leaves the charge untouched.
        if (!failures.isEmpty()) {
            for (const QString &failure : failures)
                entries << (QStringLiteral("Line ") + QString::number(n)).leftJustified(10, QLatin1Char('.')) + converted +
                               QStringLiteral("\r\n") + failure;
            const QString student = charge.eof() ? QString() : QString::number(qint64(charge.value(QStringLiteral("AGM")).toDouble()));
            entries << student + QLatin1Char(' ') + rowText(id) + converted + fromUtf8("Απορρίπτεται η καταχώρηση");
        } else if (charge.eof()) {
            entries << fromUtf8("Αρχικός κωδικός Varto :") + items.value(9) + fromUtf8(" δεν υπάρχει στο M_DEBTS ") +
                           rowText(id) + converted;
        } else {
            const Money discount = Money::fromDouble(charge.value(QStringLiteral("DISCOUNT")).toDouble());
            // The balance is the typed value prepared for the import row, not the text of the
            // item, so the row and the charge rest on the same figure.
            const Money amount = WriteOffChargeAmount(MoneyOf(charge.value(QStringLiteral("PISTVSH"))),
                                                      MoneyOf(row.at(8).second), discount);
            // The key goes in front with its "Δγ" mark: key 7001 is put before the existing
            // numbers as "Δγ7001".
            const QString numbers = ChargeDocumentListPrepend(
                textOf(charge.value(QStringLiteral("AR_APOD"))),
                QStringLiteral("Δγ") + QString::number(ImportChargeKey(items.value(10)).value_or(0)));
            charge.close();
            // The key has a value here, because a null one finds no charge and takes the branch
            // above.
            w.execute(QStringLiteral("UPDATE M_DEBTS SET AR_APOD = ?, XREVSH = ?, USER = ? WHERE M_DEBT_ID = ?"),
                      {Variant(numbers), Variant(amount), Variant(QStringLiteral("%SYSTEM%")), Variant(*key)});
        }
    });
    // Entries reach the errors file just when the write went through, so they do not name a row ID
    // that was rolled back.
    if (written)
        for (const QString &entry : entries)
            ImportErrorReport(errorsFile, entry, false);
}

}  // namespace varto
