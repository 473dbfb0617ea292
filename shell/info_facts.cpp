/*
 * Collects the facts for the information window from the settings, the working state and the
 * system, and starts the system-information program. Nothing is cached here: every call looks the
 * values up again, so the window gets the present state by calling again. Both programs are named
 * by settings, read through settingText.
 */
#include "shell/info_facts.h"

#include "core/settings.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/network.h"
#include "lib/registry.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"

#include <QDir>
#include <QSysInfo>

namespace varto {

namespace {

// Passes the setting through NullToDefault before making text of it, so the callers need only test
// for an empty string.
QString settingText(const char *name)
{
    return NullToDefault(SettingGet(QString::fromLatin1(name))).toString();
}

}  // namespace

// The position in this list is the row in the window, which places the rows by index and not by
// caption.
QList<InfoRow> InfoRowsRead()
{
    const WorkingState &s = State();
    return {
        {QStringLiteral("Όνομα εφαρμογής"), settingText("PrName")},
        {QStringLiteral("Χαρακτήρας εφαρμογής"), settingText("PrCharacter")},
        {QStringLiteral("Έκδοση εφαρμογής"), ProgramVersionText()},
        {QStringLiteral("Έκδοση Βάσης δεδομένων"), settingText("PrVersion")},
        {QStringLiteral("Διαδρομή εφαρμογής"), platform::os::programFolder()},
        {QStringLiteral("Διαδρομή Βάσης Δεδομένων"), s.BranchDBPath},
        {QStringLiteral("Όνομα Η/Υ"), s.TerminalName},
        {QStringLiteral("Χρήστης Η/Υ"), ComputerUserName()},
        {QStringLiteral("Χειριστής λογισμικού"), s.CurrentUserName},
        {QStringLiteral("Σύνδεση διαδικτύου"), InternetIsConnected() ? QStringLiteral("Ενεργή") : QStringLiteral("Ανενεργή")},
        {QStringLiteral("Λειτουργικό σύστημα"), OperatingSystemText()},
    };
}

QString OperatingSystemText()
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(' ') +
           WindowsVersionText();
}

QString MyDataProgramFound()
{
    const QString path = settingText("MyDataEXEPath");
    // The empty path is ruled out first, so the file check is never asked about an unset setting.
    return !path.isEmpty() && FileExists(Variant(path)) ? path : QString();
}

bool ExternalSysInfoStart()
{
    // Blanks around the stored path are cut before the conversion; a setting of blanks alone thus
    // counts as empty and returns without a log line.
    const QString path = platform::os::nativePath(settingText("Sys_ExternalSysInfoProgram").trimmed());
    if (path.isEmpty())
        return false;
    // A bare name or relative path would depend on the current folder or the search path for which
    // program runs, so it is refused here and logged.
    if (!QDir::isAbsolutePath(path)) {
        LogWrite(QStringLiteral("Sys_ExternalSysInfoProgram not started (not an absolute path): ") + path);
        return false;
    }
    // The path is passed as the program with an empty argument list, so the setting cannot carry
    // arguments.
    const bool started = platform::os::launcher().start({path, {}, QString()}).started();
    LogWrite(QStringLiteral("Sys_ExternalSysInfoProgram ") + (started ? QStringLiteral("started: ") : QStringLiteral("failed to start: ")) +
             path);
    return started;
}

}  // namespace varto
