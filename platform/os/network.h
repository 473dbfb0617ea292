#pragma once
// The network as the programs see it: which folders lie on another computer's share (the mount
// table), which folders this computer shares (the Samba configuration), and plain HTTP GET.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::os {

struct MountEntry {
    QString device;  // "//server/share", "server:/export", "/dev/sda1", ...
    QString mountPoint;
    QString type;  // "cifs", "nfs4", "ext4", ...
};

// The mount table ($VARTO_MOUNT_TABLE or the path set here, else /proc/mounts).
QString mountTablePath();
void setMountTablePath(const QString &path);  // "" restores the default
QList<MountEntry> mountTable();

// The network name of a file on a mounted Windows (CIFS) or NFS share:
// "\\server\share\rest\of\path"; "" when the path does not lie on such a share.
QString networkNameOfMountedPath(const QString &absolutePath);

struct SharedFolder {
    QString name;
    QString path;
    QString comment;
    bool printer = false;
};

// The folders that this computer shares: the sections of the Samba configuration that name a
// path, then the shares that users made ("net usershare"). [global], [homes] and [printers] are
// not folders.
QList<SharedFolder> sharedFolders();
// Tests point the configuration elsewhere ("" restores /etc/samba/smb.conf and
// /var/lib/samba/usershares).
void setShareConfiguration(const QString &configFile, const QString &userSharesFolder);

struct HttpAnswer {
    int status = 0;  // the HTTP status; 0 when no answer came
    QByteArray body;
    QByteArray contentType;
    bool timedOut = false;
};

// A GET request that waits at most `timeoutMs` for the whole answer. Timers go on meanwhile; the
// operator's input waits until the answer is in.
HttpAnswer httpGet(const QString &url, int timeoutMs);
// The limit of the library's requests (20 s unless set).
int httpTimeoutMs();
void setHttpTimeoutMs(int ms);
// The text of a body: the charset of the content type, UTF-8 when it names none.
QString httpText(const QByteArray &body, const QByteArray &contentType);

}  // namespace platform::os
