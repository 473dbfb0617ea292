/*
 * Asks for a withdrawal date in a frameless window and hands back what the picker shows.
 * WithdrawalDateAsk builds the dialog, runs it and reads the date afterwards; each change of the
 * picker rewrites the date in words below it. The dialog can be left only through OK, so the
 * caller gets no sign of a cancellation.
 */
#include "students/frmS_HmDiagr.h"

#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/window_drag.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace varto {

namespace {
constexpr int kWidth = 5535, kHeight = 6675;
}  // namespace

QString WithdrawalDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale(QLocale::Greek, QLocale::Greece).toString(date, QLocale::LongFormat);
}

frmS_HmDiagr::frmS_HmDiagr(const QDate &date, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    using platform::ui::FormBuilder;
    FormBuilder b(this, "frmS_HmDiagr", QStringLiteral("Ημερομηνία Διαγραφής"), kWidth, kHeight);
    setModal(true);
    Image1 = b.add<QLabel>("Image1", QString(), {0, 0, kWidth, kHeight});
    Image1->setFrameShape(QFrame::Box);
    Image1->setStyleSheet(QStringLiteral("QLabel#Image1 { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                         "stop: 0 #ecf2fa, stop: 1 #aabedc); }"));
    Image1->lower();

    Label2 = b.add<QLabel>("Label2", QStringLiteral("Ημερομηνία Διαγραφής"), {240, 360, kWidth - 480, 420});
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label2->setFont(heading);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: #0000ff; background: transparent;"));

    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1080, 1500, kWidth - 2160, 375});
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // An invalid date opens the picker on today, which is then also what OK returns if nothing is
    // changed.
    DTPicker1->setDate(date.isValid() ? date : QDate::currentDate());

    Label1 = b.add<QLabel>("Label1", QString(), {240, 2400, kWidth - 480, 600});
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("background: transparent;"));

    Command1 = b.add<QPushButton>("Command1", QStringLiteral("OK"), {(kWidth - 1500) / 2, kHeight - 1200, 1500, 600});
    // Enter presses OK; no button is given for Esc.
    b.enterEsc(Command1, nullptr);
    setFixedSize(size());

    platform::ui::connectHandler(DTPicker1, &QDateEdit::dateChanged, this, "DTPicker1_Change",
                                 [this] { DTPicker1_Change(); });
    platform::ui::connectHandler(Command1, &QPushButton::clicked, this, "Command1_Click", [this] { Command1_Click(); });
    platform::ui::dragWindowBy(Image1);
    platform::ui::dragWindowBy(Label2);
    // The date was set before the signal was connected, so the text is filled here once by hand.
    DTPicker1_Change();
}

QDate frmS_HmDiagr::PickedDate() const
{
    return DTPicker1->date();
}

void frmS_HmDiagr::DTPicker1_Change()
{
    Label1->setText(WithdrawalDateText(DTPicker1->date()));
}

void frmS_HmDiagr::Command1_Click()
{
    accept();
}

// Doing nothing keeps the dialog open on Esc and also on a window close, which QDialog passes
// through reject(). OK is unaffected, since accept() does not come here.
void frmS_HmDiagr::reject() {}

QDate WithdrawalDateAsk(QWidget *parent, const QDate &date)
{
    frmS_HmDiagr dialog(date, parent);
    // The result code is not needed, and the picker can still be read because the dialog lives
    // until the return.
    dialog.exec();
    return dialog.PickedDate();
}

}  // namespace varto
