/*
 * Finds windows, processes, programs and folders, opens documents, starts programs and places
 * calls, all through the platform::os layer. ShellOpen has the longest path: it checks the verb,
 * hands addresses to the desktop, asks findProgram for a program file, and starts that or opens a
 * document, answering with Windows-style numbers. The three waits differ only in their condition;
 * waitFor does the looping and pauses through the shared g_waitPause, which SetWindowWaitPause
 * exchanges. WindowFindByTitlePart rests on likeMatch, a small recursive pattern matcher.
 */
#include "lib/windows_processes.h"

#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/text_utils.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"
#include "platform/os/launcher.h"
#include "platform/os/processes.h"
#include "platform/os/program_folder.h"
#include "platform/os/system_info.h"
#include "platform/os/window_directory.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <functional>

namespace varto {

namespace os = platform::os;

namespace {

constexpr long kShellStarted = 33;
constexpr long kShellFileNotFound = 2;
constexpr long kShellNoAssociation = 31;
constexpr int kDialWaitMs = 10000;
constexpr int kUnlimitedPollMs = 100;

// One character against a bracket list ("abc", "a-z", with "!" first for "not in").
bool inList(QChar c, const QString &list)
{
    // "!" negates only in first place. An empty list finds nothing and gives false; a lone "!"
    // gives true for every character. Example: 'b' against "!a-c" lies in the range, so found
    // equals negate and the answer is false.
    bool negate = false;
    qsizetype i = 0;
    if (!list.isEmpty() && list.at(0) == QLatin1Char('!')) {
        negate = true;
        i = 1;
    }
    bool found = false;
    for (; i < list.size(); ++i) {
        // A "-" makes a range only when a character follows it: in "a-" both characters stand for
        // themselves. The range test compares codes and includes both ends.
        if (i + 2 < list.size() && list.at(i + 1) == QLatin1Char('-')) {
            if (c >= list.at(i) && c <= list.at(i + 2))
                found = true;
            i += 2;
        } else if (list.at(i) == c) {
            found = true;
        }
    }
    return found != negate;
}

// The pattern-match operator of the run time, comparing character codes.
bool likeMatch(const QString &text, qsizetype t, const QString &pattern, qsizetype p)
{
    // Each turn consumes one pattern element and one text character, except "*", which hands the
    // rest to recursive calls. t and p are the positions still to be matched.
    while (p < pattern.size()) {
        const QChar pc = pattern.at(p);
        if (pc == QLatin1Char('*')) {
            while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
                ++p;
            if (p == pattern.size())
                return true;
            // Tries the rest of the pattern at every remaining position, the end of the text
            // included, because "*" may stand for no characters: "*b" on "ab" fails at k = 0 and
            // matches at k = 1.
            for (qsizetype k = t; k <= text.size(); ++k)
                if (likeMatch(text, k, pattern, p))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        const QChar tc = text.at(t);
        if (pc == QLatin1Char('?')) {
            ++p;
        } else if (pc == QLatin1Char('#')) {
            if (!tc.isDigit())
                return false;
            ++p;
        } else if (pc == QLatin1Char('[')) {
            // The list runs to the first "]" after the bracket, so "[]" is an empty list that
            // matches nothing. Without a closing bracket the whole match fails.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), p + 1);
            if (close < 0)
                return false;
            if (!inList(tc, pattern.mid(p + 1, close - p - 1)))
                return false;
            p = close + 1;
        } else {
            if (tc != pc)
                return false;
            ++p;
        }
        ++t;
    }
    // The pattern must cover the whole text: "ab" does not match "abc", while "ab*" does.
    return t == text.size();
}

bool windowWithTitleExists(const QString &title)
{
    for (const os::TopLevelWindow &w : os::visibleTopLevelWindows())
        if (w.title.compare(title, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

WaitPause g_waitPause;  // empty: os::waitMs

void pause(int milliseconds)
{
    if (g_waitPause)
        g_waitPause(milliseconds);
    else
        os::waitMs(milliseconds);
}

// Tests once, then once a second until the limit (counted in pauses), or, without a limit, until
// the condition holds, handling this program's events between the tests.
bool waitFor(const std::function<bool()> &condition, double seconds)
{
    // A fraction of a second rounds up: 2.5 seconds gives three tests, each followed by a
    // one-second pause, and then false. A condition that holds at the start returns with no pause
    // at all.
    int pauses = 0;
    for (;;) {
        if (condition())
            return true;
        if (seconds > 0) {
            pause(1000);
            if (++pauses >= seconds)
                return false;
        } else {
            pause(kUnlimitedPollMs);
        }
    }
}

QString withoutExe(const QString &name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

bool isProgramFile(const QString &path)
{
    // Folders can carry the execute permission as well, so isFile is needed to keep them out.
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

// A program file in a folder by its Windows name: as written, without ".exe", or in another
// letter case.
QString programInFolder(const QString &folder, const QString &name)
{
    for (const QString &candidate : {name, withoutExe(name)}) {
        const QString path = os::joinPath(folder, candidate);
        if (isProgramFile(path))
            return path;
    }
    // Both sides drop ".exe" before the comparison, so "Pakfold.exe" finds "pakfold" as well as
    // "PAKFOLD.EXE". Only executable files are listed.
    const QString wanted = withoutExe(name);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Executable))
        if (withoutExe(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

QString findProgram(const QString &file, const QString &folder)
{
    const QString native = os::nativePath(file);
    // A name with a path is looked for in that one folder only. A relative path is taken from the
    // given folder, or stays as it is when no folder was given.
    if (native.contains(QLatin1Char('/'))) {
        const QString path = QFileInfo(native).isAbsolute() || folder.isEmpty() ? native : os::joinPath(folder, native);
        return programInFolder(os::folderPart(path), os::namePart(path));
    }
    for (const QString &dir : {folder, os::programFolder()}) {
        if (dir.isEmpty())
            continue;
        const QString found = programInFolder(dir, native);
        if (!found.isEmpty())
            return found;
    }
    QString found = QStandardPaths::findExecutable(native);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(withoutExe(native));
    return found;
}

bool isAddress(const QString &file)
{
    // At least two characters must stand before the colon, so a drive such as "C:" is not an
    // address while "tel:" is.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}

// Explorer's switches ("/select,", "/e,", ...); a Linux path also begins with "/".
bool isExplorerSwitch(const QString &argument)
{
    // The switch name must end at a comma or at the end of the argument, so "/e," is a switch but
    // the path "/etc" is not.
    static const QRegularExpression sw(QStringLiteral("^/(select|e|n|root|separate)(,|$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return sw.match(argument).hasMatch();
}

long openDocument(const QString &path)
{
    return os::openWithDesktop(path).started() ? kShellStarted : kShellNoAssociation;
}

// The Windows programs whose only work here is to show a document.
long openThroughDesktop(const QString &program, const QStringList &arguments, const QString &folder)
{
    QString target;
    bool select = false;
    // A document named after a switch's comma replaces any earlier target, while a plain argument
    // counts only when there is no target yet. With "/select,C:\a\b.txt" the target becomes
    // "C:\a\b.txt" and select is set.
    for (const QString &a : arguments) {
        if (program == QLatin1String("explorer") && isExplorerSwitch(a)) {
            select = select || a.startsWith(QLatin1String("/select"), Qt::CaseInsensitive);
            // Without a comma indexOf gives -1 and rest is the whole switch; the comma test below
            // keeps that from becoming the target.
            const QString rest = a.mid(a.indexOf(QLatin1Char(',')) + 1).trimmed();
            if (a.contains(QLatin1Char(',')) && !rest.isEmpty())
                target = rest;
            continue;
        }
        if (target.isEmpty())
            target = a;
    }
    if (target.isEmpty())
        return kShellFileNotFound;
    QString path = os::nativePath(target);
    if (QFileInfo(path).isRelative() && !folder.isEmpty())
        path = os::joinPath(os::nativePath(folder), path);
    // The desktop cannot show a file selected: it shows the folder that holds it.
    if (select)
        path = QFileInfo(path).absolutePath();
    // Tested after the step to the holding folder, so with select it is the folder that must
    // exist, not the file.
    if (!QFileInfo::exists(path))
        return kShellFileNotFound;
    return openDocument(path);
}

bool dialable(const QString &number)
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9+*#(). -]+$"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return allowed.match(number).hasMatch() && digit.match(number).hasMatch();
}

// The telephony answer: 0 accepted, -4 invalid number, -2 nothing to place calls with, -1 other.
int placeCall(const QString &number, const QString &calledParty, const QString &applicationName)
{
    const QString trimmed = number.trimmed();
    if (!dialable(trimmed))
        return -4;
    QString digits = trimmed;
    digits.remove(QLatin1Char(' '));
    const QString command = os::configuredCommand(QStringLiteral("Dial"));
    os::LaunchOutcome outcome;
    if (command.isEmpty()) {
        outcome = os::openWithDesktopAndWait(QStringLiteral("tel:") + digits, kDialWaitMs);
        if (outcome.status == os::LaunchOutcome::Status::Finished && outcome.exitCode != 0)
            return -2;  // the desktop has no program for telephone addresses
    } else {
        // Split before the placeholders are filled, so a name with blanks stays one argument
        // instead of breaking into several. The program word itself gets no replacement.
        QStringList words = os::splitCommandLine(command);
        const QString program = words.takeFirst();
        for (QString &w : words) {
            w.replace(QLatin1String("%NUMBER%"), digits);
            w.replace(QLatin1String("%NAME%"), calledParty);
            w.replace(QLatin1String("%APP%"), applicationName);
        }
        outcome = os::launcher().run({program, words, QString()}, kDialWaitMs);
        if (outcome.status == os::LaunchOutcome::Status::Finished && outcome.exitCode != 0)
            return -1;
    }
    return outcome.started() ? 0 : -2;
}

}  // namespace

QString ProgramFileInFolder(const QString &folder, const QString &name)
{
    return programInFolder(folder, name);
}

long WindowFindByTitlePart(const QString &titlePattern, bool caseAsIs)
{
    // TextUpper maps one character to one, so each "?" still stands for one character of the
    // title. The pattern is raised once here, the titles one by one in the loop.
    const QString pattern = caseAsIs ? titlePattern : TextUpper(titlePattern);
    for (const os::TopLevelWindow &w : os::visibleTopLevelWindows()) {
        QString title = w.title.left(127);
        if (!caseAsIs)
            title = TextUpper(title);
        // likeMatch compares whole titles, so finding a part takes stars: "*list*" finds "My list
        // 2", "list" alone does not.
        if (likeMatch(title, 0, pattern, 0))
            return long(w.handle);
    }
    return 0;
}

long WindowMessagePost(long windowHandle, long message)
{
    if (windowHandle == 0)
        return 0;
    return os::postWindowMessage(quint32(windowHandle), int(message)) ? 1 : 0;
}

WaitPause SetWindowWaitPause(WaitPause pause)
{
    // After the exchange the parameter holds the previous pause, which goes back to the caller so
    // that it can be restored later.
    std::swap(pause, g_waitPause);
    return pause;
}

bool WindowWaitOpened(const QString &title, double seconds)
{
    return waitFor([&] { return windowWithTitleExists(title); }, seconds);
}

bool WindowWaitClosed(const QString &title, double seconds)
{
    return waitFor([&] { return !windowWithTitleExists(title); }, seconds);
}

bool ProcessIsRunning(const QString &exeName)
{
    return os::processIsRunning(exeName);
}

void ProcessWaitEnd(const QString &exeName, double seconds)
{
    waitFor([&] { return !os::processIsRunning(exeName); }, seconds);
}

long ShellOpen(long windowHandle, const QString &verb, const QString &file, const QString &parameters,
               const QString &folder, long showCommand)
{
    Q_UNUSED(windowHandle);
    Q_UNUSED(showCommand);  // window placement is the desktop's business
    // The accepted verbs are told apart no further: they all lead to the same steps below. Any
    // other verb, such as "print", is answered with 31.
    const QString v = verb.trimmed().toLower();
    if (!v.isEmpty() && v != QLatin1String("open") && v != QLatin1String("explore") && v != QLatin1String("edit"))
        return kShellNoAssociation;
    const QString f = file.trimmed();
    if (f.isEmpty())
        return kShellFileNotFound;
    const QStringList arguments = os::splitCommandLine(parameters);
    if (isAddress(f) && !(f.size() > 1 && f.at(1) == QLatin1Char(':')))
        return openDocument(f);
    static const QStringList viewers{QStringLiteral("explorer"), QStringLiteral("excel"),   QStringLiteral("winword"),
                                     QStringLiteral("notepad"),  QStringLiteral("wordpad"), QStringLiteral("write")};
    const QString bare = withoutExe(FileNameOfPath(f)).toLower();
    const QString program = findProgram(f, os::nativePath(folder));
    // Tested after the program search, because a program really present under a viewer's name is
    // started itself; openThroughDesktop takes over only when a bare viewer name finds nothing.
    if (viewers.contains(bare) && !f.contains(QLatin1Char('/')) && !f.contains(QLatin1Char('\\')) &&
        program.isEmpty())
        return openThroughDesktop(bare, arguments, folder);
    if (!program.isEmpty())
        return os::launcher().start({program, arguments, os::nativePath(folder)}).started() ? kShellStarted
                                                                                            : kShellFileNotFound;
    QString path = os::nativePath(f);
    if (QFileInfo(path).isRelative() && !folder.isEmpty())
        path = os::joinPath(os::nativePath(folder), path);
    if (!QFileInfo::exists(path))
        return kShellFileNotFound;
    return openDocument(path);
}

QString ComputerName()
{
    const QString name = TextCutAtNul(os::computerHostName());
    if (name.isEmpty())
        FatalError(QStringLiteral("ComputerName"));
    return name;
}

QString ComputerUserName()
{
    const QString name = TextCutAtNul(os::sessionUserName());
    if (name.isEmpty())
        FatalError(QStringLiteral("ComputerUserName"));
    return name;
}

QString LocalIpAddresses()
{
    return os::firstNetworkAddress();
}

QString WindowsVersionText()
{
    const os::SystemVersion v = os::systemVersion();
    // The minor number takes two decimal places: 6 and 1 give 6.01 and then "6,01".
    // QString::number writes a point whatever the locale, so the replacement finds it.
    return QString::number(v.major + v.minor / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString SpecialFolderPath(long folderId, bool addBackslash)
{
    QString path = os::specialFolder(int(folderId));
    // Returns before the slash is added; otherwise an unknown folder would become "/", the root.
    if (path.isEmpty())
        return path;
    if (addBackslash && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString GuidCreate(bool lowerCase)
{
    const QString text = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return lowerCase ? text.toLower() : text.toUpper();
}

QString TextPadLeftZeros(const QString &text, int width)
{
    // Longer text comes back uncut; "7" with width 3 gives "007".
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

void PhoneDial(const QString &number, const QString &calledParty, QString &applicationName)
{
    if (applicationName.isEmpty())
        applicationName = platform::ui::programTitle();
    const int result = placeCall(number, calledParty, applicationName);
    if (result == 0)
        return;
    QString reason;
    switch (result) {
    case -4: reason = QStringLiteral("Ο αριθμός τηλεφώνου είναι άκυρος"); break;
    case -3: reason = QStringLiteral("Ο κατάλογος των σε αναμονή κλήσεων είναι γεμάτος"); break;
    case -2: reason = QStringLiteral("Δεν υπάρχει στο υπολογιστή σας εφαρμογή τηλεφωνικών κλήσεων"); break;
    default: reason = QStringLiteral("Άγνωστο λάθος"); break;
    }
    platform::ui::messageBox(QStringLiteral("Λάθος κατά την κλήση του αριθμού : ") + reason);
}

long WindowsLogOff()
{
    const QString command = os::configuredCommand(QStringLiteral("LogOff"));
    if (command.isEmpty())
        return 0;
    QStringList words = os::splitCommandLine(command);
    // Tested before takeFirst, which must not be called on an empty list.
    if (words.isEmpty())
        return 0;
    const QString program = words.takeFirst();
    return os::launcher().start({program, words, QString()}).started() ? 1 : 0;
}

void KeysSend(const QString &keys, bool wait)
{
    os::sendKeys(keys, wait);
}

bool EscPressedConfirm(const QString &question)
{
    if (os::takeWaitingKey() != os::WaitingKey::Escape)
        return false;
    if (question.isEmpty())
        return true;
    return platform::ui::messageBox(question, platform::ui::Buttons::YesNo, platform::ui::Icon::Question) ==
           platform::ui::Answer::Yes;
}

}  // namespace varto
