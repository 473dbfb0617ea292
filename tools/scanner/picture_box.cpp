/*
 * Does the picture arithmetic for the scanner window without touching any widget. PictureFitToBox
 * takes its size from PictureFitSize, and ZoomStep supplies the next box for it. CropFromDisplayed
 * then cuts from the fitted result.
 */
#include "tools/scanner/picture_box.h"

#include "platform/base/error.h"
#include "platform/base/greek_format.h"

#include <QPainter>

namespace scanvelo {

namespace {

int roundedPixels(double v)
{
    return int(platform::roundHalfEven(v, 0));
}

platform::Error resizeError()
{
    return platform::Error(platform::Error::InvalidArgument, QStringLiteral("Error during resizing picture"));
}

}  // namespace

QSize PictureFitSize(QSize picture, int boxHeight, int boxWidth)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        throw resizeError();
    const double r = double(picture.width()) / double(picture.height());
    if (r >= 1)
        return QSize(boxWidth, roundedPixels(boxWidth / r));
    return QSize(roundedPixels(boxHeight * r), boxHeight);
}

QImage PictureFitToBox(const QImage &picture, int boxHeight, int boxWidth)
{
    const QSize size = PictureFitSize(picture.size(), boxHeight, boxWidth);
    // Rounding can bring a very long picture's short side to 0: 5000 by 1 in a width of 321 gives
    // 0.06.
    if (size.width() <= 0 || size.height() <= 0)
        throw resizeError();
    const QImage shown = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (shown.isNull())
        throw resizeError();
    return shown.convertToFormat(QImage::Format_RGB32);
}

QSize ZoomStep(QSize box, bool zoomIn)
{
    const double f = zoomIn ? 1.1 : 0.9;
    return QSize(roundedPixels(box.width() * f), roundedPixels(box.height() * f));
}

QImage CropFromDisplayed(const QImage &displayed, QPoint pressed, QSize crop)
{
    if (crop.width() <= 0 || crop.height() <= 0)
        return QImage();
    QImage part(crop, QImage::Format_RGB32);
    part.fill(Qt::white);
    // A 106 by 101 crop pressed at (300, 200) on a picture of 321 by 345 keeps 21 columns; the
    // other 85 stay white.
    const QRect inside = QRect(pressed, crop).intersected(displayed.rect());
    if (!inside.isEmpty()) {
        QPainter p(&part);
        p.drawImage(inside.topLeft() - pressed, displayed, inside);
    }
    return part;
}

}  // namespace scanvelo
