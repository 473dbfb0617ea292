/*
 * Answers questions about the document types in MDInvoiseTypes and starts the program that sends
 * documents to myDATA. InvoiceTypeGet first finds the active row, by id or by code and school, and
 * then actionResult turns the action's name into one value of that row. Most actions just read;
 * IncrCounter changes the row, under a lock. MyDataInvoiceSend goes through MyDataSetupCheck
 * before it launches the sender, and both take the program's path from senderProgram, so they
 * agree on whether it is usable.
 */
#include "core/invoice_types.h"

#include "core/core_log_hook.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/text_utils.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/ui/prompts.h"

#include <QDir>

namespace varto {

namespace {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

const QString kCrLf = QStringLiteral("\r\n");

// Moves to the first row of the code and school; false when there is none.
bool findType(Recordset &rs, const QString &code, qint64 schoolId)
{
    if (rs.recordCount() == 0)
        return false;
    // Starting from the first row lets InvoiceTypeGet call this twice on one recordset, first for
    // the school and then for the shared types. With duplicates the first row in the recordset's
    // order wins, and a SchoolID of Null counts as 0.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const Variant c = rs.value(QStringLiteral("InvoiceCode"));
        if (!c.isNull() && c.toString() == code &&
            NullToDefault(rs.value(QStringLiteral("SchoolID"))).toInt() == schoolId)
            return true;
    }
    return false;
}

Variant nullToEmpty(const Variant &v)
{
    return v.isNull() ? Variant() : v;
}

QString templateFilePath(const Variant &storedName)
{
    const QString folder = State().InvTemplatesFolderPath;
    const QString name = NullToDefault(storedName).toString();
    const QString path = platform::os::pathInFolder(folder, name);
    // A name that would lead out of the templates folder names no template: the folder itself.
    return path.isEmpty() ? platform::os::joinPath(folder, QString()) : path;
}

Variant vatRate(const Variant &vatTypeId)
{
    bool numeric = false;
    const qint64 id = vatTypeId.toInt(&numeric);
    // An id that is empty or not a number gives an empty result without a query, so the criteria
    // below are built from a whole number alone.
    if (!numeric || vatTypeId.toString().isEmpty())
        return Variant();
    return nullToEmpty(GetField(State().BranchDBPath, QStringLiteral("MDVATypes"),
                                QStringLiteral("VatTypeID=") + QString::number(id), QStringLiteral("VATRate"), false));
}

// The next number of the type on the current row, read and written under the row's lock.
Variant nextNumber(Recordset &rs)
{
    // The lock comes before the number is read: two stations reading 57 together would otherwise
    // both issue 58. When the row cannot be locked this raises, and no number is given out.
    if (!LockEdit(rs, true))
        throw platform::db::dbError(platform::db::err::Locked, QStringLiteral("MDInvoiseTypes"));
    const QString field = QStringLiteral("InvoiceNumber");
    // A counter that is still Null counts as 0, so the first number is 1.
    rs.setValue(field, Variant(NullToDefault(rs.value(field)).toInt() + 1));
    rs.update();
    return rs.value(field);
}

// Action names are compared exactly, including case, against the row rs stands on.
Variant actionResult(Recordset &rs, const QString &action)
{
    auto v = [&rs](const char *field) { return rs.value(QString::fromLatin1(field)); };
    if (action == QLatin1String("IncrCounter"))
        return nextNumber(rs);
    // The type gives out numbers of its own only when both flags are set; the next action reports
    // the second flag alone.
    if (action == QLatin1String("CounterCanIncreased"))
        return Variant(v("InvoiceHasCounter").toBool() && v("InvoiceCounterUseMine").toBool());
    if (action == QLatin1String("CounterUseFromMDInvoiseTypes"))
        return v("InvoiceCounterUseMine");
    if (action == QLatin1String("SeriesGet"))
        return nullToEmpty(v("InvoiceSeries"));
    if (action == QLatin1String("ScriptSeriesGet"))
        return nullToEmpty(v("InvoiceScriptSeries"));
    if (action == QLatin1String("TemplateFileNameGet"))
        return Variant(templateFilePath(v("InvoiceTextFileName")));
    if (action == QLatin1String("TemplateFileTextGet"))
        return Variant(TextRead(templateFilePath(v("InvoiceTextFileName"))));
    if (action == QLatin1String("DescriptionGet"))
        return v("Description");
    if (action == QLatin1String("TypeIDGet"))
        return v("InvoiceTypeID");
    if (action == QLatin1String("MustSendToMyData"))
        return v("MustSendToMyData");
    if (action == QLatin1String("DocumentTitle")) {
        const Variant title = v("DocumentTitle");
        // A type without a title of its own is titled by its description.
        return NullToDefault(title).toString().isEmpty() ? v("Description") : title;
    }
    if (action == QLatin1String("VatTypeID"))
        return Variant(TextTrim(NullToDefault(v("VatTypeID")).toString()));
    if (action == QLatin1String("VatRate"))
        return vatRate(Variant(TextTrim(NullToDefault(v("VatTypeID")).toString())));
    // An unknown action name gives an empty value, without message or error.
    return Variant();
}

// The sender program when the setting names it as it must: an absolute path of an existing file.
QString senderProgram()
{
    const QString path = platform::os::nativePath(SettingGet(QStringLiteral("MyDataEXEPath")).toString());
    // A relative path would depend on the folder the program was started in, and a wildcard could
    // match some other file, so both count as no program. Callers see the empty string.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || platform::os::hasWildcards(path) || !FileExists(path))
        return QString();
    return path;
}

bool blank(const Variant &v)
{
    return TextTrim(NullToDefault(v).toString()).isEmpty();
}

}  // namespace

Variant InvoiceTypeGet(const QString &invoiceCode, const QString &action, qint32 invoiceTypeId)
{
    // Opens the branch database for this one question. Code that already has it open can pass it
    // to the other overload instead.
    Database db = OpenDB(State().BranchDBPath, false, false);
    return InvoiceTypeGet(db, invoiceCode, action, invoiceTypeId);
}

Variant InvoiceTypeGet(Database &db, const QString &invoiceCode, const QString &action, qint32 invoiceTypeId)
{
    const WorkingState &s = State();
    Recordset rs;
    // An id selects its row whatever school it belongs to, while a search by code sees the current
    // school's types and the shared ones of school 0.
    if (invoiceTypeId != 0) {
        rs = db.openRecordset(QStringLiteral("SELECT * FROM MDInvoiseTypes WHERE Active <> 0 AND InvoiceTypeID = ?"),
                              RecordsetType::Dynaset, {Variant(invoiceTypeId)});
    } else {
        rs = db.openRecordset(QStringLiteral("SELECT * FROM MDInvoiseTypes WHERE Active <> 0 AND (SchoolID = ? OR "
                                             "SchoolID = 0) ORDER BY InvoiceTypeID"),
                              RecordsetType::Dynaset, {Variant(s.CurrentSchoolID)});
    }
    if (invoiceTypeId < 1) {
        // The school's own type comes before the shared one, whatever their ids. If code 11.2
        // exists as type 1 for school 0 and as type 5 for school 3, school 3 gets type 5 and the
        // others type 1.
        if (!findType(rs, invoiceCode, s.CurrentSchoolID) && !findType(rs, invoiceCode, 0)) {
            platform::ui::messageBox(QStringLiteral("InvoiceCode not found") + invoiceCode);
            // The number 0, not an empty value, marks a type that was not found;
            // InvoiceTemplateTextGet relies on it not being a string.
            return Variant(0);
        }
    } else if (rs.eof()) {
        platform::ui::messageBox(QStringLiteral("InvoiceTypeID not found") + QString::number(invoiceTypeId));
        return Variant(0);
    }
    return actionResult(rs, action);
}

bool MyDataSetupCheck()
{
    const WorkingState &s = State();
    Database db = OpenDB(s.BranchDBPath, false, false);
    Recordset firma = db.openRecordset(QStringLiteral("SELECT * FROM FIRMA"), RecordsetType::Snapshot);
    // Missing items are collected rather than stopping at the first, so that one message lists
    // them all.
    QString missing;
    if (senderProgram().isEmpty())
        missing += QStringLiteral("Δεν βρίσκω το Parvolo.") + kCrLf;
    const Variant branchNumber = SettingGet(QStringLiteral("MyDataIsOnSchoolInsteadOnBranch")).toBool()
                                     ? GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"),
                                                QStringLiteral("SCHOOL_ID=") + QString::number(s.CurrentSchoolID),
                                                QStringLiteral("myDataBranch"), true)
                                     : firma.value(QStringLiteral("myDataBranch"));
    // Only Null counts as missing here, so a branch number of 0 is accepted, unlike the fields
    // below, where blanks count as missing too.
    if (branchNumber.isNull())
        missing += QStringLiteral("Δεν υπάρχει αρ. παραρτήματος.") + kCrLf;
    if (blank(firma.value(QStringLiteral("AADEUserID"))))
        missing += QStringLiteral("Δεν υπάρχει AADEUserID") + kCrLf;
    if (blank(firma.value(QStringLiteral("AADESubscriptionKey"))))
        missing += QStringLiteral("Δεν υπάρχει AADESubscriptionKey") + kCrLf;
    if (blank(firma.value(QStringLiteral("AFM"))))
        missing += QStringLiteral("Δεν υπάρχει Α.Φ.Μ.") + kCrLf;
    if (TextTrim(missing).isEmpty())
        return true;
    platform::ui::messageBox(missing + kCrLf + kCrLf + QStringLiteral("Δεν θα κληθεί το Parvolo"));
    return false;
}

QString MyDataSenderProgram()
{
    return senderProgram();
}

void MyDataInvoiceSend(int mode, qint32 documentId, bool force)
{
    // In manual mode the automatic calls end here silently; force is how a send asked for by the
    // user gets through.
    if (SettingGet(QStringLiteral("MyDataSendManually")).toBool() && !force)
        return;
    if (!MyDataSetupCheck())
        return;
    const WorkingState &s = State();
    platform::os::LaunchRequest sender;
    sender.program = senderProgram();
    // The sender reads its arguments by position: database name without folder and extension,
    // mode, document id, and the school last, when myDATA is kept per school. For BR001, mode 1,
    // document 1234 and school 3 they are "BR001 1 1234 3".
    sender.arguments = {FileNameWithoutExtension(FileNameOfPath(s.BranchDBPath)), QString::number(mode),
                        QString::number(documentId)};
    if (SettingGet(QStringLiteral("MyDataIsOnSchoolInsteadOnBranch")).toBool())
        sender.arguments.append(QString::number(s.CurrentSchoolID));
    // Both log entries are written before the launch, so they show that a send was attempted, not
    // that it arrived.
    UserActionLog(QStringLiteral("Invoice to Mydata"), QStringLiteral("O_APOD WHERE ID=") + QString::number(documentId),
                  true);
    CoreLogWrite(QStringLiteral("Invoice to Mydata: ") + sender.program + QLatin1Char(' ') +
                 sender.arguments.join(QLatin1Char(' ')));
    platform::os::launcher().start(sender);
}

QString MyDataProgramVersion()
{
    const QString program = senderProgram();
    return program.isEmpty() ? QString() : platform::os::fileVersion(program);
}

}  // namespace varto
