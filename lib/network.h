#pragma once
// Network names of paths, and web pages. UNC names keep the Windows form
// "\\computer\share\folder\file", which is what other computers and stored records use.

#include <QList>
#include <QString>

namespace varto {

// One folder that a computer shares.
struct ShareInfo {
    QString name;
    qint32 type = 0;  // 0 a shared disk folder, 1 a printer
    QString remark;
    qint32 permissions = 0;
    qint32 maxUses = 0;
    qint32 currentUses = 0;
    QString path;  // the local folder that is shared
    QString password;
};

// The network form of a path: unchanged when it already begins with "\\"; for a file on a
// mounted share of another computer "\\server\share" and the rest of the path; for a local path
// inside a folder that this computer shares "\\" + computer + "\" + share + the rest; the path
// unchanged when no share holds it; "" for a path that is not absolute.
QString UncNameGet(const QString &path);
// Fills the list with the folders this computer shares ("" computer name) and gives their
// number; 0 for another computer, whose shares are not listed from here.
long UncSharesEnum(QList<ShareInfo> &shares, const QString &computerName);
// The computer's name, "" when the system gives none.
QString ComputerNameGet();
// The text before its first NUL; the text trimmed of blanks when it holds none.
QString StrTrimAtNull(const QString &text);

// True when a network interface other than the loop-back one is in use.
bool InternetIsConnected();
// The body of the page at a http or https address, as text; "" when no connection is reported,
// when the answer is not "200 OK", or when no answer comes within the time limit.
QString HttpGet(const QString &address);

}  // namespace varto
