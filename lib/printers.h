#pragma once
// The printers of the computer and the program's current printer: the printer choice box, the
// stored printer name found again on a terminal server, readiness, the choice by name, keeping
// and restoring the page and font settings around a special print, the page set-up with the
// list of what the printer did not take, and the code of a paper form by its name.

#include "platform/base/variant.h"
#include "platform/report/printer.h"

#include <QString>
#include <optional>

class QComboBox;

namespace varto {

using platform::Variant;

// Millimetres on paper to twips, as the page and receipt printing convert them.
constexpr float kTwipsPerMmSingle = 56.6857f;

// Adds the device name of every installed printer to the box (not cleared first) and shows
// `deviceName` when a printer has it (1), else the current printer (2), else the first item (3).
// With no printer installed: 0, and the box is left untouched.
short PrintersFillCombo(QString &deviceName, QComboBox *combo);

// True keeps the current printer's font name, font size, height, width, orientation, paper
// size, colour mode and underline flag; False writes them into whatever printer is current now.
// Settings the printer does not take are skipped.
void PrinterSettingsKeep(bool save);

// The installed device name for a stored printer name: the name itself when such a printer is
// ready; else, when the marker occurs in it, the first ready printer whose name begins with the
// text before the marker (terminal servers rename redirected printers after that marker); else
// the current printer's name.
QString PrinterNameResolve(QString &storedName, QString &marker);

// Whether the printer can be reached now.
bool PrinterIsReady(const platform::report::PrinterInfo &printer);

// Makes the first installed printer of that device name current (a name that no printer has
// leaves the current printer) and returns the name of the printer that was current before.
QString PrinterSetByName(const Variant &deviceName);

// Sets the current printer's orientation, width and height (millimetres) and paper size, each
// only when given, and returns the names of the settings the printer did not take, each followed
// by a blank ("" when it took everything). Without any argument it returns the last answer.
QString PrinterPageSet(const std::optional<Variant> &paperSize = std::nullopt,
                       const std::optional<Variant> &width = std::nullopt,
                       const std::optional<Variant> &height = std::nullopt,
                       const std::optional<Variant> &orientation = std::nullopt);

// The code of the paper form of that name on the printer of that device name; -1 when the
// printer is not installed or has no such form. Names longer than 64 characters are compared by
// their first 64, as printer drivers hand them over.
short PrinterPaperCodeByName(QString &deviceName, QString &paperName);

}  // namespace varto
