#pragma once
// The files under a folder with their sub-folders (hidden ones too), relative to it, sorted: what
// a copy of a folder holds.

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace testsupport {

inline QStringList filesUnder(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

}  // namespace testsupport
