#include "settings/frmT_MessageShow.h"

#include "platform/ui/twips.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace varto {

frmT_MessageShow::frmT_MessageShow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), Label1(new QLabel(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmT_MessageShow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmT_MessageShow { background: #FFFFE1; border: 1px solid #808080; }"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    // a click on the text closes the note as a click beside it does
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    Label1->setFont(font);
    auto *layout = new QVBoxLayout(this);
    const int margin = platform::ui::twipsToPixelsX(90, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(Label1);
    resize(platform::ui::twipsToPixelsX(4500, this), platform::ui::twipsToPixelsY(1200, this));

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    QObject::connect(Timer1, &QTimer::timeout, this, &QWidget::close);
}

void frmT_MessageShow::Show(const QString &text, double seconds, double heightTwips, double widthTwips)
{
    Label1->setText(text);
    QSize size = this->size();
    if (widthTwips > 0)
        size.setWidth(platform::ui::twipsToPixelsX(widthTwips, this));
    if (heightTwips > 0)
        size.setHeight(platform::ui::twipsToPixelsY(heightTwips, this));
    else  // the own height, grown when the text needs more lines
        size.setHeight(qMax(size.height(), layout()->heightForWidth(size.width())));
    resize(size);

    const QPoint pointer = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(pointer);
    const QRect area = (screen ? screen : platform::ui::screenOf(this))->availableGeometry();
    QPoint place = pointer;
    place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() + 1 - size.width())));
    place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
    move(place);

    Timer1->start(int((seconds > 0 ? seconds : 3.0) * 1000));
    show();
    raise();
}

void frmT_MessageShow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

}  // namespace varto
