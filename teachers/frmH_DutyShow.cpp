/*
 * Shows the duties that are due, one after another, and stores the operator's answer to each.
 * DutiesShowDue walks the ids and opens a modal window for each one still due. The first show runs
 * Form_Load, which binds the data control, and then Form_Activate, which reads the row into the
 * controls and into shown_. The answer buttons pass shown_ on to DutyDone or DutyPostpone, and
 * answerShow turns the result into a message and closes the window, except when the file is busy.
 * Form_Unload runs from done or from the destructor, whichever comes first.
 */
#include "teachers/frmH_DutyShow.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/frmT_rtfShow.h"
#include "lib/numbers_dates.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/twips.h"
#include "teachers/teachers.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace varto {

using namespace platform::ui;

namespace {

// Holds the window built last. The QPointer turns null by itself when that window is destroyed, so
// DutyShowInstance never returns a dangling pointer.
QPointer<frmH_DutyShow> &instance()
{
    static QPointer<frmH_DutyShow> form;
    return form;
}

// Null and empty fields both become an empty string, so the labels need no check of their own.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The picture on the left: a bell on a warm disc.
QPixmap dutyPicture(int side)
{
    // The shapes scale with side: at 72 the bell's foot runs from x 21.6 to 50.4 at y 48.96, and
    // the clapper below it is 7.2 wide from x 32.4, which centres it at 36. Only the disc's margin
    // is fixed, at 2 pixels. The transparent fill must come first, because a new pixmap holds
    // undefined pixels.
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(232, 160, 32));
    painter.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    painter.setBrush(Qt::white);
    const double s = side;
    QPainterPath bell;
    bell.moveTo(s * 0.30, s * 0.68);
    bell.cubicTo(s * 0.34, s * 0.60, s * 0.30, s * 0.30, s * 0.50, s * 0.26);
    bell.cubicTo(s * 0.70, s * 0.30, s * 0.66, s * 0.60, s * 0.70, s * 0.68);
    bell.closeSubpath();
    painter.drawPath(bell);
    painter.drawEllipse(QRectF(s * 0.45, s * 0.68, s * 0.10, s * 0.10));
    return p;
}

}  // namespace

frmH_DutyShow *DutyShowInstance()
{
    return instance().data();
}

frmH_DutyShow::frmH_DutyShow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    FormBuilder b(this, "frmH_DutyShow", QString(), 7560, 4440);
    // Registered at construction, before the window is shown; a window built later takes the place
    // over.
    instance() = this;

    Label1 = b.add<QLabel>("Label1", QString(), {0, 0, 7560, 555});
    Label1->setAlignment(Qt::AlignCenter);
    QFont banner = Label1->font();
    banner.setPointSize(18);
    banner.setBold(true);
    Label1->setFont(banner);
    Label1->setAutoFillBackground(true);
    QPalette bp = Label1->palette();
    bp.setColor(QPalette::Window, QColor(128, 0, 0));
    bp.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(bp);

    Image1 = b.add<QLabel>("Image1", QString(), {120, 720, 1080, 1080});
    Image1->setPixmap(dutyPicture(Image1->width()));
    Label3 = b.add<QLabel>("Label3", QString(), {1320, 690, 6120, 480});
    QFont title = Label3->font();
    title.setPointSize(14);
    title.setBold(true);
    Label3->setFont(title);
    Label3->setWordWrap(true);
    Label2 = b.add<QLabel>("Label2", QString(), {1320, 1200, 6120, 315});
    QPalette sp = Label2->palette();
    sp.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label2->setPalette(sp);

    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1320, 3780, 1740, 375});
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    cmdPostpone = b.add<QPushButton>("cmdPostpone", QStringLiteral("Υπενθύμιση αύριο"), {3180, 3720, 2520, 495});
    cmdPostpone->setToolTip(QStringLiteral("Σας θυμίζει ξανά την υποχρέωση στην ημερομηνία που έχετε επιλέξει"));
    cmdDone = b.add<QPushButton>("cmdDone", QStringLiteral("Έχει γίνει"), {5820, 3720, 1620, 495});
    cmdDone->setToolTip(QStringLiteral("Η υποχρέωση μεταφέρεται για το επόμενο έτος"));
    Text2 = b.add<QPlainTextEdit>("Text2", QString(), {1320, 1590, 6120, 1980});
    Text2->setReadOnly(true);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdRelFIle = b.add<QPushButton>("cmdRelFIle", QString(), {300, 2040, 720, 720});
    cmdRelFIle->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdRelFIle->setIconSize(QSize(cmdRelFIle->width() - 12, cmdRelFIle->height() - 12));
    cmdRelFIle->setToolTip(QStringLiteral("Πατήστε εδώ για το σχετικό κείμενο"));
    // Stays hidden until Form_Activate finds a text file for the duty.
    cmdRelFIle->setVisible(false);
    Data1 = new platform::db::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // This control only reads the row; the answers are written by DutyDone and DutyPostpone
    // through the database path.
    Data1->setReadOnly(true);

    connectHandler(DTPicker1, &QDateEdit::dateChanged, this, "DTPicker1_Change", [this] { DTPicker1_Change(); });
    connectHandler(cmdDone, &QPushButton::clicked, this, "cmdDone_Click", [this] { cmdDone_Click(); });
    connectHandler(cmdPostpone, &QPushButton::clicked, this, "cmdPostpone_Click", [this] { cmdPostpone_Click(); });
    connectHandler(cmdRelFIle, &QPushButton::clicked, this, "cmdRelFIle_Click", [this] { cmdRelFIle_Click(); });
}

frmH_DutyShow::~frmH_DutyShow()
{
    // Covers a window destroyed without passing through done; after done this call returns at
    // once.
    Form_Unload();
}

void frmH_DutyShow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before the handlers run, so a further show event, even one arriving while they work,
    // does not load the form again. Form_Load must precede Form_Activate, which queries through
    // the control bound there.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmH_DutyShow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the banner across the full width; its top and height stay as designed.
    Label1->setGeometry(0, Label1->y(), width(), Label1->height());
}

void frmH_DutyShow::done(int result)
{
    // Accept, reject and the title bar's close button all end here, so the row is released and the
    // pointer restored however the window is closed.
    QDialog::done(result);
    Form_Unload();
}

void frmH_DutyShow::Form_Load()
{
    FormDataControlsBind(this, State().CommonDBPath, true);
    // Keeps the value MousePointerSet returns, which Form_Unload hands back to it.
    pointer_ = MousePointerSet(kPointerDefault);
}

// Reads the row of PrpRecID and fills the whole window from it. It runs at the first show and
// again after the text viewer closes, so it must set every state both ways, such as bold off as
// well as on. It also renews shown_, the dates the next answer is given against.
void frmH_DutyShow::Form_Activate()
{
    Data1->setRecordSource(QStringLiteral("SELECT * FROM DUTIES WHERE DUTY_ID = ?"));
    Data1->setParameters({Variant(PrpRecID)});
    Data1->refresh();
    // Gives null when the row no longer exists, so the fields below come out blank instead of
    // reading a missing row.
    const auto value = [this](const char *field) {
        return Data1->rowCount() > 0 ? Data1->value(0, QString::fromLatin1(field)) : Variant::null();
    };
    shown_.nextDuty = value("NEXTDUTYDATE");
    shown_.nextWarn = value("NEXTWARNDATE");
    const Variant delayed = value("DELAYED");
    shown_.delayed = !delayed.isNull() && !delayed.isEmpty() && delayed.toBool();
    shown_.lastShown = value("LASTSHOWN");
    Label1->setText(shown_.nextDuty.isDate() ? shown_.nextDuty.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                             : QString());
    Label3->setText(textOf(value("TITLE")));
    Text2->setPlainText(textOf(value("DESCRIPTION")));

    const QDate today = platform::os::today();
    // Negative once the date has passed. With today 3 May, a duty of 5 May gives 2: no status
    // text, and the picker on 4 May. A duty of 1 May gives -2: message 169 in bold underline, and
    // the picker on 3 May. A row without a valid date counts as 0 and is treated like a duty of
    // today.
    const qint64 daysLeft = shown_.nextDuty.isDate() ? today.daysTo(shown_.nextDuty.toDate()) : 0;
    QFont status = Label2->font();
    status.setBold(daysLeft < 0);
    status.setUnderline(daysLeft < 0);
    Label2->setFont(status);
    Label2->setText(daysLeft == 0 ? GetMessage(168) : daysLeft < 0 ? GetMessage(169) : QString());
    {
        // Without the blocker, setting the date would run DTPicker1_Change, which may open message
        // boxes while the window is still being filled.
        const QSignalBlocker quiet(DTPicker1);
        DTPicker1->setDate(daysLeft > 0 ? today.addDays(1) : today);
    }
    cmdPostpone->setText(daysLeft > 0 ? GetMessage(163) : GetMessage(162));

    textFile_ = DutyTextFilePath(value("RELATIVETEXTFILE"), State().ReportsFolderPath);
    textCaption_ = value("TEXTFORMCAPTION");
    // An empty path means there is no text to open, and cmdRelFIle_Click relies on the same test.
    cmdRelFIle->setVisible(!textFile_.isEmpty());
    cmdPostpone->setFocus();
}

// Keeps the reminder date from lying before today and makes the button's caption follow the chosen
// distance. With today 3 May, picking 1 May gives -2, so the picker returns to 3 May with an error
// message; picking 6 May passes 3 to DutyPostponeCaption.
void frmH_DutyShow::DTPicker1_Change()
{
    const QDate today = platform::os::today();
    const qint64 d = today.daysTo(DTPicker1->date());
    if (d < 0) {
        {
            // The correction must not start this handler a second time, so the caption for today
            // is set by hand below.
            const QSignalBlocker quiet(DTPicker1);
            DTPicker1->setDate(today);
        }
        cmdPostpone->setText(GetMessage(162));
        messageBox(GetMessage(166), Buttons::Ok, Icon::Critical);
    } else {
        cmdPostpone->setText(GetMessage(DutyPostponeCaption(d)));
    }
    // Looks at the picker after a possible correction. The notice appears only for a date strictly
    // after the duty's own, and not for a duty already marked delayed.
    if (!shown_.delayed && shown_.nextDuty.isDate() && DTPicker1->date() > shown_.nextDuty.toDate())
        messageBox(GetMessage(167), Buttons::Ok, Icon::Information);
    cmdPostpone->setFocus();
}

void frmH_DutyShow::cmdDone_Click()
{
    // shown_ goes along with the id, so the answer is given against the dates the operator had on
    // screen.
    answerShow(DutyDone(State().CommonDBPath, PrpRecID, shown_, DutyWarnLeadDays()));
}

void frmH_DutyShow::cmdPostpone_Click()
{
    answerShow(DutyPostpone(State().CommonDBPath, PrpRecID, shown_, DTPicker1->date()));
}

// Common end of both answers. Saved, answered elsewhere and gone all close the window, since
// nothing is left to answer; only Busy returns early and leaves it open.
void frmH_DutyShow::answerShow(DutyAnswerResult result)
{
    switch (result) {
    case DutyAnswerResult::Saved:
        break;
    case DutyAnswerResult::AnsweredElsewhere:
        messageBox(GetMessage(1047), Buttons::Ok, Icon::Information);
        break;
    case DutyAnswerResult::Gone:
        messageBox(GetMessage(1041), Buttons::Ok, Icon::Exclamation);
        break;
    case DutyAnswerResult::Busy:
        // Nothing was written: the operator may answer again in a moment.
        MsgFileBusy();
        return;
    }
    accept();
}

void frmH_DutyShow::cmdRelFIle_Click()
{
    if (textFile_.isEmpty())
        return;
    frmT_rtfShow viewer(this);
    // Without a caption in the row the viewer keeps its own title.
    if (!textCaption_.isNull() && !textCaption_.isEmpty())
        viewer.setWindowTitle(textCaption_.toString());
    viewer.RTB1->setFileName(textFile_);
    viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
    viewer.exec();
    // Back from the viewer the window is active again and shows the row as it stands now.
    Form_Activate();
}

void frmH_DutyShow::Form_Unload()
{
    // Does the clean-up once, and only if Form_Load was started: before that there is no saved
    // pointer to restore.
    if (unloaded_ || !loaded_)
        return;
    unloaded_ = true;
    Data1->close();
    MousePointerSet(pointer_);
    // A newer window may have registered itself meanwhile; its entry must stay.
    if (instance() == this)
        instance() = nullptr;
}

void DutiesShowDue()
{
    const QString path = State().CommonDBPath;
    // The ids are taken once, so a duty added during the pass waits for the next one. Each row is
    // checked again just before its window opens, as earlier windows may have stayed open for
    // long.
    const QList<qint64> ids = DutyIdsAll(path);
    for (qint64 id : ids) {
        // The row as it stands now: an answer given meanwhile on another computer counts.
        if (!DutyIsDueNow(path, id, platform::os::today()))
            continue;
        // Lives for one turn of the loop, so each duty starts with fresh flags and the previous
        // window is gone before the next opens. PrpRecID must be set before exec, because the
        // first show already queries with it.
        frmH_DutyShow form(QApplication::activeWindow());
        form.PrpRecID = id;
        form.exec();
        WaitSeconds(0.5);
    }
}

}  // namespace varto
