/*
 * Asks for a period, rebuilds four saved queries in the branch database, opens the last with the
 * two dates and writes its rows to a file. The typed texts go into the file name, while the parsed
 * dates go to the query. The path is fixed before the export starts because the user action log
 * names it.
 */
#include "accounting/debtor_balances.h"

#include "core/saved_queries.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/recordset_export.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/launcher.h"
#include "platform/ui/prompts.h"

namespace varto {

using platform::db::Recordset;

// Both texts must parse; one bad text rejects the whole period. Any time of day is dropped.
std::optional<DebtorPeriod> DebtorPeriodRead(const QString &fromText, const QString &toText)
{
    const std::optional<QDateTime> from = platform::parseDate(fromText);
    const std::optional<QDateTime> to = platform::parseDate(toText);
    if (!from || !to)
        return std::nullopt;
    return DebtorPeriod{from->date(), to->date()};
}

QString DebtorBalancesPath(const QString &folder, const QString &fromText, const QString &toText, bool csv)
{
    // The backslash before the name, as the name has always been made, turns into the leading "_".
    const QString name = FileNameSafe(QStringLiteral("\\YX_") + fromText + QLatin1Char('-') + toText +
                                      (csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx")));
    // The folder is joined after the name was made safe, so its own separators survive, while the
    // slashes of dates like 1/1/2000 do not reach the path as folder separators.
    return FileNewNameIfExist(folder + QLatin1Char('/') + name);
}

QString DebtorBalancesExport()
{
    using namespace platform::ui;
    const QString title = QStringLiteral("Υπόλοιπα Χρεωστών");
    const QString fromText = TextTrim(inputBox(QStringLiteral("Από ημερομηνία"), title, QStringLiteral("1/1/2000")));
    const QString toText = TextTrim(
        inputBox(QStringLiteral("Έως ημερομηνία"), title, platform::os::today().toString(QStringLiteral("dd/MM/yyyy"))));
    const std::optional<DebtorPeriod> period = DebtorPeriodRead(fromText, toText);
    // Leaves before any log entry, saved query or file.
    if (!period) {
        messageBox(QStringLiteral("Κάποια από τις ημερομηνίες δεν είναι στην σωστή μορφή\n") + fromText +
                       QStringLiteral(" - ") + toText,
                   Buttons::Ok, Icon::None, QStringLiteral("Λάθος ημερομηνίες"));
        return QString();
    }
    const Variant csvSetting = SettingGet(QStringLiteral("AlwaysExportCSV"));
    // Without Excel the export is text whatever the setting says. With Excel the setting must be
    // present and parse as true; a value that cannot be parsed counts as false.
    const bool csv = ExcelVersion().isEmpty() || (!csvSetting.isNull() && !csvSetting.isEmpty() &&
                                                  platform::parseBool(csvSetting).value_or(false));
    const QString folder = State().ScrapFolderPath;
    const QString path = DebtorBalancesPath(folder, fromText, toText, csv);
    // Logged before the export, so the entry stands even when no rows come out and the named file
    // is not written.
    UserActionLog(QStringLiteral("Εκτύπωση καταλόγου χρεωστών"), QStringLiteral("No Query"), false, QString(), path);

    const QString db = State().BranchDBPath;
    // The last text gets the names :p0 and :p1 in place of dates, which keeps the period out of
    // the saved query; the values are bound when it is opened.
    const std::pair<QString, QString> queries[] = {
        {QStringLiteral("PaymentsImportsTotal"), GetSQL(210).sql},
        {QStringLiteral("moneyorders_TOTAL"), GetSQL(211).sql},
        {QStringLiteral("FOROLOGIKOI_YPOXREOI"), GetSQL(212).sql},
        {QStringLiteral("CertifiedPayments_M_Master"), GetSQL(213, {SqlFragment(":p0"), SqlFragment(":p1")}).sql}};
    for (const auto &[name, sql] : queries) {
        // Done on every export, so a changed stored text reaches the saved query at the next run.
        if (QueryDefExists(db, name))
            QueryDefReplace(db, name);
        QueryDefCreate(db, name, sql);
    }

    Recordset rs = QueryDefOpen(db, QStringLiteral("CertifiedPayments_M_Master"),
                                {Variant(period->fromParameter()), Variant(period->toParameter())});
    bool written = false;
    if (rs.isOpen()) {
        written = csv ? bool(RecordsetExportText(rs, path, QString(), Variant(true), QStringLiteral("\t"), QString(),
                                                 QStringLiteral("-")))
                      : bool(RecordsetToExcel(rs, path, QString()));
        rs.close();
    }
    // The folder is opened even when nothing was written; the empty return value tells the caller
    // so.
    platform::os::openWithDesktop(folder);
    return written ? path : QString();
}

}  // namespace varto
