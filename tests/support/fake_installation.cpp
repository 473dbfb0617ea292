#include "support/fake_installation.h"

#include "support/data_folder_fixture.h"

#include "lib/model_databases.h"
#include "lib/new_data_folder.h"
#include "lib/registry.h"

#include "platform/ui/script_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

// The folder members are initialized in the order of their declaration; dataFolder is built from
// programFolder and so must stay declared after it.
FakeInstallation::FakeInstallation(const QString &rootFolder, Options options)
    : root(rootFolder),
      programFolder(QDir(rootFolder).filePath(QStringLiteral("PROGRAM FILES/VARTO 2000"))),
      dataFolder(QDir(programFolder).filePath(QStringLiteral("DB"))),
      workFolder(QDir(rootFolder).filePath(QStringLiteral("work")))
{
    QDir().mkpath(programFolder);
    QDir().mkpath(workFolder);
    QFile program(QDir(programFolder).filePath(QStringLiteral("Varto2000")));
    if (program.open(QIODevice::WriteOnly)) {
        // A script without commands, which ends at once with success if it is run.
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }
    varto::NewDataFolderCreate(dataFolder,
                               {QString::fromUtf8(kTestOperatorName), QString::fromUtf8(kTestOperatorCode)});
    if (options.registryRecord) {
        const QString key = QStringLiteral("SOFTWARE\\Kelsoria\\Varto 2000\\Application");
        QString exe = QStringLiteral("Varto2000");
        QString folder = programFolder;
        QString version = QStringLiteral("1.0.0");
        QString stamp = QStringLiteral("20260101,120000");
        varto::RegStringWrite(varto::HKEY_LOCAL_MACHINE, key, QStringLiteral("EXEName"), exe);
        varto::RegStringWrite(varto::HKEY_LOCAL_MACHINE, key, QStringLiteral("FolderPath"), folder);
        varto::RegStringWrite(varto::HKEY_LOCAL_MACHINE, key, QStringLiteral("Version"), version);
        varto::RegStringWrite(varto::HKEY_LOCAL_MACHINE, key, QStringLiteral("LU"), stamp);
    }
    if (options.models)
        copyModels();
}

QString FakeInstallation::data(const QString &name) const
{
    return QDir(dataFolder).filePath(name);
}

QStringList FakeInstallation::modelFileNames()
{
    QStringList names;
    for (const QString &kind : varto::UpgradeModelKinds())
        names << varto::UpgradeModelFileName(kind);
    return names;
}

QString FakeInstallation::binFolder()
{
    // An empty variable counts as unset, and the folder of the running test program is used.
    const QString env = qEnvironmentVariable("VARTO_TEST_BIN");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : env;
}

void FakeInstallation::copyModels(const QStringList &names) const
{
    for (const QString &name : names) {
        const QString target = QDir(workFolder).filePath(name);
        // QFile::copy refuses to overwrite, so an earlier copy goes first and a repeated call
        // restores fresh models.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QDir(binFolder()).filePath(name), target)) << name.toStdString();
        // QFile::copy carries over the source's permissions; a read-only model would otherwise
        // stay read-only here.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

QProcessEnvironment SideProgramEnvironment(const QString &programFolder, const QString &scriptPath)
{
    // Taken at the time of the call, so it holds the test's registry root only once DbTest::SetUp
    // has run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARTO_PROGRAM_FOLDER"), programFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!scriptPath.isEmpty())
        env.insert(QString::fromLatin1(platform::ui::kTestScriptVariable), scriptPath);
    return env;
}

QProcessEnvironment FakeInstallation::environment(const QString &scriptPath) const
{
    // Passes the working folder, where the models lie, and not the programFolder member.
    return SideProgramEnvironment(workFolder, scriptPath);
}

}  // namespace testsupport
