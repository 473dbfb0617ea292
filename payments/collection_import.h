#pragma once
// Import of the files that the collection service sends back: the checks that a file passes before
// anything is written, its acceptance (undo copy of the branch database, the copy kept in the
// imports folder, the row that records it), the run over its lines with the errors and success
// files, and the collection lines themselves: their conversion into the nine stored items, their
// display and their checks.
//
// Everything the service sends is outside input: a file is refused whole with one message and
// nothing written, or each bad line is reported with its number and the column at fault, and the
// run goes on. Values from a file reach SQL only bound.
//
// The frame (acceptance, run, result files) is shared by every kind of import file; an ImportKind
// gives a kind's folder, tables, texts and line format.

#include "lib/stored_sql.h"
#include "platform/base/error.h"
#include "platform/base/variant.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::db {
class Database;
}

namespace varto {

// The checks of one data line against the branch database, made once per run.
class ImportLineChecker {
public:
    virtual ~ImportLineChecker() = default;
    // The line's errors ("" when it is sound): `raw` the line as read, `converted` the same line
    // converted by the kind.
    virtual QString errors(const QString &raw, const QString &converted) = 0;
};

struct ImportRunState;

// One kind of import file.
struct ImportKind {
    const char *windowName = "";  // the window's name
    QString caption;  // the window's caption
    QString dropCaption;  // the drop target's text while idle
    QString undoProcedure;  // the undo copy's procedure text
    QString actionTitle;  // the user action of a run
    QString finishedText;  // the end message of a run without errors
    // The stored statement that records an accepted file: its network name, the kept copy, the
    // operator's name and the time.
    std::function<BoundSql(const QString &source, const QString &copy, const QString &user, const QDateTime &time)>
        fileRow;
    int columns = 9;  // TAB-separated columns of the header and of every data line
    bool headerTabDropped = false;  // a single TAB at the end of the header is dropped before counting
    QString errorsTable;  // the table of the lines that fail their checks
    QStringList errorFields;  // its fields that take the converted line's items, in item order
    QString errorsImportField = QStringLiteral("MOPaymentFilesImportID");  // its field of the import
    int errorItemWidth = 0;  // its items cut to this width and trimmed; 0: as they stand
    int errorReasonWidth = 255;  // its reason cut to this width
    QList<int> displayWidths;  // widths of the converted line's items in the window's list
    QString displayGap;  // written after every item in the window's list
    bool successFile = true;  // posted lines are written to a success file
    std::function<QString()> folder;  // the imports folder of the kind
    std::function<QString(const QString &line)> convert;  // a data line into its ";"-separated items
    std::function<std::unique_ptr<ImportLineChecker>(platform::db::Database &branch)> checker;
    // The errors-file entry of a converted line that is left out before it is shown or checked
    // (its number given); empty: the line goes on. Empty hook: every line goes on.
    std::function<QString(const QString &converted, long lineNumber)> lineRefusal;
    // Posts a sound line (its converted text, its number in state.lineNumber); empty: sound lines
    // are only listed.
    std::function<void(ImportRunState &state, const QString &converted)> post;
};

// The collection files (frmO_PaymentsInsert).
const ImportKind &CollectionImportKind();

// The header's TAB-separated columns as the kind counts them.
long ImportHeaderColumns(const ImportKind &kind, const QString &header);

// The smallest file the import takes, and the longest path (network form).
inline constexpr qint64 kImportFileMinBytes = 30;
inline constexpr int kImportPathMaxChars = 255;

// Why a file cannot be imported, as the one message the operator sees; "" when the file may be
// taken: under 30 bytes or a network path over 255 characters (message 318), text that is not
// Windows Greek (UTF-8, NUL or bytes the code page leaves undefined; messages 1360 and 1361 naming
// the first such line), or a header without the kind's number of TAB-separated columns. A file
// that cannot be read raises platform::Error.
// With headerTabDropped, a single TAB at the end of the header is dropped before its columns are
// counted.
QString ImportFileRefusal(const QString &path, int columns, bool headerTabDropped = false);

// The file's lines as Windows Greek text (CR LF, LF or CR end a line; the end of the last line
// adds no empty line). A file that cannot be read raises platform::Error.
QStringList ImportFileLines(const QString &path);

// The failure while a file was being taken, as the operator sees it: the error's number and
// description and message 320, under the title of message 319.
void ImportFailureShow(const platform::Error &error);

// Takes the file for the kind, after ImportFileRefusal: undo copy of the branch database (no copy,
// no import), the file copied into the kind's folder under its own name or the first free "(n)"
// name, and the row of the stored statement with the file's network name, the copy, the operator
// and the time. Returns the copy's path and sets importId to the new row's own key; "" after the
// message when the file is refused or a step fails (a failure after the copy takes the copy back).
QString ImportFileAccept(const ImportKind &kind, const QString &fileName, qint64 &importId);

// What one run needs and keeps; lineNumber counts the data lines of every file that the window
// imported.
struct ImportRunState {
    QString filePath;  // the kept copy
    qint64 importId = 0;
    QString errorsFilePath;
    QString successFilePath;
    long lineNumber = 0;
    platform::db::Database *branch = nullptr;  // during a run
};

// The window's side of a run.
struct ImportRunView {
    // A line was read: its list text, its number and its display text (the list item is added,
    // the status line shows the display text, the window is painted).
    std::function<void(const QString &itemText, long lineNumber, const QString &display)> lineShown;
    // The line just shown failed its checks with these errors.
    std::function<void(const QString &errors)> lineFailed;
};

// Appends the entry to the errors file and, with show, shows it; gives the entry back.
QString ImportErrorReport(const QString &errorsFilePath, const QString &text, bool show);

// One run over the kept copy: the user action, the result files' names, every data line numbered,
// converted, shown, checked (a failing line gets its errors entry and error row) and posted.
void ImportRun(const ImportKind &kind, ImportRunState &state, const ImportRunView &view);

// The end of a run: the finished message, or the errors message and the errors file handed to
// the desktop's text viewer. True when errors occurred.
bool ImportRunEnd(const ImportKind &kind, const ImportRunState &state);

// Collection lines.

// The nine items of a collection line joined by ";": the collection id (column 8), the charge key
// (1), the year of the date (5), the date as written (5), the series (7, "_" when blank), the
// number (6), "0", the amount (3) and the surcharge (9). The line is trimmed of blanks and its ";"
// become blanks first; a missing column gives an empty item, a date without a year an empty year.
QString ChangeLineToNewSchema(const QString &line);
// The items of a converted line (always as many as it holds).
QStringList ImportLineItems(const QString &converted);
// The display text of a converted line: each item trimmed and brought to its width.
QString ImportLineDisplay(const QString &converted, const QList<int> &widths, const QString &gap = QString());
// The list text of line n: "Γραμμή " and n padded to 12 characters, then the display text.
QString ImportLineItemText(long lineNumber, const QString &display);
// The errors-file entry of a line that failed its checks.
QString ImportLineErrorEntry(long lineNumber, const QString &converted, const QString &errors);
// The duplicate key of a converted collection line: charge, date as DD/MM/YYYY, series and number,
// each trimmed, joined by "-". A date that cannot be read stays as written.
QString ImportLineKey(const QString &converted);
// The charge key of the text (blanks trimmed); nothing when it is not digits only or lies beyond
// the key range.
std::optional<qint32> ImportChargeKey(const QString &text);

// Adds the error row of a line to the kind's table: its items (as they stand, or cut and trimmed
// as the kind says), the line's number, the import and the start of the errors.
void ImportErrorRowAdd(platform::db::Database &branch, const ImportKind &kind, const QString &converted,
                       long lineNumber, qint64 importId, const QString &errors);

// Storing an item of a sound line in its typed field.
enum class ImportItemType { Whole, Date, Text, Amount };
struct ImportColumn {
    const char *name;
    ImportItemType type;
    int width = 0;  // a text's field size; 0: unbounded
};
// The item as the field's value: blank (spaces only) gives Null; a whole number (spaces around it
// dropped) beyond 32 bits raises Overflow (6); a text that is no whole number, date or amount
// of whole cents ("," or "." as the decimal mark) raises Type mismatch (13); a text (not trimmed)
// longer than its field raises error 3163.
Variant ImportItemValue(const QString &item, const ImportColumn &column);
// Stores the items in their fields: one (field, value) pair per column, in order, Null for an item
// that could not be stored; for each of those, its field's name, the error's number and
// description joined by spaces goes into failures.
QList<std::pair<QString, Variant>> ImportItemsStore(const QStringList &items, const QList<ImportColumn> &columns,
                                                    QStringList &failures);

// The checks of collection lines on the branch database.
std::unique_ptr<ImportLineChecker> CollectionLineCheckerCreate(platform::db::Database &branch);

}  // namespace varto
