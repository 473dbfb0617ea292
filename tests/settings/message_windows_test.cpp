// The wait window and the message tips as the wait box and the tip service drive them: the wait
// window's design and its logo, the tip's layout at any size and its closing at its timer's first
// tick.
#include "core/core_state_fixture.h"
#include "core/message_tip.h"
#include "core/wait_box.h"
#include "core/working_state.h"
#include "platform/ui/twips.h"
#include "settings/frmT_Message.h"
#include "settings/frmT_MessageShow.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace varto;

namespace {

// Gives each test a pictures folder to put logos in and closes the wait box afterwards, so that no
// box is carried into the next test.
class WaitWindow : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // Saving a logo fails if its folder does not exist.
        QDir().mkpath(State().PicturesFolderPath);
    }
    void TearDown() override
    {
        // Without an argument the call closes the box; with an empty text it opens or keeps it.
        // This comes before the base clean-up, while the state is still there.
        WaitBoxShow();
        CoreStateTest::TearDown();
    }
    // The format is passed apart from the name, so the content does not depend on the file's
    // extension. A failed ASSERT leaves this helper, not the test that called it.
    static void logo(const char *name, QSize size, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(20, 60, 140));
        ASSERT_TRUE(image.save(State().PicturesFolderPath + QLatin1Char('/') + QLatin1String(name), format));
    }
};

TEST_F(WaitWindow, ADesignedBoxWithTheTextOverTheLogo)
{
    WaitBoxShow(QStringLiteral("Αντίγραφο ασφαλείας"));
    frmT_Message *box = WaitBoxWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), QSize(640, 360));
    EXPECT_FALSE(box->imgLogo->isVisibleTo(box)) << "no logo: only the text";
    // Left, top, width and height in twips. At 96 dpi, 15 twips make a pixel, which gives 40, 8,
    // 521 and 177.
    EXPECT_EQ(box->Label1->geometry(), platform::ui::twipsToPixels({600, 120, 7815, 2655}, box));
    EXPECT_TRUE(box->Label1->font().bold());
    EXPECT_DOUBLE_EQ(box->Label1->font().pointSizeF(), 13.5);
    EXPECT_EQ(box->Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(box->Label1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(box->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    WaitBoxShow(QString());
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Αντίγραφο ασφαλείας")) << "an empty text keeps the label";
    WaitBoxShow();

    // the JPG comes before the BMP; the picture keeps its own size at the top-left corner
    logo("Logo.bmp", QSize(50, 40), "BMP");
    // The two logos differ in size, so the geometry checked below tells which file was loaded.
    logo("Logo.jpg", QSize(200, 100), "JPG");
    WaitBoxShow(QString());
    box = WaitBoxWindow();
    // After a close the earlier text is forgotten, and an empty text now gives the default one.
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Παρακαλώ περιμένετε"));
    EXPECT_TRUE(box->imgLogo->isVisibleTo(box));
    EXPECT_EQ(box->imgLogo->geometry(), QRect(0, 0, 200, 100));
    EXPECT_FALSE(testsupport::saveTestPicture(box, QStringLiteral("frmT_Message_logo")).isEmpty());
    WaitBoxShow();

    // a first file that is no picture leaves the window without one
    QFile bad(State().PicturesFolderPath + QStringLiteral("/LOGO.JPG"));
    // Removed before the new file is opened for writing: where file names ignore case, both names
    // mean the same file, and the later order would delete the new one.
    QFile::remove(State().PicturesFolderPath + QStringLiteral("/Logo.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // The good Logo.bmp is still in the folder, so this also shows that the box does not go on to
    // the next file.
    WaitBoxShow(QStringLiteral("x"));
    EXPECT_FALSE(WaitBoxWindow()->imgLogo->isVisibleTo(WaitBoxWindow()));
}

// The tips on the screen now.
QList<frmT_MessageShow *> openTips()
{
    QList<frmT_MessageShow *> tips;
    // The application's list also holds other windows and tips already hidden; both are passed
    // over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = dynamic_cast<frmT_MessageShow *>(w); t && t->isVisible())
            tips.append(t);
    return tips;
}

TEST(MessageTipWindow, LaysOutAtEverySizeAndGoesAtItsFirstTick)
{
    using platform::ui::twipsToPixels;
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
    MessageTipShow(QStringLiteral("πρώτο"), 600);
    MessageTipShow(QStringLiteral("δεύτερο"), 600, 1950, 4050);
    QList<frmT_MessageShow *> tips = openTips();
    ASSERT_EQ(tips.size(), 2) << "several tips live at once";
    // The list of top-level widgets has no promised order, so the tips are told apart by their
    // text. A QPointer turns null when its widget is deleted, which is how the closing is seen
    // below.
    QPointer<frmT_MessageShow> first = tips[0]->txt->toPlainText() == QStringLiteral("πρώτο") ? tips[0] : tips[1];
    QPointer<frmT_MessageShow> second = first == tips[0] ? tips[1] : tips[0];
    EXPECT_TRUE(first->txt->font().fixedPitch() || first->txt->font().styleHint() == QFont::Monospace);
    EXPECT_DOUBLE_EQ(first->txt->font().pointSizeF(), 9.75);
    EXPECT_TRUE(first->txt->isReadOnly());
    // The call gave 1950 as height and 4050 as width. The frame is 100 twips smaller both ways:
    // 3950 by 1850.
    EXPECT_EQ(second->Shape1->geometry(), twipsToPixels({0, 0, 3950, 1850}, second));
    // The text starts 150 twips in and is 350 smaller than the tip: 4050 gives 3700 and 1950 gives
    // 1600.
    EXPECT_EQ(second->txt->geometry(), twipsToPixels({150, 150, 3700, 1600}, second));
    second->resize(platform::ui::twipsToPixelsX(6000, second), platform::ui::twipsToPixelsY(3000, second));
    EXPECT_EQ(second->Shape1->geometry(), twipsToPixels({0, 0, 5900, 2900}, second));
    EXPECT_FALSE(testsupport::saveTestPicture(first, QStringLiteral("frmT_MessageShow_tip")).isEmpty());

    // the timer's first tick closes the tip; the other keeps its own time
    ASSERT_TRUE(QMetaObject::invokeMethod(first->Timer1, "timeout"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 1000));
    EXPECT_FALSE(second.isNull());
    // The point lies outside the text box, which begins 150 twips in, or 10 pixels at 96 dpi.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 1000)) << "a click closes it";
}

}  // namespace
