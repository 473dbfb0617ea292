/*
 * Shows a prepared report in a modal window and answers the viewer's clicks, exports and prints.
 * Loading happens once, on first show or first use of the viewer control, and hands the caller's
 * report and records to the viewer. Printing may switch off the report's screen-only objects, and
 * unloading switches them back on, so the report must outlive the window. ReportOnSqlShow wraps
 * the whole sequence for a single statement.
 */
#include "shell/frmCRView.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/printer.h"
#include "platform/report/recordset_source.h"
#include "platform/report/viewer.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/frmT_ExportDialog.h"
#include "shell/view_start.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace varto {

using platform::report::ReportViewer;

namespace {

// Runs a step of the report engine; what went wrong, or "".
QString engineFailure(const std::function<void()> &step)
{
    // Turns exceptions into text so that callers can finish their own clean-up before showing a
    // message.
    try {
        step();
    } catch (const platform::Error &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

}  // namespace

frmCRView::frmCRView(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      viewer_(new ReportViewer(this))
{
    setObjectName(QStringLiteral("frmCRView"));
    viewer_->setObjectName(QStringLiteral("CRViewer1"));
    setSizeGripEnabled(false);
    QSize size(1000, 760);
    // Each side is limited on its own to 90% of the free screen area: with 1024 x 768 free, 1000 x
    // 760 becomes 922 x 691. Without a screen the full size stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);

    using platform::ui::connectHandler;
    connectHandler(viewer_, &ReportViewer::objectClicked, this, "CRViewer1_Clicked",
                   [this](const QString &payload, const QString &) { CRViewer1_Clicked(payload); });
    connectHandler(viewer_, &ReportViewer::exportRequested, this, "CRViewer1_ExportButtonClicked", [this] {
        bool UseDefault = true;
        CRViewer1_ExportButtonClicked(UseDefault);
    });
    connectHandler(viewer_, &ReportViewer::printRequested, this, "CRViewer1_PrintButtonClicked", [this] {
        bool UseDefault = true;
        CRViewer1_PrintButtonClicked(UseDefault);
    });
}

frmCRView::~frmCRView()
{
    // Covers a window destroyed without passing through done(). After a normal close this second
    // call does nothing.
    Form_Unload();
}

ReportViewer *frmCRView::CRViewer1()
{
    if (!loaded_)
        Form_Load();
    return viewer_;
}

void frmCRView::showEvent(QShowEvent *event)
{
    if (!loaded_)
        platform::ui::runHandler(this, "Form_Load", [this] { Form_Load(); });
    QDialog::showEvent(event);
}

void frmCRView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmCRView::Form_Load()
{
    // Set before the work, so that an event arriving during the load cannot start a second one. It
    // also stays set when the report fails.
    loaded_ = true;
    setWindowTitle(PrpCaption);
    MousePointerSet(platform::ui::kPointerHourglass);
    viewer_->setPrinterName(platform::report::Printer::current().deviceName());
    // The orientation must be in the definition before setReport below hands it to the viewer.
    if (PrpReport && (PrpPaperOrient == 1 || PrpPaperOrient == 2))
        PrpReport->setOrientation(platform::report::Orientation(PrpPaperOrient));
    viewer_->setPrintButtonVisible(true);
    viewer_->setExportButtonVisible(true);
    // The failure is held back as text so that the pointer returns to normal before the modal
    // message opens.
    const QString failure = engineFailure([this] { viewer_->setReport(PrpReport, PrpRecSet); });
    MousePointerSet(platform::ui::kPointerDefault);
    if (!failure.isEmpty())
        ReportFailureShow(failure);
}

void frmCRView::Form_Resize()
{
    viewer_->move(0, 0);
    viewer_->resize(width(), height());
}

void frmCRView::Form_Unload()
{
    // A window that never loaded has not changed the report, and one already unloaded must not
    // touch it again, since both done() and the destructor come here.
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    // The definition belongs to the caller, so the objects left out for a print are brought back
    // before it is used elsewhere.
    ListReportObjectSuppress(false);
}

void frmCRView::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

bool frmCRView::isStudentList() const
{
    return PrpReport && PrpReport->name() == QLatin1String(kStudentListReport);
}

void frmCRView::ListReportObjectSuppress(bool flag)
{
    if (PrpReport)
        PrpReport->setScreenOnlyLeftOut(flag);
}

void frmCRView::ReportRefresh()
{
    const QString failure = engineFailure([this] { viewer_->refresh(); });
    if (!failure.isEmpty())
        ReportFailureShow(failure);
}

void frmCRView::ReportFailureShow(const QString &failure)
{
    platform::ui::messageBox(QStringLiteral("Η αναφορά δεν μπορεί να εμφανιστεί:\n") + failure,
                             platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
}

void frmCRView::CRViewer1_Clicked(const QString &text)
{
    if (!isStudentList() || text.isEmpty())
        return;
    QString separator = QStringLiteral("#");
    if (ListItemCount(text, separator) != 2)
        return;
    // A student's line carries the character with code 1, then "#", then the number. That
    // character followed by "#1234" opens student 1234; text with another first item or a
    // different count of items is ignored.
    if (ListItemGet(text, 1, separator) != QString(QChar(1)))
        return;
    const QString student = ListItemGet(text, 2, separator);
    // A line without a student number names no student: nothing to open.
    if (!TextIsDigits(student, false))
        return;
    ReportViewStudentOpen(student);
}

void frmCRView::CRViewer1_ExportButtonClicked(bool &UseDefault)
{
    UseDefault = false;
    frmT_ExportDialog dialog(this);
    dialog.PrpReportToExport = PrpReport;
    dialog.exec();
}

void frmCRView::CRViewer1_PrintButtonClicked(bool & /*UseDefault*/)
{
    // The print takes the pages that the viewer holds: lay them out again without the objects.
    if (!PrpReport || !PrpReport->hasScreenOnlyObjects())
        return;
    // The flag comes before the refresh because the new layout reads it; in the other order the
    // pages would still hold the objects.
    ListReportObjectSuppress(true);
    ReportRefresh();
}

void ReportOnSqlShow(platform::report::Report &report, const QString &caption, const BoundSql &sql, QWidget *parent,
                     bool groupTreeOff)
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(sql.sql, platform::db::RecordsetType::Snapshot, sql.params);
    {
        // The block sets the lifetimes: the view goes first, then the adapter it points to, and
        // only then are the records and the database closed. exec() returns when the operator
        // closes the window, so all of them stay alive while the report is on screen.
        const platform::report::RecordsetSource records(rs);
        frmCRView view(parent);
        view.PrpCaption = caption;
        view.PrpReport = &report;
        view.PrpRecSet = &records;
        if (groupTreeOff)
            view.GroupTreeOff();
        view.exec();
    }
    rs.close();
    db.close();
}

}  // namespace varto
