// The main window's duty timer with the real duty procedures: a due reminder at load and at every
// DutiesShowEveryNMinutes minutes, the timer standing still while a reminder is open.
#include "../core/core_state_fixture.h"
#include "core/operators.h"
#include "platform/os/clock.h"
#include "shell/MDIMain.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "teachers/frmH_DutyShow.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Variant;

namespace {

// Drives the main window's duty timer by hand against a database where one reminder is due and the
// interval is set to 30 minutes. The window's load and timer calls block while the reminder is
// open, so a second, fast timer inside the test finds the open dialog, notes the minute and closes
// it. TearDown destroys the window before the base fixture takes down the state beneath it.
class DutyTimer : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().TerminalName = QStringLiteral("ΓΡΑΦΕΙΟ");
        State().CurrentUserCode = BuiltInUserCode();
        State().CurrentUserID = 1;
        exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΓΡΑΦΕΙΟ')"));
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '30' WHERE LINE_NAME = 'DutiesShowEveryNMinutes'"));
    }
    void TearDown() override
    {
        main_.reset();
        CoreStateTest::TearDown();
    }

    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2027, 3, 10), QTime(9, 0))};
    testsupport::ScriptedPrompts prompts_;
    std::unique_ptr<MDIMain> main_;
};

TEST_F(DutyTimer, ADueReminderShowsAtLoadAndEveryThirtyMinutesNeverTwiceAtOnce)
{
    // Warned from 8 March for a duty on the 15th: on the fixed 10 March the reminder is due while
    // the duty is still ahead.
    exec(common_, QStringLiteral("INSERT INTO DUTIES (TITLE, NEXTDUTYDATE, NEXTWARNDATE) "
                                 "VALUES ('Απογραφή', '2027-03-15', '2027-03-08')"));
    int minute = 0;
    QList<int> shownAt;
    bool timerRanMeanwhile = false;
    bool pictured = false;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *form = dynamic_cast<frmH_DutyShow *>(QApplication::activeModalWidget());
        // The dialog may be active before it is shown; a later tick takes it.
        if (!form || !form->isVisible())
            return;
        shownAt.append(minute);
        timerRanMeanwhile |= main_ && main_->TmrShowDuties->isActive();
        if (!pictured) {
            pictured = true;
            EXPECT_EQ(form->Label1->text(), QStringLiteral("15/03/2027"));
            testsupport::saveTestPicture(form, QStringLiteral("frmH_DutyShow_from_main"));
        }
        form->reject();
    });
    answerer.start();

    main_ = std::make_unique<MDIMain>();
    main_->Form_Load();
    EXPECT_EQ(shownAt, QList<int>{0});
    EXPECT_TRUE(main_->TmrShowDuties->isActive());
    // Direct calls stand for minutes, so nothing waits. Going on to 65 shows that calls 61 to 65
    // bring no extra reminder.
    for (minute = 1; minute <= 65; ++minute)
        main_->TmrShowDuties_Timer();
    EXPECT_EQ(shownAt, (QList<int>{0, 30, 60}));
    EXPECT_FALSE(timerRanMeanwhile);
    EXPECT_TRUE(main_->TmrShowDuties->isActive());
}

}  // namespace
