/*
 * Shows one page of a laid-out document inside a scroll area and turns mouse positions back into
 * document coordinates. ReportViewer holds the state (document, 1-based page number, zoom), and
 * PageView reads it straight from the viewer at each paint and mouse event, so it has no copy to
 * keep in step. A change follows a fixed order: set the fields, resize or repaint the view, call
 * updateControls, then emit pageChanged if the page or document changed. Reports are laid out here
 * by refresh, while setDocument takes finished pages.
 */
#include "platform/report/viewer.h"

#include "platform/report/layout.h"
#include "platform/report/printer.h"
#include "platform/report/render.h"
#include "platform/ui/prompts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace platform::report {

namespace {
constexpr int kPageMargin = 12;  // pixels of grey around the page
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
}  // namespace

// The page itself: drawn at the viewer's zoom, answering clicks on clickable objects.
class PageView final : public QWidget {
public:
    explicit PageView(ReportViewer *viewer) : QWidget(nullptr), viewer_(viewer)
    {
        setObjectName(QStringLiteral("pageView"));
        // Without tracking, move events come only while a button is held, and the hand cursor
        // would not appear on hovering.
        setMouseTracking(true);
        setAutoFillBackground(false);
    }

    // Pixels per twip. With 1440 twips to the inch, a 96 dpi screen at zoom 1.5 gives 1.5 * 96 /
    // 1440 = 0.1.
    double scale() const { return viewer_->zoom_ * logicalDpiX() / double(kTwipsPerInch); }

    // Rounds up, so a fraction of a pixel at the right or bottom edge still gets a whole one.
    // Without a document the page is 0 by 0.
    QSize pagePixels() const
    {
        const auto &doc = viewer_->doc_;
        if (!doc)
            return QSize(0, 0);
        return QSize(int(std::ceil(doc->pageSize.width() * scale())), int(std::ceil(doc->pageSize.height() * scale())));
    }

    // Must run after each change of document or zoom, since the scroll area takes its range from
    // this fixed size. The explicit update is needed because a new document with the same page
    // size leaves the widget's size alone, and that alone would not repaint it.
    void updateSize()
    {
        const QSize page = pagePixels();
        setFixedSize(page.width() + 2 * kPageMargin, page.height() + 2 * kPageMargin);
        update();
    }

    // Widget pixels to page twips. At scale 0.1, pixel 22 is 10 pixels into the page and gives 100
    // twips. Floor keeps points in the left and top margins negative: pixel 11 gives -10.
    QPoint toTwips(const QPoint &p) const
    {
        const double s = scale();
        return QPoint(int(std::floor((p.x() - kPageMargin) / s)), int(std::floor((p.y() - kPageMargin) / s)));
    }

    // The way back from toTwips, rounded to the nearest pixel: 150 twips at scale 0.1 is 12 + 15 =
    // 27. Because of the rounding, a trip there and back can differ by part of a pixel.
    QPoint fromTwips(const QPoint &t) const
    {
        const double s = scale();
        return QPoint(kPageMargin + int(std::lround(t.x() * s)), kPageMargin + int(std::lround(t.y() * s)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const auto &doc = viewer_->doc_;
        if (!doc || viewer_->page_ < 1)
            return;
        // The shadow and the white sheet are drawn in widget pixels, so they come before the
        // painter is transformed. The shadow goes first, as the sheet must cover all of it but the
        // 3 pixel offset.
        const QRect page(QPoint(kPageMargin, kPageMargin), pagePixels());
        p.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(page, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The translation precedes the scaling because the margin is in pixels and must not grow
        // with the zoom. From here on the painter works in twips, and so does the clip, which
        // stops items from drawing beyond the sheet.
        p.translate(kPageMargin, kPageMargin);
        p.scale(scale(), scale());
        p.setClipRect(QRect(QPoint(0, 0), doc->pageSize));
        paintPage(p, *doc, viewer_->page_);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            viewer_->pageClicked(toTwips(e->position().toPoint()));
        QWidget::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        const auto &doc = viewer_->doc_;
        const bool over = doc && doc->clickableAt(viewer_->page_, toTwips(e->position().toPoint()));
        setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(e);
    }

private:
    ReportViewer *viewer_;
};

namespace {

// The parent owns the button; the caller still has to put it in a layout and connect it.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportViewer"));
    btnFirst_ =
        toolButton(this, QStringLiteral("btnFirst"), QStringLiteral("|◀"), QStringLiteral("Πρώτη σελίδα (Ctrl+Home)"));
    btnPrevious_ = toolButton(this, QStringLiteral("btnPrevious"), QStringLiteral("◀"),
                              QStringLiteral("Προηγούμενη σελίδα (PgUp)"));
    btnNext_ =
        toolButton(this, QStringLiteral("btnNext"), QStringLiteral("▶"), QStringLiteral("Επόμενη σελίδα (PgDn)"));
    btnLast_ = toolButton(this, QStringLiteral("btnLast"), QStringLiteral("▶|"),
                          QStringLiteral("Τελευταία σελίδα (Ctrl+End)"));
    btnPrint_ =
        toolButton(this, QStringLiteral("btnPrint"), QStringLiteral("Εκτύπωση"), QStringLiteral("Εκτύπωση (Ctrl+P)"));
    btnExport_ =
        toolButton(this, QStringLiteral("btnExport"), QStringLiteral("Εξαγωγή"), QStringLiteral("Εξαγωγή σε αρχείο"));
    lblPage_ = new QLabel(this);
    lblPage_->setObjectName(QStringLiteral("lblPage"));
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    // Rows 0 to 5 follow the order of kZooms, and updateControls selects a row by that index, so
    // nothing may be inserted before them. The item data holds the factor; the negative values of
    // the two rows after them mark the fit choices that zoomChosen works out.
    for (double z : kZooms)
        cmbZoom_->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    cmbZoom_->addItem(QStringLiteral("Πλάτος σελίδας"), -1.0);
    cmbZoom_->addItem(QStringLiteral("Ολόκληρη σελίδα"), -2.0);
    // Row 2 is 1.0, the same as the initial zoom_.
    cmbZoom_->setCurrentIndex(2);
    cmbZoom_->setToolTip(QStringLiteral("Μεγέθυνση (Ctrl++ / Ctrl+-)"));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(btnPrint_);
    bar->addWidget(btnExport_);
    bar->addSpacing(12);
    bar->addWidget(btnFirst_);
    bar->addWidget(btnPrevious_);
    bar->addWidget(lblPage_);
    bar->addWidget(btnNext_);
    bar->addWidget(btnLast_);
    bar->addSpacing(12);
    bar->addWidget(cmbZoom_);
    bar->addStretch(1);

    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollPages"));
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(btnFirst_, &QToolButton::clicked, this, &ReportViewer::firstPage);
    connect(btnPrevious_, &QToolButton::clicked, this, &ReportViewer::previousPage);
    connect(btnNext_, &QToolButton::clicked, this, &ReportViewer::nextPage);
    connect(btnLast_, &QToolButton::clicked, this, &ReportViewer::lastPage);
    connect(btnPrint_, &QToolButton::clicked, this, &ReportViewer::print);
    connect(btnExport_, &QToolButton::clicked, this, &ReportViewer::exportRequested);
    // The activated signal comes only from the user's choice, so the setCurrentIndex in
    // updateControls does not lead back into setZoom.
    connect(cmbZoom_, &QComboBox::activated, this, [this](int index) { zoomChosen(index); });

    auto shortcut = [this](const QKeySequence &keys, void (ReportViewer::*slot)()) {
        auto *a = new QAction(this);
        a->setShortcut(keys);
        // Limits the keys to when the focus is in the viewer or one of its children, so Page Down
        // elsewhere in the same window is left alone.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), &ReportViewer::nextPage);
    shortcut(QKeySequence(Qt::Key_PageUp), &ReportViewer::previousPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportViewer::firstPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), &ReportViewer::lastPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), &ReportViewer::zoomIn);
    // On many keyboards plus is Shift and the equals key, so Ctrl with the unshifted key zooms in
    // too.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ReportViewer::zoomIn);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), &ReportViewer::zoomOut);
    shortcut(QKeySequence(QKeySequence::Print), &ReportViewer::print);

    setFocusPolicy(Qt::StrongFocus);
    // Has to come last: it touches the buttons, the label and the zoom list, which have no value
    // until created above.
    updateControls();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report *report, const RecordSource *source)
{
    report_ = report;
    source_ = source;
    // Page 0 makes refresh clamp up to 1, so a new report does not open at the page number of the
    // one before.
    page_ = 0;
    refresh();
}

void ReportViewer::setDocument(std::shared_ptr<const Document> document)
{
    // With report_ cleared, a later refresh returns at once and cannot replace this document. A
    // null or empty document gives page 0.
    report_ = nullptr;
    source_ = nullptr;
    doc_ = std::move(document);
    page_ = doc_ && doc_->pageCount() > 0 ? 1 : 0;
    view_->updateSize();
    updateControls();
    emit pageChanged(page_);
}

void ReportViewer::refresh()
{
    if (!report_)
        return;
    const int keep = page_;
    doc_ = layoutReport(*report_, source_);
    // With 4 pages after the new layout, page 7 becomes 4 and page 0 becomes 1. The signal below
    // is sent even when the number stays the same, as the contents may differ.
    page_ = doc_->pageCount() == 0 ? 0 : std::clamp(keep, 1, doc_->pageCount());
    view_->updateSize();
    updateControls();
    emit pageChanged(page_);
}

int ReportViewer::pageCount() const
{
    return doc_ ? doc_->pageCount() : 0;
}

// Page numbers out of range are clamped, which lets previousPage and nextPage pass page_ - 1 or
// page_ + 1 unchecked: on page 1, a request for 0 becomes 1 and ends without a signal. The test
// for no pages must stay ahead of the clamp, since std::clamp needs its low bound not above its
// high one.
void ReportViewer::showPage(int page)
{
    if (!doc_ || doc_->pageCount() == 0)
        return;
    page = std::clamp(page, 1, doc_->pageCount());
    if (page == page_)
        return;
    page_ = page;
    scroll_->verticalScrollBar()->setValue(0);
    view_->update();
    updateControls();
    emit pageChanged(page_);
}

void ReportViewer::firstPage()
{
    showPage(1);
}
void ReportViewer::previousPage()
{
    showPage(page_ - 1);
}
void ReportViewer::nextPage()
{
    showPage(page_ + 1);
}
void ReportViewer::lastPage()
{
    showPage(pageCount());
}

// The lower bound also catches fit results of zero or below, from a visible area no larger than
// the margins, and keeps the scale that toTwips divides by above zero.
void ReportViewer::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    view_->updateSize();
    updateControls();
}

// Moves to the next larger step, also from a zoom between steps: 1.1 goes to 1.25. The tolerance
// keeps a zoom equal to a step from finding itself. At 2.0 or more nothing happens.
void ReportViewer::zoomIn()
{
    for (double z : kZooms) {
        if (z > zoom_ + 1e-6) {
            setZoom(z);
            return;
        }
    }
}

// Searches from the largest step down, so the first hit is the nearest smaller one: 1.1 goes to
// 1.0. At 0.5 or less nothing happens.
void ReportViewer::zoomOut()
{
    for (int i = int(std::size(kZooms)) - 1; i >= 0; --i) {
        if (kZooms[i] < zoom_ - 1e-6) {
            setZoom(kZooms[i]);
            return;
        }
    }
}

void ReportViewer::zoomChosen(int index)
{
    const double value = cmbZoom_->itemData(index).toDouble();
    // Positive data is a plain factor and needs no document; a fit choice without one is dropped.
    if (value > 0 || !doc_) {
        if (value > 0)
            setZoom(value);
        return;
    }
    // Fit the page to the visible area: its width, or the whole page.
    const QSize area = scroll_->viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    // Works out the zoom at which the page fills the area. At 96 dpi a page 12000 twips wide takes
    // 800 pixels at zoom 1, so a viewport of 824 pixels, less 24 of margins, gives 1.0. The fit is
    // taken once, from the present viewport size.
    const double dpi = view_->logicalDpiX() / double(kTwipsPerInch);
    const double byWidth = area.width() / (doc_->pageSize.width() * dpi);
    const double byHeight = area.height() / (doc_->pageSize.height() * dpi);
    // The limit of -1.5 tells the whole page (-2) from the page width (-1).
    setZoom(value < -1.5 ? std::min(byWidth, byHeight) : byWidth);
}

void ReportViewer::setExportButtonVisible(bool visible)
{
    btnExport_->setVisible(visible);
}

void ReportViewer::setPrintButtonVisible(bool visible)
{
    btnPrint_->setVisible(visible);
}

QWidget *ReportViewer::pageArea() const
{
    return view_;
}

QPoint ReportViewer::pointOfTwips(const QPoint &twips) const
{
    return view_->fromTwips(twips);
}

void ReportViewer::pageClicked(const QPoint &twips)
{
    if (!doc_)
        return;
    if (const PageItem *item = doc_->clickableAt(page_, twips))
        emit objectClicked(item->payload, doc_->objectName(*item));
}

void ReportViewer::updateControls()
{
    const int count = pageCount();
    lblPage_->setText(count == 0 ? QStringLiteral("Καμία σελίδα")
                                 : QStringLiteral("Σελίδα %1 από %2").arg(page_).arg(count));
    btnFirst_->setEnabled(page_ > 1);
    btnPrevious_->setEnabled(page_ > 1);
    btnNext_->setEnabled(page_ < count);
    btnLast_->setEnabled(page_ < count);
    btnPrint_->setEnabled(count > 0);
    btnExport_->setEnabled(count > 0);
    // A zoom outside the table, such as a fit of 0.83, matches no row and leaves the selection as
    // it is, which keeps the chosen fit entry showing.
    for (int i = 0; i < int(std::size(kZooms)); ++i) {
        if (std::fabs(kZooms[i] - zoom_) < 1e-6) {
            cmbZoom_->setCurrentIndex(i);
            return;
        }
    }
}

void ReportViewer::print()
{
    if (!doc_ || doc_->pageCount() == 0)
        return;
    emit printRequested();
    // Tested again because receivers of printRequested may have replaced the document with an
    // empty one or none.
    if (!doc_ || doc_->pageCount() == 0)
        return;
    const QString jobName = doc_->title.isEmpty() ? doc_->name : doc_->title;
    if (printerSystem().printers().isEmpty()) {
        // No printer on this computer: the report goes to a PDF file the operator names.
        QString path = platform::ui::saveFileName(QStringLiteral("Αποθήκευση εκτύπωσης σε αρχείο PDF"), pdfFolder(),
                                                  QStringLiteral("Αρχεία PDF (*.pdf)"));
        if (path.isEmpty())
            return;
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        if (!writePdf(*doc_, path))
            platform::ui::messageBox(QStringLiteral("Δεν ήταν δυνατή η εγγραφή του αρχείου %1").arg(path),
                                     platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
        return;
    }
    // A chosen printer that is not installed gives way to the system's default.
    const Printer printer(printerSystem().isInstalled(printerName_) ? printerName_ : printerSystem().defaultPrinter());
    std::unique_ptr<QPrinter> job = printer.openJob(jobName);
    // The dialog writes the operator's choices into the job itself, which is why the range and the
    // printer name are read from the job afterwards.
    QPrintDialog dialog(job.get(), this);
    dialog.setMinMax(1, doc_->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The pair 1 and 0 reaches printDocument unchanged unless the operator chose a page range or
    // the current page.
    int from = 1;
    int to = 0;
    if (job->printRange() == QPrinter::PageRange) {
        from = job->fromPage();
        to = job->toPage();
    } else if (job->printRange() == QPrinter::CurrentPage) {
        from = to = page_;
    }
    if (!printDocument(*doc_, *job, from, to))
        platform::ui::messageBox(QStringLiteral("Η εκτύπωση δεν ήταν δυνατή στον εκτυπωτή %1").arg(job->printerName()),
                                 platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
}

}  // namespace platform::report
