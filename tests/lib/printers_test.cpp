// The printer procedures over a list of printers set up by each test: no real printer is needed.
#include "lib/printers.h"
#include "support/fake_printers.h"

#include "platform/report/report.h"

#include <QComboBox>
#include <QSet>
#include <gtest/gtest.h>

using namespace varto;
using platform::report::PageSettings;
using platform::report::PaperForm;
using platform::report::Printer;
using platform::report::PrinterInfo;
using platform::report::PrinterSystem;
using testsupport::FakePrinters;

namespace {

// Lets Greek names be compared with plain literals and printed readably when a check fails.
std::string s(const QString &t)
{
    return t.toStdString();
}

// The answer tells how the shown item was chosen: 0 for no printers, 1 for the wanted printer, 2
// for the current printer in its place, 3 when neither is in the list.
TEST(Printers, FillComboAnswersWhatItShows)
{
    {
        // The inner block ends the empty printer list before the next one is set up.
        FakePrinters none({});
        QComboBox combo;
        combo.addItem(QStringLiteral("υπάρχον"));
        QString name = QStringLiteral("HP");
        // With no printers the box is left alone, so the item the caller added is still its only
        // one.
        EXPECT_EQ(PrintersFillCombo(name, &combo), 0);
        EXPECT_EQ(combo.count(), 1);
    }
    // The second argument names the current printer, which the cases below fall back on.
    FakePrinters fake({QStringLiteral("HP"), QStringLiteral("Epson"), QStringLiteral("Κάρτες")},
                      QStringLiteral("Epson"));
    const struct {
        const char *wanted;
        short result;
        const char *shown;
    } cases[] = {
        {"Κάρτες", 1, "Κάρτες"},
        {"κάρτες", 2, "Epson"},  // names are compared exactly: the current printer is shown
        {"", 2, "Epson"},
    };
    for (const auto &c : cases) {
        QComboBox combo;
        QString name = QString::fromUtf8(c.wanted);
        EXPECT_EQ(PrintersFillCombo(name, &combo), c.result) << c.wanted;
        EXPECT_EQ(s(combo.currentText()), c.shown) << c.wanted;
        EXPECT_EQ(combo.count(), 3);
    }
    // The current printer is gone from the list: the box shows its first item, which may be one
    // the caller put there.
    fake.names_.removeAll(QStringLiteral("Epson"));
    QComboBox combo;
    // Two printers are left after the removal, so this item plus those two make the count of 3,
    // and index 0 is the caller's own item.
    combo.addItem(QStringLiteral("(προεπιλογή)"));
    QString name = QStringLiteral("Άλλος");
    EXPECT_EQ(PrintersFillCombo(name, &combo), 3);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.count(), 3);
}

TEST(Printers, StoredNameFoundAgainOnATerminalServer)
{
    FakePrinters fake({QStringLiteral("HP LaserJet (από ΓΡΑΦΕΙΟ5)"), QStringLiteral("Epson"), QStringLiteral("Κάρτες")},
                      QStringLiteral("Epson"));
    // The printer stays in the list but answers as not ready, which is a different case from a
    // missing one.
    fake.down_.insert(QStringLiteral("Κάρτες"));
    // The marker separates the stem of a stored name from its session suffix. The stem of the
    // second case is HP LaserJet, which leads to the installed printer with another suffix; where
    // no ready printer is found, the current one, Epson, is the answer.
    QString marker = QStringLiteral(" (");
    const struct {
        const char *stored;
        const char *resolved;
    } cases[] = {
        {"Epson", "Epson"},
        {"HP LaserJet (από ΓΡΑΦΕΙΟ2)", "HP LaserJet (από ΓΡΑΦΕΙΟ5)"},  // another session's suffix
        {"Κάρτες", "Epson"},  // installed but not ready
        {"Κάρτες (από ΓΡΑΦΕΙΟ2)", "Epson"},  // the only match is not ready
        {"Canon", "Epson"},  // no marker, no printer
        {" (από ΓΡΑΦΕΙΟ2)", "HP LaserJet (από ΓΡΑΦΕΙΟ5)"},  // empty stem: the first ready one
    };
    for (const auto &c : cases) {
        QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(s(PrinterNameResolve(stored, marker)), c.resolved) << c.stored;
    }
    // The other fields are left empty, so readiness is decided here from the name.
    EXPECT_TRUE(PrinterIsReady(PrinterInfo{QStringLiteral("Epson"), {}, {}}));
    EXPECT_FALSE(PrinterIsReady(PrinterInfo{QStringLiteral("Κάρτες"), {}, {}}));
}

// The answer is the printer that was current before the call, also when the name is not found and
// nothing changes. A caller who must know whether the switch took place has to look at
// Printer::current().
TEST(Printers, SetByNameReturnsThePreviousPrinter)
{
    FakePrinters fake({QStringLiteral("HP"), QStringLiteral("Epson")}, QStringLiteral("HP"));
    EXPECT_EQ(s(PrinterSetByName(Variant(QStringLiteral("Epson")))), "HP");
    EXPECT_EQ(s(Printer::current().deviceName()), "Epson");
    EXPECT_EQ(s(PrinterSetByName(Variant(QStringLiteral("epson")))), "Epson");  // no such printer
    EXPECT_EQ(s(Printer::current().deviceName()), "Epson");
    EXPECT_EQ(s(PrinterSetByName(Variant(QStringLiteral("HP")))), "Epson");
    EXPECT_EQ(s(Printer::current().deviceName()), "HP");
}

// The arguments are paper code, width and height in millimetres, and orientation; an omitted one
// is not requested. The answer joins the labels of the refused settings, each followed by a blank,
// and is empty when the printer took them.
TEST(Printers, PageSetReportsWhatThePrinterDidNotTake)
{
    FakePrinters fake({QStringLiteral("HP")}, QStringLiteral("HP"));
    Printer &p = Printer::current();
    EXPECT_EQ(s(PrinterPageSet(std::nullopt, Variant(210), Variant(297))), "");
    // These sizes fit 56.69 twips to the millimetre with the fraction dropped: 210 gives 11904.9
    // and so 11904, 297 gives 16836.93 and so 16836. Setting a size by hand also turns the paper
    // code into the custom one.
    EXPECT_EQ(p.width(), 11904);
    EXPECT_EQ(p.height(), 16836);
    EXPECT_EQ(p.paperSize(), platform::report::kPaperCustom);

    // A driver that works in steps of 20 twips gives 11900: within one percent, taken.
    fake.widthStep_ = 20;
    EXPECT_EQ(s(PrinterPageSet(std::nullopt, Variant(210))), "");
    EXPECT_EQ(p.width(), 11900);
    // 8000 is far more than one percent away from the 11904 asked for, so the width is reported.
    // The height in the same call is still set: 100 * 56.69 = 5669.
    fake.maxWidth_ = 8000;
    EXPECT_EQ(s(PrinterPageSet(std::nullopt, Variant(210), Variant(100))), "Πλάτος ");
    EXPECT_EQ(p.height(), 5669);
    EXPECT_EQ(s(PrinterPageSet()), "Πλάτος ");  // the last answer, unchanged

    // Three requests fail together: landscape, the width above the limit and the unknown code
    // 9999. The height is taken and so is not named.
    fake.portraitOnly_ = true;
    EXPECT_EQ(s(PrinterPageSet(Variant(9999), Variant(210), Variant(297), Variant(2))),
              "Προσανατολισμός Πλάτος Μέγεθος σελίδας ");
    // A successful call replaces the kept answer with an empty one. The width now comes from the
    // A4 form, 11906, although the limit of 8000 set above is still in place.
    EXPECT_EQ(s(PrinterPageSet(Variant(9))), "");
    EXPECT_EQ(p.paperSize(), 9);
    EXPECT_EQ(p.width(), 11906);
    fake.portraitOnly_ = false;
    EXPECT_EQ(s(PrinterPageSet(std::nullopt, std::nullopt, std::nullopt, Variant(2))), "");
    EXPECT_EQ(p.orientation(), 2);
    // Landscape exchanges the sides, so the width is now the 297 mm side of A4.
    EXPECT_EQ(p.width(), 16838);
    // Millimetres given as text, as settings hold them.
    EXPECT_EQ(s(PrinterPageSet(std::nullopt, std::nullopt, Variant(QStringLiteral("2")))), "");
    // 2 * 56.69 = 113.38, cut to 113.
    EXPECT_EQ(p.height(), 113);
}

// PrinterSettingsKeep(true) stores the settings of the current printer and
// PrinterSettingsKeep(false) writes them back. Storing must come first. The stored set is not used
// up by a restore, as the second one below shows.
TEST(Printers, KeptSettingsReturnIntoTheCurrentPrinter)
{
    FakePrinters fake({QStringLiteral("HP"), QStringLiteral("Κάρτες")}, QStringLiteral("HP"));
    Printer &hp = Printer::current();
    hp.setOrientation(2);
    hp.setPaperSize(11);  // A5
    hp.setFontName(QStringLiteral("DejaVu Serif"));
    hp.setFontSize(12);
    hp.setFontUnderline(true);
    hp.setColorMode(1);
    PrinterSettingsKeep(true);
    // A separate copy, taken before the changes, to compare the restored sizes with.
    const PageSettings kept = hp.page();

    hp.setOrientation(1);
    hp.setPaperSize(9);
    hp.setFontName(QStringLiteral("DejaVu Sans Mono"));
    hp.setFontUnderline(false);
    PrinterSettingsKeep(false);
    EXPECT_EQ(hp.orientation(), 2);
    EXPECT_EQ(hp.paperSize(), 11);
    EXPECT_EQ(hp.width(), kept.width);
    EXPECT_EQ(hp.height(), kept.height);
    EXPECT_EQ(s(hp.fontName()), "DejaVu Serif");
    EXPECT_TRUE(hp.fontUnderline());

    // The operator's printer changed in between: the settings go into the new current printer.
    PrinterSetByName(Variant(QStringLiteral("Κάρτες")));
    Printer &cards = Printer::current();
    // Settings belong to each printer: the restore into HP has left this one in portrait.
    EXPECT_EQ(cards.orientation(), 1);
    PrinterSettingsKeep(false);
    EXPECT_EQ(cards.orientation(), 2);
    EXPECT_EQ(cards.paperSize(), 11);
    EXPECT_DOUBLE_EQ(cards.fontSize(), 12);
    EXPECT_EQ(cards.colorMode(), 1);
}

// The name must match exactly, including case, and -1 stands for no form, no forms at all or no
// such printer.
TEST(Printers, PaperCodeByTheDriversFormName)
{
    FakePrinters fake({QStringLiteral("HP"), QStringLiteral("Epson")}, QStringLiteral("HP"));
    // A name of exactly 64 characters fills the whole space a driver has for it, so its end must
    // be found without a terminator.
    const QString long64 = QString(64, QLatin1Char('X'));
    fake.forms_.insert(QStringLiteral("HP"),
                       {PaperForm{9, QStringLiteral("A4"), QSizeF(210, 297)},
                        PaperForm{257, QStringLiteral("VartoInv"), QSizeF(148, 105)},
                        PaperForm{258, long64, QSizeF(100, 100)},
                        PaperForm{259, QString(64, QLatin1Char('Y')) + QStringLiteral("Z"), QSizeF(90, 90)}});
    fake.forms_.insert(QStringLiteral("Epson"), {});
    const struct {
        const char *printer;
        QString paper;
        short code;
    } cases[] = {
        {"HP", QStringLiteral("VartoInv"), 257},    {"HP", QStringLiteral("vartoinv"), -1}, {"HP", long64, 258},
        {"HP", QString(64, QLatin1Char('Y')), 259},  // the driver hands over 64 characters
        {"Epson", QStringLiteral("VartoInv"), -1},  // a driver without forms
        {"Canon", QStringLiteral("A4"), -1},  // no such printer
    };
    for (const auto &c : cases) {
        QString printer = QString::fromUtf8(c.printer);
        QString paper = c.paper;
        EXPECT_EQ(PrinterPaperCodeByName(printer, paper), c.code) << c.printer << " " << s(c.paper);
    }
    // The code found sets the receipt printer's page.
    Printer::current().setPaperSize(257);
    EXPECT_EQ(Printer::current().paperSize(), 257);
    // The form's own height, 105 mm, becomes the page height once its code is set.
    EXPECT_EQ(Printer::current().height(), platform::report::mmToTwips(105));
}

}  // namespace
