/*
 * Carries out the viewer's actions on one data source, which the Viewer object owns. openDatabase
 * and openTable choose what it shows; run checks a typed statement, executes it, reads the rows
 * again and saves the outcome; recall and refreshRecalled bring a saved outcome back in two steps.
 * The record source, the current database and the last error are shared by these calls, so an
 * empty record source after openDatabase makes run refuse until a table is opened.
 */
#include "tools/dbtools/tabscope/viewer.h"

#include "tools/dbtools/tabscope/saved_statements.h"

#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QRegularExpression>

namespace tabscope {

using platform::Error;
using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::FieldType;
namespace err = platform::db::err;

QString StatementFirstWord(const QString &statement)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QString t = statement.trimmed();
    const qsizetype at = t.indexOf(blank);
    // Only blanks end the word: " select * from T" gives "SELECT", but "select*from T" gives
    // "SELECT*FROM", which StatementWordRefusal turns down.
    return (at < 0 ? t : t.left(at)).toUpper();
}

QString StatementWordRefusal(const QString &word)
{
    static const QStringList taken{QStringLiteral("SELECT"), QStringLiteral("UPDATE"), QStringLiteral("INSERT"),
                                   QStringLiteral("DELETE")};
    // The comparison is case-sensitive, so the word must come upper-cased from StatementFirstWord.
    // An empty word is refused too.
    if (taken.contains(word))
        return QString();
    return QStringLiteral("Η λέξη '") + word + QStringLiteral("' δεν είναι αποδεκτή");
}

void StatementRequireSingle(const QString &statement)
{
    if (platform::db::splitSqlStatements(statement).size() > 1)
        throw platform::db::dbError(err::CharactersAfterStatement);
}

QString ErrorText(const Error &e)
{
    return QString::number(e.number()) + QStringLiteral(" - ") + e.description();
}

int ChangeStatementRun(const QString &databasePath, const QString &statement)
{
    StatementRequireSingle(statement);
    Database db = Database::open(databasePath);
    // The transaction covers the execute; an error leaves before commit, so none of the
    // statement's changes stay. The count is read before the commit, while the statement is still
    // the last one run on this connection.
    platform::db::Transaction tx(db);
    db.execute(statement);
    const int affected = db.recordsAffected();
    tx.commit();
    return affected;
}

bool ColumnIsSummable(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::LongBinary: return true;
    default: return false;
    }
}

Money ColumnSum(platform::db::DataSource &data, int column)
{
    // The rows are read once more in a pass of their own, from the first to the last, rather than
    // all into the grid's rows: a long result is summed without being kept.
    platform::db::Recordset rs = data.database().openRecordset(data.recordSource(),
                                                               platform::db::RecordsetType::ForwardOnly,
                                                               data.parameters());
    // Whole numbers are exact as they are; other numbers are taken as their decimal value to the
    // ten-thousandth, as amounts are kept. The total is held wider than an amount, so only a
    // total beyond the amounts' range is an overflow.
    constexpr double limit = 9.2e14;
    // The total counts ten-thousandths, the unit of Money's raw value: the whole number 3 adds
    // 30000 and the double 1.25 adds 12500, together 42500, which is 4.25.
    __int128 total = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const Variant v = rs.field(column).value();
        switch (v.type()) {
        case Variant::Type::Int: total += __int128(v.toInt()) * Money::kScale; break;
        case Variant::Type::Money: total += v.toMoney().raw(); break;
        case Variant::Type::Double: {
            const double d = v.toDouble();
            // Written as a negation so that NaN, which fails both comparisons, is caught as well.
            // The limit times 10000 is 9.2e18, just inside the 64-bit range, so the conversion
            // below cannot overflow.
            if (!(d < limit && d > -limit))
                throw Error::overflow();
            total += Money::fromDouble(d).raw();
            break;
        }
        case Variant::Type::String: {
            bool ok = false;
            const Money m = v.toMoney(&ok);
            // Text that does not read as an amount is passed over instead of stopping the sum.
            if (ok)
                total += m.raw();
            break;
        }
        default: break;  // Null, pictures and dates are no numbers to add
        }
    }
    // Done before the range check, so a total that is too large also leaves the data source on its
    // first row.
    data.moveFirst();
    if (total > std::numeric_limits<qint64>::max() || total < std::numeric_limits<qint64>::min())
        throw Error::overflow();
    return Money::fromRaw(qint64(total));
}

QString SumText(Money sum)
{
    return sum.toGreekText();
}

QString ExportFileCreate(const QString &folder)
{
    QString f = folder;
    QString prefix = QStringLiteral("TSCExport");
    QString extension = QStringLiteral("CSV");
    return varto::FileCreateNumbered(f, prefix, extension);
}

// ---- the viewer ----

Viewer::Viewer(QString savedStatementsPath) : savedPath_(std::move(savedStatementsPath))
{
    data_.setObjectName(QStringLiteral("Data1"));
}

QStringList Viewer::openDatabase(const QString &path)
{
    // The path and the emptied record source are set before the file is opened. If opening fails,
    // the viewer already stands on the new path with nothing to show, not on a mix of the old
    // table and the new database.
    currentDatabase_ = path;
    data_.close();
    data_.setRecordSource(QString());
    data_.setDatabaseName(path);
    counted_ = false;
    Database db = Database::open(path);
    QStringList tables;
    for (const QString &name : db.tableNames())
        if (!name.startsWith(QLatin1String("MSys")))
            tables << name;
    return tables;
}

QString Viewer::openTable(const QString &table)
{
    // A bracketed name is read as the table itself; a name holding "]" goes in as a statement.
    const QString quoted = platform::db::sqlIdentifier(table);
    const QString select = QStringLiteral("SELECT * FROM ") + quoted;
    data_.setRecordSource(table.contains(QLatin1Char(']')) ? select : quoted);
    data_.refresh();
    return select;
}

std::optional<double> Viewer::recordMoved()
{
    const QString source = data_.recordSource();
    // Moving through ten rows of one source counts once; the count runs again when the source text
    // changes or forgetCount was called.
    if (counted_ && source == lastCounted_)
        return std::nullopt;
    std::optional<double> count;
    try {
        count = RecCount(source, data_.databaseName());
    } catch (const Error &) {
        // a count that cannot be taken leaves the label as it was
    }
    // Remembered after a failed count too, so a source that cannot be counted is not tried again
    // at each move.
    lastCounted_ = source;
    counted_ = true;
    return count;
}

// Errors of the statement and of the refresh after it are caught and end up in lastError_, which
// is shown and saved with the run. Errors from saving grid edits or from adding the history row
// are not caught here and rise to the caller.
int Viewer::run(const QString &statement, const std::function<bool(const QString &, const QString &)> &confirmChange,
                const std::function<void(const QString &)> &show)
{
    if (data_.recordSource().isEmpty()) {
        show(text::NoSource);
        return 0;
    }
    // Edits of the grid that are not written yet would be lost to the refresh after the run.
    if (data_.isOpen() && data_.isModified())
        data_.save();
    lastError_.clear();
    const QString word = StatementFirstWord(statement);
    lastError_ = StatementWordRefusal(word);
    if (lastError_.isEmpty()) {
        try {
            StatementRequireSingle(statement);
            if (word == QLatin1String("SELECT")) {
                // The source is replaced before the SELECT has proved itself, so a failing one
                // stays as the record source and is saved as such.
                data_.setRecordSource(statement);
                data_.refresh();
            } else if (!confirmChange(text::ChangeQuestion + currentDatabase_, text::ChangeTitle)) {
                // The operator's no is not an error: lastError_ stays empty and the run is saved
                // with an empty error text.
                show(text::NotRun);
            } else {
                const int affected = ChangeStatementRun(currentDatabase_, statement);
                show(text::RecordsAffected + QString::number(affected));
            }
        } catch (const Error &e) {
            lastError_ = ErrorText(e);
        }
    }
    // The grid still holds rows read before a changing statement, so they are read again. An error
    // here is saved as the run's error although the change itself is already committed.
    if (lastError_.isEmpty()) {
        try {
            data_.refresh();
        } catch (const Error &e) {
            lastError_ = ErrorText(e);
        }
    }
    if (!lastError_.isEmpty())
        show(lastError_);
    SavedStatement saved;
    saved.q = statement.trimmed();
    saved.er = lastError_;
    saved.db = data_.databaseName();
    saved.rSource = data_.recordSource();
    return SavedStatementAdd(savedPath_, saved);
}

int Viewer::savedCount() const
{
    return int(RecCount(QStringLiteral("SELECT * FROM Queries"), savedPath_));
}

std::optional<SavedStatement> Viewer::recall(int id)
{
    std::optional<SavedStatement> s = SavedStatementFind(savedPath_, id);
    if (!s)
        return s;
    lastError_ = s->er;
    // Both database names are set together: the grid reads through the data source, while run
    // sends changing statements to currentDatabase_.
    data_.setDatabaseName(s->db);
    currentDatabase_ = s->db;
    data_.setRecordSource(s->rSource);
    return s;
}

bool Viewer::refreshRecalled(const SavedStatement &s)
{
    // Works on the source that recall has just set, so recall must come first. False means the
    // rows were not read.
    if (!s.er.isEmpty() || !varto::FileExists(s.db) || s.rSource.isEmpty())
        return false;
    data_.refresh();
    return true;
}

QString Viewer::exportRows(const QString &folder, varto::ExportResult *result)
{
    if (!data_.isOpen())
        return QString();
    const QString path = ExportFileCreate(folder);
    if (path.isEmpty() || path.endsWith(QLatin1String("@ERROR")))
        return QString();
    // A copy of the rows, so that the grid's row stays where it is.
    platform::db::Recordset rs = data_.recordset().clone();
    const varto::ExportResult r = varto::RecordsetExportText(rs, path, QString(), Variant(false), QStringLiteral(";"),
                                                             QString(), QStringLiteral("NULL"));
    if (result)
        *result = r;
    return path;
}

}  // namespace tabscope
