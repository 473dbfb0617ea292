#include "lib/access_code.h"

#include "lib/text_utils.h"
#include "platform/os/installation.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace varto {

namespace {
const QString kKeySetting = QStringLiteral("Database/AccessCodeKey");
const QString kPrefix = QStringLiteral("H1$");
}  // namespace

QByteArray AccessCodeKey()
{
    static QByteArray cached;
    if (!cached.isEmpty())
        return cached;
    QByteArray key = QByteArray::fromHex(platform::os::installationSetting(kKeySetting).toLatin1());
    if (key.size() < 16) {
        QByteArray fresh(32, Qt::Uninitialized);
        QRandomGenerator::system()->generate(fresh.begin(), fresh.end());
        if (!platform::os::setInstallationSetting(kKeySetting, QString::fromLatin1(fresh.toHex())))
            return QByteArray();
        key = fresh;
    }
    cached = key;
    return cached;
}

QString AccessCodeHash(const QString &code)
{
    const QByteArray key = AccessCodeKey();
    const QByteArray normal = TextUpper(TextTrim(code)).toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(normal, key, QCryptographicHash::Sha256);
    return kPrefix + QString::fromLatin1(mac.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool AccessCodeIsHashed(const QString &stored)
{
    return stored.startsWith(kPrefix) && stored.size() == kPrefix.size() + 43;
}

bool AccessCodeMatches(const QString &typed, const QString &stored)
{
    if (!AccessCodeIsHashed(stored))
        return false;
    const QString h = AccessCodeHash(typed);
    // constant-time comparison: the time taken tells nothing of how much of the code matched
    int diff = 0;
    for (qsizetype i = 0; i < h.size(); ++i)
        diff |= h.at(i).unicode() ^ stored.at(i).unicode();
    return diff == 0;
}

}  // namespace varto
