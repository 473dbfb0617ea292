/*
 * Runs the waiting events once while a filter on the application object watches for Esc, swallows
 * it and remembers the press. The filter is installed at the first call and stays, but it acts
 * only while takeEscPress has capturing set.
 */
#include "platform/ui/esc_key.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform::ui {

namespace {

class EscCatcher final : public QObject {
public:
    bool capturing = false;
    bool seen = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (capturing && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Accepting the shortcut override keeps an Esc shortcut from firing as well.
            event->accept();
            // One press can arrive as a shortcut override and then as a key press; only the latter
            // is counted.
            if (event->type() == QEvent::KeyPress)
                seen = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

EscCatcher *catcher()
{
    static EscCatcher *c = [] {
        auto *e = new EscCatcher;
        e->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(e);
        return e;
    }();
    return c;
}

}  // namespace

bool takeEscPress()
{
    if (!QCoreApplication::instance())
        return false;
    EscCatcher *c = catcher();
    c->seen = false;
    c->capturing = true;
    // This delivers other waiting events too, so handlers, timers and repaints can run inside the
    // caller's loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    c->capturing = false;
    const bool seen = c->seen;
    c->seen = false;
    return seen;
}

}  // namespace platform::ui
