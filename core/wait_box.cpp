/*
 * Keeps one shared window behind a QPointer, which becomes null when the window is deleted, so
 * showing, taking down and looking up work in any order.
 */
#include "core/wait_box.h"

#include "settings/settings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace varto {

namespace {
QPointer<frmT_Message> g_window;
}  // namespace

void WaitBoxShow()
{
    delete g_window.data();
}

void WaitBoxShow(const QString &caption)
{
    if (!g_window)
        g_window = new frmT_Message;
    if (!caption.isEmpty())
        g_window->Label1->setText(caption);
    g_window->show();
    g_window->raise();
    QCoreApplication::processEvents();
}

frmT_Message *WaitBoxWindow()
{
    return g_window.data();
}

}  // namespace varto
