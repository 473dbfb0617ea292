/*
 * Decides whether a start of the scanner gets a window of its own: an open scanner window or an
 * unreadable command line ends it with nullptr, otherwise the options go to a new frmScanner. The
 * search for an open window comes before the command line is read, so a second start with a bad
 * line still ends with code 0.
 */
#include "tools/scanner/scanvelo_start.h"

#include "lib/windows_processes.h"
#include "platform/os/program_folder.h"
#include "platform/os/window_directory.h"
#include "platform/ui/prompts.h"
#include "tools/scanner/command_line.h"
#include "tools/scanner/frmScanner.h"

#include <QFileInfo>

namespace scanvelo {

using namespace platform::ui;

frmScanner *ScanveloStart(const QStringList &arguments, int *exitCode)
{
    *exitCode = 0;

    // One scanner window at a time: the open one comes to the front and this start ends.
    const long open = varto::WindowFindByTitlePart(QString::fromLatin1(kWindowCaption), false);
    if (open != 0) {
        varto::WindowMessagePost(open, platform::os::kMessageActivate);
        return nullptr;
    }

    const QString line = arguments.value(0);
    const std::optional<ScanOptions> options = CommandLineRead(line, platform::os::programFolder());
    if (!options) {
        messageBox(QStringLiteral("Η γραμμή εντολής του προγράμματος σάρωσης δεν έχει τα επτά πεδία που "
                                  "χρειάζεται:\r\n") +
                       line,
                   Buttons::Ok, Icon::Critical);
        *exitCode = kExitBadCommandLine;
        return nullptr;
    }
    // A missing save folder only warns, and the window still opens.
    if (!options->CropMode && !QFileInfo(options->ScanFolder).isDir())
        messageBox(QStringLiteral("Ο φάκελος αποθήκευσης δεν υπάρχει:\r\n") + options->ScanFolder, Buttons::Ok,
                   Icon::Exclamation);

    platform::os::publishWindows(QString());
    // The window deletes itself on closing, so callers must not delete it.
    auto *window = new frmScanner(*options, options->CropMode ? arguments.value(1) : QString());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace scanvelo
