/*
 * Runs a SANE session and turns one scan into a 32-bit QImage. Scanner::acquire settles the device
 * name and hands the work to acquireOn on a worker thread, while a local event loop polls the
 * caller's callback and passes a cancel on through an atomic flag. The worker opens the device,
 * reads it frame by frame and lets placeFrame merge each frame into the picture. Failures travel
 * back as an Acquired whose code acquireMessage turns into text. Every use of the devices depends
 * on the sane_init in the constructor having succeeded.
 */
#include "platform/scan/scanner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <new>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace platform::scan {

namespace {

constexpr int kPollMs = 30;
// The most one sane_read may return; it can return less. The cancel flag is looked at once before
// each read.
constexpr SANE_Int kReadChunk = 256 * 1024;
// Backends that read on a thread of their own may end it asynchronously at the cancel; a reader
// ended while it is still starting (inside the allocator) leaves the allocator locked and the
// program hangs. A device that fails at once is given this long before the scan is ended.
constexpr unsigned long kFailedReadSettleMs = 100;

const QString kSaneHome = QStringLiteral("http://www.sane-project.org/");
const QString kSaneDownload = QStringLiteral("http://www.sane-project.org/download.html");

// Statuses without a code of their own, such as a paper jam or an open cover, all become
// AcquireFailed; SANE's wording in the detail field still tells them apart.
int codeOf(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_GOOD: return AcquireOk;
    case SANE_STATUS_CANCELLED: return AcquireCancelled;
    case SANE_STATUS_DEVICE_BUSY: return AcquireBusy;
    case SANE_STATUS_NO_MEM: return AcquireNoMemory;
    default: return AcquireFailed;
    }
}

Acquired failure(SANE_Status status)
{
    Acquired a;
    a.code = codeOf(status);
    // A result built here must never pass for a success, even if the status handed in was
    // SANE_STATUS_GOOD.
    if (a.code == AcquireOk)
        a.code = AcquireFailed;
    a.detail = QString::fromUtf8(sane_strstatus(status));
    return a;
}

// For failures found in this code, where there is no SANE status to take the wording from.
Acquired failure(int code, const QString &detail)
{
    Acquired a;
    a.code = code;
    a.detail = detail;
    return a;
}

// Asks for colour where the device's mode list offers it; any other device keeps its mode.
void preferColour(SANE_Handle handle)
{
    // In SANE, option 0 holds the number of options, itself included, so the loop below runs from
    // 1 to count - 1.
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *opt = sane_get_option_descriptor(handle, i);
        // Entries without a descriptor or a name are passed over; strcmp must not see a null.
        if (!opt || !opt->name || std::strcmp(opt->name, SANE_NAME_SCAN_MODE) != 0)
            continue;
        // A mode that is not a choice from a list, or that cannot be set at present, is left as it
        // is.
        if (opt->type != SANE_TYPE_STRING || opt->constraint_type != SANE_CONSTRAINT_STRING_LIST ||
            !SANE_OPTION_IS_SETTABLE(opt->cap) || !SANE_OPTION_IS_ACTIVE(opt->cap))
            return;
        for (const SANE_String_Const *v = opt->constraint.string_list; *v; ++v) {
            if (QString::fromUtf8(*v).compare(QLatin1String(SANE_VALUE_SCAN_MODE_COLOR), Qt::CaseInsensitive) != 0)
                continue;
            // The buffer has the option's full declared size, which a backend may use, and never
            // less than the text with its closing zero: "Color" needs 6 bytes, so a size of 10
            // gives 10 and a size of 2 gives 6. The device's own spelling is sent back, as the
            // comparison above ignores case.
            QByteArray value(std::max<qsizetype>(opt->size, qsizetype(std::strlen(*v)) + 1), '\0');
            std::memcpy(value.data(), *v, std::strlen(*v));
            // The status is not looked at: a device that refuses is scanned in the mode it has.
            sane_control_option(handle, i, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
        return;
    }
}

// One sample of a row as 8 bits: depth 16 comes in the machine's byte order.
inline uchar sample(const uchar *row, int index, int depth)
{
    // The index counts samples, so a 16-bit one starts at byte 2 * index. The copy avoids an
    // unaligned read, and the shift keeps the high byte: 0xABCD becomes 0xAB. Depth 1 must not
    // come here; placeFrame unpacks those bits itself.
    if (depth == 16) {
        quint16 v;
        std::memcpy(&v, row + 2 * index, 2);
        return uchar(v >> 8);
    }
    return row[index];
}

// Puts one frame's bytes into the picture (made at the first frame).
bool placeFrame(QImage &image, const SANE_Parameters &p, const QByteArray &bytes, QString *why)
{
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0) {
        *why = QStringLiteral("frame without size");
        return false;
    }
    // A device may not know the number of lines beforehand, so the count then comes from the bytes
    // received: 3050 bytes at 300 a line make 10 lines, and the incomplete eleventh is dropped. An
    // announced count is also cut to what arrived.
    const int lines = p.lines > 0 ? std::min<int>(p.lines, int(bytes.size() / p.bytes_per_line))
                                  : int(bytes.size() / p.bytes_per_line);
    if (lines <= 0) {
        *why = QStringLiteral("no picture data");
        return false;
    }
    const bool rgb = p.format == SANE_FRAME_RGB;
    const bool single = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
    if (!rgb && !single && p.format != SANE_FRAME_GRAY) {
        *why = QStringLiteral("frame format %1").arg(int(p.format));
        return false;
    }
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) {
        *why = QStringLiteral("depth %1").arg(p.depth);
        return false;
    }
    // One-bit samples are unpacked only in the grey branch below.
    if (p.depth == 1 && p.format != SANE_FRAME_GRAY) {
        *why = QStringLiteral("colour frame of depth 1");
        return false;
    }
    // The first frame fixes the picture's size; later frames are cut to it. The black fill matters
    // for devices that send red, green and blue separately, as each such frame sets one channel
    // and keeps the other two.
    if (image.isNull()) {
        image = QImage(p.pixels_per_line, lines, QImage::Format_RGB32);
        // Here the reason stays empty on purpose: acquireOn takes a null picture without a reason
        // to mean that memory ran out.
        if (image.isNull())
            return false;  // no memory
        image.fill(Qt::black);
    }
    const int width = std::min(image.width(), int(p.pixels_per_line));
    const int height = std::min(image.height(), lines);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by bytes_per_line, since they may be padded beyond the pixels. The
        // product is taken in qsizetype so that a large scan does not overflow an int.
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData()) + qsizetype(y) * p.bytes_per_line;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Pixel x of an RGB row takes samples 3x to 3x + 2. In a one-bit row the leftmost pixel is
        // the highest bit: x = 10 is bit 5 of byte 1.
        for (int x = 0; x < width; ++x) {
            if (rgb) {
                out[x] = qRgb(sample(in, 3 * x, p.depth), sample(in, 3 * x + 1, p.depth), sample(in, 3 * x + 2, p.depth));
            } else if (p.format == SANE_FRAME_GRAY) {
                // Line-art: a set bit is black.
                const uchar g = p.depth == 1 ? ((in[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255) : sample(in, x, p.depth);
                out[x] = qRgb(g, g, g);
            } else {
                // Only the channel of this frame is replaced; the others come from the pixel as
                // earlier frames left it.
                const uchar v = sample(in, x, p.depth);
                const QRgb o = out[x];
                out[x] = p.format == SANE_FRAME_RED     ? qRgb(v, qGreen(o), qBlue(o))
                         : p.format == SANE_FRAME_GREEN ? qRgb(qRed(o), v, qBlue(o))
                                                        : qRgb(qRed(o), qGreen(o), v);
            }
        }
    }
    return true;
}

// The whole acquisition on one thread: open, colour, every frame, close.
Acquired acquireOn(const QByteArray &deviceName, const std::atomic<bool> &cancel)
{
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(deviceName.constData(), &handle);
    // Nothing was opened, so this return may skip the cancel and close at the end.
    if (status != SANE_STATUS_GOOD)
        return failure(status);
    preferColour(handle);
    QImage image;
    Acquired result;
    // Running out of memory while the buffers grow must not leave the worker thread as an
    // exception, nor skip closing the device.
    try {
        // One turn for each frame: a grey or RGB picture takes one, separate colours take three.
        for (;;) {
            status = sane_start(handle);
            if (status != SANE_STATUS_GOOD) {
                result = failure(status);
                break;
            }
            SANE_Parameters p{};
            // Asked after sane_start, because until then SANE's values are only an estimate.
            status = sane_get_parameters(handle, &p);
            if (status != SANE_STATUS_GOOD) {
                result = failure(status);
                break;
            }
            QByteArray bytes;
            if (p.lines > 0 && p.bytes_per_line > 0)
                bytes.reserve(qsizetype(p.lines) * p.bytes_per_line);
            QByteArray chunk(kReadChunk, Qt::Uninitialized);
            bool cancelled = false;
            for (;;) {
                // The cancel is sent once, and reading goes on until sane_read reports something
                // other than good, which is how SANE tells that the cancel has taken effect.
                if (cancel.load() && !cancelled) {
                    sane_cancel(handle);
                    cancelled = true;
                }
                SANE_Int got = 0;
                status = sane_read(handle, reinterpret_cast<SANE_Byte *>(chunk.data()), kReadChunk, &got);
                if (status != SANE_STATUS_GOOD)
                    break;
                bytes.append(chunk.constData(), got);
            }
            // Once cancelled, the result is a cancel whatever the last read said, even if the
            // frame had just ended.
            if (cancelled)
                status = SANE_STATUS_CANCELLED;
            // End of file is the normal end of a frame; any other status ends the acquisition.
            if (status != SANE_STATUS_EOF) {
                if (!cancelled)
                    QThread::msleep(kFailedReadSettleMs);
                result = failure(status);
                break;
            }
            QString why;
            if (!placeFrame(image, p, bytes, &why)) {
                result = image.isNull() && why.isEmpty() ? failure(AcquireNoMemory, QStringLiteral("picture"))
                                                         : failure(AcquireFailed, why);
                break;
            }
            // If more frames follow, the loop calls sane_start again on the same handle.
            if (p.last_frame) {
                result.code = AcquireOk;
                result.image = image;
                break;
            }
        }
    } catch (const std::bad_alloc &) {
        result = failure(AcquireNoMemory, QStringLiteral("out of memory"));
    }
    // Every way out of the loop, the exception included, comes through here, and the cancel has to
    // precede the close.
    sane_cancel(handle);  // ends the scan (required after the last frame too)
    sane_close(handle);
    return result;
}

}  // namespace

struct Scanner::Private {
    // Set once in the constructor; tested before the session is used and before it is ended.
    bool started = false;
    bool hasDevices = false;
    QString source;
};

Scanner::Scanner() : d(std::make_unique<Private>())
{
    SANE_Int version = 0;
    d->started = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    // Needs started to be set already, because devices() returns an empty list without it.
    d->hasDevices = d->started && !devices().isEmpty();
}

Scanner::~Scanner()
{
    if (d->started)
        sane_exit();
}

// Answers from the list taken at construction, so a scanner connected later shows up in devices()
// but does not change this.
bool Scanner::available() const
{
    return d->started && d->hasDevices;
}

QList<Device> Scanner::devices()
{
    QList<Device> out;
    if (!d->started)
        return out;
    const SANE_Device **list = nullptr;
    // SANE_FALSE includes devices reached over the network. SANE owns the list, which ends with a
    // null entry and holds only until the next such call, so the strings are copied out. An error
    // gives an empty list, just like having no devices.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return out;
    for (; *list; ++list) {
        const SANE_Device *dev = *list;
        out.append({QString::fromUtf8(dev->name), QString::fromUtf8(dev->vendor), QString::fromUtf8(dev->model),
                    QString::fromUtf8(dev->type)});
    }
    return out;
}

void Scanner::setSource(const QString &deviceName)
{
    d->source = deviceName;
}

QString Scanner::source() const
{
    return d->source;
}

Acquired Scanner::acquire(const std::function<bool()> &keepGoing)
{
    if (!d->started)
        return failure(AcquireFailed, QStringLiteral("SANE is not started"));
    QString name = d->source;
    if (name.isEmpty()) {
        const QList<Device> all = devices();
        if (all.isEmpty())
            return failure(AcquireFailed, QStringLiteral("no device"));
        name = all.first().name;
    }
    const QByteArray deviceName = name.toUtf8();
    // Written by this thread and read by the worker, hence atomic.
    std::atomic<bool> cancel{false};
    // Without an application object there are no events to keep going: the scan runs on the
    // calling thread and keepGoing is not asked.
    if (!QCoreApplication::instance()) {
        return acquireOn(deviceName, cancel);
    }
    // The device works on a thread of its own (a read may wait long on a real scanner), while this
    // thread's events go on and the operator may cancel.
    Acquired result;
    // The worker uses this function's locals by reference, so the function must not return before
    // the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = acquireOn(deviceName, cancel); }));
    QEventLoop loop;
    QTimer poll;
    // Connected before the start, so that a worker that ends quickly is not missed.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Only raises the flag. The loop goes on until the worker has seen it between two reads
        // and closed the device.
        if (keepGoing && !keepGoing())
            cancel.store(true);
    });
    worker->start();
    poll.start(kPollMs);
    // A worker that is already done needs no loop. One that ends just after this test still stops
    // it, as its quit is queued to this thread. User input is handled too, so the program's own
    // handlers may run before acquire returns.
    if (!worker->isFinished())
        loop.exec(QEventLoop::AllEvents);
    // Only after this is the result complete and the references held by the worker out of use.
    worker->wait();
    return result;
}

QString acquireMessage(int code)
{
    switch (code) {
    case AcquireOk: return QString();
    case AcquireCancelled:
        return QStringLiteral("Scan failed.  (This may happen if the user canceled the scan dialog.)");
    case AcquireTemporaryFile:
        return QStringLiteral("Temporary file access error.  This can be caused when running on a system with "
                              "limited access rights.  Please enable admin rights and try again.");
    case AcquireBusy:
        return QStringLiteral("Unable to acquire DIB lock.  Please make sure no other programs are accessing the "
                              "scanner.  If the problem persists, reboot and try again.");
    case AcquireNoMemory:
        return QStringLiteral("Scan successful, but temporary file save failed.  Is it possible that your hard "
                              "drive is full (or almost full)?");
    case AcquireFailed: return QStringLiteral("Unknown error occurred.");
    // AcquireUnlisted and unknown codes end here.
    default:
        return QStringLiteral("The scanner returned an error code that wasn't specified in the SANE "
                              "documentation.  Please visit ") +
               kSaneHome + QStringLiteral(" for more information.");
    }
}

QString acquireMessageTitle()
{
    return QStringLiteral("Scanner Interface Error");
}

QString missingAtLoadMessage()
{
    return QStringLiteral("Unfortunately, this program was unable to locate the SANE library necessary for "
                          "scanner support.  Please ensure that SANE is installed with a backend for your "
                          "scanner, then restart the project.  Thanks!");
}

QString missingAtLoadTitle()
{
    return QStringLiteral("Scanner SANE missing");
}

// Two line breaks leave a blank line between the reason and the advice.
QString kitMissingMessage()
{
    return QStringLiteral("The scanner/digital camera interface plug-in (SANE) was marked as missing upon "
                          "program initialization.") +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("To enable scanner support, please install SANE (available for download from ") +
           kSaneDownload + QStringLiteral(") with a backend for your scanner and reload the program.");
}

}  // namespace platform::scan
