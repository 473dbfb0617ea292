/*
 * Drives printing through a replaceable printer system, which is the Qt-backed one unless another
 * has been installed. A printer object keeps page settings in twips, a font and a cursor; the
 * first text, picture or page break opens a job from them. The job goes to the device when it is
 * installed and opens, otherwise into a numbered PDF file, and the painter is scaled so that
 * drawing is in twips in both cases. Ending or killing the document drops the job and returns the
 * cursor to the top left, so the next output starts a new one.
 */
#include "platform/report/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cmath>

namespace platform::report {

namespace {

// A twip is a twentieth of a point, so 595.3 pt gives 11906.
int twipsOfPoints(double pt)
{
    return int(std::lround(pt * 20));
}

// Standard sizes keep their paper codes; the driver's own forms and custom sizes, which share one
// code, are numbered from 257 in the order the driver lists them.
QList<PaperForm> formsOf(const QList<QPageSize> &sizes)
{
    QList<PaperForm> out;
    int next = kPaperCustom + 1;
    for (const QPageSize &ps : sizes) {
        int code = ps.windowsId();
        // Sizes with codes 9, 256 and 256 come out as 9, 257 and 258. The assigned numbers depend
        // on the list order, so they hold only for the device whose list this is.
        if (code <= 0 || code == kPaperCustom)
            code = next++;
        out.append(PaperForm{code, ps.name(), ps.size(QPageSize::Millimeter)});
    }
    return out;
}

PageSettings pageOf(const QPageLayout &layout, const QList<PaperForm> &forms)
{
    PageSettings page;
    page.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    // The full rectangle already has the orientation applied, so a landscape page gets its long
    // side as the width.
    const QRectF full = layout.fullRect(QPageLayout::Point);
    page.width = twipsOfPoints(full.width());
    page.height = twipsOfPoints(full.height());
    page.paperSize = kPaperCustom;
    // The page size itself is not turned, which lets it be compared with the forms as they lie in
    // portrait.
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    for (const PaperForm &f : forms) {
        // Half a millimetre absorbs the rounding between units. The first form that fits wins, and
        // with none the page stays custom.
        if (std::fabs(f.sizeMm.width() - mm.width()) < 0.5 && std::fabs(f.sizeMm.height() - mm.height()) < 0.5) {
            page.paperSize = f.code;
            break;
        }
    }
    return page;
}

// The system over the printers Qt reports. Each query looks the device up by name again, and a
// name Qt does not know gives a null info, which each method answers with its own fallback.
class QtPrinterSystem final : public PrinterSystem {
public:
    QList<PrinterInfo> printers() const override
    {
        QList<PrinterInfo> out;
        const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
        for (const QPrinterInfo &i : infos)
            out.append(PrinterInfo{i.printerName(), i.makeAndModel(), QString()});
        return out;
    }
    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }
    bool isReady(const QString &deviceName) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        // Only the error state counts as not ready; a printer busy with another job is still
        // ready.
        return !info.isNull() && info.state() != QPrinter::Error;
    }
    QList<PaperForm> paperForms(const QString &deviceName) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        return info.isNull() ? QList<PaperForm>() : formsOf(info.supportedPageSizes());
    }
    PageSettings defaults(const QString &deviceName) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        if (info.isNull())
            return PrinterSystem::defaults(deviceName);
        QPrinter printer(info, QPrinter::HighResolution);
        return pageOf(printer.pageLayout(), formsOf(info.supportedPageSizes()));
    }
    // The caller owns the result. Null for an unknown device makes openJob turn to a PDF file.
    std::unique_ptr<QPrinter> open(const QString &deviceName) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

QtPrinterSystem &realSystem()
{
    static QtPrinterSystem system;
    return system;
}

// Not owned; null selects the real system.
PrinterSystem *g_system = nullptr;
std::unique_ptr<Printer> g_current;
QString g_pdfFolder;

// Makes a job name usable as a file name. Trimming comes after the replacement, so a trailing tab
// is kept as an underscore: " a/b" followed by a tab becomes "a_b_".
QString fileSafe(const QString &name)
{
    QString out;
    for (QChar c : name)
        out += QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32 ? QLatin1Char('_') : c;
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("Εκτύπωση") : out;
}

}  // namespace

QList<PaperForm> standardPaperForms()
{
    static const QList<PaperForm> forms = [] {
        QList<PaperForm> out;
        QList<int> seen;
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const QPageSize ps{QPageSize::PageSizeId(id)};
            const int code = ps.windowsId();
            // Page ids without a code of their own are left out, and where several ids share a
            // code the first one stands for it.
            if (code <= 0 || code == kPaperCustom || seen.contains(code))
                continue;
            seen.append(code);
            out.append(PaperForm{code, ps.name(), ps.size(QPageSize::Millimeter)});
        }
        return out;
    }();
    return forms;
}

QList<PaperForm> PrinterSystem::paperForms(const QString &) const
{
    return standardPaperForms();
}

PageSettings PrinterSystem::defaults(const QString &) const
{
    return PageSettings{};
}

// The sides are swapped only when the orientation changes, so repeating a call is harmless: 11906
// x 16838 set to 2 becomes 16838 x 11906 and stays so. Values other than 1 and 2 leave the page as
// it was.
PageSettings PrinterSystem::setOrientation(const QString &, PageSettings page, int orientation) const
{
    if (orientation != 1 && orientation != 2)
        return page;
    if (orientation != page.orientation)
        std::swap(page.width, page.height);
    page.orientation = orientation;
    return page;
}

// Looks the code up among the device's own forms through the virtual paperForms; a code not found
// there leaves the page unchanged.
PageSettings PrinterSystem::setPaperSize(const QString &deviceName, PageSettings page, int code) const
{
    const QList<PaperForm> forms = paperForms(deviceName);
    for (const PaperForm &f : forms) {
        if (f.code != code)
            continue;
        // Millimetres to twips, 1440 to the inch: 210 mm gives 11906 and 297 mm gives 16838.
        int w = int(std::lround(f.sizeMm.width() * 1440 / 25.4));
        int h = int(std::lround(f.sizeMm.height() * 1440 / 25.4));
        // A form is defined as it lies in portrait; landscape turns it.
        if (page.orientation == 2)
            std::swap(w, h);
        page.paperSize = code;
        page.width = w;
        page.height = h;
        return page;
    }
    return page;
}

// Zero and negative widths are ignored. A valid one makes the paper custom but keeps the height
// and the orientation.
PageSettings PrinterSystem::setWidth(const QString &, PageSettings page, int twips) const
{
    if (twips > 0) {
        page.width = twips;
        page.paperSize = kPaperCustom;
    }
    return page;
}

PageSettings PrinterSystem::setHeight(const QString &, PageSettings page, int twips) const
{
    if (twips > 0) {
        page.height = twips;
        page.paperSize = kPaperCustom;
    }
    return page;
}

std::unique_ptr<QPrinter> PrinterSystem::open(const QString &) const
{
    return nullptr;
}

bool PrinterSystem::isInstalled(const QString &deviceName) const
{
    const QList<PrinterInfo> list = printers();
    for (const PrinterInfo &p : list) {
        if (p.deviceName == deviceName)
            return true;
    }
    return false;
}

// The caller keeps ownership of both the new system and the returned one, which it can pass back
// later to restore it. The current printer is dropped because its device and page came from the
// previous system.
PrinterSystem *setPrinterSystem(PrinterSystem *system)
{
    PrinterSystem *previous = g_system;
    g_system = system;
    g_current.reset();
    return previous;
}

PrinterSystem &printerSystem()
{
    return g_system ? *g_system : realSystem();
}

void setPdfFolder(const QString &folder)
{
    g_pdfFolder = folder;
}

QString pdfFolder()
{
    return g_pdfFolder.isEmpty() ? QDir::tempPath() : g_pdfFolder;
}

// ---------------------------------------------------------------------------------------------

Printer::Printer(const QString &deviceName)
{
    // An unlisted name leaves the device empty, and openJob then writes to a PDF file.
    const QList<PrinterInfo> list = printerSystem().printers();
    for (const PrinterInfo &p : list) {
        if (p.deviceName == deviceName) {
            device_ = p;
            break;
        }
    }
    page_ = printerSystem().defaults(device_.deviceName);
}

Printer::~Printer()
{
    // A document left open goes out, as the run time sent it when the program ended.
    if (painter_ && QCoreApplication::instance()) {
        endDoc();
    } else if (painter_) {
        // The application is gone with a document still open: its devices cannot be closed
        // safely any more.
        (void)painter_.release();
        (void)job_.release();
    }
}

Printer &Printer::current()
{
    if (!g_current) {
        PrinterSystem &system = printerSystem();
        QString name = system.defaultPrinter();
        // The default name may be empty or missing from the list; the first listed printer then
        // takes its place, and with no printers the name stays empty.
        if (!system.isInstalled(name)) {
            const QList<PrinterInfo> list = system.printers();
            name = list.isEmpty() ? QString() : list.first().deviceName;
        }
        g_current = std::make_unique<Printer>(name);
    }
    return *g_current;
}

bool Printer::makeCurrent(const QString &deviceName)
{
    // Checked first, so an unknown name leaves the current printer and its open document
    // untouched.
    if (!printerSystem().isInstalled(deviceName))
        return false;
    if (g_current && g_current->isPrinting())
        g_current->endDoc();
    // The old object is destroyed here, and references obtained earlier from current() end with
    // it.
    g_current = std::make_unique<Printer>(deviceName);
    return true;
}

// Like the other page setters, this changes only the stored settings. They are read when a job
// opens, so a document already open keeps its page.
void Printer::setOrientation(int orientation)
{
    page_ = printerSystem().setOrientation(device_.deviceName, page_, orientation);
}

void Printer::setPaperSize(int code)
{
    page_ = printerSystem().setPaperSize(device_.deviceName, page_, code);
}

void Printer::setWidth(int twips)
{
    page_ = printerSystem().setWidth(device_.deviceName, page_, twips);
}

void Printer::setHeight(int twips)
{
    page_ = printerSystem().setHeight(device_.deviceName, page_, twips);
}

QFont Printer::printFont() const
{
    QFont f(fontName_);
    // The painter works in twips, so a pixel of the font is one twip: 10 pt gives 200. Qt does not
    // accept a pixel size of zero, hence the lower bound.
    f.setPixelSize(std::max(1, int(std::lround(fontSize_ * 20))));
    f.setBold(fontBold_);
    f.setItalic(fontItalic_);
    f.setUnderline(fontUnderline_);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

std::unique_ptr<QPrinter> Printer::openJob(const QString &jobName, QString *pdfPath) const
{
    std::unique_ptr<QPrinter> job;
    if (!device_.deviceName.isEmpty() && printerSystem().isInstalled(device_.deviceName))
        job = printerSystem().open(device_.deviceName);
    // The page as the printer object holds it, given in portrait terms.
    QSizeF portrait(page_.width / 20.0, page_.height / 20.0);
    // The stored sides are as the page lies, while the layout turns the size by itself. Without
    // turning it back, landscape would be applied twice: 841.9 x 595.3 pt has to go in as 595.3 x
    // 841.9.
    if (page_.orientation == 2)
        portrait.transpose();
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const QPageLayout::Orientation orientation =
        page_.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (job) {
        job->setPageSize(size);
        job->setPageOrientation(orientation);
    } else {
        job = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->setOutputFormat(QPrinter::PdfFormat);
        const QString stem = QDir(pdfFolder()).filePath(fileSafe(jobName));
        QString path;
        // Takes the first free number, so earlier output is kept: after "name 000001.pdf" comes
        // "name 000002.pdf".
        for (int n = 1; n < 1000000; ++n) {
            path = stem + QStringLiteral(" %1.pdf").arg(n, 6, 10, QLatin1Char('0'));
            if (!QFile::exists(path))
                break;
        }
        job->setOutputFileName(path);
        job->setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0)));
        // Set only for PDF output, so an empty path tells a device job apart.
        if (pdfPath)
            *pdfPath = path;
    }
    job->setDocName(jobName);
    job->setCopyCount(copies_);
    job->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
    return job;
}

// Opens the document on first use and does nothing while one is open. After a failure neither
// painter nor job is kept, so the next call tries afresh.
bool Printer::begin()
{
    if (painter_)
        return true;
    jobFile_.clear();
    job_ = openJob(QCoreApplication::applicationName(), &jobFile_);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(job_.get())) {
        painter_.reset();
        job_.reset();
        return false;
    }
    // Maps 1440 units to an inch of device dots; at 1200 dpi the factor is 0.833.
    painter_->scale(job_->logicalDpiX() / 1440.0, job_->logicalDpiY() / 1440.0);
    return true;
}

void Printer::print(const QString &text)
{
    if (!begin())
        return;
    const QFont font = printFont();
    const QFontMetricsF fm(font);
    painter_->setFont(font);
    painter_->setPen(Qt::black);
    QString t = text;
    // Pairs go first, or each would count as two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The cursor marks the top of the line, but drawText wants the baseline, hence the ascent.
        // Empty lines draw nothing yet still move down, and long lines are not wrapped.
        if (!line.isEmpty())
            painter_->drawText(QPointF(x_, y_ + fm.ascent()), line);
        y_ += fm.lineSpacing();
        x_ = 0;
    }
}

void Printer::paintPicture(const QImage &image, double x, double y, double width, double height)
{
    if (image.isNull() || !begin())
        return;
    painter_->drawImage(QRectF(x, y, width, height), image);
}

// The width of the widest line, in twips, measured with the font that print uses and without
// opening a job.
double Printer::textWidth(const QString &text) const
{
    const QFontMetricsF fm(printFont());
    double w = 0;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

double Printer::textHeight(const QString &text) const
{
    const QFontMetricsF fm(printFont());
    // Splitting empty text still yields one piece, so it is one line high, matching how far print
    // moves down.
    const int lines = int(text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).size());
    return fm.lineSpacing() * std::max(1, lines);
}

// With a job open this is the width of the printable area, margins excluded; before that it is the
// full width of the stored page.
double Printer::scaleWidth() const
{
    if (job_)
        return job_->pageLayout().paintRect(QPageLayout::Point).width() * 20;
    return page_.width;
}

double Printer::scaleHeight() const
{
    if (job_)
        return job_->pageLayout().paintRect(QPageLayout::Point).height() * 20;
    return page_.height;
}

// Called with no document open, this opens one first, so its first page stays blank.
void Printer::newPage()
{
    if (!begin())
        return;
    job_->newPage();
    x_ = 0;
    y_ = 0;
}

bool Printer::endDoc()
{
    bool ok = true;
    if (painter_) {
        // The painter has to finish while its job still exists, so it is ended and released before
        // the job. With no document open the result is true.
        ok = painter_->end();
        lastFile_ = jobFile_;
    }
    painter_.reset();
    job_.reset();
    x_ = 0;
    y_ = 0;
    return ok;
}

void Printer::killDoc()
{
    if (painter_) {
        // The job is aborted before the painter ends, since ending would complete it. A partial
        // PDF is then deleted, and the last file name keeps its earlier value.
        job_->abort();
        painter_->end();
        if (!jobFile_.isEmpty())
            QFile::remove(jobFile_);
    }
    painter_.reset();
    job_.reset();
    x_ = 0;
    y_ = 0;
}

}  // namespace platform::report
