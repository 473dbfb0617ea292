/*
 * Finds the drives, folders and database files the viewer's lists show, and works out where the
 * window's controls stand. FolderOfWindowsPath walks a Windows path down the disk from the entry
 * DriveFolders gives for its letter, and StartFolder uses it to choose the first folder. The
 * sizing functions count in twips and touch no control.
 */
#include "tools/dbtools/tabscope/browse.h"

#include "lib/install_finder.h"
#include "platform/os/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tabscope {

namespace os = platform::os;

QStringList DriveFolders()
{
    return varto::LocalDiskFolders();
}

QString FolderOfWindowsPath(const QString &windowsPath)
{
    const QString p = os::nativePath(windowsPath);
    if (p.size() < 2 || p.at(1) != QLatin1Char(':') || !p.at(0).isLetter())
        return QString();
    // The list's first entry stands for C, so D gives 1, the second entry; A and B give negative
    // numbers and end as an empty path.
    const int drive = p.at(0).toUpper().unicode() - 'C';
    const QStringList drives = DriveFolders();
    if (drive < 0 || drive >= drives.size())
        return QString();
    QString folder = drives.at(drive);
    for (const QString &name : p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString found;
        // Case is ignored in the match and the disk's own spelling goes into the path, for file
        // systems that tell case apart.
        for (const os::DirEntry &e : os::listFolder(folder, name, os::ListFolders | os::ListHidden))
            if (e.folder && e.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = e.name;
                break;
            }
        if (found.isEmpty())
            return QString();
        folder = os::joinPath(folder, found);
    }
    return folder;
}

QString StartFolder()
{
    const QString db = FolderOfWindowsPath(QStringLiteral("C:\\KELSORIA\\VARTO 2000\\DB"));
    return db.isEmpty() ? QStringLiteral("/") : db;
}

QStringList SubFolders(const QString &folder)
{
    QStringList names;
    for (const os::DirEntry &e : os::listFolder(folder, QStringLiteral("*"), os::ListFolders))
        if (e.folder)
            names << e.name;
    return names;
}

QStringList DatabaseFiles(const QString &folder)
{
    QStringList names;
    for (const os::DirEntry &e : os::listFolder(folder, QStringLiteral("*.mdb"), 0))
        if (!e.folder)
            names << e.name;
    return names;
}

QSize Form1SizeFit(QSize t)
{
    // Heights from 7560 to 7759 are kept, so a fitted 7760 that loses a few twips in rounding to
    // pixels is not fitted again.
    return {std::max(t.width(), 11250), t.height() < 7560 ? 7760 : t.height()};
}

Form1Layout Form1LayoutFor(QSize client)
{
    constexpr int scrollWidth = 255;
    constexpr int gridLeft = 6120;
    constexpr int gridTop = 3270;
    // A client of 11250 by 7760 gives right 10995, width 4875, frame height 7490, Dir1 height
    // 4494, and File1 top 5364 with height 2006.
    const int right = client.width() - scrollWidth;  // the grid column's right edge
    const int width = std::max(0, right - gridLeft);
    Form1Layout l;
    l.Frame1 = QRect(120, 120, 5880, std::max(0, client.height() - 150 - 120));
    const int frameHeight = l.Frame1.height();
    // Drive1, Dir1, File1 and lstTables are measured from Frame1's corner, being its children.
    l.Drive1 = QRect(120, 300, 2760, 360);
    l.Dir1 = QRect(120, 720, 2760, frameHeight * 3 / 5);
    const int fileTop = l.Dir1.top() + l.Dir1.height() + 150;
    l.File1 = QRect(120, fileTop, 2760, std::max(0, frameHeight - fileTop - 120));
    l.lstTables = QRect(3000, 300, 2760, std::max(0, frameHeight - 150 - 300));
    l.Text1 = QRect(gridLeft, 120, width, 1560);
    l.VScroll1 = QRect(right, 120, scrollWidth, 1560);
    l.Command1 = QRect(gridLeft, 1800, 1935, 420);
    l.cmdExport = QRect(gridLeft + 2055, 1800, 1335, 420);
    l.lblRecCOunt = QRect(gridLeft + 3510, 1800, std::max(0, width - 3510), 420);
    l.txtLastError = QRect(gridLeft, 2340, width, 330);
    l.Data1 = QRect(gridLeft, 2790, width, 360);
    l.DBGrid1 = QRect(gridLeft, gridTop, width, std::max(1200, client.height() - 150 - gridTop));
    return l;
}

}  // namespace tabscope
