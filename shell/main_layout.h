#pragma once
// The main window's place, side menu and command steps that need no window: where the window
// opens, the side panels' edge, the heading colours as stored, and the commands that only start
// a program or read the database.

#include "platform/base/variant.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace varto {

// Alignment codes of the side panels (picMenuPosition).
inline constexpr int kAlignLeft = 3;
inline constexpr int kAlignRight = 4;

// The fit-to-screen place (twips): 1000 in from the top-left corner, 2000 smaller than the screen.
QRect FitToScreenPlace(const QSize &screenTwips);
// The place stored for this station (MAINFORMTOP, MAINFORMLEFT, MAINFORMX, MAINFORMY; Null reads
// as 0), or nothing when the window should be fitted to the screen instead: a new station (Null
// top), or a Top or Left more than 500 beyond the screen's top or left edge or within 500 of
// its bottom or right edge.
std::optional<QRect> StoredMainPlace(const platform::Variant &top, const platform::Variant &left,
                                     const platform::Variant &width, const platform::Variant &height,
                                     const QSize &screenTwips);

// The panels' edge from the operator's picMenuPosition: right for 4, left for anything else (an
// empty value included: the panels must stand somewhere).
int SidePanelsAlign(const platform::Variant &stored);
// The move button's step: 4 when it was 3, else 3.
int SidePanelsAlignMoved(int align);

// Colours as the system stores them: red + 256 × green + 65536 × blue.
qint64 ColorNumber(const QColor &color);
QColor ColorOfNumber(qint64 number);
// The heading colours joined by "," as decimal numbers, in heading order.
QString HeadColorsText(const QList<QColor> &colors);
// The stored colour list read into the current colours: each item present and a whole number
// replaces the colour of its heading; the rest stay (a list of fewer than five leaves the other
// plates as they are).
QList<QColor> HeadColorsApplied(const QString &stored, QList<QColor> current);

// True when the branch database holds a set that is not deleted.
bool SetsExist();
// Starts the statistics program of the program folder (SUMRA) with the branch database path as
// its one argument; nothing, and nothing said, when it is missing.
void StatisticsProgramStart();
// Opens the maker's introduction page with the desktop; nothing when the installation names none.
void MakerPageOpen();

}  // namespace varto
