/*
 * Gives the current time from a replaceable clock and waits without freezing the program. Both
 * waits end in waitMs(), and the one without input only adds an event filter around it.
 */
#include "platform/os/clock.h"

#include "platform/base/dates.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace platform::os {

namespace {
// Not owned: a clock set here must live until another takes its place. Null means the system
// clock.
Clock *g_clock = nullptr;

// Swallows the operator's input while it is installed.
class InputHold : public QObject {
public:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        // True stops the event before it reaches its receiver; it is lost, not kept for later.
        case QEvent::Drop: return true;
        default: return false;
        }
    }
};
}  // namespace

Clock *setClock(Clock *clock)
{
    Clock *old = g_clock;
    g_clock = clock;
    return old;
}

QDateTime now()
{
    return wallDateTime(g_clock ? g_clock->now() : QDateTime::currentDateTime());
}

QDate today()
{
    return now().date();
}

void waitMs(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // Without an application object timers cannot fire and the loop would not end, so the thread
    // simply sleeps.
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void waitMsWithoutInput(int milliseconds)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        waitMs(milliseconds);
        return;
    }
    InputHold hold;
    // Installed on the application, the filter sees the events of every object in the main thread,
    // whichever window they go to.
    app->installEventFilter(&hold);
    waitMs(milliseconds);
    app->removeEventFilter(&hold);
}

}  // namespace platform::os
