/*
 * Drives the pick list with real key and mouse events and checks which text it leaves in the
 * shared PickListResult. The pick helper presets that variable, opens the form modally and runs a
 * caller's steps from inside the form's own event loop, so a test reads the answer only after the
 * form has closed. Other tests show the form without a modal loop to check its list, its first
 * selection, the mouse pointer and the drawn font.
 */
#include "lib/frmX_PickList.h"

#include "lib/form_helpers.h"
#include "platform/ui/pointer.h"

#include "support/typing.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace varto;

namespace {

const QStringList kStudents = {
    QStringLiteral("Παπαδόπουλος Νίκος      #12"),
    QStringLiteral("Κωνσταντίνου Ελένη      #7"),
    QStringLiteral("Αλεξίου Γιώργος         #31"),
};

// Shows a pick list modally, as the callers do, and drives it from inside its event loop.
QString pick(const QStringList &lines, const std::function<void(frmX_PickList &)> &drive)
{
    // A value that no list line holds shows whether the form wrote a result: closing by reject
    // leaves it in place, while Esc replaces it with an empty text.
    PickListResult = QStringLiteral("caller's value");
    frmX_PickList form;
    form.List1->addItems(lines);
    bool driven = false;
    // Queued before exec because exec blocks; the timer fires once the modal loop runs, when the
    // list can take keys and clicks.
    QTimer::singleShot(0, &form, [&] {
        driven = true;
        drive(form);
        if (form.isVisible())  // a step that did not close the list: end the test's loop
            QTimer::singleShot(0, &form, [&form] { form.hide(); });
    });
    form.exec();
    EXPECT_TRUE(driven);
    return PickListResult;
}

void keys(frmX_PickList &f, std::initializer_list<Qt::Key> ks)
{
    for (Qt::Key k : ks)
        QTest::keyClick(f.List1, k);
}

void click(frmX_PickList &f, Qt::MouseButton button, int row)
{
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport; sent to
    // the list itself it would be off by the frame.
    const QPoint at = f.List1->visualItemRect(f.List1->item(row)).center();
    QTest::mouseClick(f.List1->viewport(), button, Qt::NoModifier, at);
}

TEST(PickList, KeysAndClicksChooseOrEscape)
{
    struct Case {
        const char *name;
        std::function<void(frmX_PickList &)> drive;
        QString result;
    };
    const QList<Case> cases = {
        {"Enter at once", [](frmX_PickList &f) { keys(f, {Qt::Key_Return}); }, kStudents[0]},
        {"Down, Down, Enter",
         [](frmX_PickList &f) {
             // The list starts on row 0, so two Downs reach row 2 and Enter returns the third
             // student.
             keys(f, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
         },
         kStudents[2]},
        {"Esc after moving",
         [](frmX_PickList &f) {
             keys(f, {Qt::Key_Down, Qt::Key_Escape});
         },
         QString()},
        {"left click on a line", [](frmX_PickList &f) { click(f, Qt::LeftButton, 1); }, kStudents[1]},
        {"right click", [](frmX_PickList &f) { click(f, Qt::RightButton, 2); }, QString()},
        {"first letter jumps",
         [](frmX_PickList &f) {
             // The typed Greek letter begins only the third line, so the list's keyboard search
             // jumps from row 0 to row 2. Key_Enter is the keypad key, where the other cases use
             // Key_Return.
             testsupport::typeText(f.List1, QStringLiteral("Α"));
             keys(f, {Qt::Key_Enter});
         },
         kStudents[2]},
        {"closed otherwise", [](frmX_PickList &f) { f.reject(); }, QStringLiteral("caller's value")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pick(kStudents, c.drive), c.result) << c.name;
}

TEST(PickList, ShowsItsListOnlyWhenActivatedAndStartsOnTheFirstLine)
{
    frmX_PickList form;
    form.List1->addItems(kStudents);
    // isVisibleTo ignores that the form itself is still hidden, so it tells whether the list was
    // hidden explicitly.
    EXPECT_FALSE(form.List1->isVisibleTo(&form));
    EXPECT_EQ(form.List1->toolTip(),
              QStringLiteral("βέλη και Enter η αριστερό 'κλικ' για επιλογή. ESC ή δεξί 'κλικ' για διαφυγή"));
    form.show();
    EXPECT_TRUE(form.List1->isVisible());
    EXPECT_EQ(form.List1->currentRow(), 0);
    EXPECT_TRUE(form.List1->item(0)->isSelected());
    EXPECT_EQ(form.windowFlags() & Qt::WindowTitleHint, Qt::WindowFlags());
}

TEST(PickList, EmptyListGivesTheEmptyText)
{
    EXPECT_EQ(pick({}, [](frmX_PickList &f) { keys(f, {Qt::Key_Return}); }), QString());
}

TEST(PickList, PointerOfTheCallerComesBack)
{
    MousePointerSet(platform::ui::kPointerHourglass);
    int during = -1;
    pick(kStudents, [&](frmX_PickList &f) {
        during = MousePointerSet();
        keys(f, {Qt::Key_Return});
    });
    EXPECT_EQ(during, platform::ui::kPointerDefault);
    // Setting a pointer returns the one in force before, so this call checks the hourglass and
    // also puts the default back for later tests.
    EXPECT_EQ(MousePointerSet(platform::ui::kPointerDefault), platform::ui::kPointerHourglass);
}

// The list as the operator sees it, saved beside the test program for a look.
TEST(PickList, GreekLinesAreDrawnInAFixedPitchFont)
{
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono")));
    frmX_PickList form;
    form.List1->addItems(kStudents);
    form.resize(form.width(), 90);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // QFontInfo reports the font really used, not the one asked for, so a silent substitution
    // would show here.
    const QFontInfo info(form.List1->font());
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(QFontMetrics(form.List1->font()).inFontUcs4(U'ώ'));

    const QImage shot = form.grab().toImage();
    const QString dir = qEnvironmentVariable("VARTO_TEST_BIN", QCoreApplication::applicationDirPath());
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("frmX_PickList.png"))));
    // Lines of text leave dark pixels on both the selected and the plain lines.
    int dark = 0;
    // Counts pixels with a grey value below 80; an empty or unpainted list would stay under the
    // 200 wanted below.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 200);
}

}  // namespace
