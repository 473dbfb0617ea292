/*
 * Carries out the exit in stages that share state through the instance registry, the marker files,
 * the settings and the text log. The question duties hold the registry, do their work when no
 * other instance remains, and unregister before letting go. The unload duties look at the marker
 * file and the registry afresh, copy both databases through BackUpMDB and clear work files.
 * Separate steps handle the window place, the report views, the log-off, the outside back-up
 * program and the reminder counter.
 */
#include "shell/exit_duties.h"

#include "core/core_log_hook.h"
#include "core/enrolment_links.h"
#include "core/exit_backup_folder.h"
#include "core/exit_statistics.h"
#include "core/instances.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/wait_box.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFile>

namespace varto {

namespace {

QString programFile(const char *name)
{
    return platform::os::joinPath(platform::os::programFolder(), QString::fromLatin1(name));
}

// Looks on the disk at each call, so a marker that appears between the question duties and the
// unload duties still stops the copies.
bool quitOnProgress()
{
    return FileExists(platform::os::joinPath(State().DataFolderPath, QString::fromLatin1(kQuitOnProgressFile)));
}

bool settingIsTrue(const char *name)
{
    return SettingGet(QString::fromLatin1(name)).toBool();
}

// Long enough for a closing instance to take its turn at the registry; an instance that keeps
// new ones out for longer scrambles, and this one then counts as not alone.
constexpr int kHoldBackWaitMs = 3000;

// One copy into the back-up folder; the copy's file name is handed back for the log.
void backUpOne(const QString &source, const QString &prefixText, QString &targetName)
{
    QString folder = ExitBackUpFolderPath();
    // BackUpMDB passes one string as both prefixText and targetName. This copy is taken before
    // targetName is written, so the prefix survives.
    QString prefix = prefixText;
    QString extension = QStringLiteral("BDB");
    const QString target = FileCreateNumbered(folder, prefix, extension);
    // Set before the failure check, so the caller's error line names the file, or the bare prefix
    // when no name was found.
    targetName = target.isEmpty() ? prefix : FileNameOfPath(target);
    if (target.isEmpty() || target.endsWith(QStringLiteral("@ERROR")))
        throw platform::Error(75, QStringLiteral("Path/File access error"));
    platform::db::Database::backup(source, target);
    ExitLog(QStringLiteral("BackUp File ") + targetName + QStringLiteral(" Copied ") +
            (FileExists(target) ? QStringLiteral("Success") : QStringLiteral("Fail")));
}

}  // namespace

void ExitLog(const QString &line)
{
    CoreLogWrite(line);
}

bool AmIAlone()
{
    return !OtherInstancesRunning();
}

bool ExitQuestionSkipped()
{
    return FileExists(programFile(kSkipQueryUnloadFile)) || State().StartedFromView;
}

void ExitQuestionDuties()
{
    if (quitOnProgress()) {
        ExitLog(QStringLiteral("QuitOnProgress.SGN Encountered"));
        return;
    }
    platform::os::RegistryLock holdBack = InstancesHoldBack(kHoldBackWaitMs);
    // Without the lock the registry is not even asked: this instance counts as not alone and
    // leaves the work to another.
    const bool alone = holdBack.isHeld() && AmIAlone();
    // Declared after holdBack, so it is destroyed first, while the lock still exists. It runs on
    // every way out from here, the early return and an exception included, so an instance that is
    // not alone also unregisters.
    struct Leave {
        platform::os::RegistryLock &lock;
        ~Leave()
        {
            // Gone from the registry before new instances come in: whoever closes next is alone.
            InstanceUnregister();
            lock.release();
        }
    } leave{holdBack};
    if (!alone)
        return;
    ExitLog(QStringLiteral("I am Alone"));
    if (!FileExists(programFile(kNoEncryptFile))) {
        ExitLog(QStringLiteral("QueryUnload Encr Start"));
        EnrolmentLinksEncodeAll();
        ExitLog(QStringLiteral("QueryUnload Encr End"));
    } else {
        ExitLog(QStringLiteral("NOENCRYPT.LOG file encountered"));
    }
    if (settingIsTrue("StatWriteOnExit"))
        StatisticsWriteOnExit();
}

QString BackUpArgument()
{
    QString title = QStringLiteral("Varto");
    if (settingIsTrue("BackUpCallByUser"))
        title += QLatin1Char('_') + State().CurrentUserName;
    // With BackUpCallByUser set, operator ANNA and data folder D:\Data, this gives
    // "Varto_ANNA|D:\Data".
    return title + QLatin1Char('|') + State().DataFolderPath;
}

void BackUpMDB()
{
    const WorkingState &s = State();
    const QString folder = ExitBackUpFolderPath();
    ExitLog(QStringLiteral("BackUp Started at ") + folder);
    // Tells the error line how far the copying came: first the branch prefix, then the file name
    // that backUpOne puts in its place, then the same for COMMON. A failure in the branch copy
    // skips the COMMON copy.
    QString current = FileNameWithoutExtension(s.BranchDBFileName) + QLatin1Char('_');
    try {
        if (ExitBackUpFolderEnsure().isEmpty())
            throw platform::Error(76, QStringLiteral("Path not found"));
        backUpOne(s.BranchDBPath, current, current);
        current = QStringLiteral("COMMON_");
        backUpOne(s.CommonDBPath, current, current);
    } catch (const platform::Error &) {
        ExitLog(QStringLiteral("BackUp Error ") + current);
        platform::ui::messageBox(GetMessage(146), platform::ui::Buttons::Ok);
    }
}

QRect ExitWindowPlaceCorrected(const QRect &place, const QSize &screen)
{
    QRect r = place;
    // Moving changes the position and keeps the size. With a screen height of 11520, a Top of
    // 11020 stays and 11021 becomes 0; at the other end -500 stays and -501 becomes 0.
    if (r.top() < -500 || r.top() > screen.height() - 500)
        r.moveTop(0);
    if (r.left() < -500 || r.left() > screen.width() - 500)
        r.moveLeft(0);
    return r;
}

void ExitWindowPlaceStore(const QRect &place)
{
    TerminalField(QStringLiteral("MAINFORMTOP"), Variant(double(place.top())));
    TerminalField(QStringLiteral("MAINFORMLEFT"), Variant(double(place.left())));
    TerminalField(QStringLiteral("MAINFORMX"), Variant(double(place.width())));
    TerminalField(QStringLiteral("MAINFORMY"), Variant(double(place.height())));
}

void ReportViewInstancesEnd()
{
    const QString pattern = QStringLiteral("{.") + SettingGet(QStringLiteral("MainCaption")).toString() +
                            QLatin1Char('*');
    // A posted message returns before the window has gone, so the next round may find the same
    // window again. The rounds therefore limit the waiting, to about 100 seconds in pauses, and do
    // not count windows.
    for (int round = 0; round < 1000; ++round) {
        const long handle = WindowFindByTitlePart(pattern, false);
        if (handle == 0)
            break;
        WindowMessagePost(handle, WM_QUIT);
        WaitSeconds(0.1);
    }
}

void ExitUnloadDuties()
{
    WaitBoxShow(QString::fromUtf8(kExitLastCheckText));
    if (!quitOnProgress()) {
        // The setting is tested first, so the registry is asked only when copies are wanted.
        if (settingIsTrue("BackUpAtTermination") && AmIAlone()) {
            ExitLog(QStringLiteral("I am Alone. Calling BackUp."));
            BackUpMDB();
        }
    } else {
        ExitLog(QStringLiteral("QuitOnProgress.SGN Encountered. BackUp canceled"));
    }
    // Only the program's own work files: nothing outside the program folder is touched.
    const QDir programDir(platform::os::programFolder());
    // Hidden files must be asked for by name of the filter, or QDir leaves them out. Subfolders
    // are not searched, and a file that cannot be removed stays without stopping the loop.
    for (const QString &name : programDir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden))
        QFile::remove(programDir.filePath(name));
    WaitBoxShow();
}

void ExitLogOffIfListed()
{
    // Both the list and the account name are put in capitals, which makes the comparison
    // case-blind.
    const QString list = SettingGet(QStringLiteral("Sys_LogOffUserIfAccountName")).toString().toUpper();
    if (ListContainsItem(ComputerUserName().toUpper(), list, QStringLiteral(","), true))
        WindowsLogOff();
}

void PakfoldStart(const QString &argument)
{
    const QString program =
        ProgramFileInFolder(platform::os::programFolder(), QString::fromLatin1(kPakfoldProgram));
    if (program.isEmpty()) {
        ExitLog(platform::os::programFolder() + QStringLiteral("\\Pakfold.exe Not found"));
        return;
    }
    ExitLog(QStringLiteral("Call ->") + program + QLatin1Char(' ') + argument);
    // The argument travels as one list element, so blanks in the operator's name or the folder
    // path do not split it.
    platform::os::launcher().start({program, {argument}, QString()});
}

bool DutyMinuteTick(int &minutes, const Variant &everyNMinutes)
{
    ++minutes;
    if (!everyNMinutes.isNumeric())
        return false;
    const double every = everyNMinutes.toDouble();
    // The count must equal the setting: with 3, the first two calls answer false, the third
    // answers true and the count restarts at 0.
    if (every <= 0 || double(minutes) != every)
        return false;
    minutes = 0;
    return true;
}

}  // namespace varto
