#pragma once
// The report viewer: one page at a time with zoom, page moves, printing, an export button whose
// work the caller does, and clicks on the report's clickable objects.

#include "platform/report/document.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace platform::report {

class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Lays the report out over the records and shows the first page. Report and source stay the
    // caller's and must live as long as the viewer shows them.
    void setReport(Report *report, const RecordSource *source);
    // Shows a document laid out elsewhere (no report: refresh does nothing).
    void setDocument(std::shared_ptr<const Document> document);
    // Lays the report out again, after the caller changed it; stays on the same page if it still
    // exists.
    void refresh();

    Report *report() const { return report_; }
    const RecordSource *source() const { return source_; }
    std::shared_ptr<const Document> document() const { return doc_; }

    int currentPage() const { return page_; }  // 1-based; 0 when there is nothing to show
    int pageCount() const;
    void showPage(int page);
    double zoom() const { return zoom_; }  // 1 = the page at its real size
    void setZoom(double zoom);

    // The printer that print jobs go to (the program's current printer); "" the system's default.
    void setPrinterName(const QString &name) { printerName_ = name; }
    QString printerName() const { return printerName_; }

    void setExportButtonVisible(bool visible);
    void setPrintButtonVisible(bool visible);

    // The page area and the position in it of a point of the current page (twips), for moving
    // the view and for tests.
    QWidget *pageArea() const;
    QPoint pointOfTwips(const QPoint &twips) const;

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    // Prints on the viewer's printer; with no printer installed the operator names a PDF file.
    void print();

signals:
    void exportRequested();
    // Sent before a print starts: a receiver may change the report and refresh, and the print
    // takes the refreshed pages.
    void printRequested();
    void objectClicked(const QString &payload, const QString &objectName);
    void pageChanged(int page);

private:
    friend class PageView;
    void pageClicked(const QPoint &twips);
    void updateControls();
    void zoomChosen(int index);

    Report *report_ = nullptr;
    const RecordSource *source_ = nullptr;
    std::shared_ptr<const Document> doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    QString printerName_;
    QToolButton *btnFirst_;
    QToolButton *btnPrevious_;
    QToolButton *btnNext_;
    QToolButton *btnLast_;
    QToolButton *btnPrint_;
    QToolButton *btnExport_;
    QComboBox *cmbZoom_;
    QLabel *lblPage_;
    QScrollArea *scroll_;
    PageView *view_;
};

}  // namespace platform::report
