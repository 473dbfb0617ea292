#pragma once
// Starting the scanner program from the student and teacher windows. The scanner lies in the
// program folder and is started through the launcher with one argument, its seven-field line, and
// in crop mode a second one: an empty file of ours into which it writes the crop as PNG before it
// closes. Its window has the caption "Skanitor Pane"; we wait for that window to open, to close,
// and ask it to close or come to the front through the window directory.

#include <QImage>
#include <QString>
#include <optional>

namespace varto {

inline constexpr char kScannerWindowTitle[] = "Skanitor Pane";
inline constexpr char kScannerProgram[] = "Scanvelo";
// The crop of a student photo: 106 by 101 pixels.
inline constexpr char kScanCropLine[] = "PICTCROP;;;106;101;;";

// The scanner's file in the program folder; "" when it is not there.
QString ScannerProgramPath();

// "SAVEFILE;" + the folder (cleaned, ending in "/") + ";JPG;;;;"; nullopt when the folder holds a
// ";" (it would shift the fields) or a control character.
std::optional<QString> ScanSaveFileLine(const QString &folder);

// How long the windows take at most, in seconds: the scanner's window to show (5) and a photo
// scan to end before the operator is asked whether to give up (180). Tests shorten them.
struct ScanWaits {
    double openSeconds = 5;
    double closeSeconds = 180;
};
ScanWaits ScanWaitsGet();
void ScanWaitsSet(const ScanWaits &waits);

enum class PhotoScanResult { Taken, NotShown, GivenUp, NoPicture };
struct PhotoScan {
    PhotoScanResult result = PhotoScanResult::NotShown;
    QImage picture;  // when Taken
};

// A photo from the scanner: starts it in crop mode, waits for its window (message when it does
// not show), empties the clipboard so that no older picture passes for the scan, waits for the
// window to close (asking after every wait whether to give up: Yes closes the scanner, No brings
// it to the front and waits again), then takes the crop from the hand-off file, else from the
// clipboard, else tells that no picture came.
PhotoScan PhotoScanRun();

// Scanning pages into a folder: starts the scanner in save-file mode and returns without waiting
// for it to end, once its window is up (brought to the front); false, with a message, when the
// scanner is missing, the folder cannot be handed over or the window does not show in time.
bool FolderScanStart(const QString &folder);

}  // namespace varto
