#include "core/message_tip.h"

#include "platform/base/greek_format.h"
#include "platform/ui/twips.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <climits>
#include <cmath>

namespace varto {

QPoint MessageTipPlace(QPoint pointerTwips, QSize tipTwips, const QRect &screenTwips)
{
    const qint64 x = pointerTwips.x(), y = pointerTwips.y();
    const qint64 w = tipTwips.width(), h = tipTwips.height();
    const qint64 right = qint64(screenTwips.x()) + screenTwips.width();
    const qint64 bottom = qint64(screenTwips.y()) + screenTwips.height();
    const qint64 left = x + w > right ? x - w : x;
    const qint64 top = y + h + kMessageTipBelowPointerTwips > bottom ? y - h : y + kMessageTipBelowPointerTwips;
    return QPoint(int(left), int(top));
}

int MessageTipIntervalMs(double seconds)
{
    if (seconds == 0)
        return 3000;
    const double ms = platform::roundHalfEven(seconds * 1000.0, 0);
    if (!(ms > 0))
        return 0;
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

void MessageTipShow(const QString &text, double seconds, int height, int width)
{
    using namespace platform::ui;
    const QPoint pointer = QCursor::pos();
    // Over a modal window the tip belongs to it, so that the window's modality does not shut the
    // tip off from the mouse; it still lives on its own timer.
    QWidget *modal = QApplication::activeModalWidget();
    auto *tip = new frmT_MessageShow(modal);  // deletes itself when it closes
    if (height != 0)
        tip->resize(tip->width(), twipsToPixelsY(height, tip));
    if (width != 0)
        tip->resize(twipsToPixelsX(width, tip), tip->height());
    const QSize size(pixelsToTwipsX(tip->width(), tip), pixelsToTwipsY(tip->height(), tip));

    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = screenOf(tip);
    const QRect area = screen->geometry();
    const double tx = twipsPerPixelX(tip), ty = twipsPerPixelY(tip);
    const auto twips = [](double pixels, double per) { return int(platform::roundHalfEven(pixels * per, 0)); };
    const QRect screenTwips(twips(area.x(), tx), twips(area.y(), ty), twips(area.width(), tx), twips(area.height(), ty));
    const QPoint place = MessageTipPlace(QPoint(twips(pointer.x(), tx), twips(pointer.y(), ty)), size, screenTwips);
    tip->move(twipsToPixelsX(place.x(), tip), twipsToPixelsY(place.y(), tip));
    tip->Timer1->setInterval(MessageTipIntervalMs(seconds));
    tip->txt->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // From here on nothing reaches the caller: the tip is only a note.
    try {
        tip->show();
        tip->raise();
        tip->Timer1->start();
    } catch (...) {
    }
}

}  // namespace varto
