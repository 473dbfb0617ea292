/*
 * Checks that a ProgressNote opens its window only once its step outlasts the show delay, and that
 * the window is gone when the note leaves its scope. The delay is a static setting shared by all
 * notes, so the test sets it to a minute, then to zero, and puts the old value back at the end.
 */
#include "platform/ui/progress_note.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

using platform::ui::ProgressNote;

namespace {

QWidget *noteWindow()
{
    // Only a visible window counts, so a hidden note gives null as well.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ProgressNote") && w->isVisible())
            return w;
    return nullptr;
}

TEST(ProgressNote, AppearsOnlyForLongStepsAndTellsHowFarTheyAre)
{
    const int saved = ProgressNote::setShowDelayMs(60000);
    {
        ProgressNote quick(QStringLiteral("Εξαγωγή"), QStringLiteral("Εγγραφές"), 3);
        quick.setValue(1);
        quick.setValue(3);
        EXPECT_FALSE(quick.isShown()) << "a short step shows nothing";
    }
    ProgressNote::setShowDelayMs(0);
    {
        ProgressNote slow(QStringLiteral("Εξαγωγή"), QStringLiteral("Εγγραφές"), 200);
        slow.setValue(1);
        ASSERT_TRUE(slow.isShown());
        QWidget *w = noteWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Εξαγωγή"));
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal) << "no other window takes input meanwhile";
        EXPECT_EQ(w->findChildren<QLabel *>().first()->text(), QStringLiteral("Εγγραφές: 1 από 200"));
        slow.setValue(200);
        EXPECT_EQ(w->findChild<QProgressBar *>()->value(), 200) << "the last value is always drawn";
    }
    EXPECT_EQ(noteWindow(), nullptr) << "gone with the step";
    ProgressNote::setShowDelayMs(saved);
}

}  // namespace
