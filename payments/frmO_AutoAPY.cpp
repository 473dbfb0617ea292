/*
 * Issues receipts automatically for a list of students, with the dialog itself serving as the walk
 * that AutoReceiptsRun works through. cmdStart_Click hands over *this, and the run calls back to
 * move in the students list, work out amounts, issue documents and write the log. runningShow
 * switches the window between idle and running, and running_ blocks a second start or leaving
 * meanwhile. logLine and pause process events, which is what lets a click on cmdStop through
 * during a run.
 */
#include "payments/frmO_AutoAPY.h"

#include "core/form_positions.h"
#include "lib/numbers_dates.h"
#include "payments/frmStudPayment.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "students/students.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

namespace varto {

using namespace platform::ui;

frmO_AutoAPY::frmO_AutoAPY(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmO_AutoAPY", QStringLiteral("Αυτόματη έκδοση αποδείξεων"), 6000, 6240);
    Frame1 = b.add<QFrame>("Frame1", QString(), {120, 120, 5760, 2340});
    Frame1->setFrameShape(QFrame::StyledPanel);
    const auto date = [&](const char *name, int top) {
        auto *d = b.add<QDateEdit>(name, QString(), {3300, top, 2280, 345}, Frame1);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral("Από:"), {120, 300, 3100, 285}, Frame1);
    DTPickerFrom = date("DTPickerFrom", 240);
    Label1[1] = b.add<QLabel>("Label1", 1, QStringLiteral("Μέχρι και:"), {120, 720, 3100, 285}, Frame1);
    DTPickerTo = date("DTPickerTo", 660);
    Label1[2] = b.add<QLabel>("Label1", 2, QStringLiteral("Ημερομηνία στο παραστατικό:"), {120, 1140, 3100, 285}, Frame1);
    DTPDateOnAPY = date("DTPDateOnAPY", 1080);
    cmdStart = b.add<QPushButton>("cmdStart", QStringLiteral("Έναρξη δημιουργίας"), {120, 1680, 2700, 450}, Frame1);
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Επιστροφή"), {2940, 1680, 2640, 450}, Frame1);
    for (int i : {0, 1, 2})
        Label1[i]->setBuddy(i == 0 ? DTPickerFrom : i == 1 ? DTPickerTo : DTPDateOnAPY);
    cmdStop = b.add<QPushButton>("cmdStop", QStringLiteral("Διακοπή διαδικασίας"), {120, 2580, 5760, 450});
    cmdStop->setStyleSheet(QStringLiteral("background-color: #FF8000; font-weight: bold;"));
    cmdStop->hide();
    lblCurName = b.add<QLabel>("lblCurName", QString(), {120, 3150, 5760, 285});
    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {120, 3540, 5760, 2580});
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    b.enterEsc(cmdStart, cmdExit);

    connectHandler(cmdStart, &QPushButton::clicked, this, "cmdStart_Click", [this] { cmdStart_Click(); });
    connectHandler(cmdStop, &QPushButton::clicked, this, "cmdStop_Click", [this] { cmdStop_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    // Run from the constructor and not on show, so the dates are filled in before the caller gets
    // the window, and showing it again keeps dates the user has changed.
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

frmO_AutoAPY::~frmO_AutoAPY() = default;

void frmO_AutoAPY::Form_Load()
{
    FormPositionKeep(this, false);
    const AutoReceiptsPeriod p = AutoReceiptsPeriodOf(platform::os::today());
    DTPickerFrom->setDate(p.from);
    DTPickerTo->setDate(p.to);
    DTPDateOnAPY->setDate(p.documentDate);
}

void frmO_AutoAPY::cmdStart_Click()
{
    // running_ changes only in runningShow, which the run reaches through the walk. The check
    // matters because events are processed while AutoReceiptsRun is still on the stack.
    if (running_)
        return;
    summary_ = AutoReceiptsRun(*this);
}

void frmO_AutoAPY::cmdStop_Click()
{
    // The click arrives inside the run's own event processing, so the run is still on the stack
    // when this returns and ends later. The button is hidden against repeated clicks; runningShow
    // brings it back at the next start.
    AutoReceiptsStop();
    cmdStop->hide();
}

void frmO_AutoAPY::cmdExit_Click()
{
    if (running_)
        return;
    FormPositionKeep(this, true);
    // Set before done() so that a close event or a reject() during the closing is let through.
    leaving_ = true;
    done(QDialog::Rejected);
}

void frmO_AutoAPY::closeEvent(QCloseEvent *event)
{
    // No close box: cmdExit is the way out.
    if (!leaving_)
        event->ignore();
}

// Escape and other rejections take the same path as cmdExit, so the position is kept as well.
// During a run they do nothing.
void frmO_AutoAPY::reject()
{
    if (leaving_)
        QDialog::reject();
    else if (!running_)
        runHandler(this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

int frmO_AutoAPY::listCount()
{
    return StudentsListCount();
}

void frmO_AutoAPY::listMoveTo(int position)
{
    StudentsListMoveTo(position);
}

bool frmO_AutoAPY::listFindAgm(qint64 agm)
{
    return StudentsListFindAgm(double(agm));
}

AutoReceiptStudent frmO_AutoAPY::listCurrent()
{
    const QMap<QString, Variant> row = StudentsFormCurrentStudent();
    // A missing, null or empty field counts as 0, and a fraction is cut off: 12.7 gives 12.
    const auto number = [&](const char *field) {
        const Variant v = row.value(QString::fromLatin1(field), Variant::null());
        return v.isNull() || v.isEmpty() ? qint64(0) : qint64(v.toDouble());
    };
    const auto text = [&](const char *field) {
        const Variant v = row.value(QString::fromLatin1(field), Variant::null());
        return v.isNull() || v.isEmpty() ? QString() : v.toString();
    };
    AutoReceiptStudent s;
    s.id = number("ID");
    s.agm = number("AGM");
    s.surname = text("EPVNYMO");
    s.name = text("ONOMA");
    return s;
}

Money frmO_AutoAPY::amountOf(const AutoReceiptStudent &student)
{
    // Uses the same two dates as documentIssue, so the amount and the charges cover one period.
    // Frame1 is disabled during a run, which keeps the user from changing them between students.
    return AutoReceiptAmount(student.agm, DTPickerFrom->date(), DTPickerTo->date());
}

void frmO_AutoAPY::studentShow(const QString &line)
{
    lblCurName->setText(line);
}

void frmO_AutoAPY::logLine(const QString &line)
{
    Text1->appendPlainText(line);
    Text1->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
}

AutoReceiptResult frmO_AutoAPY::documentIssue(const AutoReceiptStudent &student, Money amount)
{
    // The properties must be set before exec, which blocks until the payment dialog closes; the
    // saved id and any failure are read only after that, while the dialog still exists.
    frmStudPayment dialog(this);
    dialog.PrpSQL = AutoReceiptCharges(student.agm, DTPickerFrom->date(), DTPickerTo->date());
    dialog.PrpMoney = AmountBoxText(amount);
    dialog.PrpPrinted = true;
    dialog.PrpOnCredit = true;
    dialog.PrpDate = DTPDateOnAPY->date();
    dialog.exec();
    return {dialog.savedId(), dialog.saveFailure()};
}

void frmO_AutoAPY::pause()
{
    // Events come first, so that a waiting click on cmdStop is handled before the 0.3 second wait.
    QCoreApplication::processEvents();
    WaitSeconds(0.3);
}

void frmO_AutoAPY::runningShow(bool running)
{
    running_ = running;
    Frame1->setEnabled(!running);
    cmdStop->setVisible(running);
    if (running) {
        // Remembered only when a run starts, so the call with false must follow one with true, or
        // the window would move to a position never recorded.
        before_ = pos();
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        // Top right corner of the usable screen area: with left 0, width 1920 and a frame 400
        // wide, x becomes 1520.
        move(screen.left() + screen.width() - frameGeometry().width(), screen.top());
    } else {
        move(before_);
    }
}

QWidget *AutoReceiptsFormCreate(QWidget *parent)
{
    // The parent, if there is one, owns the dialog and deletes it; without a parent that falls to
    // the caller.
    return new frmO_AutoAPY(parent);
}

}  // namespace varto
