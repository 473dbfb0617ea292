/*
 * Moves a window by an event filter on one of its controls. A left press first offers the move to
 * the window system; if that declines, the filter follows the mouse itself until a button is
 * released.
 */
#include "platform/ui/window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

namespace {

class WindowDrag : public QObject {
public:
    explicit WindowDrag(QWidget *handle) : QObject(handle), handle_(handle) { handle->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *window = handle_->window();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() != Qt::LeftButton)
                break;
            // The window handle is null until the native window exists. When the system takes the
            // move, dragging_ stays false and later mouse events pass through untouched.
            if (QWindow *w = window->windowHandle(); w && w->startSystemMove())
                return true;
            dragging_ = true;
            // Measured from the outer frame because move() places the frame. A press at (510, 320)
            // on a frame at (500, 300) keeps (10, 20), so the mouse at (610, 420) puts the frame
            // at (600, 400).
            offset_ = m->globalPosition().toPoint() - window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - offset_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                dragging_ = false;
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *handle_;
    bool dragging_ = false;
    QPoint offset_;
};

}  // namespace

void dragWindowBy(QWidget *handle)
{
    new WindowDrag(handle);
}

}  // namespace platform::ui
