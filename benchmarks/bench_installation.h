#pragma once
// The installation a benchmark runs in: its settings in a folder of the benchmark's own temporary
// folder, with the database password set, so that the machine's own settings are never touched.

#include "platform/os/installation.h"

#include <QFile>
#include <QTemporaryDir>

namespace bench {

inline void installationPrepare(const QTemporaryDir &tmp)
{
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("benchmark password"));
}

}  // namespace bench
