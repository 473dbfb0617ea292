/*
 * Paints a small round lamp, lit or unlit, in memory and saves the two states as BMP files in a
 * given folder. The writer takes the lit state first and draws a picture only when its file is
 * absent.
 */
#include "lib/light_pictures.h"

#include "platform/base/error.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace varto {

QImage LightPictureDraw(bool on)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0xd4, 0xd0, 0xc8));  // the dialog grey the pictures stand on
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(on ? QColor(0x20, 0xc0, 0x20) : QColor(0x80, 0x80, 0x80));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    // Without this the glint would get the dark outline still set for the lamp's rim.
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0xc0, 0xff, 0xc0) : QColor(0xb0, 0xb0, 0xb0));
    p.drawEllipse(QRectF(5, 4, 4, 3));  // the glint
    return image;
}

void LightPicturesWrite(const QString &folder)
{
    const QDir dir(folder);
    for (const bool on : {true, false}) {
        const QString path = dir.filePath(QString::fromLatin1(on ? kLightOnFile : kLightOffFile));
        if (QFileInfo::exists(path))
            continue;
        if (!LightPictureDraw(on).save(path, "BMP"))
            throw platform::Error(platform::Error::PathNotFound,
                                  QStringLiteral("Δεν ήταν δυνατή η εγγραφή της εικόνας: ") + path);
    }
}

}  // namespace varto
