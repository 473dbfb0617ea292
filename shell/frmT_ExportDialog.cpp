/*
 * Exports the report of a viewer window to a numbered file in the scrap folder and opens the
 * result. Each row of the list carries its format code as item data, and its text also supplies
 * the file extension. OK runs ReportExportRun and closes the dialog whatever the outcome, since
 * the method tells the operator about failures itself. The caller sets PrpReportToExport
 * beforehand; without it nothing is exported. During the export the report's screen-only flag is
 * changed, and the viewer is refreshed when that affects what it shows.
 */
#include "shell/frmT_ExportDialog.h"

#include "core/working_state.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/report/export.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/window_drag.h"
#include "shell/frmCRView.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace varto {

using platform::ui::connectHandler;

namespace {
constexpr long kShowMaximized = 3;
}

const QList<ReportExportType> &ReportExportTypes()
{
    using namespace platform::report;
    // The text is more than a label: ReportExportRun takes what follows the dot as the extension,
    // so an entry needs exactly one dot with the bare extension after it.
    static const QList<ReportExportType> types = {
        {QStringLiteral("Word   .DOCX"), crEFTWordForWindows},
        {QStringLiteral("Excel .XLSX"), crEFTExcel50},
        {QStringLiteral("Excel Tab (+)  .XLSX"), crEFTExcel50Tabular},
        {QStringLiteral("Rich Text .RTF"), crEFTRichText},
    };
    return types;
}

QString ReportScrapFolder()
{
    return State().ScrapFolderPath;
}

frmT_ExportDialog::frmT_ExportDialog(frmCRView *viewer)
    : QDialog(viewer, Qt::Dialog | Qt::FramelessWindowHint), viewer_(viewer)
{
    platform::ui::FormBuilder b(this, "frmT_ExportDialog", QString(), 4200, 3300);
    Image1 = b.add<QLabel>("Image1", QString(), {0, 0, 4200, 3300});
    Image1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Image1->setLineWidth(2);
    Image1->setAutoFillBackground(true);
    // This label and the controls below are children of Image1, so they lie on top of the
    // background and move with it.
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Εξαγωγή καταλόγου σε μορφή:"), {150, 120, 3500, 300}, Image1);
    QFont heading = Label1->font();
    heading.setBold(true);
    Label1->setFont(heading);
    lstExportTypes = b.add<QListWidget>("lstExportTypes", QString(), {150, 480, 3900, 2130}, Image1);
    for (const ReportExportType &type : ReportExportTypes()) {
        auto *item = new QListWidgetItem(type.text, lstExportTypes);
        item->setData(Qt::UserRole, type.formatCode);
    }
    cmdOkCancel = {b.add<QPushButton>("cmdOkCancel", 0, QStringLiteral("OK"), {1530, 2730, 1200, 405}, Image1),
                   b.add<QPushButton>("cmdOkCancel", 1, QStringLiteral("Άκυρο"), {2850, 2730, 1200, 405}, Image1)};
    // Enter and Esc both press Cancel, so an export starts only from the OK button itself.
    b.enterEsc(cmdOkCancel[1], cmdOkCancel[1]);
    imgClose = b.add<QToolButton>("imgClose", QStringLiteral("✕"), {3780, 60, 330, 330}, Image1);
    imgClose->setToolTip(QStringLiteral("Κλείνει το παράθυρο"));
    imgClose->setAutoRaise(true);
    imgClose->setFocusPolicy(Qt::NoFocus);

    for (int i = 0; i < cmdOkCancel.size(); ++i)
        connectHandler(cmdOkCancel[i], &QPushButton::clicked, this, "cmdOkCancel_Click", [this, i] { cmdOkCancel_Click(i); });
    connectHandler(imgClose, &QToolButton::clicked, this, "imgClose_Click", [this] { imgClose_Click(); });
    platform::ui::dragWindowBy(Image1);
    platform::ui::dragWindowBy(Label1);
}

frmT_ExportDialog::~frmT_ExportDialog() = default;

void frmT_ExportDialog::showEvent(QShowEvent *event)
{
    // Loading and placing come before the base class handles the event, and only at the first
    // show; later the dialog stays where the operator dragged it.
    if (!loaded_) {
        platform::ui::runHandler(this, "Form_Load", [this] { Form_Load(); });
        if (QWidget *owner = parentWidget()) {
            QRect r = frameGeometry();
            r.moveCenter(owner->frameGeometry().center());
            move(r.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void frmT_ExportDialog::Form_Load()
{
    loaded_ = true;
    if (lstExportTypes->count() > 0)
        lstExportTypes->setCurrentRow(0);
    lstExportTypes->setFocus();
}

void frmT_ExportDialog::cmdOkCancel_Click(int Index)
{
    if (Index == 0) {
        ReportExportRun();
        accept();
    } else {
        reject();
    }
}

void frmT_ExportDialog::imgClose_Click()
{
    cmdOkCancel_Click(1);
}

// Returns the path of the finished file, or an empty string when nothing was exported. Having no
// report, viewer or selected row ends it silently; a failed file creation or export shows a
// message.
QString frmT_ExportDialog::ReportExportRun()
{
    const QListWidgetItem *row = lstExportTypes->currentItem();
    if (!PrpReportToExport || !viewer_ || !row)
        return QString();
    // The caption names the file: characters that no file name may hold become "_", so that a
    // caption never reaches outside the scrap folder.
    const QString caption = viewer_->windowTitle();
    // The space parts the caption from what FileCreateNumbered adds; an empty caption leaves the
    // space alone as the prefix.
    QString prefix = (caption.isEmpty() ? QString() : FileNameSafe(caption)) + QLatin1Char(' ');
    QString separator = QStringLiteral(".");
    // The second piece of the row's text, split at the dot: "Word   .DOCX" gives "DOCX".
    QString extension = ListItemGet(row->text(), 2, separator);
    QString folder = ReportScrapFolder();
    const QString file = folder.isEmpty() ? QString() : FileCreateNumbered(folder, prefix, extension);
    // Failure shows as an empty name or as one ending in "@ERROR". A missing scrap folder takes
    // the same way, as it leaves the name empty.
    if (file.isEmpty() || file.endsWith(QLatin1String("@ERROR"))) {
        platform::ui::messageBox(QStringLiteral("Δεν ήταν δυνατή η δημιουργία αρχείου εξαγωγής στον φάκελο: ") + folder,
                                 platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
        return QString();
    }

    // Remembered before the flag is set, because the flag is turned off after the export whatever
    // it was before.
    const bool hiddenOnScreen = PrpReportToExport->isScreenOnlyLeftOut();
    PrpReportToExport->setScreenOnlyLeftOut(true);
    const QString failure = platform::report::exportReport(*PrpReportToExport, viewer_->PrpRecSet,
                                                           row->data(Qt::UserRole).toInt(), file);
    PrpReportToExport->setScreenOnlyLeftOut(false);
    // A refresh is needed only if the flag was already on and the viewer shows this same report;
    // otherwise the screen already matches.
    if (hiddenOnScreen && viewer_->PrpReport == PrpReportToExport)
        viewer_->ReportRefresh();  // a print had hidden the object on the screen too

    if (!failure.isEmpty()) {
        // No half-written file stays behind to be opened later as if it were whole.
        QFile::remove(file);
        platform::ui::messageBox(QStringLiteral("Η εξαγωγή στο αρχείο %1 δεν ήταν δυνατή:\n%2").arg(file, failure),
                                 platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
        return QString();
    }
    platform::ui::messageBox(QStringLiteral("Η εξαγωγή έγινε στο αρχείο: ") + file, platform::ui::Buttons::Ok);
    // As with the Windows shell call, a value above 32 means success. Only then does the viewer
    // leave its maximized state; a file that could not be opened is still returned as exported.
    if (ShellOpen(0, QStringLiteral("Open"), file, QString(), QString(), kShowMaximized) > 32) {
        viewer_->showNormal();
        FormCenter(viewer_, true, true);
    }
    return file;
}

}  // namespace varto
