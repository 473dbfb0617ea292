/*
 * Runs the database upgrade behind a screen-wide window that shows one of five drawn pictures for
 * the stage reached. The first showEvent schedules the run, which shows pictures 0 and 1 and then
 * calls cmbStart_Click itself, without waiting for a click. That handler calls UpgradeRunAll,
 * keeps its answer in whole_ and closes the form through accept or reject. Both end in done, which
 * takes back the progress callback and reads whole_ to decide whether the model databases are
 * deleted.
 */
#include "tools/upgrade/frmMain.h"

#include "tools/upgrade/structure_upgrade.h"

#include "lib/files.h"

#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace upgrade {

namespace {

// Shared by all forms of the process and used for the pauses after pictures 0, 3 and 4; setWaitMs
// must be called before the form is shown to change the first of them.
int g_waitMs = 3000;

// Twips, 1440 to the inch: at 96 dots per inch 15 of them make a pixel, so the form is 640 by 400
// pixels before it is widened.
constexpr int kFormWidth = 9600;
constexpr int kFormHeight = 6000;

}  // namespace

void frmMain::setWaitMs(int milliseconds)
{
    g_waitMs = milliseconds;
}

QPixmap UpgradePicture(int role, const QSize &size)
{
    static const char *const texts[] = {"Varto 2000 – Μετατροπή αρχείων", "Έτοιμο για την ανανέωση",
                                        "Ανανέωση των βάσεων δεδομένων…", "Η ανανέωση ακυρώθηκε",
                                        "Η ανανέωση ολοκληρώθηκε"};
    static const QColor colours[] = {QColor(0x2b, 0x57, 0x9a), QColor(0x2e, 0x7d, 0x32), QColor(0xef, 0x6c, 0x00),
                                     QColor(0x9e, 0x9e, 0x9e), QColor(0x1b, 0x5e, 0x20)};
    // A pixmap of size zero cannot be painted on, so each side is at least 1.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colours[qBound(0, role, 4)];
    // Circle, symbol and caption are placed from this diameter. For 640 by 320 pixels d is 160,
    // the circle starts at (240, 40), r is 40 and the caption begins at y 219, which is the
    // circle's bottom 199 plus 20.
    const int d = std::min(pixmap.width(), pixmap.height()) / 2;
    const QRect circle((pixmap.width() - d) / 2, pixmap.height() / 8, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(circle);
    p.setPen(QPen(Qt::white, std::max(2, d / 12), Qt::SolidLine, Qt::RoundCap));
    const QPoint m = circle.center();
    const int r = d / 4;
    switch (role) {
    case 1: p.drawLine(m + QPoint(-r / 2, -r), m + QPoint(r, 0)); p.drawLine(m + QPoint(r, 0), m + QPoint(-r / 2, r)); break;
    // Angles count in sixteenths of a degree: the arc starts at 30 and runs for 300 degrees, which
    // leaves a gap of 60.
    case 2: p.drawArc(QRect(m - QPoint(r, r), QSize(2 * r, 2 * r)), 30 * 16, 300 * 16); break;
    case 3: p.drawLine(m + QPoint(-r, -r), m + QPoint(r, r)); p.drawLine(m + QPoint(r, -r), m + QPoint(-r, r)); break;
    case 4: p.drawLine(m + QPoint(-r, 0), m + QPoint(-r / 3, r * 2 / 3)); p.drawLine(m + QPoint(-r / 3, r * 2 / 3), m + QPoint(r, -r * 2 / 3)); break;
    default: p.drawEllipse(QRect(m - QPoint(r / 2, r / 2), QSize(r, r))); break;
    }
    p.setPen(c.darker(120));
    QFont f = p.font();
    f.setPixelSize(std::max(10, pixmap.height() / 14));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, circle.bottom() + d / 8, pixmap.width(), pixmap.height() - circle.bottom() - d / 8),
               Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(texts[qBound(0, role, 4)]));
    return pixmap;
}

frmMain::frmMain(const InstallationPaths &paths, const QString &modelsFolder, QWidget *parent)
    : QDialog(parent), paths_(paths), models_(modelsFolder)
{
    platform::ui::FormBuilder b(this, "frmMain", QStringLiteral("* Varto * Μετατροπή αρχείων"), kFormWidth, kFormHeight);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setProperty("BorderStyle", 1);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    // The five labels lie on top of each other; the index is the picture number that ShowPic
    // takes.
    for (int i = 0; i < 5; ++i) {
        QLabel *pic = b.add<QLabel>("PicMain", i, QString(), {0, 0, kFormWidth, kFormHeight - 1200});
        pic->setAlignment(Qt::AlignCenter);
        pic->hide();
        PicMain << pic;
    }
    Label1 = b.add<QLabel>("Label1", QString(), {240, kFormHeight - 1080, kFormWidth - 480, 360});
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmbStart = b.add<QPushButton>("cmbStart", QStringLiteral("ΕΚΚΙΝΗΣΗ"), {kFormWidth / 2 - 2600, kFormHeight - 600, 2400, 420});
    cmbCancel = b.add<QPushButton>("cmbCancel", QStringLiteral("ΑΚΥΡΟ"), {kFormWidth / 2 + 200, kFormHeight - 600, 2400, 420});
    b.enterEsc(cmbStart, cmbCancel);
    ShowButtons(false);
    platform::ui::connectHandler(cmbStart, &QPushButton::clicked, this, "cmbStart_Click", [this] { cmbStart_Click(); });
    platform::ui::connectHandler(cmbCancel, &QPushButton::clicked, this, "cmbCancel_Click", [this] { cmbCancel_Click(); });
    // UpgradeRunAll is called from a handler and holds up the event loop, so each progress text
    // lets waiting events through to get itself painted.
    SetProgressText([this](const QString &text) {
        Label1->setText(text);
        QCoreApplication::processEvents();
    });
    // At the left edge, as wide as the screen.
    if (QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setFixedSize(area.width(), height());
        move(area.left(), area.top() + (area.height() - height()) / 2);
        for (QLabel *pic : PicMain)
            pic->setGeometry(0, 0, width(), height() - platform::ui::twipsToPixelsY(1200));
        Label1->setGeometry(Label1->x(), Label1->y(), width() - 2 * Label1->x(), Label1->height());
        cmbStart->move(width() / 2 - cmbStart->width() - 8, cmbStart->y());
        cmbCancel->move(width() / 2 + 8, cmbCancel->y());
    }
}

void frmMain::ShowPic(int iPicNo)
{
    for (int i = 0; i < PicMain.size(); ++i) {
        QLabel *pic = PicMain.at(i);
        if (i == iPicNo) {
            pic->setPixmap(UpgradePicture(i, pic->size()));
            pic->show();
        } else {
            pic->hide();
        }
    }
}

void frmMain::ShowButtons(bool bOnOf)
{
    cmbStart->setVisible(bOnOf);
    cmbCancel->setVisible(bOnOf);
}

void frmMain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again when the window is hidden and shown; the flag keeps the upgrade from
    // starting twice.
    if (activated_)
        return;
    activated_ = true;
    // The run starts once the window is on the screen.
    QTimer::singleShot(0, this, [this] {
        platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] {
            ShowPic(0);
            platform::os::waitMs(g_waitMs);
            ShowPic(1);
            ShowButtons(true);
            cmbStart_Click();
        });
    });
}

void frmMain::cmbStart_Click()
{
    ShowButtons(false);
    ShowPic(2);
    // whole_ must be set before reject or accept, since done reads it.
    whole_ = UpgradeRunAll(paths_, models_);
    if (!whole_) {
        reject();
        return;
    }
    ShowPic(4);
    platform::os::waitMs(g_waitMs);
    accept();
}

void frmMain::cmbCancel_Click()
{
    ShowButtons(false);
    ShowPic(3);
    platform::os::waitMs(g_waitMs);
    reject();
}

void frmMain::done(int result)
{
    // accept and reject both arrive here. The callback holds a pointer to this form, so it is
    // dropped before the form can go away.
    SetProgressText({});
    // After a whole run the models go, unless the working folder says to keep them; a run that
    // stopped keeps them for the next try.
    if (whole_ && !varto::FileExists(platform::Variant(QDir(models_).filePath(QString::fromLatin1(kKeepModelsMark))))) {
        for (const char *model : {kCommonModel, kBranchModel, kTemplateModel, kBookModel})
            QFile::remove(QDir(models_).filePath(QString::fromLatin1(model)));
    }
    QDialog::done(result);
}

}  // namespace upgrade
