/*
 * Pins how invoices are printed: where the template text and the logo come from, what reaches the
 * paper, and what is kept afterwards. Each test fills settings and rows in the fixture's
 * databases, calls the printing code, often with a small form class that records its logo, and
 * reads the outcome back from PDF files, a port file, a recorded launch or the database. The
 * fixture redirects printer output into a PDF folder of its own. Messages are answered by scripted
 * prompts, whose answers are queued before the call that shows them.
 */
#include "core/invoice_print.h"

#include "core/user_actions.h"
#include "core/working_state.h"
#include "core_state_fixture.h"
#include "platform/os/codepage.h"
#include "platform/report/printer.h"
#include "platform/report_no_printers.h"
#include "support/fake_printers.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::report::Printer;
using platform::ui::Answer;

namespace {

// The preview as the print sees it: its text and font, and every picture put into its logo.
class PrintForm final : public InvoicePrintForm {
public:
    explicit PrintForm(QString text) : text_(std::move(text)) {}
    QString Text1Text() const override { return text_; }
    // Bold is set so that it can be found again in the finished PDF, where the double mode test
    // looks for DejaVuSansMono-Bold.
    QFont Text1Font() const override
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPointSizeF(11);
        f.setBold(true);
        f.setUnderline(true);
        return f;
    }
    // Null pictures are kept too, because clearing the logo arrives here as a null image. That is
    // how the tests see that a print let go of the logo.
    void imgLogoSetPicture(const QImage &picture) override { logos.append(picture); }
    QList<QImage> logos;

private:
    QString text_;
};

// Returns what the program wrote to standard output, waiting at most 30 seconds. A program that
// cannot start gives an empty string and no error, so an empty result means something only next to
// another check that must find text. The arguments go as a list without a shell, so Greek names
// and spaces need no quoting.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a band of the page, from `top` down `height` points.
QString pdfBand(const QString &pdf, int top, int height)
{
    // pdftotext counts the crop box in points at its default resolution. A width of 600 covers the
    // 595 points of an A4 page, and the last "-" sends the text to standard output, where run()
    // picks it up.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
                                             QString::number(top), QStringLiteral("-W"), QStringLiteral("600"),
                                             QStringLiteral("-H"), QString::number(height), pdf, QStringLiteral("-")});
}

// The lines are separated by CR LF, and the log tests compare the stored text with this constant
// in full, so a line ending changed on the way would fail them.
const QString kReceipt = QStringLiteral("ΑΠΟΔΕΙΞΗ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ Α-42\r\nΜάθημα: Πιάνο\r\nΣύνολο: 45,00");

class InvoicePrinting : public testsupport::CoreStateTest {
protected:
    // The base class goes first, since the calls after it work on the state and databases it sets
    // up. The folders are made here because saving a picture into a folder that does not exist
    // fails.
    void SetUp() override
    {
        CoreStateTest::SetUp();
        UserActionsDBEnsure();
        State().setPreparedFolders();
        // Has to equal the COMPUTERNAME that receiptPrinter() inserts. With another name the row
        // would belong to a different terminal and the receipt printer would not be found.
        State().TerminalName = QStringLiteral("ΤΑΜΕΙΟ");
        QDir().mkpath(State().PicturesFolderPath);
        QDir().mkpath(State().InvoicesFolderPath);
        QDir().mkpath(path(QStringLiteral("pdf")));
        platform::report::setPdfFolder(path(QStringLiteral("pdf")));
    }
    void TearDown() override
    {
        // The PDF folder is set for the whole process and outlives the test object. Left in place,
        // it would send the prints of a later test into this test's folder.
        platform::report::setPdfFolder(QString());
        CoreStateTest::TearDown();
    }
    // Only updates, so the setting's row must already be in the table; a name without a row
    // changes nothing. The type is touched only when one is given, which lets a test store a text
    // where a number is expected.
    void setting(const QString &name, const QString &value, const QString &type = QString())
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(name)});
        if (!type.isEmpty())
            exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_TYPE = ? WHERE LINE_NAME = ?"),
                 {Variant(type), Variant(name)});
    }
    void receiptPrinter(const QString &name)
    {
        exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME, PrinterApod) VALUES ('ΤΑΜΕΙΟ', ?)"),
             {Variant(name)});
    }
    // entryList() sorts by name. Tests that print more than once take last() as the newest print,
    // which relies on file names that sort in printing order.
    QStringList pdfs() const { return QDir(path(QStringLiteral("pdf"))).entryList(QDir::Files); }
    // Writes BMP data whatever the extension of the name, which is enough where only the path of
    // the logo is checked. The size of 40 × 20 pixels is found again in the double mode test.
    QString picture(const QString &name, const QColor &colour = Qt::black)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString p = State().PicturesFolderPath + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(p, "BMP"));
        return p;
    }
    // Matches the start of the title, because error titles go on with the error text. An empty
    // title therefore counts every row of the log.
    qint64 actions(const QString &title)
    {
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT count(*) FROM Actions WHERE ActionTitle LIKE '") + title +
                          QStringLiteral("%'"))
            .toInt();
    }
};

TEST_F(InvoicePrinting, TemplatesComeFromTheTypeTheSchoolOrTheSetting)
{
    testsupport::ScriptedPrompts prompts;
    setting(QStringLiteral("InvoiceForm"), QStringLiteral("ΑΠΟΔΕΙΞΗ @AR"));
    const struct {
        qint32 school;
        QString schoolForm;
        QString result;
    } cases[] = {
        {1, QStringLiteral("   "), QStringLiteral("ΑΠΟΔΕΙΞΗ @AR")},  // blanks fall through
        {1, QStringLiteral(" ΣΧΟΛΗ @AR "), QStringLiteral(" ΣΧΟΛΗ @AR ")},  // returned as stored
        {9, QString(), QStringLiteral("ΑΠΟΔΕΙΞΗ @AR")},  // no row of the school: the setting
    };
    for (const auto &c : cases) {
        // Without a WHERE the form is set on every school row, so school 9 gets the setting
        // because it has no row and not because its form was left unset.
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET InvoiceForm = ?"), {Variant(c.schoolForm)});
        State().CurrentSchoolID = c.school;
        EXPECT_EQ(InvoiceTemplateTextGet(QString()), c.result) << c.school;
    }
    // The fallback is silent: neither a blank form nor a missing school row shows a message.
    EXPECT_EQ(prompts.count(), 0);

    // A type that is not found gives nothing to fill, after its message.
    State().CurrentSchoolID = 1;
    prompts.answer(Answer::Ok);
    // The InvoiceForm setting still holds a template here, yet the result is empty: once a type
    // code is given, a failed lookup does not fall back to the setting.
    EXPECT_EQ(InvoiceTemplateTextGet(QStringLiteral("99.9")), QString());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("InvoiceCode not found99.9")});
}

TEST_F(InvoicePrinting, TheLogoIsTheFirstPictureThatExists)
{
    // Each step adds a stronger candidate while the weaker files stay on disk, so the answers
    // prove the order: the school's picture, the common setting, InvLogo.gif, then InvLogo.jpg. A
    // stored name counts only once its file exists.
    EXPECT_EQ(InvoiceLogoFileGet(), QString());
    const QString jpg = picture(QStringLiteral("InvLogo.jpg"));
    EXPECT_EQ(InvoiceLogoFileGet(), jpg);
    const QString gif = picture(QStringLiteral("InvLogo.gif"));
    EXPECT_EQ(InvoiceLogoFileGet(), gif);
    setting(QStringLiteral("ApodTopImageName"), QStringLiteral("κοινό.bmp"));
    EXPECT_EQ(InvoiceLogoFileGet(), gif);  // named but missing
    const QString common = picture(QStringLiteral("κοινό.bmp"));
    EXPECT_EQ(InvoiceLogoFileGet(), common);
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET ApodImageName = 'σχολή.bmp'"));
    EXPECT_EQ(InvoiceLogoFileGet(), common);
    const QString school = picture(QStringLiteral("σχολή.bmp"));
    EXPECT_EQ(InvoiceLogoFileGet(), school);
    // a stored name never leads out of the pictures folder
    QFile::copy(school, path(QStringLiteral("data/έξω.bmp")));
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET ApodImageName = '..\\έξω.bmp'"));
    // After refusing the name, the search goes on to the common picture, just as it does for a
    // missing file, instead of ending without a logo.
    EXPECT_EQ(InvoiceLogoFileGet(), common);
}

TEST_F(InvoicePrinting, DoubleModePrintsTheTextTwiceOnOneA4Page)
{
    reportsample::NoPrinters none;
    setting(QStringLiteral("ApodDoubleCopyOnOnePage"), QStringLiteral("True"));
    setting(QStringLiteral("ApodDoubleInOnePageTopOffset"), QStringLiteral("30"));
    setting(QStringLiteral("ApodPredifinedPaperSizeSet"),
            QStringLiteral("5"));  // double mode sets A4 whatever this says
    picture(QStringLiteral("InvLogo.bmp"));
    PrintForm form(kReceipt);
    // The error text goes in and out. A good print must leave the caller's words as they were; a
    // failed one puts its number and message in front of them.
    QString error = QStringLiteral("κείμενο καλούντος");

    EXPECT_TRUE(InvoicePrint(form, error));
    EXPECT_EQ(error, QStringLiteral("κείμενο καλούντος"));
    ASSERT_EQ(pdfs().size(), 1);
    const QString pdf = path(QStringLiteral("pdf/")) + pdfs().first();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // simplified() squeezes the column padding to single blanks, and the blank after the 1 keeps a
    // count such as 10 from matching.
    EXPECT_TRUE(info.simplified().contains(QStringLiteral("Pages: 1 "))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
    // 30 mm is 85 points: the upper copy starts below it, the lower one at half the page plus it
    EXPECT_EQ(pdfBand(pdf, 0, 80).trimmed(), QString());
    EXPECT_EQ(pdfBand(pdf, 80, 341).count(QStringLiteral("ΑΠΟΔΕΙΞΗ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ Α-42")), 1);
    EXPECT_EQ(pdfBand(pdf, 421, 80).trimmed(), QString());
    const QString lower = pdfBand(pdf, 501, 341);
    EXPECT_EQ(lower.count(QStringLiteral("ΑΠΟΔΕΙΞΗ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ Α-42")), 1);
    EXPECT_TRUE(lower.contains(QStringLiteral("Σύνολο: 45,00")));
    // the font of Text1, without its underline; the logo twice, 40 × 20 mm (its 40 × 20 pixels at
    // 25.4 pixels an inch)
    EXPECT_TRUE(run(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("DejaVuSansMono-Bold")));
    // The first two lines of the listing are the headings and a rule, so mid(2) leaves one line
    // for each image drawn.
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    ASSERT_EQ(images.size(), 2);
    for (const QString &image : images) {
        const QStringList columns = image.simplified().split(QLatin1Char(' '));
        EXPECT_EQ(columns.mid(3, 2), (QStringList{QStringLiteral("40"), QStringLiteral("20")}));
        // Columns 12 and 13 are the horizontal and vertical resolution, which the tool lists as
        // whole numbers, so 25.4 appears as 25. At that resolution one pixel is one millimetre.
        EXPECT_EQ(columns.mid(12, 2), (QStringList{QStringLiteral("25"), QStringLiteral("25")}));
    }
    // the logo was held during the print only; the print is in the user-action log with its text
    ASSERT_EQ(form.logos.size(), 2);
    EXPECT_FALSE(form.logos.first().isNull());
    EXPECT_TRUE(form.logos.last().isNull());
    EXPECT_EQ(scalar(State().UserActionsDBPath,
                     QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = 'Invoice printed'")),
              Variant(kReceipt));
}

TEST_F(InvoicePrinting, APageSettingThePrinterRefusesIsNamedAndThePrintGoesOn)
{
    testsupport::FakePrinters printers({QStringLiteral("Γραφείο"), QStringLiteral("Αποδείξεις")},
                                       QStringLiteral("Γραφείο"));
    printers.maxWidth_ = 2000;  // a narrow roll: 80 mm do not fit
    receiptPrinter(QStringLiteral("Αποδείξεις"));
    // With 0 here the page is measured by ApodW and ApodH. The printer refuses the width, and the
    // single message below shows that the height of 150 passes.
    setting(QStringLiteral("ApodPredifinedPaperSizeSet"), QStringLiteral("0"));
    setting(QStringLiteral("ApodW"), QStringLiteral("80"));
    setting(QStringLiteral("ApodH"), QStringLiteral("150"));
    // Two copies still make a single PDF file, as the count after the print shows.
    setting(QStringLiteral("ApodPageCopies"), QStringLiteral("2"));
    Printer::current().setFontName(QStringLiteral("Γραμματοσειρά γραφείου"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    PrintForm form(kReceipt);
    QString error;

    EXPECT_TRUE(InvoicePrint(form, error));
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Πλάτος"))) << prompts.lastText().toStdString();
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {path(QStringLiteral("pdf/")) + pdfs().first(), QStringLiteral("-")})
                    .contains(QStringLiteral("Μάθημα: Πιάνο")));
    // the office printer is current again, as it was
    EXPECT_EQ(Printer::current().deviceName(), QStringLiteral("Γραφείο"));
    EXPECT_EQ(actions(QStringLiteral("Invoice printed")), 1);

    // The printer's own receipt form: its outcome is not reported.
    printers.forms_.insert(QStringLiteral("Αποδείξεις"), {{257, QStringLiteral("VartoInv"), QSizeF(200, 150)}});
    prompts.clear();
    EXPECT_TRUE(InvoicePrint(form, error));
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {path(QStringLiteral("pdf/")) + pdfs().last()})
                    .contains(QStringLiteral("567 x 425 pts")));
    // A standard paper size set in the settings comes before the printer's form.
    printers.forms_.clear();
    setting(QStringLiteral("ApodPredifinedPaperSizeSet"), QStringLiteral("5"));
    EXPECT_TRUE(InvoicePrint(form, error));
    EXPECT_EQ(prompts.count(), 0);
    // 612 × 1008 points are 8.5 × 14 inches. ApodW still holds the 80 that was refused before, but
    // with a standard size set no refused width is reported.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {path(QStringLiteral("pdf/")) + pdfs().last()})
                    .contains(QStringLiteral("612 x 1008 pts")));
}

TEST_F(InvoicePrinting, AFailedPrintSaysWhyAndRestoresThePrinter)
{
    testsupport::FakePrinters printers({QStringLiteral("Γραφείο"), QStringLiteral("Αποδείξεις")},
                                       QStringLiteral("Γραφείο"));
    receiptPrinter(QStringLiteral("Αποδείξεις"));
    // Type S stores the value as text, and δύο cannot be turned into a number of copies, so the
    // print stops with error 13.
    setting(QStringLiteral("ApodPageCopies"), QStringLiteral("δύο"), QStringLiteral("S"));
    picture(QStringLiteral("InvLogo.bmp"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    PrintForm form(kReceipt);
    QString error = QStringLiteral("Ελέγξτε τον εκτυπωτή.");

    EXPECT_FALSE(InvoicePrint(form, error));
    // Error number, description and the caller's own text, joined by CR LF. The same string is
    // shown in the one message and follows the prefix in the title of the log row, so a change to
    // its layout touches all three.
    EXPECT_EQ(error, QStringLiteral("13\r\nType mismatch\r\nΕλέγξτε τον εκτυπωτή."));
    EXPECT_EQ(prompts.texts(), QStringList{error});
    EXPECT_EQ(pdfs().size(), 0);
    EXPECT_EQ(Printer::current().deviceName(), QStringLiteral("Γραφείο"));
    // The logo has to be released on the failing path as well: the last picture handed to the form
    // is null, as after a good print.
    ASSERT_FALSE(form.logos.isEmpty());
    EXPECT_TRUE(form.logos.last().isNull());
    EXPECT_EQ(actions(QStringLiteral("Invoice printed")), 0);
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle FROM Actions")),
              Variant(QStringLiteral("Invoice print error ") + error));

    // Texts that are no document are refused the same way.
    for (const QString &text : {QString(), QStringLiteral("%ERROR%"), QStringLiteral("0")}) {
        prompts.clear();
        prompts.answer(Answer::Ok);
        PrintForm nothing(text);
        QString e = QStringLiteral("Καλών");
        EXPECT_FALSE(InvoicePrint(nothing, e));
        EXPECT_TRUE(e.startsWith(QStringLiteral("5\r\n"))) << e.toStdString();
        EXPECT_EQ(prompts.count(), 1);
    }
    EXPECT_EQ(pdfs().size(), 0);
}

TEST_F(InvoicePrinting, RawModeWritesDosGreekBytesToThePort)
{
    setting(QStringLiteral("ApodPrintDirect"), QStringLiteral("True"));
    // The port is opened as a path, so an ordinary file receives the bytes and can be read back.
    const QString port = path(QStringLiteral("lp0"));
    setting(QStringLiteral("ApodPrinterPort"), port);
    PrintForm form(QStringLiteral("ΑΒΓ αβγ\r\nΩ 1,50"));
    QString error;

    EXPECT_TRUE(InvoicePrint(form, error));
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split before 1,50 because a hex escape takes in all hex digits that follow
    // it: joined, \x20 and 1 would be read as \x201. The comparison is exact, so nothing may be
    // added after the last character, not even a line end.
    EXPECT_EQ(f.readAll(), QByteArray("\x80\x81\x82\x20\x98\x99\x9a\r\n\x97\x20"
                                      "1,50"));
    EXPECT_TRUE(form.logos.isEmpty());
    EXPECT_EQ(actions(QString()), 0);  // nothing else happens in raw mode
    EXPECT_EQ(pdfs().size(), 0);

    // A port that cannot be written, or none at all: nothing printed, and the caller hears it.
    testsupport::ScriptedPrompts prompts;
    const struct {
        QString port;
        // The expected start includes the CR LF, so the whole number is compared: 75 would not
        // match 750.
        const char *number;
    } failing[] = {{path(QStringLiteral("κανένας/lp0")), "75\r\n"}, {QStringLiteral("  "), "52\r\n"}};
    for (const auto &c : failing) {
        setting(QStringLiteral("ApodPrinterPort"), c.port);
        prompts.answer(Answer::Ok);
        QString e = QStringLiteral("Καλών");
        EXPECT_FALSE(InvoicePrint(form, e));
        EXPECT_TRUE(e.startsWith(QString::fromLatin1(c.number))) << e.toStdString();
        EXPECT_TRUE(e.endsWith(QStringLiteral("\r\nΚαλών")));
        EXPECT_EQ(prompts.lastText(), e);
    }
    // Raw mode logs its failures although a good raw print leaves no row. Both rows are found by
    // the common start of their titles.
    EXPECT_EQ(actions(QStringLiteral("Invoice print error")), 2);
}

TEST_F(InvoicePrinting, RawModeHandsTheBytesToAPrintQueue)
{
    testsupport::RecordingLauncher launcher;
    setting(QStringLiteral("ApodPrintDirect"), QStringLiteral("True"));
    // The lp: prefix makes the rest of the port a queue name for the lp command instead of a path
    // to write to.
    setting(QStringLiteral("ApodPrinterPort"), QStringLiteral("lp:Αποδείξεις"));
    PrintForm form(kReceipt);
    QString error;
    EXPECT_TRUE(InvoicePrint(form, error));
    ASSERT_EQ(launcher.count(), 1);
    const testsupport::LaunchRecord &r = launcher.records().front();
    EXPECT_EQ(r.program, QStringLiteral("lp"));
    // The launch has to be waited for, since the exit code decides the result: below, an exit code
    // of 1 makes the print fail with error 482.
    EXPECT_TRUE(r.waited);
    ASSERT_EQ(r.arguments.size(), 5);
    // "-o raw" tells lp to pass the bytes on unconverted. The fifth argument is covered only by
    // the count above.
    EXPECT_EQ(r.arguments.mid(0, 4), (QStringList{QStringLiteral("-d"), QStringLiteral("Αποδείξεις"),
                                                  QStringLiteral("-o"), QStringLiteral("raw")}));

    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    launcher.finishWith(1);
    EXPECT_FALSE(InvoicePrint(form, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("482\r\n")));
}

TEST_F(InvoicePrinting, ThePrintedDocumentLogKeepsCreatedAndEditedTexts)
{
    // The fourth argument selects the case: 0 creates a row and returns its id, a positive id
    // updates that row, and −1 writes nothing and gives 0. The document id −1001 writes nothing
    // either, but gives −1.
    EXPECT_EQ(InvoicePrintedLog(kReceipt, 15, 815, -1, QString(), QString()), 0);
    EXPECT_EQ(InvoicePrintedLog(kReceipt, -1001, 815, 0, QString(), QString()), -1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APODPRINTED")), Variant(0));

    State().CurrentUserName = QStringLiteral("Ταμίας");
    const qint32 id = InvoicePrintedLog(kReceipt, 15, 815, 0, QStringLiteral("Πληρωμή"), QStringLiteral("11.2"));
    ASSERT_GT(id, 0);
    const QString row = QStringLiteral(" FROM O_APODPRINTED WHERE ID = ") + QString::number(id);
    // Joining the columns checks them in one comparison, and a Null among them would spoil the
    // whole string. The description is not passed in; it belongs to the type with code 11.2.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT APOD_ID || '/' || AGM || '/' || User || '/' || Comments || '/' || "
                                             "InvoiceCode || '/' || MDInvoiceTypesDescription") +
                                  row),
              Variant("15/815/Ταμίας/Πληρωμή/11.2/Απόδειξη Παροχής Υπηρεσιών"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT TextCreated") + row), Variant(kReceipt));

    // For an existing row, 0 means that the text still equals the created one: TextPrinted stays
    // Null and only the time is stamped. −1 means that the text differs and has been kept in
    // TextPrinted.
    EXPECT_EQ(InvoicePrintedLog(kReceipt, 15, 815, id, QString(), QString()), 0);  // unchanged
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT TextPrinted") + row).isNull());
    EXPECT_FALSE(scalar(branch_, QStringLiteral("SELECT TimeLastPrinted") + row).isNull());
    const QString edited = kReceipt + QStringLiteral("\r\nΕξοφλήθηκε");
    EXPECT_EQ(InvoicePrintedLog(edited, 15, 815, id, QString(), QString()), -1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT TextPrinted") + row), Variant(edited));

    // A row that is not there is not stamped.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    // The result is 0 as for an unchanged text, so a caller can tell the missing row only by the
    // message.
    EXPECT_EQ(InvoicePrintedLog(edited, 15, 815, 999, QString(), QString()), 0);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("PUTFIELD ERROR. Find=ID=999")});
}

TEST_F(InvoicePrinting, TextCopiesAreNamedByBranchDocumentNumberAndPerson)
{
    // The branch is padded to three digits and both ids to eight. Longer numbers are not cut:
    // below, branch 1234 and document 123456789 appear in full.
    EXPECT_EQ(InvoiceTextFileName(1, 1234, QStringLiteral("57"), 815), QStringLiteral("001_00001234#57#00000815.txt"));
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD) VALUES (123456789, '57')"));
    // The document number 57 in the file name is read from the O_APOD row, which therefore has to
    // exist before the copy is written.
    ASSERT_TRUE(InvoiceTextFileWrite(1234, 123456789, 815, QStringLiteral("Πρώτη")));
    ASSERT_TRUE(InvoiceTextFileWrite(1234, 123456789, 815, QStringLiteral("Δεύτερη")));
    QFile f(State().InvoicesFolderPath + QStringLiteral("/1234_123456789#57#00000815.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The second write appends to the same file, and each text gets a CR LF after it.
    EXPECT_EQ(platform::os::fromCodePage(f.readAll(), platform::os::CodePage::Windows1253),
              QStringLiteral("Πρώτη\r\nΔεύτερη\r\n"));

    // A document without its row gets no copy.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(InvoiceTextFileWrite(1, 77, 815, QStringLiteral("Τρίτη")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("GETFIELD ERROR. Find=ID=77")});
    // The refused copy leaves no file behind, not even an empty one.
    EXPECT_EQ(QDir(State().InvoicesFolderPath).entryList(QDir::Files).size(), 1);
}

}  // namespace
