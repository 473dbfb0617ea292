/*
 * Checks small helpers that carry twip, pointer, key and control conventions over to Qt. Expected
 * sizes are worked out from the screen's own resolution, so they follow its dpi, while the
 * screen-fitting cases pass their screens as rectangles and depend on no real display. The pointer
 * is application-wide state, so its test begins and ends at the default. The key and control tests
 * act on live widgets and read back the result.
 */
#include "platform/base/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/pointer.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/twips.h"

#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(Twips, FollowTheScreensLogicalResolution)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), 1440.0 / dpi);
    EXPECT_EQ(twipsToPixelsX(1440), qRound(dpi));
    // At 96 dpi, 2880 twips are 192 pixels of 15 twips each, which gives 2880 again.
    EXPECT_EQ(pixelsToTwipsY(twipsToPixelsY(2880)), 2880);
    const QRect px = twipsToPixels(QRect(1440, 720, 4170, 675));
    EXPECT_EQ(px.x(), qRound(dpi));
    EXPECT_EQ(px.width(), qRound(4170 * dpi / 1440));
}

struct FitCase {
    const char *name;
    QRect frame;
    QList<QRect> screens;
    QRect expected;
};

TEST(ScreenFit, StoredPlacesArePulledBackOntoAScreen)
{
    const QRect one(0, 0, 1920, 1080);
    const QRect two(1920, 0, 1280, 1024);
    // A frame moves by the least that brings it inside: 2500 becomes 1920 - 400 = 1520 and 900
    // becomes 1080 - 300 = 780. It shrinks only when larger than the screen. With two screens the
    // larger overlap decides: the frame from 1800 to 2200 has 120 pixels on the first and 280 on
    // the second, so it goes to 1920.
    const QList<FitCase> cases = {
        {"moved up past the top", QRect(100, -300, 400, 300), {one}, QRect(100, 0, 400, 300)},
        {"left of the screen", QRect(-250, 200, 400, 300), {one}, QRect(0, 200, 400, 300)},
        {"saved on a wider screen", QRect(2500, 900, 400, 300), {one}, QRect(1520, 780, 400, 300)},
        {"on the second screen stays", QRect(2000, 100, 400, 300), {one, two}, QRect(2000, 100, 400, 300)},
        {"second screen gone", QRect(2000, 100, 400, 300), {one}, QRect(1520, 100, 400, 300)},
        {"mostly on the second screen", QRect(1800, 100, 400, 300), {one, two}, QRect(1920, 100, 400, 300)},
        {"larger than the screen", QRect(0, 0, 2500, 1500), {one}, QRect(0, 0, 1920, 1080)},
        {"already on the screen", QRect(10, 20, 300, 200), {one}, QRect(10, 20, 300, 200)},
        {"below a panel at the top", QRect(10, 0, 300, 200), {QRect(0, 30, 1920, 1050)}, QRect(10, 30, 300, 200)},
        {"no screens known", QRect(-5, -5, 10, 10), {}, QRect(-5, -5, 10, 10)},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(pullOntoScreens(c.frame, c.screens), c.expected) << c.name;
}

TEST(Pointer, HourglassIsOneOverrideCursorThatTheDefaultRemoves)
{
    ASSERT_EQ(screenPointer(), kPointerDefault);
    // Qt stacks override cursors. Setting the hourglass twice must still leave one entry, or the
    // single reset below would uncover another.
    setScreenPointer(kPointerHourglass);
    setScreenPointer(kPointerHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setScreenPointer(3);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    EXPECT_EQ(screenPointer(), 3);
    setScreenPointer(kPointerDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Events, KeyDownRunsBeforeKeyPressAndZeroConsumesTheKey)
{
    QLineEdit edit;
    QStringList seen;
    // KeyAscii is a reference, so writing 0 to it drops the character. This handler is registered
    // first, yet the key-down one must run before it.
    onKeyPress(&edit, [&](int &KeyAscii) {
        seen << QStringLiteral("press %1").arg(KeyAscii);
        if (KeyAscii == u'x')
            KeyAscii = 0;
    });
    onKeyDown(&edit, [&](int &KeyCode, int Shift) {
        seen << QStringLiteral("down %1 %2").arg(KeyCode).arg(Shift);
        if (KeyCode == key::Delete)
            KeyCode = 0;
    });
    edit.show();
    testsupport::typeText(&edit, QStringLiteral("αxβ"));
    EXPECT_EQ(edit.text(), QStringLiteral("αβ"));
    // α has no key code here, so it goes down as 0 and is pressed as 945, its Unicode value; x
    // goes down as 88, the code of capital X, and is pressed as 120.
    EXPECT_EQ(seen.mid(0, 4), (QStringList{QStringLiteral("down 0 0"), QStringLiteral("press 945"),
                                           QStringLiteral("down 88 0"), QStringLiteral("press 120")}));

    edit.setCursorPosition(0);
    // At position 0 Delete would remove α, but the key-down handler sets the code to 0, so the
    // text stays.
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("αβ"));
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(seen.mid(seen.size() - 2), (QStringList{QStringLiteral("down 13 1"), QStringLiteral("press 13")}));
}

TEST(Controls, KindsTextsAndListItems)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("txtName"));
    auto *combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("DBCombo1"));
    combo->setProperty("controlType", QStringLiteral("DBCombo"));
    combo->setEditable(true);
    const QList<QWidget *> controls = formControls(&form);
    EXPECT_EQ(controls, (QList<QWidget *>{edit, combo}));  // the combo's own editor is no control
    EXPECT_EQ(controlTypeName(edit), QStringLiteral("TextBox"));
    EXPECT_EQ(controlTypeName(combo), QStringLiteral("DBCombo"));

    // The combo has no items yet, so this text matches none, and its outer spaces must come back
    // untouched.
    setControlText(combo, QStringLiteral(" Πιάνο "));
    EXPECT_EQ(controlText(combo), QStringLiteral(" Πιάνο "));
    try {
        controlText(&form);
        ADD_FAILURE() << "a plain widget has no text";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), kErrorNoSuchProperty);
    }

    listAddItem(combo, QStringLiteral("Βιολί"), 7);
    EXPECT_EQ(listCount(combo), 1);
    EXPECT_EQ(listItemData(combo, 0).toInt(), 7);
    setControlIndex(edit, 2);
    EXPECT_EQ(controlIndex(edit), 2);
    EXPECT_EQ(controlIndex(combo), -1);
}

}  // namespace
