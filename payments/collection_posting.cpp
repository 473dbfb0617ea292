/*
 * Posts one converted line of a collection file as a single money write and reports the outcome in
 * text files. CollectionLinePost builds a CollectionLineWrite and hands it to ImportLineWrite,
 * which runs it and turns a failure into an errors-file entry. Inside the write the line becomes
 * typed fields, is checked against its money order and charge, and is then stored as rejected or
 * added to both, with O_APODAdd putting the amount on a receipt. An Error thrown on the way undoes
 * the line, while a rejection returns normally so that its import row is kept.
 */
#include "payments/collection_posting.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <QStringList>

namespace varto {

using platform::Error;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// Written on the receipts made here and also a search condition in O_APODAdd, so another value
// would stop the import from finding the receipts it made earlier.
const QString kSystemUser = QStringLiteral("%SYSTEM%");

// Matches the exact, case-sensitive name and gives the first hit. A name that is not in the row
// gives null and no error, so a misspelt name looks like a missing value.
Variant fieldValue(const QList<std::pair<QString, Variant>> &fields, const char *name)
{
    for (const auto &[field, value] : fields)
        if (field == QLatin1String(name))
            return value;
    return Variant::null();
}

// Null and empty both become an empty string, so that callers can join and cut texts without
// testing for null first.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// A whole number read from a DOUBLE or INTEGER field, as text.
QString wholeText(const Variant &v)
{
    // Going through a 64-bit integer drops the fraction: 1234.0 from a DOUBLE field gives "1234",
    // without a decimal point.
    return v.isNull() || v.isEmpty() ? QString() : QString::number(qint64(v.toDouble()));
}

// Reads through the write's own database object, so a query sees what the same write has already
// changed. The second call of O_APODAdd for a surcharge depends on this.
Recordset firstRow(MoneyWrite &w, const QString &sql, const QList<Variant> &params)
{
    return w.db().openRecordset(sql, RecordsetType::Snapshot, params);
}

// The line's number, padded with "." to 10 characters (never cut), and the converted line.
QString lineStart(long n, const QString &converted)
{
    return (QStringLiteral("Line ") + QString::number(n)).leftJustified(10, QLatin1Char('.')) + converted;
}

// The rows that the write queues for after its commit.
struct LineResults {
    // One entry for each field failure, or a single one for an over-payment.
    QStringList errors;  // errors-file entries
    // One line for the amount and a second for a surcharge; stays empty when the line is rejected.
    QStringList success;  // success-file lines
};

class CollectionLineWrite {
public:
    CollectionLineWrite(const QString &converted, long n, qint64 importId)
        : converted_(converted), items_(ImportLineItems(converted)), n_(n), importId_(importId)
    {}

    // The order matters: both checks are finished before the first update, and the amounts read
    // for them are used again in the updates. A step that changes the money order or the charge in
    // between would be overwritten.
    void operator()(MoneyWrite &w, LineResults &out)
    {
        // The second item is the charge's key, as MIG_SRCID is second in CollectionImportColumns.
        // For a line with too few items value() gives an empty string instead of reading past the
        // end of the list.
        const std::optional<qint32> chargeKey = ImportChargeKey(items_.value(1));
        if (!chargeKey)
            throw Error::typeMismatch(QStringLiteral("MIG_SRCID"));
        const qint32 charge = *chargeKey;
        QStringList failures;
        QList<std::pair<QString, Variant>> row = ImportItemsStore(items_, CollectionImportColumns(), failures);
        row += {{QStringLiteral("SourceFileLineText"), Variant(converted_)},
                {QStringLiteral("MOPaymentFilesImportID"), Variant(importId_)},
                {QStringLiteral("SourceFileLineNUmber"), Variant(qint64(n_))},
                {QStringLiteral("AFM"), Variant(taxNumber(w, charge))}};
        // Computed before the paths part because they use it differently: the error row and the
        // posted row store it as their key, while an over-payment keeps it only in Comments.
        const QString key = ImportLineKey(converted_);
        if (!failures.isEmpty()) {
            // The column has room for one text, so it takes the last failure, cut to 255
            // characters. The errors file gets all of them.
            row += {{QStringLiteral("LineError"), Variant(true)},
                    {QStringLiteral("LineErrorDescr"), Variant(failures.last().left(255))},
                    {QStringLiteral("UniqueImportLineKey"), Variant(key)}};
            w.insert(QStringLiteral("MOPaymentsImports"), row);
            for (const QString &failure : failures)
                out.errors << lineStart(n_, converted_) + QStringLiteral("\r\n") + failure;
            // Returning here lets the write commit, so the row marked LineError stays as a record
            // of the line although no money was posted.
            return;
        }
        // TOTAL_CLL is the amount set against the charge and PROSAV the surcharge posted apart
        // from it. TOTAL_CLC is listed among the import columns but takes no part in the
        // calculations here.
        const Money amount = MoneyOf(fieldValue(row, "TOTAL_CLL"));
        const Money surcharge = MoneyOf(fieldValue(row, "PROSAV"));
        Collection collection;
        collection.date = fieldValue(row, "CLCDATE").toDateTime().date();
        collection.series = textOf(fieldValue(row, "CLCSER"));
        collection.number = wholeText(fieldValue(row, "CLCNO"));
        collection.id = wholeText(fieldValue(row, "CLCID"));

        // When several active money orders match the charge, the one with the lowest id is used. A
        // closed one is not filtered out; the amount check below decides whether it can take more.
        Recordset order = firstRow(w,
                                   QStringLiteral("SELECT ID, FNL_AMOUNT, AmountAccumulator, MOPaymentsImportsIDs, AGM, "
                                                  "Closed FROM MoneyOrders WHERE ACTIVE AND NOT DELETED AND M_DEBT_ID = ? "
                                                  "ORDER BY ID"),
                                   {Variant(charge)});
        // Without an active money order nothing of the line is kept, not even its import row,
        // because the throw ends the write.
        if (order.eof())
            throw Error(platform::db::err::NoCurrentRecord, GetMessage(1154, {Variant(charge)}), QStringLiteral("MoneyOrders"));
        const qint64 orderId = order.value(QStringLiteral("ID")).toInt();
        const Money sent = MoneyOf(order.value(QStringLiteral("FNL_AMOUNT")));
        const Money collected = MoneyOf(order.value(QStringLiteral("AmountAccumulator")));
        const QString ids = textOf(order.value(QStringLiteral("MOPaymentsImportsIDs")));
        const QString student = wholeText(order.value(QStringLiteral("AGM")));
        const bool closed = order.value(QStringLiteral("Closed")).toBool();
        order.close();

        Recordset debt = firstRow(w,
                                  QStringLiteral("SELECT XREVSH, DISCOUNT, PISTVSH, AR_APOD FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                                  {Variant(charge)});
        if (debt.eof())
            throw platform::db::dbError(platform::db::err::NoCurrentRecord, QStringLiteral("M_DEBTS ") + QString::number(charge));
        // Kept as read, because a null charge amount must reach the rejected row as null and not
        // as zero.
        const Variant chargeAmount = debt.value(QStringLiteral("XREVSH"));
        const Money owed = ChargeOwed(chargeAmount, debt.value(QStringLiteral("DISCOUNT")), debt.value(QStringLiteral("PISTVSH")));
        const Money paid = MoneyOf(debt.value(QStringLiteral("PISTVSH")));
        const QString numbers = textOf(debt.value(QStringLiteral("AR_APOD")));
        debt.close();

        // The amount must fit what the roll sent and what the charge owes now (a desk payment
        // may have come in after the roll was sent).
        if (collected + amount > sent || amount > owed) {
            // With 100 sent and 60 collected, 50 is rejected because 110 is more than 100, while
            // 40 passes because reaching the limit is allowed. With nothing collected but 30 still
            // owed, 50 fails the second test. The line's own key stays readable at the start of
            // Comments, since the key column takes a GUID.
            row += {{QStringLiteral("Rejected"), Variant(true)},
                    {QStringLiteral("AmountError"), Variant(true)},
                    {QStringLiteral("Comments"), Variant((key + QStringLiteral(" Ποσόν > της Χρέωσης")).left(255))},
                    {QStringLiteral("UniqueImportLineKey"), Variant(GuidCreate(true))},
                    {QStringLiteral("MDebtsXREVSH"), chargeAmount.isNull() ? Variant::null() : Variant(MoneyOf(chargeAmount))}};
            // The new row's id goes into the errors entry, so that the text can be traced to the
            // stored rejection.
            const qint64 id = w.insert(QStringLiteral("MOPaymentsImports"), row);
            out.errors << student + QLatin1Char(' ') +
                              (QStringLiteral("MOPaymentsImports ID: ") + QString::number(id)).leftJustified(30, QLatin1Char('.')) +
                              converted_ + QStringLiteral(" - Πλήρωσε περισσότερα από ότι χρωστάει. Απορρίπτεται η καταχώρηση");
            return;
        }
        // Added here and not with the common fields, because the rejected row puts another value
        // in this column and would otherwise list it twice.
        row += {{QStringLiteral("UniqueImportLineKey"), Variant(key)}};
        const qint64 id = w.insert(QStringLiteral("MOPaymentsImports"), row);

        const Money total = collected + amount;
        // The id list grows by a number and a comma: "12," becomes "12,15,". Closed is set when
        // the total reaches the sent amount, as 60 + 40 does for 100, and an order that was closed
        // before stays closed.
        w.execute(QStringLiteral("UPDATE MoneyOrders SET MOPaymentsImportsIDs = ?, AmountAccumulator = ?, Closed = ? WHERE ID = ?"),
                  {Variant(ids + QString::number(id) + QLatin1Char(',')), Variant(total), Variant(closed || total >= sent),
                   Variant(orderId)});
        const QDateTime day(collection.date, QTime(0, 0));
        // Adds to the paid amount read above, and appends the collection's number to those the
        // charge already carries instead of replacing them.
        w.execute(QStringLiteral("UPDATE M_DEBTS SET PISTVSH = ?, HMER_PLHR = ?, AR_APOD = ?, UserPayOff = ? WHERE M_DEBT_ID = ?"),
                  {Variant(paid + amount), Variant(day), Variant(ChargeDocumentListAppend(numbers, collection.fullNumber())),
                   Variant(State().CurrentUserName.left(12)), Variant(charge)});
        out.success << O_APODAdd(w, collection, charge, amount);

        // A zero or negative surcharge adds nothing. For 100 plus a surcharge of 5, the money
        // order and the charge each take 100, and the 5 goes to a charge of its own.
        if (surcharge > Money()) {
            Recordset reason = firstRow(w, QStringLiteral("SELECT AITIA FROM M_DEBTS WHERE M_DEBT_ID = ?"), {Variant(charge)});
            const QString aitia = textOf(reason.value(QStringLiteral("AITIA")));
            reason.close();
            // The charged and the paid amount are both the surcharge and the discount is zero, so
            // the new charge has nothing left to pay.
            const qint64 added =
                ChargeCopyAdd(w, charge,
                              {{QStringLiteral("HMER_XRE"), Variant(day)},
                               {QStringLiteral("HMER_PLHR"), Variant(day)},
                               {QStringLiteral("AR_APOD"), Variant(collection.fullNumber())},
                               {QStringLiteral("XREVSH"), Variant(surcharge)},
                               {QStringLiteral("PISTVSH"), Variant(surcharge)},
                               {QStringLiteral("DISCOUNT"), Variant(0.0)},
                               {QStringLiteral("AITIA"), Variant((aitia + QStringLiteral(" (Προσαύξηση)")).left(60))},
                               {QStringLiteral("ORDIN_FEE"), Variant(false)},
                               {QStringLiteral("USER"), Variant(kSystemUser)}});
            // The collection and the student are the same as in the call above, so this finds the
            // receipt used there and adds a second cash line: a new receipt of 100 becomes 105.
            out.success << O_APODAdd(w, collection, added, surcharge);
        }
    }

private:
    // The payer's tax number of the charge (stored query 215); "%ERROR%" with its message after
    // the commit when the query gives no row.
    static QString taxNumber(MoneyWrite &w, qint32 charge)
    {
        const BoundSql q = GetSQL(215, {Variant(charge)});
        Recordset rs = firstRow(w, q.sql, q.params);
        if (rs.eof()) {
            // Copied for the message, which is shown after the commit, when q no longer exists.
            // Waiting also keeps an open message box from holding up the write.
            const QString sql = q.sql;
            w.afterCommit([sql] { platform::ui::messageBox(QStringLiteral("GetFieldTopRecord ERROR\r\n") + sql); });
            return QStringLiteral("%ERROR%");
        }
        return textOf(rs.value(QStringLiteral("AFM")));
    }

    QString converted_;
    QStringList items_;
    long n_;
    qint64 importId_;
};

}  // namespace

// The list follows the order of the items in a line, and the posting takes MIG_SRCID by its
// position, so moving a column means changing that index too. It is built on first use and lives
// until the program ends.
const QList<ImportColumn> &CollectionImportColumns()
{
    static const QList<ImportColumn> columns{
        {"CLCID", ImportItemType::Whole},        {"MIG_SRCID", ImportItemType::Whole},
        {"FIYID", ImportItemType::Whole},        {"CLCDATE", ImportItemType::Date},
        {"CLCSER", ImportItemType::Text, 50},    {"CLCNO", ImportItemType::Whole},
        {"TOTAL_CLC", ImportItemType::Amount},   {"TOTAL_CLL", ImportItemType::Amount},
        {"PROSAV", ImportItemType::Amount}};
    return columns;
}

bool ImportLineWrite(const QString &errorsFile, const QString &converted, long lineNumber,
                     const std::function<void(MoneyWrite &)> &writer)
{
    MoneyWrite write;
    // Gives false so that each failing path can report and return in one statement.
    auto failed = [&](qint64 number, const QString &description) {
        ImportErrorReport(errorsFile,
                          lineStart(lineNumber, converted) + QStringLiteral("\r\n") +
                              GetMessage(1153, {Variant(number), Variant(description)}),
                          false);
        return false;
    };
    try {
        if (write.run(writer) == MoneyWriteStatus::Committed)
            return true;
    } catch (const Error &e) {
        // Once the rows are committed, the Error comes from later work. Reporting the line as
        // failed would invite a second import of an amount already posted, so the Error goes on to
        // the caller.
        if (write.committed())
            throw;
        return failed(e.number(), e.description());
    }
    // Reached when the run ended without an Error and without a commit. The refusal's own text is
    // used if there is one.
    return failed(platform::db::err::Locked, write.refusalText().isEmpty() ? QStringLiteral("Locked") : write.refusalText());
}

// The result of ImportLineWrite is not used, since a failed line already has its errors-file
// entry. The results live outside the writer because the after-commit step reads them once the
// writer has returned.
void CollectionLinePost(ImportRunState &state, const QString &converted)
{
    const QString errorsFile = state.errorsFilePath;
    const QString successFile = state.successFilePath;
    CollectionLineWrite line(converted, state.lineNumber, state.importId);
    LineResults results;
    ImportLineWrite(errorsFile, converted, state.lineNumber, [&](MoneyWrite &w) {
        // Starting from empty keeps the entries of an undone run out of the files, should the
        // writer be run again.
        results = LineResults();
        line(w, results);
        // Queued after the line's work, so a throw there leaves nothing to write. A line fills one
        // of the two lists, not both.
        w.afterCommit([&results, errorsFile, successFile] {
            for (const QString &entry : results.errors)
                ImportErrorReport(errorsFile, entry, false);
            for (const QString &success : results.success)
                TextFileAppend(successFile, success);
        });
    });
}

QString O_APODAdd(MoneyWrite &w, const Collection &collection, qint64 chargeId, Money amount)
{
    Recordset debt = firstRow(w,
                              QStringLiteral("SELECT AGM, SCHOOL_ID, MAUHMA, AITIA, ACCOUNT_NO FROM M_DEBTS WHERE M_DEBT_ID = ?"),
                              {Variant(chargeId)});
    if (debt.eof())
        throw platform::db::dbError(platform::db::err::NoCurrentRecord, QStringLiteral("M_DEBTS ") + QString::number(chargeId));
    const qint64 agm = qint64(debt.value(QStringLiteral("AGM")).toDouble());
    const qint64 school = qint64(debt.value(QStringLiteral("SCHOOL_ID")).toDouble());
    CashLine line;
    line.chargeId = chargeId;
    line.account = textOf(debt.value(QStringLiteral("ACCOUNT_NO")));
    // Used for the cash line and for the returned text, so both show the same reason, at most 60
    // characters long.
    line.reason = (textOf(debt.value(QStringLiteral("MAUHMA"))) + QLatin1Char(' ') + textOf(debt.value(QStringLiteral("AITIA")))).left(60);
    line.comment = QStringLiteral("ΑΕ") + collection.id;
    line.amount = amount;
    line.autoCreated = true;
    debt.close();
    // The receipt keeps the service's series and number whole, or the line is not posted.
    if (collection.series.size() > 10 || collection.number.size() > 10 || collection.fullNumber().size() > 20)
        throw Error(3163, QStringLiteral("The field is too small to accept the amount of data you attempted to add."),
                    QStringLiteral("O_APOD"));

    // Only a receipt of this import for the same collection and student is shared.
    Recordset found = firstRow(w,
                               QStringLiteral("SELECT ID, NAME, AMMOUNT, NetAmount FROM O_APOD WHERE date(DATE) = date(?) "
                                              "AND AR_APOD = ? AND USER_NAME = ? AND AGM = ? AND NOT coalesce(CANCELED, 0) "
                                              "AND NOT coalesce(DELETED, 0) AND NOT coalesce(ONCREDIT, 0) "
                                              "AND NOT coalesce(EXPENSE, 0) ORDER BY ID"),
                               {Variant(collection.date), Variant(collection.fullNumber()), Variant(kSystemUser), Variant(agm)});
    QString name;
    // Several lines of one collection can share a receipt. Its two totals rise by the amount and a
    // cash line is added under it; doing one without the other would leave the totals different
    // from the sum of the lines.
    if (!found.eof()) {
        const qint64 id = found.value(QStringLiteral("ID")).toInt();
        name = textOf(found.value(QStringLiteral("NAME")));
        const Money total = MoneyOf(found.value(QStringLiteral("AMMOUNT"))) + amount;
        const Money net = MoneyOf(found.value(QStringLiteral("NetAmount"))) + amount;
        found.close();
        w.execute(QStringLiteral("UPDATE O_APOD SET AMMOUNT = ?, NetAmount = ? WHERE ID = ?"),
                  {Variant(total), Variant(net), Variant(id)});
        CashLineWrite(w, id, false, line);
    } else {
        found.close();
        Recordset student = firstRow(w, QStringLiteral("SELECT EPVNYMO, ONOMA FROM M_MASTER WHERE AGM = ?"), {Variant(agm)});
        if (student.eof()) {
            name = QStringLiteral("%ERROR%");
            w.afterCommit([agm] {
                platform::ui::messageBox(QStringLiteral("GETFIELD ERROR. Find=AGM = ") + QString::number(agm));
            });
        } else {
            name = (textOf(student.value(QStringLiteral("EPVNYMO"))) + QLatin1Char(' ') +
                    textOf(student.value(QStringLiteral("ONOMA"))))
                       .left(40);
        }
        student.close();
        MoneyDocument d;
        d.number = {collection.series, collection.number};
        d.date = collection.date;
        d.savedAt = platform::os::now();
        d.name = name;
        d.address = QStringLiteral("-");
        d.agm = agm;
        d.schoolId = school;
        d.paymentSource = Variant::null();
        d.typeId = Variant::null();
        d.comments = collection.id + QStringLiteral("-Από εισαγωγή μέσω ΧΚ");
        // The id is that of the user who runs the import, while the name is the system's, because
        // the search above goes by the name.
        d.userId = State().CurrentUserID;
        d.userName = kSystemUser;
        d.autoCreated = true;
        const qint64 id = DocumentWrite(w, d, {line});
        // Needs the id that DocumentWrite gives. A receipt that was found keeps the flag it has.
        w.execute(QStringLiteral("UPDATE O_APOD SET CHECKED = 1 WHERE ID = ?"), {Variant(id)});
    }
    return CollectionSuccessLine(name, agm, line.reason, amount);
}

// When the parts fit their widths, the amount ends at column 83: 40 + 3 + 30 + 10.
QString CollectionSuccessLine(const QString &name, qint64 agm, const QString &reason, Money amount)
{
    return TextPadRight(name + QLatin1Char('-') + QString::number(agm), 40) + QStringLiteral(" - ") +
           TextPadRight(reason, 30) + TextPadLeft(amount.toText(-1, QLatin1Char(',')), 10);
}

}  // namespace varto
