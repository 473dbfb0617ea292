/*
 * Brings the databases of one installation to their models as a single run that either finishes or
 * is undone. UpgradeRunAll builds a list of jobs, refuses the run while the files are in use or
 * the data version is unreadable, copies each existing target, and only then upgrades job by job.
 * Each job hands DatabaseUpgradeFromModel a callback with its own data fix-ups, so these commit or
 * roll back together with the structure. The job list carries the state for undoing: after a
 * failure, putBack reads from it which files to restore and which to delete. DatabasesLocate
 * supplies the paths on which all of this works.
 */
#include "tools/upgrade/upgrade_run.h"

#include "tools/upgrade/reference_rows.h"
#include "tools/upgrade/structure_upgrade.h"

#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/install_finder.h"
#include "lib/model_databases.h"
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/instance_registry.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

namespace upgrade {

namespace os = platform::os;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::sqlIdentifier;

namespace {

// Selects the fix-ups that UpgradeRunAll attaches to a database. A new kind needs a case in the
// switch there and an entry in runJobs.
enum class Kind { Branch, Common, Templates, Books };

// One target with its model and what is needed to undo it. Only jobs with changed set are touched
// by putBack.
struct Job {
    Kind kind;
    QString model;
    QString target;
    // Taken when the list is built, before the run can create anything. It decides whether undoing
    // means restoring the copy or deleting the file.
    bool existed = false;
    // Stays empty when the target did not exist, since there was nothing to copy.
    QString copy;
    bool changed = false;
};

void say(const QString &text)
{
    platform::ui::messageBox(text, platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The test is on the trimmed text, so Null, blanks and 0 count where they read as "" or "0", while
// a text such as "00" counts as a real value.
bool isEmptyOrZero(const Variant &v)
{
    const QString t = varto::TextTrim(v.toString());
    return t.isEmpty() || t == QLatin1String("0");
}

// A whole number written in the text, or Null.
Variant wholeNumber(const QString &text)
{
    // The whole text must be a number: "001" gives 1, "DEL" gives Null. Callers rely on the Null
    // to leave a stored branch alone.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? Variant(qint64(n)) : Variant::null();
}

// Takes a real date value, or a text whose first ten characters are an ISO date: "2018-05-03
// 00:00:00" is read as 2018-05-03. Anything else gives an invalid QDate, which the caller must
// test.
QDate dateOf(const Variant &v)
{
    if (v.isDate())
        return v.toDateTime().date();
    if (v.isString())
        return QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return QDate();
}

// The counterpart of dateOf for the time part; an invalid QTime means the value could not be read.
QTime timeOf(const Variant &v)
{
    if (v.isDate())
        return v.toDateTime().time();
    if (!v.isString())
        return QTime();
    // Anchored at the end only, so a date may stand in front: "2018-05-03 9:05" gives 9:05. A text
    // that ends in anything but the time does not match.
    static const QRegularExpression clock(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = clock.match(v.toString().trimmed());
    if (!m.hasMatch())
        return QTime();
    // Missing seconds are captured as an empty text, which toInt turns into 0. Hours or minutes
    // out of range, such as 25:10, make the QTime invalid.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// The databases of the run, for the models that are there.
QList<Job> runJobs(const InstallationPaths &paths, const QDir &models)
{
    // The order of adding is the order of the upgrade, and a job's position also numbers its undo
    // copy. A target that does not exist yet is listed too, because the upgrade creates it.
    QList<Job> jobs;
    auto add = [&](Kind kind, const char *model, const QString &target) {
        jobs.append({kind, models.filePath(QString::fromLatin1(model)), target, QFileInfo::exists(target), {}, false});
    };
    if (varto::FileExists(Variant(models.filePath(QString::fromLatin1(kBranchModel)))))
        for (const QString &db : BranchDatabases(paths))
            add(Kind::Branch, kBranchModel, db);
    if (varto::FileExists(Variant(models.filePath(QString::fromLatin1(kCommonModel)))))
        add(Kind::Common, kCommonModel, paths.common);
    if (varto::FileExists(Variant(models.filePath(QString::fromLatin1(kTemplateModel)))))
        add(Kind::Templates, kTemplateModel, paths.templates);
    if (varto::FileExists(Variant(models.filePath(QString::fromLatin1(kBookModel)))))
        add(Kind::Books, kBookModel, paths.books);
    return jobs;
}

// Puts back every database the run changed; the first one that cannot be put back, or "".
QString putBack(const QList<Job> &jobs)
{
    QString failed;
    // The loop goes on after a failure, so one file that cannot be restored does not keep the
    // others from being put back.
    for (const Job &j : jobs) {
        if (!j.changed)
            continue;
        const bool ok = j.existed ? os::copyFileReplacing(j.copy, j.target) : QFile::remove(j.target);
        if (!ok && failed.isEmpty())
            failed = j.target;
    }
    return failed;
}

}  // namespace

std::optional<InstallationPaths> DatabasesLocate()
{
    QString record;
    const QString program = varto::InstallFolderFind(record);
    if (program.isEmpty())
        return std::nullopt;
    const QString data = varto::DatabaseFolderFind(program, true);
    if (data.isEmpty())
        return std::nullopt;
    const QDir d(data);
    // The paths are only put together here. Whether each database exists is found out later, job
    // by job.
    return InstallationPaths{program, data, d.filePath(QStringLiteral("COMMON.MDB")),
                             d.filePath(varto::ModelDatabasePlace(QStringLiteral("TEMPLATE"))),
                             d.filePath(QStringLiteral("YPPOBOOK.MDB"))};
}

// Gathers the names from several sources that can overlap. The first mention fixes a database's
// place in the order, and later ones are dropped.
QStringList BranchDatabases(const InstallationPaths &paths)
{
    const QDir data(paths.dataFolder);
    QStringList out{data.filePath(QStringLiteral("VARTO.MDB"))};
    auto listed = [&](const QString &name) {
        // Compared by file name without regard to letter case, so "p001.mdb" from BRANCHES does
        // not add P001.MDB a second time, which would upgrade the same file twice.
        for (const QString &p : out)
            if (QFileInfo(p).fileName().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    auto addPattern = [&](const QString &pattern) {
        for (const os::DirEntry &e : os::listFolder(paths.dataFolder, pattern, 0))
            if (!listed(e.name))
                out << data.filePath(e.name);
    };
    addPattern(QStringLiteral("P???.MDB"));
    // Without COMMON.MDB the branch names are left out, and the list rests on the file patterns
    // alone.
    if (QFileInfo::exists(paths.common)) {
        Database common = Database::open(paths.common, false, true);
        Recordset rs = common.openRecordset(QStringLiteral("SELECT MDBNAME FROM BRANCHES ORDER BY BRANCH_ID"),
                                            RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = varto::TextTrim(rs.field(0).value().toString());
            if (os::isPlainFileName(name) && !listed(name) && QFileInfo(data.filePath(name)).isFile())
                out << data.filePath(name);
        }
    }
    addPattern(QStringLiteral("???SY?????.MDB"));
    return out;
}

// Walks the model's rows and looks each ID up in the target. Rows that exist only in the target
// are not visited and so stay.
void PaymentSourcesMerge(Database &model, Database &target)
{
    const QString table = QStringLiteral("AS_PaymentSources");
    for (Recordset rs = model.openRecordset(QStringLiteral("SELECT * FROM AS_PaymentSources ORDER BY ID"),
                                            RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        const Variant id = rs.value(QStringLiteral("ID"));
        Recordset found = target.openRecordset(QStringLiteral("SELECT MyDataCode FROM AS_PaymentSources WHERE ID = ?"),
                                               RecordsetType::Snapshot, {id});
        if (found.eof()) {
            found.close();
            RowCopyByName(target, rs, table, true);
        } else if (varto::TextTrim(found.field(0).value().toString()).isEmpty()) {
            found.close();
            // Reached only when the target's code is blank, so a code already entered there is
            // kept. The row's other fields are not touched.
            target.execute(QStringLiteral("UPDATE AS_PaymentSources SET MyDataCode = ? WHERE ID = ?"),
                           {rs.value(QStringLiteral("MyDataCode")), id});
        }
    }
}

// Treats entry and exit as two independent pairs of date and time. The count goes up once for each
// unreadable pair, so one row can add 2.
int DCardDetectTimesFill(Database &target)
{
    int unread = 0;
    Recordset rs = target.openRecordset(QStringLiteral("SELECT ID, InputDate, InputTime, InTimeDT, OutDate, OutTime, "
                                                       "OutTimeDT FROM DCardDetect WHERE InTimeDT IS NULL OR OutTimeDT IS NULL"),
                                        RecordsetType::Snapshot);
    struct Pair {
        const char *date, *time, *result;
    };
    for (; !rs.eof(); rs.moveNext()) {
        for (const Pair &p : {Pair{"InputDate", "InputTime", "InTimeDT"}, Pair{"OutDate", "OutTime", "OutTimeDT"}}) {
            // A row is selected when either result is missing, so the other one may already be
            // filled and must not be overwritten.
            if (!rs.value(QString::fromLatin1(p.result)).isNull())
                continue;
            const Variant date = rs.value(QString::fromLatin1(p.date));
            const Variant time = rs.value(QString::fromLatin1(p.time));
            if (date.isNull() && time.isNull())
                continue;  // nothing to read (no leaving yet)
            const QDate d = dateOf(date);
            const QTime t = timeOf(time);
            // A pair with only one half present also ends here: the Null half gives an invalid
            // date or time and the pair is counted as unread.
            if (!d.isValid() || !t.isValid()) {
                ++unread;
                continue;
            }
            // Column names cannot be bound as parameters, so the name is placed in the text; it
            // comes from the fixed pairs above. The values are bound.
            target.execute(QStringLiteral("UPDATE DCardDetect SET %1 = ? WHERE ID = ?").arg(QString::fromLatin1(p.result)),
                           {Variant(QDateTime(d, t)), rs.value(QStringLiteral("ID"))});
        }
    }
    return unread;
}

int CopyData(Database &from, Database &to, const QString &table, bool onlyIfEmpty, bool emptyTargetFirst)
{
    Recordset rs = from.openRecordset(QStringLiteral("SELECT * FROM ") + sqlIdentifier(table), RecordsetType::Snapshot);
    // Tested before the delete below, so an empty source never empties the target, even with
    // emptyTargetFirst.
    if (rs.eof())
        return 1;
    // One existing row is enough to skip the whole table; rows are not merged here.
    if (onlyIfEmpty) {
        Recordset any = to.openRecordset(QStringLiteral("SELECT 1 FROM ") + sqlIdentifier(table), RecordsetType::Snapshot);
        if (!any.eof())
            return 2;
    }
    if (emptyTargetFirst)
        to.execute(QStringLiteral("DELETE FROM ") + sqlIdentifier(table));
    for (; !rs.eof(); rs.moveNext())
        RowCopyByName(to, rs, table, true);
    return -1;
}

// The two steps are cumulative: an installation at 20.0 is below both limits and runs both, one at
// 21.2 runs only the second.
void MyDataTablesArrange(Database &model, Database &target, const QString &installedVersion)
{
    if (varto::VersionIsBelow(installedVersion, QStringLiteral("21.0"))) {
        // With onlyIfEmpty set, a list that already has rows in the target is left exactly as it
        // is.
        for (const char *t : {"MDInvoiseTypes", "MDTaxTypeCodeList", "MDTaxTypes", "MDTaxTypesCategories", "MDVATypes"})
            CopyData(model, target, QString::fromLatin1(t), true, false);
        const struct {
            const char *field;
            const char *value;
        } defaults[] = {{"myDataCategory", "category1_3"},
                        {"myDataCode", "E3_561_003"},
                        {"myDataComments", "Πωλήσεις υπηρεσιών Ιδιωτική πελατεία"}};
        // Each field is filled on its own, so an account with a category but no code gets just the
        // code. The first seven characters decide, so "000.100" and "000.100.05" both qualify.
        for (const auto &d : defaults)
            target.execute(QStringLiteral("UPDATE ACCPLAN SET %1 = ? WHERE substr(KVDIKOS, 1, 7) = '000.100' AND (%1 = '' OR %1 IS NULL)")
                               .arg(sqlIdentifier(QString::fromLatin1(d.field))),
                           {Variant(QString::fromUtf8(d.value))});
    }
    if (varto::VersionIsBelow(installedVersion, QStringLiteral("21.5"))) {
        // The document types of the model whose code the branch lacks.
        for (Recordset rs = model.openRecordset(QStringLiteral("SELECT * FROM MDInvoiseTypes"), RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext()) {
            const Variant code = rs.value(QStringLiteral("InvoiceCode"));
            if (isEmptyOrZero(code))
                continue;
            // The target is asked again for every model row, so a code that occurs twice in the
            // model is added only once.
            Recordset found = target.openRecordset(QStringLiteral("SELECT 1 FROM MDInvoiseTypes WHERE InvoiceCode = ?"),
                                                   RecordsetType::Snapshot, {code});
            const bool has = !found.eof();
            found.close();
            if (!has)
                RowCopyByName(target, rs, QStringLiteral("MDInvoiseTypes"), false);
        }
    }
}

// Works in three passes: the book tables themselves, then the REGIST rows without a parent, then
// the branch of deleted books. The last must follow the second, which cannot read a branch from a
// name beginning with "DEL".
void RegistryBookTablesUpgrade(Database *templates, Database &books)
{
    const QDate linksFrom(2018, 4, 10);
    for (const QString &table : books.tableNames()) {
        if (varto::TextUpper(table).startsWith(QLatin1String("MSYS")) || table == QLatin1String("REGIST"))
            continue;
        // Shaping comes before the update below, which names link fields that an older book table
        // may lack.
        if (templates)
            TableShapeLike(*templates, QStringLiteral("YPPO_BOOK"), books, table);
        // The book's creation date, YYYY/MM/DD in characters 6 to 15 of its name ("DEL" in front
        // of a deleted book's name).
        const QString name = table.startsWith(QLatin1String("DEL")) ? table.mid(3) : table;
        // For example "001AB2017/09/01" yields 2017-09-01 and its links are zeroed; a book of
        // 2018/04/10 itself keeps them. A name without a date there gives an invalid date, and the
        // links stay.
        const QDate made = QDate::fromString(name.mid(5, 10), QStringLiteral("yyyy/MM/dd"));
        if (made.isValid() && made < linksFrom) {
            ProgressShow(QLatin1Char('[') + table + QLatin1Char(']'));
            books.execute(QStringLiteral("UPDATE %1 SET LessonID = 0, K_MASTER_TEACH_CODE = 0, M_ETHSIA_LASTISTID = 0, "
                                         "M_ETHSIA_ETHSIA_ID = 0, BranchID = 0, SchoolID = 0")
                              .arg(sqlIdentifier(table)));
        }
    }
    // Books without a parent are their own parents; a supplementary book keeps its main book.
    Recordset rs = books.openRecordset(QStringLiteral("SELECT ID, TableName, Title, ShortOrder FROM REGIST WHERE "
                                                      "ParentID IS NULL OR ParentID = 0 OR ParentID = ''"),
                                       RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString tableName = rs.value(QStringLiteral("TableName")).toString();
        const QString title = varto::TextTrim(rs.value(QStringLiteral("Title")).toString());
        const Variant shortOrder = rs.value(QStringLiteral("ShortOrder"));
        // A ShortOrder of -1 is stored as school 0; other values, Null included, pass through
        // unchanged.
        const Variant school = !shortOrder.isNull() && shortOrder.toInt() == -1 ? Variant(qint64(0)) : shortOrder;
        // The first three characters of the table name hold the branch: "001..." gives 1. For
        // "DEL..." the result is Null and COALESCE below keeps the stored BranchID.
        Variant branch = wholeNumber(tableName.left(3));
        // The school year is the last nine characters of the title, so a title ending in
        // "2017-2018" gives just that. ParentID becomes the row's own ID, which takes the row out
        // of the selection on a later run.
        books.execute(QStringLiteral("UPDATE REGIST SET ParentID = ID, ParentTableName = ?, SchoolYear = ?, OtherInfo = '-', "
                                     "BranchID = COALESCE(?, BranchID), SchoolID = ? WHERE ID = ?"),
                      {Variant(tableName), Variant(title.right(9)), branch, school, rs.value(QStringLiteral("ID"))});
    }
    rs.close();
    Recordset deleted = books.openRecordset(QStringLiteral("SELECT ID, TableName FROM REGIST WHERE substr(TableName, 1, 3) = 'DEL'"),
                                            RecordsetType::Snapshot);
    for (; !deleted.eof(); deleted.moveNext()) {
        // The branch follows the "DEL" prefix: "DEL001..." gives 1. Without a number there, the
        // row is left alone.
        const Variant branch = wholeNumber(deleted.value(QStringLiteral("TableName")).toString().mid(3, 3));
        if (!branch.isNull())
            books.execute(QStringLiteral("UPDATE REGIST SET BranchID = ? WHERE ID = ?"), {branch, deleted.value(QStringLiteral("ID"))});
    }
}

// Everything that can refuse the run comes before the first upgrade, so those exits need no
// putBack. From the upgrade loop on, a failure has to go through it.
bool UpgradeRunAll(const InstallationPaths &paths, const QString &modelsFolder)
{
    const QDir models(modelsFolder);
    // No main program may start while the run works, and none may be running.
    os::RegistryLock alone = os::holdBackNewInstances(paths.dataFolder, 0);
    // The hold is taken before looking for running instances; the other way round, one could start
    // between the check and the hold. It lives in a local variable and so lasts until the function
    // returns.
    if (!alone.isHeld() || os::otherInstancesRunning(paths.dataFolder, QString())) {
        say(QString::fromUtf8(kMainProgramRunning));
        return false;
    }
    QList<Job> jobs = runJobs(paths, models);
    for (const Job &j : jobs) {
        if (j.existed && platform::db::isInUse(j.target)) {
            say(QString::fromUtf8(kDatabaseInUse).arg(shown(j.target)));
            return false;
        }
    }
    // Read once, before any upgrade, so every branch database is judged by the same starting
    // version.
    const Variant version = varto::GetField(paths.common, QStringLiteral("SYSTEM_ZQ"), QStringLiteral("LINE_NAME='PrVersion'"),
                                            QStringLiteral("LINE_VALUE"), false);
    if (varto::IsErrorValue(version) || varto::TextTrim(version.toString()).isEmpty()) {
        say(QString::fromUtf8(kVersionMissing).arg(shown(paths.common)));
        return false;
    }
    const QString installed = varto::TextTrim(version.toString());

    // The copies from which a failed run puts everything back.
    const QString undo = QDir(paths.dataFolder)
                             .filePath(QStringLiteral("UNDO/VartoUpdate_") + os::now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    QDir().mkpath(undo);
    QFile::setPermissions(undo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (int i = 0; i < jobs.size(); ++i) {
        Job &j = jobs[i];
        if (!j.existed)
            continue;
        // The position in front keeps copies apart even when two targets share a file name, as in
        // "0_VARTO.MDB" and "1_P001.MDB".
        j.copy = QDir(undo).filePath(QStringLiteral("%1_%2").arg(i).arg(QFileInfo(j.target).fileName()));
        // QFile::copy does not overwrite, so a file already there under that name also stops the
        // run. All copies are made before the first upgrade, so nothing has changed yet.
        if (!QFile::copy(j.target, j.copy)) {
            say(QString::fromUtf8(kUndoCopyFailed).arg(shown(j.target), shown(undo)));
            return false;
        }
    }

    int unreadTimes = 0;
    for (Job &j : jobs) {
        ProgressShow(shown(j.target));
        try {
            // Stays empty for the templates, which get the structure alone.
            WithinUpgrade within;
            switch (j.kind) {
            case Kind::Branch:
                within = [&](Database &model, Database &target) {
                    PaymentSourcesMerge(model, target);
                    unreadTimes += DCardDetectTimesFill(target);
                    MyDataTablesArrange(model, target, installed);
                };
                break;
            case Kind::Common:
                within = [](Database &model, Database &target) { CommonReferenceRowsRefresh(model, target); };
                break;
            case Kind::Books:
                within = [&](Database &, Database &target) {
                    // The shape of the books comes from the template model in the models folder,
                    // not from the installation's template database, so it does not depend on the
                    // job that upgrades that one.
                    const QString templatesModel = models.filePath(QString::fromLatin1(kTemplateModel));
                    if (QFileInfo::exists(templatesModel)) {
                        Database templates = Database::open(templatesModel, false, true);
                        RegistryBookTablesUpgrade(&templates, target);
                    } else {
                        RegistryBookTablesUpgrade(nullptr, target);
                    }
                };
                break;
            case Kind::Templates:
                break;
            }
            // A database made by the run is put back by removing it.
            j.changed = true;
            // The callback captures local variables by reference, which holds because it is used
            // only during this call.
            DatabaseUpgradeFromModel(j.model, j.target, false, within);
        } catch (const std::exception &e) {
            const QString cause = dynamic_cast<const platform::Error *>(&e)
                                      ? static_cast<const platform::Error &>(e).description()
                                      : QString::fromUtf8(e.what());
            // The failed database rolled back by itself; the ones before it come from their copies.
            j.changed = false;
            const QString failed = putBack(jobs);
            // All texts go into one arg call, so a "%2" inside a path or an error text is not
            // taken for a placeholder. Only when restoring failed does the user need the undo
            // folder's name.
            if (failed.isEmpty())
                say(QString::fromUtf8(kRunFailed).arg(shown(j.target), cause));
            else
                say(QString::fromUtf8(kRestoreFailed).arg(shown(j.target), cause, shown(failed), shown(undo)));
            return false;
        }
    }
    // Unread times do not fail the run; they are only reported on the progress line.
    if (unreadTimes > 0)
        ProgressShow(QStringLiteral("DCardDetect: %1 χρονικές τιμές δεν διαβάστηκαν και έμειναν κενές").arg(unreadTimes));

    // Done only after every database has succeeded, because these files have no undo copy. The
    // result of remove is ignored, so a missing file does not matter.
    for (const char *rtf : {"Μαθητολόγια.rtf", "Κατατακτήριες.rtf", "Contract.rtf", "CV.rtf"})
        QFile::remove(QDir(paths.programFolder).filePath(QString::fromUtf8(rtf)));
    return true;
}

}  // namespace upgrade
