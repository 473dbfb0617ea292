/*
 * Tests the parts of the scanning program that need no window: reading the command line, the size
 * arithmetic of fitting, zooming and cropping, and handing a finished crop over as PNG. The size
 * tests follow the order of use, since a zoom changes the displayed size, the full picture is
 * fitted into it again, and the crop is cut from that display.
 */
#include "tools/scanner/command_line.h"
#include "tools/scanner/picture_box.h"
#include "tools/scanner/picture_files.h"

#include "platform/base/error.h"
#include "support/temp_dir.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace scanvelo;

TEST(ScanveloCommandLine, FieldsByPosition)
{
    // The numbers are read leniently: 12,5 stops at the comma and gives 12, while abc, -3 and
    // 40000 give 0, although 32767, the largest signed 16-bit value, is kept. The panel flag is
    // true in crop mode or when the seventh field holds more than blanks; in the last row the text
    // is an eighth field and does not count.
    const struct {
        const char *line;
        bool crop;
        const char *folder;
        const char *kind;
        int width, height;
        const char *name;
        bool panel;
    } cases[] = {
        // no command line: save-file mode into the program folder, JPEG, 106 x 101
        {"", false, "/opt/varto/", "JPG", 106, 101, "", false},
        {"PICTCROP;;;106;101;;", true, "/", "", 106, 101, "", true},
        {"pictcrop;;;106;101;;", true, "/", "", 106, 101, "", true},
        {"SAVEFILE;/data/ST/Παπάς, 12.3;bmp;abc;;page1.jpg;  Σελίδες  ", false, "/data/ST/Παπάς, 12.3/", "BMP", 0, 0,
         "page1.jpg", true},
        {"SAVEFILE;/data/ST/;JPG;;;;   ", false, "/data/ST/", "JPG", 0, 0, "", false},
        {"SAVEFILE;C:\\data\\ST;JPG;12,5;40000;;", false, "C:/data/ST/", "JPG", 12, 0, "", false},
        {"X;/d;JPG;-3;32767;;;extra", false, "/d/", "JPG", 0, 32767, "", false},
    };
    for (const auto &c : cases) {
        const auto o = CommandLineRead(QString::fromUtf8(c.line), QStringLiteral("/opt/varto"));
        ASSERT_TRUE(o) << c.line;
        EXPECT_EQ(o->CropMode, c.crop) << c.line;
        EXPECT_EQ(o->ScanFolder, QString::fromUtf8(c.folder)) << c.line;
        EXPECT_EQ(o->ScanFileKind, QString::fromUtf8(c.kind)) << c.line;
        EXPECT_EQ(o->CropWidth, c.width) << c.line;
        EXPECT_EQ(o->CropHeight, c.height) << c.line;
        EXPECT_EQ(o->ScanFileName, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(o->sidePanelShown(), c.panel) << c.line;
    }
    EXPECT_EQ(CommandLineDefault(QStringLiteral("/opt/varto")), QStringLiteral("SAVEFILE;/opt/varto/;JPG;106;101;;"));
    // Five semicolons make six fields, one short of the seven required, so nothing is read. The
    // default line above has six semicolons for the same reason.
    EXPECT_FALSE(CommandLineRead(QStringLiteral("PICTCROP;;;106;101;"), QString()));
    EXPECT_FALSE(CommandLineRead(QStringLiteral("SAVEFILE"), QString()));

    const auto o = CommandLineRead(QStringLiteral("SAVEFILE;/d/;JPG;;;;"), QString());
    EXPECT_EQ(o->savePath(QStringLiteral("page1.jpg")), QStringLiteral("/d/page1.jpg.JPG"));
    const auto b = CommandLineRead(QStringLiteral("SAVEFILE;/d/;Bmp;;;;"), QString());
    EXPECT_EQ(b->savePath(QStringLiteral("a_b_c")), QStringLiteral("/d/a_b_c.BMP"));
}

TEST(ScanveloPictureBox, FitKeepsTheProportionsAndZoomRefitsFromTheFullPicture)
{
    // Height comes before width in the arguments. For 1000 x 1400 the height decides, 345 / 1.4 =
    // 246.4; for 1400 x 1000 the width does, 321 / 1.4 = 229.3.
    EXPECT_EQ(PictureFitSize({1000, 1400}, kBoxHeight, kBoxWidth), QSize(246, 345));
    EXPECT_EQ(PictureFitSize({1400, 1000}, kBoxHeight, kBoxWidth), QSize(321, 229));
    EXPECT_EQ(PictureFitSize({500, 500}, kBoxHeight, kBoxWidth), QSize(321, 321));
    // "+" on 246 x 345 refits into 271 x 380, then the proportions apply again
    EXPECT_EQ(ZoomStep({246, 345}, true), QSize(271, 380));
    // At 380 high the width is 271.4, which rounds to 271 and just fits.
    EXPECT_EQ(PictureFitSize({1000, 1400}, 380, 271), QSize(271, 380));
    EXPECT_EQ(ZoomStep({246, 345}, false), QSize(221, 310));  // 221.4, 310.5 → half to even
    EXPECT_EQ(ZoomStep({5, 5}, false), QSize(4, 4));  // 4.5 → 4

    QImage picture(1000, 1400, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const QImage shown = PictureFitToBox(picture, kBoxHeight, kBoxWidth);
    EXPECT_EQ(shown.size(), QSize(246, 345));
    EXPECT_EQ(shown.pixel(100, 100), QColor(10, 200, 30).rgb());

    try {
        PictureFitToBox(QImage(), kBoxHeight, kBoxWidth);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Error during resizing picture"));
    }
}

TEST(ScanveloPictureBox, TheCropIsThePartAtThePressPointWithEmptyEdges)
{
    QImage shown(246, 345, QImage::Format_RGB32);
    // Red and green carry the position, so a pixel tells where it came from. Blue stays at 77,
    // hence a white pixel must be filling and not picture.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            shown.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    const QImage crop = CropFromDisplayed(shown, {10, 10}, {106, 101});
    ASSERT_EQ(crop.size(), QSize(106, 101));
    EXPECT_EQ(crop.pixel(0, 0), shown.pixel(10, 10));
    EXPECT_EQ(crop.pixel(105, 100), shown.pixel(115, 110));

    const QImage edge = CropFromDisplayed(shown, {200, 300}, {106, 101});
    // From column 200 and row 300 the picture of 246 x 345 has 46 columns and 45 rows left. Pixel
    // 45, 44 is therefore the last real one, and column 46 and row 45 are white.
    EXPECT_EQ(edge.pixel(45, 44), shown.pixel(245, 344));
    EXPECT_EQ(edge.pixel(46, 0), qRgb(255, 255, 255));
    EXPECT_EQ(edge.pixel(0, 45), qRgb(255, 255, 255));

    EXPECT_TRUE(CropFromDisplayed(shown, {10, 10}, {0, 0}).isNull());
}

class ScanveloHandOff : public testsupport::TempDirTest {};

TEST_F(ScanveloHandOff, ThePngGoesOnlyIntoAnExistingRegularFileAndKeepsItsPermissions)
{
    QImage crop(106, 101, QImage::Format_RGB32);
    crop.fill(QColor(1, 2, 3));
    const QString file = writeFile(QStringLiteral("scrap/photo.png"), QByteArray());
    ::chmod(QFile::encodeName(file).constData(), 0600);
    QString why;
    ASSERT_TRUE(HandOffWrite(crop, file, &why)) << why.toStdString();
    const QImage back(file, "png");
    EXPECT_EQ(back.size(), QSize(106, 101));
    EXPECT_EQ(back.pixel(5, 5), QColor(1, 2, 3).rgb());
    struct stat st {};
    ::stat(QFile::encodeName(file).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Not there, a folder, a link to another file: nothing is written.
    const QString victim = writeFile(QStringLiteral("other/keep.txt"), QByteArrayLiteral("keep"));
    const QString link = path(QStringLiteral("scrap/link.png"));
    QFile::link(victim, link);
    for (const QString &bad : {path(QStringLiteral("scrap/none.png")), path(QStringLiteral("scrap")), link}) {
        EXPECT_FALSE(HandOffWrite(crop, bad, &why)) << bad.toStdString();
    }
    EXPECT_EQ(readFile(victim), QByteArrayLiteral("keep"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("scrap/none.png"))));
    // The two entries are the photo and the link; a third would be a file made for the missing
    // name or a temporary one left behind.
    EXPECT_EQ(QDir(path(QStringLiteral("scrap"))).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}
