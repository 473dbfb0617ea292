// Test main: one application object of the programs' class under the offscreen platform for every
// test program, and a strict prompt answerer so that an unexpected message box fails the test
// instead of blocking it.
#include "platform/ui/application.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("LC_ALL", "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VartoTests"));
    ::testing::AddGlobalTestEnvironment(new testsupport::PromptEnvironment);
    return RUN_ALL_TESTS();
}
