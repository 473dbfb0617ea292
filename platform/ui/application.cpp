#include "platform/ui/application.h"

#include "platform/base/error.h"

#include <utility>

namespace platform::ui {

namespace {

Application::LastResort &lastResort()
{
    static Application::LastResort resort;
    return resort;
}

}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

Application::LastResort Application::setLastResort(LastResort resort)
{
    return std::exchange(lastResort(), std::move(resort));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (!lastResort())
        return QApplication::notify(receiver, event);
    const QEvent::Type type = event->type();
    QString detail;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &e) {
        detail = QStringLiteral("Error %1 %2").arg(e.number()).arg(e.description());
    } catch (const std::exception &e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("Unknown exception");
    }
    // A copy: the last resort may replace itself while it runs.
    const LastResort resort = lastResort();
    // The receiver may be gone by now; the event's kind still says where it happened.
    resort(detail + QStringLiteral(" (event %1)").arg(int(type)));
    return false;
}

}  // namespace platform::ui
