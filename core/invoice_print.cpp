/*
 * Takes a finished document text to paper and keeps the record of it. InvoicePrint reads the text
 * from the form and either sends it raw to a port or queue, or makes the receipt printer current,
 * sets its page, draws logo and text, and switches back. The current printer is shared state
 * reached through Printer::current(), so switching, page set-up, printing and restoring must keep
 * that order. Errors of the print itself end in printFailed, which logs and shows them. The
 * template and logo lookups try the current school before the settings, while InvoicePrintedLog
 * and InvoiceTextFileWrite keep the texts in the branch database and in files.
 */
#include "core/invoice_print.h"

#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/report/printer.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QTemporaryFile>
#include <cmath>
#include <optional>

namespace varto {

bool ReceiptPrinterListFill(QComboBox *combo)
{
    QString apod = NullToDefault(TerminalField(QStringLiteral("PrinterApod"))).toString();
    // A failed read comes back as the error text, which must not be looked up as a printer name;
    // it counts as no choice.
    if (IsErrorValue(Variant(apod)))
        apod.clear();
    combo->clear();
    const short found = PrintersFillCombo(apod, combo);
    if (found == 0) {
        combo->addItem(QStringLiteral("Αρχείο PDF (") + platform::report::pdfFolder() + QLatin1Char(')'));
        combo->setCurrentIndex(0);
        return false;
    }
    // A result other than 1 means the list settled on another entry than the stored name. Writing
    // it back keeps InvoicePrint, which reads PrinterApod afresh, on the printer the user sees
    // here.
    if (found != 1)
        TerminalField(QStringLiteral("PrinterApod"), Variant(combo->currentText()));
    return true;
}

namespace {

using platform::Error;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::report::Printer;

const QString kCrLf = QStringLiteral("\r\n");

// The run time's numbers for the print failures raised here.
constexpr int kBadFileName = 52;
constexpr int kPathFileAccess = 75;
constexpr int kInvalidPicture = 481;
constexpr int kPrinterError = 482;

// How long lp may take to accept a job, 30 seconds; printRaw treats a longer wait as a failed
// print.
constexpr int kQueueWaitMs = 30000;

QString schoolCriteria()
{
    return QStringLiteral("SCHOOL_ID=") + QString::number(State().CurrentSchoolID);
}

// A picture named in the data: its path in the pictures folder when that file exists.
QString existingPicture(const Variant &storedName)
{
    const QString name = NullToDefault(storedName).toString();
    if (name.isEmpty() || IsErrorValue(storedName))
        return QString();
    // An empty path here means that the stored name does not stay inside the pictures folder. It
    // gets the same answer as a missing file, so the caller moves on to its next source.
    const QString path = platform::os::pathInFolder(State().PicturesFolderPath, name);
    return !path.isEmpty() && FileExists(path) ? path : QString();
}

// The text as DOS Greek bytes, unchanged, to the port of the setting: a device or file path, or
// "lp:<queue>" for a print queue.
void printRaw(const QString &text)
{
    const QString port = TextTrim(SettingGet(QStringLiteral("ApodPrinterPort")).toString());
    const QByteArray bytes = platform::os::toCodePage(text, platform::os::CodePage::Dos737);
    const QString queuePrefix = QStringLiteral("lp:");
    // The prefix is matched without regard to case, so "LP:Receipts" is a queue too; whatever
    // lacks it is taken as a path.
    if (!port.startsWith(queuePrefix, Qt::CaseInsensitive)) {
        if (port.isEmpty())
            throw Error(kBadFileName,
                        QStringLiteral("Δεν έχει οριστεί η θύρα του εκτυπωτή αποδείξεων (ApodPrinterPort)."));
        if (!platform::os::writeAtStart(port, bytes))
            throw Error(kPathFileAccess,
                        QStringLiteral("Δεν ήταν δυνατή η εγγραφή στη θύρα ") + port + QLatin1Char('.'));
        return;
    }
    const QString queue = port.mid(queuePrefix.size()).trimmed();
    if (queue.isEmpty())
        throw Error(kBadFileName, QStringLiteral("Η θύρα ") + port + QStringLiteral(" δεν ονομάζει ουρά εκτύπωσης."));
    QTemporaryFile job;
    // The flush matters because lp is another process that opens the file by name: bytes still in
    // this process's buffer would be missing from the receipt. A short write counts as failure, so
    // no partial job is queued.
    if (!job.open() || job.write(bytes) != bytes.size() || !job.flush())
        throw Error(kPathFileAccess, QStringLiteral("Δεν ήταν δυνατή η προετοιμασία της εκτύπωσης."));
    // lp copies the file into the queue before it ends, so the file may go once it has answered.
    platform::os::LaunchRequest lp;
    lp.program = QStringLiteral("lp");
    lp.arguments = {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"), job.fileName()};
    const platform::os::LaunchOutcome outcome = platform::os::launcher().run(lp, kQueueWaitMs);
    // A timeout, a failed start and a non-zero exit code are all reported alike, as a job the
    // queue did not take.
    if (outcome.status != platform::os::LaunchOutcome::Status::Finished || outcome.exitCode != 0)
        throw Error(kPrinterError,
                    QStringLiteral("Η ουρά εκτύπωσης ") + queue + QStringLiteral(" δεν δέχτηκε την εργασία."));
}

// The receipt printer's page from the settings; message 132 names what the printer did not take.
void setUpPage(short formCode)
{
    const Variant orientation = SettingGet(QStringLiteral("ApodOrient"));
    const qint64 paperSize = SettingGet(QStringLiteral("ApodPredifinedPaperSizeSet")).toInt();
    QString refused;
    // The first case that applies wins. With double copy on, paper code 9 is used even when a
    // paper size is also set, because printDocument places the second copy by the height of this
    // page. The custom width and height count only when there is no paper size and no form code
    // above 0.
    if (SettingGet(QStringLiteral("ApodDoubleCopyOnOnePage")).toBool()) {
        refused = PrinterPageSet(Variant(9), std::nullopt, std::nullopt, orientation);
    } else if (paperSize != 0) {
        refused = PrinterPageSet(Variant(paperSize), std::nullopt, std::nullopt, orientation);
    } else if (formCode > 0) {
        PrinterPageSet(Variant(int(formCode)));  // the printer's own form: what it makes of it is its own business
    } else {
        refused = PrinterPageSet(std::nullopt, SettingGet(QStringLiteral("ApodW")), SettingGet(QStringLiteral("ApodH")),
                                 orientation);
    }
    // A refused page set-up is shown but does not raise, so the print goes on with what the
    // printer accepted.
    if (!refused.isEmpty())
        platform::ui::messageBox(GetMessage(132, {Variant(PrinterPageSet())}));
}

// Millimetres of a setting in twips, as the receipt layout counts them.
double settingTwips(const char *name)
{
    // There are about 56.7 twips to a millimetre, so a logo width of 40 becomes roughly 2268.
    return SettingGet(QString::fromLatin1(name)).toDouble() * double(kTwipsPerMmSingle);
}

// The text, and the logo over its top, once or (double mode) twice on one page.
void printDocument(const QString &text, const QImage &logo, const QFont &font)
{
    Printer &p = Printer::current();
    // The printer object outlives this call, so a document left open on it is dropped first;
    // otherwise its content could come out with this receipt.
    p.killDoc();
    p.setFontName(font.family());
    // Qt gives a point size of -1 for a font that was set in pixels. Its pixel size is then
    // converted at 96 pixels to 72 points: 16 pixels become 12 points.
    p.setFontSize(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75);
    p.setFontBold(font.bold());
    p.setFontItalic(font.italic());
    bool numeric = false;
    const qint64 copies = SettingGet(QStringLiteral("ApodPageCopies")).toInt(&numeric);
    if (!numeric)
        throw Error::typeMismatch(QStringLiteral("ApodPageCopies"));
    // The copy count must fit a signed 16-bit number: 40000 raises an overflow here instead of
    // reaching setCopies. Both checks run before the first output, and InvoicePrint reports them
    // as print failures.
    if (copies < -32768 || copies > 32767)
        throw Error::overflow(QStringLiteral("ApodPageCopies"));
    p.setCopies(int(copies));
    const double logoWidth = settingTwips("ApodLogoWidth");
    const double logoHeight = settingTwips("ApodLogoHeight");
    // Draws one copy with its top at y. The position is set anew for each copy, since printing the
    // first text moves it, and the logo goes down before the text so that the text lies on top. A
    // printer that is not printing after the text was handed over raises, so the second copy is
    // not tried.
    auto copyAt = [&](double y) {
        p.setCurrentX(0);
        p.setCurrentY(y);
        if (!logo.isNull())
            p.paintPicture(logo, 0, y, logoWidth, logoHeight);
        p.print(text);
        if (!p.isPrinting())
            throw Error(kPrinterError,
                        QStringLiteral("Ο εκτυπωτής ") + p.deviceName() + QStringLiteral(" δεν δέχτηκε την εκτύπωση."));
    };
    if (SettingGet(QStringLiteral("ApodDoubleCopyOnOnePage")).toBool()) {
        const int top = int(std::floor(settingTwips("ApodDoubleInOnePageTopOffset")));
        copyAt(top);
        // The second copy starts half a page down, shifted by the same offset as the first. With a
        // page height of 16800 twips and an offset of 5 mm (283 after rounding down), the copies
        // start at 283 and 8683.
        copyAt(int(std::floor(p.scaleHeight() / 2)) + top);
    } else {
        copyAt(0);
    }
    if (!p.endDoc())
        throw Error(kPrinterError,
                    QStringLiteral("Η εκτύπωση δεν ολοκληρώθηκε στον εκτυπωτή ") + p.deviceName() + QLatin1Char('.'));
}

// Whatever happens to the print, the logo goes and the printer that was current before comes
// back with its settings.
class PrinterRestore {
public:
    // Takes the name that PrinterSetByName returned, so the switch has already happened when this
    // object is built. The form is held by reference and must outlive it.
    PrinterRestore(InvoicePrintForm &form, QString previous) : form_(form), previous_(std::move(previous)) {}
    ~PrinterRestore()
    {
        // The kept settings are given back while the receipt printer is still current, and only
        // then does the previous printer return. The catch is needed because an exception leaving
        // a destructor ends the program.
        try {
            form_.imgLogoSetPicture(QImage());
            PrinterSettingsKeep(false);
            PrinterSetByName(Variant(previous_));
        } catch (...) {
            // Nothing here may stop the caller from hearing how the print went.
        }
    }
    // A copy would run the restore a second time, possibly after another printer had been chosen.
    PrinterRestore(const PrinterRestore &) = delete;
    PrinterRestore &operator=(const PrinterRestore &) = delete;

private:
    InvoicePrintForm &form_;
    QString previous_;
};

// Shared ending of a failed print, raw or on the printer. errorText goes in as the caller's
// explanation and comes out with number and description in front, for example "482", the
// description, then the explanation, each on its own line. The result is false so that
// InvoicePrint can return it directly.
bool printFailed(const Error &e, QString &errorText)
{
    Printer::current().killDoc();  // a half-made document never reaches the printer
    errorText = QString::number(e.number()) + kCrLf + e.description() + kCrLf + errorText;
    UserActionLog(QStringLiteral("Invoice print error ") + errorText.left(200), QString::fromLatin1(kNoQuery), true);
    platform::ui::messageBox(errorText);
    return false;
}

}  // namespace

QString InvoiceTemplateTextGet(const QString &invoiceCode)
{
    if (!invoiceCode.isEmpty()) {
        const Variant text = InvoiceTypeGet(invoiceCode, QStringLiteral("TemplateFileTextGet"), 0);
        // Testing for a string tells a template apart from the number 0 of a type not found, which
        // would otherwise be printed as the text "0".
        return text.isString() ? text.toString() : QString();  // not found: 0, after its message
    }
    const Variant form = GetField(State().BranchDBPath, QStringLiteral("SCHOOLS"), schoolCriteria(),
                                  QStringLiteral("InvoiceForm"), false);
    if (!IsErrorValue(form)) {
        const QString text = NullToDefault(form).toString();
        // Trimming serves the test alone; the text goes back untouched because its leading blanks
        // and lines are part of the layout. A form of blanks falls through to the setting.
        if (!TextTrim(text).isEmpty())
            return text;
    }
    return SettingGet(QStringLiteral("InvoiceForm")).toString();
}

QString InvoiceLogoFileGet()
{
    const WorkingState &s = State();
    QString path = existingPicture(
        GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"), schoolCriteria(), QStringLiteral("ApodImageName"), true));
    // Each source is tried only while the path is empty, so a school whose named picture file is
    // missing still gets the logo of the settings, or else the InvLogo file.
    if (path.isEmpty())
        path = existingPicture(SettingGet(QStringLiteral("ApodTopImageName")));
    if (path.isEmpty())
        path = FileFindWithExtensions(s.PicturesFolderPath, QStringLiteral("InvLogo"),
                                      QStringLiteral("gif,jpg,bmp,wmf,emf,cur,ico,dib"));
    return path;
}

bool InvoicePrint(InvoicePrintForm &form, QString &errorText)
{
    const QString text = form.Text1Text();
    try {
        // Besides an empty text, this stops the two values a failed lookup leaves when turned into
        // text: the error mark and the 0 of a type not found.
        if (text.isEmpty() || text == QLatin1String(kErrorValue) || text == QLatin1String("0"))
            throw Error(Error::InvalidArgument, QStringLiteral("Δεν υπάρχει κείμενο παραστατικού για εκτύπωση."));
        if (SettingGet(QStringLiteral("ApodPrintDirect")).toBool()) {
            printRaw(text);
            return true;
        }
    } catch (const Error &e) {
        return printFailed(e, errorText);
    }

    {
        // The block's end brings the previous printer back before the success entry is logged. On
        // failure, printFailed runs inside the block, so its killDoc still reaches the receipt
        // printer and not the restored one.
        QString printer = TerminalField(QStringLiteral("PrinterApod")).toString();
        QString formName = QStringLiteral("VartoInv");
        const short formCode = PrinterPaperCodeByName(printer, formName);
        // The restore object must exist before the next steps: setUpPage or an unreadable logo may
        // raise, and those errors leave through here to the caller without passing printFailed.
        PrinterRestore restore(form, PrinterSetByName(Variant(printer)));
        PrinterSettingsKeep(true);
        setUpPage(formCode);
        QImage logo;
        // Having no logo is normal and leaves a null image, which printDocument skips. A file that
        // was found but cannot be decoded raises instead of printing a receipt without it.
        if (const QString logoPath = InvoiceLogoFileGet(); !logoPath.isEmpty() && !logo.load(logoPath))
            throw Error(kInvalidPicture, QStringLiteral("Η εικόνα ") + logoPath + QStringLiteral(" δεν διαβάζεται."));
        form.imgLogoSetPicture(logo);
        try {
            printDocument(text, logo, form.Text1Font());
        } catch (const Error &e) {
            return printFailed(e, errorText);
        }
    }
    UserActionLog(QStringLiteral("Invoice printed"), QString::fromLatin1(kNoQuery), true, QString(), text);
    return true;
}

qint32 InvoicePrintedLog(const QString &text, qint32 documentId, qint32 studentNumber, qint32 logRowId,
                         const QString &comments, const QString &invoiceCode)
{
    // Tested before the log row, so a document id of -2000 gives -1 even when the row id is -1.
    if (documentId < -1000)
        return -1;
    if (logRowId == -1)
        return 0;
    const WorkingState &s = State();
    const QString table = QStringLiteral("O_APODPRINTED");
    if (logRowId == 0) {
        const QString description =
            invoiceCode.isEmpty()
                ? QString()
                : InvoiceTypeGet(invoiceCode, QStringLiteral("DescriptionGet"), 0).toString().left(50);
        Database db = OpenDB(s.BranchDBPath, false, false);
        // The condition 0 matches no row: the recordset is opened for adding, without reading the
        // table's texts.
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM O_APODPRINTED WHERE 0"), RecordsetType::Dynaset);
        rs.addNew();
        // The ID is read between addNew and update, while the new row is still the current one.
        const qint32 id = qint32(rs.value(QStringLiteral("ID")).toInt());
        rs.setValue(QStringLiteral("APOD_ID"), documentId);
        rs.setValue(QStringLiteral("AGM"), studentNumber);
        rs.setValue(QStringLiteral("TimeCreated"), platform::os::now());
        rs.setValue(QStringLiteral("User"), s.CurrentUserName);
        rs.setValue(QStringLiteral("TextCreated"), text);
        rs.setValue(QStringLiteral("Comments"), comments);
        rs.setValue(QStringLiteral("InvoiceCode"), invoiceCode);
        if (!invoiceCode.isEmpty())
            rs.setValue(QStringLiteral("MDInvoiceTypesDescription"), description);
        rs.update();
        return id;
    }
    const QString criteria = QStringLiteral("ID=") + QString::number(logRowId);
    // A row that is missing (or held by another user) was not stamped: its text is not compared.
    if (IsErrorValue(PutField(s.BranchDBPath, table, criteria, QStringLiteral("TimeLastPrinted"),
                              Variant(platform::os::now()), true)))
        return 0;
    // The print time is already stamped, so a reprint of an unchanged text is recorded as well.
    // The comparison is exact: one added blank counts as an edit, and the text then goes to
    // TextPrinted while TextCreated keeps the original.
    const Variant created = GetField(s.BranchDBPath, table, criteria, QStringLiteral("TextCreated"), true);
    if (NullToDefault(created).toString() == text)
        return 0;
    PutField(s.BranchDBPath, table, criteria, QStringLiteral("TextPrinted"), Variant(text), true);
    return -1;
}

QString InvoiceTextFileName(qint32 branchId, qint32 documentId, const QString &documentNumber, qint32 personNumber)
{
    const QChar zero = QLatin1Char('0');
    // A stored number is outside text: whatever series it carries ("/", "..", ":"), the copy stays
    // a plain file of the INVOICES folder.
    const QString number = documentNumber.isEmpty() ? documentNumber : FileNameSafe(Variant(documentNumber));
    // Padding fills but does not cut. An empty number leaves the two marks side by side, as in
    // "001_00001234##00000815.txt", and a negative id is padded before its sign: -5 becomes
    // "000000-5".
    return QString::number(branchId).rightJustified(3, zero) + QLatin1Char('_') +
           QString::number(documentId).rightJustified(8, zero) + QLatin1Char('#') + number + QLatin1Char('#') +
           QString::number(personNumber).rightJustified(8, zero) + QStringLiteral(".txt");
}

bool InvoiceTextFileWrite(qint32 branchId, qint32 documentId, qint32 personNumber, const QString &text)
{
    const WorkingState &s = State();
    // The number is read from the row at the time of writing, so the row must be stored first. A
    // number that is Null still gives a copy, with an empty part in its name. Writing again under
    // the same number adds to the same file.
    const Variant number =
        GetField(s.BranchDBPath, QStringLiteral("O_APOD"), QStringLiteral("ID=") + QString::number(documentId),
                 QStringLiteral("AR_APOD"), true);
    if (IsErrorValue(number))
        return false;
    const QString name = InvoiceTextFileName(branchId, documentId, NullToDefault(number).toString(), personNumber);
    return TextFileAppend(platform::os::joinPath(s.InvoicesFolderPath, name), text);
}

}  // namespace varto
