/*
 * Puts test data on disk and reads it back: writing creates the parent folders first, and reading
 * gives an empty array when the file cannot be opened, just as for an empty file.
 */
#include "support/temp_dir.h"

#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString TempDirTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(bytes);
    return p;
}

QByteArray TempDirTest::readFile(const QString &p)
{
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

}  // namespace testsupport
