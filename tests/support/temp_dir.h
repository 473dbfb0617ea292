#pragma once
// A temporary folder per test, removed afterwards.

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class TempDirTest : public ::testing::Test {
protected:
    QTemporaryDir tmp_;
    QString path(const QString &name = QString()) const
    {
        return name.isEmpty() ? tmp_.path() : QDir(tmp_.path()).filePath(name);
    }
    // Writes bytes to a file under the folder (creating subfolders) and returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    static QByteArray readFile(const QString &path);
};

}  // namespace testsupport
