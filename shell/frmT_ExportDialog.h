#pragma once
// The export dialog of the report viewer: the operator picks a format, the report is written to
// a new numbered file of the scrap folder named after the viewer's caption, and the file is
// handed to the desktop to open. The viewer alone opens it, with itself as owner:
//
//     frmT_ExportDialog dialog(viewer);
//     dialog.PrpReportToExport = viewer->PrpReport;
//     dialog.exec();

#include "platform/report/report.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace varto {

class frmCRView;

// The rows of the export list, in their order: the list's text (the file extension is the part
// after its ".") and the export format (platform::report::crEFT...).
struct ReportExportType {
    QString text;
    int formatCode;
};
const QList<ReportExportType> &ReportExportTypes();

// The folder that exports go to: the working state's scrap folder ("" before a data folder is
// chosen, and exports then fail with a message).
QString ReportScrapFolder();

class frmT_ExportDialog : public QDialog {
public:
    explicit frmT_ExportDialog(frmCRView *viewer);
    ~frmT_ExportDialog() override;

    platform::report::Report *PrpReportToExport = nullptr;

    QLabel *Image1;  // the background; pressing on it drags the window
    QLabel *Label1;
    QListWidget *lstExportTypes;
    QList<QPushButton *> cmdOkCancel;  // 0 export, 1 cancel (the default button)
    QToolButton *imgClose;

    void Form_Load();
    void cmdOkCancel_Click(int Index);
    void imgClose_Click();
    // Writes the report in the chosen format and opens the file; the path written, or "" when
    // nothing was written.
    QString ReportExportRun();

protected:
    void showEvent(QShowEvent *event) override;

private:
    frmCRView *viewer_;
    bool loaded_ = false;
};

}  // namespace varto
