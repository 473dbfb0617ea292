/*
 * Takes a file of collections into the branch database in two stages and reports the lines it
 * leaves out. ImportFileAccept checks the file, keeps a copy and records it; ImportRun then reads
 * that copy, and each data line is converted into ";"-separated items, shown, checked and, when
 * sound, handed to the kind's post hook. The new row's ID and the copy's path tie the stages
 * together in ImportRunState. ImportRunEnd judges a run by whether its errors file exists, so it
 * has to follow ImportRun, which sets that file's name. The ImportKind passed in supplies folder,
 * tables and line format; CollectionImportKind fills one for nine-column collection files.
 */
#include "payments/collection_import.h"

#include "payments/collection_posting.h"

#include "core/messages_counters.h"
#include "core/undo_copies.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/network.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <limits>
#include <optional>

namespace varto {

using platform::Error;
using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::ui::messageBox;

namespace {

// Used both when a file is first checked and when its kept copy is read again, so the operator
// meets the same words at either point.
constexpr char kLayoutWrong[] = "Το αρχείο που υποδείξατε έχει λάθος γραμμογράφηση";

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The byte lines of the file's content: CR LF, LF or CR end a line; the end of the last line adds
// no empty line.
QList<QByteArray> byteLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // The LF of a CR LF pair is skipped here; otherwise it would end a second, empty line and
        // shift the numbers of the lines after it.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Bytes are left over only when the last line has no line end: "a\r\n\r\nb" gives "a", "" and
    // "b", while "a\n" gives just "a".
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(platform::os::nativePath(path));
    // Tested before opening, so that a missing file or a folder is reported as not found and not
    // as a refused permission.
    if (!QFileInfo(f.fileName()).isFile())
        throw Error(Error::FileNotFound, QStringLiteral("File not found"));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(Error::PermissionDenied, QStringLiteral("Permission denied"));
    return f.readAll();
}

// The bytes that Windows Greek leaves without a character.
bool undefinedInGreek(unsigned char b)
{
    switch (b) {
    case 0x81: case 0x88: case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x98:
    case 0x9A: case 0x9C: case 0x9D: case 0x9E: case 0x9F: case 0xAA: case 0xD2: case 0xFF:
        return true;
    default:
        return false;
    }
}

// Multibyte text that decodes as UTF-8 as a whole.
bool utf8Multibyte(const QByteArray &line)
{
    bool high = false;
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    // Plain ASCII reads the same in UTF-8 and in Windows Greek, so a line without high bytes
    // proves nothing and is not held against the file.
    if (!high)
        return false;
    // Stateless makes a sequence cut off at the end of the line an error, where a stateful decoder
    // would wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a QString. The text itself is not
    // needed, but without this assignment hasError would be asked before anything was decoded.
    const QString text = decoder.decode(line);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString networkName(const QString &path)
{
    // A path without a network form stands for itself. The length check and the recorded source
    // name both go through here, so the name that is measured is the one that is stored.
    const QString unc = UncNameGet(path);
    return unc.isEmpty() ? path : unc;
}

// The TAB-separated columns of a line, counted after the blanks at its ends are trimmed.
long tabColumns(const QString &line)
{
    QString tab = QStringLiteral("\t");
    return ListItemCount(line, tab);
}

long headerColumns(QString header, bool tabDropped)
{
    header = TextTrim(header);
    // At most one TAB is taken off, and only from the end, so an empty column in the middle of the
    // header still counts.
    if (tabDropped && header.endsWith(QLatin1Char('\t')))
        header.chop(1);
    return tabColumns(header);
}

std::optional<QDate> dateOf(const QString &text)
{
    // Unreadable text and an invalid date both give nothing, and a time of day is dropped.
    // Conversion, checks, duplicate key and typed storing share this function, so they agree on
    // what a date is.
    const std::optional<QDateTime> d = platform::parseDate(TextTrim(text));
    if (!d || !d->date().isValid())
        return std::nullopt;
    return d->date();
}

// Checks a collection line in three steps, each reached only when the one before found nothing:
// the layout of the raw line, the nine converted items, then the search for a duplicate. Its
// queries are prepared once and run again with new values for each line.
class CollectionLineChecker final : public ImportLineChecker {
public:
    explicit CollectionLineChecker(Database &branch)
        : sent_(branch, QStringLiteral("SELECT 1 FROM MoneyOrders WHERE M_DEBT_ID = ? AND ACTIVE AND NOT DELETED")),
          charge_(branch, QStringLiteral("SELECT 1 FROM M_DEBTS WHERE M_DEBT_ID = ?")),
          seen_(branch, QStringLiteral("SELECT 1 FROM MOPaymentsImports WHERE UniqueImportLineKey = ?"))
    {}

    QString errors(const QString &raw, const QString &converted) override
    {
        // Layout comes first because the later checks rely on the items standing in their places;
        // with a column missing, they would blame the wrong fields.
        const QString layout = layoutErrors(raw, converted);
        if (!layout.isEmpty())
            return layout;
        const QStringList items = ImportLineItems(converted);
        QString errors;
        for (int i = 0; i < 9; ++i) {
            const QString v = TextTrim(items.value(i));
            // A blank item ends the check, and its message replaces the errors gathered so far.
            // The number is the item's place in the converted line, not the file's column: a blank
            // amount, column 3 of the file, is reported as 8.
            if (v.isEmpty())
                return QString::number(i + 1) + fromUtf8("ο πεδίο κενό");
            errors += itemErrors(i, v);
        }
        if (!errors.isEmpty())
            return errors;
        // Asked last, when charge, date and number are known to be readable. The key must keep the
        // form of the stored UniqueImportLineKey values, or lines already taken would no longer be
        // recognised.
        const QString key = ImportLineKey(converted);
        if (seen_.exists({Variant(key)}))
            return fromUtf8(" - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί") + key;
        return QString();
    }

private:
    // A line that cannot be converted whole: not nine columns, or a date without a year.
    static QString layoutErrors(const QString &raw, const QString &converted)
    {
        // The columns have to be counted on the raw line: the conversion puts out nine items
        // whatever it is given, so a missing or extra column no longer shows in its result.
        QString line = TextTrim(raw);
        line.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A blank line counts as 0 columns and is reported as lacking column 1; a line of 7 lacks
        // column 8. For a surplus the message names column 10, even when there are more.
        const long columns = line.isEmpty() ? 0 : tabColumns(line);
        if (columns < 9)
            return fromUtf8("-Στήλες γραμμής %1 αντί για 9: λείπει η στήλη %2").arg(columns).arg(columns + 1);
        if (columns > 9)
            return fromUtf8("-Στήλες γραμμής %1 αντί για 9: περισσεύει η στήλη 10").arg(columns);
        // Item 3 is the date, column 5 of the file. A blank date passes here and is caught by the
        // blank-item check, as item 3 of the count from one, because the year derived from it is
        // blank too and stands before it.
        const QString date = ImportLineItems(converted).value(3);
        if (!TextTrim(date).isEmpty() && !dateOf(date))
            return fromUtf8("-CLCDATE όχι ημ/νία: η στήλη 5 δεν έχει ημερομηνία με έτος");
        return QString();
    }

    QString itemErrors(int item, const QString &v)
    {
        // Each message starts with "-", so those of several items can be joined into one text.
        // Item 4, the series, falls to the default and may hold any text.
        switch (item) {
        case 0: return TextIsDigits(v, false) ? QString() : fromUtf8("-CLCID οχι αριθμός");
        case 1: {
            // A number beyond the 32-bit key range gives the same message as text that is no
            // number, and neither lookup is run for it.
            const std::optional<qint32> key = ImportChargeKey(v);
            if (!key)
                return fromUtf8("-MIG_SRCID οχι αριθμός");
            QString e;
            // The two lookups are independent, so one line can report both that the charge was not
            // sent and that it does not exist.
            if (!sent_.exists({Variant(*key)}))
                e += fromUtf8("-MIG_SRCID δεν έχει σταλεί");
            if (!charge_.exists({Variant(*key)}))
                e += fromUtf8("-MIG_SRCID δεν υπάρχει στο M_DEBTS");
            return e;
        }
        case 2: return TextIsDigits(v, false) ? QString() : fromUtf8("-FIYID όχι αριθμός");
        case 3: return dateOf(v) ? QString() : fromUtf8("-CLCDATE όχι ημ/νία");
        case 5: return TextIsDigits(v, false) ? QString() : fromUtf8("-CLCNO όχι αριθμός");
        case 6: return TextIsDecimal(v) ? QString() : fromUtf8("-TOTAL_CLC όχι αριθμός");
        case 7: return TextIsDecimal(v) ? QString() : fromUtf8("-TOTAL_CLL όχι αριθμός");
        case 8: return TextIsDecimal(v) ? QString() : fromUtf8("-PROSAV όχι αριθμός");
        default: return QString();
        }
    }

    PreparedQuery sent_, charge_, seen_;
};

}  // namespace

const ImportKind &CollectionImportKind()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const ImportKind kind = [] {
        ImportKind k;
        k.windowName = "frmO_PaymentsInsert";
        k.caption = fromUtf8("Εισαγωγή Εισπράξεων");
        k.dropCaption = fromUtf8("Σύρετε και αφήστε το αρχείο εισπράξεων εδώ");
        k.undoProcedure = fromUtf8("Εισαγωγή εισπράξεων - frmO_PaymentsInsert");
        k.actionTitle = fromUtf8("Εισαγωγή αρχείου εισπράξεων");
        k.finishedText = fromUtf8("Η εισαγωγή εισπράξεων τελείωσε. Σύρετε ένα άλλο αρχείο ή πατήστε έξοδο για να "
                                  "επιστρέψετε");
        k.fileRow = [](const QString &source, const QString &copy, const QString &user, const QDateTime &time) {
            return GetSQL(202, {source, copy, user, Variant(time)});
        };
        k.columns = 9;
        k.errorsTable = QStringLiteral("MOPaymentsImportsErrors");
        // The order must follow the items that ChangeLineToNewSchema puts out, since
        // ImportErrorRowAdd pairs field and item by position alone. The display widths below
        // follow the same order.
        k.errorFields = {QStringLiteral("CLCID"),   QStringLiteral("MIG_SRCID"), QStringLiteral("FIYID"),
                         QStringLiteral("CLCDATE"), QStringLiteral("CLCSER"),    QStringLiteral("CLCNO"),
                         QStringLiteral("TOTAL_CLC"), QStringLiteral("TOTAL_CLL"), QStringLiteral("PROSAV")};
        k.displayWidths = {7, 7, 5, 11, 3, 7, 8, 7, 6};
        // A function and not a stored path: the kind is built once, but the folder is read from
        // the working state each time it is needed.
        k.folder = [] { return State().PaymentsImportsFolderPath; };
        k.convert = [](const QString &line) { return ChangeLineToNewSchema(line); };
        k.checker = [](Database &branch) { return CollectionLineCheckerCreate(branch); };
        k.post = [](ImportRunState &state, const QString &converted) { CollectionLinePost(state, converted); };
        return k;
    }();
    return kind;
}

QStringList ImportFileLines(const QString &path)
{
    QStringList lines;
    // Splitting the bytes before decoding is sound because Windows-1253 uses one byte per
    // character, so a CR or LF byte cannot be part of another one.
    for (const QByteArray &line : byteLines(fileBytes(path)))
        lines.append(platform::os::fromCodePage(line, platform::os::CodePage::Windows1253));
    return lines;
}

long ImportHeaderColumns(const ImportKind &kind, const QString &header)
{
    return headerColumns(header, kind.headerTabDropped);
}

QString ImportFileRefusal(const QString &path, int columns, bool headerTabDropped)
{
    const QFileInfo info(platform::os::nativePath(path));
    if (!info.isFile())
        throw Error(Error::FileNotFound, QStringLiteral("File not found"));
    // Size and path length are tested before the content is read, so a file refused for either is
    // not loaded.
    if (info.size() < kImportFileMinBytes || networkName(path).size() > kImportPathMaxChars)
        return GetMessage(318);
    const QByteArray bytes = fileBytes(path);
    const QString name = FileNameOfPath(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return GetMessage(1360, {name, 1});
    const QList<QByteArray> lines = byteLines(bytes);
    // The whole file is searched, not just the header, and the first bad line decides the message.
    // Lines count from 1 with the header included, unlike the data line numbers of a run.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines.at(n);
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            return GetMessage(1361, {name, qint64(n + 1), QStringLiteral("0x00")});
        // Must come before the test for undefined bytes. Greek in UTF-8 often holds such bytes,
        // for example "ρ" is CF 81, and the file would then be refused for a stray 0x81 instead of
        // for its encoding.
        if (utf8Multibyte(line))
            return GetMessage(1360, {name, qint64(n + 1)});
        for (char c : line) {
            // char may be signed; without the cast a byte such as 0x81 would be negative and the
            // hexadecimal text in the message would be wrong.
            const auto b = static_cast<unsigned char>(c);
            if (undefinedInGreek(b))
                return GetMessage(1361, {name, qint64(n + 1),
                                         QStringLiteral("0x") + QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper()});
        }
    }
    const QString header =
        lines.isEmpty() ? QString() : platform::os::fromCodePage(lines.first(), platform::os::CodePage::Windows1253);
    if (headerColumns(header, headerTabDropped) != columns)
        return fromUtf8(kLayoutWrong);
    return QString();
}

void ImportFailureShow(const Error &error)
{
    messageBox(QString::number(error.number()) + QStringLiteral("\r\n") + error.description() +
                   QStringLiteral("\r\n") + GetMessage(320),
               platform::ui::Buttons::Ok, platform::ui::Icon::Information, GetMessage(319));
}

QString ImportFileAccept(const ImportKind &kind, const QString &fileName, qint64 &importId)
{
    // Cleared first, so that each way out without a recorded file leaves 0 and not the ID of an
    // earlier import.
    importId = 0;
    // Stays empty until the copy has been made. The handler below deletes a file only when this is
    // set, so a failure before that point removes nothing.
    QString copy;
    try {
        const QString refusal = ImportFileRefusal(fileName, kind.columns, kind.headerTabDropped);
        if (!refusal.isEmpty()) {
            messageBox(refusal);
            return QString();
        }
        const WorkingState &s = State();
        // Without its way back the import does not go on; the copy has told the operator why.
        if (UndoCopyMake(s.BranchDBPath, kind.undoProcedure).isEmpty())
            return QString();
        const QString folder = kind.folder();
        QDir().mkpath(platform::os::nativePath(folder));
        // The name is chosen so that the copy of an earlier import with the same file name is not
        // overwritten.
        const QString target = FileNewNameIfExist(platform::os::joinPath(folder, FileNameOfPath(fileName)));
        if (target.isEmpty())
            throw Error(Error::FileAlreadyExists, QStringLiteral("File already exists"));
        if (FileCopyReplace(fileName, target) == QLatin1String(kErrorValue))
            throw Error(75, QStringLiteral("Path/File access error"));
        copy = target;
        Database db = OpenDB(s.BranchDBPath, false, false);
        const BoundSql q = kind.fileRow(networkName(fileName), target, s.CurrentUserName, platform::os::now());
        PreparedQuery insert(db, q.sql);
        insert.execute(q.params);
        // Read from the statement that has just inserted the row; this ID later names the result
        // files and marks the error rows.
        importId = insert.lastInsertId();
        return target;
    } catch (const Error &e) {
        // A copy without its row would belong to no import, so it goes when the row cannot be
        // written. The undo copy made earlier stays.
        if (!copy.isEmpty())
            FileKill(copy);
        importId = 0;
        ImportFailureShow(e);
        return QString();
    }
}

QString ImportErrorReport(const QString &errorsFilePath, const QString &text, bool show)
{
    // Writing an entry also creates the file, and its existence is what ImportRunEnd takes as the
    // sign of errors. Only text that should count as an error may be sent through here.
    TextFileAppend(errorsFilePath, text);
    if (show)
        messageBox(text);
    return text;
}

void ImportRun(const ImportKind &kind, ImportRunState &state, const ImportRunView &view)
{
    const QString folder = kind.folder();
    // The import ID in the name gives each import its own errors file, so entries of another
    // import do not make this run look failed.
    state.errorsFilePath = platform::os::joinPath(folder, QString::number(state.importId) + QStringLiteral("_Errors.txt"));
    state.successFilePath =
        kind.successFile
            ? platform::os::joinPath(folder, QString::number(state.importId) + QStringLiteral("_Success.txt"))
            : QString();
    UserActionLog(kind.actionTitle, QStringLiteral("No Query"), false, QString(), state.filePath);
    QStringList lines;
    try {
        lines = ImportFileLines(state.filePath);
    } catch (const Error &e) {
        ImportErrorReport(state.errorsFilePath,
                          state.filePath + QStringLiteral("\r\n") + QString::number(e.number()) + QStringLiteral("\r\n") +
                              e.description() + fromUtf8(" - Λάθος κατά το άνοιγμα αρχείου"),
                          true);
        return;
    }
    // The kept copy is checked again, on its own content. The empty test must stand first, because
    // first() may not be called on an empty list.
    if (lines.isEmpty() || ImportHeaderColumns(kind, lines.first()) != kind.columns) {
        ImportErrorReport(state.errorsFilePath, fromUtf8(kLayoutWrong), true);
        return;
    }
    Database db = OpenDB(State().BranchDBPath, false, false);
    state.branch = &db;
    // Clears the pointer on each way out, exceptions included. It is declared after db and so
    // destroyed before it, which keeps state.branch from pointing at a closed database.
    struct Release {
        ImportRunState &s;
        ~Release() { s.branch = nullptr; }
    } release{state};
    // Declared after db for the same reason: the checker's prepared queries are gone before the
    // database they were made on.
    const std::unique_ptr<ImportLineChecker> checker = kind.checker(db);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        const QString converted = kind.convert(raw);
        // Raised before a line can be left out, so refused and failed lines use up their number as
        // well. It is not reset here: after a file with 2 data lines, the next file run with the
        // same state starts at 3.
        const long n = ++state.lineNumber;
        // A line refused here gets an entry in the errors file but is not shown and gets no error
        // row. The entry alone is enough for the run to end as one with errors.
        if (kind.lineRefusal) {
            const QString refusal = kind.lineRefusal(converted, n);
            if (!refusal.isEmpty()) {
                ImportErrorReport(state.errorsFilePath, refusal, false);
                continue;
            }
        }
        const QString display = ImportLineDisplay(converted, kind.displayWidths, kind.displayGap);
        if (view.lineShown)
            view.lineShown(ImportLineItemText(n, display), n, display);
        const QString errors = checker->errors(raw, converted);
        // A failing line is written to the errors file, marked in the window and stored as an
        // error row, and then skipped, so post receives only lines without errors.
        if (!errors.isEmpty()) {
            ImportErrorReport(state.errorsFilePath, ImportLineErrorEntry(n, converted, errors), false);
            if (view.lineFailed)
                view.lineFailed(errors);
            ImportErrorRowAdd(db, kind, converted, n, state.importId, errors);
            continue;
        }
        if (kind.post)
            kind.post(state, converted);
    }
}

bool ImportRunEnd(const ImportKind &kind, const ImportRunState &state)
{
    if (!FileExists(state.errorsFilePath)) {
        messageBox(kind.finishedText);
        return false;
    }
    messageBox(fromUtf8("Κατά την εισαγωγή προέκυψαν σφάλματα. Ανατρέξτε στο αρχείο: ") + state.errorsFilePath);
    // The quotes keep a path with blanks together as one argument.
    ShellOpen(0, QStringLiteral("Open"), QStringLiteral("notepad.exe"),
              QLatin1Char('"') + state.errorsFilePath + QLatin1Char('"'), QString(), 1);
    return true;
}

QString ChangeLineToNewSchema(const QString &line)
{
    QString s = TextTrim(line);
    // The order of the two replacements matters: a ";" inside the text must become a blank before
    // the TABs become ";", or it would split its column in two and move those after it.
    s.replace(QLatin1Char(';'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(';'));
    const QStringList c = s.split(QLatin1Char(';'));
    // Takes the file's column numbers, which start at 1, and gives an empty text for a column that
    // is not there.
    const auto col = [&c](int k) { return c.value(k - 1); };
    const std::optional<QDate> date = dateOf(col(5));
    const QString series = TextTrim(col(7)).isEmpty() ? QStringLiteral("_") : col(7);
    // Columns 2 and 4 are dropped. The columns 12345 | x | 50,00 | y | 05/03/2024 | 77 | (blank) |
    // 900 | 1,20 become 900;12345;2024;05/03/2024;_;77;0;50,00;1,20. Items keep their outer
    // blanks, so whoever reads them trims them.
    return QStringList{col(8), col(1), date ? QString::number(date->year()) : QString(), col(5), series, col(6),
                       QStringLiteral("0"), col(3), col(9)}
        .join(QLatin1Char(';'));
}

QStringList ImportLineItems(const QString &converted)
{
    return converted.split(QLatin1Char(';'));
}

QString ImportLineDisplay(const QString &converted, const QList<int> &widths, const QString &gap)
{
    const QStringList items = ImportLineItems(converted);
    QString out;
    // The widths decide how many items are shown: items beyond them are left out, and a missing
    // item is shown as blanks.
    for (qsizetype i = 0; i < widths.size(); ++i)
        out += TextPadRight(TextTrim(items.value(i)), widths.at(i)) + gap;
    return out;
}

QString ImportLineItemText(long lineNumber, const QString &display)
{
    // Padded, never cut: a long file's line numbers stay whole.
    return (fromUtf8("Γραμμή ") + QString::number(lineNumber)).leftJustified(12, QLatin1Char(' ')) + display;
}

QString ImportLineErrorEntry(long lineNumber, const QString &converted, const QString &errors)
{
    return (QStringLiteral("Line ") + QString::number(lineNumber)).leftJustified(10, QLatin1Char(' ')) + converted +
           QStringLiteral("\r\n") + errors + QStringLiteral("\r\n");
}

QString ImportLineKey(const QString &converted)
{
    const QStringList items = ImportLineItems(converted);
    const QString written = TextTrim(items.value(3));
    const std::optional<QDate> date = dateOf(written);
    // Gives for example 12345-05/03/2024-_-77. Writing the date in one form lets 5/3/2024 and
    // 05/03/2024 meet in the same key. The amount is not part of it, so a line that differs only
    // in its amount counts as a duplicate.
    return QStringList{TextTrim(items.value(1)), date ? date->toString(QStringLiteral("dd/MM/yyyy")) : written,
                       TextTrim(items.value(4)), TextTrim(items.value(5))}
        .join(QLatin1Char('-'));
}

std::optional<qint32> ImportChargeKey(const QString &text)
{
    const QString t = TextTrim(text);
    // The largest key, 2147483647, has 10 digits. The limit also keeps the text within what
    // toLongLong can hold; leading zeros count towards it.
    if (!TextIsDigits(t, false) || t.size() > 10)
        return std::nullopt;
    const qint64 v = t.toLongLong();
    // Ten digits can still be too much: 2147483648 is refused here instead of wrapping to a
    // negative key in the cast.
    if (v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(v);
}

void ImportErrorRowAdd(Database &branch, const ImportKind &kind, const QString &converted, long lineNumber,
                       qint64 importId, const QString &errors)
{
    const QStringList items = ImportLineItems(converted);
    QStringList fields;
    QList<Variant> values;
    // Fields and values must grow in step, since the statement matches them by position. An item
    // missing from the line is stored as an empty text.
    for (qsizetype i = 0; i < kind.errorFields.size(); ++i) {
        fields << platform::db::sqlIdentifier(kind.errorFields.at(i));
        const QString item = items.value(i);
        // Cut first and trimmed afterwards, so blanks at the start of an item use up part of its
        // width.
        values << Variant(kind.errorItemWidth > 0 ? TextTrim(item.left(kind.errorItemWidth)) : item);
    }
    fields << QStringLiteral("SourceFileLineNUmber") << platform::db::sqlIdentifier(kind.errorsImportField)
           << QStringLiteral("reason");
    values << Variant(qint64(lineNumber)) << Variant(importId) << Variant(errors.left(kind.errorReasonWidth));
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    // Table and field names cannot be bound as parameters, so they go through sqlIdentifier; what
    // comes from the file is bound. There is one mark per value, whatever number of fields the
    // kind has.
    PreparedQuery insert(branch, QStringLiteral("INSERT INTO ") + platform::db::sqlIdentifier(kind.errorsTable) +
                                     QStringLiteral(" (") + fields.join(QStringLiteral(", ")) +
                                     QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                                     QStringLiteral(")"));
    insert.execute(values);
}

Variant ImportItemValue(const QString &item, const ImportColumn &column)
{
    const QString v = TextTrim(item);
    // Text is left out of this rule: an item of blanks only is kept as it stands in a text field,
    // and only an empty one becomes Null further down.
    if (v.isEmpty() && column.type != ImportItemType::Text)
        return Variant::null();
    switch (column.type) {
    case ImportItemType::Whole: {
        QString digits = v;
        // One leading minus is allowed; "--5" and "+5" still fail the digits test as a type
        // mismatch.
        if (digits.startsWith(QLatin1Char('-')))
            digits.remove(0, 1);
        if (!TextIsDigits(digits, false))
            throw Error::typeMismatch(QString::fromLatin1(column.name));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // The text is known to be digits by now, so a failed conversion can only mean a number too
        // long for 64 bits. That counts as overflow, as does 2147483648, while -2147483648 still
        // fits.
        if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min())
            throw Error::overflow(QString::fromLatin1(column.name));
        return Variant(n);
    }
    case ImportItemType::Date: {
        const std::optional<QDate> d = dateOf(v);
        if (!d)
            throw Error::typeMismatch(QString::fromLatin1(column.name));
        return Variant(*d);
    }
    case ImportItemType::Amount: {
        const std::optional<platform::Money> m = platform::Money::fromText(v);
        // An amount with parts of a cent is refused, not rounded: 12.345 differs from its rounded
        // value and fails, 12.50 passes.
        if (!m || *m != m->rounded(2))
            throw Error::typeMismatch(QString::fromLatin1(column.name));
        return Variant(*m);
    }
    case ImportItemType::Text:
        // The width is measured on the untrimmed item, because that is what gets stored; trailing
        // blanks can make it too long.
        if (column.width > 0 && item.size() > column.width)
            throw Error(3163,
                        QStringLiteral("The field is too small to accept the amount of data you attempted to add."),
                        QString::fromLatin1(column.name));
        return item.isEmpty() ? Variant::null() : Variant(item);
    }
    // Each case above returns or throws, so this is reached only by a value outside the enum.
    return Variant::null();
}

QList<std::pair<QString, Variant>> ImportItemsStore(const QStringList &items, const QList<ImportColumn> &columns,
                                                    QStringList &failures)
{
    QList<std::pair<QString, Variant>> fields;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = QString::fromLatin1(columns.at(i).name);
        // The try stands inside the loop so that one bad item does not keep the others from being
        // stored. The value is worked out before append runs, so a failure leaves no pair behind
        // and the Null pair below takes its place.
        try {
            fields.append({name, ImportItemValue(items.value(i), columns.at(i))});
        } catch (const Error &e) {
            fields.append({name, Variant::null()});
            failures << name + QLatin1Char(' ') + QString::number(e.number()) + QLatin1Char(' ') + e.description();
        }
    }
    return fields;
}

std::unique_ptr<ImportLineChecker> CollectionLineCheckerCreate(Database &branch)
{
    // The class is private to this source, so callers hold it through the interface. The database
    // passed in must stay open as long as the checker is used.
    return std::make_unique<CollectionLineChecker>(branch);
}

}  // namespace varto
