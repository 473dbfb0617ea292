/*
 * Drives the form helpers with live widgets and checks what the user would see: pointer, trimmed
 * texts, fonts, positions, window order, keyboard focus and list contents. Plain tests build their
 * own widgets, while three fixtures set up the font, window guard and control array cases. Tests
 * that depend on focus or window order first wait for the window to become active. Message boxes
 * are replaced by scripted prompts, whose answers are queued before the helper is called. The
 * mouse pointer is shared by the whole program, so tests that change it set it back to the
 * default.
 */
#include "lib/form_helpers.h"

#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"

#include "support/scripted_prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
namespace ui = platform::ui;
using platform::ui::Answer;

namespace {

// Makes a line edit owned by the form. An index of 0 or more makes it an element of a control
// array, in which several controls share one name; the default of -1 leaves it a single control.
QLineEdit *edit(QWidget *form, const char *name, const QString &text = QString(), int index = -1)
{
    auto *e = new QLineEdit(text, form);
    e->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        ui::setControlIndex(e, index);
    return e;
}

void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    // Activation is up to the window system and arrives later, so the helper waits for it. A
    // failed ASSERT leaves only this function, and the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

TEST(MousePointerSet, ReturnsThePreviousPointerAndChangesItOnlyWhenGiven)
{
    // Each call returns the pointer that was in force before it, so the expected values run one
    // step behind the arguments. The call without an argument only reads.
    EXPECT_EQ(MousePointerSet(ui::kPointerHourglass), ui::kPointerDefault);
    EXPECT_EQ(MousePointerSet(), ui::kPointerHourglass);
    EXPECT_EQ(ui::screenPointer(), ui::kPointerHourglass);
    EXPECT_EQ(MousePointerSet(ui::kPointerDefault), ui::kPointerHourglass);
    // Going back to the default must remove the override cursor altogether, or widgets could not
    // show their own cursors.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FormTrimTexts, TrimsOnlyTheKindsInTheFilter)
{
    QWidget form;
    QLineEdit *txt = edit(&form, "txtName", QStringLiteral("  Νίκος  "));
    auto *lbl = new QLabel(QStringLiteral(" Όνομα "), &form);
    lbl->setObjectName(QStringLiteral("lblName"));
    auto *cbo = new QComboBox(&form);
    cbo->setObjectName(QStringLiteral("DBCombo1"));
    // The filter compares kinds of control, not object names, and this property gives the combo
    // its kind. The label's kind is not in the filter, so its blanks stay.
    cbo->setProperty("controlType", QStringLiteral("DBCombo"));
    cbo->setEditable(true);
    cbo->setEditText(QStringLiteral(" Πιάνο\t "));
    FormTrimTexts(&form, QStringLiteral("DBCombo, TextBox"));
    EXPECT_EQ(txt->text(), QStringLiteral("Νίκος"));
    EXPECT_EQ(lbl->text(), QStringLiteral(" Όνομα "));
    EXPECT_EQ(cbo->currentText(), QStringLiteral("Πιάνο\t"));  // blanks only, as the run time trims
}

class FontRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("frmT_APOD"));
        text1 = edit(&form, "Text1");
        arrayA = edit(&form, "Text2", QString(), 0);
        arrayB = edit(&form, "Text2", QString(), 1);
        other = edit(&form, "txtOther");
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(9);
        // DemiBold differs from both Normal and Bold, so a test can tell a weight that was set
        // from one that was left alone.
        f.setWeight(QFont::DemiBold);
        for (QWidget *w : {text1, arrayA, arrayB, other})
            w->setFont(f);
    }
    QWidget form;
    QLineEdit *text1 = nullptr, *arrayA = nullptr, *arrayB = nullptr, *other = nullptr;
};

TEST_F(FontRows, RowWithoutWeightSetsNameSizeAndStylesOnly)
{
    // The key is form name, dot, control name, here in upper case although the widgets are named
    // in mixed case, so the match must ignore case. The blanks around the font name must be
    // dropped as well.
    FontRow row{
        QStringLiteral("FRMT_APOD.TEXT1"), QStringLiteral("  DejaVu Serif "), 14, false, true, true, true, 0, -1};
    FormApplyFontRows(&form, {row});
    const QFont f = text1->font();
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 14.0);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(f.weight(), QFont::Normal);  // what Bold = False gives; no weight of 0

    // With a weight of 0 the bold flag alone decides: false gave Normal above, and true gives Bold
    // here.
    row.fBold = true;
    FormApplyFontRows(&form, {row});
    EXPECT_EQ(text1->font().weight(), QFont::Bold);
    EXPECT_EQ(other->font().weight(), QFont::DemiBold);  // a control without a row keeps its font
    EXPECT_EQ(other->font().family(), QStringLiteral("DejaVu Sans"));
}

TEST_F(FontRows, WeightAboveZeroAppliesAndArrayMembersShareTheirRow)
{
    // The key carries no index, so one row reaches both elements of Text2. The weight of 900 takes
    // precedence over the bold flag, which alone would give Bold and not Black.
    FontRow row{
        QStringLiteral("frmT_APOD.Text2"), QStringLiteral("DejaVu Sans Mono"), 11, true, false, false, false, 900, 161};
    FormApplyFontRows(&form, {row});
    for (QLineEdit *e : {arrayA, arrayB}) {
        EXPECT_EQ(e->font().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(e->font().weight(), QFont::Black);
    }
    EXPECT_EQ(text1->font().family(), QStringLiteral("DejaVu Sans"));

    FormApplyFontRows(&form, {});  // an empty table changes nothing
    EXPECT_EQ(arrayA->font().family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST(Centring, ControlInFormAndFormOnScreenInTwips)
{
    QWidget form;
    form.resize(600, 401);
    auto *ctl = new QWidget(&form);
    ctl->setGeometry(7, 9, 100, 51);
    const double tx = ui::twipsPerPixelX(&form), ty = ui::twipsPerPixelY(&form);
    // Sizes are rounded to whole twips, and the halves below are integer divisions, so the
    // expected values must follow the same order of steps. At 15 twips per pixel the form is 6015
    // high and the control 765; 3007 - 382 + 150 = 2775 twips, which is y = 185.
    const int fw = qRound(600 * tx), fh = qRound(401 * ty), cw = qRound(100 * tx), ch = qRound(51 * ty);

    // The first flag centres vertically and the second horizontally, and the axis not asked for
    // keeps its position, here x = 7. The offsets are in twips: at 15 per pixel, 150 moves the
    // control down by 10 pixels.
    ControlCenterInForm(ctl, &form, true, false, 150, 0);
    EXPECT_EQ(ctl->y(), qRound((fh / 2 - ch / 2 + 150) / ty));
    EXPECT_EQ(ctl->x(), 7);
    ControlCenterInForm(ctl, &form, false, true, 0, -300);
    EXPECT_EQ(ctl->x(), qRound((fw / 2 - cw / 2 - 300) / tx));

    QWidget window;
    window.resize(300, 200);
    FormCenter(&window, true, true);
    const QRect screen = ui::screenOf(&window)->geometry();
    // The screen's own left and top are added because a screen need not start at 0,0 on a desktop
    // with several. At 15 twips per pixel, a screen 1920 wide gives 14400 - 2250 = 12150 twips, or
    // 810 pixels from its left edge.
    EXPECT_EQ(window.pos(),
              QPoint(screen.left() + qRound((qRound(screen.width() * tx) / 2 - qRound(300 * tx) / 2) / tx),
                     screen.top() + qRound((qRound(screen.height() * ty) / 2 - qRound(200 * ty) / 2) / ty)));
}

// Two independent top-level windows: the guarded one runs the critical task and the other may come
// to lie over it. The guard returns the object name of the window it holds back, while the message
// uses the window titles.
class CriticalTaskGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        guarded.setObjectName(QStringLiteral("StudNewForm"));
        guarded.setWindowTitle(QStringLiteral("Νέος μαθητής"));
        guarded.resize(300, 200);
        cover.setObjectName(QStringLiteral("frmH_DutyShow"));
        cover.setWindowTitle(QStringLiteral("Υποχρεώσεις"));
        cover.resize(200, 100);
        coverEdit = edit(&cover, "txtNote");
    }
    QWidget guarded;
    QWidget cover;
    QLineEdit *coverEdit = nullptr;
};

TEST_F(CriticalTaskGuard, NothingCoveringShowsNothing)
{
    testsupport::ScriptedPrompts prompts;
    showActive(&guarded);
    EXPECT_EQ(FormCriticalTaskGuard(&guarded), QString());
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(CriticalTaskGuard, CoveringWindowWaitsOpenWithItsEditsUntilTheTaskEnds)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    showActive(&guarded);
    // Shown second, this window is the active one when the guard runs, and that makes it the
    // covering window.
    showActive(&cover);
    coverEdit->setText(QStringLiteral("μισογραμμένο"));

    EXPECT_EQ(FormCriticalTaskGuard(&guarded), QStringLiteral("frmH_DutyShow"));
    EXPECT_EQ(prompts.lastText(),
              QStringLiteral("Η επικάλυψη παραθύρων διαρκούσης κρίσιμης εργασίας δεν επιτρέπεται.\n"
                             "Η εργασία 'Υποχρεώσεις' θα μείνει σε αναμονή και θα επιστρέψετε στην εργασία "
                             "'Νέος μαθητής'"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&guarded));
    EXPECT_TRUE(cover.isVisible());
    // The covering window is disabled, not closed or hidden, so half-typed text survives the wait.
    EXPECT_FALSE(cover.isEnabled());
    EXPECT_EQ(coverEdit->text(), QStringLiteral("μισογραμμένο"));

    // Closing the guarded window ends the task and releases the other one. Pending events are
    // processed before the check.
    guarded.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cover.isEnabled());
    EXPECT_EQ(coverEdit->text(), QStringLiteral("μισογραμμένο"));
}

TEST_F(CriticalTaskGuard, ModalWindowsAndTheFormsOwnDialogsAreLeftAlone)
{
    testsupport::ScriptedPrompts prompts;
    showActive(&guarded);
    // This dialog has the guarded form as its parent, so it belongs to the task and must stay
    // usable.
    QWidget own(&guarded, Qt::Dialog);
    showActive(&own);
    EXPECT_EQ(FormCriticalTaskGuard(&guarded), QString());
    own.close();

    // Modality has to be set while the window is hidden, since Qt applies a change only when the
    // window is next shown.
    cover.setWindowModality(Qt::ApplicationModal);
    showActive(&cover);
    EXPECT_EQ(FormCriticalTaskGuard(&guarded), QString());
    EXPECT_TRUE(cover.isEnabled());
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(CriticalTaskGuard, MdiSiblingIsHeldInItsArea)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    QMdiArea area;
    area.resize(800, 600);
    auto *g = new QWidget;
    g->setObjectName(QStringLiteral("frmS_NewLesson"));
    g->setWindowTitle(QStringLiteral("Εγγραφή"));
    auto *o = new QWidget;
    o->setObjectName(QStringLiteral("frmK_Main"));
    o->setWindowTitle(QStringLiteral("Καθηγητές"));
    // The area wraps each widget in a subwindow and takes ownership. The guard is given the inner
    // widget, but it is the subwindows that are activated and disabled.
    QMdiSubWindow *gs = area.addSubWindow(g);
    QMdiSubWindow *os = area.addSubWindow(o);
    showActive(&area);
    gs->show();
    os->show();
    area.setActiveSubWindow(os);

    EXPECT_EQ(FormCriticalTaskGuard(g), QStringLiteral("frmK_Main"));
    EXPECT_EQ(area.activeSubWindow(), gs);
    EXPECT_FALSE(os->isEnabled());
    gs->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(os->isEnabled());
}

class ControlArray : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("frmTest"));
        for (int i = 0; i < 3; ++i) {
            QLineEdit *e = edit(&form, "Text1", QStringLiteral("τιμή %1").arg(i), i);
            e->move(0, 30 * i);
            boxes << e;
            // Enter is handled at key press, and the result is written back so that a 0 swallows
            // the key. The arrows yield no character and are handled at key down, where the result
            // is dropped and the key code stays as it was.
            ui::onKeyPress(e, [this, i](int &KeyAscii) { KeyAscii = KeyArrowsMoveInArray(boxes, i, KeyAscii, false); });
            ui::onKeyDown(e, [this, i](int &KeyCode, int) { KeyArrowsMoveInArray(boxes, i, KeyCode, true); });
            ui::onGotFocus(e, [this, i] { ControlFocusHighlight(boxes, i, true); });
            ui::onLostFocus(e, [this, i] { ControlFocusHighlight(boxes, i, false); });
            QObject::connect(e, &QLineEdit::returnPressed, [this] { ++returns; });
        }
        showActive(&form);
    }
    // Gives -1 when the focus is outside the array, which matches no expected index.
    int focused() const { return int(boxes.indexOf(QApplication::focusWidget())); }
    // The form is a plain widget here, not a form class whose members its handlers may lose
    // track of, so the array it highlights outlives it.
    QList<QWidget *> boxes;
    int returns = 0;
    QWidget form;
};

TEST_F(ControlArray, EnterAndArrowsMoveAlongTheArray)
{
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // Moves stop at the ends and do not wrap round: Enter or Down in box 2 stays in 2, and Up in
    // box 0 stays in 0.
    const QList<Case> cases = {{0, Qt::Key_Return, 1}, {1, Qt::Key_Enter, 2}, {2, Qt::Key_Return, 2},
                               {1, Qt::Key_Up, 0},     {0, Qt::Key_Up, 0},    {1, Qt::Key_Down, 2},
                               {2, Qt::Key_Down, 2}};
    for (const Case &c : cases) {
        boxes[c.from]->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(focused(), c.from);
        QTest::keyClick(boxes[c.from], c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(focused(), c.to) << "from " << c.from << " key " << c.key;
    }
    EXPECT_EQ(returns, 0);  // Enter never reaches the boxes, not even in the last one

    // Called directly, the helper turns Enter into 0 at key press even with no next box, hands it
    // back unchanged at key down, and lets other characters through.
    EXPECT_EQ(KeyArrowsMoveInArray(boxes, 2, ui::key::Return, false), 0);
    EXPECT_EQ(KeyArrowsMoveInArray(boxes, 2, ui::key::Return, true), ui::key::Return);
    EXPECT_EQ(KeyArrowsMoveInArray(boxes, 0, 'A', false), 'A');
}

TEST_F(ControlArray, FocusedElementIsYellowWithItsTextSelected)
{
    boxes[0]->setFocus();
    QCoreApplication::processEvents();
    auto *first = static_cast<QLineEdit *>(boxes[0]);
    EXPECT_EQ(first->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(first->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(first->selectedText(), QStringLiteral("τιμή 0"));

    // Moving the focus runs the lost-focus handler of box 0 and the got-focus handler of box 1, so
    // only the box in use stays yellow.
    boxes[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->palette().color(QPalette::Base), ui::windowBackgroundColor());
    EXPECT_EQ(first->palette().color(QPalette::Text), ui::windowTextColor());
    EXPECT_EQ(boxes[1]->palette().color(QPalette::Base), QColor(255, 255, 0));
}

TEST(LabelFitAmount, NumberUnderTheClick)
{
    QWidget form;
    auto *label = new QLabel(QStringLiteral("2101234567, 6971234567"), &form);
    label->resize(400, 20);
    const QString caption = label->text();
    const QFontMetricsF fm(label->font());
    // the middle of the character at a position
    auto over = [&](int i) {
        // Averages the text widths before and after character i, which gives its middle in any
        // font. A click there falls clearly inside the character.
        return (fm.horizontalAdvance(caption.left(i)) + fm.horizontalAdvance(caption.left(i + 1))) / 2;
    };

    MousePointerSet(3);
    // Position 15 lies in the second number, which comes back whole with the prefix in front. Only
    // blanks separate words, so position 3 returns the first number with its comma. Position 11 is
    // the blank itself and gives nothing, as does a click beyond the text.
    EXPECT_EQ(LabelFitAmount(&form, label, over(15), QStringLiteral("0")), QStringLiteral("06971234567"));
    EXPECT_EQ(LabelFitAmount(&form, label, over(3), QStringLiteral("0")), QStringLiteral("02101234567,"));
    EXPECT_EQ(LabelFitAmount(&form, label, over(11), QStringLiteral("0")), QString());
    EXPECT_EQ(LabelFitAmount(&form, label, fm.horizontalAdvance(caption) + 5, QStringLiteral("0")), QString());
    // The pointer set before the calls must still be in force, so the helper may not leave a
    // different one behind.
    EXPECT_EQ(MousePointerSet(ui::kPointerDefault), 3);
}

TEST(MsgFileBusy, ShowsTheFixedMessage)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    MsgFileBusy();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το αρχείο είναι κατειλημμένο. Η ενέργεια δεν μπορεί να γίνει "
                                                 "αυτή τη στιγμή.\nΠαρακαλώ προσπαθήστε αργότερα"));
    EXPECT_EQ(prompts.messages().back().request.buttons, ui::Buttons::Ok);
}

TEST(ListBoxes, MoveSelectedReversesAndKeepsItemData)
{
    QListWidget source, target;
    source.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 4; ++i)
        ui::listAddItem(&source, QString(QChar(u'Α' + i)), 10 + i);
    source.item(0)->setSelected(true);
    source.item(1)->setSelected(true);
    source.item(3)->setSelected(true);
    // Items 0, 1 and 3 are moved and arrive in reverse order, Δ, Β, Α, each with its own data: Δ
    // still carries 13. The unselected Γ stays behind.
    ListBoxMoveSelected(&target, &source);
    ASSERT_EQ(target.count(), 3);
    EXPECT_EQ(ui::listItemText(&target, 0), QStringLiteral("Δ"));
    EXPECT_EQ(ui::listItemText(&target, 2), QStringLiteral("Α"));
    EXPECT_EQ(ui::listItemData(&target, 0).toInt(), 13);
    ASSERT_EQ(source.count(), 1);
    EXPECT_EQ(ui::listItemText(&source, 0), QStringLiteral("Γ"));

    // The result is the number of items in the list, not of those selected: 3 here although
    // nothing becomes selected.
    EXPECT_EQ(ListBoxSelectAll(&target), 3);
    EXPECT_EQ(target.selectedItems().size(), 0);  // a single-selection list stays as it is
    EXPECT_EQ(ListBoxSelectAll(&source), 1);
    EXPECT_EQ(source.selectedItems().size(), 1);
}

TEST(ListBoxes, FillFromRowsJoinsTheOtherFieldsAndKeepsTheDataField)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("παλιό"));
    QString dataField = QStringLiteral("school_id");
    // School_ID supplies the item data and is left out of the text even though it stands between
    // the other two columns. The null city adds nothing after the separator.
    const int n =
        ListFillFromRows(&combo, {QStringLiteral("NAME"), QStringLiteral("School_ID"), QStringLiteral("CITY")},
                         {{QStringLiteral("Ωδείο Αθηνών"), 3, QStringLiteral("Αθήνα")},
                          {QStringLiteral("Παράρτημα"), 7, Variant::null()}},
                         QStringLiteral(" - "), dataField);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(dataField, QStringLiteral("SCHOOL_ID"));
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Ωδείο Αθηνών - Αθήνα"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Παράρτημα - "));
    EXPECT_EQ(combo.itemData(1).toInt(), 7);

    QListWidget list;
    QString none;
    EXPECT_EQ(ListFillFromRows(&list, {QStringLiteral("ID"), QStringLiteral("NAME")},
                               {{1, QStringLiteral("Διαχειριστής")}}, QStringLiteral(" "), none),
              1);
    EXPECT_EQ(ui::listItemText(&list, 0), QStringLiteral("1 Διαχειριστής"));
    // Without a data field, the id becomes part of the text and the item carries no data.
    EXPECT_FALSE(ui::listItemData(&list, 0).isValid());

    // Filling from no rows still removes the two earlier items.
    EXPECT_EQ(ListFillFromRows(&combo, {QStringLiteral("NAME")}, {}, QStringLiteral("-"), dataField), 0);
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace
