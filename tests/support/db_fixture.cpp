/*
 * Gives a test its own registry root, passwords and program folder, and puts the former ones back
 * afterwards. Databases are handled by path: the makers return one, and exec and scalar open the
 * file anew for each call. SetUp changes the environment of the process itself, so a child started
 * during the test inherits the same registry root. The child's output gathers in one string as
 * waitForLine, kill and finish read it.
 */
#include "support/db_fixture.h"

#include "lib/access_code.h"
#include "lib/model_databases.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/key.h"
#include "platform/db/recordset.h"
#include "platform/os/installation.h"
#include "platform/os/program_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace testsupport {

// Only platform::Error is caught; another exception passes on to the test. An error numbered 0
// could not be told from success.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::Error &e) {
        return e.number();
    }
    return 0;
}

void DbTest::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
    oldRegistryRoot_ = qgetenv("VARTO_REGISTRY_ROOT");
    // Must come before the settings below are stored, so that they land in the test's registry
    // root and not in the one used before.
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(path(QStringLiteral("registry"))));
    ASSERT_TRUE(platform::os::setInstallationSetting(QStringLiteral("Database/Password"),
                                                     QString::fromLatin1(kTestDbPassword)));
    ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(varto::kAccessCodeKeySetting),
                                                     QString::fromLatin1(kTestAccessCodeKey)));
    platform::db::resetPassword();
    oldProgramFolder_ = platform::os::programFolder();
    oldProgramName_ = platform::os::programName();
    QDir().mkpath(programFolder());
    platform::os::setProgramFolder(programFolder());
}

void DbTest::TearDown()
{
    // qgetenv gives a null array for a variable that was not set. Such a variable is removed
    // again, not left behind with an empty value.
    if (oldRegistryRoot_.isNull())
        qunsetenv("VARTO_REGISTRY_ROOT");
    else
        qputenv("VARTO_REGISTRY_ROOT", oldRegistryRoot_);
    platform::db::resetPassword();
    platform::os::setProgramFolder(oldProgramFolder_);
    platform::os::setProgramName(oldProgramName_);
}

QString DbTest::makeModelDb(const QString &kind, const QString &name) const
{
    // Kind COMMON without a name gives COMMON.MDB. A name may hold subfolders, as in
    // DB/COMMON.MDB, so the parent folder is made first.
    const QString p = path(name.isEmpty() ? kind + QStringLiteral(".MDB") : name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    varto::ModelDatabaseBuild(kind, p);
    return p;
}

QString DbTest::makeDb(const QString &name, const QStringList &statements) const
{
    const QString p = path(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    auto db = platform::db::Database::create(p);
    for (const QString &s : statements)
        db.execute(s);
    return p;
}

void DbTest::exec(const QString &dbPath, const QString &sql, const QList<platform::Variant> &params)
{
    auto db = platform::db::Database::open(dbPath);
    db.execute(sql, params);
}

platform::Variant DbTest::scalar(const QString &dbPath, const QString &sql)
{
    auto db = platform::db::Database::open(dbPath);
    auto rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
    // A query without rows gives a default Variant instead of reading a field that is not there.
    return rs.eof() ? platform::Variant() : rs.field(0).value();
}

ChildTest::ChildTest(const QString &gtestFilter, const QMap<QString, QString> &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inserted after the inherited variables, so a value given by the test replaces an inherited
    // one of the same name.
    for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
        env.insert(it.key(), it.value());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);  // the child's complaints show in the report
    // Without the switch for disabled tests, gtest would skip a DISABLED_ test even when the
    // filter names it.
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + gtestFilter, QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_brief=1")});
    process_.waitForStarted();
}

ChildTest::~ChildTest()
{
    // Reached with a running child when a test stops early or finish timed out.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool ChildTest::waitForLine(const QString &prefix, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Takes the complete lines already received before looking at the clock. Lines after the
        // matching one stay buffered for the next call.
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            output_ += line + QLatin1Char('\n');
            if (line.startsWith(prefix))
                return true;
        }
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || process_.state() == QProcess::NotRunning)
            return false;
        // Waits in slices of at most 200 ms: with 15000 ms allowed and 14900 gone, the slice is
        // 100.
        process_.waitForReadyRead(int(std::min<qint64>(left, 200)));
    }
}

void ChildTest::writeLine(const QString &line)
{
    process_.write((line + QLatin1Char('\n')).toUtf8());
    process_.waitForBytesWritten(5000);
}

void ChildTest::kill()
{
    process_.kill();
    process_.waitForFinished(5000);
    output_ += QString::fromUtf8(process_.readAll());
}

bool ChildTest::finish(int timeoutMs)
{
    // The child then reads end of file on its standard input, so one that waits for more lines can
    // end.
    process_.closeWriteChannel();
    // waitForFinished also answers false for a child that has already ended
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) {
        // The child is left running here; kill or the destructor ends it.
        output_ += QStringLiteral("(the child process did not end in time)\n");
        return false;
    }
    output_ += QString::fromUtf8(process_.readAll());
    // Looked at before the exit code, which means nothing after a crash.
    if (process_.exitStatus() != QProcess::NormalExit)
        output_ += QStringLiteral("(the child process crashed)\n");
    else if (process_.exitCode() != 0)
        output_ += QStringLiteral("(the child process ended with code %1)\n").arg(process_.exitCode());
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

}  // namespace testsupport
