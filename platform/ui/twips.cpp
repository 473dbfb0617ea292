/*
 * Converts lengths and rectangles between twips and pixels, with a factor for each axis because
 * the two resolutions can differ. The factor is worked out afresh from the widget's screen at each
 * call, so a result holds only for the screen the widget was on at that moment.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kTwipsPerInch = 1440.0;

double dpiX(const QWidget *w)
{
    const QScreen *s = screenOf(w);
    // The fallback also covers a resolution of 0, which would otherwise end up as a divisor.
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY(const QWidget *w)
{
    const QScreen *s = screenOf(w);
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

}  // namespace

QScreen *screenOf(const QWidget *widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

double twipsPerPixelX(const QWidget *widget)
{
    return kTwipsPerInch / dpiX(widget);
}

double twipsPerPixelY(const QWidget *widget)
{
    return kTwipsPerInch / dpiY(widget);
}

int twipsToPixelsX(double twips, const QWidget *widget)
{
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so 100 twips are 6.67 pixels and become 7.
    // Converted back, these give 105: a round trip can shift a value.
    return int(std::lround(twips / twipsPerPixelX(widget)));
}

int twipsToPixelsY(double twips, const QWidget *widget)
{
    return int(std::lround(twips / twipsPerPixelY(widget)));
}

int pixelsToTwipsX(double pixels, const QWidget *widget)
{
    return int(std::lround(pixels * twipsPerPixelX(widget)));
}

int pixelsToTwipsY(double pixels, const QWidget *widget)
{
    return int(std::lround(pixels * twipsPerPixelY(widget)));
}

QRect twipsToPixels(const QRect &t, const QWidget *w)
{
    return QRect(twipsToPixelsX(t.x(), w), twipsToPixelsY(t.y(), w), twipsToPixelsX(t.width(), w),
                 twipsToPixelsY(t.height(), w));
}

QRect pixelsToTwips(const QRect &p, const QWidget *w)
{
    return QRect(pixelsToTwipsX(p.x(), w), pixelsToTwipsY(p.y(), w), pixelsToTwipsX(p.width(), w),
                 pixelsToTwipsY(p.height(), w));
}

}  // namespace platform::ui
