#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace platform::os {

namespace {
Clock *g_clock = nullptr;
}

Clock *setClock(Clock *clock)
{
    Clock *old = g_clock;
    g_clock = clock;
    return old;
}

QDateTime now()
{
    return g_clock ? g_clock->now() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void waitMs(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace platform::os
