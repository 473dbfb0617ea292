/*
 * Fits a window rectangle onto one of the given screens. A frame that lies inside a screen passes
 * straight through; otherwise a target screen is picked by shared area, or by distance when there
 * is no overlap, and the frame is shrunk and shifted into it.
 */
#include "platform/ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace platform::ui {

namespace {

qint64 area(const QRect &r)
{
    // The intersection of rectangles that do not meet is invalid and must count as 0. Widening
    // before the product keeps large areas from overflowing int.
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}

qint64 distanceSquared(const QPoint &a, const QRect &r)
{
    const qint64 dx = a.x() < r.left() ? r.left() - a.x() : a.x() > r.right() ? a.x() - r.right() : 0;
    const qint64 dy = a.y() < r.top() ? r.top() - a.y() : a.y() > r.bottom() ? a.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

}  // namespace

QRect pullOntoScreens(const QRect &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return frame;
    for (const QRect &s : screens)
        if (s.contains(frame))
            return frame;

    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect &s : screens) {
        const qint64 overlap = area(s.intersected(frame));
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &s;
        }
    }
    if (!best) {
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (const QRect &s : screens) {
            const qint64 d = distanceSquared(frame.center(), s);
            if (d < nearest) {
                nearest = d;
                best = &s;
            }
        }
    }

    const QRect &s = *best;
    const int w = std::min(frame.width(), s.width());
    const int h = std::min(frame.height(), s.height());
    // Because w is at most the screen's width, the upper bound cannot fall below the lower one, as
    // std::clamp requires. A frame 800 wide at left 1500, on a screen from 0 with width 1920, is
    // limited to 0..1120 and lands at 1120.
    const int left = std::clamp(frame.left(), s.left(), s.left() + s.width() - w);
    const int top = std::clamp(frame.top(), s.top(), s.top() + s.height() - h);
    return QRect(left, top, w, h);
}

QList<QRect> screenAreas()
{
    QList<QRect> out;
    for (const QScreen *s : QGuiApplication::screens())
        out << s->availableGeometry();
    return out;
}

}  // namespace platform::ui
