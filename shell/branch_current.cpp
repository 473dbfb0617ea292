/*
 * Switches the program between branches, their schools and their archived school years by changing
 * the shared working state. BranchMakeCurrent checks the registry book before it touches anything,
 * sets the branch, picks a school from that branch's database, and only then commits the book, the
 * school and the caption. The order matters because schools can be read only through the new
 * branch's path, so a refusal at that stage has to put the old branch back. OldYearOpen replaces
 * just the database file and keeps branch and school.
 */
#include "shell/branch_current.h"

#include "core/branches.h"
#include "core/enrolment_links.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <algorithm>
#include <optional>

namespace varto {

namespace {

qint32 wholeNumber(const Variant &v)
{
    bool ok = false;
    const qint64 n = v.toInt(&ok);
    // Called at the top of BranchMakeCurrent, so an id that is not a number throws before any
    // state has changed.
    if (!ok)
        throw platform::Error::typeMismatch(QStringLiteral("BranchMakeCurrent"));
    return qint32(n);
}

// The three-digit code of a branch id: trimmed, "0" on the left up to three, cut to three.
QString branchCode(const Variant &branchId)
{
    return TextPadLeft(NullToDefault(branchId).toString().trimmed(), 3, QStringLiteral("0")).left(3);
}

// The ids of the schools that the operator may choose in the branch database, by name.
QList<qint32> offeredSchools(const QString &branchDb)
{
    platform::db::Database db = OpenDB(branchDb, false, true);
    platform::db::Recordset rs =
        db.openRecordset(BranchSchoolsSql(), platform::db::RecordsetType::Snapshot, BranchSchoolsParams());
    QList<qint32> ids;
    for (; !rs.eof(); rs.moveNext())
        ids.append(qint32(rs.value(QStringLiteral("SCHOOL_ID")).toInt()));
    rs.close();
    db.close();
    return ids;
}

// Example with the restriction on, schools 4 and 7 offered and 9 wanted: 9 falls back to 1, 1 is
// not offered either, so the result is 4. With the restriction off the result stays 1 even if the
// list lacks it. No value comes back only when the restriction is on and the list is empty.
std::optional<qint32> schoolChoose(const QString &branchDb, qint32 wanted)
{
    const QList<qint32> offered = offeredSchools(branchDb);
    qint32 school = offered.contains(wanted) ? wanted : 1;
    if (SettingGet(QStringLiteral("UsersToSchoolsPermition")).toBool() && !offered.contains(school)) {
        if (offered.isEmpty())
            return std::nullopt;
        // The list is sorted by name, so its first element need not have the lowest id.
        school = *std::min_element(offered.begin(), offered.end());
    }
    return school;
}

// The failure's message; at start the program then ends (FatalError shows the message itself
// when it is its detail).
bool refuse(BranchFailure onFailure, const QString &message, bool fatalShowsMessage)
{
    if (onFailure == BranchFailure::Fatal && fatalShowsMessage)
        FatalError(message);
    platform::ui::messageBox(message, platform::ui::Buttons::Ok,
                             onFailure == BranchFailure::Fatal ? platform::ui::Icon::None
                                                               : platform::ui::Icon::Exclamation);
    if (onFailure == BranchFailure::Fatal)
        FatalError(QString());
    // Lets callers refuse and return false in one statement.
    return false;
}

}  // namespace

QString BranchSchoolsSql()
{
    // This test must match the one in BranchSchoolsParams: the restricted statement has one
    // placeholder and the other has none. IFNULL keeps schools without a name, since comparing
    // NULL with '*' would drop them.
    if (SettingGet(QStringLiteral("UsersToSchoolsPermition")).toBool())
        return QStringLiteral("SELECT SCHOOLS.* FROM SCHOOLS INNER JOIN UsersToSchools ON SCHOOLS.SCHOOL_ID = "
                              "UsersToSchools.SCHOOL_ID WHERE UsersToSchools.USER_ID = ? AND IFNULL(NAME, '') <> '*' "
                              "ORDER BY NAME COLLATE GREEK, SCHOOLS.SCHOOL_ID");
    return QStringLiteral("SELECT * FROM SCHOOLS WHERE IFNULL(NAME, '') <> '*' ORDER BY NAME COLLATE GREEK, SCHOOL_ID");
}

QList<Variant> BranchSchoolsParams()
{
    if (SettingGet(QStringLiteral("UsersToSchoolsPermition")).toBool())
        return {Variant(qint64(State().CurrentUserID))};
    return {};
}

bool BranchMakeCurrent(const Variant &branchId, qint32 schoolId, BranchFailure onFailure)
{
    WorkingState &s = State();
    const qint32 id = wholeNumber(branchId);

    // The branch's registry books; a name that leads out of the data folder counts as missing.
    QString book = NullToDefault(GetField(s.CommonDBPath, QStringLiteral("BRANCHES"),
                                          QStringLiteral("BRANCH_ID=") + QString::number(id),
                                          QStringLiteral("YPPOBook"), true))
                       .toString();
    // A failed lookup is treated like a branch that names no book.
    if (IsErrorValue(Variant(book)))
        book.clear();
    if (!book.isEmpty()) {
        const QString path = s.DataFolderPath + QLatin1Char('/') + book;
        if (!platform::os::isPlainFileName(book) || !FileExists(Variant(path))) {
            return refuse(onFailure, QString::fromUtf8(kRegistryBookMissing) + path, true);
        }
    }

    // Kept because BranchSet overwrites both, and it must run before schoolChoose, which opens the
    // database of the new branch.
    const qint32 oldBranch = s.CurrentBranchID;
    const QString oldFile = s.BranchDBFileName;
    BranchSet(Variant(qint64(id)));
    const std::optional<qint32> school = schoolChoose(s.BranchDBPath, schoolId);
    if (!school) {
        if (onFailure == BranchFailure::Refuse) {
            // Back to the branch of before, as if nothing had been chosen.
            s.CurrentBranchID = oldBranch;
            s.setBranchDBFileName(oldFile);
            // BranchSet has already stored the new id for the operator; without this line the next
            // start would open the refused branch.
            UserField(QStringLiteral("LAST_BRANCH_ID"), Variant(qint64(oldBranch)));
        }
        return refuse(onFailure, QString::fromUtf8(kUserNotAssignedToSchool), false);
    }

    s.setRegistryBook(book);
    s.CurrentSchoolID = *school;
    UserField(QStringLiteral("LAST_SCHOOL_ID"), Variant(qint64(*school)));
    // Comes last because the caption is composed from the branch, school and path just set.
    MainWindowCaptionSet(MainCaptionCompose());
    return true;
}

QString MainCaptionCompose(const QString &yearSuffix)
{
    const WorkingState &s = State();
    const QString school =
        NullToDefault(GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"),
                               QStringLiteral("SCHOOL_ID=") + QString::number(s.CurrentSchoolID), QStringLiteral("NAME"), true))
            .toString();
    const QString branch = NullToDefault(BranchField(Variant(qint64(s.CurrentBranchID)), QStringLiteral("BRANCHNAME"))).toString();
    const QString text = SettingGet(QStringLiteral("MainCaption")).toString() + QStringLiteral(" - ") + school +
                         QStringLiteral(" - ") + branch + yearSuffix;
    return s.StartedFromView ? QStringLiteral("{.") + text + QStringLiteral(".}") : text;
}

QStringList OldYearsList(const Variant &branchId)
{
    const QString folder = State().DataFolderPath;
    QStringList names;
    for (const QString &name : DirListFiles(folder + QLatin1Char('/') + branchCode(branchId) + QStringLiteral("SY?????.MDB"), 0))
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    return names;
}

bool OldYearOpen(const QString &fileName)
{
    WorkingState &s = State();
    // Only an exact name from the directory listing is accepted, case included, so a path or
    // another branch's archive is turned down before anything changes.
    if (!OldYearsList(Variant(qint64(s.CurrentBranchID))).contains(fileName))
        return false;
    // The caption names the branch's school and branch as they were before the archive opened.
    const QString text = MainCaptionCompose(QStringLiteral(" σχ. έτος: ") + fileName.mid(5, 5));
    s.setBranchDBFileName(fileName);
    MainWindowCaptionSet(text);
    // Has to follow the change of file name, as it is the archive's links that are to be decoded.
    EnrolmentLinksDecode();
    return true;
}

}  // namespace varto
