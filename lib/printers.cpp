/*
 * Finds installed printers by device name and sets up whichever printer is current. The lookups
 * compare names exactly, letter case included, and mostly fall back to the current printer or a
 * plain code when nothing fits. The page and font functions write to the shared current printer,
 * so their effect outlasts the call. Two values live on between calls: the settings kept for a
 * later restore, which need a saving call first, and the last page set-up answer.
 */
#include "lib/printers.h"

#include <QComboBox>
#include <cmath>

namespace varto {

using platform::report::Printer;
using platform::report::PrinterInfo;
using platform::report::printerSystem;

namespace {

// Filled by position in PrinterSettingsKeep, so the field order must match the list there;
// swapping two of the int fields would compile and restore wrong values.
struct KeptSettings {
    QString fontName;
    double fontSize = 0;
    int height = 0;
    int width = 0;
    int orientation = 0;
    int paperSize = 0;
    int colorMode = 0;
    bool fontUnderline = false;
};

// One slot, not a stack: a second save overwrites the first. Restoring does not empty it, so the
// same settings can be written back again.
std::optional<KeptSettings> g_kept;
QString g_pageSetText;

// Whole numbers of the run time: halfway to the even neighbour.
int roundHalfEven(double v)
{
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

}  // namespace

// deviceName is only read, so after a result of 2 or 3 it can still name a printer other than the
// one shown.
short PrintersFillCombo(QString &deviceName, QComboBox *combo)
{
    const QList<PrinterInfo> printers = printerSystem().printers();
    if (printers.isEmpty())
        return 0;
    for (const PrinterInfo &p : printers)
        combo->addItem(p.deviceName);
    auto show = [combo](const QString &name) {
        combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    for (const PrinterInfo &p : printers) {
        if (p.deviceName == deviceName) {
            show(deviceName);
            return 1;
        }
    }
    const QString current = Printer::current().deviceName();
    for (const PrinterInfo &p : printers) {
        if (p.deviceName == current) {
            show(current);
            return 2;
        }
    }
    // Reached when the current printer is not in the list either. Items already in the box come
    // first, so index 0 may be one of those.
    combo->setCurrentIndex(0);
    return 3;
}

void PrinterSettingsKeep(bool save)
{
    Printer &p = Printer::current();
    if (save) {
        g_kept = KeptSettings{p.fontName(),    p.fontSize(),  p.height(),    p.width(),
                              p.orientation(), p.paperSize(), p.colorMode(), p.fontUnderline()};
        return;
    }
    // Nothing kept yet: there is nothing to write back.
    if (!g_kept)
        return;
    const KeptSettings &k = *g_kept;
    p.setFontName(k.fontName);
    p.setFontSize(k.fontSize);
    p.setOrientation(k.orientation);
    p.setHeight(k.height);
    p.setWidth(k.width);
    p.setPaperSize(k.paperSize);
    p.setColorMode(k.colorMode);
    p.setFontUnderline(k.fontUnderline);
}

bool PrinterIsReady(const PrinterInfo &printer)
{
    return !printer.deviceName.isEmpty() && printerSystem().isReady(printer.deviceName);
}

QString PrinterNameResolve(QString &storedName, QString &marker)
{
    const QList<PrinterInfo> printers = printerSystem().printers();
    for (const PrinterInfo &p : printers) {
        if (p.deviceName == storedName && PrinterIsReady(p))
            return storedName;
    }
    // With "Laser#7" stored and "#" as the marker, the stem is "Laser", which finds a ready
    // "Laser#9". A marker at position 0 leaves an empty stem, which fits the first ready printer.
    const int at = storedName.indexOf(marker);
    if (at >= 0) {
        const QString stem = storedName.left(at);
        for (const PrinterInfo &p : printers) {
            if (p.deviceName.startsWith(stem) && PrinterIsReady(p))
                return p.deviceName;
        }
    }
    // Readiness is not asked of this last choice.
    return Printer::current().deviceName();
}

QString PrinterSetByName(const Variant &deviceName)
{
    const QString previous = Printer::current().deviceName();
    Printer::makeCurrent(deviceName.toString());
    return previous;
}

QString PrinterPageSet(const std::optional<Variant> &paperSize, const std::optional<Variant> &width,
                       const std::optional<Variant> &height, const std::optional<Variant> &orientation)
{
    if (!paperSize && !width && !height && !orientation)
        return g_pageSetText;
    g_pageSetText.clear();
    Printer &p = Printer::current();
    if (orientation) {
        // Each setting is written and then read back, since the difference is what shows a
        // refusal.
        const int o = int(orientation->toInt());
        p.setOrientation(o);
        if (p.orientation() != o)
            g_pageSetText += QStringLiteral("Προσανατολισμός ");
    }
    // Drivers round sizes to their own steps; one percent off still counts as taken.
    auto setLength = [&p](const Variant &mm, bool isWidth, const QString &word) {
        // 210 mm gives 11904 twips, so a width read back up to 119 twips away counts as taken.
        const int twips = roundHalfEven(mm.toDouble() * double(kTwipsPerMmSingle));
        for (int i = 0; i < 2; ++i) {
            if (isWidth)
                p.setWidth(twips);
            else
                p.setHeight(twips);
        }
        const int got = isWidth ? p.width() : p.height();
        if (std::fabs(double(got - twips)) > twips / 100.0)
            g_pageSetText += word;
    };
    if (width)
        setLength(*width, true, QStringLiteral("Πλάτος "));
    if (height)
        setLength(*height, false, QStringLiteral("Ύψος "));
    // Set after the lengths were read back, so the answer does not show what a new paper size does
    // to them.
    if (paperSize) {
        const int code = int(paperSize->toInt());
        p.setPaperSize(code);
        if (p.paperSize() != code)
            g_pageSetText += QStringLiteral("Μέγεθος σελίδας ");
    }
    return g_pageSetText;
}

short PrinterPaperCodeByName(QString &deviceName, QString &paperName)
{
    if (!printerSystem().isInstalled(deviceName))
        return -1;
    const QList<platform::report::PaperForm> forms = printerSystem().paperForms(deviceName);
    for (const auto &f : forms) {
        // Only the form's name is cut, so paperName must itself hold no more than 64 characters to
        // match.
        if (f.name.left(64) == paperName)
            return short(f.code);
    }
    return -1;
}

}  // namespace varto
