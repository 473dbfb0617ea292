// The login: codes compared as keyed hashes (case and blanks aside), every try in the user-action
// log without the code, the built-in administrator's code and role-less operators refused, the
// growing wait from the third refusal, Esc ending the program, and the masking toggle.
#include "shell/frmGetCode.h"
#include "shell/login.h"

#include "../core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "lib/windows_processes.h"
#include "platform/os/installation.h"
#include "support/fatal.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace varto;
using testsupport::kTestOperatorCode;
using testsupport::kTestOperatorName;

namespace {

// The fixture gives each test a new data folder with nobody logged in. Tests either drive the
// window through login() or call LoginCodeCheck directly, and then read the working state, the
// messages and the logs.
class LoginTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        // The operator is emptied so that a name found after the login can only have come from the
        // login itself.
        State().CurrentUserName.clear();
        State().CurrentUserCode.clear();
        State().CurrentUserID = 0;
        // Refusals say so in a message box that only has OK.
        prompts_.answerAllWith(platform::ui::Answer::Ok);
    }
    void TearDown() override
    {
        // The timer hook is global and may hold a lambda that refers to a test's local variables,
        // so it is reset before the next test can reach it.
        SetLoginDelayTimer({});
        WorkingStateTest::TearDown();
    }
    // The role is pasted in as SQL text so that a test can pass NULL as well as a number; code and
    // name are bound as values. A code that is already a hash is stored as given, any other is
    // hashed first.
    void addOperator(const QString &code, const QString &name, const QString &role)
    {
        exec(State().CommonDBPath,
             QStringLiteral("INSERT INTO USERS (USER_CODE, USER_NAME, USER_ROLE, USER_ISADMIN) VALUES (?, ?, ") + role +
                 QStringLiteral(", 0)"),
             {AccessCodeIsHashed(code) ? code : AccessCodeHash(code), name});
    }
    QStringList actionTitles() const
    {
        QStringList out;
        const int n = scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt();
        // scalar gives back one value, so the titles are fetched one by one. Ordering by ID keeps
        // them in the order in which they were written.
        for (int i = 0; i < n; ++i)
            out << scalar(State().UserActionsDBPath,
                          QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID LIMIT 1 OFFSET ") + QString::number(i))
                       .toString();
        return out;
    }
    // Everything the logs hold: every field of every action row, and the text log.
    QString logsText() const
    {
        // Joining a NULL with || makes the whole row NULL, and GROUP_CONCAT leaves such rows out.
        // Without IFNULL, a row with an empty field would escape the search for codes.
        QString all = scalar(State().UserActionsDBPath,
                             QStringLiteral("SELECT GROUP_CONCAT(IFNULL(ProgramUserName,'') || ActionTitle || ActionQuery "
                                            "|| IFNULL(ActionData,'') || IFNULL(ScreenActiveFormCaption,''), '|') FROM Actions"))
                          .toString();
        QFile log(TextLogPath());
        if (log.open(QIODevice::ReadOnly))
            all += QString::fromLatin1(log.readAll());
        return all;
    }
    // Runs the login while `drive` works the window inside its modal loop.
    void login(const std::function<void(frmGetCode &)> &drive)
    {
        // Registered before LoginShow, which does not return while the login window is open.
        testsupport::whileModal<frmGetCode>(drive, [](frmGetCode &form) { form.cmdCancel_Click(); });
        LoginShow();
    }
    static void typeAndEnter(frmGetCode &form, const QString &code)
    {
        testsupport::typeText(form.Text1, code);
        QTest::keyClick(form.Text1, Qt::Key_Return);
    }

    testsupport::ScriptedPrompts prompts_;
};

TEST_F(LoginTest, ALowerCaseCodeWithBlanksLogsInWithEnter)
{
    login([](frmGetCode &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Varto - Εισαγωγή κωδικού χειριστή"));
        EXPECT_EQ(form.focusWidget(), form.Text1);
        // The code is lowered and gets two blanks before and one after, so it matches only if case
        // and outer blanks are removed before hashing.
        typeAndEnter(form, QStringLiteral("  ") + QString::fromUtf8(kTestOperatorCode).toLower() + QStringLiteral(" "));
    });
    const WorkingState &s = State();
    EXPECT_EQ(s.CurrentUserName, QString::fromUtf8(kTestOperatorName));
    // The working state keeps the hash of the code and not what was typed.
    EXPECT_EQ(s.CurrentUserCode, AccessCodeHash(QString::fromUtf8(kTestOperatorCode)));
    EXPECT_GT(s.CurrentUserID, 1);
    EXPECT_EQ(actionTitles(), QStringList{QString::fromLatin1(kLoginActionSuccess)});
    // The success row carries the name, not yet the id.
    EXPECT_EQ(scalar(s.UserActionsDBPath, QStringLiteral("SELECT ProgramUserName FROM Actions")).toString(),
              QString::fromUtf8(kTestOperatorName));
    EXPECT_EQ(scalar(s.UserActionsDBPath, QStringLiteral("SELECT ActionQuery FROM Actions")).toString(),
              QStringLiteral("No Query"));
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(LoginTest, TwoRefusedCodesThenTheRightOneLeaveNoCodeInAnyLog)
{
    const QStringList wrong{QStringLiteral("λάθος-1"), QStringLiteral("ΛΑΘΟΣ-2")};
    login([&wrong](frmGetCode &form) {
        // Two refusals stay below the third, where waiting begins, so OK must still be enabled
        // after each. The emptied field matters for the next round, whose typing would otherwise
        // be added to the old text.
        for (const QString &code : wrong) {
            typeAndEnter(form, code);
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(form.Text1->text().isEmpty());
            EXPECT_TRUE(form.cmdOK->isEnabled());
        }
        testsupport::typeText(form.Text1, QString::fromUtf8(kTestOperatorCode));
        // The right code goes in by a click on OK, so the two ways of confirming are both used in
        // this test.
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    });
    const QString fail = QString::fromLatin1(kLoginActionFail);
    EXPECT_EQ(actionTitles(), (QStringList{fail, fail, QString::fromLatin1(kLoginActionSuccess)}));
    ASSERT_EQ(prompts_.count(), 2);
    EXPECT_EQ(prompts_.texts()[0], GetMessage(7));
    // Logs and codes are both put in capitals, so a code logged in another case would still be
    // found.
    const QString logs = logsText().toUpper();
    for (const QString &code : wrong + QStringList{QString::fromUtf8(kTestOperatorCode)})
        EXPECT_FALSE(logs.contains(code.toUpper())) << code.toStdString();
    // Capitals keep the accent, so the first wrong code is searched for in its accented form
    // above. This check also catches an unaccented copy.
    EXPECT_FALSE(logs.contains(QStringLiteral("ΛΑΘΟΣ")));
}

TEST_F(LoginTest, TheBuiltInAdministratorsCodeIsRefusedEvenWhenARowHoldsItsHash)
{
    // The row holds the built-in hash together with a role, so an ordinary lookup would let it in;
    // the refusal must therefore not depend on the code being absent from the table.
    addOperator(BuiltInAdminCodeHash(), QStringLiteral("Παλιός διαχειριστής"), QStringLiteral("1"));
    EXPECT_EQ(LoginCodeCheck(QStringLiteral(" λυμπεθοζαν ")), LoginOutcome::Refused);
    EXPECT_EQ(LoginCodeCheck(QStringLiteral("ΛΥΜΠΕΘΟΖΑΝ")), LoginOutcome::Refused);
    // The built-in operator without a code is reached by no typing either.
    EXPECT_EQ(LoginCodeCheck(BuiltInUserCode()), LoginOutcome::Refused);
    EXPECT_TRUE(State().CurrentUserCode.isEmpty());
    EXPECT_TRUE(State().CurrentUserName.isEmpty());
    // Three tries, three messages and three failure rows: the operator is told the same as for any
    // wrong code.
    EXPECT_EQ(prompts_.texts(), QStringList(3, GetMessage(7)));
    EXPECT_EQ(actionTitles(), QStringList(3, QString::fromLatin1(kLoginActionFail)));
}

TEST_F(LoginTest, AnOperatorWithoutARoleIsRefusedWithHisOwnMessage)
{
    // Two ways of being without a role: none entered, and the number 99, which leads to no role.
    addOperator(QStringLiteral("ΧΩΡΙΣ-ΡΟΛΟ"), QStringLiteral("Άρης"), QStringLiteral("NULL"));
    addOperator(QStringLiteral("ΣΒΗΣΜΕΝΟΣ-ΡΟΛΟΣ"), QStringLiteral("Νίκη"), QStringLiteral("99"));
    // Capitals turn the final "ς" into "Σ", so the typed "χωρις-ρολο" meets the stored
    // "ΧΩΡΙΣ-ΡΟΛΟ".
    EXPECT_EQ(LoginCodeCheck(QStringLiteral("χωρις-ρολο")), LoginOutcome::WithoutRole);
    EXPECT_EQ(LoginCodeCheck(QStringLiteral("ΣΒΗΣΜΕΝΟΣ-ΡΟΛΟΣ")), LoginOutcome::WithoutRole);
    EXPECT_EQ(prompts_.texts(), QStringList(2, GetMessage(kMsgOperatorWithoutRole)));
    // The code was right, yet the try is logged as a failure, and no operator is left in the
    // working state.
    EXPECT_EQ(actionTitles(), QStringList(2, QString::fromLatin1(kLoginActionFail)));
    EXPECT_TRUE(State().CurrentUserName.isEmpty());
    EXPECT_EQ(State().CurrentUserID, 0);
}

TEST_F(LoginTest, FromTheThirdRefusalOkAndEnterRestForAGrowingWait)
{
    QList<int> waits;
    std::function<void()> wake;
    // The hook notes the seconds and keeps the callback, so the test decides when the wait is over
    // and does not spend real time on it.
    SetLoginDelayTimer([&](int seconds, std::function<void()> done) {
        waits << seconds;
        wake = std::move(done);
    });
    login([&](frmGetCode &form) {
        for (int i = 0; i < 3; ++i)
            typeAndEnter(form, QStringLiteral("ΛΑΘΟΣ"));
        // The first two refusals ask for no wait; the third asks for 1 second and the fourth,
        // further down, for 2.
        EXPECT_EQ(waits, QList<int>{1});
        EXPECT_FALSE(form.cmdOK->isEnabled());
        // Enter while OK rests checks nothing.
        typeAndEnter(form, QString::fromUtf8(kTestOperatorCode));
        EXPECT_TRUE(form.isVisible());
        // The code typed while OK rested was not taken, so it is still in the field and has to go
        // before the next typing.
        form.Text1->clear();
        wake();
        EXPECT_TRUE(form.cmdOK->isEnabled());
        typeAndEnter(form, QStringLiteral("ΛΑΘΟΣ"));
        EXPECT_EQ(waits, (QList<int>{1, 2}));
        wake();
        typeAndEnter(form, QString::fromUtf8(kTestOperatorCode));
    });
    // Three refusals and one after the first wait make 4. The try made while OK rested adds no
    // row.
    EXPECT_EQ(actionTitles().count(QString::fromLatin1(kLoginActionFail)), 4);
    EXPECT_EQ(State().CurrentUserName, QString::fromUtf8(kTestOperatorName));
}

TEST_F(LoginTest, EscEndsTheProgramAndLogsOffOnlyTheListedAccounts)
{
    QString detail;
    // Cancelling the login does not return to the caller, so the whole run sits inside
    // EXPECT_FATAL and the reason is read from detail.
    EXPECT_FATAL(login([](frmGetCode &form) { QTest::keyClick(form.Text1, Qt::Key_Escape); }), detail);
    EXPECT_EQ(detail, QStringLiteral("frmGetCode: login cancelled"));
    EXPECT_TRUE(State().CurrentUserName.isEmpty());

    testsupport::RecordingLauncher launcher;
    // The command for logging off comes from the installation settings; without it the launcher
    // would have nothing to record.
    ASSERT_TRUE(platform::os::setInstallationSetting(QStringLiteral("Commands/LogOff"), QStringLiteral("logoff-now")));
    // Writes the account list and asks at once, so each call below is decided by the list it
    // passes.
    const auto listed = [this](const QString &accounts) {
        exec(State().CommonDBPath, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = "
                                                  "'Sys_LogOffUserIfAccountName'"),
             {accounts});
        return LoginCancelLogOff();
    };
    EXPECT_FALSE(listed(QStringLiteral("someone, else")));
    EXPECT_EQ(launcher.count(), 0);
    // The account stands in lower case between blanks in the middle of the list, so it matches
    // only if the list is split at the commas, trimmed and compared without regard to case.
    EXPECT_TRUE(listed(QStringLiteral("someone,  ") + ComputerUserName().toLower() + QStringLiteral(" ,else")));
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records()[0].program, QStringLiteral("logoff-now"));
    // With this flag set, even an account that is on the list is not logged off.
    State().StartedFromView = true;
    EXPECT_FALSE(listed(ComputerUserName()));
}

TEST_F(LoginTest, TheMaskingToggleTwiceReturnsToTheMaskedCode)
{
    // The window is shown without its modal loop, so the test can work it step by step.
    frmGetCode form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Of the two pictures one is visible at a time: index 1 while the code is masked, index 0
    // while it can be read. A click on the visible one switches the state and swaps them.
    EXPECT_TRUE(form.Masked());
    EXPECT_TRUE(form.ImageVisible[1]->isVisible());
    EXPECT_FALSE(form.ImageVisible[0]->isVisible());
    EXPECT_EQ(form.ImageVisible[0]->property("Tag").toString(), QStringLiteral("Invisible"));
    testsupport::typeText(form.Text1, QStringLiteral("ΚΩΔΙΚΟΣ"));
    QTest::mouseClick(form.ImageVisible[1], Qt::LeftButton);
    EXPECT_FALSE(form.Masked());
    EXPECT_TRUE(form.ImageVisible[0]->isVisible());
    EXPECT_FALSE(form.ImageVisible[1]->isVisible());
    QTest::mouseClick(form.ImageVisible[0], Qt::LeftButton);
    EXPECT_TRUE(form.Masked());
    EXPECT_TRUE(form.ImageVisible[1]->isVisible());
    EXPECT_FALSE(form.ImageVisible[0]->isVisible());
    testsupport::saveTestPicture(&form, QStringLiteral("frmGetCode"));
    form.cmdCancel_Click();
}

}  // namespace
