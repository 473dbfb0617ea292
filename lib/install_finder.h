#pragma once
// Finding an installation from a side program: the main program's folder, its data folder, and
// whether the data it holds is of an older version. Nothing here shows a window or a message of
// its own (except GetField's, when the version row is missing): "" means not found, and the
// caller says what that means.
//
// The main program's folder comes from, in this order: the installation record of "Varto 2000"
// under the machine key of the registry stand-in (never the user key); the text file VartoReg.txt
// that the registry program VartoRegistry writes when started from this program's own folder; a
// walk over the local disks' mount folders ("/" first, then the mount table's order; network,
// removable, CD and RAM file systems are passed over), looking for "PROGRAM FILES/VARTO
// 2000/Varto2000" on every disk before "KELSORIA/VARTO 2000/Varto2000", each name in any letter
// case.

#include <QString>
#include <QStringList>
#include <functional>

namespace varto {

inline constexpr char kMainProgramTitle[] = "Varto 2000";
inline constexpr char kRegistryProgramName[] = "VartoRegistry";
inline constexpr char kRegistryProgramOutput[] = "VartoReg.txt";

// The mount folders of the local disks: "/" first, then the others of the mount table in its order
// (device files of fixed disks only; network, removable, CD and RAM file systems passed over).
// Side programs that offer drives list these.
QStringList LocalDiskFolders();

// The main program's folder without a trailing "/", or "". An empty record is filled in (from the
// registry, else from the registry program) and handed back, so that a caller who keeps it and
// passes it again skips those two sources; a record that is not empty is used as it is. Its second
// ";"-separated field is the folder, taken only when such a folder exists.
QString InstallFolderFind(QString &record);

// The drive walk of InstallFolderFind alone (no registry record, no registry program): the first
// local disk holding "PROGRAM FILES/VARTO 2000/Varto2000", else the first holding "KELSORIA/VARTO
// 2000/Varto2000"; the folder without a trailing "/", or "".
QString InstallFolderDriveWalk();

// The whole text of VartoReg.txt after starting VartoRegistry (no arguments, through the launcher,
// in this program's folder, which is also where its file is looked for): one wait of 1 s, then up
// to ten looks 0.5 s apart. "" when the program is not in this program's folder, or when no file
// newer than the start came in time (a file left by an earlier run is not read).
QString RegistryProgramRead();
// How RegistryProgramRead waits; tests make the waits instant. Returns the previous one (an empty
// function is the blocking wait).
using FinderWait = std::function<void(int milliseconds)>;
FinderWait SetFinderWait(FinderWait wait);

// The data folder of the installation in programFolder: the first line of DBPATH.TXT there when
// that file exists ("" when the line is empty, or when mustExist and no such folder exists; there
// is then no fall-back), else the folder "DB" there when it exists, else "".
QString DatabaseFolderFind(const QString &programFolder, bool mustExist);

// The data version that the installation's COMMON.MDB holds (SYSTEM_ZQ, 'PrVersion'), located
// afresh; "%ERROR%" after GetField's message when the row is missing, "" when no installation is
// found.
QString InstalledVersionRead();
// Versions compare as numbers, part by part ("21.10" is above "21.5", "9.5" below "21.0"); a
// missing part counts as 0 and a text that is no version ("%ERROR%", "") is below every version.
bool VersionIsBelow(const QString &version, const QString &than);
// True when the installed data version is below `version`.
bool InstalledVersionIsBelow(const QString &version);
// True when the text is a version: numbers separated by "." (blanks around allowed).
bool VersionIsReadable(const QString &version);

// The entry reached from `folder` through the "/"-separated names of `relative`, each found in
// any letter case (the exact spelling first), as names written on Windows media are; "" when a
// name is missing.
QString PathInAnyCase(const QString &folder, const QString &relative);

}  // namespace varto
