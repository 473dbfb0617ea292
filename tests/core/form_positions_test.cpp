/*
 * Checks that window places and control fonts survive in the common database. FormPositionKeep()
 * stores a window's place in FORMS when its flag is true and restores it when false, with one row
 * per form name and operator. FontStore() writes a control's font to SYSTEM_Fonts, and
 * FormApplyFonts() sets the stored fonts on a form's controls, found by "form.control". The tests
 * therefore store from one widget and restore into another with the same object name, as if the
 * form had been closed and opened again. Both fixtures build on a base that points State() at a
 * model database of its own.
 */
#include "core/form_positions.h"
#include "core/working_state.h"

#include "platform/ui/form_window.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/twips.h"

#include "support/db_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
namespace ui = platform::ui;
using platform::Variant;

namespace {

// The working state's paths and operator, put back after each test.
class CommonDbTest : public testsupport::DbTest {
protected:
    // State() is copied as a whole before its fields are changed, so TearDown also undoes what a
    // test sets itself, such as another operator.
    void SetUp() override
    {
        DbTest::SetUp();
        saved_ = State();
        common_ = makeModelDb(QStringLiteral("COMMON"));
        State().CommonDBPath = common_;
        State().CurrentUserName = QStringLiteral("Μαρία");
    }
    void TearDown() override
    {
        State() = saved_;
        DbTest::TearDown();
    }
    QString common_;

private:
    WorkingState saved_;
};

class FormPositions : public CommonDbTest {
protected:
    // Every dialog gets the same object name, under which its row in FORMS is found, so a second
    // dialog stands for the same form opened later.
    std::unique_ptr<QDialog> dialog()
    {
        auto d = std::make_unique<QDialog>();
        d->setObjectName(QStringLiteral("frmO_EsEj"));
        d->resize(320, 200);
        return d;
    }
    // The move waits until the window is exposed, because a window system may choose a place of
    // its own when a window is first shown. A failed ASSERT here leaves only this helper, not the
    // calling test.
    static void showAt(QWidget *w, const QPoint &at)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->move(at);
    }
    // The whole frame has to lie within a single screen; a window that straddles two screens does
    // not count.
    static bool onAScreen(const QRect &frame)
    {
        for (const QRect &s : ui::screenAreas())
            if (s.contains(frame))
                return true;
        return false;
    }
    // The operator set up as "Μαρία" is stored in capitals with the accent kept, hence the
    // default. Left is in quotes because it is also an SQL keyword.
    Variant kept(const char *field, const QString &user = QStringLiteral("ΜΑΡΊΑ"))
    {
        return scalar(common_, QStringLiteral("SELECT \"%1\" FROM FORMS WHERE Name = 'frmO_EsEj' AND User = '%2'")
                                   .arg(QString::fromLatin1(field), user));
    }
    int rows() { return int(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM FORMS")).toInt()); }
};

TEST_F(FormPositions, WindowMovedAboveTheScreenIsKeptAtTheTopAndReopensOnScreen)
{
    auto first = dialog();
    showAt(first.get(), QPoint(120, -300));
    FormPositionKeep(first.get(), true);
    // The negative top is stored as 0, while the left side, which was on the screen, is stored
    // unchanged. Places and sizes are kept in twips, not pixels.
    EXPECT_EQ(kept("Top"), Variant(0));
    EXPECT_EQ(kept("Left").toInt(), ui::pixelsToTwipsX(120, first.get()));
    EXPECT_EQ(kept("Width").toInt(), ui::pixelsToTwipsX(320, first.get()));
    EXPECT_EQ(kept("Height").toInt(), ui::pixelsToTwipsY(200, first.get()));
    EXPECT_EQ(kept("WindowState"), Variant(0));
    EXPECT_EQ(kept("BorderStyle"), Variant(ui::formBorderStyle(first.get())));
    first.reset();

    auto again = dialog();
    // A size other than the stored one shows that the 320 by 200 further down comes from the row
    // and not from dialog().
    again->resize(100, 100);
    FormPositionKeep(again.get(), false);
    EXPECT_EQ(again->pos(), QPoint(120, 0));
    EXPECT_EQ(again->size(), QSize(320, 200));
    again->show();
    EXPECT_TRUE(onAScreen(again->frameGeometry()));
}

TEST_F(FormPositions, APlaceOffEveryScreenIsPulledBackOntoOne)
{
    // kept on a larger screen, or written when negative places were still kept
    const QRect screen = ui::screenAreas().first();
    // The row is written directly, as storing would turn the negative top into 0. Its left side
    // lies 500 pixels beyond the screen's right edge. At 96 dpi a pixel is 15 twips, so 4800 by
    // 3000 twips make a window of 320 by 200.
    exec(common_,
         QStringLiteral("INSERT INTO FORMS (Name, User, Top, \"Left\", Width, Height, WindowState, BorderStyle) "
                        "VALUES ('frmO_EsEj', 'ΜΑΡΊΑ', -900, ?, 4800, 3000, 0, 2)"),
         {ui::pixelsToTwipsX(screen.right() + 500)});
    auto d = dialog();
    FormPositionKeep(d.get(), false);
    EXPECT_EQ(d->y(), 0);
    EXPECT_EQ(d->size(), QSize(ui::twipsToPixelsX(4800), ui::twipsToPixelsY(3000)));
    EXPECT_TRUE(onAScreen(d->frameGeometry()));
    // The window is moved only as far as needed: its frame ends flush with the right edge, and its
    // size stays as stored.
    EXPECT_EQ(d->frameGeometry().right(), screen.right());
}

TEST_F(FormPositions, KeptPerOperatorWhateverTheLetterCase)
{
    auto d = dialog();
    showAt(d.get(), QPoint(40, 30));
    FormPositionKeep(d.get(), true);
    // The same dialog is stored for a second operator, which must add a row and leave the first
    // operator's place alone.
    State().CurrentUserName = QStringLiteral("Νίκος");
    d->move(200, 150);
    FormPositionKeep(d.get(), true);
    EXPECT_EQ(rows(), 2);

    State().CurrentUserName = QStringLiteral("ΜΑΡΊΑ");  // the same operator, typed in capitals
    // This replaces the place (40, 30) in the existing row, so the number of rows stays at 2 and
    // (60, 50) is what comes back below.
    d->move(60, 50);
    FormPositionKeep(d.get(), true);
    EXPECT_EQ(rows(), 2);

    auto maria = dialog();
    FormPositionKeep(maria.get(), false);
    EXPECT_EQ(maria->pos(), QPoint(60, 50));
    // Small letters must find the row as well, this time when restoring.
    State().CurrentUserName = QStringLiteral("νίκος");
    auto nikos = dialog();
    FormPositionKeep(nikos.get(), false);
    EXPECT_EQ(nikos->pos(), QPoint(200, 150));
}

TEST_F(FormPositions, MinimisedKeepsTheOldPlaceAndMaximisedReopensMaximised)
{
    auto d = dialog();
    showAt(d.get(), QPoint(50, 40));
    FormPositionKeep(d.get(), true);
    d->showMinimized();
    // Had the minimised window been stored, the left side would now come from 300 instead of 50.
    d->move(300, 300);
    FormPositionKeep(d.get(), true);
    EXPECT_EQ(kept("Left").toInt(), ui::pixelsToTwipsX(50));
    EXPECT_EQ(kept("WindowState"), Variant(0));

    d->showMaximized();
    FormPositionKeep(d.get(), true);
    // A maximised window is stored with state 2, whereas the minimised one left the earlier 0
    // untouched.
    EXPECT_EQ(kept("WindowState"), Variant(2));
    auto again = dialog();
    FormPositionKeep(again.get(), false);
    EXPECT_EQ(ui::formWindowState(again.get()), ui::kWindowMaximized);
}

TEST_F(FormPositions, WithoutAPlaceANormalWindowIsCentredAndMdiChildrenAreLeftAlone)
{
    auto d = dialog();
    FormPositionKeep(d.get(), false);
    const QRect screen = ui::screenOf(d.get())->geometry();
    // With no row in FORMS the dialog is centred on its screen; the 2 pixels of slack allow for
    // rounding when halves are taken.
    EXPECT_NEAR(d->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(d->frameGeometry().center().y(), screen.center().y(), 2);

    QMdiArea area;
    area.resize(600, 400);
    auto *child = new QWidget;
    // The child bears the same name as the dialogs, so a row in FORMS would fit it. Only its being
    // inside an MDI area keeps it from being stored or moved.
    child->setObjectName(QStringLiteral("frmO_EsEj"));
    QMdiSubWindow *sub = area.addSubWindow(child);
    area.show();
    sub->move(300, 200);
    FormPositionKeep(child, true);
    EXPECT_EQ(rows(), 0);
    // Place (0, 0) and the maximised state both differ from what the child has, so applying either
    // one would be noticed.
    exec(common_,
         QStringLiteral("INSERT INTO FORMS (Name, User, Top, \"Left\", Width, Height, WindowState, BorderStyle) "
                        "VALUES ('frmO_EsEj', 'ΜΑΡΊΑ', 0, 0, 1500, 1500, 2, 2)"));
    FormPositionKeep(child, false);
    EXPECT_EQ(sub->pos(), QPoint(300, 200));
    EXPECT_EQ(ui::formWindowState(child), ui::kWindowNormal);
}

// Fixture with a form and two line edits, whose names make up the keys frmT_APOD.Text1 and
// frmT_APOD.Text2. The edits are children of form_, which deletes them.
class ControlFonts : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        form_.setObjectName(QStringLiteral("frmT_APOD"));
        text1_ = new QLineEdit(&form_);
        text1_->setObjectName(QStringLiteral("Text1"));
        other_ = new QLineEdit(&form_);
        other_->setObjectName(QStringLiteral("Text2"));
        // The starting font differs from the stored ones in family, size and weight, so a control
        // that was passed over would be noticed.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(9);
        f.setWeight(QFont::DemiBold);
        text1_->setFont(f);
        other_->setFont(f);
    }
    Variant font(const char *field, const char *object = "frmT_APOD.Text1")
    {
        return scalar(common_, QStringLiteral("SELECT %1 FROM SYSTEM_Fonts WHERE OBJECT_NAME = '%2'")
                                   .arg(QString::fromLatin1(field), QString::fromLatin1(object)));
    }
    QWidget form_;
    QLineEdit *text1_ = nullptr;
    QLineEdit *other_ = nullptr;
};

TEST_F(ControlFonts, ARowWithoutWeightSetsNameSizeAndStylesOnly)
{
    // The spaces around the font name must be trimmed off, or the family would not match.
    exec(common_, QStringLiteral(
                      "UPDATE SYSTEM_Fonts SET fName = ' DejaVu Serif ', fSize = 14, fBold = 0, fItalic = 1, "
                      "fUnderline = 0, fStrike = 1, fWeight = 0, fCharset = -1 WHERE OBJECT_NAME = 'frmT_APOD.Text1'"));
    // The key in capitals must still find Text2. The row says not bold yet has a weight of 900,
    // and the weight wins: the control ends up Black.
    exec(common_,
         QStringLiteral("INSERT INTO SYSTEM_Fonts (OBJECT_NAME, fName, fSize, fBold, fItalic, fUnderline, fStrike, "
                        "fWeight, fCharset) VALUES ('FRMT_APOD.TEXT2', 'DejaVu Sans Mono', 11, 0, 0, 1, 0, 900, 161)"));
    QString path;
    FormApplyFonts(&form_, path);
    EXPECT_EQ(path, common_);  // the common database, in the caller's variable too

    const QFont f = text1_->font();
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 14.0);
    EXPECT_TRUE(f.italic());
    EXPECT_FALSE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(f.weight(), QFont::Normal);  // what "not bold" gives; a weight of 0 is not applied
    EXPECT_EQ(other_->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(other_->font().weight(), QFont::Black);

    // Without rows the form's controls keep the font they had.
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_Fonts"));
    QWidget plain;
    plain.setObjectName(QStringLiteral("frmT_APOD"));
    auto *text1 = new QLineEdit(&plain);
    text1->setObjectName(QStringLiteral("Text1"));
    const QFont before = text1->font();
    FormApplyFonts(&plain, path);
    EXPECT_EQ(text1->font(), before);
}

TEST_F(ControlFonts, FontStoreUpdatesOnlyAnExistingRowAlwaysAsGreek)
{
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(13);
    chosen.setBold(true);
    chosen.setUnderline(true);
    text1_->setFont(chosen);
    QString path;
    // The key is trimmed before the row is looked up. An empty path is passed in, and the function
    // fills it with the common database's path.
    FontStore(QStringLiteral(" frmT_APOD.Text1 "), text1_, path);
    EXPECT_EQ(path, common_);
    EXPECT_EQ(font("fName"), Variant("DejaVu Serif"));
    EXPECT_EQ(font("fSize").toDouble(), 13.0);
    EXPECT_EQ(font("fBold"), Variant(true));
    EXPECT_EQ(font("fItalic"), Variant(false));
    EXPECT_EQ(font("fUnderline"), Variant(true));
    // Bold is stored twice, as the flag and as weight 700, so restoring from the weight gives bold
    // again.
    EXPECT_EQ(font("fWeight"), Variant(700));
    EXPECT_EQ(font("fCharset"), Variant(161));

    // what was kept comes back when the form opens again
    QWidget reopened;
    reopened.setObjectName(QStringLiteral("frmT_APOD"));
    auto *text1 = new QLineEdit(&reopened);
    text1->setObjectName(QStringLiteral("Text1"));
    FormApplyFonts(&reopened, path);
    EXPECT_EQ(text1->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(text1->font().bold());
    EXPECT_TRUE(text1->font().underline());

    const Variant before = scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SYSTEM_Fonts"));
    // Storing is an update only: a control gets no row of its own here, and neither does Text1
    // below once its row is deleted.
    FontStore(QStringLiteral("frmT_APOD.Text2"), other_, path);  // no row: nothing is kept
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SYSTEM_Fonts")), before);
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_Fonts"));
    FontStore(QStringLiteral("frmT_APOD.Text1"), text1_, path);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SYSTEM_Fonts")), Variant(0));
}

}  // namespace
