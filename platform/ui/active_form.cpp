/*
 * Asks Qt for the active window and answers with its title, or with that of the active MDI child
 * when the window holds an MDI area.
 */
#include "platform/ui/active_form.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace platform::ui {

std::optional<QString> activeFormCaption()
{
    // activeWindow belongs to QApplication; a program running on a plain QCoreApplication has no
    // windows to ask.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return std::nullopt;
    if (auto *area = active->findChild<QMdiArea *>()) {
        if (QMdiSubWindow *sub = area->activeSubWindow())
            return sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
    }
    return active->windowTitle();
}

}  // namespace platform::ui
