#pragma once
// Message tips: a short text in a small borderless window next to the mouse pointer that stays a
// few seconds and closes by itself (or at a click), asking nothing. Every call opens a new tip,
// so several may be on the screen at once.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace varto {

// The tip's designed size, in twips, for a call that keeps the window's own height or width.
inline constexpr int kMessageTipWidthTwips = 5745;
inline constexpr int kMessageTipHeightTwips = 3495;
// How far below the pointer a tip opens, in twips.
inline constexpr int kMessageTipBelowPointerTwips = 400;

// The top-left corner (twips) of a tip of that size for the pointer (twips) on a screen (twips):
// left of the pointer when it would pass the screen's right edge, else at the pointer; above the
// pointer (its lower edge at the pointer) when it would pass the bottom edge 400 twips below it,
// else 400 twips below the pointer.
QPoint MessageTipPlace(QPoint pointerTwips, QSize tipTwips, const QRect &screenTwips);

// How long a tip stays, in milliseconds: 3000 for 0 seconds, else the seconds rounded to whole
// milliseconds (halves to even; nothing below 0).
int MessageTipIntervalMs(double seconds);

// Opens a new tip with the text (line breaks kept) at the mouse pointer for the seconds (0: 3 s);
// a height or width in twips of 0 keeps the tip's own. Returns at once. With a modal window open
// the tip opens over it, takes clicks and closes on its own timer all the same.
void MessageTipShow(const QString &text, double seconds = 0, int height = 0, int width = 0);

}  // namespace varto
