#pragma once
// The links of the enrolments to their students, kept scrambled while no instance of the main
// program runs. The last instance to close scrambles every branch database and year archive of
// the data folder; a database is restored when it is made current.
//
// A link (M_ETHSIA.AGM, the student number, and M_ETHSIA.MASTER_ID, the student's M_MASTER.ID) is
// plain when it is greater than 0. Its scrambled form is the negative of link × multiplier +
// addend. Every scrambled value must fit a 32-bit field, so links above
// (2,147,483,647 − addend) / multiplier (306,782,793 with the values below) stay plain and are
// named in the text log; so are negative values that no scrambling can have made, which the
// restore leaves alone. Each database is scrambled or restored in one transaction: a failure or
// a killed program leaves it wholly as it was.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform::db {
class Database;
}

namespace varto {

// Present in the data folder while an instance scrambles: other closing instances then leave the
// scrambling, the exit statistics and the exit copies alone.
inline constexpr char kQuitOnProgressFile[] = "QuitOnProgress.SGN";

inline constexpr qint64 kLinkMultiplier = 7;
inline constexpr qint64 kLinkAddend = 4093;

// The scrambled form of a plain link; nothing when the link is not a whole number above 0 or its
// scrambled form would not fit 32 bits.
std::optional<qint64> LinkScrambled(double link);
// The plain link of a scrambled value; nothing when no plain link scrambles to it.
std::optional<qint64> LinkRestored(double scrambled);

// True when the database's enrolments are scrambled: its lowest AGM that is not empty is below 0.
bool EnrolmentLinksScrambled(platform::db::Database &db);

// Restores the links of the current branch database (BranchDBPath), when it is scrambled.
void EnrolmentLinksDecode();

// Scrambles every branch database and year archive of the data folder. QuitOnProgress.SGN in the
// data folder holds other instances back while it runs and is deleted at the end, also when a
// database fails. The caller makes sure that no other instance runs.
void EnrolmentLinksEncodeAll();

// Scrambles one database, opened exclusively; a database that anybody has open is skipped
// ("Encr abandoned"). In the table's stored order, rows are scrambled up to the first whose AGM
// is not above 0. The work table LISTLINKS is emptied.
void EnrolmentLinksEncodeDB(const QString &path);

// The file names of the data folder's branch databases ("P???.MDB") and, when asked, after them
// its year archives ("???SY??_??.MDB"); one empty text when there is none.
QStringList DatabaseFilesList(bool withArchives);

// Called after each enrolment row that a scrambling or restoring pass has changed, with the
// database's path and the number of rows changed so far; tests stop a program half-way with it.
using EnrolmentLinksRowHook = std::function<void(const QString &path, int rowsChanged)>;
EnrolmentLinksRowHook SetEnrolmentLinksRowHook(EnrolmentLinksRowHook hook);  // returns the previous one

}  // namespace varto
