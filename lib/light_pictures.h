#pragma once
// The two pictures of an on/off light (LIGHTON.BMP and LIGHTOFF.BMP of the data folder's PICT
// folder): a small lit (green) or unlit (grey) round lamp. A new data folder gets them as files;
// a window whose folder lacks them draws the same picture itself.

#include <QImage>
#include <QString>

namespace varto {

inline constexpr char kLightOnFile[] = "LIGHTON.BMP";
inline constexpr char kLightOffFile[] = "LIGHTOFF.BMP";

// The lamp drawn in code, 16 by 16 pixels.
QImage LightPictureDraw(bool on);

// Writes both pictures into the folder, leaving files that are already there; raises
// platform::Error when one cannot be written.
void LightPicturesWrite(const QString &folder);

}  // namespace varto
