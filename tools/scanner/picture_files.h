#pragma once
// The picture files the scanner program saves: JPEG and Windows bitmaps. Both are written whole
// to a temporary file beside the target and renamed over it, so a failed write leaves an older
// file of the same name as it was and no temporary file behind.

#include <QString>

class QImage;

namespace scanvelo {

// Error number of a JPEG write that fails; the source is the program's name + ".mIntelJPEGLibrary".
inline constexpr int kJpegWriteError = 26001;

// A JPEG of the given quality (1..100). A file it replaces hands on its permissions and its access
// and modification times, so a replaced page keeps the dates it had. Raises platform::Error
// kJpegWriteError on failure.
bool JpegFileWrite(const QImage &picture, const QString &path, int quality);

// The whole picture as a 24-bit Windows bitmap; a file it replaces takes new times. False (with
// the reason in `error` when given) on failure.
bool BmpFileWrite(const QImage &picture, const QString &path, QString *error = nullptr);

// The save of a scan: a JPEG of quality 95, or the bitmap. True only when the writer succeeded
// and the file is there afterwards (a failed write leaves an older file of that name).
bool PictureSave(const QImage &picture, const QString &path, bool bitmap);

// The crop handed back to the program that asked for it: a PNG written over the hand-off file,
// which must be an existing regular file (not a link); it keeps that file's permissions. False,
// with the reason in `error`, when nothing was written.
bool HandOffWrite(const QImage &crop, const QString &path, QString *error);

}  // namespace scanvelo
