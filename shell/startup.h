#pragma once
// The steps of the main program's start-up, from the command line to the main window's caption,
// in the order LogoForm runs them (shell/LogoForm.h). Each fills a part of the working state; those
// that find no way to go on end the program.
//
// A start from a report view ("FROMVIEW=<student number>" with its one-time token,
// shell/view_start.h) works on the token's data folder, as the token's operator, on the token's
// branch and school; it runs no command file, shows no login, writes no registry record and runs
// no start-up duty.

#include "shell/view_start.h"

#include <QString>
#include <optional>

namespace varto {

inline constexpr char kDataFolderPathFile[] = "DBPATH.TXT";
inline constexpr char kNoBranchDetail[] = "ERROR NO BRANCH ASSOCIATED TO THIS USER";
// Progress lines of the splash.
inline constexpr char kProgressSettingUp[] = "Setting up Memory & Variables";
inline constexpr char kProgressChecking[] = "Checking Critical Processes";

// A report-view start: the command line holds "FROMVIEW" (upper case, anywhere).
bool StartedFromViewText(const QString &commandLine);
// The student number of a report-view command line: the text after the first "=" of the trimmed
// line, up to a further "="; 0 when it is no whole number.
qint32 ViewStudentNumber(const QString &commandLine);

// The data folder of a start without the folder list: the whole text of DBPATH.TXT beside the
// program (untrimmed, so a line end after the path makes it unusable) when that folder holds
// COMMON.MDB, else the program folder's DB.
QString DataFolderFromPathFile(const QString &programFolder);

// SetupPathsAndSettings: the data folder (the token's; else the folder list's choice; else
// DataFolderFromPathFile), the stop signal, every path, the command files' log, this program's
// windows published, the common database checked, the data folder's own folders and tables, the
// station identity, the school year, this computer's TERMINALS row and its printer.
void SetupPathsAndSettings(const std::optional<ViewToken> &token);

// The operator of a start without a login: the token's (never the built-in one; false when the
// token names the built-in operator or nobody), else the built-in operator without a code.
bool OperatorWithoutLoginLoad(const std::optional<ViewToken> &token);

// The operator's branch and school: the token's or the operator's last ones (a missing or
// non-numeric value counts as 0), checked against the branches he may use (none: the program
// ends; one no longer allowed: the first allowed, school 1), then the branch made current with its
// registry-book database, its school and the main window's caption (BranchMakeCurrent,
// shell/branch_current.h; a missing registry-book file or no school of the operator ends the
// program).
void StartupBranchAndSchool(const std::optional<ViewToken> &token);

}  // namespace varto
