/*
 * Fetches a list of message names from a web address, opens the first one the current user has not
 * seen and lets him step through the rest. The window is built hidden and requests the list from
 * the event loop; navigate() shows it when the first page arrives, and if none does, the window
 * removes itself. List1 is never shown: it holds the names, and its current row is the position in
 * them. Every request blocks until it is answered or its time runs out. unload() is the common way
 * out, so the window must be created with new.
 */
#include "settings/frmT_WebMessages.h"

#include "core/form_positions.h"
#include "core/maker_messages.h"
#include "core/working_state.h"
#include "platform/os/network.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "settings/web_messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace varto {

using namespace platform::ui;

namespace {

// The limit applies to each request. Opening the window takes two, the list and then the first
// page, so the wait can add up to about ten seconds.
constexpr int kRequestLimitMs = 5000;

// A browser that shows what the page holds and nothing more: no picture or style sheet is fetched
// from the page's links, and clicked links are not followed here.
class PageView final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// The page's markup without its scripts, which the view would otherwise show as text.
QString withoutScripts(const QString &html)
{
    // The match is the shortest possible, so text between two scripts survives:
    // "a<script>x</script>b<script>y</script>" becomes "ab". The dot also matches line breaks,
    // because scripts usually run over several lines.
    static const QRegularExpression script(QStringLiteral("<script\\b[^>]*>.*?</script\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    return QString(html).remove(script);
}

}  // namespace

// The window flag makes this a separate window although it has a parent, which still deletes it
// along with itself.
frmT_WebMessages::frmT_WebMessages(QWidget *parent) : QWidget(parent, Qt::Window)
{
    FormBuilder b(this, "frmT_WebMessages", QStringLiteral("Varto Help & Tips "), 9600, 7200);
    PictureTools = b.add<QWidget>("PictureTools", QString(), {0, 0, 9600, 600});
    PictureTools->setAutoFillBackground(true);
    QPalette white = PictureTools->palette();
    white.setColor(QPalette::Window, Qt::white);
    PictureTools->setPalette(white);
    Image1 = b.add<QLabel>("Image1", QStringLiteral("Varto 2000"), {60, 60, 1800, 480}, PictureTools);
    QFont logo = Image1->font();
    logo.setBold(true);
    logo.setPointSize(logo.pointSize() + 2);
    Image1->setFont(logo);
    const auto action = [&](int index, const QString &caption, const QRect &place) {
        auto *label = b.add<QPushButton>("lblAction", index, caption, place, PictureTools);
        label->setFlat(true);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("QPushButton { color: #00007f; text-align: left; }"
                                            "QPushButton:focus { text-decoration: underline; }"));
        // The position in this list is the action's number, so the two calls below must stay in
        // order.
        lblAction.append(label);
    };
    action(0, QStringLiteral("Το είδα και ενημερώθηκα"), {2040, 120, 2880, 360});
    action(1, QStringLiteral("Κλείσε αυτό το παράθυρο"), {5040, 120, 2760, 360});
    ImgPrevious = b.add<QToolButton>("ImgPrevious", QString(), {8040, 90, 600, 420}, PictureTools);
    ImgPrevious->setArrowType(Qt::LeftArrow);
    ImgPrevious->setToolTip(QStringLiteral("Προηγούμενο μήνυμα"));
    ImgPrevious->setCursor(Qt::PointingHandCursor);
    ImgNext = b.add<QToolButton>("ImgNext", QString(), {8760, 90, 600, 420}, PictureTools);
    ImgNext->setArrowType(Qt::RightArrow);
    ImgNext->setToolTip(QStringLiteral("Επόμενο μήνυμα"));
    ImgNext->setCursor(Qt::PointingHandCursor);
    W = new PageView(this);
    W->setObjectName(QStringLiteral("W"));
    W->setOpenLinks(false);
    W->setOpenExternalLinks(false);
    List1 = b.add<QListWidget>("List1", QString(), {0, 0, 1200, 1200});
    List1->setVisible(false);

    connectHandler(lblAction[0], &QPushButton::clicked, this, "lblAction_Click", [this] { lblAction_Click(0); });
    connectHandler(lblAction[1], &QPushButton::clicked, this, "lblAction_Click", [this] { lblAction_Click(1); });
    connectHandler(ImgNext, &QToolButton::clicked, this, "ImgNext_Click", [this] { ImgNext_Click(); });
    connectHandler(ImgPrevious, &QToolButton::clicked, this, "ImgPrevious_Click", [this] { ImgPrevious_Click(); });
    // Moves made in code block this signal, which is why navigate() calls entrySelected() itself.
    connectHandler(List1, &QListWidget::currentRowChanged, this, "List1_Click", [this] { entrySelected(); });

    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

frmT_WebMessages::~frmT_WebMessages()
{
    // This covers a window deleted by its parent without passing through unload(). After unload()
    // it does nothing.
    Form_Unload();
}

void frmT_WebMessages::Form_Load()
{
    FormPositionKeep(this, false);
    setVisible(false);
    base_ = MakerServiceAddress();
    listUrl_ = WebMessagesListUrl(base_);
    // Asked for once the main window has been painted: the request waits on the network.
    QTimer::singleShot(0, this, [this] { runHandler(this, "W_Navigate", [this] { listRequest(); }); });
}

void frmT_WebMessages::listRequest()
{
    if (base_.isEmpty()) {
        unload();
        return;
    }
    const platform::os::HttpAnswer a = platform::os::httpGet(listUrl_, kRequestLimitMs);
    // The order of the tests matters, since each step needs the one before: an answer, then at
    // least one name, then an unseen message. Visibility comes last because only a page that
    // arrived shows the window.
    if (a.status != 200 || FileNamesFromBodyToList(platform::os::httpText(a.body, a.contentType)) == 0 ||
        !FirstUnseenMessageOpen() || !isVisible())
        unload();  // nothing to show, or the page did not come
}

int frmT_WebMessages::FileNamesFromBodyToList(const QString &body)
{
    // Filling the list would otherwise run the selection handler, which queries the messages
    // already seen, before a message has been chosen.
    const QSignalBlocker quiet(List1);
    List1->clear();
    List1->addItems(WebMessageNamesOfBody(body));
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    return List1->count();
}

bool frmT_WebMessages::FirstUnseenMessageOpen()
{
    QStringList names;
    for (int i = 0; i < List1->count(); ++i)
        names.append(List1->item(i)->text());
    const int first = WebMessageFirstUnseen(State().CurrentUserID, names);
    if (first < 0)
        return false;
    navigate(first);
    // True means that an unseen message was found, not that its page arrived. The caller finds
    // that out from the window's visibility.
    return true;
}

void frmT_WebMessages::navigate(int index)
{
    {
        const QSignalBlocker quiet(List1);
        List1->setCurrentRow(index);
    }
    currentName_ = List1->item(index)->text().trimmed();
    currentUrl_ = WebMessagePageUrl(base_, currentName_);
    entrySelected();
    const platform::os::HttpAnswer a = platform::os::httpGet(currentUrl_, kRequestLimitMs);
    if (a.status != 200)
        return;  // the page did not come: the window stays as it was
    W->setHtml(withoutScripts(platform::os::httpText(a.body, a.contentType)));
    if (!isVisible())
        show();
}

void frmT_WebMessages::entrySelected()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    // The acknowledge button is offered only while no row is stored for this user and message. The
    // arrows disappear at the ends: with three messages, row 0 has no previous and row 2 has no
    // next.
    lblAction[0]->setVisible(!WebMessageRowExists(State().CurrentUserID, List1->item(row)->text()));
    ImgNext->setVisible(row + 1 < List1->count());
    ImgPrevious->setVisible(row > 0);
}

void frmT_WebMessages::ImgNext_Click()
{
    const int row = List1->currentRow();
    if (row >= 0 && row + 1 < List1->count())
        navigate(row + 1);
}

void frmT_WebMessages::ImgPrevious_Click()
{
    const int row = List1->currentRow();
    if (row > 0)
        navigate(row - 1);
}

void frmT_WebMessages::lblAction_Click(int index)
{
    if (index == 0) {
        // Acknowledging stores the message as seen but leaves the window open, so the user can go
        // on reading.
        WebMessageAcknowledge(State().CurrentUserID, currentName_);
        lblAction[0]->setVisible(false);
    } else {
        unload();
    }
}

void frmT_WebMessages::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PictureTools->setGeometry(0, 0, width(), PictureTools->height());
    // A window lower than the tool strip would give a negative height, so the page gets 0 instead.
    W->setGeometry(0, PictureTools->height(), width(), std::max(0, height() - PictureTools->height()));
}

void frmT_WebMessages::closeEvent(QCloseEvent *event)
{
    event->accept();
    unload();
}

void frmT_WebMessages::unload()
{
    // The position is saved while the window is still on screen. Deletion waits for the event loop
    // because this is often called from a handler of one of the window's own buttons.
    runHandler(this, "Form_Unload", [this] { Form_Unload(); });
    hide();
    deleteLater();
}

void frmT_WebMessages::Form_Unload()
{
    // Closing and destruction both lead here, and the flag makes sure the position is saved once.
    if (unloaded_)
        return;
    unloaded_ = true;
    FormPositionKeep(this, true);
}

QWidget *WebMessagesFormCreate(QWidget *parent)
{
    // The caller gets a hidden window that shows and deletes itself, so the pointer may stop being
    // valid as soon as the event loop runs.
    return new frmT_WebMessages(parent);
}

}  // namespace varto
