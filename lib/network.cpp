/*
 * Turns local paths into network names, and reads web pages as text. A path is tried first as a
 * network name, then as part of a mounted share, then against the folders this computer shares,
 * and the first match decides. Page reading asks for a connection before it sends the request, and
 * its failures come back as an empty string.
 */
#include "lib/network.h"

#include "platform/ui/pointer.h"

#include "lib/text_utils.h"
#include "platform/os/files.h"
#include "platform/os/network.h"
#include "platform/os/system_info.h"

#include <QDir>

namespace varto {

namespace os = platform::os;

namespace {

QString backslashed(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

}  // namespace

QString UncNameGet(const QString &path)
{
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")))
        return path;
    const QString native = os::nativePath(path);
    if (!native.startsWith(QLatin1Char('/')))
        return QString();
    const QString clean = QDir::cleanPath(native);
    const QString mounted = os::networkNameOfMountedPath(clean);
    if (!mounted.isEmpty())
        return mounted;
    QList<ShareInfo> shares;
    if (UncSharesEnum(shares, QString()) <= 0)
        return path;
    for (const ShareInfo &share : shares) {
        // Printers and shares without a local folder cannot hold the path.
        if (share.type != 0 || share.path.isEmpty())
            continue;
        const QString folder = QDir::cleanPath(share.path);
        QString rest;
        // A shared root needs its own case: adding "/" to it would give "//", which no cleaned
        // path starts with.
        if (folder == QLatin1String("/"))
            rest = clean;
        else if (clean == folder || clean.startsWith(folder + QLatin1Char('/')))
            rest = clean.mid(folder.size());
        else
            continue;
        return QStringLiteral("\\\\") + ComputerNameGet() + QLatin1Char('\\') + share.name + backslashed(rest);
    }
    return path;
}

long UncSharesEnum(QList<ShareInfo> &shares, const QString &computerName)
{
    shares.clear();
    if (!computerName.isEmpty() && computerName.compare(ComputerNameGet(), Qt::CaseInsensitive) != 0)
        return 0;
    for (const os::SharedFolder &f : os::sharedFolders()) {
        ShareInfo s;
        s.name = f.name;
        s.type = f.printer ? 1 : 0;
        s.remark = f.comment;
        s.path = f.path;
        shares.append(s);
    }
    return long(shares.size());
}

QString ComputerNameGet()
{
    return os::computerHostName();
}

QString StrTrimAtNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return TextTrim(text);
    // Blanks before the NUL stay; only text without a NUL is trimmed.
    return text.left(nul);
}

bool InternetIsConnected()
{
    platform::ui::PointerScope wait;
    return os::networkConnected();
}

QString HttpGet(const QString &address)
{
    if (!InternetIsConnected())
        return QString();
    platform::ui::PointerScope wait;
    const os::HttpAnswer answer = os::httpGet(address, os::httpTimeoutMs());
    if (answer.status != 200)
        return QString();
    return os::httpText(answer.body, answer.contentType);
}

}  // namespace varto
