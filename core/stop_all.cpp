#include "core/stop_all.h"

#include "core/text_log.h"
#include "core/working_state.h"
#include "core/message_tip.h"
#include "lib/db_maintenance.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"

#include "platform/os/files.h"

namespace varto {

void StopAllCheck()
{
    const QString folder = State().DataFolderPath;
    if (folder.isEmpty() || !FileExists(platform::os::joinPath(folder, QString::fromLatin1(kStopAllFile))))
        return;
    // Timers go on during the wait; a check that comes meanwhile leaves the end to this one.
    static bool stopping = false;
    if (stopping)
        return;
    stopping = true;
    struct Reset {
        ~Reset() { stopping = false; }  // only where the end is caught (tests)
    } reset;
    const QString line = QStringLiteral("StopAll.SGN encountered");
    LogWrite(line);
    MessageTipShow(
        QStringLiteral("Εκτελούνται εργασίες και το λογισμικό δεν λειτουργεί προσωρινά ή αν είναι ανοιχτό θα κλείσει"));
    WaitSeconds(3);
    DbCloseLeftRecordsets(true);
    ProgramEndNow(line, 0);
}

}  // namespace varto
