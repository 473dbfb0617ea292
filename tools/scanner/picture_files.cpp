#include "tools/scanner/picture_files.h"

#include "lib/files.h"
#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/os/program_folder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scanvelo {

namespace {

// What a replaced file hands on to the new one.
struct Kept {
    mode_t mode = 0;
    bool keepTimes = true;
    timespec times[2]{};  // access, modification
};

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes the bytes to a temporary file beside the target, gives it what `kept` holds, and renames
// it over the target. On failure the temporary file is gone and the target as it was.
bool writeReplacing(const QString &path, const QByteArray &bytes, const Kept *kept, QString *error)
{
    const QString target = platform::os::nativePath(path);
    const QString tmp = platform::os::temporaryFileBeside(target, error);
    if (tmp.isEmpty())
        return false;
    const QByteArray tmpName = QFile::encodeName(tmp);
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += n;
        else if (n == 0)
            errno = ENOSPC;
    }
    if (ok)
        ok = ::fsync(fd) == 0;
    if (ok && kept)
        ok = (!kept->keepTimes || ::futimens(fd, kept->times) == 0) && ::fchmod(fd, kept->mode & 07777) == 0;
    const QString why = ok ? QString() : errnoText();
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
    }
    if (!ok) {
        if (error)
            *error = why.isEmpty() ? errnoText() : why;
        ::unlink(tmpName.constData());
        return false;
    }
    return platform::os::renameOver(tmp, target, error);
}

[[noreturn]] void jpegError(const QString &description)
{
    throw platform::Error(kJpegWriteError, description,
                          platform::os::programName() + QStringLiteral(".mIntelJPEGLibrary"));
}

}  // namespace

bool JpegFileWrite(const QImage &picture, const QString &path, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.canWrite())
        jpegError(QStringLiteral("Failed to initialise the IJL library: ") + QString::number(int(writer.error())));
    writer.setQuality(quality);
    if (picture.isNull() || !writer.write(picture))
        jpegError(QStringLiteral("Failed to save to JPG ") + QString::number(int(writer.error())));

    // The file it replaces hands on its permissions and dates (its creation time is the file
    // system's own to give).
    Kept kept;
    struct stat st {};
    const bool replacing = ::stat(QFile::encodeName(platform::os::nativePath(path)).constData(), &st) == 0 &&
                           S_ISREG(st.st_mode);
    if (replacing) {
        kept.mode = st.st_mode;
        kept.times[0] = st.st_atim;
        kept.times[1] = st.st_mtim;
    }
    QString why;
    if (!writeReplacing(path, bytes, replacing ? &kept : nullptr, &why))
        jpegError(QStringLiteral("Failed to save to JPG ") + why);
    return true;
}

bool BmpFileWrite(const QImage &picture, const QString &path, QString *error)
{
    // Three bytes a pixel whatever the scan's format: the writer keeps 8 bits only for pictures
    // with a colour table, which a converted picture has not.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (rgb.isNull() || !writer.write(rgb)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    return writeReplacing(path, bytes, nullptr, error);
}

bool PictureSave(const QImage &picture, const QString &path, bool bitmap)
{
    // Any failure of the writers means no saved file; the file itself must be there as well.
    bool written = false;
    try {
        written = bitmap ? BmpFileWrite(picture, path) : JpegFileWrite(picture, path, 95);
    } catch (const platform::Error &) {
        written = false;
    }
    return written && varto::FileExists(path);
}

bool HandOffWrite(const QImage &crop, const QString &path, QString *error)
{
    const QString target = platform::os::nativePath(path);
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("no regular file");
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (crop.isNull() || !QImageWriter(&buffer, "png").write(crop)) {
        *error = QStringLiteral("no picture");
        return false;
    }
    Kept kept;
    kept.mode = st.st_mode;
    kept.keepTimes = false;
    return writeReplacing(target, bytes, &kept, error);
}

}  // namespace scanvelo
