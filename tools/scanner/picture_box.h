#pragma once
// The display of a scanned picture: its fit into the display box, the zoom steps and the crop
// taken from what the box shows. Sizes and points are pixels.

#include <QImage>
#include <QPoint>
#include <QSize>

namespace scanvelo {

// The display box's size when it first shows a scan.
inline constexpr int kBoxWidth = 321;
inline constexpr int kBoxHeight = 345;

// The size the box takes for a picture, given the box's height and width: a landscape or square
// picture keeps the width, a portrait one the height, and the other side follows the picture's
// proportions (rounded half to even). Raises platform::Error for a picture without size.
QSize PictureFitSize(QSize picture, int boxHeight, int boxWidth);
// The picture drawn stretched (smoothly) to that size: what the box shows.
QImage PictureFitToBox(const QImage &picture, int boxHeight, int boxWidth);

// The box size a zoom step refits into: "-" takes 0.9 of each side, "+" 1.1, rounded half to even.
QSize ZoomStep(QSize box, bool zoomIn);

// The part of the displayed picture whose top-left corner is the point pressed, unscaled; parts
// beyond the picture's edges stay empty (white). A null picture for a crop size of 0.
QImage CropFromDisplayed(const QImage &displayed, QPoint pressed, QSize crop);

}  // namespace scanvelo
