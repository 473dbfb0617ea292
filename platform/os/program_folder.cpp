/*
 * Resolves the program's folder and name from overrides held in two file-level strings, falling
 * back on what Qt knows of the running executable. Setting an empty string drops an override.
 */
#include "platform/os/program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform::os {

namespace {
QString g_folder;
QString g_name;
}  // namespace

QString programFolder()
{
    const QString env = qEnvironmentVariable("VARTO_PROGRAM_FOLDER");
    if (!env.isEmpty())
        return env;
    if (!g_folder.isEmpty())
        return g_folder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void setProgramFolder(const QString &folder)
{
    g_folder = folder;
}

QString programName()
{
    if (!g_name.isEmpty())
        return g_name;
    // Only the last extension goes: "varto.2000.bin" gives "varto.2000". Without an application
    // object the name is empty.
    return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                        : QString();
}

void setProgramName(const QString &name)
{
    g_name = name;
}

}  // namespace platform::os
