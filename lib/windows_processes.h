#pragma once
// Windows of the system's programs, outside programs and processes, the desktop's services and
// facts about the computer. Window handles are 32-bit numbers, 0 meaning none; the messages are
// 16 (close the window) and 18 (end the program's event loop). Waits are in seconds, 0 or less
// meaning no limit, and let this program's events go on meanwhile.

#include <QString>
#include <functional>

namespace varto {

inline constexpr long WM_CLOSE = 16;
inline constexpr long WM_QUIT = 18;

// The first visible top-level window whose title (its first 127 characters) matches the pattern:
// "*" any run, "?" one character, "#" one digit, "[abc]" / "[!abc]" one character of / not of the
// list. Unless caseAsIs, title and pattern are compared in upper case. 0 when none matches.
long WindowFindByTitlePart(const QString &titlePattern, bool caseAsIs);
// 0 for the handle 0; else posts the message and gives 1 when the window was there to take it.
long WindowMessagePost(long windowHandle, long message);
// True as soon as a visible top-level window has exactly this title (letter case aside); false
// after the limit. Looks once a second.
bool WindowWaitOpened(const QString &title, double seconds);
// True as soon as no window has this title; false after the limit.
bool WindowWaitClosed(const QString &title, double seconds);
// True when a process of the program runs ("Parvolo.exe" also finds "parvolo"). Raises
// platform::Error when the process table cannot be read.
bool ProcessIsRunning(const QString &exeName);
void ProcessWaitEnd(const QString &exeName, double seconds);
// How the three waits above pause between their looks, letting this program's events go on
// (empty: platform::os::waitMs). Tests replace it, so that a limit of seconds passes in no time;
// returns the previous one.
using WaitPause = std::function<void(int milliseconds)>;
WaitPause SetWindowWaitPause(WaitPause pause);
// The program file of a Windows program name ("Pakfold.exe") in the folder: as written, without
// ".exe", or in another letter case; "" when the folder holds no such program.
QString ProgramFileInFolder(const QString &folder, const QString &name);
// Opens a document, folder or address with the desktop, or starts a program with the parameters
// (a Windows command line, split into arguments; never a shell). The Windows programs that only
// open a document (explorer, excel, winword, notepad, wordpad) hand their document to the
// desktop. Above 32 when started; 2 when the file is not found, 31 when nothing can open it.
long ShellOpen(long windowHandle, const QString &verb, const QString &file, const QString &parameters,
               const QString &folder, long showCommand);

// The computer's and the user's names; when the system gives none the program ends (FatalError).
QString ComputerName();
QString ComputerUserName();
// The first address of the first network interface in use; "" when there is none.
QString LocalIpAddresses();
// The system's version as major + minor / 100 with two decimals and a decimal comma ("6,01").
QString WindowsVersionText();
// A special folder by its Windows number (35 common application data, 37 system folder); "" for
// an unknown number. With addBackslash a "/" ends it.
QString SpecialFolderPath(long folderId, bool addBackslash);
// A new GUID, 8-4-4-4-12 hexadecimal digits, upper case unless lowerCase.
QString GuidCreate(bool lowerCase);
QString TextPadLeftZeros(const QString &text, int width);

// Dials through the configured dial command, else hands a "tel:" address to the desktop. An empty
// application name becomes the program's title (written back). A refused call is reported in a
// message box.
void PhoneDial(const QString &number, const QString &calledParty, QString &applicationName);
// Runs the configured log-off command; 0 when none is configured or it cannot start.
long WindowsLogOff();
// Sends keystrokes (send-keys notation: "{tab}", "+{tab}", "~", ...) to the focused control.
void KeysSend(const QString &keys, bool wait);
// Between the steps of long loops: true when the first key waiting is Esc and the operator
// confirms the question (no question: no asking).
bool EscPressedConfirm(const QString &question);

}  // namespace varto
