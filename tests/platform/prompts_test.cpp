/*
 * Checks the prompt functions against queued answers, so that no dialog waits for a user. A
 * ScriptedPrompts object stands in for the user while it is in scope: a test queues its answers
 * first, then calls messageBox, inputBox or openFileName and compares what they return and what
 * was recorded. The last test sends Greek text to a real line edit.
 */
#include "platform/ui/prompts.h"

#include "support/scripted_prompts.h"
#include "support/typing.h"

#include <QLineEdit>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(Prompts, ScriptedAnswersAreReturnedAndTextsRecorded)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::No)
        .answer(Answer::Retry)
        .input(QStringLiteral("Νίκος"))
        .cancelInput()
        .file(QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(messageBox(QStringLiteral("Διαγραφή;"), Buttons::YesNo, Icon::Question, QString(), 2), Answer::No);
    EXPECT_EQ(messageBox(QStringLiteral("Κλειδωμένο"), Buttons::RetryCancel), Answer::Retry);
    bool accepted = false;
    EXPECT_EQ(inputBox(QStringLiteral("Όνομα;"), QString(), QString(), &accepted), QStringLiteral("Νίκος"));
    EXPECT_TRUE(accepted);
    // The second queued input is a cancellation, which comes back as an empty string; the accepted
    // pointer may be left out.
    EXPECT_EQ(inputBox(QStringLiteral("Κωδικός;")), QString());
    EXPECT_EQ(openFileName(QStringLiteral("Αρχείο"), QString(), QString()), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Διαγραφή;"), QStringLiteral("Κλειδωμένο"), QStringLiteral("Όνομα;"),
                           QStringLiteral("Κωδικός;"), QStringLiteral("Αρχείο")}));
    // The 2 is the last argument of the first messageBox call above.
    EXPECT_EQ(prompts.messages().front().request.defaultButton, 2);
    EXPECT_EQ(prompts.messages().front().request.icon, Icon::Question);
}

TEST(Prompts, ButtonSetsKeepTheirOrder)
{
    EXPECT_EQ(buttonsOf(Buttons::YesNoCancel), (QList<Answer>{Answer::Yes, Answer::No, Answer::Cancel}));
    EXPECT_EQ(buttonsOf(Buttons::AbortRetryIgnore), (QList<Answer>{Answer::Abort, Answer::Retry, Answer::Ignore}));
    EXPECT_EQ(buttonsOf(Buttons::OkCancel), (QList<Answer>{Answer::Ok, Answer::Cancel}));
    // The numbers themselves are pinned, so reordering the enumerators fails here.
    EXPECT_EQ(int(Answer::Yes), 6);
    EXPECT_EQ(int(Buttons::YesNo), 4);
}

TEST(Prompts, UnscriptedPromptFailsTheTest)
{
    testsupport::ScriptedPrompts prompts;
    // Nothing is queued, so the call must raise exactly one non-fatal failure containing this
    // text; the macro catches it and the test passes.
    EXPECT_NONFATAL_FAILURE(messageBox(QStringLiteral("Απρόσμενο")), "unexpected message box: Απρόσμενο");
}

TEST(Typing, GreekTextReachesALineEdit)
{
    QLineEdit edit;
    edit.show();
    testsupport::typeText(&edit, QStringLiteral("Παπαδόπουλος 12"));
    EXPECT_EQ(edit.text(), QStringLiteral("Παπαδόπουλος 12"));
}

}  // namespace
