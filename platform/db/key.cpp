#include "platform/db/key.h"

#include "platform/db/errors.h"
#include "platform/os/installation.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace platform::db {

namespace {

// The salt only has to set these keys apart from keys derived elsewhere from the same password;
// it is not a secret.
constexpr char kSalt[] = "Varto2000 database key v1";
constexpr int kIterations = 100000;

struct KeyCache {
    bool loaded = false;  // the password in use is known
    bool derived = false;  // rawKey belongs to `password` (kept across resets: derive once per password)
    bool given = false;  // the password came from setPassword, not from the installation settings
    QString password;
    QByteArray rawKey;
};

KeyCache &cache()
{
    static KeyCache c;
    return c;
}

void load(const QString &password)
{
    KeyCache &c = cache();
    c.loaded = true;
    if (c.derived && c.password == password)
        return;
    c.password = password;
    c.rawKey.clear();
    c.derived = true;
    if (!password.isEmpty()) {
        const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                                  QByteArray(kSalt), kIterations, 32);
        c.rawKey = "x'" + key.toHex() + "'";
    }
}

}  // namespace

void setPassword(const QString &password)
{
    load(password);
    cache().given = true;
}

void resetPassword()
{
    cache().loaded = false;
}

bool hasPassword()
{
    return !detail::rawKey().isEmpty();
}

namespace detail {

QByteArray rawKey()
{
    if (!cache().loaded) {
        load(os::installationSetting(QString::fromLatin1(kPasswordSetting)));
        cache().given = false;
    }
    return cache().rawKey;
}

QByteArray requiredKey()
{
    const QByteArray key = rawKey();
    if (key.isEmpty() && !cache().given)
        throw dbError(err::SettingsUnreadable, os::installationSettingsPath());
    return key;
}

}  // namespace detail

}  // namespace platform::db
