#pragma once
// SANE's configuration for a test: a copy of tests/support/sane (only the virtual `test`
// backend) in a temporary folder, named by $SANE_CONFIG_DIR for the rest of the scope. The
// library reads the files when a session starts, so make the scanner object after this. It
// reads the folder's name only once per process, so every configuration of a test program is
// written into the same folder.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class SaneTestConfig {
public:
    // With `backends` false the dll.conf is empty: SANE starts but knows no device. `testConf`
    // lines are appended to the test backend's settings ("read-status-code \"SANE_STATUS_IO_ERROR\"").
    explicit SaneTestConfig(bool backends = true, const QString &testConf = QString());
    ~SaneTestConfig();
    SaneTestConfig(const SaneTestConfig &) = delete;
    SaneTestConfig &operator=(const SaneTestConfig &) = delete;

    QString folder() const;
    // The device list of `scanimage -L` under this configuration ("" when it cannot run).
    static QString scanimageList(const QString &folder);

private:
    QByteArray saved_;
    bool hadValue_ = false;
};

}  // namespace testsupport
