/*
 * Selects the charges of one month that still owe, stores them as a numbered run in the branch
 * database and turns a stored run into text files for handing on. MoneyOrdersCreate goes student
 * by student inside a single MoneyWrite; a charge that passes the checks yields a debtor row and a
 * roll row, and one that fails them yields a line in the result's problems. The action number
 * given by the first insert ties the rows together and is what MoneyOrderFilesWrite later needs,
 * once the run is committed. MoneyOrdersCreate does not itself touch the signal file, so whoever
 * starts a run has to create it beforehand. Failures mostly come back in result structs; message
 * boxes are left to MoneyOrderExport.
 */
#include "payments/money_orders.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/identity_codes.h"
#include "lib/recordset_export.h"
#include "lib/stored_sql.h"
#include "lib/windows_processes.h"
#include "payments/money_documents.h"
#include "payments/money_write.h"
#include "platform/base/greek_format.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace varto {

using platform::Variant;
using platform::db::FieldInfo;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

const QString kRollTable = QStringLiteral("MoneyOrders");

// Goes through qint64 because QString::number of a double keeps six significant digits: 1234567
// would come out as "1.23457e+06". A fraction is cut off, and Null or Empty give an empty text,
// not "0".
QString numberText(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return QString::number(qint64(v.toDouble()));
}

QString text(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// A setting's text; a missing one gives its "%ERROR%" text.
QString settingText(const char *name)
{
    return text(SettingGet(QString::fromLatin1(name)));
}

// The values that every roll row of a run takes from the settings.
struct RollSettings {
    // Read once, before the transaction starts, so that all roll rows of a run carry the same
    // texts even when a setting is changed meanwhile.
    QString fntDescr, incCode, accDescr, finDescr, genReason;
};

// The columns of the charge query that the roll has under the same name and type.
QList<QPair<int, QString>> copiedColumns(platform::db::Database &db, const Recordset &rs)
{
    // Pairs a position in the charge query with the roll's own spelling of the column name. Name
    // and type must both agree; a column of the same name but another type is left out, and so are
    // AutoIncrement columns, whose value the database gives.
    const platform::db::TableDef roll = db.tableDef(kRollTable);
    QList<QPair<int, QString>> out;
    const QList<FieldInfo> fields = rs.fields();
    for (int i = 0; i < fields.size(); ++i)
        for (const FieldInfo &f : roll.fields)
            if (!(f.attributes & platform::db::AutoIncrement) && f.name.compare(fields[i].name, Qt::CaseInsensitive) == 0 &&
                f.type == fields[i].type) {
                // The query can deliver the same column name twice. The first one wins, since a
                // column named twice would make the INSERT invalid.
                bool taken = false;
                for (const auto &c : out)
                    taken = taken || c.second == f.name;
                if (!taken)
                    out.append({i, f.name});
            }
    return out;
}

// Replaces the value when the list already has the column, in any letter case, and appends it
// otherwise. This keeps a column from appearing twice in the insert when it was copied from the
// query and is then set by the run.
void setField(QList<std::pair<QString, Variant>> &fields, const QString &name, const Variant &value)
{
    for (auto &f : fields)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
            f.second = value;
            return;
        }
    fields.append({name, value});
}

// Adds or renames the payer of the student in the run's debtor list.
void MoneyOrdersDebtorAdd(MoneyWrite &w, const Variant &agm, qint64 actionNo)
{
    // Runs once per accepted charge, so a student with three charges comes here three times; the
    // look-up by tax number and run keeps that to one debtor row. A student whose card is not
    // found adds no debtor.
    const BoundSql card = GetSQL(185, {agm});
    Recordset student = w.db().openRecordset(card.sql, RecordsetType::Snapshot, card.params);
    if (student.eof())
        return;
    const QString afm = text(student.value(QStringLiteral("AFM"))).trimmed();
    QString name = text(student.value(QStringLiteral("TaxObligedLastName"))).trimmed();
    QString firstName;
    // Last and first name are taken from the same person. Once TaxObligedLastName is filled,
    // TaxObligedFirstName is used even when it is empty; falling back field by field could join a
    // parent's surname to the student's first name.
    if (!name.isEmpty()) {
        firstName = text(student.value(QStringLiteral("TaxObligedFirstName"))).trimmed();
    } else {
        name = text(student.value(QStringLiteral("EPVNYMO"))).trimmed();
        firstName = text(student.value(QStringLiteral("ONOMA"))).trimmed();
    }
    const BoundSql q = GetSQL(186, {Variant(afm), Variant(actionNo)});
    Recordset debtor = w.db().openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (debtor.eof()) {
        w.insert(QStringLiteral("MoneyOrderDebtors"), {{QStringLiteral("AFM"), Variant(afm)},
                                                       {QStringLiteral("Name"), Variant(name)},
                                                       {QStringLiteral("fName"), Variant(firstName)},
                                                       {QStringLiteral("ActionNo"), Variant(actionNo)}});
        return;
    }
    // Two students can share a payer's tax number with differently written names; the one handled
    // last gives the stored name. Equal names cause no write, which is the usual case for a
    // student's second charge.
    if (text(debtor.value(QStringLiteral("Name"))) != name || text(debtor.value(QStringLiteral("fName"))) != firstName)
        w.execute(QStringLiteral("UPDATE MoneyOrderDebtors SET Name = ?, fName = ? WHERE ID = ?"),
                  {Variant(name), Variant(firstName), debtor.value(QStringLiteral("ID"))});
}

// One student's charges of the period into the run's roll.
void MoneyOrderCreatePerStudent(MoneyWrite &w, const Variant &agm, const MoneyOrderPeriod &period, qint64 actionNo,
                                const RollSettings &settings, MoneyOrderRunResult &result,
                                const std::function<void(const QString &)> &shown)
{
    // The checks come before any write: a charge that owes nothing or has a bad tax number is
    // noted and skipped, so a student without an accepted charge leaves no debtor row. A value
    // that is no number raises instead and ends the whole run.
    const BoundSql q = GetSQL(182, {agm, Variant(period.start), Variant(period.end)});
    Recordset rs = w.db().openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (rs.eof())
        return;
    // The column match needs an open recordset, but it is the same for all its rows, so it is
    // worked out once ahead of the loop.
    const QList<QPair<int, QString>> copied = copiedColumns(w.db(), rs);
    const QString genReason = settings.genReason + QLatin1Char(' ') + platform::formatDate(period.start) +
                              QLatin1Char('-') + platform::formatDate(period.end);
    for (; !rs.eof(); rs.moveNext()) {
        // The query carries the student number from two tables, hence the names qualified with
        // M_DEBTS and M_MASTER.
        const QString chargeAgm = numberText(rs.value(QStringLiteral("M_DEBTS.AGM")));
        const QString lesson = text(rs.value(QStringLiteral("MAUHMA")));
        const QString reason = text(rs.value(QStringLiteral("AITIA")));
        if (shown)
            shown(chargeAgm + QStringLiteral(" - ") + text(rs.value(QStringLiteral("EPVNYMO"))) + QLatin1Char(' ') +
                  text(rs.value(QStringLiteral("ONOMA"))) + QStringLiteral(", ") + lesson + QLatin1Char(' ') + reason);
        const Variant key = rs.value(QStringLiteral("M_DEBT_ID"));
        const QString description = chargeAgm + QLatin1Char('-') + numberText(key) + QLatin1Char('-') + reason;
        const Variant xrevsh = rs.value(QStringLiteral("XREVSH"));
        const Variant discount = rs.value(QStringLiteral("DISCOUNT"));
        const Variant pistvsh = rs.value(QStringLiteral("PISTVSH"));
        // MoneyOf turns Null and Empty into 0, so a charge without a discount or payment is judged
        // on XREVSH alone.
        if (!ChargeIsPositive(MoneyOf(xrevsh).toDouble(), MoneyOf(discount).toDouble(), MoneyOf(pistvsh).toDouble())) {
            result.problems.append(ChargeNotPositiveText(description));
            continue;
        }
        const QString afm = text(rs.value(QStringLiteral("AFM")));
        if (!AfmIsValid(afm, true)) {
            result.problems.append(GetMessage(297, {Variant(numberText(rs.value(QStringLiteral("M_MASTER.AGM"))))}));
            continue;
        }
        // Must stay behind both checks, or the debtor list would name payers who have no row in
        // the roll.
        MoneyOrdersDebtorAdd(w, rs.value(QStringLiteral("M_DEBTS.AGM")), actionNo);

        // The copied columns go in first and the setField calls follow, so the run's own values
        // win over query columns of the same name.
        QList<std::pair<QString, Variant>> fields;
        for (const auto &[column, name] : copied)
            fields.append({name, rs.field(column).value()});
        // The due date drives three columns. Due on 31/12/2025 gives FIYID 2025, a reason text
        // ending in 2025, and FNL_EXPDATE 28/2/2026, because addMonths falls back to the last day
        // of a shorter month.
        const QDate due = rs.value(QStringLiteral("HMER_XRE")).toDate();
        setField(fields, QStringLiteral("ActionNo"), Variant(actionNo));
        // The charge key is stored twice, here and in FNL_AA; it leads from a roll row back to its
        // charge.
        setField(fields, QStringLiteral("FNL_CODE"), key);
        setField(fields, QStringLiteral("AGM"), rs.value(QStringLiteral("M_DEBTS.AGM")));
        setField(fields, QStringLiteral("FIYID"), Variant(due.year()));
        setField(fields, QStringLiteral("FNT_DESCR"), Variant(settings.fntDescr));
        setField(fields, QStringLiteral("INC_CODE"), Variant(settings.incCode));
        setField(fields, QStringLiteral("ACC_DESCR"), Variant(settings.accDescr));
        setField(fields, QStringLiteral("FIN_DESCR"), Variant(settings.finDescr));
        setField(fields, QStringLiteral("FNC_GENREASON"), Variant(genReason));
        setField(fields, QStringLiteral("AFM"), Variant(afm));
        setField(fields, QStringLiteral("FNL_EXPDATE"), Variant(due.addMonths(2)));
        setField(fields, QStringLiteral("FNL_SPECREASON"),
                 Variant(lesson + QLatin1Char(' ') + reason + QLatin1Char(' ') + QString::number(due.year())));
        setField(fields, QStringLiteral("FNL_PARAT"), Variant(QString()));
        // The open balance, not the original charge: XREVSH 100, DISCOUNT 10 and PISTVSH 30 give
        // 100 - 10 - 30 = 60.00.
        setField(fields, QStringLiteral("FNL_AMOUNT"), Variant(ChargeOwed(xrevsh, discount, pistvsh)));
        setField(fields, QStringLiteral("FNL_AA"), key);
        setField(fields, QStringLiteral("MyComments"), Variant(QString()));
        w.insert(kRollTable, fields);
        ++result.rows;
    }
}

// A relative path would be resolved against the program's current directory, so the files could
// land in a different place from one start to the next.
bool absoluteFolder(const QString &path)
{
    return QFileInfo(platform::os::nativePath(path)).isAbsolute();
}

// Creates the folder when it is missing; the fixed text of a failure, or "".
QString folderEnsure(const QString &folder)
{
    // mkpath also creates missing parent folders. The failure text has the same number and wording
    // whatever the cause was.
    if (FolderExistsFso(folder) || QDir().mkpath(platform::os::nativePath(folder)))
        return QString();
    return QStringLiteral("Σφάλμα κατά την δημιουργία φακέλου: ") + folder + QStringLiteral("\r\n") +
           QString::number(platform::Error::PathNotFound) + QStringLiteral("\r\nPath not found");
}

// Copies the files into the folder under their own names; each failure by name.
void copiesInto(const QStringList &files, const QString &folder, QStringList &failures)
{
    // A failed copy is noted and the loop goes on, so one file that cannot be replaced does not
    // hold back the other.
    for (const QString &file : files) {
        const QString target = platform::os::joinPath(platform::os::nativePath(folder), FileNameOfPath(file));
        if (IsErrorValue(Variant(FileCopyReplace(file, target))))
            failures.append(GetMessage(1350, {Variant(FileNameOfPath(file)), Variant(folder)}));
    }
}

}  // namespace

MoneyOrderPeriod MoneyOrderPeriodOf(const QDate &picked)
{
    // The last day is found by going one month on and one day back, which takes care of month
    // lengths and leap years: 14/2/2024 gives 1/2/2024, then 1/3/2024, then 29/2/2024.
    const QDate start(picked.year(), picked.month(), 1);
    return {start, start.addMonths(1).addDays(-1)};
}

QString MoneyOrderActionName(const QDate &periodStart)
{
    // The locale is fixed, so the name does not follow the computer's regional settings. The
    // standalone form is the nominative "Οκτώβριος"; the form used inside dates would be the
    // genitive.
    const QLocale greek(QLocale::Greek, QLocale::Greece);
    return greek.standaloneMonthName(periodStart.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(periodStart.year());
}

QString MoneyOrderSignalPath()
{
    return platform::os::joinPath(State().DataFolderPath, QStringLiteral("MoneyOrderIsRunning.Sgn"));
}

QString MoneyOrderSignalText(const QString &operatorName)
{
    // This is the text another computer gets back in *holder while the signal exists, so it has to
    // tell its reader who is running and where.
    return LocalIpAddresses() + QLatin1Char(' ') + ComputerName() + QStringLiteral("\r\n") + ComputerUserName() +
           QStringLiteral("\r\n") + operatorName + QStringLiteral("\r\n");
}

bool MoneyOrderSignalCreate(const QString &path, const QString &text, QString *holder)
{
    // The text goes into a file of its own first, which then takes the signal's name only when no
    // file has it: a second computer finds either no signal or the whole of the first one's.
    QString error;
    // Placed beside the signal so that the later rename stays within one folder; across volumes a
    // rename could not be a single step.
    const QString temporary = platform::os::temporaryFileBeside(path, &error);
    if (temporary.isEmpty()) {
        if (holder)
            *holder = error;
        return false;
    }
    // A file that could not be written in full is removed here and never gets the signal's name.
    if (!FileWriteBinary(temporary, text)) {
        QFile::remove(temporary);
        if (holder)
            *holder = QStringLiteral("%1: write failed").arg(temporary);
        return false;
    }
    const platform::os::CreateResult made = platform::os::renameToNewName(temporary, path, &error);
    if (made == platform::os::CreateResult::Created)
        return true;
    // Reached when the rename did not happen, so the temporary file is still there and has to go.
    // After a successful rename that name no longer exists.
    QFile::remove(temporary);
    if (holder) {
        *holder = error;
        // Only this case means that another run holds the signal. If its file cannot be read, for
        // example because it has just been removed, its path stands in for the text. Both kinds of
        // failure return false, so the difference shows only in *holder.
        if (made == platform::os::CreateResult::Exists) {
            try {
                *holder = TextRead(path);
            } catch (const platform::Error &) {
                *holder = path;
            }
        }
    }
    return false;
}

// Works in Money's fixed decimals, since a comparison of doubles could see a tiny remainder on a
// fully paid charge. XREVSH 10.05 at DISCOUNT 50 is 100500 * 500000 / 10^8 = 502.5 cents, which
// goes to the even 502, so 5.03 remains: a PISTVSH of 5.03 gives false, 5.00 gives true. The
// product is formed in 128 bits so that large amounts do not overflow.
bool ChargeIsPositive(double xrevsh, double discount, double pistvsh)
{
    const Money charge = Money::fromDouble(xrevsh);
    const Money percent = Money::fromDouble(discount);
    // In ten-thousandths c and d the discount is c * d / 10^6 units, that is c * d / 10^8 cents.
    const Money off = Money::fromCents(
        platform::divRoundHalfEven(__int128(charge.raw()) * percent.raw(), __int128(100000000)));
    // Rounded before it is compared: a remainder of 0.004 becomes 0.00 and does not count as owed.
    // An overpaid charge comes out negative and is refused as well.
    return (charge - off - Money::fromDouble(pistvsh)).rounded(2) > Money();
}

QString ChargeNotPositiveText(const QString &description)
{
    return description + QStringLiteral(" - Η χρέωση είναι αρνητική. Δεν θα περιληφθεί στον ΧΚ");
}

QString MoneyOrderErrorsFilePath(qint64 actionNo)
{
    return platform::os::joinPath(State().ScrapFolderPath, QString::number(actionNo) + QStringLiteral("_Λάθη.txt"));
}

MoneyOrderRunResult MoneyOrdersCreate(const MoneyOrderRunInput &input, const MoneyOrderProgress &progress)
{
    const RollSettings settings{settingText("MO_FNT_DESCR"), settingText("MO_INC_CODE"), settingText("MO_ACC_DESCR"),
                                settingText("MO_FIN_DESCR"), settingText("MO_FNC_GENREASON")};
    MoneyOrderRunResult result;
    MoneyWrite write;
    try {
        const MoneyWriteStatus status = write.run([&](MoneyWrite &w) {
            // Starts from an empty result whenever the body is entered, so that a repeated call
            // could not count rows or list problems twice.
            result = MoneyOrderRunResult();
            // Comes first because its key is the ActionNo that the roll and debtor rows carry.
            // ActionEnd and SumOfRecords are not set here; they are filled in after the last
            // student.
            result.actionNo = w.insert(
                QStringLiteral("MoneyOrderActions"),
                {{QStringLiteral("ActionName"), Variant(MoneyOrderActionName(input.period.start))},
                 {QStringLiteral("PeriodStartDate"), Variant(input.period.start)},
                 {QStringLiteral("PeriodEndDate"), Variant(input.period.end)},
                 {QStringLiteral("ActionStart"), Variant(platform::os::now())},
                 {QStringLiteral("Comments"), Variant(input.comment.trimmed())},
                 {QStringLiteral("UserID"), Variant(input.userId)},
                 {QStringLiteral("UserName"), Variant(input.userName)}});
            // The student numbers are read to the end and the recordset is closed before the first
            // roll row is written. The progress display also needs the total in advance.
            QList<Variant> students;
            {
                const BoundSql q = GetSQL(183);
                for (Recordset rs = w.db().openRecordset(q.sql, RecordsetType::Snapshot, q.params); !rs.eof();
                     rs.moveNext())
                    students.append(rs.value(QStringLiteral("AGM")));
            }
            // Leaving the body normally lets the run row be committed. Without a count in it, a
            // later export of this run ends as noCharges.
            if (students.isEmpty()) {
                result.status = MoneyOrderRunResult::NoStudents;
                return;
            }
            for (int i = 0; i < students.size(); ++i) {
                // Hands on the student's position with the text, so the position stays the same
                // through all of that student's charges.
                const auto shown = [&](const QString &text) {
                    if (progress)
                        progress(i + 1, int(students.size()), text);
                };
                MoneyOrderCreatePerStudent(w, students[i], input.period, result.actionNo, settings, result, shown);
                // Moves the progress on for a student without charges too, and clears the text of
                // the last charge.
                shown(QString());
            }
            // The count is queried back by run number instead of taken from result.rows. It
            // matters beyond display: MoneyOrderFilesWrite exports nothing unless SumOfRecords is
            // above 0.
            const BoundSql count = GetSQL(184, {Variant(result.actionNo)});
            const int rows = w.db().openRecordset(count.sql, RecordsetType::Snapshot, count.params).recordCount();
            w.execute(QStringLiteral("UPDATE MoneyOrderActions SET ActionEnd = ?, SumOfRecords = ? WHERE ActionNo = ?"),
                      {Variant(platform::os::now()), Variant(rows), Variant(result.actionNo)});
            result.status = MoneyOrderRunResult::Stored;
        });
        // Nothing was stored, so the action number, row count and problems gathered by the body
        // are dropped with it.
        if (status != MoneyWriteStatus::Committed) {
            result = MoneyOrderRunResult();
            result.status = MoneyOrderRunResult::Busy;
        }
    } catch (const platform::Error &e) {
        // A fresh result has the status Failed, so only the error text needs to be set. The same
        // holds in the handler below.
        result = MoneyOrderRunResult();
        result.error = QString::number(e.number()) + QStringLiteral(" ") + e.description();
    } catch (const std::exception &e) {
        result = MoneyOrderRunResult();
        result.error = QString::fromLocal8Bit(e.what());
    }
    // Logged after the write has ended, and only for errors; a busy database leaves no log line.
    if (result.status == MoneyOrderRunResult::Failed)
        LogWrite(QStringLiteral("MoneyOrdersCreate: ") + result.error);
    return result;
}

MoneyOrderExportResult MoneyOrderFilesWrite(qint64 actionNo)
{
    MoneyOrderExportResult out;
    const QString branch = State().BranchDBPath;
    const Variant sum = GetField(branch, QStringLiteral("MoneyOrderActions"),
                                 QStringLiteral("ActionNo=") + QString::number(actionNo), QStringLiteral("SumOfRecords"),
                                 true);
    if (IsErrorValue(sum) || sum.isNull() || sum.isEmpty() || sum.toDouble() <= 0) {
        out.noCharges = true;
        return out;
    }
    const QString n = QString::number(actionNo);
    out.rollFile = platform::os::joinPath(State().ScrapFolderPath, n + QStringLiteral("_xk.txt"));
    out.debtorFile = platform::os::joinPath(State().ScrapFolderPath, n + QStringLiteral("_ofeiletes.txt"));
    QDir().mkpath(platform::os::nativePath(State().ScrapFolderPath));
    {
        platform::db::Database db = OpenDB(branch, false, false);
        const QString tab = QStringLiteral("\t");
        // One row per file: the number of its stored query, the setting with its column list, and
        // its target path.
        const struct {
            long text;
            const char *list;
            QString path;
        } files[] = {{187, "MOsFieldList1", out.rollFile}, {188, "MOsFieldList2", out.debtorFile}};
        for (const auto &f : files) {
            const BoundSql q = GetSQL(f.text, {Variant(actionNo)});
            Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
            // A missing setting arrives as its "%ERROR%" text, which must not be passed on as if
            // it were a list of columns.
            QString list = settingText(f.list);
            if (IsErrorValue(Variant(list)))
                list.clear();
            const ExportResult written =
                RecordsetExportText(rs, f.path, list, Variant(false), tab, QString(), QStringLiteral("NULL"));
            // Leaves before the copying, so an incomplete pair of files does not reach XK or the
            // further folder. What is already in SCRAP is not removed here.
            if (written.abandoned()) {
                out.abandoned = true;
                return out;
            }
        }
        db.close();
    }
    out.written = FileExists(Variant(out.rollFile));
    // Takes in only files that exist, so a debtor file that was not produced is not reported as a
    // failed copy.
    QStringList made;
    for (const QString &f : {out.rollFile, out.debtorFile})
        if (FileExists(Variant(f)))
            made.append(f);

    // A failure here is noted without stopping; the further folder below is still served.
    const QString xk = platform::os::joinPath(State().DataFolderPath, QStringLiteral("XK"));
    const QString xkFailure = folderEnsure(xk);
    if (!xkFailure.isEmpty())
        out.failures.append(xkFailure);
    else
        copiesInto(made, xk, out.failures);

    // An empty or missing setting means that no further copy is wanted, and it is passed over
    // without a failure.
    const QString further = settingText("MOCopyXKToFolder").trimmed();
    if (!further.isEmpty() && !IsErrorValue(Variant(further))) {
        if (!absoluteFolder(further)) {
            LogWrite(QStringLiteral("MOCopyXKToFolder is no absolute folder path: ") + further);
            out.failures.append(GetMessage(1351, {Variant(further)}));
        } else if (const QString failure = folderEnsure(further); !failure.isEmpty()) {
            out.failures.append(failure);
        } else {
            copiesInto(made, further, out.failures);
        }
    }
    return out;
}

void MoneyOrderExport(qint64 actionNo)
{
    // Ends silently when the operator stopped the export himself. Otherwise the failures are shown
    // one by one, and the folder is opened even after failed copies, because written speaks of the
    // roll file in SCRAP.
    const MoneyOrderExportResult r = MoneyOrderFilesWrite(actionNo);
    if (r.noCharges) {
        ui::messageBox(QStringLiteral("Δεν βρέθηκε χρέωση. Δεν δημιουργήθηκαν αρχεία ΧΚ"), ui::Buttons::Ok);
        return;
    }
    if (r.abandoned)
        return;
    for (const QString &failure : r.failures)
        ui::messageBox(failure, ui::Buttons::Ok, ui::Icon::Exclamation);
    // The /select switch makes Explorer open the folder with the roll file marked; the quotes keep
    // a path with blanks together.
    if (r.written)
        ShellOpen(0, QStringLiteral("Open"), QStringLiteral("explorer.exe"),
                  QStringLiteral("/select, \"") + r.rollFile + QLatin1Char('"'), QString(), 1);
}

}  // namespace varto
