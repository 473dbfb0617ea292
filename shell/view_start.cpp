/*
 * Passes the working state to a second instance through a small file that can be claimed once. The
 * sending side checks the folder, writes JSON under a random name and starts the program with that
 * name; the receiving side splits the name out of its arguments and claims the file. Both sides
 * share ViewTokenFolder, the key names and the time format, so these must change together. A
 * failure comes back as an empty name or as nullopt, without a reason.
 */
#include "shell/view_start.h"

#include "core/working_state.h"
#include "platform/os/clock.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varto {

namespace {

constexpr qsizetype kTokenMaxBytes = 8192;

// The name becomes part of a path. The form matches what randomName yields, 16 bytes as 32
// lower-case hex digits, and leaves no room for a slash or a dot.
bool validName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(name).hasMatch();
}

QString tokenPath(const QString &name)
{
    return QDir(ViewTokenFolder()).filePath(QStringLiteral("view-") + name);
}

// The folder, made when missing: the user's own, entered by nobody else.
bool folderReady(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat does not follow links, so a symbolic link in the folder's place fails the directory
    // test even when it points to a directory.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // An existing folder with wider rights, such as 0755, is narrowed to 0700 and refused only
    // when that fails.
    return (st.st_mode & 0077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

QString randomName()
{
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != qsizetype(sizeof bytes))
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

// Seconds of a wall-clock reading, without regard to any zone.
qint64 wallSeconds(const QDateTime &t)
{
    // Counting whole days keeps differences right across midnight: from 23:59:50 to 00:00:10 is
    // 86400 + 10 - 86390 = 20 seconds.
    return QDate(2000, 1, 1).daysTo(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

QString stamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

QString ViewTokenFolder()
{
    const QString env = qEnvironmentVariable("VARTO_VIEW_TOKEN_FOLDER");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(QStringLiteral("varto-view"));
}

QString ViewTokenWrite()
{
    if (!folderReady(ViewTokenFolder()))
        return QString();
    const QString name = randomName();
    if (name.isEmpty())
        return QString();
    const WorkingState &s = State();
    const QJsonObject token{
        {QStringLiteral("user"), s.CurrentUserID},
        {QStringLiteral("folder"), s.DataFolderPath},
        {QStringLiteral("branch"), s.CurrentBranchID},
        {QStringLiteral("school"), s.CurrentSchoolID},
        {QStringLiteral("written"), stamp(platform::os::now())},
    };
    const QByteArray text = QJsonDocument(token).toJson(QJsonDocument::Compact);

    const QByteArray path = QFile::encodeName(tokenPath(name));
    // O_EXCL makes an existing file or link of that name an error instead of something to write
    // into.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString();
    // The umask may have taken bits from the mode given to open, while the claim demands exactly
    // 0600. A short write counts as a failure.
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    if (!written) {
        ::unlink(path.constData());
        return QString();
    }
    return name;
}

std::optional<ViewToken> ViewTokenClaim(const QString &name)
{
    if (!validName(name))
        return std::nullopt;
    const QByteArray path = QFile::encodeName(tokenPath(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Removed before anything else: whatever it holds, it serves this one start.
    ::unlink(path.constData());
    struct stat st {};
    QByteArray text;
    // The tests and the read go through the same open descriptor, so they concern one file,
    // although its name is already gone.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0600 &&
        st.st_size <= kTokenMaxBytes) {
        text.resize(qsizetype(st.st_size));
        if (::read(fd, text.data(), size_t(text.size())) != text.size())
            text.clear();
    }
    ::close(fd);
    if (text.isEmpty())
        return std::nullopt;

    const QJsonObject q = QJsonDocument::fromJson(text).object();
    // A call can only turn ok to false, so one test after the three reads covers them; a missing
    // key or a string is no number and fails.
    const auto number = [&q](const char *key, bool &ok) {
        const QJsonValue v = q.value(QLatin1String(key));
        ok = ok && v.isDouble();
        return qint32(v.toInt());
    };
    bool ok = true;
    ViewToken t;
    t.userId = number("user", ok);
    t.branchId = number("branch", ok);
    t.schoolId = number("school", ok);
    t.dataFolder = q.value(QLatin1String("folder")).toString();
    const QDateTime written =
        QDateTime::fromString(q.value(QLatin1String("written")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!ok || t.dataFolder.isEmpty() || !written.isValid())
        return std::nullopt;
    // An age of 30 still passes and 31 does not; a stamp later than the present gives a negative
    // age and is refused.
    const qint64 age = wallSeconds(platform::os::now()) - wallSeconds(written);
    if (age < 0 || age > kViewTokenLifeSeconds)
        return std::nullopt;
    return t;
}

StartArguments StartArgumentsSplit(const QStringList &arguments)
{
    StartArguments a;
    QStringList rest;
    const QString prefix = QString::fromLatin1(kViewTokenArgument);
    for (const QString &arg : arguments) {
        // The first argument that carries a name is taken; a later one stays in the command line.
        if (arg.startsWith(prefix) && a.viewToken.isEmpty())
            a.viewToken = arg.mid(prefix.size());
        else
            rest << arg;
    }
    a.commandLine = rest.join(QLatin1Char(' '));
    return a;
}

bool ReportViewStudentOpen(const QString &studentNumber)
{
    const QString program = platform::os::programFolder() + QLatin1Char('/') + platform::os::programName();
    const QString token = ViewTokenWrite();
    // The student number and the token go as arguments of their own: nothing in them can change
    // what runs.
    if (!token.isEmpty() &&
        platform::os::launcher()
            .start({program, {QStringLiteral("FROMVIEW=") + studentNumber, QString::fromLatin1(kViewTokenArgument) + token},
                    QString()})
            .started())
        return true;
    if (!token.isEmpty())
        ViewTokenClaim(token);  // not handed to anyone: gone
    platform::ui::messageBox(QStringLiteral("Δεν ήταν δυνατή η εκκίνηση του προγράμματος ") + program,
                             platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
    return false;
}

}  // namespace varto
