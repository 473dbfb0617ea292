/*
 * Imports a text file that is either picked with cmdFindFile or dropped on the label, with an
 * ImportKind supplying the captions and the line conversion. Both ways in store the accepted path
 * in import.filePath and arm TimerStart, whose tick calls ImportRun and then ImportRunEnd and
 * shows progress through the ImportRunView callbacks. Events are processed between lines, so
 * running_ refuses new files and keeps the window from closing until idleShow resets it for the
 * next file.
 */
#include "payments/frmO_PaymentsInsert.h"

#include "accounting/accounting.h"
#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace varto {

using namespace platform::ui;

namespace {

// A label that takes whatever is dropped on it and hands it on.
class DropLabel : public QLabel {
public:
    using QLabel::QLabel;
    // May stay unset, in which case a drop is accepted and nothing happens. The data belongs to
    // the drop event, so the handler has to take what it needs before it returns.
    std::function<void(const QMimeData *)> dropped;

protected:
    // Qt delivers dropEvent only if the drag was accepted here and while moving. Content that is
    // not a local file is turned down later, in lblOleDrop_OLEDragDrop.
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        event->acceptProposedAction();
        if (dropped)
            dropped(event->mimeData());
    }
};

// A Window colour shows only on a widget that fills its own background, hence
// setAutoFillBackground on the labels coloured this way.
void colourSet(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

}  // namespace

frmO_PaymentsInsert::frmO_PaymentsInsert(QWidget *parent, const ImportKind &kind) : QDialog(parent), kind_(kind)
{
    FormBuilder b(this, kind_.windowName, kind_.caption, 9600, 7200);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *drop = b.add<DropLabel>("lblOleDrop", kind_.dropCaption, {600, 60, 8880, 600});
    lblOleDrop = drop;
    lblOleDrop->setAlignment(Qt::AlignCenter);
    lblOleDrop->setWordWrap(true);
    lblOleDrop->setAutoFillBackground(true);
    lblOleDrop->setAcceptDrops(true);
    colourSet(lblOleDrop, QPalette::Window, Qt::black);
    colourSet(lblOleDrop, QPalette::WindowText, Qt::white);
    QFont dropFont = lblOleDrop->font();
    dropFont.setBold(true);
    lblOleDrop->setFont(dropFont);
    cmdFindFile = b.add<QPushButton>("cmdFindFile", QStringLiteral("ή πατήστε εδώ για να ψάξετε το αρχείο"),
                                     {600, 720, 8880, 360});
    ShapeOnDuty = b.add<QLabel>("ShapeOnDuty", QString(), {120, 120, 300, 300});
    ShapeOnDuty->setAutoFillBackground(true);
    lstImport = b.add<QListWidget>("lstImport", QString(), {120, 1200, 9360, 4920});
    QFont fixed(QStringLiteral("Courier New"), 12);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setBold(true);
    lstImport->setFont(fixed);
    Label1 = b.add<QLabel>("Label1", QString(), {120, 6300, 7800, 300});
    Label1->setFont(fixed);
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {8160, 6240, 1320, 720});
    cmdEnd->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    b.enterEsc(cmdEnd, cmdEnd);

    TimerStart = new QTimer(this);
    TimerStart->setObjectName(QStringLiteral("TimerStart"));
    TimerStart->setSingleShot(false);

    drop->dropped = [this](const QMimeData *data) {
        runHandler(this, QStringLiteral("lblOleDrop_OLEDragDrop"), [this, data] { lblOleDrop_OLEDragDrop(data); });
    };
    connectHandler(cmdFindFile, &QPushButton::clicked, this, "cmdFindFile_Click", [this] { cmdFindFile_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    connectHandler(TimerStart, &QTimer::timeout, this, "TimerStart_Timer", [this] { TimerStart_Timer(); });
    dutyShow(false);
}

void frmO_PaymentsInsert::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, QStringLiteral("Form_Load"), [this] { FormPositionKeep(this, false); });
    }
}

void frmO_PaymentsInsert::closeEvent(QCloseEvent *event)
{
    if (running_) {
        event->ignore();
        return;
    }
    // The base class turns the close into reject(), which leads to done(), so the position is kept
    // there for this way out too.
    QDialog::closeEvent(event);
}

void frmO_PaymentsInsert::done(int result)
{
    // accept() and reject() both arrive here, so this one check holds the window open during a run
    // however the closing was asked for.
    if (running_)
        return;
    // An import that is armed but not yet started is dropped when the window closes.
    TimerStart->stop();
    if (loaded_)
        FormPositionKeep(this, true);
    QDialog::done(result);
}

QString frmO_PaymentsInsert::ChangeLineToNewSchema(const QString &line) const
{
    return kind_.convert(line);
}

void frmO_PaymentsInsert::cmdFindFile_Click()
{
    // An active timer counts as busy too: a path is already waiting in import.filePath for the
    // tick, and a second file would replace it.
    if (running_ || TimerStart->isActive())
        return;
    const QString name = openFileName(QString(), QString(),
                                      QStringLiteral("Αρχεία κειμένου(*.txt);;Χωρισμένα με TAB(*.CSV)"));
    import.filePath.clear();
    if (!name.isEmpty())
        import.filePath = ImportFileAccept(kind_, name, import.importId);
    // A cancelled picker and a file that ImportFileAccept turns down both leave the path empty and
    // get the same message.
    if (!import.filePath.isEmpty())
        runArm();
    else
        messageBox(QStringLiteral("Το όνομα του αρχείου δεν μπορεί να είναι κενό"), Buttons::Ok, Icon::Information);
}

void frmO_PaymentsInsert::lblOleDrop_OLEDragDrop(const QMimeData *data)
{
    if (running_ || TimerStart->isActive())
        return;
    import.filePath.clear();
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    // Several files at once are refused as a whole; the first one is not imported on its own.
    if (urls.size() > 1) {
        messageBox(GetMessage(318));
        return;
    }
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        ImportFailureShow(platform::Error(461, QStringLiteral("Specified format doesn't match format of data")));
        return;
    }
    import.filePath = ImportFileAccept(kind_, urls.first().toLocalFile(), import.importId);
    if (!import.filePath.isEmpty())
        runArm();
}

void frmO_PaymentsInsert::runArm()
{
    // The import starts a second later from the event loop, so the drop or click handler has
    // returned by then and does not hold up the program the file was dragged from.
    TimerStart->setInterval(1000);
    TimerStart->start();
}

void frmO_PaymentsInsert::TimerStart_Timer()
{
    // The timer repeats, and while it is active both ways in refuse files, so it has to be stopped
    // before anything else.
    TimerStart->stop();
    if (running_ || import.filePath.isEmpty())
        return;
    running_ = true;
    lstImport->clear();
    dutyShow(true);
    lblOleDrop->setText(import.filePath);
    cmdFindFile->hide();
    // Disables every control, cmdEnd included, because lineShown processes events in the middle of
    // the run. running_ is still needed for a close that doesn't come through a control.
    setEnabled(false);
    ImportRunView view;
    view.lineShown = [this](const QString &itemText, long lineNumber, const QString &display) {
        // Creating the item with the list as parent appends it and gives the list ownership, so it
        // becomes the last item, the one lineFailed writes to.
        auto *item = new QListWidgetItem(itemText, lstImport);
        item->setData(Qt::UserRole, qint64(lineNumber));
        lstImport->scrollToItem(item);
        Label1->setText(display);
        QCoreApplication::processEvents();
    };
    view.lineFailed = [this](const QString &errors) {
        // Relies on lineShown having added the failing line first: an item "A" with errors "B"
        // becomes "A §B". With an empty list item(-1) is null and nothing happens.
        if (QListWidgetItem *item = lstImport->item(lstImport->count() - 1))
            item->setText(item->text() + QStringLiteral(" §") + errors);
    };
    try {
        ImportRun(kind_, import, view);
    } catch (const platform::Error &e) {
        // The run stops at the line where the failure came; what it did before stays, and the
        // failure goes into the errors file like every other.
        ImportErrorReport(import.errorsFilePath,
                          QString::number(e.number()) + QStringLiteral("\r\n") + e.description() +
                              QStringLiteral(" - Η εισαγωγή διακόπηκε στη γραμμή ") +
                              QString::number(import.lineNumber),
                          true);
    }
    try {
        // Runs after a broken-off import as well, since the failure above was caught and reported.
        // If it fails itself, the window is made usable again before the error goes on to the
        // caller.
        ImportRunEnd(kind_, import);
    } catch (const platform::Error &) {
        idleShow();
        throw;
    }
    idleShow();
}

void frmO_PaymentsInsert::idleShow()
{
    lblOleDrop->setText(kind_.dropCaption);
    import.filePath.clear();
    // Must be cleared for done() and closeEvent to let the window go. The path is emptied too, so
    // a stray tick would find nothing to import.
    running_ = false;
    setEnabled(true);
    cmdFindFile->show();
    dutyShow(false);
}

void frmO_PaymentsInsert::dutyShow(bool onDuty)
{
    // Red while an import runs, black when idle.
    colourSet(ShapeOnDuty, QPalette::Window, onDuty ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void frmO_PaymentsInsert::cmdEnd_Click()
{
    accept();
}

void PaymentsImportShow(QWidget *parent)
{
    frmO_PaymentsInsert window(parent);
    window.exec();
}

void CollectionImportInstall()
{
    // Only registers the opener under the window's name; nothing is shown yet. The cash book form
    // passed in at opening time becomes the modal parent.
    CashBookEntrySet(QStringLiteral("frmO_PaymentsInsert"), [](frmO_Tameio &form) { PaymentsImportShow(&form); });
}

}  // namespace varto
