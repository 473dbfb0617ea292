#pragma once
// Twips, the unit in which the system stores and computes window and control sizes: 1,440 to the
// inch, measured against the screen's logical resolution (the one fonts are drawn at), so that a
// size designed in twips looks the same on a 96 and a 144 dpi screen.

#include <QRect>

class QScreen;
class QWidget;

namespace platform::ui {

// The screen a widget lies on, or the primary screen for none.
QScreen *screenOf(const QWidget *widget = nullptr);

double twipsPerPixelX(const QWidget *widget = nullptr);
double twipsPerPixelY(const QWidget *widget = nullptr);

int twipsToPixelsX(double twips, const QWidget *widget = nullptr);
int twipsToPixelsY(double twips, const QWidget *widget = nullptr);
int pixelsToTwipsX(double pixels, const QWidget *widget = nullptr);
int pixelsToTwipsY(double pixels, const QWidget *widget = nullptr);

// A rectangle (left, top, width, height) from twips to pixels and back.
QRect twipsToPixels(const QRect &twips, const QWidget *widget = nullptr);
QRect pixelsToTwips(const QRect &pixels, const QWidget *widget = nullptr);

}  // namespace platform::ui
