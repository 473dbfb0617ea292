/*
 * Renders a widget to a PNG in a folder beside the one that holds the programs, whose place
 * VARTO_TEST_BIN overrides; an empty path tells that the folder or the picture could not be
 * written.
 */
#include "support/test_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString saveTestPicture(QWidget *widget, const QString &name)
{
    // the programs lie in build/bin; the pictures go beside it
    const QString bin = qEnvironmentVariable("VARTO_TEST_BIN", QCoreApplication::applicationDirPath());
    QDir dir(bin);
    dir.cdUp();
    if (!dir.mkpath(QStringLiteral("test-pictures")))
        return QString();
    const QString file = dir.filePath(QStringLiteral("test-pictures/") + name + QStringLiteral(".png"));
    return widget->grab().save(file) ? file : QString();
}

}  // namespace testsupport
