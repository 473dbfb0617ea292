#pragma once
// The scanner program's command line: seven fields separated by ";" (mode, folder, file kind,
// crop width, crop height, file name, message), read by position.

#include <QString>
#include <optional>

namespace scanvelo {

// The program's state, set once from the command line.
struct ScanOptions {
    QString ScanMode;  // in capitals
    bool CropMode = false;  // the mode is "PICTCROP": the operator cuts a part out and hands it back
    QString ScanFolder;  // where saved files go, ending in "/"
    QString ScanFileKind;  // in capitals; "BMP" saves bitmaps, anything else JPEG files
    int CropWidth = 0;  // pixels, 0..32767
    int CropHeight = 0;
    QString ScanFileName;  // when not empty, every save uses it without asking
    QString ScanMessage;  // shown in the side panel when not blank

    // The side panel is shown in crop mode or with a message.
    bool sidePanelShown() const { return CropMode || !ScanMessage.trimmed().isEmpty(); }
    // The path a save writes: the folder, the name and always the kind's extension.
    QString savePath(const QString &name) const;
};

// The line a start without a command line takes: save-file mode into the program folder.
QString CommandLineDefault(const QString &programFolder);

// The state of a command line; an empty line is the default one. nullopt when the line holds
// fewer than seven fields.
std::optional<ScanOptions> CommandLineRead(const QString &line, const QString &programFolder);

}  // namespace scanvelo
