#pragma once
// The set-up program's tests: an installation, an update medium beside the set-up program, a
// current folder of its own (where the set-up log starts), no other disks, and windows published
// in a folder of the test; the common application-data folder (version back-ups) is the test's.

#include "tools/setup/Form1.h"

#include "lib/files.h"
#include "lib/registry.h"
#include "platform/base/variant.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"
#include "support/fake_medium.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace setuptest {

using testsupport::FakeInstallation;
using testsupport::FakeMedium;

class SetupTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        cwd_ = QDir::currentPath();
        QDir().mkpath(path(QStringLiteral("cwd")));
        QDir::setCurrent(path(QStringLiteral("cwd")));
        qputenv("VARTO_MOUNT_TABLE", QFile::encodeName(writeFile(QStringLiteral("mounts"), QByteArray())));
        qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
        qputenv("VARTO_COMMON_APPDATA", QFile::encodeName(path(QStringLiteral("appdata"))));
        inst_ = std::make_unique<FakeInstallation>(path(QStringLiteral("inst")));
        medium_ = std::make_unique<FakeMedium>(path(QStringLiteral("medium")));
        setInstalled(QStringLiteral("21.4"));
        setRecordVersion(QStringLiteral("21.4.0"));
    }
    void TearDown() override
    {
        QDir::setCurrent(cwd_);
        qunsetenv("VARTO_MOUNT_TABLE");
        qunsetenv("VARTO_WINDOW_FOLDER");
        qunsetenv("VARTO_COMMON_APPDATA");
        DbTest::TearDown();
    }

    void setInstalled(const QString &version) const { setVersionIn(inst_->data(QStringLiteral("COMMON.MDB")), version); }
    static void setVersionIn(const QString &db, const QString &version)
    {
        exec(db, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'PrVersion'"),
             {platform::Variant(version)});
    }
    static void setRecordVersion(const QString &version)
    {
        QString v = version;
        varto::RegStringWrite(varto::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kelsoria\\Varto 2000\\Application"),
                              QStringLiteral("Version"), v);
    }

    // The window after its load and first show (load only, when the load ends the program).
    std::unique_ptr<novamo::Form1> open() const
    {
        auto form = std::make_unique<novamo::Form1>(medium_->folder);
        if (form->Form_Load())
            form->show();
        return form;
    }

    // The set-up log's lines in a folder (the start's current folder unless told).
    QStringList logLines(const QString &folder = QString()) const
    {
        const QString log = QDir(folder.isEmpty() ? path(QStringLiteral("cwd")) : folder).filePath(QStringLiteral("Novamosion.Log"));
        if (!QFileInfo::exists(log))
            return {};
        QStringList lines = varto::TextRead(log).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    QString mainProgram() const { return QDir(inst_->programFolder).filePath(QStringLiteral("Varto2000")); }

    QString cwd_;
    std::unique_ptr<FakeInstallation> inst_;
    std::unique_ptr<FakeMedium> medium_;
};

}  // namespace setuptest
