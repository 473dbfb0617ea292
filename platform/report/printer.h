#pragma once
// The printers of the computer and the program's current printer, as the language run time had
// them: a collection of installed printers and one printer object that every print statement and
// every report goes through. The installed printers come from CUPS through Qt; tests install a
// list of their own. A computer without printers still prints: its print jobs become PDF files.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace platform::report {

struct PrinterInfo {
    QString deviceName;  // the name the system knows the printer by; compared exactly
    QString driverName;
    QString port;
};

// A paper form of a printer's driver: its code (Windows paper codes for the standard sizes; the
// driver's own forms and custom sizes get codes from 257 up, in the order the driver lists them),
// its name and its size.
struct PaperForm {
    int code = 0;
    QString name;
    QSizeF sizeMm;
};

// The page of a printer as its printer object shows it. Width and height are twips, as the page
// lies in its orientation.
struct PageSettings {
    int orientation = 1;  // 1 portrait, 2 landscape
    int paperSize = 9;  // paper code; 256: a size given by width and height
    int width = 11906;
    int height = 16838;
};

constexpr int kPaperCustom = 256;

// The installed printers. The base class takes every page setting that it can express (a paper
// code the device lists, any width and height, either orientation); a driver that rounds or
// refuses settings overrides the setters.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;
    virtual QList<PrinterInfo> printers() const = 0;  // in the system's order
    virtual QString defaultPrinter() const = 0;  // "" when none
    // Whether the printer can be reached now.
    virtual bool isReady(const QString &deviceName) const = 0;
    virtual QList<PaperForm> paperForms(const QString &deviceName) const;
    // The page a printer starts with when it becomes the current printer.
    virtual PageSettings defaults(const QString &deviceName) const;
    // What the device holds after being asked for one setting.
    virtual PageSettings setOrientation(const QString &deviceName, PageSettings page, int orientation) const;
    virtual PageSettings setPaperSize(const QString &deviceName, PageSettings page, int code) const;
    virtual PageSettings setWidth(const QString &deviceName, PageSettings page, int twips) const;
    virtual PageSettings setHeight(const QString &deviceName, PageSettings page, int twips) const;
    // A printer for a job on the device; nullptr sends the job to a PDF file.
    virtual std::unique_ptr<QPrinter> open(const QString &deviceName) const;

    bool isInstalled(const QString &deviceName) const;
};

// Replaces the printer system (nullptr restores the real one); returns the previous one. The
// current printer becomes the new system's default printer.
PrinterSystem *setPrinterSystem(PrinterSystem *system);
PrinterSystem &printerSystem();

// The standard paper forms (the Windows paper codes that Qt knows), for devices without a list.
QList<PaperForm> standardPaperForms();

// Where print jobs go as PDF files when no printer is installed (default: the temporary folder).
void setPdfFolder(const QString &folder);
QString pdfFolder();

// The run time's printer object: page settings, the font of the print statements and the print
// statements themselves. Positions are twips from the top-left corner of the printable area.
class Printer {
public:
    explicit Printer(const QString &deviceName = QString());
    ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // The program's current printer, and the choice of another installed one (with that
    // printer's own starting settings). A name that is not installed leaves the current one.
    static Printer &current();
    static bool makeCurrent(const QString &deviceName);

    QString deviceName() const { return device_.deviceName; }
    QString driverName() const { return device_.driverName; }
    QString port() const { return device_.port; }

    const PageSettings &page() const { return page_; }
    int orientation() const { return page_.orientation; }
    void setOrientation(int orientation);
    int paperSize() const { return page_.paperSize; }
    void setPaperSize(int code);
    int width() const { return page_.width; }
    void setWidth(int twips);
    int height() const { return page_.height; }
    void setHeight(int twips);

    QString fontName() const { return fontName_; }
    void setFontName(const QString &name) { fontName_ = name; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double points) { fontSize_ = points; }
    bool fontBold() const { return fontBold_; }
    void setFontBold(bool b) { fontBold_ = b; }
    bool fontItalic() const { return fontItalic_; }
    void setFontItalic(bool b) { fontItalic_ = b; }
    bool fontUnderline() const { return fontUnderline_; }
    void setFontUnderline(bool b) { fontUnderline_ = b; }
    int colorMode() const { return colorMode_; }  // 1 monochrome, 2 colour
    void setColorMode(int mode) { colorMode_ = mode; }
    int copies() const { return copies_; }
    void setCopies(int n) { copies_ = n < 1 ? 1 : n; }

    // Print statements. A document starts with the first output and goes to the device at
    // endDoc; killDoc drops it.
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double twips) { x_ = twips; }
    void setCurrentY(double twips) { y_ = twips; }
    // Prints the text from the current position; every line break starts a new line at the
    // left edge; afterwards the position is at the start of the next line.
    void print(const QString &text);
    void paintPicture(const QImage &image, double x, double y, double width, double height);
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // The printable area in twips.
    double scaleWidth() const;
    double scaleHeight() const;
    void newPage();
    bool endDoc();
    void killDoc();
    bool isPrinting() const { return painter_ != nullptr; }
    // The PDF file of the last document when it went to a file.
    QString lastOutputFile() const { return lastFile_; }
    // A printer for a job of this printer's device and page, or a PDF printer writing to a new
    // file of the PDF folder named after the job when the device is not installed.
    std::unique_ptr<QPrinter> openJob(const QString &jobName, QString *pdfPath = nullptr) const;

private:
    bool begin();
    QFont printFont() const;

    PrinterInfo device_;
    PageSettings page_;
    QString fontName_ = QStringLiteral("DejaVu Sans");
    double fontSize_ = 10;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    int colorMode_ = 2;
    int copies_ = 1;
    double x_ = 0;
    double y_ = 0;
    std::unique_ptr<QPrinter> job_;
    std::unique_ptr<QPainter> painter_;
    QString jobFile_;
    QString lastFile_;
};

}  // namespace platform::report
