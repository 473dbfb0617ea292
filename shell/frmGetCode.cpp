/*
 * Asks the operator for an access code before the program goes on; a cancelled dialog ends the
 * program. Enter in Text1 and the OK button both lead to cmdOK_Click, which empties the box,
 * checks the text and then either accepts the dialog or counts the refusal and may disable OK for
 * a while. The echo mode of Text1 is the one record of masking: Masked reads it and picturesSync
 * derives the eye pictures from it. The wait goes through a replaceable function held by
 * delayTimer.
 */
#include "shell/frmGetCode.h"

#include "lib/access_code.h"
#include "lib/fatal_error.h"
#include "lib/form_helpers.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "shell/login.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace varto {

using platform::ui::connectHandler;

namespace {

LoginDelayTimer &delayTimer()
{
    static LoginDelayTimer timer;
    return timer;
}

// The two pictures of the masking toggle: an open eye (the code is readable) and a closed one.
QPixmap eyePicture(bool open)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    if (open) {
        p.drawEllipse(QRectF(2, 7, 20, 10));
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(12, 12), 3, 3);
    } else {
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // the lid starts at 200 degrees and spans 140 to end at 340, passing the bottom at 270.
        p.drawArc(QRectF(2, 2, 20, 14), 200 * 16, 140 * 16);
        // The lashes fan out from the middle: the one at x = 6 ends at 4, 12 stays at 12 and 18
        // ends at 20.
        for (int x : {6, 12, 18})
            p.drawLine(QPointF(x, 15), QPointF(x + (x - 12) / 3.0, 19));
    }
    return pm;
}

}  // namespace

LoginDelayTimer SetLoginDelayTimer(LoginDelayTimer timer)
{
    return std::exchange(delayTimer(), std::move(timer));
}

void LoginShow()
{
    const int pointer = MousePointerSet(platform::ui::kPointerDefault);
    frmGetCode form;
    form.exec();
    // Any result but Accepted counts as a cancel too, so a dialog closed in another way cannot let
    // the start-up continue.
    if (form.Cancelled || form.result() != QDialog::Accepted) {
        LoginCancelLogOff();
        ProgramEndNow(QStringLiteral("frmGetCode: login cancelled"), 0);
    }
    MousePointerSet(pointer);
}

frmGetCode::frmGetCode(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    platform::ui::FormBuilder b(this, "frmGetCode", QStringLiteral("Varto - Εισαγωγή κωδικού χειριστή"), 5400, 1920);
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Παρακαλώ πληκτρολογήστε τον κωδικό σας"), {240, 180, 4920, 300});
    for (int i = 0; i < 2; ++i) {
        QLabel *image = b.add<QLabel>("ImageVisible", i, QString(), {240, 600, 420, 360});
        image->setPixmap(eyePicture(i == 0));
        image->setAlignment(Qt::AlignCenter);
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(QStringLiteral("Εμφάνιση ή απόκρυψη του κωδικού"));
        ImageVisible << image;
    }
    ImageVisible[0]->setProperty("Tag", QStringLiteral("Invisible"));
    Text1 = b.add<QLineEdit>("Text1", QString(), {780, 600, 4380, 360});
    Text1->setEchoMode(QLineEdit::Password);
    cmdOK = b.add<QPushButton>("cmdOK", QStringLiteral("OK"), {2400, 1200, 1320, 480});
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {3840, 1200, 1320, 480});
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    b.enterEsc(cmdOK, cmdCancel);
    setFixedSize(size());
    // Needs the echo mode set above. Both pictures lie on the same rectangle, and this call leaves
    // just one of them showing.
    picturesSync();

    for (int i = 0; i < 2; ++i)
        platform::ui::onMouseUp(ImageVisible[i], [this, i](int button, int, QPointF) {
            if (button == 1)
                ImageVisible_Click(i);
        });
    platform::ui::onKeyPress(Text1, [this](int &KeyAscii) { Text1_KeyPress(KeyAscii); });
    connectHandler(cmdOK, &QPushButton::clicked, this, "cmdOK_Click", [this] { cmdOK_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
}

void frmGetCode::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormCenter(this, true, true);
    }
    platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

bool frmGetCode::Masked() const
{
    return Text1->echoMode() == QLineEdit::Password;
}

void frmGetCode::picturesSync()
{
    ImageVisible[0]->setVisible(!Masked());
    // isVisibleTo tells whether picture 0 would show once the dialog does. isVisible would be
    // false while the dialog is still hidden, as in the constructor, whatever the masking.
    ImageVisible[1]->setVisible(!ImageVisible[0]->isVisibleTo(this));
}

void frmGetCode::Form_Activate()
{
    picturesSync();
    Text1->setFocus();
}

void frmGetCode::ImageVisible_Click(int /*Index*/)
{
    Text1->setEchoMode(Masked() ? QLineEdit::Normal : QLineEdit::Password);
    picturesSync();
}

void frmGetCode::Text1_KeyPress(int &KeyAscii)
{
    if (KeyAscii != platform::ui::key::Return)
        return;
    // Zeroed before the test of OK, so Enter is used up even while OK rests after a refusal.
    KeyAscii = 0;
    if (cmdOK->isEnabled())
        cmdOK_Click();
}

void frmGetCode::cmdOK_Click()
{
    if (!cmdOK->isEnabled())
        return;
    const QString typed = Text1->text();
    Text1->clear();
    if (LoginCodeCheck(typed) == LoginOutcome::Accepted) {
        accept();
        return;
    }
    Text1->setFocus();
    // The refusal is counted before the call: the first one asks for the wait of 1, the third for
    // that of 3. Zero or less allows a new try at once.
    const int seconds = AccessRetryDelaySeconds(++Refused);
    if (seconds <= 0)
        return;
    cmdOK->setEnabled(false);
    // A replaced timer may hold the function longer than the dialog lives; the QPointer is null by
    // then and the call does nothing.
    const QPointer<frmGetCode> self(this);
    const auto done = [self] {
        if (self)
            self->cmdOK->setEnabled(true);
    };
    if (delayTimer())
        delayTimer()(seconds, done);
    else
        QTimer::singleShot(seconds * 1000, this, done);
}

void frmGetCode::cmdCancel_Click()
{
    // The program ends once the window is gone (LoginShow).
    Cancelled = true;
    reject();
}

}  // namespace varto
