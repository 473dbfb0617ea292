/*
 * Turns operators' access codes into keyed hashes and compares typed codes with stored ones.
 * Hashing and matching both go through AccessCodeKey, which reads the installation's key once and
 * keeps it in memory for as long as the settings path stays the same. AccessCodeKeyCreate writes
 * that key, so it must have run for an installation before any code can be hashed.
 */
#include "lib/access_code.h"

#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>

namespace varto {

namespace {
const QString kKeySetting = QString::fromLatin1(kAccessCodeKeySetting);
const QString kPrefix = QStringLiteral("H1$");
constexpr int kKeyBytes = 32;

// The key as read, with the settings file it came from (another file, another installation).
struct KeyCache {
    QString settingsPath;
    QByteArray key;
};

KeyCache &keyCache()
{
    static KeyCache c;
    return c;
}

// A setting that is absent or not hex decodes to few or no bytes, which AccessCodeKey then rejects
// by length.
QByteArray storedKey()
{
    return QByteArray::fromHex(platform::os::installationSetting(kKeySetting).toLatin1());
}

}  // namespace

QByteArray AccessCodeKey()
{
    KeyCache &c = keyCache();
    const QString settings = platform::os::installationSettingsPath();
    if (!c.key.isEmpty() && c.settingsPath == settings)
        return c.key;
    // Readability is checked before the key, so that settings that cannot be opened are not
    // reported as settings without a key.
    if (platform::os::installationSettingsAccess() != platform::os::SettingsAccess::Readable)
        throw platform::db::dbError(platform::db::err::SettingsUnreadable, settings);
    const QByteArray key = storedKey();
    if (key.size() < 16)
        throw platform::Error(platform::db::err::SettingsUnreadable,
                              QStringLiteral("Οι ρυθμίσεις της εγκατάστασης '%1' δεν έχουν το κλειδί των κωδικών "
                                             "πρόσβασης. Ένα νέο κλειδί θα ακύρωνε κάθε αποθηκευμένο κωδικό "
                                             "χειριστή· αντιγράψτε τις ρυθμίσεις από τον υπολογιστή της "
                                             "εγκατάστασης.")
                                  .arg(settings),
                              QStringLiteral("varto"));
    // The cache is filled only after both checks pass, so a failed call is tried afresh the next
    // time.
    c.settingsPath = settings;
    c.key = key;
    return key;
}

std::optional<platform::Error> InstallationSettingsProblem()
{
    if (platform::os::installationSettingsAccess() != platform::os::SettingsAccess::Readable ||
        platform::os::installationSetting(QString::fromLatin1(platform::db::kPasswordSetting)).isEmpty())
        return platform::db::dbError(platform::db::err::SettingsUnreadable, platform::os::installationSettingsPath());
    return std::nullopt;
}

// The 32 random bytes are written as 64 hex digits, the form storedKey decodes.
bool AccessCodeKeyCreate()
{
    QByteArray fresh(kKeyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(fresh.begin(), fresh.end());
    return platform::os::setInstallationSetting(kKeySetting, QString::fromLatin1(fresh.toHex()));
}

// Trimming and upper-casing come before the hash, so " abc " and "ABC" give the same text. The 32
// bytes of the digest make 43 base64url characters once the padding is omitted.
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
    // The form check also fixes the length at 46, the length of a fresh hash, so the loop below
    // can index both texts.
    if (!AccessCodeIsHashed(stored))
        return false;
    const QString h = AccessCodeHash(typed);
    // constant-time comparison: the time taken tells nothing of how much of the code matched
    int diff = 0;
    // Differences are gathered with OR and the loop has no early exit, so its length does not
    // depend on where the texts differ.
    for (qsizetype i = 0; i < h.size(); ++i)
        diff |= h.at(i).unicode() ^ stored.at(i).unicode();
    return diff == 0;
}

QString BuiltInUserCode()
{
    const QString configured = platform::os::installationSetting(QStringLiteral("Operators/NoCodeUser"));
    return configured.isEmpty() ? QStringLiteral("*NOCODE*") : configured;
}

QString BuiltInAdminCodeHash()
{
    const QString configured = platform::os::installationSetting(QStringLiteral("Operators/BuiltInAdminCode"));
    return AccessCodeHash(configured.isEmpty() ? QStringLiteral("ΛΥΜΠΕΘΟΖΑΝ") : configured);
}

int AccessRetryDelaySeconds(int refused)
{
    if (refused < 3)
        return 0;
    // Three refusals give 1 second, four 2, seven 16, and eight or more 30. Testing for 5 first
    // keeps the shift small however large the count grows.
    return refused - 3 >= 5 ? 30 : std::min(30, 1 << (refused - 3));
}

}  // namespace varto
