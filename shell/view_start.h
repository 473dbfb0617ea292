#pragma once
// The start of a second instance from a report view: a click on a student's line of a student
// list opens that student in a new instance of the program, which works as the operator who
// clicked, on the same data folder, branch and school, without a login.
//
// The operator is handed over in a one-time token, never on the command line: a file of mode 0600
// in a folder of the user's runtime folder that only the user can enter, naming the operator, the
// data folder, the branch and the school, with the moment it was written. The new instance gets
// "FROMVIEW=<student number>" and "--view-token=<name>" as two arguments of their own, claims the
// token (it reads and removes it at once, so it serves one start only) and refuses to start when
// there is no token, when it was used already, when it is older than kViewTokenLifeSeconds on the
// program's clock, or when the file is not the user's own 0600 file.

#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

inline constexpr int kViewTokenLifeSeconds = 30;
inline constexpr char kViewTokenArgument[] = "--view-token=";
// Shown before the data folder (and its message catalogue) is known.
inline constexpr char kViewStartRefusedMessage[] =
    "Η εκκίνηση από την προβολή της αναφοράς δεν επιτρέπεται: το εισιτήριο εκκίνησης λείπει, έχει "
    "λήξει ή έχει ήδη χρησιμοποιηθεί. Το πρόγραμμα θα τερματιστεί.";

struct ViewToken {
    qint32 userId = 0;
    QString dataFolder;
    qint32 branchId = 0;
    qint32 schoolId = 0;
};

// $VARTO_VIEW_TOKEN_FOLDER when set (tests), else "varto-view" in the user's runtime folder.
QString ViewTokenFolder();

// Writes a token of the working state's operator, data folder, branch and school; its name, or ""
// when it cannot be written.
QString ViewTokenWrite();
// Reads and removes the token of that name; nothing when it is missing, used, expired, not the
// user's own 0600 file, or not a token.
std::optional<ViewToken> ViewTokenClaim(const QString &name);

// The command line of a start: the token's name taken out of the arguments, the other arguments
// joined by blanks (the text the program reads its report-view start from).
struct StartArguments {
    QString commandLine;
    QString viewToken;
};
StartArguments StartArgumentsSplit(const QStringList &arguments);

// The report viewer's hand-off: starts this program with "FROMVIEW=<student>" and a new token.
// A failed start is told to the operator; false then.
bool ReportViewStudentOpen(const QString &studentNumber);

}  // namespace varto
