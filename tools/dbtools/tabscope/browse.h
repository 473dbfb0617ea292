#pragma once
// Where the viewer looks for databases, and how its window lays out its controls.
//
// Drives are the mount folders of the local disks, "/" first; a Windows path "X:\A\B" is read on
// them as C: the first, D: the second and so on, each name found in any letter case.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tabscope {

// "/" and the mount folders of the other local disks of the mount table, in its order (the
// installation finder's list).
QStringList DriveFolders();
// The folder of a Windows path on these drives, names in any letter case; "" when it is missing.
QString FolderOfWindowsPath(const QString &windowsPath);
// The folder the viewer starts in: the installation's "C:\KELSORIA\VARTO 2000\DB", else "/".
QString StartFolder();
// The folders inside a folder (hidden ones left out), by name; the database files "*.mdb" (any
// letter case) of a folder, by name.
QStringList SubFolders(const QString &folder);
QStringList DatabaseFiles(const QString &folder);

// The window's size in twips after a resize: never narrower than 11250; lower than 7560 becomes
// 7760 high.
QSize Form1SizeFit(QSize clientTwips);

// The places of the controls (twips) for a client area: the grid column and its texts reach the
// scroll bar at the right edge, the grid and the frame end 150 above the bottom.
struct Form1Layout {
    QRect Frame1, Drive1, Dir1, File1, lstTables;  // Drive1 to lstTables within Frame1
    QRect Text1, VScroll1, Command1, cmdExport, lblRecCOunt, txtLastError, Data1, DBGrid1;
};
Form1Layout Form1LayoutFor(QSize clientTwips);

}  // namespace tabscope
