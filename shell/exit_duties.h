#pragma once
// What the main program does on its way out, apart from its windows: the duties after the
// operator confirmed the exit (the scrambling of the enrolment links and the day's statistics, by
// the last instance only), the copies of the databases, the end of the report-view instances, the
// clean-up, the log-off of listed accounts and the start of the folder back-up program. The main
// window (MDIMain) calls them in their order; each writes its lines to the text log.
//
// Instances learn whether they are the last one from the instance registry of the data folder
// (core/instances.h), which answers at once and counts a busy instance as running.

#include "platform/base/variant.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace varto {

// Files of the program folder that change the exit.
inline constexpr char kSkipQueryUnloadFile[] = "SKIP_QUNLOAD.TXT";  // no question, no question duties
inline constexpr char kNoEncryptFile[] = "NOENCRYPT.LOG";  // the last instance does not scramble
inline constexpr char kPakfoldProgram[] = "Pakfold.exe";  // the folder back-up program

// The texts of the exit.
inline constexpr char kExitQuestion[] = "Θέλετε πράγματι να τερματίσετε το πρόγραμμα;";
inline constexpr char kExitThanksText[] = "Χαιρόμαστε ιδιαίτερα που χρησιμοποιείτε το λογισμικό Varto";
inline constexpr char kExitLastCheckText[] = "Παρακαλώ περιμένετε. Το Varto εκτελεί τελευταίο έλεγχο";
inline constexpr char kExitProceedLine[] = "---------- QueryUnload Proceed ----------";
inline constexpr char kExitTerminatedLine[] = "---------- Program Terminated ----------";

// True when no other instance of the main program runs on the data folder.
bool AmIAlone();

// True when the exit asks no question and runs no question duties: SKIP_QUNLOAD.TXT lies in the
// program folder, or this instance was started from a report view.
bool ExitQuestionSkipped();

// The duties after the operator confirmed the exit, before the wait: unless an instance scrambles
// (QuitOnProgress.SGN), the last instance scrambles the enrolment links (unless NOENCRYPT.LOG
// lies in the program folder) and writes the day's statistics when StatWriteOnExit is set. New
// instances are held back meanwhile, and this instance leaves the registry before it lets them
// in, so that a second instance closing at the same time finds it gone and does the work itself.
void ExitQuestionDuties();

// The one argument of the folder back-up program: "Varto|<data folder>", or with BackUpCallByUser
// "Varto_<operator>|<data folder>".
QString BackUpArgument();

// Copies the branch database and COMMON.MDB into the exit back-up folder (core/exit_backup_folder.h) as
// "<branch>_NNNNNN.BDB" and "COMMON_NNNNNN.BDB", each under the first free number, through the
// engine's online back-up (encrypted as the originals). A failure is logged, message 146 is shown
// and the copying stops; nothing is raised.
void BackUpMDB();

// The window's place (twips) as the exit stores it: a Top beyond -500 or below the screen height
// less 500 becomes 0, and the same for Left against the width.
QRect ExitWindowPlaceCorrected(const QRect &placeTwips, const QSize &screenTwips);
// Stores the place in MAINFORMTOP, MAINFORMLEFT, MAINFORMX and MAINFORMY of this station.
void ExitWindowPlaceStore(const QRect &placeTwips);

// Ends the report-view instances of this program: up to 1000 rounds, the first window titled
// "{." + MainCaption + "*" is sent the quit message, then 0.1 s wait.
void ReportViewInstancesEnd();

// The duties of the unload after the windows are gone: the copies when BackUpAtTermination is
// set and this instance is alone (not while an instance scrambles), the program folder's *.tmp
// files. Shows the last-check wait box meanwhile.
void ExitUnloadDuties();

// Logs the Windows account off when it is listed in Sys_LogOffUserIfAccountName.
void ExitLogOffIfListed();

// Starts the folder back-up program of the program folder with the argument (after its
// "Call ->" line), or logs that it is missing.
void PakfoldStart(const QString &argument);

// The minute counter of the duty timer: adds one minute and answers whether the reminders are
// due, i.e. the counter met the setting (it then starts again from 0). A setting that is no
// number, or 0 or below, is never met.
bool DutyMinuteTick(int &minutes, const platform::Variant &everyNMinutes);

// Every line of the exit goes to the text log through here.
void ExitLog(const QString &line);

}  // namespace varto
