/*
 * Finds or creates one station's row in the common database at start. The first look is made
 * outside a transaction, and a row found there at most has its two printer names resolved again.
 * Only when the row is missing are the defaults gathered and the row added, inside a transaction
 * that looks for it a second time.
 */
#include "shell/terminal_record.h"

#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/printers.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/printer.h"
#include "platform/ui/twips.h"

#include <QScreen>

namespace varto {

namespace db = platform::db;

namespace {

const QString kTable = QStringLiteral("TERMINALS");

// Seeks the station's row; false for a table without rows.
bool stationFound(db::Recordset &rs, const QString &station)
{
    if (rs.recordCount() == 0)
        return false;
    // The seek searches by the current index, so the index must be chosen first.
    rs.setIndex(QStringLiteral("COMPUTERNAME"));
    return rs.seek(QStringLiteral("="), {Variant(station)});
}

// Needs rs to stand on the station's row, where a successful stationFound leaves it.
void printersResolve(db::Recordset &rs)
{
    QString marker = SettingGet(QStringLiteral("Sys_RDPPrinterAdditionalStringStartBy")).toString();
    if (marker.isEmpty())
        marker = QStringLiteral(" (");
    if (!LockEdit(rs, false))
        return;
    for (const QString &field : {QStringLiteral("PrinterGeneral"), QStringLiteral("PrinterApod")}) {
        QString stored = rs.value(field).toString();
        rs.setValue(field, Variant(PrinterNameResolve(stored, marker)));
    }
    rs.update();
}

}  // namespace

TerminalRecordDefaults TerminalRecordDefaultsGet()
{
    TerminalRecordDefaults d;
    const QString registered = ExtensionProgramGet(QStringLiteral("rtf"));
    d.RTFEditor = !registered.isEmpty() && FileExists(registered) ? registered : QString::fromUtf8(kDefaultRtfEditor);
    d.Printer = platform::report::printerSystem().defaultPrinter();
    const QRect screen = platform::ui::screenOf()->geometry();
    // 4777 and 5580 are half the window's height and width. A screen 15360 twips wide gives a left
    // edge of 7680 - 5580 = 2100; a screen smaller than the window gives a negative one.
    d.MAINFORMTOP = float(platform::ui::pixelsToTwipsY(screen.height()) / 2.0 - 4777);
    d.MAINFORMLEFT = float(platform::ui::pixelsToTwipsX(screen.width()) / 2.0 - 5580);
    return d;
}

void TerminalRecordPrepare()
{
    const QString station = State().TerminalName;
    db::Database common = OpenDB(State().CommonDBPath, false, false);
    {
        // The block ends this recordset's life before the transaction below opens the table again.
        db::Recordset rs = common.openRecordset(kTable, db::RecordsetType::Table);
        if (stationFound(rs, station)) {
            if (SettingGet(QStringLiteral("Sys_MultiSessionEnable")).toBool())
                printersResolve(rs);
            return;
        }
    }
    const TerminalRecordDefaults d = TerminalRecordDefaultsGet();
    db::Transaction t(common);
    db::Recordset rs = common.openRecordset(kTable, db::RecordsetType::Table);
    // Another start of this station may have added the row since the first look.
    if (!stationFound(rs, station)) {
        rs.addNew();
        rs.setValue(QStringLiteral("COMPUTERNAME"), Variant(station));
        rs.setValue(QStringLiteral("RTFEditor"), Variant(d.RTFEditor));
        rs.setValue(QStringLiteral("PrinterGeneral"), Variant(d.Printer));
        rs.setValue(QStringLiteral("PrinterApod"), Variant(d.Printer));
        rs.setValue(QStringLiteral("MainFormX"), Variant(d.MainFormX));
        rs.setValue(QStringLiteral("MainFormY"), Variant(d.MainFormY));
        rs.setValue(QStringLiteral("MAINFORMTOP"), Variant(double(d.MAINFORMTOP)));
        rs.setValue(QStringLiteral("MAINFORMLEFT"), Variant(double(d.MAINFORMLEFT)));
        rs.update();
    }
    t.commit();
}

}  // namespace varto
