/*
 * Shows a small tip that goes away by itself or at a click, without taking the focus from the
 * window in use. The timer, a press on the window and a press on the text all end in close(),
 * after which WA_DeleteOnClose destroys the object, so it must be made with new and not used once
 * closed. Every resize lays out the frame and the text again.
 */
#include "settings/frmT_MessageShow.h"

#include "core/message_tip.h"
#include "platform/ui/handlers.h"
#include "platform/ui/twips.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

namespace varto {

using namespace platform::ui;

frmT_MessageShow::frmT_MessageShow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      Shape1(new QFrame(this)), txt(new QPlainTextEdit(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmT_MessageShow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);

    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::NoFrame);
    Shape1->setAutoFillBackground(true);
    QPalette white = Shape1->palette();
    // Base is set as well as Window because txt gets this palette too, and a text editor paints
    // its background with Base.
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    Shape1->setPalette(white);

    txt->setObjectName(QStringLiteral("txt"));
    txt->setReadOnly(true);
    txt->setFrameShape(QFrame::NoFrame);
    txt->setPalette(white);
    txt->setTextInteractionFlags(Qt::NoTextInteraction);  // no caret in the read-only text
    txt->setFocusPolicy(Qt::NoFocus);
    txt->setContextMenuPolicy(Qt::NoContextMenu);
    txt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(9.75);
    txt->setFont(fixed);
    // Presses on the text arrive at the viewport, not at the editor itself, so the filter sits
    // there.
    txt->viewport()->installEventFilter(this);
    Shape1->lower();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connectHandler(Timer1, &QTimer::timeout, this, "Timer1_Timer", [this] { close(); });

    resize(twipsToPixelsX(kMessageTipWidthTwips, this), twipsToPixelsY(kMessageTipHeightTwips, this));
}

void frmT_MessageShow::Form_Resize()
{
    // Worked in twips: a window 3000 wide gives a frame of 2900 and a text of 2650, running from
    // 150 to 2800 and so ending 100 inside the frame. The floor of 0 below keeps a tiny window
    // from asking for a negative text size.
    const int frameWidth = pixelsToTwipsX(width(), this) - 100;
    const int frameHeight = pixelsToTwipsY(height(), this) - 100;
    Shape1->setGeometry(twipsToPixels({0, 0, frameWidth, frameHeight}, this));
    txt->setGeometry(twipsToPixels({150, 150, std::max(frameWidth - 250, 0), std::max(frameHeight - 250, 0)}, this));
    update();
}

void frmT_MessageShow::Form_Click()
{
    close();
}

void frmT_MessageShow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler(this, "Form_Resize", [this] { Form_Resize(); });
}

void frmT_MessageShow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    runHandler(this, "Form_Click", [this] { Form_Click(); });
}

bool frmT_MessageShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt->viewport() && event->type() == QEvent::MouseButtonPress) {
        runHandler(this, "txt_Click", [this] { Form_Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace varto
