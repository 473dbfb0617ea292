/*
 * Shows the students of one set in a borderless window and lets the user switch how they are
 * listed. Glimbo01Open turns the command line into a state, builds the form and calls Form_Load,
 * which binds the data source and fills the list; only then does the caller get the window. A
 * click on an option runs the query again through StudentListFill. The corner label and Esc both
 * end in lblClose_Click, and closeEvent then tells the owner through a callback.
 */
#include "tools/addon/frmMain.h"

#include "lib/form_helpers.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <iterator>

namespace glimbo {

using platform::ui::connectHandler;

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch the window measures 796 by 595 pixels and the
// close label 40 by 40.
constexpr int kWidth = 11940;  // twips
constexpr int kHeight = 8925;
constexpr int kCloseSize = 600;

}  // namespace

frmMain::frmMain(ParamLineState state, QWidget *parent) : QWidget(parent), state_(std::move(state))
{
    // Borderless and kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    platform::ui::FormBuilder b(this, "frmMain", QStringLiteral("Glimbo01"), kWidth, kHeight);
    imgBackground = b.add<QLabel>("imgBackground", QString(), {0, 0, kWidth, kHeight});
    // Drawn once at the label's size and stretched if that changes. The label is made first, so
    // the controls added later lie above the picture.
    imgBackground->setPixmap(QPixmap::fromImage(BackgroundPictureDraw(imgBackground->size())));
    imgBackground->setScaledContents(true);

    Data1 = new platform::db::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));

    QPalette onPicture = palette();
    // Radio buttons draw their caption in this colour; a light one is needed on the dark part of
    // the picture.
    onPicture.setColor(QPalette::WindowText, QColor(255, 244, 222));
    // One index serves Option1, kDisplayModes and Option1_Click, so the buttons must be added in
    // table order. Their tops are 480 twips apart: 1900, 2380, 2860 and so on.
    for (int i = 0; i < int(std::size(kDisplayModes)); ++i) {
        QRadioButton *option = b.add<QRadioButton>("Option1", i, QString::fromUtf8(kDisplayModes[i].caption),
                                                   {600, 1900 + i * 480, 3300, 400});
        option->setPalette(onPicture);
        QFont f = option->font();
        f.setPointSizeF(f.pointSizeF() * 1.15);
        f.setBold(true);
        option->setFont(f);
        Option1.append(option);
    }
    List1 = b.add<QListWidget>("List1", QString(), {4300, 1900, 7040, 5200});
    QFont listFont(QStringLiteral("DejaVu Sans Mono"));
    // Names the kind of font to fall back on when the named one is not installed.
    listFont.setStyleHint(QFont::TypeWriter);
    List1->setFont(listFont);

    // Has no text of its own: the visible mark is part of the picture, placed by
    // BackgroundPictureDraw from the picture's height. A change of size or place here has to be
    // matched there.
    lblClose = b.add<QLabel>("lblClose", QString(), {kWidth - kCloseSize, 0, kCloseSize, kCloseSize});
    lblClose->setToolTip(QStringLiteral("Κλείσιμο"));
    lblClose->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches its mouse events.
    lblClose->installEventFilter(this);

    // The first option shows as chosen, although the list opens on the surnames alone.
    Option1[0]->setChecked(true);
    for (int i = 0; i < Option1.size(); ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
}

frmMain::~frmMain() = default;

void frmMain::Form_Load()
{
    StudentSourceBind(*Data1, state_.branchDatabase);
    StudentListFill(QString::fromLatin1(kStartFieldText), false);
}

void frmMain::StudentListFill(const QString &fieldText, bool capitals)
{
    // The lines are read before the list is cleared, so an error in the query leaves the old list
    // standing.
    const QStringList lines = StudentListLines(*Data1, state_.setId, fieldText, capitals);
    List1->clear();
    List1->addItems(lines);
}

void frmMain::Option1_Click(int index)
{
    // An index outside the table is ignored and the list stays as it is.
    if (index >= 0 && index < int(std::size(kDisplayModes)))
        StudentListFill(QString::fromLatin1(kDisplayModes[index].fieldText), kDisplayModes[index].capitals);
}

void frmMain::lblClose_Click()
{
    close();
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again after the window was hidden; only the first one centres it, so a
    // place chosen since then is kept.
    if (!centred_) {
        centred_ = true;
        varto::FormCenter(this, true, true);
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Only an accepted close counts, and the test of closed is needed because calling an empty
    // std::function throws.
    if (event->isAccepted() && closed)
        closed();
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // The window has no frame: Esc closes it, as the label does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        lblClose_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the label, so a press that is dragged off it before the
        // release does not close the window.
        if (mouse->button() == Qt::LeftButton && lblClose->rect().contains(mouse->position().toPoint())) {
            platform::ui::runHandler(this, QStringLiteral("lblClose_Click"), [this] { lblClose_Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::unique_ptr<frmMain> Glimbo01Open(const QString &commandLine, int &exitCode)
{
    using platform::ui::Buttons;
    using platform::ui::Icon;
    exitCode = 0;
    ParamLineState state;
    try {
        state = ParamLineRead(commandLine);
    } catch (const platform::Error &e) {
        // The text tells the cases apart: a start without parameters gets a plain message, other
        // errors the critical icon.
        platform::ui::messageBox(e.description(), Buttons::Ok,
                                 e.description() == QLatin1String(kMissingParameters) ? Icon::None : Icon::Critical);
        exitCode = 1;
        return nullptr;
    }
    // The state is moved into the form, so the error message below has to read the path through
    // Params().
    auto form = std::make_unique<frmMain>(std::move(state));
    try {
        form->Form_Load();
    } catch (const platform::Error &e) {
        platform::ui::messageBox(QStringLiteral("Δεν διαβάζονται οι μαθητές από τη βάση δεδομένων του παραρτήματος:\r\n") +
                                     form->Params().branchDatabase + QStringLiteral("\r\n") + e.description() +
                                     QStringLiteral("\r\nΤο πρόγραμμα τερματίζεται."),
                                 Buttons::Ok, Icon::Critical);
        exitCode = 1;
        return nullptr;
    }
    return form;
}

}  // namespace glimbo
