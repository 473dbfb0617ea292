/*
 * Checks that a fatal error shows one message, runs the registered flush functions and never
 * returns to its caller. EXPECT_FATAL lets the first two tests observe this within the test
 * process and hands back the detail text; the last test removes the hook and lets a child process
 * really end.
 */
#include "lib/fatal_error.h"

#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace {

TEST(FatalError, ShowsDetailAndFixedSentenceThenEnds)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    platform::ui::setProgramTitle(QStringLiteral("Varto 2000"));
    int flushed = 0;
    // Counts its calls: the flush must run exactly once. It captures local variables, so it has to
    // be removed again before the test returns.
    const int id = varto::FatalErrorAddFlush([&] { ++flushed; });
    bool after = false;
    QString detail;
    // The comma expression sets after only if FatalError returns.
    EXPECT_FATAL((varto::FatalError(QStringLiteral("GetSQL-Seek")), after = true), detail);
    varto::FatalErrorRemoveFlush(id);
    platform::ui::setProgramTitle(QString());

    EXPECT_FALSE(after) << "no code of the caller runs after FatalError";
    EXPECT_EQ(detail, QStringLiteral("GetSQL-Seek"));
    EXPECT_EQ(flushed, 1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const auto &m = prompts.messages().front().request;
    EXPECT_EQ(m.text,
              QStringLiteral("GetSQL-Seek\r\nΛάθος χειρισμού ή εσωτερικής διάταξης, το πρόγραμμα τερματίζεται."));
    EXPECT_EQ(m.title, QStringLiteral("Varto 2000"));
    EXPECT_EQ(m.buttons, platform::ui::Buttons::Ok);
}

// Without a detail the line break still comes first, so the fixed sentence stays on the second
// line.
TEST(FatalError, EmptyDetailGivesEmptyFirstLine)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QString detail;
    EXPECT_FATAL(varto::FatalError(QString()), detail);
    EXPECT_EQ(prompts.lastText(),
              QStringLiteral("\r\nΛάθος χειρισμού ή εσωτερικής διάταξης, το πρόγραμμα τερματίζεται."));
}

// If FatalError returned, the child would end with 0 through std::exit and miss the expected code
// 1.
TEST(FatalError, EndsTheProcessWithoutAHook)
{
    // In a child process, without the test hook: the program really ends, and nothing after the
    // call runs.
    EXPECT_EXIT(
        {
            varto::SetFatalExitHook(nullptr);
            testsupport::ScriptedPrompts prompts;
            prompts.answerAllWith(platform::ui::Answer::Ok);
            varto::FatalError(QStringLiteral("x"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
