/*
 * Keeps an entry's lines in a work file of their own and does the arithmetic on them.
 * WorkDatabaseCreate yields the path that DocumentTotalsRead takes later and WorkDatabaseDelete
 * removes at the end. Amounts are handled as Money, a decimal of four places, so sums carry no
 * binary fractions. The pick list statements join code and text with "§", and PickEntryCode takes
 * them apart again, so the mark must be the same in both.
 */
#include "accounting/income_expense.h"

#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "platform/base/conversions.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"

#include <QFile>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// More windows than this on one data folder at one time are not met in a school's office.
constexpr int kWorkNamesTried = 9999;

// Run in this order on each new file. IDTemp counts upwards as lines are added, so sorting by it
// gives back the order of entry.
const char *const kWorkTables[] = {
    "CREATE TABLE O_TAMEIO (IDTemp INTEGER PRIMARY KEY AUTOINCREMENT, AITIA TEXT(250), ACCOUNT_NO TEXT(11), "
    "NetAmount DOUBLE, VatTypeDescription TEXT(250), VatTypeID INTEGER, VATAmount DOUBLE, AMMOUNT DOUBLE, "
    "O_APOD_ID INTEGER, COMMENT TEXT(10), ONCREDIT YESNO DEFAULT 0, C_AMMOUNT DOUBLE, VATRate DOUBLE)",
    "CREATE TABLE O_KRATHS (IDTemp INTEGER PRIMARY KEY AUTOINCREMENT, O_APOD_ID INTEGER, TaxTypeDescr TEXT(250), "
    "TaxTypeID INTEGER, UnderLyingValue DOUBLE, TaxAmount DOUBLE)",
};

// The number goes in before the last dot: 0 gives "TempDB.MDB" and 3 gives "TempDB(3).MDB".
QString workName(int n)
{
    QString name = QString::fromLatin1(kWorkDatabaseName);
    if (n > 0)
        name.insert(name.lastIndexOf(QLatin1Char('.')), QLatin1Char('(') + QString::number(n) + QLatin1Char(')'));
    return name;
}

// Adds up the first column of the query. Each value becomes Money before it is added, which a SUM
// over DOUBLE columns would not do; null and empty values are skipped, and no rows give 0.
Money sumOf(Database &db, const QString &sql)
{
    Money sum;
    for (Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot); !rs.eof(); rs.moveNext()) {
        const Variant v = rs.field(0).value();
        if (!v.isNull() && !v.isEmpty())
            sum += Money::fromDouble(v.toDouble());
    }
    return sum;
}

// Reads one yes/no field of a document type. No type returns false before any lookup, so an empty
// choice raises no message; a value that cannot be read as yes or no counts as false too.
bool typeFlag(const Variant &typeId, const char *field)
{
    const qint64 id = (typeId.isNull() || typeId.isEmpty()) ? 0 : qint64(typeId.toDouble());
    if (id == 0)
        return false;
    const Variant v = GetField(State().BranchDBPath, QStringLiteral("MDInvoiseTypes"),
                               QStringLiteral("InvoiceTypeID=") + QString::number(id), QString::fromLatin1(field), true);
    return platform::parseBool(v).value_or(false);
}

}  // namespace

QString WorkDatabaseCreate(const QString &folder)
{
    const QString dir = platform::os::nativePath(folder);
    for (int n = 0; n <= kWorkNamesTried; ++n) {
        const QString path = platform::os::joinPath(dir, workName(n));
        Database db;
        try {
            // Creating the file is itself the test whether the name is free. Two windows that try
            // the same name cannot both succeed: the later one gets DatabaseExists and goes on to
            // the next number.
            db = Database::create(path, true);
        } catch (const platform::Error &e) {
            if (e.number() == platform::db::err::DatabaseExists)
                continue;
            // Any other failure, such as a missing folder, would repeat for each name, so it ends
            // the search at once with the path put before the description.
            throw platform::Error(e.number(), path + QStringLiteral(": ") + e.description());
        }
        try {
            for (const char *sql : kWorkTables)
                db.execute(QString::fromLatin1(sql));
            db.close();
            return path;
        } catch (const platform::Error &e) {
            // A file made but not finished does not stay behind to take a name.
            db.close();
            WorkDatabaseDelete(path);
            throw platform::Error(e.number(), path + QStringLiteral(": ") + e.description());
        }
    }
    throw platform::Error(platform::Error::FileAlreadyExists,
                          platform::os::joinPath(dir, workName(kWorkNamesTried)) +
                              QStringLiteral(": every name of the work files is taken"));
}

// A file that is already gone, or an empty path, counts as deleted, so the call can be repeated.
// The lock file goes after the database, and whether it could be removed does not change the
// result.
bool WorkDatabaseDelete(const QString &path)
{
    if (path.isEmpty())
        return true;
    if (!QFile::exists(path) || QFile::remove(path)) {
        QFile::remove(platform::db::lockFilePath(path));
        return true;
    }
    LogWrite(QStringLiteral("Income/expense entry: the work file could not be deleted: ") + path);
    return false;
}

CashLineAmounts CashLineCompute(Money net, double rate)
{
    // net (ten-thousandths) × rate (ten-thousandths) / 100 gives the VAT in units of 10^-8; one
    // rounding of it to cents.
    const Money rateM = Money::fromDouble(rate);
    // Both raw values are scaled by 10,000, so dividing by the scale squared leaves cents. Net
    // 100.50 at 24: 1,005,000 × 240,000 / 100,000,000 = 2412 cents, or 24.12. A tie goes to the
    // even cent: net 0.50 at 13 gives 6.5 cents, so 0.06. The 128-bit product keeps large amounts
    // from overflowing before the division.
    const qint64 cents = platform::divRoundHalfEven(__int128(net.raw()) * rateM.raw(),
                                                    __int128(Money::kScale) * Money::kScale);
    const Money vat = Money::fromCents(cents);
    return {vat, vat + net};
}

EntryTotals DocumentTotalsRead(const QString &workDatabase)
{
    Database db = Database::open(workDatabase);
    EntryTotals t;
    t.net = sumOf(db, QStringLiteral("SELECT NetAmount FROM O_TAMEIO"));
    t.vat = sumOf(db, QStringLiteral("SELECT VATAmount FROM O_TAMEIO"));
    t.krat = sumOf(db, QStringLiteral("SELECT TaxAmount FROM O_KRATHS"));
    // The withheld tax is taken off what is paid: net 100, VAT 24 and 20 withheld give 104.
    t.total = t.vat + t.net - t.krat;
    return t;
}

// The names are compared exactly, capitals included, so "net" gives 0.
Money DocumentTotalPick(const EntryTotals &totals, const QString &which)
{
    if (which == QLatin1String("NET"))
        return totals.net;
    if (which == QLatin1String("VAT"))
        return totals.vat;
    if (which == QLatin1String("KRAT"))
        return totals.krat;
    if (which == QLatin1String("TOTAL"))
        return totals.total;
    return Money();
}

QString DocumentTotalText(Money amount)
{
    return amount.toText(-1, QLatin1Char(','));
}

// Codes that begin with "000.1" are the income accounts and the rest serve expenses, so a code
// appears in one of the two lists. The coalesce is needed because joining a null description would
// make the whole entry null.
QString AccountsPickSql(bool income)
{
    return QStringLiteral("SELECT KVDIKOS || '§ ' || coalesce(ANALYSH, '') AS ListField FROM ACCPLAN WHERE KVDIKOS ") +
           (income ? QStringLiteral("LIKE '000.1%'") : QStringLiteral("NOT LIKE '000.1%'")) +
           QStringLiteral(" ORDER BY ANALYSH COLLATE ") + QString::fromLatin1(platform::db::kGreekCollation) +
           QStringLiteral(", KVDIKOS");
}

// The rate is returned as a second column beside the entry text. The condition on the description
// drops null as well as empty ones, since a comparison with null is not true in SQL.
QString VatCategoriesPickSql()
{
    return QStringLiteral("SELECT VATTypeID || '§ ' || VATDescription || ' ' AS ListField, VATRate FROM MDVATypes "
                          "WHERE VATDescription <> '' ORDER BY SortOrder");
}

QString TaxKindsPickSql()
{
    return QStringLiteral("SELECT TaxTypeID || '§ ' || TaxDescription AS ListField FROM MDTaxTypes "
                          "WHERE TaxDescription <> '' ORDER BY SortOrder");
}

// "30.01§ Rent" gives "30.01"; an entry without the mark comes back whole.
QString PickEntryCode(const QString &entry)
{
    return entry.section(QStringLiteral("§"), 0, 0).trimmed();
}

std::optional<double> PickEntryRate(const QString &entry)
{
    // Searched from the end, so a "#" inside the description does not hide the rate: "3§ Group #2
    // #13" gives 13. Text after the mark that is not a number gives nullopt, not 0, which would be
    // a valid rate.
    const qsizetype hash = entry.lastIndexOf(QLatin1Char('#'));
    if (hash < 0)
        return std::nullopt;
    const QString text = entry.mid(hash + 1).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Money> rate = Money::fromText(text);
    if (!rate)
        return std::nullopt;
    return rate->toDouble();
}

// Without a sender the lamps stay grey and the optional fields stay unset, so the window leaves
// those shapes alone. Otherwise the document lamp shows what the type asks for and the picture
// needs the matching channel as well: an expense to be sent while expense sending is off has a
// green document lamp, a red expense lamp and no picture.
SendIndicators SendIndicatorsCompute(bool senderPresent, bool incomeSendingActive, bool expensesSendingActive,
                                     bool toBeSent, bool isExpense)
{
    SendIndicators s;
    if (!senderPresent) {
        s.hatched = true;
        return s;
    }
    s.incomeLamp = incomeSendingActive ? kLampGreen : kLampRed;
    s.expenseLamp = expensesSendingActive ? kLampGreen : kLampRed;
    s.documentLamp = toBeSent ? kLampGreen : kLampRed;
    s.incomeDocumentShown = !isExpense;
    s.expenseDocumentShown = isExpense;
    s.sendPictureShown = toBeSent && (isExpense ? expensesSendingActive : incomeSendingActive);
    return s;
}

bool InvoiceTypeMustBeSent(const Variant &typeId)
{
    return typeFlag(typeId, "MustSendToMyData");
}

bool InvoiceTypeHasCounter(const Variant &typeId)
{
    return typeFlag(typeId, "InvoiceHasCounter");
}

}  // namespace varto
