/*
 * Carries out the action table D of an additions database on the databases of an installation.
 * AdditionsRunAll is the way in: it locates the files, refuses targets outside the permitted
 * folders, stops if the stamp file exists, and only then backs up, expands template rows, performs
 * the actions and relates the lesson tables. Progress is kept in the additions file itself, as
 * DONE and L_DONE marks written in the same transaction as the target's rows, so an interrupted
 * run can be started again and takes up the actions still open. The stamp is written last and
 * blocks later runs.
 */
#include "tools/dbtools/addulo/addulo.h"

#include "lib/db_maintenance.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/install_finder.h"
#include "lib/text_utils.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFileInfo>

namespace addulo {

namespace os = platform::os;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;
using platform::db::sqlQuote;
using platform::db::Transaction;

namespace {

// The additions file under this name in the statements of a target's connection.
const QString kAttached = QStringLiteral("additions");
// Compared with the whole of ToFile, not replaced inside it: such a row stands for every database
// that DatabaseFilesList names. PathPlaceholdersExpand leaves it alone, so it has to be expanded
// or skipped before a target path is built.
const QString kTemplateTarget = QStringLiteral("%PN%");

void message(const QString &text)
{
    platform::ui::messageBox(text, platform::ui::Buttons::Ok);
}

// Databases are opened once, without the library's retries: a file that another program holds
// fails at once.
Database openOnce(const QString &path)
{
    return Database::open(os::nativePath(path));
}

// The name as the schema spells it (letter case aside), among the tables and saved queries of the
// database; raises "table not found" when there is none, so that no name of the action table
// reaches a statement unchecked.
QString tableChecked(Database &db, const QString &name)
{
    QStringList names = db.tableNames();
    names += db.queryDefNames();
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    throw platform::db::dbError(platform::db::err::TableNotFound, name);
}

// Gives back the schema's own spelling of the field, letter case aside, and raises "item not
// found" naming table and field when there is none.
QString fieldChecked(Database &db, const QString &table, const QString &field)
{
    for (const platform::db::FieldInfo &f : db.tableDef(table).fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.name;
    throw platform::db::dbError(platform::db::err::ItemNotFound, table + QLatin1Char('.') + field);
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The file as a clean absolute path ("\" read as "/"; relative to the current folder).
QString cleanAbsolute(const QString &path)
{
    // cleanPath folds ".." away, so a path such as DATA/../X.MDB is compared as X.MDB in the
    // parent folder and does not pass for a file of DATA.
    return QDir::cleanPath(QFileInfo(os::nativePath(path)).absoluteFilePath());
}

// True when the path names something inside the folder (not the folder itself), also once links
// are followed where the path exists.
bool liesIn(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString p = cleanAbsolute(path);
    const QString f = cleanAbsolute(folder);
    // The added slash keeps neighbours apart: /v/DATA2/X.MDB starts with /v/DATA but not with
    // /v/DATA/. It also rules out the folder itself.
    if (!p.startsWith(f + QLatin1Char('/')))
        return false;
    // The containing folder is resolved rather than the file, because a stamp file does not exist
    // before the first run. For a file directly in the folder both resolved names are equal, hence
    // the separate test for equality below.
    const QFileInfo existing(QFileInfo(p).absolutePath());
    if (existing.exists()) {
        const QString real = existing.canonicalFilePath();
        const QString realFolder = QFileInfo(f).canonicalFilePath();
        if (real != realFolder && !real.startsWith(realFolder + QLatin1Char('/')))
            return false;
    }
    return true;
}

// One row of D, copied out so that the additions file need not stay open while the action runs.
// row holds D's _rowid_, by which TableRowsAdd later marks this very row as done.
struct Action {
    qint64 row = -1;
    QString toFile, comment, fromTable, toTable, matchField, showField;
};

// The "ADD" rows not done yet, in their order.
QList<Action> actionsNotDone(const QString &additionsFile)
{
    QList<Action> actions;
    Database add = openOnce(additionsFile);
    Recordset rs = add.openRecordset(QStringLiteral("SELECT _rowid_ AS D_ROW, * FROM D WHERE DoWhat = 'ADD' AND NOT DONE "
                                                    "ORDER BY OrderToPerform"),
                                     RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        Action a;
        a.row = rs.value(QStringLiteral("D_ROW")).toInt();
        a.toFile = textOf(rs.value(QStringLiteral("ToFile")));
        a.comment = textOf(rs.value(QStringLiteral("Comment")));
        a.fromTable = textOf(rs.value(QStringLiteral("FromTable")));
        a.toTable = textOf(rs.value(QStringLiteral("ToTable")));
        a.matchField = textOf(rs.value(QStringLiteral("MatchField")));
        a.showField = textOf(rs.value(QStringLiteral("ShowField")));
        actions.append(a);
    }
    return actions;
}

// The additions file attached to a target's connection for the life of the object; a transaction
// begun after it ends before it (declared later), so the detach always finds none open.
class AdditionsAttached {
public:
    AdditionsAttached(Database &db, const QString &additionsFile) : db_(db) { db_.attach(additionsFile, kAttached); }
    ~AdditionsAttached()
    {
        // A destructor that lets an exception out ends the program, and this one also runs while
        // RunClosed or a database error is unwinding the stack.
        try {
            db_.detach(kAttached);
        } catch (...) {  // the connection goes with the handle anyway
        }
    }
    AdditionsAttached(const AdditionsAttached &) = delete;
    AdditionsAttached &operator=(const AdditionsAttached &) = delete;

private:
    Database &db_;
};

// Schema and table are quoted one by one; quoted together, the dot would become part of a single
// name.
QString attachedTable(const QString &table)
{
    return sqlIdentifier(kAttached) + QLatin1Char('.') + sqlIdentifier(table);
}

// For example P01SY23_24.MDB fits the pattern. DatabaseFilesList leaves out branch rows with such
// names, so they receive no template rows.
bool isArchiveName(const QString &name)
{
    return os::wildcardMatch(QStringLiteral("???SY??_??.MDB"), name);
}

// The first row's value of a one-value query; `found` tells whether there was a row.
Variant firstValue(Database &db, const QString &sql, const QList<Variant> &params, bool *found)
{
    // found depends on the row alone, not on its value: a row holding null still counts as found,
    // so callers must test found and not the returned value.
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot, params);
    *found = !rs.eof();
    return *found ? rs.field(0).value() : Variant();
}

}  // namespace

// The result is all or nothing: when the install folder or the data folder is not found, every
// path stays empty, that of the additions file included.
Paths DatabasesPathsFind(const QString &programFolder)
{
    Paths p;
    const QString install = varto::InstallFolderDriveWalk();
    const QString data = install.isEmpty() ? QString() : varto::DatabaseFolderFind(install, true);
    if (data.isEmpty())
        return p;
    p.installFolder = install;
    p.dataFolder = data;
    p.commonDatabase = os::joinPath(data, QStringLiteral("COMMON.MDB"));
    p.branchDatabase = os::joinPath(data, QStringLiteral("P001.MDB"));
    p.additionsFile = os::joinPath(programFolder, QLatin1String(kAdditionsFileName));
    return p;
}

bool DatabasesLocate(const QString &programFolder, Paths &paths)
{
    paths = DatabasesPathsFind(programFolder);
    // There is no return here because additionsFile is empty too in this case: the next test then
    // shows its own message as well and returns false.
    if (paths.dataFolder.isEmpty())
        message(QString::fromUtf8(kDatabaseNotFound));
    if (paths.additionsFile.isEmpty() || !varto::FileExists(paths.additionsFile)) {
        message(QString::fromUtf8(kAdditionsFileNotFound));
        return false;
    }
    return true;
}

// With the data folder /v/DATA, "%DBPATH%/P002.MDB" becomes "/v/DATA/P002.MDB". The placeholders
// must be in capitals, since the replacement is case-sensitive, and text without one comes back
// unchanged.
QString PathPlaceholdersExpand(const Paths &paths, const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("%DBPATH%"), paths.dataFolder);
    out.replace(QStringLiteral("%VARTOPATH%"), paths.installFolder);
    out.replace(QStringLiteral("%FILECOMMON%"), paths.commonDatabase);
    return out;
}

QStringList DatabaseFilesList(const QString &dataFolder)
{
    QStringList names;
    for (const QString &n : varto::DirListFiles(os::joinPath(dataFolder, QStringLiteral("P???.MDB")), 0))
        if (!n.isEmpty())
            names << n;
    // Letter case is ignored, so a branch row "p001.mdb" is not added beside P001.MDB; a second
    // entry would give one file two sets of template rows. names is held by reference, so names
    // added in the loop below count too.
    const auto listed = [&](const QString &name) {
        for (const QString &n : names)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (varto::FileExists(os::joinPath(dataFolder, QStringLiteral("VARTO.MDB"))))
        names << QStringLiteral("VARTO.MDB");
    const QString common = os::joinPath(dataFolder, QStringLiteral("COMMON.MDB"));
    if (varto::FileExists(common)) {
        Database db = openOnce(common);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT MDBNAME FROM BRANCHES ORDER BY BRANCH_ID"),
                                        RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = textOf(rs.field(0).value()).trimmed();
            // Only a plain name of a file of the data folder: a path could lead anywhere.
            if (name.isEmpty() || os::lastSeparator(name) >= 0 || name.startsWith(QLatin1Char('.')) ||
                isArchiveName(name) || listed(name) || !varto::FileExists(os::joinPath(dataFolder, name)))
                continue;
            names << name;
        }
    }
    return names;
}

// A missing field and a null value both come back as an empty Variant, so callers cannot tell them
// apart. TableRowsAdd therefore checks the field names of an action beforehand.
Variant FieldValueByName(const Recordset &rs, const QString &name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        return Variant();
    const Variant v = rs.field(i).value();
    return v.isNull() ? Variant() : v;
}

bool RecordExists(Database &db, const QString &table, const QString &field, const Variant &value)
{
    bool found = false;
    firstValue(db,
               QStringLiteral("SELECT 1 FROM ") + sqlIdentifier(table) + QStringLiteral(" WHERE ") + sqlIdentifier(field) +
                   QStringLiteral(" = ? LIMIT 1"),
               {value}, &found);
    return found;
}

QString LogLinePadded(const QString &name, int width, const QString &word)
{
    return varto::TextPadRight(name, width, QStringLiteral(".")) + word;
}

AdditionsRun::AdditionsRun(Paths paths, InfoAppendFn info) : paths_(std::move(paths)), info_(std::move(info)) {}

QString AdditionsRun::StampName()
{
    bool found = false;
    Variant name;
    {
        // The inner block closes the additions file before a message box can keep the program
        // waiting.
        Database add = openOnce(paths_.additionsFile);
        name = firstValue(add, QStringLiteral("SELECT ToFile FROM D WHERE DoWhat = 'PROGSTAMP'"), {}, &found);
    }
    if (!found) {
        message(QStringLiteral("GETFIELD ERROR. Find=DoWhat='PROGSTAMP'"));
        varto::FatalError(QString::fromUtf8(kNoProgramStamp));
    }
    return PathPlaceholdersExpand(paths_, textOf(name));
}

// Works in two ways on one file name: with write false it tells whether the stamp exists, with
// write true it stores logText there and tells whether that succeeded. Sharing the name is what
// makes a finished run block the next one.
bool AdditionsRun::ProgramStamp(bool write, const QString &logText)
{
    const QString file = StampFile(StampName());
    if (!write)
        return varto::FileExists(file);
    // A stamp name with a folder part names a folder of the data folder (checked before the run).
    QDir().mkpath(QFileInfo(file).absolutePath());
    return varto::FileWriteBinaryRetry(file, logText);
}

// A stamp name STAMPS\A1 gives STAMPS/A1.TXT under the data folder.
QString AdditionsRun::StampFile(const QString &stampName) const
{
    return os::joinPath(paths_.dataFolder, os::nativePath(stampName) + QStringLiteral(".TXT"));
}

// Drops any folder part, because the result is appended to a file name: STAMPS\A1 gives A1, and
// the copy of P001.MDB becomes P001.MDB.A1 beside it.
QString AdditionsRun::BackUpPart(const QString &stampName)
{
    return varto::FileNameOfPath(stampName);
}

QStringList AdditionsRun::TargetDatabases()
{
    // The branch database is in the list even when no action names it, because relating the lesson
    // tables writes to it.
    QStringList targets{paths_.branchDatabase};
    const auto add = [&](const QString &path) {
        for (const QString &t : targets)
            if (cleanAbsolute(t) == cleanAbsolute(path))
                return;
        targets << path;
    };
    const QStringList branches = DatabaseFilesList(paths_.dataFolder);
    // Runs before PerDatabaseRowsExpand, so template rows are still present and are resolved here
    // to the same files. On a rerun they are already expanded and arrive as ordinary paths through
    // the other branch.
    for (const Action &a : actionsNotDone(paths_.additionsFile)) {
        if (a.toFile == kTemplateTarget) {
            for (const QString &name : branches)
                add(os::joinPath(paths_.dataFolder, name));
        } else {
            add(os::nativePath(PathPlaceholdersExpand(paths_, a.toFile)));
        }
    }
    return targets;
}

// Returns the first path that is not permitted, or an empty text when all are. The stamp and the
// targets must lie in the data folder. Template rows are skipped because their files come from
// DatabaseFilesList, which yields names within that folder.
QString AdditionsRun::PathRefused(const QString &stampName)
{
    const QString stamp = StampFile(stampName);
    if (!liesIn(stamp, paths_.dataFolder))
        return stamp;
    for (const Action &a : actionsNotDone(paths_.additionsFile)) {
        if (a.toFile == kTemplateTarget)
            continue;
        const QString target = PathPlaceholdersExpand(paths_, a.toFile);
        // The install folder is open only to rows that use %VARTOPATH%; a path to it written out
        // in full is refused unless it also lies in the data folder.
        const bool inProgramFolder =
            a.toFile.contains(QStringLiteral("%VARTOPATH%")) && liesIn(target, paths_.installFolder);
        if (!inProgramFolder && !liesIn(target, paths_.dataFolder))
            return target;
    }
    return QString();
}

QStringList AdditionsRun::BackUp(const QString &part)
{
    QStringList copies;
    for (const QString &target : TargetDatabases()) {
        // A rerun keeps the first copy: it holds the data as they were before any change.
        const QString copy = varto::FileNewNameIfExist(target + QLatin1Char('.') + part);
        // Without a name for the copy there is no back-up, so the error ends the run here, before
        // any row has been changed.
        if (copy.isEmpty())
            throw platform::db::dbError(platform::db::err::NoPermission, target + QLatin1Char('.') + part);
        Database::backup(target, copy);
        copies << copy;
    }
    return copies;
}

// Replaces each template row by one row per database: one template and three databases give three
// rows with the template's OrderToPerform. Insertion and deletion share a transaction, so a
// failure leaves the templates whole, and a rerun after success finds none and expands nothing
// twice.
void AdditionsRun::PerDatabaseRowsExpand()
{
    Database add = openOnce(paths_.additionsFile);
    Transaction t(add);
    Recordset templates = add.openRecordset(
        QStringLiteral("SELECT * FROM D WHERE DoWhat = 'ADD' AND ToFile = '%PN%' ORDER BY OrderToPerform"),
        RecordsetType::Snapshot);
    if (templates.eof())
        return;
    const QStringList names = DatabaseFilesList(paths_.dataFolder);
    // The condition matches nothing on purpose: the recordset only serves to add rows.
    Recordset rows = add.openRecordset(QStringLiteral("SELECT * FROM D WHERE 0 = 1"), RecordsetType::Dynaset);
    for (; !templates.eof(); templates.moveNext()) {
        const QString comment = textOf(templates.value(QStringLiteral("Comment")));
        for (const QString &name : names) {
            rows.addNew();
            // Every field of the template (a counter of the table would clash: the new row gets its own).
            varto::RecordCopyFieldsNoCounter(templates, rows);
            // Set after the copying, which brings in the template's own ToFile and Comment and
            // would overwrite these values.
            rows.setValue(QStringLiteral("ToFile"), Variant(os::joinPath(paths_.dataFolder, name)));
            rows.setValue(QStringLiteral("Comment"),
                          Variant(QStringLiteral("\r\n") + name + QStringLiteral("\r\n") + comment));
            rows.update();
        }
    }
    add.execute(QStringLiteral("DELETE FROM D WHERE DoWhat = 'ADD' AND ToFile = '%PN%'"));
    t.commit();
}

void AdditionsRun::CommentsShow()
{
    // The comments are gathered first and logged after the file is closed, since each log line
    // waits and may raise RunClosed. Actions already done are included, so a rerun shows the full
    // list again.
    QStringList comments;
    {
        Database add = openOnce(paths_.additionsFile);
        Recordset rs = add.openRecordset(
            QStringLiteral("SELECT Comment FROM D WHERE DoWhat IN ('ADD', 'SHOWCOMMENTS') ORDER BY OrderToPerform"),
            RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            comments << textOf(rs.field(0).value());
    }
    for (const QString &c : comments)
        log(c);
    log(QString());
}

// Each action commits on its own: if the third of five fails, the first two stay done and a rerun
// begins with the third. The result tells whether any action was open, and the caller relates the
// lesson tables only in that case.
bool AdditionsRun::AddActionsPerform()
{
    const QList<Action> actions = actionsNotDone(paths_.additionsFile);
    for (const Action &a : actions) {
        log(QString());
        log(a.comment, true);
        TableRowsAdd(PathPlaceholdersExpand(paths_, a.toFile), a.fromTable, a.toTable, a.matchField, a.showField, a.row);
    }
    return !actions.isEmpty();
}

// Copies the rows of one additions table into one target table, updating where the match field
// finds a row and adding otherwise. With source keys 1, 2, 3 and only 2 in the target, row 2 is
// updated and 1 and 3 are added. Table and field names are checked before the transaction begins,
// so a wrong name raises an error with nothing written.
void AdditionsRun::TableRowsAdd(const QString &targetPath, const QString &fromTable, const QString &toTable,
                                const QString &matchField, const QString &showField, qint64 actionRow)
{
    Database add = openOnce(paths_.additionsFile);
    const QString from = tableChecked(add, fromTable);
    Recordset source = add.openRecordset(QStringLiteral("SELECT * FROM ") + sqlIdentifier(from), RecordsetType::Snapshot);
    for (const QString &f : {matchField, showField})
        if (!f.isEmpty() && source.fieldIndex(f) < 0)
            throw platform::db::dbError(platform::db::err::ItemNotFound, from + QLatin1Char('.') + f);

    Database target = openOnce(targetPath);
    const QString to = tableChecked(target, toTable);
    const QString match = matchField.isEmpty() ? QString() : fieldChecked(target, to, matchField);
    const QString table = sqlIdentifier(to);

    AdditionsAttached attached(target, paths_.additionsFile);
    Transaction t(target);
    Recordset added = target.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 0 = 1"),
                                           RecordsetType::Dynaset);
    for (; !source.eof(); source.moveNext()) {
        const QString name = textOf(FieldValueByName(source, showField));
        bool updated = false;
        // Without a match field no lookup takes place and every source row is added. With one, the
        // lookup sees rows added earlier in this loop, so a key that occurs twice in the source is
        // added once and then updated.
        if (!match.isEmpty()) {
            const Variant key = FieldValueByName(source, matchField);
            if (RecordExists(target, to, match, key)) {
                // Only the first row of the key; others of the same key stay as they are.
                Recordset hit = target.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") +
                                                         sqlIdentifier(match) + QStringLiteral(" = ? LIMIT 1"),
                                                     RecordsetType::Dynaset, {key});
                hit.edit();
                varto::RecordCopyFieldsNoCounter(source, hit);
                hit.update();
                updated = true;
            }
        }
        if (!updated) {
            added.addNew();
            varto::RecordCopyFieldsNoCounter(source, added);
            added.update();
        }
        // Logging inside the transaction is where a closed window takes effect: RunClosed leaves
        // the loop before the commit, and neither the rows nor the DONE mark are kept.
        log(LogLinePadded(name, 50, QString::fromUtf8(updated ? kUpdated : kAdded)));
    }
    // The mark goes through the target's connection, by way of the attached file, so that it is
    // committed together with the rows. Written separately, an interruption between the two could
    // make a rerun add the rows again.
    target.execute(QStringLiteral("UPDATE ") + attachedTable(QStringLiteral("D")) + QStringLiteral(" SET DONE = 1 WHERE _rowid_ = ?"),
                   {Variant(actionRow)});
    t.commit();
}

void AdditionsRun::LessonTablesRelate()
{
    QStringList tables;
    {
        Database add = openOnce(paths_.additionsFile);
        for (const QString &t : add.tableNames())
            if (t.toUpper().startsWith(QStringLiteral("LESSONS")))
                tables << t;
    }
    // The result is not used: a table that cannot be related has shown its message, and the next
    // one is still tried.
    for (const QString &t : tables)
        lessonTableRelate(t);
}

// Relates the "Υ" lessons of one lesson table to its special lesson. Every name is looked up
// before anything is written; a missing one (or a missing special lesson) shows its message and
// leaves the branch database and the table's marks as they were.
bool AdditionsRun::lessonTableRelate(const QString &table)
{
    const QString t = sqlIdentifier(table);
    const QString special = QStringLiteral("XARAKTHRAS = 'Ε'");
    qint64 specialRow = -1;
    QString specialName;
    QStringList names;
    {
        Database add = openOnce(paths_.additionsFile);
        Recordset e = add.openRecordset(QStringLiteral("SELECT _rowid_ AS E_ROW, L_DONE, MAUHMA FROM ") + t +
                                            QStringLiteral(" WHERE ") + special,
                                        RecordsetType::Snapshot);
        if (e.eof()) {
            message(QStringLiteral("GETFIELD ERROR. Find=XARAKTHRAS='Ε'"));
            return false;
        }
        // The mark on the special lesson's row speaks for the whole table, because it is committed
        // together with all the others. A table already related is passed over without a log line.
        if (e.value(QStringLiteral("L_DONE")).toBool())
            return true;
        specialRow = e.value(QStringLiteral("E_ROW")).toInt();
        specialName = textOf(e.value(QStringLiteral("MAUHMA")));
        Recordset y = add.openRecordset(QStringLiteral("SELECT MAUHMA FROM ") + t +
                                            QStringLiteral(" WHERE XARAKTHRAS = 'Υ' ORDER BY LESSON_ID"),
                                        RecordsetType::Snapshot);
        for (; !y.eof(); y.moveNext())
            names << textOf(y.field(0).value());
    }
    log(QString());
    log(QString::fromUtf8(kRelateTitle), true);
    if (names.isEmpty())
        return false;

    Database branch = openOnce(paths_.branchDatabase);
    // The LESSON_ID values are looked up in the branch database by MAUHMA, not taken from the
    // additions table, because RELATIVES is stored in the branch and has to refer to its lessons.
    // They keep the order of names.
    QStringList ids;
    for (const QString &name : names) {
        bool found = false;
        const Variant id = firstValue(branch, QStringLiteral("SELECT LESSON_ID FROM LESSONS WHERE MAUHMA = ?"),
                                      {Variant(name)}, &found);
        if (!found) {
            message(QStringLiteral("GETFIELD ERROR. Find=MAUHMA=") + sqlQuote(Variant(name)));
            return false;
        }
        ids << QString::number(id.toInt());
    }
    bool found = false;
    const Variant lessonRow = firstValue(branch, QStringLiteral("SELECT _rowid_ FROM LESSONS WHERE MAUHMA = ?"),
                                         {Variant(specialName)}, &found);
    if (!found) {
        message(QStringLiteral("PUTFIELD ERROR. Find=MAUHMA=") + sqlQuote(Variant(specialName)));
        return false;
    }

    AdditionsAttached attached(branch, paths_.additionsFile);
    Transaction tr(branch);
    const QString marked = attachedTable(table);
    for (const QString &name : names) {
        branch.execute(QStringLiteral("UPDATE ") + marked + QStringLiteral(" SET L_DONE = 1 WHERE _rowid_ = (SELECT _rowid_ FROM ") +
                           marked + QStringLiteral(" WHERE MAUHMA = ? LIMIT 1)"),
                       {Variant(name)});
        log(LogLinePadded(name + QStringLiteral(" - "), 30, QString::fromUtf8(kRelated)));
    }
    // Ids 12, 15 and 21 are stored as "12,15,21", in place of whatever the field held before.
    branch.execute(QStringLiteral("UPDATE LESSONS SET RELATIVES = ? WHERE _rowid_ = ?"),
                   {Variant(ids.join(QLatin1Char(','))), lessonRow});
    branch.execute(QStringLiteral("UPDATE ") + marked + QStringLiteral(" SET L_DONE = 1 WHERE _rowid_ = ?"), {Variant(specialRow)});
    tr.commit();
    return true;
}

// False covers three cases: the file is absent, it has no DELETEME row, or it could not be
// deleted.
bool AdditionsRun::AdditionsFileDeleteIfAsked()
{
    if (!varto::FileExists(paths_.additionsFile))
        return false;
    bool asked = false;
    {
        // Opened in a block of its own, so that the connection is closed before the file is
        // deleted.
        Database add = openOnce(paths_.additionsFile);
        firstValue(add, QStringLiteral("SELECT DoWhat FROM D WHERE DoWhat = 'DELETEME'"), {}, &asked);
    }
    if (!asked)
        return false;
    const bool gone = varto::FileKill(paths_.additionsFile);
    QFile::remove(platform::db::lockFilePath(os::nativePath(paths_.additionsFile)));
    return gone;
}

RunEnd AdditionsRunAll(const QString &programFolder, const InfoAppendFn &info, const std::function<QString()> &logText)
{
    try {
        // cleanAbsolute resolves relative paths against the current folder, so a relative ToFile
        // is judged from the program folder.
        QDir::setCurrent(programFolder);
        Paths paths;
        if (!DatabasesLocate(programFolder, paths))
            return RunEnd::Stopped;
        AdditionsRun run(paths, info);
        const QString stampName = run.StampName();
        // Has to come before the stamp is looked up and before anything is copied, since both use
        // paths taken from the additions file.
        const QString refused = run.PathRefused(stampName);
        if (!refused.isEmpty()) {
            message(QString::fromUtf8(kPathRefused) + refused + QString::fromUtf8(kProgramEnds));
            return RunEnd::Stopped;
        }
        if (run.ProgramStamp(false)) {
            message(QString::fromUtf8(kAlreadyRun));
            return RunEnd::Stopped;
        }
        info(QString::fromUtf8(kBackUpLine), false);
        run.BackUp(AdditionsRun::BackUpPart(stampName));
        // Follows the back-up and precedes CommentsShow, so the log lists the comment of every
        // single database, headed by its name.
        run.PerDatabaseRowsExpand();
        info(os::today().toString(QStringLiteral("dd/MM/yyyy")), false);
        run.CommentsShow();
        if (run.AddActionsPerform())
            run.LessonTablesRelate();
        else
            info(QString::fromUtf8(kAlreadyRun), false);
        // Written only after all the steps above: a run ended by an exception leaves no stamp and
        // can be started again. logText is called now, so the file holds the log up to this point.
        run.ProgramStamp(true, logText());
        run.AdditionsFileDeleteIfAsked();
        return RunEnd::Finished;
    } catch (const RunClosed &) {
        // Only the closing of the window is turned into a result; database errors pass on to the
        // caller.
        return RunEnd::Closed;
    }
}

}  // namespace addulo
