/*
 * Checks a typed password against the installation's setting and repeats the question until it
 * matches or the operator cancels. The caller supplies the asking, the refusal message and the
 * waiting as functions, so this code shows no window itself.
 */
#include "tools/dbtools/tabscope/access.h"

#include "lib/access_code.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include <QCryptographicHash>

namespace tabscope {

bool DatabasePasswordMatches(const QString &typed)
{
    const QString stored = platform::os::installationSetting(QString::fromLatin1(platform::db::kPasswordSetting));
    // Without a stored password nothing matches; otherwise an empty answer would equal the empty
    // setting.
    if (stored.isEmpty())
        return false;
    // Equal-length digests, compared without an early exit, tell nothing of where a guess differs.
    const QByteArray a = QCryptographicHash::hash(typed.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(stored.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool DatabasePasswordAsk(const std::function<std::optional<QString>()> &ask, const std::function<void()> &refused,
                         const std::function<void(int seconds)> &wait)
{
    for (int wrong = 0;;) {
        const std::optional<QString> typed = ask();
        if (!typed)
            return false;
        if (DatabasePasswordMatches(*typed))
            return true;
        ++wrong;
        refused();
        // A delay of zero skips the wait and asks again at once.
        if (const int seconds = varto::AccessRetryDelaySeconds(wrong))
            wait(seconds);
    }
}

}  // namespace tabscope
