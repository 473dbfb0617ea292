#pragma once
// Temporary databases for tests. Each test gets a temporary folder with its own registry root, so
// the installation password is read the way a program reads it, and its own program folder (for
// the open-failure log). Tables are made from the statements a test gives; fixtures made from the
// model databases take over once those exist.

#include "support/temp_dir.h"

#include "platform/base/variant.h"

#include <QProcess>
#include <QStringList>
#include <functional>

namespace testsupport {

inline constexpr char kTestDbPassword[] = "test-db-password";
// The access-code key of the tests' installation (32 bytes in hex).
inline constexpr char kTestAccessCodeKey[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The number of the error that the call raises; 0 when it raises none.
int errorOf(const std::function<void()> &call);

class DbTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new encrypted database in the temporary folder, with the statements run in order.
    QString makeDb(const QString &name, const QStringList &statements = {}) const;
    // A database of one of the model kinds (COMMON, P001, UserActions, ...) built from models/,
    // under the given file name in the temporary folder (the kind + ".MDB" when none is given).
    QString makeModelDb(const QString &kind, const QString &name = QString()) const;
    static void exec(const QString &dbPath, const QString &sql, const QList<platform::Variant> &params = {});
    // The first column of the first row of a query.
    static platform::Variant scalar(const QString &dbPath, const QString &sql);
    QString programFolder() const { return path(QStringLiteral("program")); }

private:
    QByteArray oldRegistryRoot_;
    QString oldProgramFolder_;
    QString oldProgramName_;
};

// This test program run again in a second process, on one test picked by a gtest filter, with
// extra environment. Tests meant only for the child are named DISABLED_..., so that they run
// only there; they read their orders from the environment and report on standard output.
class ChildTest {
public:
    ChildTest(const QString &gtestFilter, const QMap<QString, QString> &environment);
    ~ChildTest();
    // Waits for a line of the child's output that starts with `prefix`; false after the timeout.
    bool waitForLine(const QString &prefix, int timeoutMs = 15000);
    void writeLine(const QString &line);
    // Ends the child at once (SIGKILL), as a power cut or a crash would, and waits for its end.
    void kill();
    // Waits for the end; true when the child's tests passed.
    bool finish(int timeoutMs = 60000);
    QString output() const { return output_; }

private:
    QProcess process_;
    QString output_;
};

}  // namespace testsupport
