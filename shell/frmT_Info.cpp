/*
 * Builds the information window once, in the constructor, and fills it again each time it is shown
 * for the first time or becomes active. Form_Activate does the filling: it loads the document into
 * RTB1, copies the rows of InfoRowsRead into the label pairs and shows the sender picture only
 * when MyDataProgramFound names a file. The clicks on the notice line and the pictures are hooked
 * to the release of the button, while a press that reaches the dialog itself closes it. placed_
 * separates the first showing from later activations.
 */
#include "shell/frmT_Info.h"

#include "core/invoice_types.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "platform/os/files.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/window_drag.h"
#include "shell/info_facts.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <functional>

namespace varto {

using platform::ui::connectHandler;

namespace {

// The size that the constructor lays the controls out in; widths further down are derived from
// kWidth, so a wider window widens the value column and the document box as well.
constexpr int kWidth = 7680;
constexpr int kHeight = 6300;
// The number of label pairs made by the constructor. Form_Activate fills no more than these, so a
// row added to InfoRowsRead beyond the eleventh needs a higher number here, and more room in
// frmSysInfo: the last pair starts at 330 + 10 * 330 = 3630 and ends at 3930 of the frame's 4080.
constexpr int kRows = 11;

// Paints the picture at exactly the label's size, so nothing is scaled afterwards.
QPixmap productPicture(const QSize &size)
{
    // A new QPixmap of a given size has undefined contents; the gradient must cover the whole
    // rectangle before the text is drawn.
    QPixmap p(size);
    QPainter painter(&p);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(18, 30, 52));
    g.setColorAt(1, QColor(58, 84, 120));
    painter.fillRect(p.rect(), g);
    painter.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Serif"));
    // Half the picture's height, but at least 12 pixels, so that a very low label still gets a
    // usable font size.
    f.setPixelSize(qMax(12, size.height() / 2));
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("Varto 2000"));
    return p;
}

}  // namespace

frmT_Info::frmT_Info(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    platform::ui::FormBuilder b(this, "frmT_Info", QStringLiteral("Πληροφορίες"), kWidth, kHeight);
    imgVarto = b.add<QLabel>("imgVarto", QString(), {0, 0, kWidth, 900});
    // The builder has to place the label first, since the picture is made from its size; the two
    // icons below depend on the same order.
    imgVarto->setPixmap(productPicture(imgVarto->size()));
    Label2 = b.add<QLabel>("Label2", QStringLiteral("Πατήστε εδώ για τα στοιχεία της εγκατάστασης"), {0, 900, kWidth, 300});
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setAutoFillBackground(true);
    Label2->setStyleSheet(QStringLiteral("QLabel#Label2 { color: white; background: #808080; }"));
    Label2->setCursor(Qt::PointingHandCursor);

    frmSysInfo = b.add<QGroupBox>("frmSysInfo", QStringLiteral("Πληροφορίες λογισμικού"), {120, 1320, kWidth - 240, 4080});
    for (int i = 0; i < kRows; ++i) {
        lblLabels.append(b.add<QLabel>("lblLabels", i, QString(), {150, 330 + i * 330, 2700, 300}, frmSysInfo));
        // The value column takes what the captions leave: 7680 - 240 - 3050 = 4390 wide from 2900,
        // so it ends at 7290 and keeps 150 free at the frame's right edge.
        auto *value = b.add<QLabel>("lblInfo", i, QString(), {2900, 330 + i * 330, kWidth - 240 - 3050, 300}, frmSysInfo);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblInfo.append(value);
    }
    // The box lies over the right half of the frame, from 3720 to 7320, and so covers most of the
    // value column while it is shown. It starts hidden, and Label2_Click brings it up.
    RTB1 = b.add<platform::ui::RichTextBox>("RTB1", QString(), {(kWidth - 240) / 2, 270, (kWidth - 240) / 2 - 120, 3690},
                                           frmSysInfo);
    RTB1->setReadOnly(true);
    RTB1->hide();

    Image1 = b.add<QLabel>("Image1", QString(), {120, 5550, 480, 480});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(Image1->size()));
    Image1->setToolTip(QStringLiteral("Πληροφορίες συστήματος"));
    Image1->setCursor(Qt::PointingHandCursor);
    imgMyDataSend = b.add<QLabel>("imgMyDataSend", QString(), {780, 5550, 480, 480});
    imgMyDataSend->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(imgMyDataSend->size()));
    imgMyDataSend->setCursor(Qt::PointingHandCursor);
    // Stays hidden until Form_Activate has found the sender program.
    imgMyDataSend->hide();
    lblMyDataVersion = b.add<QLabel>("lblMyDataVersion", QString(), {1380, 5640, 3000, 300});
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {kWidth - 1560, 5580, 1440, 420});
    b.enterEsc(cmdExit, cmdExit);

    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    // Gives a label the behaviour of a button: the handler runs on the release of button 1, and
    // only if the pointer is still over the control, so dragging off it before letting go cancels
    // the click. Control and handler are captured by copy because the hook outlives this call.
    const auto click = [](QWidget *control, std::function<void()> handler) {
        platform::ui::onMouseUp(control, [control, handler](int button, int, QPointF pos) {
            if (button == 1 && control->rect().contains(pos.toPoint()))
                handler();
        });
    };
    click(Label2, [this] { Label2_Click(); });
    click(Image1, [this] { Image1_Click(); });
    click(imgMyDataSend, [this] { imgMyDataSend_Click(); });
    platform::ui::dragWindowBy(imgVarto);
}

void frmT_Info::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!placed_) {
        // Set before the handler runs, so that a window shown again after being hidden is neither
        // centred nor filled from here a second time; changeEvent takes over from then on.
        placed_ = true;
        FormCenter(this, true, true);
        platform::ui::runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

void frmT_Info::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Fires on gaining the focus, not on losing it, and not before the first showing. Coming back
    // from another window therefore reads the facts again, and the first opening may fill the
    // window twice, which only sets the same texts again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && placed_)
        platform::ui::runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmT_Info::mousePressEvent(QMouseEvent *event)
{
    // A click on the window's background closes it.
    QDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        platform::ui::runHandler(this, "Form_Click", [this] { cmdExit_Click(); });
}

void frmT_Info::Form_Activate()
{
    // Without the document the box is emptied, so a text loaded at an earlier activation does not
    // linger after the file has gone.
    const QString document = State().ReportsFolderPath + QStringLiteral("/cv.rtf");
    if (QFile::exists(document))
        RTB1->setFileName(document);
    else
        RTB1->clear();
    const QList<InfoRow> rows = InfoRowsRead();
    // Bounded by both counts: surplus rows are dropped, and with fewer rows the remaining labels
    // keep their text.
    for (int i = 0; i < kRows && i < rows.size(); ++i) {
        lblLabels[i]->setText(rows[i].caption);
        lblInfo[i]->setText(rows[i].value);
        lblInfo[i]->setToolTip(rows[i].value);  // a long value is cut at the frame
    }
    const bool sender = !MyDataProgramFound().isEmpty();
    if (sender)
        lblMyDataVersion->setText(MyDataProgramVersion());
    imgMyDataSend->setVisible(sender);
}

void frmT_Info::Label2_Click()
{
    // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
    // while the window around it is not shown.
    RTB1->setVisible(RTB1->isHidden());
}

void frmT_Info::Image1_Click()
{
    ExternalSysInfoStart();
}

void frmT_Info::imgMyDataSend_Click()
{
    // Looked up again at the click, because the file or the setting may have changed since the
    // picture was shown; the message is then empty.
    const QString program = MyDataProgramFound();
    platform::ui::messageBox(program.isEmpty() ? QString() : platform::os::fileVersion(program), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Information, QStringLiteral("Parvolo version"));
}

void frmT_Info::cmdExit_Click()
{
    accept();
}

}  // namespace varto
