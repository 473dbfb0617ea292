/*
 * Finds the network name of a mounted path, lists the folders this computer shares, and fetches
 * text over HTTP. For a path, the mount table is read afresh, the mount that covers the path is
 * picked, and its device is rewritten in backslash form with the rest of the path added. Shares
 * come from two sources, one configuration file and a folder with one file per share, joined in
 * that order. An HTTP request blocks its caller in a local event loop, and decoding the body is a
 * separate step. File-wide settings hold the places to read from and a default time limit.
 */
#include "platform/os/network.h"

#include "platform/os/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace platform::os {

namespace {

// An empty value in these three paths means the default place.
QString g_mountTable;
QString g_shareConfig;
QString g_userShares;
// httpGet() does not read this; its limit is an argument, and callers can get this value from
// httpTimeoutMs().
int g_httpTimeoutMs = 20000;

// The mount table writes blanks, tabs, line ends and backslashes in names as octal escapes.
QString unescapeMountField(const QByteArray &field)
{
    // Collected as bytes and decoded at the end, because one character of a name may span several
    // bytes.
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // "My\040Docs" holds octal 40, which is 32, a blank, and becomes "My Docs". A backslash
        // with fewer than three characters after it is copied as it stands.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            bool ok = false;
            const int code = oct.toInt(&ok, 8);
            if (ok && oct.size() == 3) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QString::fromLocal8Bit(out);
}

bool isWindowsShareType(const QString &type)
{
    return type == QLatin1String("cifs") || type == QLatin1String("smb3") || type == QLatin1String("smbfs");
}

bool isNfsType(const QString &type)
{
    return type.startsWith(QLatin1String("nfs"));
}

QString backslashed(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

// "//server/share/sub" or "server:/export/sub" as "\\server\share\sub".
QString uncOfDevice(const MountEntry &m)
{
    if (isWindowsShareType(m.type)) {
        if (!m.device.startsWith(QLatin1String("//")) && !m.device.startsWith(QLatin1String("\\\\")))
            return QString();
        QString d = backslashed(m.device);
        // Without trailing separators the rest of a path, which begins with one, can be added
        // directly: "//srv/data/" gives "\\srv\data".
        while (d.endsWith(QLatin1Char('\\')))
            d.chop(1);
        return d;
    }
    const qsizetype colon = m.device.indexOf(QLatin1Char(':'));
    // Without a server name before the colon there is no network name to build.
    if (colon <= 0)
        return QString();
    QString exportPath = m.device.mid(colon + 1);
    while (exportPath.endsWith(QLatin1Char('/')))
        exportPath.chop(1);
    if (!exportPath.startsWith(QLatin1Char('/')))
        exportPath.prepend(QLatin1Char('/'));
    // "nas:/export/" gives "\\nas\export". The export "/" has been trimmed and restored above and
    // adds nothing here, so "nas:/" gives "\\nas" with no backslash at the end.
    return QStringLiteral("\\\\") + m.device.left(colon) +
           backslashed(exportPath == QLatin1String("/") ? QString() : exportPath);
}

bool contains(const QString &folder, const QString &path)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps the match to whole names: "/mnt/a" contains "/mnt/a/x" but not
    // "/mnt/ab".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The keys of a Samba section, lower case and without blanks ("print ok" is "printok").
QString shareKey(const QString &key)
{
    QString k = key.toLower();
    k.remove(QLatin1Char(' '));
    return k;
}

bool yes(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1");
}

QList<SharedFolder> configuredShares(const QString &file)
{
    QList<SharedFolder> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    const QStringList raw = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList lines;
    QString pending;
    for (const QString &l : raw) {  // a line ending in "\" goes on on the next one
        QString t = l.trimmed();
        if (t.endsWith(QLatin1Char('\\'))) {
            pending += t.chopped(1) + QLatin1Char(' ');
            continue;
        }
        lines << pending + t;
        pending.clear();
    }
    std::optional<SharedFolder> current;
    // Stores the section read so far, if it named a path. It runs at each new section header and
    // once more at the end, or the last section would be lost.
    auto flush = [&] {
        if (current && !current->path.isEmpty())
            out.append(*current);
        current.reset();
    };
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            flush();
            const QString name = line.mid(1, line.size() - 2).trimmed();
            const QString lower = name.toLower();
            // For these three sections `current` stays empty, and their settings are then skipped
            // like lines that stand before the first section.
            if (lower != QLatin1String("global") && lower != QLatin1String("homes") &&
                lower != QLatin1String("printers")) {
                current = SharedFolder{};
                current->name = name;
            }
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Names are folded first, so "Print OK" and "printok" are the same setting. When a setting
        // is repeated in a section, the last value stands.
        const QString key = shareKey(line.left(eq).trimmed());
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("path") || key == QLatin1String("directory"))
            current->path = value;
        else if (key == QLatin1String("comment"))
            current->comment = value;
        else if (key == QLatin1String("printable") || key == QLatin1String("printok"))
            current->printer = yes(value);
    }
    flush();
    return out;
}

QList<SharedFolder> userShares(const QString &folder)
{
    QList<SharedFolder> out;
    // A folder that does not exist gives an empty listing, so a computer without user shares needs
    // no special case.
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(entry));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        SharedFolder s;
        s.name = entry;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0 || line.startsWith(QLatin1Char('#')))
                continue;
            const QString key = line.left(eq).trimmed().toLower();
            const QString value = line.mid(eq + 1).trimmed();
            if (key == QLatin1String("path"))
                s.path = value;
            else if (key == QLatin1String("comment"))
                s.comment = value;
            else if (key == QLatin1String("sharename") && !value.isEmpty())
                s.name = value;  // the file name is the lower-case form
        }
        // A file without a path describes no folder and is left out.
        if (!s.path.isEmpty())
            out.append(s);
    }
    return out;
}

QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        // text/html; charset="UTF-8" gives utf-8. Lower case lets callers compare directly, and an
        // empty result means that no charset was named.
        if (p.toLower().startsWith("charset=")) {
            QByteArray cs = p.mid(8).trimmed().toLower();
            if (cs.startsWith('"') && cs.endsWith('"') && cs.size() >= 2)
                cs = cs.mid(1, cs.size() - 2);
            return cs;
        }
    }
    return QByteArray();
}

}  // namespace

QString mountTablePath()
{
    // A path set by the program goes before the environment variable, which goes before the
    // default.
    if (!g_mountTable.isEmpty())
        return g_mountTable;
    const QString env = qEnvironmentVariable("VARTO_MOUNT_TABLE");
    return env.isEmpty() ? QStringLiteral("/proc/mounts") : env;
}

void setMountTablePath(const QString &path)
{
    g_mountTable = path;
}

QList<MountEntry> mountTable()
{
    QList<MountEntry> out;
    QFile f(mountTablePath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // /proc files report no size: read them line by line.
    while (!f.atEnd()) {
        // Splitting at blanks is sound because those inside names are still escaped; unescaping
        // has to come after it. The first three fields are device, mount point and type.
        const QList<QByteArray> fields = f.readLine().simplified().split(' ');
        if (fields.size() < 3)
            continue;
        out.append(
            {unescapeMountField(fields.at(0)), unescapeMountField(fields.at(1)), QString::fromLatin1(fields.at(2))});
    }
    return out;
}

QString networkNameOfMountedPath(const QString &absolutePath)
{
    // Resolves "." and ".." and doubled slashes in the text, so that the comparison with mount
    // points works. Symbolic links are not followed.
    const QString path = QDir::cleanPath(absolutePath);
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    // Points into `table`, which therefore has to stay alive and unchanged to the end of the
    // function.
    const MountEntry *best = nullptr;
    const QList<MountEntry> table = mountTable();
    for (const MountEntry &m : table) {
        // A later mount on the same or a deeper folder hides what lies below it.
        if (contains(m.mountPoint, path) && (!best || m.mountPoint.size() >= best->mountPoint.size()))
            best = &m;
    }
    // The type is tested after the choice, not during it: a local disk mounted below a share hides
    // it, and its files have no network name.
    if (!best || !(isWindowsShareType(best->type) || isNfsType(best->type)))
        return QString();
    const QString unc = uncOfDevice(*best);
    if (unc.isEmpty())
        return QString();
    // With "//srv/data" on "/mnt/d", the path "/mnt/d/x/y.txt" leaves "/x/y.txt" and gives
    // "\\srv\data\x\y.txt". For a mount on "/" the whole path is kept, because cutting one
    // character would lose the separator.
    const QString rest = best->mountPoint == QLatin1String("/") ? path : path.mid(best->mountPoint.size());
    return unc + backslashed(rest);
}

QList<SharedFolder> sharedFolders()
{
    const QString config = g_shareConfig.isEmpty() ? QStringLiteral("/etc/samba/smb.conf") : g_shareConfig;
    const QString users = g_userShares.isEmpty() ? QStringLiteral("/var/lib/samba/usershares") : g_userShares;
    return configuredShares(config) + userShares(users);
}

void setShareConfiguration(const QString &configFile, const QString &userSharesFolder)
{
    g_shareConfig = configFile;
    g_userShares = userSharesFolder;
}

HttpAnswer httpGet(const QString &url, int timeoutMs)
{
    HttpAnswer a;
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    // The wait below needs an application object. This early answer has status 0 and timedOut
    // false, which sets it apart from a request that ran out of time.
    if (!QCoreApplication::instance() || !u.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return a;
    QNetworkAccessManager nam;
    QNetworkRequest request(u);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Declared after the manager, so the reply is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A limit of 0 or less starts no timer, and the wait lasts until the reply finishes.
    if (timeoutMs > 0)
        limit.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop ends on either signal, so the reply's own state tells an answer from a timeout.
    if (!reply->isFinished()) {
        a.timedOut = true;
        reply->abort();
        return a;
    }
    // A request that failed without an HTTP answer has no such attribute, and toInt() then gives
    // 0. An error page such as a 404 keeps its status and body.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.contentType = reply->rawHeader("Content-Type");
    return a;
}

int httpTimeoutMs()
{
    return g_httpTimeoutMs;
}

void setHttpTimeoutMs(int ms)
{
    g_httpTimeoutMs = ms;
}

QString httpText(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray cs = charsetOf(contentType);
    // Greek Windows text goes through the project's own conversion and does not depend on which
    // charsets Qt's decoder knows.
    if (cs == "windows-1253" || cs == "cp1253")
        return fromCodePage(body, CodePage::Windows1253);
    if (!cs.isEmpty() && cs != "utf-8" && cs != "utf8") {
        QStringDecoder decoder(cs.constData());
        // A charset name that Qt does not know falls through to UTF-8.
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

}  // namespace platform::os
