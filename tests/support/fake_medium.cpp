/*
 * Writes an update medium to disk: small scripts and text files stand in for programs and reports,
 * while the model is a real database copied from the build. The constructor writes the options,
 * then the files, and sets the model's version once its copy is in place. Helpers take paths
 * relative to the medium's folder, and a test can call them again later to replace a file, the
 * options or the version.
 */
#include "support/fake_medium.h"

#include "support/fake_installation.h"

#include "lib/files.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

FakeMedium::FakeMedium(const QString &mediumFolder, const QString &newVersion) : folder(mediumFolder)
{
    QDir().mkpath(folder);
    setOptions(defaultOptions());
    const QString program = write(QStringLiteral("UPDFILES/Varto2000"), "#!/bin/sh\n# new version\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    const QString model = path(QStringLiteral("UPDFILES/Cmodel.MDB"));
    // QFile::copy makes no folders, so this relies on the write above having created UPDFILES. It
    // also fails if the model is already there, so the medium needs a fresh folder.
    EXPECT_TRUE(QFile::copy(QDir(FakeInstallation::binFolder()).filePath(QStringLiteral("Cmodel.mdb")), model));
    // The copy keeps the source's permissions, and setNewVersion has to write to it next.
    QFile(model).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    setNewVersion(newVersion);
    write(QStringLiteral("UPDFILES/REPORTS/Apodeixi.rpt"), "report of the new version\n");
    write(QStringLiteral("UPDFILES/PICT/Logo.png"), "picture of the new version\n");
    write(QStringLiteral("UPDFILES/TEMPLATES/Symvasi.rtf"), "{\\rtf1 new}\n");
    write(QStringLiteral("UPDFILES/ComputerInfo/Info.txt"), "info of the new version\n");
    write(QStringLiteral("UPDFILES/InvTemplates/Timologio.txt"), "invoice template of the new version\n");
    const QString sender = write(QStringLiteral("MyData/Parvolo"), "#!/bin/sh\n# sender\n");
    QFile::setPermissions(sender, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The placeholder stands here twice, once alone and once at the start of a longer path, so
    // replacing just the first one leaves a visible trace.
    write(QStringLiteral("MyData/Parvolo.exe.config"),
          "<configuration><add key=\"db\" value=\"@MDBDBPATH@\"/><add key=\"log\" value=\"@MDBDBPATH@/log\"/></configuration>\n");
    write(QStringLiteral("ACTIONS/Glimbo/Glimbo01"), "add-on\n");
    write(QStringLiteral("ACTIONS/Glimbo.DRC"), "add-on description\n");
    write(QStringLiteral("ADDULO/Addulo"), "#!/bin/sh\n# record adding\n");
    write(QStringLiteral("GRADMEND/Gradmend1"), "#!/bin/sh\n# levels\n");
}

QString FakeMedium::path(const QString &relative) const
{
    return QDir(folder).filePath(relative);
}

QString FakeMedium::write(const QString &relative, const QByteArray &bytes) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
    f.write(bytes);
    return p;
}

void FakeMedium::setOptions(const QStringList &lines) const
{
    const QString p = path(QStringLiteral("Operations.txt"));
    // Lines are appended one by one below; without the removal a second call with four lines would
    // leave eight. An empty list leaves no file.
    QFile::remove(p);
    for (const QString &line : lines)
        EXPECT_TRUE(varto::TextFileAppend(p, line));
}

void FakeMedium::setNewVersion(const QString &version) const
{
    platform::db::Database db = platform::db::Database::open(path(QStringLiteral("UPDFILES/Cmodel.MDB")));
    // Changes an existing row only; a model without a PrVersion row would stay as it is, with no
    // error from the UPDATE.
    db.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'PrVersion'"),
               {platform::Variant(version)});
}

QStringList FakeMedium::defaultOptions()
{
    return {QStringLiteral("Αναβάθμιση του Varto 2000"), QStringLiteral("Εγκατάσταση της νέας έκδοσης"),
            QStringLiteral("Πρόγραμμα προσθήκης εγγραφών (Addulo)"),
            QStringLiteral("Πρόγραμμα αλλαγής επιπέδων (Gradmend1)")};
}

}  // namespace testsupport
