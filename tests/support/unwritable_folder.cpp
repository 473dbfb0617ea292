#include "support/unwritable_folder.h"

#include "support/ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

UnwritableFolder::UnwritableFolder(const QString &folder) : folder_(QFileInfo(folder).absoluteFilePath())
{
    // Let the unprivileged identity reach the folder through the test's own temporary folders (it
    // keeps root's group, so the group bits count as well).
    letOthersReach(folder_);
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (geteuid() == 0)
        droppedIdentity_ = seteuid(kNobody) == 0;
    QFile probe(QDir(folder_).filePath(QStringLiteral(".probe")));
    holds_ = !probe.open(QIODevice::WriteOnly);
    if (!holds_)
        probe.remove();
}

UnwritableFolder::~UnwritableFolder()
{
    if (droppedIdentity_ && seteuid(0) != 0)
        abort();  // the rest of the tests would run under the wrong identity
    QFile::setPermissions(folder_, QFile::permissions(folder_) | QFileDevice::WriteOwner);
}

}  // namespace testsupport
