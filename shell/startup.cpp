/*
 * Carries a start from the command line to a current branch, passing results on through the shared
 * working state. SetupPathsAndSettings settles the data folder and station first,
 * OperatorWithoutLoginLoad then looks up the operator in that folder's common database, and
 * StartupBranchAndSchool needs the operator loaded to find his branches. An optional token
 * replaces the stored or chosen values in all three steps.
 */
#include "shell/startup.h"

#include "core/branches.h"
#include "core/data_folders.h"
#include "core/lookups.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/stop_all.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/model_databases.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/conversions.h"
#include "platform/os/program_folder.h"
#include "platform/os/window_directory.h"
#include "platform/ui/prompts.h"
#include "shell/branch_current.h"
#include "shell/command_files.h"
#include "shell/frmT_DBPath.h"
#include "shell/startup_checks.h"
#include "shell/terminal_record.h"

#include <QDir>
#include <QFileInfo>

namespace varto {

namespace {

// A stored whole number; a missing or non-numeric value counts as 0.
qint32 wholeOrZero(const Variant &v)
{
    // Error values are sorted out before the conversion to text. After that " 7 " gives 7, while
    // "12.5" and an empty text give 0.
    if (IsErrorValue(v))
        return 0;
    bool ok = false;
    const qint32 n = NullToDefault(v).toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool holdsCommonDatabase(const QString &folder)
{
    // Must be a file; a folder of the same name does not count.
    return QFileInfo(folder + QLatin1Char('/') + ModelDatabasePlace(QStringLiteral("COMMON"))).isFile();
}

}  // namespace

bool StartedFromViewText(const QString &commandLine)
{
    return commandLine.contains(QLatin1String("FROMVIEW"), Qt::CaseSensitive);
}

qint32 ViewStudentNumber(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return 0;
    // Cuts at a second "=", so "FROMVIEW=123=abc" gives 123. A negative number is turned into 0
    // below, the same answer as for no number.
    const QString number = line.mid(eq + 1).section(QLatin1Char('='), 0, 0).trimmed();
    bool ok = false;
    const qint32 n = number.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString DataFolderFromPathFile(const QString &programFolder)
{
    const QString file = QDir(programFolder).filePath(QString::fromLatin1(kDataFolderPathFile));
    if (QFileInfo(file).isFile()) {
        const QString folder = TextRead(file);
        if (!folder.isEmpty() && holdsCommonDatabase(folder))
            return folder;
    }
    // Returned without a check that it holds the database; the steps that open it find out.
    return QDir(programFolder).filePath(QStringLiteral("DB"));
}

// The order matters: the data folder is set before the steps that read paths from the working
// state, and the common database is checked, and repaired if needed, before the later steps use
// it. A failed repair ends the program here.
void SetupPathsAndSettings(const std::optional<ViewToken> &token)
{
    WorkingState &s = State();
    const QString programFolder = platform::os::programFolder();
    s.setProgramFolder(programFolder);
    QString folder;
    if (token)
        folder = token->dataFolder;  // the parent's: no choice is offered again
    else if (QFileInfo::exists(s.DataFoldersListPath))
        folder = DataFolderChoose();
    else
        folder = DataFolderFromPathFile(programFolder);
    s.setDataFolder(folder);
    // The data folder is known: the command files' lines reach its log, and the other programs
    // of the data folder may find this one's windows.
    CommandFilesLogFlush();
    platform::os::publishWindows(s.DataFolderPath);
    StopAllCheck();
    s.CommonAppDataPath = SpecialFolderPath(35, true);
    CommonMDBCheckRepair();
    DataFoldersPrepare();
    UnionStudentsTableEnsure();
    UserActionsDBEnsure();
    s.TerminalName = ComputerName();
    // A missing or unreadable setting counts as off. When it is on, the user's name is added, so
    // that sessions of different users on one computer get different stations: "PC1" and "anna"
    // give "PC1_anna".
    if (platform::parseBool(NullToDefault(SettingGet(QStringLiteral("Sys_MultiSessionEnable")))).value_or(false))
        s.TerminalName += QLatin1Char('_') + ComputerUserName();
    // No operator is current until a later step loads one.
    s.CurrentUserCode.clear();
    s.CurrentUserName.clear();
    s.SchoolYearStart = SettingGet(QStringLiteral("SchoolYearStartDate"));
    // Comes before the printer is chosen, because the printer's name is read from the terminal's
    // fields.
    TerminalRecordPrepare();
    PrinterSetByName(TerminalField(QStringLiteral("PrinterGeneral")));
}

bool OperatorWithoutLoginLoad(const std::optional<ViewToken> &token)
{
    WorkingState &s = State();
    QString code = BuiltInUserCode();
    if (token) {
        const Variant stored = GetField(s.CommonDBPath, QStringLiteral("USERS"),
                                        QStringLiteral("USER_ID=") + QString::number(token->userId),
                                        QStringLiteral("USER_CODE"), false);
        code = NullToDefault(stored).toString();
        // Returns before the working state is touched, so a refused token leaves the current user
        // code as it was.
        if (IsErrorValue(stored) || code.isEmpty() || code == BuiltInUserCode())
            return false;
    }
    // Set ahead of loading the operator's details, whose result is the answer of this function.
    s.CurrentUserCode = code;
    return VartoUserInfoGet(code);
}

void StartupBranchAndSchool(const std::optional<ViewToken> &token)
{
    WorkingState &s = State();
    if (token) {
        s.CurrentSchoolID = token->schoolId;
        s.CurrentBranchID = token->branchId;
    } else {
        s.CurrentSchoolID = wholeOrZero(UserField(QStringLiteral("LAST_SCHOOL_ID")));
        s.CurrentBranchID = wholeOrZero(UserField(QStringLiteral("LAST_BRANCH_ID")));
    }
    // The list is looked up by the operator's name, so it must already be in the working state.
    const QString allowed = BranchesAllowedList(s.CurrentUserName);
    if (allowed.isEmpty())
        FatalError(QString::fromLatin1(kNoBranchDetail));
    // A token's branch is checked as well. With "3,5" allowed, branch 4 becomes 3 and the school
    // 1; a last branch that was never stored counts as 0 and normally ends the same way.
    if (!ListContainsItem(QString::number(s.CurrentBranchID), allowed)) {
        s.CurrentBranchID = allowed.section(QLatin1Char(','), 0, 0).toInt();
        s.CurrentSchoolID = 1;
    }
    // The branch database, its registry books, the school and the caption, as the branch choice
    // makes them; a failure ends the program.
    BranchMakeCurrent(Variant(qint64(s.CurrentBranchID)), s.CurrentSchoolID, BranchFailure::Fatal);
}

}  // namespace varto
