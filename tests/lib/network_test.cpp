/*
 * Checks page requests against a local server and the translation of local paths into network
 * names. The request tests override the connection state and the time limit; the path tests feed
 * in a mount table and a share configuration of their own, so results do not depend on the
 * machine. Both fixtures put the overrides back afterwards, because these settings are global.
 */
#include "lib/network.h"

#include "platform/os/network.h"
#include "platform/os/system_info.h"

#include "support/page_server.h"
#include "support/temp_dir.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace varto;

namespace {

// Answers by path: /ok a page, /greek a Windows-Greek page, /missing a 404 page with a body,
// /slow never.
std::optional<testsupport::Page> pageByPath(const QByteArray &path)
{
    testsupport::Page page;
    if (path == "/ok") {
        page.body = QStringLiteral("Μήνυμα εγκατάστασης").toUtf8();
    } else if (path == "/greek") {
        // The body is in single-byte Greek, so the client has to follow the charset named in the
        // header; read as UTF-8 the text would be broken.
        page.contentType = "text/html; charset=windows-1253";
        page.body = "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1";  // Καλημέρα
    } else if (path == "/missing") {
        page.status = "404 Not Found";
        page.body = "<html>Not here</html>";
    } else {
        return std::nullopt;  // /slow: no answer at all
    }
    return page;
}

class HttpGetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::os::setNetworkConnectedOverride(true);
        // Shortened so that the request for /slow gives up after 1.5 seconds rather than 20.
        platform::os::setHttpTimeoutMs(1500);
    }
    void TearDown() override
    {
        platform::os::setNetworkConnectedOverride(std::nullopt);
        platform::os::setHttpTimeoutMs(20000);
    }
    testsupport::PageServer server{pageByPath};
};

TEST_F(HttpGetTest, OnlyAnAnswerOf200IsAPage)
{
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/ok"))), QStringLiteral("Μήνυμα εγκατάστασης"));
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/greek"))), QStringLiteral("Καλημέρα"));
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/missing"))), QString()) << "an error page is no page";
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/slow"))), QString()) << "no answer within the limit";
    // All four requests reached the server, so the empty answers come from how the replies were
    // judged and not from a failure to send.
    EXPECT_EQ(server.requests().size(), 4);

    // Listening on port 0 gets a free port from the system; once closed, that port has no listener
    // and a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(HttpGet(QStringLiteral("http://127.0.0.1:%1/ok").arg(port)), QString()) << "connection refused";
    EXPECT_EQ(HttpGet(QStringLiteral("file:///etc/hostname")), QString());
}

TEST_F(HttpGetTest, NoRequestWithoutAConnection)
{
    platform::os::setNetworkConnectedOverride(false);
    EXPECT_FALSE(InternetIsConnected());
    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/ok"))), QString());
    // The server is up and would answer, so a count of 0 proves that the connection state is
    // checked before anything is sent.
    EXPECT_EQ(server.requests().size(), 0);
    platform::os::setNetworkConnectedOverride(true);
    EXPECT_TRUE(InternetIsConnected());
}

class UncTest : public testsupport::TempDirTest {
protected:
    void SetUp() override
    {
        // \040 is the mount table's octal escape for a space and must be decoded in both the
        // source and the folder. The last line puts a local disk inside the NFS folder, so the
        // deepest matching mount has to win.
        platform::os::setMountTablePath(writeFile(QStringLiteral("mounts"),
                                                  "/dev/sda1 / ext4 rw 0 0\n"
                                                  "proc /proc proc rw 0 0\n"
                                                  "//OFFICE1/DATA /mnt/office cifs rw,vers=3.0 0 0\n"
                                                  "//NAS/School\\040Files/2024 /mnt/my\\040share cifs rw 0 0\n"
                                                  "srv:/export/school /mnt/nfs nfs4 rw 0 0\n"
                                                  "/dev/sdb1 /mnt/nfs/usb vfat rw 0 0\n"));
        // A mix of a disk share, an administrative share, a printer, and two sections, global and
        // homes, that are not counted as shares.
        share("[global]\n  workgroup = SCHOOL\n"
              "[DATA]\n  path = /srv/DATA\n  comment = Βάσεις\n"
              "[print$]\n  path = /var/lib/samba/printers\n"
              "[laser]\n  path = /var/spool/samba\n  printable = yes\n"
              "[homes]\n  browseable = no\n");
    }
    void TearDown() override
    {
        platform::os::setMountTablePath(QString());
        platform::os::setShareConfiguration(QString(), QString());
    }
    void share(const QByteArray &config)
    {
        platform::os::setShareConfiguration(writeFile(QStringLiteral("smb.conf"), config),
                                            path(QStringLiteral("usershares")));
    }
};

TEST_F(UncTest, NetworkNamesOfPaths)
{
    const QString host = ComputerNameGet();
    // A path below a network mount takes the name of its source: /mnt/office/a.txt becomes
    // \\OFFICE1\DATA\a.txt. A path below a shared folder takes this computer's name and the share.
    // Matching stops at folder borders, so /mnt/officex and /srv/DATABASE stay as they are.
    // Drive-letter and relative paths give an empty text, and names already in network form come
    // back unchanged.
    const struct {
        QString path, unc;
    } cases[] = {
        {QStringLiteral("\\\\SRV\\D\\x.mdb"), QStringLiteral("\\\\SRV\\D\\x.mdb")},
        {QStringLiteral("1:\\x"), QString()},
        {QStringLiteral("C:\\DATA\\x.txt"), QString()},
        {QStringLiteral("relative/x.txt"), QString()},
        {QStringLiteral("/mnt/office/PaymentsImports/a.txt"),
         QStringLiteral("\\\\OFFICE1\\DATA\\PaymentsImports\\a.txt")},
        {QStringLiteral("\\mnt\\office\\a.txt"), QStringLiteral("\\\\OFFICE1\\DATA\\a.txt")},
        {QStringLiteral("/mnt/office"), QStringLiteral("\\\\OFFICE1\\DATA")},
        {QStringLiteral("/mnt/my share/x.mdb"), QStringLiteral("\\\\NAS\\School Files\\2024\\x.mdb")},
        {QStringLiteral("/mnt/nfs/a/b.txt"), QStringLiteral("\\\\srv\\export\\school\\a\\b.txt")},
        {QStringLiteral("/mnt/nfs/usb/b.txt"), QStringLiteral("/mnt/nfs/usb/b.txt")},  // a local disk mounted inside
        {QStringLiteral("/mnt/officex/a.txt"), QStringLiteral("/mnt/officex/a.txt")},
        {QStringLiteral("/srv/DATA/PaymentsImports/a.txt"),
         QStringLiteral("\\\\") + host + QStringLiteral("\\DATA\\PaymentsImports\\a.txt")},
        {QStringLiteral("/srv/DATA"), QStringLiteral("\\\\") + host + QStringLiteral("\\DATA")},
        {QStringLiteral("/srv/DATABASE/x"), QStringLiteral("/srv/DATABASE/x")},
        {QStringLiteral("/home/u/x.txt"), QStringLiteral("/home/u/x.txt")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UncNameGet(c.path), c.unc) << c.path.toStdString();

    // Replaces the earlier shares with one of the root folder, whose path is itself a slash; the
    // joined name must not get a doubled or a lost separator.
    share("[C]\npath = /\n");
    EXPECT_EQ(UncNameGet(QStringLiteral("/srv/DATA/x")),
              QStringLiteral("\\\\") + host + QStringLiteral("\\C\\srv\\DATA\\x"));
}

TEST_F(UncTest, SharesOfThisComputer)
{
    writeFile(QStringLiteral("usershares/photos"),
              "#VERSION 2\npath=/home/u/Φωτογραφίες\ncomment=\nsharename=Photos\n");
    QList<ShareInfo> shares;
    // DATA, print$ and laser come from the main configuration in its order, then Photos from the
    // user share file.
    EXPECT_EQ(UncSharesEnum(shares, QString()), 4);
    ASSERT_EQ(shares.size(), 4);
    EXPECT_EQ(shares.at(0).name, QStringLiteral("DATA"));
    EXPECT_EQ(shares.at(0).path, QStringLiteral("/srv/DATA"));
    EXPECT_EQ(shares.at(0).remark, QStringLiteral("Βάσεις"));
    EXPECT_EQ(shares.at(2).type, 1) << "a printer is not a disk share";
    EXPECT_EQ(shares.at(3).name, QStringLiteral("Photos"));
    // Another computer's name yields no shares, and the list left from the call before is emptied
    // rather than kept.
    EXPECT_EQ(UncSharesEnum(shares, QStringLiteral("OTHERPC")), 0);
    EXPECT_TRUE(shares.isEmpty());
}

TEST(StrTrimAtNull, CutsAtTheFirstNul)
{
    EXPECT_EQ(StrTrimAtNull(QString(QChar(0)) + QStringLiteral("abc")), QString());
    // When a NUL is found the text is only cut and the leading space stays; the next line shows
    // that text without a NUL is trimmed on both sides.
    EXPECT_EQ(StrTrimAtNull(QStringLiteral(" ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral(" ab"));
    EXPECT_EQ(StrTrimAtNull(QStringLiteral("  ab  ")), QStringLiteral("ab"));
}

}  // namespace
