/*
 * Asks for a period and prints the financial picture for it. The constructor builds a frameless
 * window over a shaded label and reads no data; the first show event sets the period from the
 * start of the school year to today, and the print button hands the two dates to
 * FinancialPicturePrint. The window has no title bar, so its background and captions act as drag
 * handles.
 */
#include "accounting/frmO_Genika.h"

#include "accounting/financial_picture.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/window_drag.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>

namespace varto {

using namespace platform::ui;

namespace {

// Shared by the window and Image1, so the background is as large as the window; the heading is
// 4700 - 300 = 4400 wide, 150 from each side.
constexpr int kWidth = 4700, kHeight = 2500;

}  // namespace

frmO_Genika::frmO_Genika(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const QString caption = QStringLiteral("Γενική Οικονομική Εικόνα");
    FormBuilder b(this, "frmO_Genika", caption, kWidth, kHeight);
    Image1 = b.add<QLabel>("Image1", QString(), {0, 0, kWidth, kHeight});
    Image1->setAutoFillBackground(true);
    QPalette back = Image1->palette();
    QLinearGradient g(0, 0, 0, 1);
    // Object coordinates run from 0 to 1 over the painted label, so (0, 0) to (0, 1) shades from
    // top to bottom at any size.
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, QColor(232, 240, 226));
    g.setColorAt(1, QColor(186, 208, 176));
    back.setBrush(QPalette::Window, QBrush(g));
    Image1->setPalette(back);
    Image1->setFrameShape(QFrame::Box);
    Image1->lower();

    lblHeading = b.add<QLabel>("lblHeading", caption, {150, 120, kWidth - 300, 390});
    QFont heading = lblHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    lblHeading->setFont(heading);
    Label1 = {b.add<QLabel>("Label1", 0, QStringLiteral("από:"), {300, 750, 900, 285}),
              b.add<QLabel>("Label1", 1, QStringLiteral("μέχρι:"), {300, 1200, 900, 285})};
    DTPicker1 = {b.add<QDateEdit>("DTPicker1", 0, QString(), {1250, 720, 1800, 330}),
                 b.add<QDateEdit>("DTPicker1", 1, QString(), {1250, 1170, 1800, 330})};
    for (QDateEdit *d : DTPicker1) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {1700, 1850, 1350, 450});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {3200, 1850, 1350, 450});
    b.enterEsc(nullptr, cmdEnd);

    for (QWidget *handle : {static_cast<QWidget *>(Image1), static_cast<QWidget *>(lblHeading),
                            static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1])})
        dragWindowBy(handle);
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
}

void frmO_Genika::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // The dates are set on the first show alone, so a period the user picked stays when the window
    // is shown again.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmO_Genika::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives on losing activation too; the pointer is reset only when this
    // window is the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MousePointerSet(kPointerDefault);
}

void frmO_Genika::Form_Load()
{
    DTPicker1[0]->setDate(State().SchoolYearStart.toDate());
    DTPicker1[1]->setDate(platform::os::today());
}

void frmO_Genika::cmdPrint_Click()
{
    FinancialPicturePrint(DTPicker1[0]->date(), DTPicker1[1]->date(), this);
}

void frmO_Genika::cmdEnd_Click()
{
    reject();
}

}  // namespace varto

namespace varto {

// With a null parent the caller has to delete the window.
QWidget *FinancialPictureFormCreate(QWidget *parent)
{
    return new frmO_Genika(parent);
}

}  // namespace varto
