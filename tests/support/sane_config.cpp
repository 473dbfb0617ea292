/*
 * Writes SANE's two settings files into one folder shared by the whole process, then points
 * SANE_CONFIG_DIR at it until the object goes. Each new object overwrites both files.
 */
#include "support/sane_config.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

namespace {

// A file that cannot be opened reads as empty.
QByteArray sourceFile(const QString &name)
{
    QFile f(QDir(QStringLiteral(VARTO_SANE_TEST_CONFIG)).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}  // namespace

QString SaneTestConfig::folder() const
{
    // Static, so the path stays the same for every object and the folder lasts until the process
    // ends.
    static QTemporaryDir dir;
    return dir.path();
}

SaneTestConfig::SaneTestConfig(bool backends, const QString &testConf)
{
    const QDir dir(folder());
    writeFile(dir.filePath(QStringLiteral("dll.conf")), backends ? sourceFile(QStringLiteral("dll.conf")) : QByteArray());
    // The line break in between keeps the first added setting from joining the last line of the
    // copied file.
    writeFile(dir.filePath(QStringLiteral("test.conf")),
              sourceFile(QStringLiteral("test.conf")) + QByteArrayLiteral("\n") + testConf.toUtf8() +
                  QByteArrayLiteral("\n"));
    // Kept apart from the value, because qgetenv() gives empty bytes both for an unset variable
    // and for an empty one.
    hadValue_ = qEnvironmentVariableIsSet("SANE_CONFIG_DIR");
    saved_ = qgetenv("SANE_CONFIG_DIR");
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(folder()));
}

SaneTestConfig::~SaneTestConfig()
{
    if (hadValue_)
        qputenv("SANE_CONFIG_DIR", saved_);
    else
        qunsetenv("SANE_CONFIG_DIR");
}

QString SaneTestConfig::scanimageList(const QString &folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child process only; this process keeps its own environment.
    env.insert(QStringLiteral("SANE_CONFIG_DIR"), folder);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("scanimage"), {QStringLiteral("-L")});
    if (!p.waitForStarted() || !p.waitForFinished(30000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace testsupport
