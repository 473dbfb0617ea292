/*
 * Hands a scan to an external scanner program and follows it through its window, which is found by
 * caption. A photo scan passes a crop line and an empty file, blocks until the window closes, then
 * takes the picture from that file or else from the clipboard. A folder scan checks the program
 * and the folder, starts the scanner and returns once its window is up. Both share the waits in
 * g_waits and the helpers that start the program and wait for the window.
 */
#include "core/scanner_handoff.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/windows_processes.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"
#include "platform/os/window_directory.h"
#include "platform/ui/prompts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

namespace varto {

using namespace platform::ui;

namespace {

ScanWaits g_waits;

const QString kNotShown = QStringLiteral("Το πρόγραμμα σάρωσης δεν εμφανίστηκε εντός 5΄΄");

QString title()
{
    return QString::fromLatin1(kScannerWindowTitle);
}

// Starts the scanner; false when it is missing or does not start.
bool scannerStart(const QStringList &arguments)
{
    const QString program = ScannerProgramPath();
    if (program.isEmpty())
        return false;
    return platform::os::launcher().start({program, arguments, QString()}).started();
}

// The scanner's window up within the wait, else the message; its handle (0 when none).
long scannerWindowWait()
{
    if (!WindowWaitOpened(title(), g_waits.openSeconds)) {
        messageBox(kNotShown, Buttons::Ok, Icon::Information);
        return 0;
    }
    return WindowFindByTitlePart(title(), true);
}

QImage clipboardPicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData());
}

}  // namespace

QString ScannerProgramPath()
{
    return ProgramFileInFolder(platform::os::programFolder(), QString::fromLatin1(kScannerProgram));
}

std::optional<QString> ScanSaveFileLine(const QString &folder)
{
    // The test runs on the text as given, before a path is built from it, so a refused folder
    // never reaches the scanner's line.
    for (const QChar c : folder)
        if (c == QLatin1Char(';') || c.category() == QChar::Other_Control)
            return std::nullopt;
    QString path = QDir::cleanPath(folder);
    // A root such as "/" already ends in a slash after cleaning and gets no second one.
    // "/scans/a/../b" becomes "SAVEFILE;/scans/b/;JPG;;;;", which is seven fields with the last
    // four empty.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QStringLiteral("SAVEFILE;") + path + QStringLiteral(";JPG;;;;");
}

ScanWaits ScanWaitsGet()
{
    return g_waits;
}

void ScanWaitsSet(const ScanWaits &waits)
{
    g_waits = waits;
}

PhotoScan PhotoScanRun()
{
    // The result starts as NotShown, so the early returns below leave it unset.
    PhotoScan out;
    // The hand-off file lies in a folder of ours that only this user can read; both go at the end.
    const QString scrap = State().ScrapFolderPath;
    QTemporaryDir folder(QDir(scrap.isEmpty() || !QDir(scrap).exists() ? QDir::tempPath() : scrap)
                             .filePath(QStringLiteral("scan-XXXXXX")));
    QString handOff;
    if (folder.isValid()) {
        handOff = folder.filePath(QStringLiteral("photo.png"));
        QFile f(handOff);
        // Opening creates the empty file, and the end of this block closes it before the scanner
        // starts. If that fails, the name is cleared, the scanner gets the crop line alone and the
        // clipboard is the one source left.
        if (!f.open(QIODevice::WriteOnly))
            handOff.clear();
    }
    QStringList arguments{QString::fromLatin1(kScanCropLine)};
    if (!handOff.isEmpty())
        arguments.append(handOff);
    if (!scannerStart(arguments)) {
        messageBox(kNotShown, Buttons::Ok, Icon::Information);
        return out;
    }
    const long window = scannerWindowWait();
    if (window == 0)
        return out;
    QGuiApplication::clipboard()->clear();

    // Each turn waits closeSeconds anew. The 3 minutes in the question are fixed text that matches
    // the default of 180 seconds, so a change of the default needs a change there too.
    while (!WindowWaitClosed(title(), g_waits.closeSeconds)) {
        const Answer a = messageBox(
            QStringLiteral("Η σάρωση της φωτογραφίας δεν έγινε εντός 3 λεπτών να εγκαταλείψω τη διαδικασία;"),
            Buttons::YesNo, Icon::Question);
        if (a == Answer::Yes) {
            WindowMessagePost(window, WM_CLOSE);
            out.result = PhotoScanResult::GivenUp;
            return out;
        }
        WindowMessagePost(window, platform::os::kMessageActivate);
    }

    // An empty or unreadable file leaves the picture null, which is what sends the next step to
    // the clipboard. The load must come before the return, because the temporary folder is deleted
    // with its object.
    if (!handOff.isEmpty())
        out.picture.load(handOff, "PNG");
    if (out.picture.isNull())
        out.picture = clipboardPicture();
    if (out.picture.isNull()) {
        messageBox(QStringLiteral("Δεν έχει αντιγραφεί καμμία εικόνα στο ClipBoard."));
        out.result = PhotoScanResult::NoPicture;
        return out;
    }
    out.result = PhotoScanResult::Taken;
    return out;
}

bool FolderScanStart(const QString &folder)
{
    // scannerStart tests the path as well, but its false does not tell a missing program from a
    // failed start. Testing here gives the missing program its own message.
    if (ScannerProgramPath().isEmpty()) {
        messageBox(GetMessage(1039, {Variant(platform::os::programFolder())}), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    const std::optional<QString> line = ScanSaveFileLine(folder);
    if (!line) {
        messageBox(GetMessage(1038, {Variant(folder)}), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    if (!scannerStart({*line})) {
        messageBox(kNotShown, Buttons::Ok, Icon::Information);
        return false;
    }
    const long window = scannerWindowWait();
    if (window == 0)
        return false;
    WindowMessagePost(window, platform::os::kMessageActivate);
    return true;
}

}  // namespace varto
