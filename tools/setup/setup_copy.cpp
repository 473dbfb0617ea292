#include "tools/setup/setup_copy.h"

namespace novamo {

std::optional<QString> VersionBackUp(const InstallTarget &target, const LogFunction &log)
{
    log(QStringLiteral("VersionBackUp: ") + target.programFolder);
    return QString();
}

bool UpdateFilesCopy(const QString &mediumFolder, const InstallTarget &, const CopyChoices &, const LogFunction &log)
{
    log(QStringLiteral("UpdateFilesCopy: ") + mediumFolder);
    return true;
}

}  // namespace novamo
