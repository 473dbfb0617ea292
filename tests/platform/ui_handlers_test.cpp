// Handlers of forms: errors are reported and the form goes on; whatever escapes an event reaches
// the application's last resort; no handler runs once its form is being destroyed; forms built
// from their designed controls take Tab, Enter and Esc as designed.
#include "platform/base/error.h"
#include "platform/ui/application.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/twips.h"

#include "support/scripted_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::ui;

namespace {

// Key clicks and focus need an active window. A failed ASSERT leaves only this helper, so the
// calling test goes on after it.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

class Handlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setter returns the writer it replaces, and TearDown() puts that back. It must,
        // because the lambda holds this fixture's address and would outlive it.
        saved_ = setHandlerLogWriter([this](const QString &line) { lines_ << line; });
    }
    void TearDown() override { setHandlerLogWriter(saved_); }
    QStringList lines_;
    HandlerLogWriter saved_;
};

TEST_F(Handlers, AnErrorOfAClickOrAKeyIsLoggedAndShownAndTheFormGoesOn)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    QWidget form;
    // Object names matter here: the form's name and the handler's name make up the start of the
    // log line, as in frmTest.cmdSave_Click.
    form.setObjectName(QStringLiteral("frmTest"));
    auto *cmdSave = new QPushButton(&form);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto *txtName = new QLineEdit(&form);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->move(0, 40);
    int saves = 0;
    connectHandler(cmdSave, &QPushButton::clicked, &form, "cmdSave_Click", [&] {
        if (++saves == 1)
            throw platform::Error(3260, QStringLiteral("Κλειδωμένο"));
    });
    // No handler name is given here; the log is expected to show txtName_KeyPress, which carries
    // the control's object name.
    onKeyPress(txtName, [](int &KeyAscii) {
        if (KeyAscii == 'x')
            throw platform::Error(13, QStringLiteral("Type mismatch"));
    });
    showActive(&form);

    QTest::mouseClick(cmdSave, Qt::LeftButton);
    QTest::mouseClick(cmdSave, Qt::LeftButton);  // the handler still runs after its error
    txtName->setFocus();
    // The handler passes a, throws at x and runs again for b, so one error comes from three keys.
    QTest::keyClicks(txtName, QStringLiteral("axb"));

    EXPECT_EQ(saves, 2);
    EXPECT_EQ(lines_, (QStringList{QStringLiteral("frmTest.cmdSave_Click Error 3260 Κλειδωμένο"),
                                   QStringLiteral("frmTest.txtName_KeyPress Error 13 Type mismatch")}));
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Παρουσιάστηκε σφάλμα 3260 : Κλειδωμένο"),
                                            QStringLiteral("Παρουσιάστηκε σφάλμα 13 : Type mismatch")}));
    EXPECT_EQ(prompts.messages().front().request.icon, Icon::Critical);
    EXPECT_EQ(txtName->text(), QStringLiteral("axb"));  // a failed key handler consumes nothing
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Handlers, TheHandlerTakesTheSignalsArgumentsOrNone)
{
    QWidget form;
    auto *chk = new QCheckBox(&form);
    bool seen = false;
    int clicks = 0;
    // Both handlers hang on one signal: the first takes its bool, the second nothing. The box
    // starts unchecked, so setChecked(true) emits toggled once and each runs once.
    connectHandler(chk, &QCheckBox::toggled, &form, "chk_Click", [&](bool on) { seen = on; });
    connectHandler(chk, &QCheckBox::toggled, &form, "chk_Click", [&] { ++clicks; });
    chk->setChecked(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(clicks, 1);
}

// A form whose control array highlights the element with the focus, as the work forms do: the
// array is a member, so it is gone before QWidget's destructor takes the focus away.
class ArrayForm : public QWidget {
public:
    // Static, so that it can be read after the form is deleted.
    static inline int lateCalls = 0;
    ArrayForm()
    {
        setObjectName(QStringLiteral("frmArray"));
        for (int i = 0; i < 3; ++i) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Text1"));
            e->move(0, 30 * i);
            Text1 << e;
            onGotFocus(e, [this, i] { highlight(i, true); });
            onLostFocus(e, [this, i] { highlight(i, false); });
            // QLineEdit also emits editingFinished when it loses the focus, so this signal is a
            // second way in which a dying form could call highlight().
            connectHandler(e, &QLineEdit::editingFinished, this, "Text1_Validate", [this, i] { highlight(i, false); });
        }
    }
    // The body of a destructor runs before the members and the base are destroyed, so the flag is
    // up before any focus change that the teardown causes.
    ~ArrayForm() override { dying_ = true; }
    void highlight(int i, bool on)
    {
        if (dying_)
            ++lateCalls;
        Text1.at(i)->setProperty("highlighted", on);
    }
    QList<QWidget *> Text1;

private:
    bool dying_ = false;
};

TEST_F(Handlers, NoHandlerRunsOnceItsFormIsBeingDestroyed)
{
    // Made with new so that the test chooses the moment of destruction, while Text1[2] still has
    // the focus to lose.
    auto *form = new ArrayForm;
    showActive(form);
    form->Text1[1]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->Text1[1]->property("highlighted").toBool());
    form->Text1[2]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->Text1[1]->property("highlighted").toBool());
    delete form;
    QCoreApplication::processEvents();
    EXPECT_EQ(ArrayForm::lateCalls, 0);
    EXPECT_TRUE(lines_.isEmpty());
}

// An object whose event handling lets an exception out.
class Throwing : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("kaput");
        return QObject::event(e);
    }
};

TEST(LastResort, WhatAnEventLetsOutEndsTheProgramThroughIt)
{
    // The test program must run under the platform's Application; with another application object
    // the cast gives null and the test stops here.
    auto *app = dynamic_cast<Application *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QString detail;
    // The replacement only records the text, so control comes back to the test. It refers to the
    // local detail and so must be taken out before the test returns.
    const auto saved = Application::setLastResort([&](const QString &d) { detail = d; });
    Throwing target;
    QEvent event(QEvent::User);
    // notify() is called directly, so the exception meets the same function as it would for a
    // delivered event, and the result is false.
    EXPECT_FALSE(app->notify(&target, &event));
    Application::setLastResort(saved);
    EXPECT_TRUE(detail.startsWith(QStringLiteral("kaput"))) << detail.toStdString();
}

class BuiltForm : public QDialog {
public:
    BuiltForm()
    {
        // Places and sizes are in twips. At 96 dpi a pixel is 15 twips, so 4800 x 2400 becomes 320
        // x 160 pixels.
        FormBuilder b(this, "frmX_Built", QStringLiteral("Δοκιμή"), 4800, 2400);
        lblName = b.add<QLabel>("lblName", QStringLiteral("Όνομα:"), {120, 150, 1200, 285});
        txtName = b.add<QLineEdit>("txtName", QStringLiteral("αρχή"), {1400, 120, 3200, 315});
        txtCode = b.add<QLineEdit>("txtCode", QString(), {1400, 600, 3200, 315});
        // Two buttons share one name and differ by Index 0 and 1, forming a control array. The
        // order of the add() calls is also the Tab order that the test expects.
        cmdOkCancel << b.add<QPushButton>("cmdOkCancel", 0, QStringLiteral("OK"), {1800, 1800, 1300, 400})
                    << b.add<QPushButton>("cmdOkCancel", 1, QStringLiteral("Άκυρο"), {3300, 1800, 1300, 400});
        b.enterEsc(cmdOkCancel[0], cmdOkCancel[1]);
        for (int i = 0; i < 2; ++i)
            connectHandler(cmdOkCancel[i], &QPushButton::clicked, this, "cmdOkCancel_Click", [this, i] { pressed << i; });
    }
    QLabel *lblName;
    QLineEdit *txtName;
    QLineEdit *txtCode;
    QList<QPushButton *> cmdOkCancel;
    QList<int> pressed;
};

TEST(FormBuilder, ControlsByNameCaptionAndTwipsInTabOrderWithEnterAndEsc)
{
    BuiltForm form;
    EXPECT_EQ(form.objectName(), QStringLiteral("frmX_Built"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Δοκιμή"));
    EXPECT_EQ(form.size(), QSize(twipsToPixelsX(4800), twipsToPixelsY(2400)));
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("txtName"))->text(), QStringLiteral("αρχή"));
    EXPECT_EQ(form.lblName->geometry(), twipsToPixels(QRect(120, 150, 1200, 285)));
    EXPECT_EQ(form.cmdOkCancel[1]->property("Index").toInt(), 1);
    EXPECT_EQ(form.cmdOkCancel[1]->text(), QStringLiteral("Άκυρο"));
    EXPECT_TRUE(form.cmdOkCancel[0]->isDefault());

    showActive(&form);
    form.txtName->setFocus();
    QList<QWidget *> order;
    // The label takes no focus, so four Tabs go through the other three controls and return to
    // txtName.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    EXPECT_EQ(order, (QList<QWidget *>{form.txtCode, form.cmdOkCancel[0], form.cmdOkCancel[1], form.txtName}));

    QTest::keyClick(form.txtName, Qt::Key_Return);  // the enter button
    QTest::keyClick(form.txtName, Qt::Key_Escape);  // the escape button, through its handler
    form.cmdOkCancel[1]->setFocus();
    QTest::keyClick(form.cmdOkCancel[1], Qt::Key_Return);  // a focused button takes Enter itself
    // Enter in the text box presses button 0, Esc presses 1, and Enter on the focused button 1
    // presses that one and not the default.
    EXPECT_EQ(form.pressed, (QList<int>{0, 1, 1}));
    EXPECT_TRUE(form.isVisible());  // Esc pressed the button; the dialog did not close by itself
}

}  // namespace
