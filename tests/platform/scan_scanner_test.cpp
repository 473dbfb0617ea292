/*
 * Drives Scanner against SANE's virtual test devices, so scans run with no hardware. Each test
 * first builds a SaneTestConfig, whose arguments choose whether there is a backend and which extra
 * options it gets; the Scanner tests then make their Scanner while that configuration is alive.
 * Outcomes come back in an Acquired, whose code, image and detail are read together: a picture
 * goes with AcquireOk, and a null image with a failed or cancelled scan.
 */
#include "platform/scan/scanner.h"
#include "support/sane_config.h"

#include <gtest/gtest.h>

using namespace platform::scan;
using testsupport::SaneTestConfig;

namespace {

// SANE's test backend at 50 dpi over 80 x 100 mm (tests/support/sane/test.conf).
constexpr int kTestWidth = 157;
// 100 mm / 25.4 x 50 dpi gives 196.85 and 80 mm gives 157.48; both sizes are cut down, not
// rounded.
constexpr int kTestHeight = 196;

// Stops at the first pixel whose three channels differ, such as (90, 80, 80). A wholly grey image
// gives false, and so does a null one, which has no rows to visit.
bool hasColour(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return true;
        }
    return false;
}

}  // namespace

// Checked first, so that a machine without SANE's test backend fails here, plainly.
TEST(ScanTestBackend, ScanimageListsTheVirtualDeviceUnderTheTestsConfiguration)
{
    SaneTestConfig config;
    const QString list = SaneTestConfig::scanimageList(config.folder());
    ASSERT_TRUE(list.contains(QStringLiteral("`test:0'"))) << "scanimage -L gave: " << list.toStdString();
}

TEST(ScanScanner, AcquiresAColourPictureOfTheDevicesSizeFromTheFirstDeviceOrTheChosenOne)
{
    SaneTestConfig config;
    Scanner scanner;
    ASSERT_TRUE(scanner.available());
    const QList<Device> devices = scanner.devices();
    // The size must be asserted before at(0) and at(1), which need an index inside the list.
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0).name, QStringLiteral("test:0"));
    EXPECT_EQ(devices.at(1).name, QStringLiteral("test:1"));

    Acquired first = scanner.acquire();
    ASSERT_EQ(first.code, AcquireOk) << first.detail.toStdString();
    EXPECT_EQ(first.image.size(), QSize(kTestWidth, kTestHeight));
    EXPECT_TRUE(hasColour(first.image));  // the device's default is grey; colour was asked for

    scanner.setSource(QStringLiteral("test:1"));
    EXPECT_EQ(scanner.source(), QStringLiteral("test:1"));
    Acquired second = scanner.acquire();
    ASSERT_EQ(second.code, AcquireOk) << second.detail.toStdString();
    EXPECT_EQ(second.image.size(), QSize(kTestWidth, kTestHeight));

    // A source that has gone away is a failure of its own, with no picture.
    scanner.setSource(QStringLiteral("test:9"));
    const Acquired gone = scanner.acquire();
    EXPECT_NE(gone.code, AcquireOk);
    EXPECT_TRUE(gone.image.isNull());
}

TEST(ScanScanner, OutcomesOfTheDeviceMapToTheProgramsCodesWithTheirMessages)
{
    const struct {
        const char *status;
        int code;
        const char *messageStart;
    } cases[] = {
        {"SANE_STATUS_CANCELLED", AcquireCancelled, "Scan failed.  (This may happen if the user canceled"},
        {"SANE_STATUS_DEVICE_BUSY", AcquireBusy, "Unable to acquire DIB lock."},
        {"SANE_STATUS_NO_MEM", AcquireNoMemory, "Scan successful, but temporary file save failed."},
        {"SANE_STATUS_IO_ERROR", AcquireFailed, "Unknown error occurred."},
        {"SANE_STATUS_JAMMED", AcquireFailed, "Unknown error occurred."},
    };
    for (const auto &c : cases) {
        // The status is fixed when the configuration is built, so each case needs its own
        // configuration and a new Scanner.
        SaneTestConfig config(true, QStringLiteral("read-status-code \"%1\"").arg(QLatin1String(c.status)));
        Scanner scanner;
        const Acquired got = scanner.acquire();
        EXPECT_EQ(got.code, c.code) << c.status << " " << got.detail.toStdString();
        EXPECT_TRUE(got.image.isNull()) << c.status;
        EXPECT_TRUE(acquireMessage(got.code).startsWith(QLatin1String(c.messageStart))) << c.status;
    }
    EXPECT_EQ(acquireMessage(AcquireOk), QString());
    EXPECT_EQ(acquireMessageTitle(), QStringLiteral("Scanner Interface Error"));
    // A code the table lacks takes its last row, which names the library and its pages.
    EXPECT_TRUE(acquireMessage(7).startsWith(QLatin1String("The scanner returned an error code that wasn't specified "
                                                           "in the SANE documentation.  Please visit http")));
    EXPECT_TRUE(acquireMessage(-6).contains(QLatin1String("sane-project.org")));
}

TEST(ScanScanner, TheOperatorCancelsASlowScanWhileEventsGoOn)
{
    // A colour picture of 157 x 196 pixels at 3 bytes each is 92316 bytes, so reads of at most
    // 1024 bytes take about 91 rounds, each with a delay. That leaves time to cancel.
    SaneTestConfig config(true, QStringLiteral("read-limit true\nread-limit-size 1024\n"
                                               "read-delay true\nread-delay-duration 20000"));
    Scanner scanner;
    int asked = 0;
    bool timerRan = false;
    // A zero timer fires only when events are processed, and nothing else here processes them
    // before the check, so acquire() itself must.
    QTimer::singleShot(0, [&] { timerRan = true; });
    // The callback answers whether to go on: true for the first two calls and false at the third,
    // so asked is at least 3 when the scan stops.
    const Acquired got = scanner.acquire([&] { return ++asked < 3; });
    EXPECT_EQ(got.code, AcquireCancelled);
    EXPECT_TRUE(got.image.isNull());
    EXPECT_TRUE(timerRan);  // the program's events went on during the scan
    EXPECT_GE(asked, 3);
}

TEST(ScanScanner, WithoutABackendTheLibraryIsNotAvailable)
{
    SaneTestConfig config(false);
    Scanner scanner;
    EXPECT_FALSE(scanner.available());
    EXPECT_TRUE(scanner.devices().isEmpty());
    EXPECT_EQ(scanner.acquire().code, AcquireFailed);
    EXPECT_TRUE(kitMissingMessage().startsWith(QLatin1String("The scanner/digital camera interface plug-in (SANE) "
                                                            "was marked as missing upon program initialization.\r\n\r\n")));
}
