#include "shell/startup_checks.h"

#include "core/core_log_hook.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_maintenance.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"
#include "shell/startup_wait.h"

namespace varto {

namespace db = platform::db;

namespace {

constexpr int kLockedRetries = 20;
constexpr double kLockedRetryPauseSeconds = 0.2;

// One direct open of the common database, closed again at once: 0 when it opened sound, else
// the engine's error. The engine opens a file with damaged pages without complaint, so a file
// that fails its quick check counts as unrecognised too.
int commonOpenError(const QString &path, platform::Error *error)
{
    try {
        db::Database common = db::Database::open(path);
        common.close();
        if (!db::Database::isSound(path))
            throw db::dbError(db::err::UnrecognizedFormat, path);
        return 0;
    } catch (const platform::Error &e) {
        *error = e;
        return e.number();
    }
}

[[noreturn]] void repairFailed(const platform::Error &e)
{
    CoreLogWrite(QStringLiteral("CommonMDBCheckRepair Failed: %1, %2").arg(e.number()).arg(e.description()));
    platform::ui::messageBox(QStringLiteral("CommonMDBCheckRepair failed\r\n%1\r\n%2").arg(e.number()).arg(e.description()));
    FatalError(QString());
}

bool signalFileExists(const char *name)
{
    return FileExists(platform::os::joinPath(State().DataFolderPath, QString::fromLatin1(name)));
}

[[noreturn]] void startRefused(const char *signalFile)
{
    for (long number : {130L, 131L})
        platform::ui::messageBox(GetMessage(number));
    ProgramEndNow(QStringLiteral("SignalFilesCheck: ") + QString::fromLatin1(signalFile), 0);
}

}  // namespace

bool CommonMDBCheckRepair()
{
    const QString path = State().CommonDBPath;
    platform::Error error(0, QString());
    int number = commonOpenError(path, &error);
    if (number == db::err::CouldNotLockFile) {
        for (int attempt = 1; attempt <= kLockedRetries; ++attempt) {
            CoreLogWrite(QStringLiteral("CommonMDBCheckRepair Error 3050, %1").arg(attempt));
            number = commonOpenError(path, &error);
            if (number != db::err::CouldNotLockFile)
                break;
            StartupWaitSeconds(kLockedRetryPauseSeconds);
        }
    }
    if (number != db::err::UnrecognizedFormat)
        return true;  // opened, still held by another program, or missing: the next open decides

    CoreLogWrite(QStringLiteral("CommonMDBCheckRepair Attempting Repair"));
    try {
        db::Database::repair(path);
    } catch (const platform::Error &e) {
        repairFailed(e);
    }
    CoreLogWrite(QStringLiteral("CommonMDBCheckRepair Attempting Pack"));
    // The repaired file is sound; a compaction that does not happen (someone opened it meanwhile)
    // leaves it sound and merely larger.
    DbCompact(path, false);
    CoreLogWrite(QStringLiteral("CommonMDBCheckRepair Repaired and Packed"));
    return true;
}

void SignalFilesCheck()
{
    if (signalFileExists(kRollOverSignalFile))
        startRefused(kRollOverSignalFile);
    for (int shown = 0;; ++shown) {
        if (!signalFileExists(kQuitOnProgressSignalFile))
            return;
        if (shown > 5)
            startRefused(kQuitOnProgressSignalFile);
        platform::ui::messageBox(GetMessage(142));
    }
}

}  // namespace varto
