/*
 * Drives the log window around one run of the additions. The first show event calls Form_Load to
 * size the window, then queues Form_Activate, which hands AdditionsRunAll two callbacks:
 * InfoAppend to write a line, and a reader of the text gathered in info_. The run works inside the
 * window's own event handling, so InfoAppend itself has to process events and wait. closed_ ties
 * the parts together: closeEvent sets it, and both InfoAppend and the reading pause test it to
 * stop early.
 */
#include "tools/dbtools/addulo/Form1.h"

#include "tools/dbtools/addulo/addulo.h"

#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace addulo {

namespace {

constexpr int kWidth = 11520;  // twips
constexpr int kHeight = 8000;
constexpr int kQuitWidth = 2220;
constexpr int kQuitHeight = 540;
constexpr int kLineWaitMs = 100;
constexpr int kReadingPauseMs = 30000;
const QChar kEmDash(0x2014);

// Kept as a function-local static, so it exists before its first use whatever the order of
// start-up. An empty function selects the default wait in Form1::wait.
Form1::Wait &g_wait()
{
    static Form1::Wait wait;
    return wait;
}

// The quit button's picture: the lit one bright, the dark one dim.
QPixmap quitPicture(const QSize &size, bool lit)
{
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor face = lit ? QColor(255, 200, 40) : QColor(90, 90, 120);
    g.setBrush(face);
    g.setPen(QPen(lit ? QColor(255, 255, 255) : QColor(40, 40, 60), 2));
    g.drawRoundedRect(QRectF(p.rect()).adjusted(1, 1, -1, -1), 8, 8);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(std::max(10, size.height() / 2));
    g.setFont(f);
    g.setPen(lit ? QColor(0, 0, 64) : QColor(220, 220, 220));
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("Έξοδος"));
    return p;
}

}  // namespace

void Form1::setWait(Wait wait)
{
    g_wait() = std::move(wait);
}

Form1::Form1(QString programFolder, QWidget *parent) : QWidget(parent), programFolder_(std::move(programFolder))
{
    platform::ui::FormBuilder b(this, "Form1", QString::fromUtf8(kCaption), kWidth, kHeight);
    // No minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    txtInfo = b.add<QPlainTextEdit>("txtInfo", QString(), {0, 0, kWidth, kHeight});
    txtInfo->setReadOnly(true);
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font with Greek letters, so the padded lines stand in columns.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(11.25);
    fixed.setBold(true);
    txtInfo->setFont(fixed);
    QPalette pal = txtInfo->palette();
    pal.setColor(QPalette::Base, QColor(0, 0, 64));
    pal.setColor(QPalette::Text, Qt::white);
    txtInfo->setPalette(pal);
    // Without tracking, move events arrive only while a button is held. The viewport, not txtInfo
    // itself, gets the log's mouse events, so the filter is installed there.
    txtInfo->viewport()->setMouseTracking(true);
    txtInfo->viewport()->installEventFilter(this);

    // The offsets 2600 and 900 must match those in Form_Resize. Here they put the corner at 8920,
    // 7100 twips, which leaves 380 twips to the right of the picture and 360 below it.
    const QRect quit{kWidth - 2600, kHeight - 900, kQuitWidth, kQuitHeight};
    pLight = b.add<QLabel>("pLight", QString(), quit);
    pDark = b.add<QLabel>("pDark", QString(), quit);
    pctQuit = b.add<QLabel>("pctQuit", QString(), quit);
    const QSize size = platform::ui::twipsToPixels(quit, this).size();
    pLight->setPixmap(quitPicture(size, true));
    pDark->setPixmap(quitPicture(size, false));
    pLight->hide();
    pDark->hide();
    pctQuit->setPixmap(pDark->pixmap());
    pctQuit->setCursor(Qt::PointingHandCursor);
    pctQuit->setMouseTracking(true);
    pctQuit->installEventFilter(this);
    pctQuit->hide();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event also comes when a hidden window is shown again; the flag keeps the run to one.
    if (activated_)
        return;
    activated_ = true;
    platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
    // The run starts once the window is on the screen.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Form1::Form_Load()
{
    // From the top of the screen, as high as the screen less 1000 twips.
    const QScreen *screen = platform::ui::screenOf(this);
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The height has a floor of 2000 twips for very low screens. At 96 dpi 1000 twips are about 67
    // pixels, so a screen 1080 pixels high gives a window of about 1013.
    const int height = std::max(platform::ui::twipsToPixelsY(2000, this),
                                area.height() - platform::ui::twipsToPixelsY(1000, this));
    resize(width(), height);
    move(x(), area.top());
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize()
{
    txtInfo->setGeometry(0, 0, width(), height());
    const int left = width() - platform::ui::twipsToPixelsX(2600, this);
    const int top = height() - platform::ui::twipsToPixelsY(900, this);
    for (QLabel *l : {pctQuit, pLight, pDark})
        l->move(left, top);
}

void Form1::Form_Activate()
{
    // Stays Stopped when the handler comes back without a result, for instance after an error. The
    // reading pause is therefore given to a finished run alone; otherwise the window closes at
    // once.
    RunEnd end = RunEnd::Stopped;
    running_ = true;
    platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this, &end] {
        end = AdditionsRunAll(
            programFolder_, [this](const QString &text, bool underline) { InfoAppend(text, underline); },
            [this] { return info_; });
    });
    running_ = false;
    if (end == RunEnd::Finished && !closed_) {
        pctQuit->show();
        pctQuit->raise();
        // The reading pause, cut short by the quit button or the close box.
        for (int waited = 0; waited < kReadingPauseMs && !closed_; waited += kLineWaitMs)
            wait(kLineWaitMs);
    }
    close();
}

void Form1::InfoAppend(const QString &text, bool underline)
{
    // info_ keeps CR LF, and this is the text the stamp file receives, while the widget gets plain
    // LF. A 5-character text with underline adds 5 dashes on a line of their own.
    QString lines = text + QStringLiteral("\r\n");
    if (underline)
        lines += QString(text.size(), kEmDash) + QStringLiteral("\r\n");
    info_ += lines;
    QTextCursor end = txtInfo->textCursor();
    end.movePosition(QTextCursor::End);
    QString shown = lines;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    end.insertText(shown);
    txtInfo->setTextCursor(end);
    txtInfo->ensureCursorVisible();
    QCoreApplication::processEvents();
    wait(kLineWaitMs);
    // Tested after the events and the wait, since either can deliver the close. The exception
    // unwinds through the caller's open transaction, which is then not committed.
    if (closed_)
        throw RunClosed{};
}

void Form1::wait(int milliseconds)
{
    if (g_wait())
        g_wait()(milliseconds);
    else
        platform::os::waitMs(milliseconds);
}

void Form1::pctQuit_Click()
{
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The program ends at once: a run under way stops at its next log line.
    closed_ = true;
    event->accept();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pctQuit) {
        if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !lit_) {
            pctQuit->setPixmap(pLight->pixmap());
            lit_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            platform::ui::runHandler(this, QStringLiteral("pctQuit_Click"), [this] { pctQuit_Click(); });
            return true;
        }
    } else if (watched == txtInfo->viewport()) {
        // Leaving the picture is not watched for: the pointer reaches the log around it, and that
        // event dims the picture. lit_ keeps repeated moves from setting the same picture again.
        if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && lit_) {
            pctQuit->setPixmap(pDark->pixmap());
            lit_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace addulo
