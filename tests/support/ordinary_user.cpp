#include "support/ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <grp.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

}  // namespace

void letOthersReach(const QString &path)
{
    const QString tempRoot = QFileInfo(QDir::tempPath()).canonicalFilePath();
    for (QString p = QFileInfo(path).absoluteFilePath(); p.startsWith(tempRoot + QLatin1Char('/'));
         p = QFileInfo(p).path())
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                     QFileDevice::ReadOther | QFileDevice::ExeOther);
}

OrdinaryUser::OrdinaryUser()
{
    if (geteuid() != 0)
        return;
    const int n = getgroups(0, nullptr);
    groups_.resize(size_t(n > 0 ? n : 0));
    if (n > 0 && getgroups(n, groups_.data()) != n)
        abort();
    const gid_t none = kNogroup;
    // The groups first: without root's identity they could not be changed any more.
    if (setgroups(1, &none) != 0 || setegid(kNogroup) != 0 || seteuid(kNobody) != 0)
        abort();
    switched_ = true;
}

OrdinaryUser::~OrdinaryUser()
{
    if (!switched_)
        return;
    // The rest of the tests would run under the wrong identity.
    if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(groups_.size(), groups_.data()) != 0)
        abort();
}

}  // namespace testsupport
