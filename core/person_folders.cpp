/*
 * Finds, makes or renames a student's document folder and answers two questions from the branch
 * database: how far a regular fee reaches, and which card readings lie in a period.
 * PersonFolderOpen builds the name and the identity, and DocumentFolderPrepare does the work on
 * the disk and reports the outcome as a state beside the path. The paths and the branch come from
 * the shared working state. The two database functions are independent of the folders; each opens
 * its own connection and closes it after reading.
 */
#include "core/person_folders.h"

#include "core/branches.h"
#include "core/data_folders.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"

#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QDir>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The folder of the student under any name: "<anything>, <code>.<number>.{VartoFS}".
QString existingFolderOf(const QString &parent, const QString &identity)
{
    // Hidden folders are listed too, and the order by name makes the choice repeatable when
    // several folders end in the same identity: the first one wins.
    const QDir dir(parent);
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (entry.endsWith(identity, Qt::CaseInsensitive))
            return entry;
    return QString();
}

}  // namespace

// The caller's personName changes even when it was given: it comes back trimmed and made safe for
// a file name. After a failed lookup it holds the text of the error value.
QString PersonFolderOpen(const Variant &agm, QString &personName, bool open)
{
    WorkingState &s = State();
    if (personName.isEmpty()) {
        // In SQL a null joined with || makes the whole text null, hence ifnull around each part. A
        // student without a father's name still gets a name, ending in " ()".
        const Variant found =
            GetField(s.BranchDBPath, QStringLiteral("M_MASTER"), QStringLiteral("AGM=") + platform::db::sqlQuote(agm),
                     QStringLiteral("trim(ifnull(EPVNYMO, '')) || ' ' || trim(ifnull(ONOMA, '')) || "
                                    "' (' || trim(ifnull(PATRVNYMO, '')) || ')' AS PersonName"),
                     true);
        personName = found.toString();
        // No folder is made for a number that no student has (the lookup has said so).
        if (IsErrorValue(found))
            return QString();
    }
    // Runs before StudentFoldersPath is read, so the path used below is the one in force after the
    // preparation.
    DataFoldersPrepare();
    const QString parent = platform::os::nativePath(s.StudentFoldersPath);
    if (parent.isEmpty())
        return QString();

    personName = FileNameSafe(Variant(TextTrim(personName)));
    // Branch code 12 and number 345 give ", 12.345.{VartoFS}". The leading ", " belongs to the
    // identity: without it the folder of branch 112, ending in "112.345.{VartoFS}", would also
    // match the search by ending.
    const QString identity = QStringLiteral(", ") + BranchCodeGet(s.BranchDBFileName) + QLatin1Char('.') +
                             agm.toString() + QLatin1String(kPersonFolderMark);
    const DocumentFolder folder = DocumentFolderPrepare(parent, personName, identity);
    // A folder that cannot be made shows when it is opened.
    if (folder.state == DocumentFolderState::Kept)
        platform::ui::messageBox(GetMessage(1000, {Variant(personName + identity), Variant(folder.path)}),
                                 platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
    // Runs for each state. After a refused rename the path is the old folder's, so the operator
    // still reaches the documents.
    if (open)
        ShellOpen(0, QStringLiteral("Open"), folder.path, QString(), QString(), 1);
    return folder.path;
}

// A folder that already has the wanted name is taken as it is. Otherwise the identity decides
// between making a folder and renaming the earlier one, and the final check applies to the result
// of each route.
DocumentFolder DocumentFolderPrepare(const QString &parent, const QString &personName, const QString &identity)
{
    const QString name = FileNameSafe(Variant(personName)) + identity;
    DocumentFolder out{platform::os::joinPath(parent, name), DocumentFolderState::Ready};
    if (!QFileInfo(out.path).isDir()) {
        const QString earlier = existingFolderOf(parent, identity);
        if (earlier.isEmpty()) {
            // mkdir makes one level only, so the parent has to exist already; a plain file of the
            // same name also makes it fail.
            if (!QDir().mkdir(out.path))
                out.state = DocumentFolderState::NotMade;
        } else if (!QDir(parent).rename(earlier, name)) {
            // The documents are still under the earlier name, so the path must point there and not
            // at the name that was refused.
            out.path = platform::os::joinPath(parent, earlier);
            out.state = DocumentFolderState::Kept;
        }
    }
    // Only a real folder right inside the parent is handed on (not a link that leads elsewhere).
    const QFileInfo made(out.path);
    // canonicalFilePath resolves links and is empty for a path that does not exist. Both sides are
    // compared in resolved form, so a parent that is itself reached through a link still matches
    // its children.
    const QString inside = QFileInfo(parent).canonicalFilePath();
    if (out.state != DocumentFolderState::NotMade &&
        (!made.isDir() || inside.isEmpty() || QFileInfo(made.canonicalFilePath()).absolutePath() != inside))
        out.state = DocumentFolderState::NotMade;
    return out;
}

// Works in two steps: the nearest fee due after the date, and when there is none, the earliest fee
// at all. The date passed in stays the result when both searches find nothing.
QDate NextFeeDateGet(qint32 agm, const QDate &date, const QString &lessonList)
{
    // The lesson list comes from a setting: only whole numbers of it reach the statement.
    QString lessons;
    const QString list = TextTrim(lessonList);
    if (!list.isEmpty()) {
        QStringList ids;
        for (const QString &item : list.split(QLatin1Char(','))) {
            bool ok = false;
            // Numbers are parsed and written anew, so "3, 5" becomes " AND LESSON_ID IN (3,5)". An
            // empty item, as in "3,,5", is no number and raises the error.
            const qint64 id = item.trimmed().toLongLong(&ok);
            if (!ok)
                throw platform::Error(platform::db::err::SyntaxError,
                                      QStringLiteral("Ο κατάλογος μαθημάτων δεν είναι αριθμοί χωρισμένοι με κόμμα: ") +
                                          list,
                                      QStringLiteral("NextFeeDateGet"));
            ids.append(QString::number(id));
        }
        lessons = QStringLiteral(" AND LESSON_ID IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    const QString fees =
        QStringLiteral("SELECT HMER_XRE FROM M_DEBTS WHERE ORDIN_FEE <> 0 AND ifnull(DELETED, 0) = 0 AND AGM = ?");
    Database db = OpenDB(State().BranchDBPath, false, false);
    QDate result = date;
    // The placeholders are filled in order, AGM first and then the date. The lesson condition
    // holds its numbers as text and so shifts neither. datetime() gives both sides one format
    // before they are compared.
    Recordset rs = db.openRecordset(fees + QStringLiteral(" AND datetime(HMER_XRE) > datetime(?)") + lessons +
                                        QStringLiteral(" ORDER BY HMER_XRE"),
                                    RecordsetType::Snapshot, {Variant(agm), Variant(date)});
    if (!rs.eof()) {
        // With the date 2025-09-15 and the next fee due on 2025-10-01 the result is 2025-09-30.
        result = rs.field(0).value().toDate().addDays(-1);
    } else {
        // Nulls sort first in SQLite, so a fee without a due date would otherwise be taken as the
        // earliest. A first fee of 2024-10-01 gives 2025-10-01.
        rs = db.openRecordset(fees + QStringLiteral(" AND HMER_XRE IS NOT NULL") + lessons +
                                  QStringLiteral(" ORDER BY HMER_XRE"),
                              RecordsetType::Snapshot, {Variant(agm)});
        if (!rs.eof())
            result = rs.field(0).value().toDate().addYears(1);
    }
    rs.close();
    db.close();
    return result;
}

namespace {

// A stored value as the run time wrote it as text; a time without a date (day 0) as the time alone.
QString valueText(const Variant &value)
{
    if (value.isDate() && value.toDate() == QDate(1899, 12, 30))
        return value.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    return value.toString();
}

}  // namespace

// The mode is compared exactly, capitals included. Without readings the count is 0 and both lists
// are "", which differs from the Empty of an unknown mode.
Variant CardDetectionsGet(qint32 agm, const QDate &fromDate, const QDate &toDate, const QString &mode)
{
    const bool count = mode == QLatin1String("RECCOUNT");
    const bool dates = mode == QLatin1String("DATELIST");
    const bool ids = mode == QLatin1String("IDLIST");
    Database db = OpenDB(State().BranchDBPath, false, false);
    // The to-date is included whole, whatever time a reading's date carries.
    Recordset rs = db.openRecordset(
        QStringLiteral(
            "SELECT ID, InputDate, InputTime FROM DCardDetect WHERE Accepted <> 0 AND ifnull(DELETED, 0) = 0 "
            "AND PersonAGM = ? AND InputDate >= ? AND InputDate < ? ORDER BY InputDate, InputTime"),
        RecordsetType::Snapshot, {Variant(agm), Variant(fromDate), Variant(toDate.addDays(1))});
    // Stays Empty unless one of the three modes fills it.
    Variant result;
    if (count) {
        result = Variant(rs.recordCount());
    } else if (dates || ids) {
        QString text;
        for (; !rs.eof(); rs.moveNext()) {
            if (dates)
                text += valueText(rs.field(1).value()) + QStringLiteral(" - ") + valueText(rs.field(2).value()) +
                        QStringLiteral("\r\n");
            else
                text += rs.field(0).value().toString() + QLatin1Char(',');
        }
        result = Variant(text);
    }
    rs.close();
    db.close();
    return result;
}

}  // namespace varto
