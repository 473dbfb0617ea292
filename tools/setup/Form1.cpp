/*
 * Runs the update of an installed Varto from one window: Form_Load prepares it, Form_Activate
 * locates the installation, and the start picture leads through runChecks, run and
 * mainProgramStart. The record, the install folder and the data folder found in the first two
 * steps are shared state that the later steps read. Stops and normal ends alike go through
 * programEnd, whose first code is the one main returns. The labels that serve as buttons have no
 * click signal, so eventFilter and keyPressEvent turn mouse and keys into handler calls, and the
 * visibility of the pictures decides whether keys count.
 */
#include "tools/setup/Form1.h"

#include "lib/files.h"
#include "lib/install_finder.h"
#include "lib/registry.h"
#include "lib/windows_processes.h"

#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QWindow>

namespace novamo {

namespace os = platform::os;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

const QColor kBackColour(0xFE, 0xED, 0xCD);
const QColor kTitleBackColour(0xE9, 0x9D, 0x6B);
const QString kCrLf = QStringLiteral("\r\n");

// The pictures of the two buttons: a green start arrow and a red close cross, lighter while the
// pointer is over them.
QPixmap buttonPicture(int index, bool focused, const QSize &size)
{
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QColor fill = index == 0 ? QColor(0x2E, 0x9E, 0x4F) : QColor(0xC8, 0x3C, 0x3C);
    if (focused)
        fill = fill.lighter(130);
    // The 2-pixel outline reaches 1 pixel beyond the ellipse, so the inset of 3 keeps it and its
    // smoothed edge inside the pixmap.
    const QRectF r = QRectF(p.rect()).adjusted(3, 3, -3, -3);
    g.setPen(QPen(fill.darker(150), 2));
    g.setBrush(fill);
    g.drawEllipse(r);
    g.setPen(QPen(Qt::white, r.width() / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = r.center();
    // The symbol scales with the circle: a picture 80 pixels wide gives r a width of 74, a pen of
    // 7.4 and a = 14.8, so the arrow runs from 10.36 left of the centre to 14.8 right of it.
    const qreal a = r.width() / 5;
    if (index == 0) {
        g.setBrush(Qt::white);
        g.drawPolygon(QPolygonF({c + QPointF(-a * 0.7, -a), c + QPointF(a, 0), c + QPointF(-a * 0.7, a)}));
    } else {
        g.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
        g.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
    }
    return p;
}

QPixmap informationPicture(const QSize &size)
{
    QPixmap p(size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(QColor(0x2B, 0x5C, 0xB8));
    g.drawEllipse(QRectF(p.rect()).adjusted(2, 2, -2, -2));
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(size.height() * 2 / 3);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("i"));
    return p;
}

}  // namespace

Form1::Form1(const QString &mediumFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), mediumFolder_(mediumFolder)
{
    platform::ui::FormBuilder b(this, "Form1", QString::fromLatin1(kWindowCaption), 12720, 6690);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackColour);
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = b.add<QLabel>("Label1", QString(), {0, 0, 12720, 720});
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette titlePal = Label1->palette();
    titlePal.setColor(QPalette::Window, kTitleBackColour);
    titlePal.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(titlePal);
    Label1->setFont(QFont(QStringLiteral("Arial"), 18));
    Image2 = b.add<QLabel>("Image2", QString(), {120, 110, 500, 500});
    Image2->setPixmap(informationPicture(Image2->size()));
    Image2->setCursor(Qt::PointingHandCursor);

    Label2.append(b.add<QLabel>("Label2", 0, QStringLiteral(" Αυτός ο υπολογιστής είναι:"), {240, 1000, 5400, 360}));
    opt1.append(b.add<QRadioButton>("opt1", 0, QStringLiteral("Κεντρικός ή μοναδικός υπολογιστής"), {600, 1450, 5200, 360}));
    opt1.append(b.add<QRadioButton>("opt1", 1, QStringLiteral("Τερματικό σε δίκτυο υπολογιστών"), {600, 1850, 5200, 360}));
    opt1.at(0)->setChecked(true);
    Label2.append(b.add<QLabel>("Label2", 1, QStringLiteral(" και θα γίνουν οι εργασίες:"), {240, 2450, 5400, 360}));
    chkToNovamo = b.add<QCheckBox>("chkToNovamo", QString(), {600, 2900, 5200, 360});
    chkAdd = b.add<QCheckBox>("chkAdd", QString(), {600, 3300, 5200, 360});
    chkClassChange = b.add<QCheckBox>("chkClassChange", QString(), {600, 3700, 5200, 360});
    for (QCheckBox *c : {chkToNovamo, chkAdd, chkClassChange})
        c->setChecked(true);
    txtProches = b.add<QPlainTextEdit>("txtProches", QString(), {6000, 1000, 6480, 4100});
    txtProches->setReadOnly(true);
    txtProches->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtProches->hide();

    imgGo.append(b.add<QLabel>("imgGo", 0, QString(), {11100, 5250, 1200, 1200}));
    imgGo.append(b.add<QLabel>("imgGo", 1, QString(), {9700, 5250, 1200, 1200}));
    imgGo.at(0)->setToolTip(QStringLiteral("Ξεκινάει η αναβάθμιση"));
    imgGo.at(1)->setToolTip(QStringLiteral("Κλείνει το πρόγραμμα"));
    // The imgNormal and imgFocused labels stay hidden and only store pixmaps; buttonsNormal and
    // eventFilter copy them into imgGo. The three lists share one index, so an entry added to one
    // needs its partner in the others.
    for (int i = 0; i < 2; ++i) {
        QLabel *normal = b.add<QLabel>("imgNormal", i, QString(), {0, 0, 1200, 1200});
        QLabel *focused = b.add<QLabel>("imgFocused", i, QString(), {0, 0, 1200, 1200});
        normal->setPixmap(buttonPicture(i, false, normal->size()));
        focused->setPixmap(buttonPicture(i, true, focused->size()));
        normal->hide();
        focused->hide();
        imgNormal.append(normal);
        imgFocused.append(focused);
        imgGo.at(i)->setCursor(Qt::PointingHandCursor);
        // Without tracking, a label reports mouse moves only while a button is held down, and the
        // highlight could miss the pointer.
        imgGo.at(i)->setMouseTracking(true);
        imgGo.at(i)->installEventFilter(this);
    }
    // Needs both picture lists filled, because it reads imgNormal at each index of imgGo.
    buttonsNormal();

    lblMessage = b.add<QLabel>("lblMessage", QString(), {240, 4250, 9200, 2200});
    lblMessage->setWordWrap(true);
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    lblMessage->setStyleSheet(QStringLiteral("color: #A00000;"));
    lblMessage->hide();

    setMouseTracking(true);
    // The window filters its own events too: a move over its bare surface arrives in eventFilter
    // with watched == this, which is what takes the highlight off the buttons.
    installEventFilter(this);
    Label1->installEventFilter(this);
    Image2->installEventFilter(this);
    for (QRadioButton *o : opt1)
        platform::ui::connectHandler(o, &QRadioButton::clicked, this, "opt1_Click", [this] { opt1_Click(); });

    // Centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

Form1::~Form1() = default;

bool Form1::Form_Load()
{
    if (const std::optional<QString> problem = InstallationSettingsCheck()) {
        platform::ui::messageBox(*problem, Buttons::Ok, Icon::Critical);
        // The event loop is not running yet, so the exit inside programEnd has nothing to stop.
        // The false returned here makes main leave, and main takes the code from endCode.
        programEnd(1);
        return false;
    }
    sInstallRecord_ = varto::ProgramRegistryRecordRead(QString::fromLatin1(varto::kMainProgramTitle), false);
    // A version field of 7.2.1 gives 7 and sets the flag; 6.9 gives 6 and does not. A record
    // without a readable version gives 0 and so counts as not past 6.
    bPastVersion6 = RecordVersionPart(sInstallRecord_, 1).toInt() > 6;
    const std::optional<SetupOptions> options = SetupOptionsRead(mediumFolder_);
    if (!options) {
        platform::ui::messageBox(text::OptionsUnreadable.arg(os::joinPath(mediumFolder_, QString::fromLatin1(kOptionsFile))),
                                 Buttons::Ok, Icon::Critical);
        programEnd(1);
        return false;
    }
    Label1->setText(options->title);
    chkToNovamo->setText(options->newVersion);
    chkAdd->setText(options->add);
    chkClassChange->setText(options->classChange);
    const OptionsAvailable available = OptionsAvailableFor(mediumFolder_, *options, bPastVersion6);
    for (const auto &[box, on] : {std::pair{chkToNovamo, available.newVersion}, std::pair{chkAdd, available.add},
                                  std::pair{chkClassChange, available.classChange}}) {
        // Unchecked as well as disabled, because run reads the check marks alone: a greyed box
        // left checked would still ask for its copy.
        if (!on) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
    // The window is not shown yet, so its own caption is not among the windows told to quit.
    MainProgramsQuit();
    return true;
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, but the installation is looked up on the first show
    // only. The flag is set before the handler runs, so a show event during the handler does not
    // start it again.
    if (!activated_) {
        activated_ = true;
        platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
    }
}

void Form1::Form_Activate()
{
    sInstallFolder_ = varto::InstallFolderFind(sInstallRecord_);
    // Without an installation the program can only be closed. Hiding the start picture also turns
    // off Enter, since keyPressEvent tests its visibility, and the data folder stays empty.
    if (sInstallFolder_.isEmpty() || varto::DatabaseFolderFind(sInstallFolder_, true).isEmpty()) {
        lblMessage->setText(text::NotFound);
        lblMessage->show();
        lblMessage->raise();
        imgGo.at(0)->hide();
        for (QWidget *w : {static_cast<QWidget *>(chkToNovamo), static_cast<QWidget *>(chkAdd),
                           static_cast<QWidget *>(chkClassChange), static_cast<QWidget *>(opt1.at(0)),
                           static_cast<QWidget *>(opt1.at(1))})
            w->setEnabled(false);
    } else {
        sVartoDBPathFolder = varto::DatabaseFolderFind(sInstallFolder_, false);
    }
    if (!sInstallFolder_.isEmpty() && DatabaseIsElsewhere(sInstallFolder_, true)) {
        opt1.at(1)->setChecked(true);
        // Checking a radio button from code does not emit clicked, so the handler is called by
        // hand to hide the boxes that a terminal does not offer.
        opt1_Click();
        bVartoDBIsElseWhere = true;
    }
}

void Form1::opt1_Click()
{
    // Hiding a box keeps its check mark, so run still passes that mark on, together with the flag
    // that tells a central computer from a terminal.
    const bool central = opt1.at(0)->isChecked();
    chkAdd->setVisible(central);
    chkClassChange->setVisible(central);
}

void Form1::imgGo_Click(int index)
{
    if (index == 1) {
        programEnd(0);
        return;
    }
    if (!runChecks())
        return;
    run();
}

// Checks that must pass before anything is backed up or copied, in this order: no main program
// registered on the data folder, a readable installed version, no open credit receipts for
// versions below kReceiptCheckBelow, and a new version that is later or confirmed by the user. A
// check that fails ends the program with code 1, and so does a user who declines.
bool Form1::runChecks()
{
    // Main programs that did not quit (or run on other computers) would go on writing the data.
    if (const int running = MainProgramsRegistered(sVartoDBPathFolder)) {
        platform::ui::messageBox(text::MainProgramsRunning.arg(running).arg(sVartoDBPathFolder), Buttons::Ok, Icon::Critical);
        programEnd(1);
        return false;
    }
    const std::optional<QString> installed = InstalledVersionChecked(sVartoDBPathFolder);
    if (!installed) {
        programEnd(1);
        return false;
    }
    if (varto::VersionIsBelow(*installed, QString::fromLatin1(kReceiptCheckBelow)) &&
        CreditReceiptsPending(sVartoDBPathFolder)) {
        programEnd(1);
        return false;
    }
    if (!VersionCheckConfirm(sVartoDBPathFolder, mediumFolder_)) {
        programEnd(1);
        return false;
    }
    return true;
}

void Form1::run()
{
    // LogLine processes events in the middle of the work, so a click or key could start a second
    // run. With both pictures hidden there is nothing to click, and Enter and Esc are ignored.
    picturesShow(false);
    for (const QString &line : {QStringLiteral("------------------"), QStringLiteral("Ξεκινάει το update"),
                                QStringLiteral("------------------"),
                                QStringLiteral("Εκτελείται αντίγραφο ασφαλείας τρέχουσας έκδοσης")})
        LogLine(line);
    QCoreApplication::processEvents();

    // A snapshot of what the earlier steps found, handed to the back-up and the copy alike so that
    // both work on the same folders.
    const InstallTarget target{sInstallRecord_, sInstallFolder_, sVartoDBPathFolder, bVartoDBIsElseWhere};
    const LogFunction log = [this](const QString &line) { LogLine(line); };
    const std::optional<QString> backUp = VersionBackUp(target, log);
    // No value means there is no back-up; the program stops here, before a single update file has
    // been copied.
    if (!backUp) {
        programEnd(1);
        return;
    }

    txtProches->show();
    QCoreApplication::processEvents();
    // LogLine appends to the log file in the current directory, so this line also moves the log:
    // the lines before it went to the folder current until then.
    QDir::setCurrent(mediumFolder_);
    const CopyChoices choices{opt1.at(0)->isChecked(), chkToNovamo->isChecked(), chkAdd->isChecked(),
                              chkClassChange->isChecked()};
    const bool copied = UpdateFilesCopy(mediumFolder_, target, choices, log);
    picturesShow(true);
    // The text receives the value that VersionBackUp returned, so the user learns which back-up
    // belongs to the failed copy.
    if (!copied) {
        platform::ui::messageBox(text::CopyFailed.arg(*backUp), Buttons::Ok, Icon::Critical);
        programEnd(1);
        return;
    }

    // From here on the log lines, such as the one for a failed start, go to the install folder.
    QDir::setCurrent(sInstallFolder_);
    platform::ui::messageBox(QStringLiteral("Το πρόγραμμα εγκατάστασης αντέγραψε τα απαιτούμενα αρχεία και θα") + kCrLf +
                                 QStringLiteral("ξεκινήσει τη διαδικασία εγκατάστασης αφού πατήσετε το κουμπί ΟΚ") +
                                 kCrLf + kCrLf + QStringLiteral("Αν η διαδικασία δεν ξεκινήσει εντός 30 δευτερολέπτων") +
                                 kCrLf + QStringLiteral("από το πάτημα του ΟΚ εκκινήστε μόνοι σας το Varto"),
                             Buttons::Ok, Icon::Information, QStringLiteral("Νέα έκδοση Varto 2000"));
    mainProgramStart();
}

void Form1::mainProgramStart()
{
    // An empty result means the program file was not found; the path it should have had is then
    // built for the message, so the user still sees where it was expected.
    const QString program = varto::ProgramFileInFolder(sInstallFolder_, QString::fromLatin1(kMainProgramFile));
    const QString shown = program.isEmpty() ? os::joinPath(sInstallFolder_, QString::fromLatin1(kMainProgramFile)) : program;
    // Code 0 needs a main program that really started. Otherwise the failure is logged and shown
    // and the code is 1, although the files are already copied.
    if (!program.isEmpty() && os::launcher().start({program, {}, sInstallFolder_}).started()) {
        programEnd(0);
        return;
    }
    LogLine(text::MainProgramNotStarted.arg(shown));
    platform::ui::messageBox(text::MainProgramNotStarted.arg(shown), Buttons::Ok, Icon::Critical);
    programEnd(1);
}

void Form1::Image2_Click()
{
    // The lookup works on a copy, so asking for information leaves the record used by the update
    // as it was.
    QString record = sInstallRecord_;
    const QString folder = varto::InstallFolderFind(record);
    const QString text = windowTitle() + kCrLf + QStringLiteral("Θέση: ") + mediumFolder_ + kCrLf + QStringLiteral("Εκδ: ") +
                         varto::ProgramVersionText() + kCrLf + kCrLf + QStringLiteral("Θέση Varto: ") + folder +
                         kCrLf + QStringLiteral("Θέση DB: ") + varto::DatabaseFolderFind(folder, false) + kCrLf +
                         QStringLiteral("Υπάρχουσα έκδοση: ") + RecordVersionPart(record, 0).toString();
    platform::ui::messageBox(text, Buttons::Ok, Icon::Information, QStringLiteral("Varto New Version Setup"));
}

// Shows a line at once and stores it in the log file. The caller keeps the event loop busy, so the
// text box is repainted directly and waiting events are processed before and after the file is
// written; callers must therefore expect other handlers to run during this call.
void Form1::LogLine(const QString &line)
{
    txtProches->setPlainText(txtProches->toPlainText() + line + QLatin1Char('\n'));
    txtProches->moveCursor(QTextCursor::End);
    txtProches->verticalScrollBar()->setValue(txtProches->verticalScrollBar()->maximum());
    txtProches->show();
    txtProches->repaint();
    QCoreApplication::processEvents();
    varto::TextFileAppend(QDir(QDir::currentPath()).filePath(QString::fromLatin1(kLogFile)), line);
    QCoreApplication::processEvents();
}

// The first code wins: once a failed check has set 1, a later close with 0 changes nothing. The
// exit call is needed because closing a tool window does not by itself make Qt quit.
void Form1::programEnd(int code)
{
    if (endCode_)
        return;
    endCode_ = code;
    close();
    QCoreApplication::exit(code);
}

void Form1::buttonsNormal()
{
    for (int i = 0; i < imgGo.size(); ++i)
        imgGo.at(i)->setPixmap(imgNormal.at(i)->pixmap());
    // State 1 means that both buttons show their normal picture, 2 that one is lit. eventFilter
    // tests it to avoid setting the pixmaps again on every move.
    buttonState_ = 1;
}

void Form1::picturesShow(bool visible)
{
    for (QLabel *l : imgGo)
        l->setVisible(visible);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the number pad. A key whose picture is
    // hidden falls through to QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && imgGo.at(0)->isVisible()) {
        platform::ui::runHandler(this, QStringLiteral("imgGo_Click"), [this] { imgGo_Click(0); });
        return;
    }
    if (event->key() == Qt::Key_Escape && imgGo.at(1)->isVisible()) {
        platform::ui::runHandler(this, QStringLiteral("imgGo_Click"), [this] { imgGo_Click(1); });
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // The cast gives null for anything that is not a label, and the list holds no null, so index
    // is -1 for every object except the two buttons.
    const int index = imgGo.indexOf(qobject_cast<QLabel *>(watched));
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (index >= 0) {
            imgGo.at(index)->setPixmap(imgFocused.at(index)->pixmap());
            buttonState_ = 2;
        } else if (watched == this && buttonState_ != 1) {
            buttonsNormal();
        }
        break;
    case QEvent::MouseButtonPress:
        // A borderless window has no system title bar, so a left press on Label1 hands the drag to
        // the window system.
        if (watched == Label1 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (QWindow *w = windowHandle())
                w->startSystemMove();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        // Buttons act on release of the left button, as ordinary ones do; returning true keeps the
        // event from the label itself.
        if (index >= 0) {
            platform::ui::runHandler(this, QStringLiteral("imgGo_Click"), [this, index] { imgGo_Click(index); });
            return true;
        }
        if (watched == Image2) {
            platform::ui::runHandler(this, QStringLiteral("Image2_Click"), [this] { Image2_Click(); });
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace novamo
