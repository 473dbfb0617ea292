#pragma once
// Picture acquisition through SANE. A `Scanner` is one SANE session: it starts the library,
// lists its devices, remembers the source the operator chose and acquires one picture at a time
// into a QImage. Nothing here knows of windows: the program shows the texts below itself.
//
// The library keeps its state per process, so one Scanner lives at a time. Its configuration
// (which backends, their settings) is read when the session starts; $SANE_CONFIG_DIR points it
// at another folder.

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform::scan {

// The outcome codes of an acquisition, as the scanner program tells them apart.
enum AcquireCode {
    AcquireOk = 0,
    AcquireCancelled = -1,
    AcquireTemporaryFile = -2,  // kept for the table of messages; an acquisition here writes no file
    AcquireBusy = -3,
    AcquireNoMemory = -4,
    AcquireFailed = -5,
    AcquireUnlisted = 1,  // none of the above (a failure after the device did its part)
};

struct Device {
    QString name;  // what SANE opens the device by ("test:0")
    QString vendor;
    QString model;
    QString type;
};

struct Acquired {
    int code = AcquireFailed;
    QImage image;  // null unless code is AcquireOk
    QString detail;  // SANE's own wording of a failure, for the log
};

class Scanner {
public:
    Scanner();  // starts the SANE session and lists the devices once
    ~Scanner();  // ends the session
    Scanner(const Scanner &) = delete;
    Scanner &operator=(const Scanner &) = delete;

    // The library started and offers at least one device: a machine without a backend for any
    // scanner (or without SANE's configuration) has nothing to scan with.
    bool available() const;
    // The devices as SANE lists them now (asked again at every call).
    QList<Device> devices();

    // The device later acquisitions use; "" means the first device listed.
    void setSource(const QString &deviceName);
    QString source() const;

    // One picture from the source, in colour where the device offers it, at its default
    // resolution. The calling thread's events go on meanwhile; keepGoing is asked every few
    // milliseconds, and false cancels the scan (AcquireCancelled).
    Acquired acquire(const std::function<bool()> &keepGoing = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Texts the program shows for the outcomes, with the library and its web pages named.
QString acquireMessage(int code);  // "" for AcquireOk; a code the table lacks gets its last row
QString acquireMessageTitle();  // "Scanner Interface Error"
QString missingAtLoadMessage();
QString missingAtLoadTitle();
QString kitMissingMessage();  // source choice and scan without the library; title acquireMessageTitle()

}  // namespace platform::scan
