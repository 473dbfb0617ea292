/*
 * Moves the numbering, series, logo and template text of the receipts into rows of MDInvoiseTypes.
 * InvoicesUpdateToVersion22 checks the mark of school 1, makes an undo copy and then lets the
 * AR_APOD setting choose the way: types of their own for the schools, or the existing type 1 for
 * the whole branch. Each way changes the branch database in one transaction. Template texts and
 * messages are collected meanwhile and dealt with afterwards, so no message box waits for the
 * operator while the transaction is open.
 */
#include "core/invoice_numbering_move.h"

#include "core/core_log_hook.h"
#include "core/invoice_print.h"
#include "core/settings.h"
#include "core/undo_copies.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/files.h"
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QSaveFile>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// The setting's value tells whose counter numbers the receipts: "School", "Global" for the common
// database, anything else for the branch. The columns of the same name in SCHOOLS and
// SYSTEM_COUNTERS hold the numbers themselves.
const QString kCounter = QStringLiteral("AR_APOD");
const QString kSchoolScope = QStringLiteral("School");
// A school's own active receipt type, and the active one shared by every school of the branch.
const QString kOwnReceiptType = QStringLiteral(
    "SELECT InvoiceTypeID FROM MDInvoiseTypes WHERE TRIM(InvoiceCode)='11.2' AND Isexpence=0 AND Active AND "
    "SchoolID=? LIMIT 1");
const QString kSharedReceiptType = QStringLiteral(
    "SELECT InvoiceTypeID FROM MDInvoiseTypes WHERE TRIM(InvoiceCode)='11.2' AND Isexpence=0 AND SchoolID=0 AND "
    "Active LIMIT 1");
// A school whose NAME is null is left out too, because the comparison then gives null instead of
// true.
const QString kMovedSchools = QStringLiteral("SELECT * FROM SCHOOLS WHERE trim(NAME) <> '*' ORDER BY SCHOOL_ID");

// A template waits in memory until the transaction has committed, so a move that fails leaves no
// new file behind.
struct TemplateFile {
    QString name;
    QString text;
};

// ---- the move ----

bool schoolScope()
{
    return SettingGet(kCounter).toString() == kSchoolScope;
}

// The logo's file name as a type row keeps it: the logo that the school itself would print.
QString logoNameOfSchool(qint32 schoolId)
{
    // InvoiceLogoFileGet takes no school, so the current school is switched for the length of the
    // call. It is put back on both ways out; otherwise an error would leave the whole program
    // working for another school.
    WorkingState &s = State();
    const qint32 current = s.CurrentSchoolID;
    s.CurrentSchoolID = schoolId;
    QString logo;
    try {
        logo = InvoiceLogoFileGet();
    } catch (...) {
        s.CurrentSchoolID = current;
        throw;
    }
    s.CurrentSchoolID = current;
    return FileNameOfPath(logo);
}

// An empty Variant stands for "no row"; callers test for it with isEmpty().
Variant firstValue(Database &db, const QString &sql, const QList<Variant> &params = {})
{
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, params);
    return rs.eof() ? Variant() : rs.field(0).value();
}

// The mark of school 1: nothing when the row is missing.
std::optional<bool> moveMark(Database &db)
{
    // The two moves treat a missing row differently: per school it counts as not yet moved, per
    // branch it ends the move with a message.
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT Version22 FROM SCHOOLS WHERE SCHOOL_ID = 1"), RecordsetType::Snapshot);
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).value().toBool();
}

// A type of the school that is switched off does not count, so the per-school move gives such a
// school a new one.
bool hasOwnReceiptType(Database &db, const Variant &schoolId)
{
    return !firstValue(db, kOwnReceiptType, {schoolId}).isEmpty();
}

// Whether the per-school move would still make a type or switch the shared one off.
bool perSchoolMoveLeft(Database &db)
{
    if (!firstValue(db, kSharedReceiptType).isEmpty())
        return true;
    Recordset schools = db.openRecordset(kMovedSchools, RecordsetType::Snapshot);
    for (; !schools.eof(); schools.moveNext())
        if (!hasOwnReceiptType(db, schools.value(QStringLiteral("SCHOOL_ID"))))
            return true;
    return false;
}

// Windows Greek, replacing the whole file; a file that cannot be written leaves the type row
// naming it, as a missing template file is met by the printing.
void writeTemplates(const QList<TemplateFile> &files)
{
    for (const TemplateFile &f : files) {
        // QSaveFile writes beside the target and replaces it only at commit(), so a write that
        // fails leaves an older template whole.
        QSaveFile out(platform::os::joinPath(State().InvTemplatesFolderPath, f.name));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(platform::os::toCodePage(f.text, platform::os::CodePage::Windows1253));
            out.commit();
        }
    }
}

void showMessages(const QStringList &messages)
{
    for (const QString &m : messages)
        platform::ui::messageBox(m, platform::ui::Buttons::Ok);
}

// The type row as the caller's statement sets it; a missing row is named the way a field write
// names it, once the lock is gone.
void updateTypeRow(Database &db, int typeId, const QString &assignments, QList<Variant> params, QStringList &messages)
{
    // The id goes last because the WHERE follows the assignments: with the five values of the
    // per-branch move it fills the sixth placeholder.
    params.append(Variant(typeId));
    db.execute(QStringLiteral("UPDATE MDInvoiseTypes SET ") + assignments + QStringLiteral(" WHERE InvoiceTypeID = ?"),
               params);
    if (db.recordsAffected() == 0)
        messages << QStringLiteral("PUTFIELD ERROR. Find=InvoiceTypeID=") + QString::number(typeId);
}

}  // namespace

void InvoicesUpdateToVersion22()
{
    const WorkingState &s = State();
    const Variant mark = GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"), QStringLiteral("SCHOOL_ID=1"),
                                  QStringLiteral("Version22"), true);
    // An error value is tested before it is read as a mark; the move is then left undone.
    if (IsErrorValue(mark) || mark.toBool())
        return;
    if (schoolScope()) {
        // The mark alone is not enough here: a school 1 that already has its own type is passed
        // over without being marked. Without this test each call would make another undo copy for
        // a move with nothing to do.
        Database db = OpenDB(s.BranchDBPath, false, true);
        if (!perSchoolMoveLeft(db))
            return;
    }
    QString copy;
    try {
        // Nothing has been changed up to here, so a failure can simply return: the mark is still
        // unset and a later call tries again.
        copy = UndoCopyMake(s.BranchDBPath, QStringLiteral("InvoicesUpdateToVersion22"));
    } catch (const platform::Error &e) {
        platform::ui::messageBox(QStringLiteral("Αποτυχία δημιουργίας αρχείου επαναφοράς\r\n") + e.description(),
                                 platform::ui::Buttons::Ok);
        return;
    }
    if (copy.isEmpty() || !FileExists(copy))
        return;  // the copy said so; the move waits for a copy that succeeds
    // False means only that the setting asks for the other way, not that the move failed, so just
    // one of the two does the work.
    if (!V22InvoicePerSchool())
        V22InvoicePerBranch();
}

bool V22InvoicePerSchool()
{
    if (!schoolScope())
        return false;
    CoreLogWrite(QStringLiteral("V22InvoicePerSchool START"));
    QList<TemplateFile> files;
    QStringList messages;
    {
        Database db = OpenDB(State().BranchDBPath, false, false);
        Transaction t(db);
        // The mark is read again inside the transaction, since another station may have made the
        // move after the caller looked.
        if (moveMark(db).value_or(false)) {
            t.rollback();
        } else {
            Recordset schools = db.openRecordset(kMovedSchools, RecordsetType::Snapshot);
            Recordset types;
            for (; !schools.eof(); schools.moveNext()) {
                const Variant schoolId = schools.value(QStringLiteral("SCHOOL_ID"));
                CoreLogWrite(QStringLiteral("V22InvoicePerSchool ") + schools.value(QStringLiteral("NAME")).toString());
                if (hasOwnReceiptType(db, schoolId))
                    continue;
                // Opened for the first school that needs a type and then kept for the following
                // ones.
                if (!types.isOpen())
                    types = db.openRecordset(QStringLiteral("MDInvoiseTypes"), RecordsetType::Dynaset);
                // Type 1 is the pattern for the new rows and is looked up anew for each school,
                // because the duplication works from the current position. If it is missing, the
                // school gets a message and stays unmarked.
                if (!types.findFirst(QStringLiteral("InvoiceTypeID = 1"))) {
                    messages << QStringLiteral("PUTFIELD ERROR. Find=InvoiceTypeID=1");
                    continue;
                }
                const int newType =
                    int(RecordDuplicate(types, types.absolutePosition(), QStringLiteral("MDInvoiseTypes"),
                                        QStringLiteral("InvoiceTypeID"))
                            .toInt());
                // School 4 gets "APY_4.txt"; the type row and the file written later must carry
                // the same name.
                const QString fileName = QStringLiteral("APY_") + schoolId.toString() + QStringLiteral(".txt");
                updateTypeRow(db, newType,
                              QStringLiteral("InvoiceHasCounter = 1, InvoiceCounterUseMine = 1, InvoiceSeries = ?, "
                                             "InvoiceScriptSeries = ?, InvoiceNumber = ?, SchoolID = ?, ImageName = ?, "
                                             "InvoiceTextFileName = ?, Version22 = 1"),
                              {Variant(TextTrim(schools.value(QStringLiteral("APOD_PREFIX")).toString())),
                               Variant(TextTrim(schools.value(QStringLiteral("XAPOD_PREFIX")).toString())),
                               schools.value(QStringLiteral("AR_APOD")), schoolId,
                               Variant(logoNameOfSchool(qint32(schoolId.toInt()))), Variant(TextTrim(fileName))},
                              messages);
                files.append({fileName, TextTrim(schools.value(QStringLiteral("InvoiceForm")).toString())});
                // Marked in the same transaction as its new type, so neither can be stored without
                // the other.
                db.execute(QStringLiteral("UPDATE SCHOOLS SET Version22 = 1 WHERE SCHOOL_ID = ?"), {schoolId});
            }
            // The shared type is switched off only after the loop. The new rows are given no
            // Active value of their own, so a pattern row switched off earlier could hand that on
            // to them.
            const Variant shared = firstValue(db, kSharedReceiptType);
            if (!shared.isEmpty())
                db.execute(QStringLiteral("UPDATE MDInvoiseTypes SET Active = 0 WHERE InvoiceTypeID = ?"), {shared});
            if (types.isOpen())
                types.close();
            t.commit();
        }
    }
    // The commit lies behind us, so the files belong to rows that are really stored; after a
    // rollback the list is empty.
    writeTemplates(files);
    showMessages(messages);
    CoreLogWrite(QStringLiteral("V22InvoicePerSchool END"));
    return true;
}

bool V22InvoicePerBranch()
{
    if (schoolScope())
        return false;
    const WorkingState &s = State();
    const QString branch = QString::number(s.CurrentBranchID);
    CoreLogWrite(QStringLiteral("V22InvoicePerBranch START. Branch:") + branch);
    // The last number handed out comes from the counter that handed it out.
    Variant lastNumber;
    // With the global counter the number is read from the common database, which is closed again
    // before the branch's transaction begins.
    const bool global = SettingGet(kCounter).toString() == QStringLiteral("Global");
    if (global) {
        Database common = OpenDB(s.CommonDBPath, false, true);
        lastNumber = firstValue(common, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS LIMIT 1"));
    }
    // Logo and template text are fetched beforehand too, which keeps the transaction down to the
    // branch's own reads and writes.
    const Variant logo(FileNameOfPath(InvoiceLogoFileGet()));
    const QString fileName = QStringLiteral("APY_AllSchool_") + branch + QStringLiteral(" .txt");
    const QString text = TextTrim(InvoiceTemplateTextGet(QString()));
    QStringList messages;
    bool moved = false;
    {
        Database db = OpenDB(s.BranchDBPath, false, false);
        Transaction t(db);
        const std::optional<bool> mark = moveMark(db);
        // Without school 1 there is no series to take over and no row to mark, so nothing is
        // changed. A mark that is already set also leaves everything alone, but without a message.
        if (!mark) {
            messages << QStringLiteral("PUTFIELD ERROR. Find=SCHOOL_ID=1");
        } else if (!*mark) {
            Recordset school1 =
                db.openRecordset(QStringLiteral("SELECT APOD_PREFIX, XAPOD_PREFIX FROM SCHOOLS WHERE SCHOOL_ID = 1"),
                                 RecordsetType::Snapshot);
            // The branch's own counter is read in the same transaction that hands its number to
            // type 1.
            if (!global)
                lastNumber = firstValue(db, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS LIMIT 1"));
            updateTypeRow(db, 1,
                          QStringLiteral("InvoiceHasCounter = 1, InvoiceCounterUseMine = 1, InvoiceSeries = ?, "
                                         "InvoiceScriptSeries = ?, InvoiceNumber = ?, ImageName = ?, "
                                         "InvoiceTextFileName = ?, Version22 = 1"),
                          {school1.value(QStringLiteral("APOD_PREFIX")), school1.value(QStringLiteral("XAPOD_PREFIX")),
                           lastNumber, logo, Variant(TextTrim(fileName))},
                          messages);
            // Type 8 takes over only the logo; its series, number and template stay as they are.
            updateTypeRow(db, 8, QStringLiteral("ImageName = ?"), {logo}, messages);
            db.execute(QStringLiteral("UPDATE SCHOOLS SET Version22 = 1 WHERE SCHOOL_ID = 1"));
            t.commit();
            // Set only after the commit, so the template file is not replaced when the move did
            // not take place.
            moved = true;
        }
    }
    if (moved)
        writeTemplates({{fileName, text}});
    showMessages(messages);
    CoreLogWrite(QStringLiteral("V22InvoicePerBranch END. Branch:") + branch);
    // True says that this way applied to the setting, also when the mark or a missing school 1
    // left nothing moved.
    return true;
}

}  // namespace varto
