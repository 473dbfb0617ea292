#pragma once
// Stored window places checked against the screens there are now: a place saved on a larger or a
// second screen, or moved partly off the top, must not open a window where the operator cannot
// reach it.

#include <QList>
#include <QRect>

namespace platform::ui {

// The window's outer rectangle moved (and, when larger than the screen, made smaller) so that it
// lies whole on one screen: the screen it overlaps most, else the one nearest to it. A rectangle
// that already lies whole on a screen comes back unchanged; with no screens, too.
QRect pullOntoScreens(const QRect &frame, const QList<QRect> &screens);

// The areas of the screens where windows may go (without panels and task bars), in pixels.
QList<QRect> screenAreas();

}  // namespace platform::ui
