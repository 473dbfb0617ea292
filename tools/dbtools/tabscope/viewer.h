#pragma once
// The database viewer's work without its window: the database picked, the data source of the
// grid, the statements typed by the operator, the saved statements, the row count, the column
// sum and the export. The window reads its controls, calls these and shows the results.
//
// Running the operator's SQL is the viewer's job, so typed statements stay; what frames them:
// only SELECT, UPDATE, INSERT and DELETE are taken, one statement per run, and a changing
// statement runs after the operator's yes in one transaction (all its rows or none).

#include "lib/recordset_export.h"
#include "platform/base/error.h"
#include "platform/base/money.h"
#include "platform/db/data_source.h"
#include "platform/db/types.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tabscope {

struct SavedStatement;

// Texts of the viewer.
namespace text {
inline const QString NoSource = QStringLiteral("Δεν έχετε επιλέξει Βάση δεδομένων ή πίνακα κατά περίπτωση");
inline const QString ChangeQuestion = QStringLiteral("Αυτή η ενέργεια θα αλλάξει περιεχόμενο στην ΒΔ ");
inline const QString ChangeTitle = QStringLiteral("Είσαι σίγουρος;");
inline const QString NotRun = QStringLiteral("Η εντολή ΔΕΝ θα εκτελεστεί");
inline const QString RecordsAffected = QStringLiteral("Records Affected: ");
inline const QString SumQuestion =
    QStringLiteral("Να υπολογίσω το άθροισμα της στήλης;\r\nΑν είναι πολλά πεδία ίσως αργήσω");
inline const QString SumDone = QStringLiteral("Άθροισμα των τιμών της στήλης\r\n%1\r\nΑντιγράφτηκε στο πρόχειρο");
}  // namespace text

// The statement's first word: the trimmed text up to its first blank (space, tab or line end),
// upper-cased; "" for an empty statement.
QString StatementFirstWord(const QString &statement);
// "Η λέξη '<word>' δεν είναι αποδεκτή" for a first word the viewer does not run; "" for SELECT,
// UPDATE, INSERT and DELETE.
QString StatementWordRefusal(const QString &word);
// Raises err::CharactersAfterStatement when the text holds more than one statement (quotes,
// quoted names and comments respected).
void StatementRequireSingle(const QString &statement);
// The error as the viewer shows and saves it: "<number> - <description>".
QString ErrorText(const platform::Error &e);

// Runs a changing statement on the database in one transaction and returns the rows it changed;
// on an error nothing stays changed and the error rises.
int ChangeStatementRun(const QString &databasePath, const QString &statement);

// The column sum: the numeric field types whose heading click sums the column (byte not among
// them, as the viewer always had it).
bool ColumnIsSummable(platform::db::FieldType type);
// The exact sum of the column over every stored row of the data source's record source (write
// pending edits first), the data source put back on its first row; Null (and values that are no
// number, such as pictures) left out. Raises the overflow error beyond the amounts' range.
platform::Money ColumnSum(platform::db::DataSource &data, int column);
// The sum as it goes to the clipboard: two decimals in the fixed Greek form ("1.234,56").
QString SumText(platform::Money sum);

// The export file in the folder: TSCExport000001.CSV, the first number free (made empty); "" or
// "...@ERROR" as FileCreateNumbered gives them.
QString ExportFileCreate(const QString &folder);

class Viewer {
public:
    explicit Viewer(QString savedStatementsPath);

    platform::db::DataSource &data() { return data_; }
    QString currentDatabase() const { return currentDatabase_; }
    QString lastError() const { return lastError_; }
    QString savedStatementsPath() const { return savedPath_; }

    // A click on a database file: it becomes the current database (the data source's record
    // source empty) and its tables are listed, leaving out the names that begin "MSys".
    QStringList openDatabase(const QString &path);
    // A click on a table: the grid shows it; the statement text that selects it.
    QString openTable(const QString &table);

    // The data source moved to a row: the row count of its record source when that is not the
    // one counted last (nothing otherwise, or when counting fails).
    std::optional<double> recordMoved();
    // The data source ran its record source again: the next move counts again, since a
    // statement may have added or removed rows of the same record source.
    void forgetCount() { counted_ = false; }

    // Runs the statement typed. `confirmChange` asks the operator before a changing statement
    // (question, title) and answers yes; `show` shows a message. Every run but the first case
    // (no record source) is saved; the saved row's ID, or 0 when nothing was saved.
    int run(const QString &statement, const std::function<bool(const QString &, const QString &)> &confirmChange,
            const std::function<void(const QString &)> &show);

    // The chooser: the number of saved statements.
    int savedCount() const;
    // Recalls saved statement `id` into the data source (never running it); nothing when the ID
    // has no row. The data source is refreshed by refreshRecalled when the statement ran
    // without error and its database still exists.
    std::optional<SavedStatement> recall(int id);
    bool refreshRecalled(const SavedStatement &statement);

    // Writes the data source's rows into a new export file of the folder; the file's path (also
    // when the recordset has no rows: then the file stays empty), "" when no file could be made or
    // nothing is open.
    QString exportRows(const QString &folder, varto::ExportResult *result = nullptr);

private:
    platform::db::DataSource data_;
    QString savedPath_;
    QString currentDatabase_;
    QString lastError_;
    QString lastCounted_;
    bool counted_ = false;
};

}  // namespace tabscope
