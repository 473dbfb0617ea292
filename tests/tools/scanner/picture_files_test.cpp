/*
 * Checks the two picture writers against real files: that the result decodes, what becomes of an
 * overwritten file's mode and dates, and that a failed write leaves the old file whole.
 * JpegFileWrite reports failure by throwing and BmpFileWrite by returning false with a reason, so
 * the tests ask each in its own way. The folder listings include hidden files, which is how a
 * leftover temporary file would show.
 */
#include "tools/scanner/picture_files.h"

#include "platform/base/error.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "support/unwritable_folder.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace scanvelo;

namespace {

// The red part covers the top left, half the width and a third of the height, on blue. For 101 x
// 67 that is 50 x 22 pixels, so the opposite corners that the bitmap test reads have different
// colours.
QImage samplePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(30, 120, 200));
    p.fillRect(QRect(0, 0, width / 2, height / 3), QColor(220, 40, 40));
    return image;
}

QString fileKind(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("file"), {QStringLiteral("-b"), path});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

const QDateTime k2020(QDate(2020, 3, 14), QTime(9, 26, 53), Qt::UTC);

class PictureFiles : public testsupport::TempDirTest {
protected:
    // A read-only file of 2020, as a page scanned back then.
    QString oldPage(const QString &name)
    {
        const QString file = writeFile(name, QByteArrayLiteral("old page"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        // setFileTime needs an open file, and opening it for writing needs write permission, so
        // the dates are set first and the mode is reduced to 0444 last.
        f.setFileTime(k2020, QFileDevice::FileModificationTime);
        f.setFileTime(k2020, QFileDevice::FileAccessTime);
        f.close();
        ::chmod(QFile::encodeName(file).constData(), 0444);
        return file;
    }
    QStringList entries() const
    {
        return QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static unsigned mode(const QString &file)
    {
        // Starts zeroed, so a file that cannot be examined gives mode 0 and fails the comparison.
        // The mask drops the file type and keeps the permission bits.
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        return st.st_mode & 07777;
    }
};

TEST_F(PictureFiles, JpegAndBitmapDecodeToThePicturesSize)
{
    const QImage picture = samplePicture(101, 67);
    const QString jpg = path(QStringLiteral("page.JPG"));
    const QString bmp = path(QStringLiteral("page.BMP"));
    ASSERT_TRUE(JpegFileWrite(picture, jpg, 95));
    ASSERT_TRUE(BmpFileWrite(picture, bmp));

    QImageReader jpgReader(jpg);
    EXPECT_EQ(jpgReader.format(), "jpeg");
    EXPECT_EQ(jpgReader.read().size(), QSize(101, 67));
    EXPECT_TRUE(fileKind(jpg).startsWith(QLatin1String("JPEG image data"))) << fileKind(jpg).toStdString();
    EXPECT_TRUE(fileKind(jpg).contains(QLatin1String("101x67"))) << fileKind(jpg).toStdString();

    const QImage back = QImage(bmp);
    EXPECT_EQ(back.size(), QSize(101, 67));
    EXPECT_EQ(back.pixel(0, 0), picture.pixel(0, 0));  // a bitmap is exact
    EXPECT_EQ(back.pixel(100, 66), picture.pixel(100, 66));
    EXPECT_TRUE(fileKind(bmp).contains(QLatin1String("101 x 67 x 24"))) << fileKind(bmp).toStdString();
    EXPECT_EQ(entries(), QStringList({QStringLiteral("page.BMP"), QStringLiteral("page.JPG")}));

    // Quality is what the caller asks: the save's 95 keeps more than a low one.
    const QString low = path(QStringLiteral("low.JPG"));
    // The picture and its size are the same in both files and the quality alone differs, so the
    // larger file is due to the 95.
    ASSERT_TRUE(JpegFileWrite(samplePicture(400, 300), low, 20));
    ASSERT_TRUE(JpegFileWrite(samplePicture(400, 300), jpg, 95));
    EXPECT_GT(QFileInfo(jpg).size(), QFileInfo(low).size());
}

TEST_F(PictureFiles, AJpegOverAFileKeepsItsModeAndDatesAndABitmapTakesNewOnes)
{
    const QString jpg = oldPage(QStringLiteral("a.JPG"));
    const QString bmp = oldPage(QStringLiteral("b.BMP"));
    ASSERT_TRUE(JpegFileWrite(samplePicture(50, 40), jpg, 95));
    ASSERT_TRUE(BmpFileWrite(samplePicture(50, 40), bmp));

    EXPECT_EQ(mode(jpg), 0444u);
    EXPECT_EQ(QFileInfo(jpg).lastModified().toUTC(), k2020);
    EXPECT_EQ(QFileInfo(jpg).lastRead().toUTC(), k2020);  // before the read below moves it
    EXPECT_EQ(QImage(jpg).size(), QSize(50, 40));

    EXPECT_EQ(QImage(bmp).size(), QSize(50, 40));
    // Five years after the 2020 date is enough to tell a fresh time from a kept one without
    // knowing when the test runs.
    EXPECT_GT(QFileInfo(bmp).lastModified().toUTC(), k2020.addYears(5));
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(PictureFiles, AFailedWriteLeavesTheOldFileAndNoTemporaryOne)
{
    const QString jpg = writeFile(QStringLiteral("sub/a.JPG"), QByteArrayLiteral("old jpeg"));
    const QString bmp = writeFile(QStringLiteral("sub/a.BMP"), QByteArrayLiteral("old bitmap"));
    const QDir sub(path(QStringLiteral("sub")));
    const auto subEntries = [&] {
        return sub.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QImage picture = samplePicture(300, 200);
    {
        testsupport::UnwritableFolder refuse(sub.path());
        // Checked first, because with the folder still writable both saves would succeed and the
        // failures expected below would not come about.
        ASSERT_TRUE(refuse.holds());
        try {
            JpegFileWrite(picture, jpg, 95);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), kJpegWriteError);
            EXPECT_TRUE(e.description().startsWith(QLatin1String("Failed to save to JPG "))) << e.description().toStdString();
            EXPECT_TRUE(e.source().endsWith(QLatin1String(".mIntelJPEGLibrary")));
        }
        QString why;
        EXPECT_FALSE(BmpFileWrite(picture, bmp, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    {
        // The disk fills half-way through the new file.
        testsupport::FileSizeLimit full(1000);
        // With files held to 1000 bytes the write starts and then breaks off: the bitmap alone
        // needs 300 x 200 x 3 = 180000 bytes of pixels. That the old files survive shows that
        // neither writer cuts them down before the new content is complete.
        EXPECT_THROW(JpegFileWrite(picture, jpg, 95), platform::Error);
        EXPECT_FALSE(BmpFileWrite(picture, bmp));
    }
    EXPECT_EQ(readFile(jpg), QByteArrayLiteral("old jpeg"));
    EXPECT_EQ(readFile(bmp), QByteArrayLiteral("old bitmap"));
    EXPECT_EQ(subEntries(), QStringList({QStringLiteral("a.BMP"), QStringLiteral("a.JPG")}));

    // No picture at all is a failed save too.
    EXPECT_THROW(JpegFileWrite(QImage(), jpg, 95), platform::Error);
    EXPECT_FALSE(BmpFileWrite(QImage(), bmp));
    EXPECT_EQ(readFile(jpg), QByteArrayLiteral("old jpeg"));
}

}  // namespace
