// The maker's web messages: which listed names are asked for, and the window on an in-test web
// server (loaded hidden, shown on the first page the operator has not acknowledged, unloaded unseen
// when there is nothing to show).
#include "core/core_state_fixture.h"
#include "core/maker_messages.h"
#include "core/working_state.h"
#include "platform/os/installation.h"
#include "platform/os/network.h"
#include "settings/frmT_WebMessages.h"
#include "settings/web_messages.h"
#include "support/page_server.h"
#include "support/test_pictures.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace varto;
using platform::Variant;

namespace {

// A name has to carry both the varto_m_ prefix and the .html ending, and must hold nothing that
// could lead to another address: slash, backslash, two dots, question mark, hash and tab are
// refused. An apostrophe and a space pass, so the later steps have to cope with them.
TEST(WebMessageNames, OnlyPlainMessagePageNamesAreAskedFor)
{
    const std::pair<const char *, bool> cases[] = {
        {"varto_m_2026_12.html", true},  {"varto_m_o'neil.html", true}, {"varto_m_a b.html", true},
        {"../x.html", false},            {"varto_m_a/b.html", false},   {"varto_m_a\\b.html", false},
        {"varto_m_..html", false},       {"varto_m_a.html?x=1", false}, {"varto_m_a.html#top", false},
        {"varto_m_a\t.html", false},     {"other.html", false},         {"varto_m_a.htm", false},
    };
    for (const auto &[name, accepted] : cases)
        EXPECT_EQ(WebMessageNameAccepted(QString::fromLatin1(name)), accepted) << name;
    // The body is split into lines; the blank line and the refused ../x.html are dropped without
    // stopping the rest, and the order of the list is kept. Four lines give two names here.
    EXPECT_EQ(WebMessageNamesOfBody(QStringLiteral("varto_m_1.html\r\n  \r\n../x.html\r\nvarto_m_2.html\r\n")),
              QStringList({QStringLiteral("varto_m_1.html"), QStringLiteral("varto_m_2.html")}));
    // The page address is the server address, then /m/, then the name with its space
    // percent-encoded.
    EXPECT_EQ(WebMessagePageUrl(QStringLiteral("http://h"), QStringLiteral("varto_m_a b.html")),
              QStringLiteral("http://h/m/varto_m_a%20b.html"));
}

// Runs the real window against an in-process web server. SetUp starts the server and points the
// installation's service address at it; a test then fills list_ and the acknowledgement table, and
// open() lets the window fetch the list and settle. The table rows and list_ must be ready before
// open(), because the window decides during it whether to show or unload.
class WebMessagesTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().CurrentUserID = 1;
        // The handler reads list_ when the request arrives, so a test can change the list after
        // SetUp. Other targets get a page that echoes the request target, which lets a test see
        // exactly which address was asked for.
        server_ = std::make_unique<testsupport::PageServer>([this](const QByteArray &target) -> std::optional<testsupport::Page> {
            testsupport::Page p;
            p.contentType = "text/html; charset=utf-8";
            if (target.startsWith("/m/dirfiles.php"))
                p.body = list_;
            else
                p.body = "<html><body><p>Σελίδα " + target + "</p></body></html>";
            return p;
        });
        platform::os::setInstallationSetting(QString::fromLatin1(kMakerServiceAddressSetting), server_->url());
    }
    void TearDown() override
    {
        // The address is cleared before the server it points at is destroyed.
        platform::os::setInstallationSetting(QString::fromLatin1(kMakerServiceAddressSetting), QString());
        server_.reset();
        CoreStateTest::TearDown();
    }
    // Loads the window and lets it ask for the list; the window, or null when it unloaded.
    QPointer<frmT_WebMessages> open()
    {
        // The window has no parent and the QPointer does not own it; it turns null once the window
        // deletes itself. A test that gets a live window back has to delete or close it.
        QPointer<frmT_WebMessages> w = new frmT_WebMessages;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // processEvents leaves deferred deletions pending when called outside an event loop, so
        // they are delivered explicitly. Without this an unloaded window would still look alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w;
    }
    // Writes the row directly instead of through the window. With shown false the user has a
    // record for the page that is not marked as shown.
    void acknowledged(qint32 user, const QString &name, bool shown = true)
    {
        exec(common_, QStringLiteral("INSERT INTO UsersToWebMessages (USER_ID, MessageFileName, Active, Shown, UserAction) VALUES (?, ?, 1, ?, 0)"),
             {user, name, shown});
    }
    int rows() const { return scalar(common_, QStringLiteral("SELECT COUNT(*) FROM UsersToWebMessages")).toInt(); }

    QByteArray list_;
    std::unique_ptr<testsupport::PageServer> server_;
};

TEST_F(WebMessagesTest, NothingToShowUnloadsUnseen)
{
    // Three ways to have no usable name: an empty body, blank lines, and a list whose one name is
    // refused.
    for (const QByteArray &body : {QByteArray(), QByteArray("\r\n  \r\n"), QByteArray("../x.html\r\n")}) {
        list_ = body;
        EXPECT_TRUE(open().isNull()) << body.constData();
    }
    // The last name has no line break after it and must still be read as a name.
    list_ = "varto_m_1.html\r\nvarto_m_2.html";
    acknowledged(1, QStringLiteral("varto_m_1.html"));
    acknowledged(1, QStringLiteral("varto_m_2.html"));
    EXPECT_TRUE(open().isNull());
    State().CurrentUserID = 2;  // another operator still gets it
    QPointer<frmT_WebMessages> w = open();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    delete w;
}

// Follows one operator through a three-page list: the opening row, the arrows, the acknowledge
// label and the close label. The middle name holds an apostrophe, which has to survive both the
// web request and the SQL insert.
TEST_F(WebMessagesTest, OpensOnTheFirstUnacknowledgedPageAndRecordsOneAcknowledgement)
{
    list_ = "varto_m_1.html\r\nvarto_m_o'neil.html\r\nvarto_m_3.html\r\n";
    acknowledged(1, QStringLiteral("varto_m_1.html"));
    QPointer<frmT_WebMessages> w = open();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varto Help & Tips "));
    // Rows count from zero: varto_m_1.html at row 0 is already acknowledged, so the window opens
    // on row 1, which has a neighbour on either side and hence both arrows.
    EXPECT_EQ(w->List1->currentRow(), 1);
    EXPECT_TRUE(w->ImgNext->isVisibleTo(w) && w->ImgPrevious->isVisibleTo(w));
    EXPECT_TRUE(w->lblAction[0]->isVisibleTo(w));
    // The echoed target shows the apostrophe went out as %27.
    EXPECT_TRUE(w->W->toPlainText().contains(QStringLiteral("Σελίδα /m/varto_m_o%27neil.html")));
    testsupport::saveTestPicture(w, QStringLiteral("frmT_WebMessages"));

    w->lblAction[0]->click();
    EXPECT_FALSE(w->lblAction[0]->isVisibleTo(w));
    // Moves to the last row: that page is still unacknowledged, so the label returns, and the next
    // arrow goes.
    w->ImgNext->click();
    EXPECT_TRUE(w->lblAction[0]->isVisibleTo(w));
    EXPECT_FALSE(w->ImgNext->isVisibleTo(w));
    w->ImgPrevious->click();
    EXPECT_FALSE(w->lblAction[0]->isVisibleTo(w));
    // click() works on a hidden button too, so this runs the acknowledgement a second time for the
    // same page. The count must stay at two: the row inserted by the test and the one from the
    // first click.
    w->lblAction[0]->click();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT MessageFileName FROM UsersToWebMessages WHERE ID = (SELECT MAX(ID) FROM UsersToWebMessages)")).toString(),
              QStringLiteral("varto_m_o'neil.html"));

    w->lblAction[1]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(WebMessagesTest, APageNotShownBeforeIsOfferedWithoutTheAcknowledgeLabelAndShowsNoScript)
{
    list_ = "varto_m_1.html";
    acknowledged(1, QStringLiteral("varto_m_1.html"), false);
    // Replaces the server from SetUp with one whose page holds a script and a picture from another
    // host. The new server has its own address, so the setting is written again before the window
    // opens.
    server_ = std::make_unique<testsupport::PageServer>([this](const QByteArray &target) -> std::optional<testsupport::Page> {
        testsupport::Page p;
        p.contentType = "text/html; charset=utf-8";
        p.body = target.startsWith("/m/dirfiles.php")
                     ? list_
                     : QByteArray("<html><body><p>Νέα</p><script>document.write('κρυφό')</script><img src=\"http://x/y.png\"></body></html>");
        return p;
    });
    platform::os::setInstallationSetting(QString::fromLatin1(kMakerServiceAddressSetting), server_->url());
    QPointer<frmT_WebMessages> w = open();
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->lblAction[0]->isVisibleTo(w));
    EXPECT_TRUE(w->W->toPlainText().startsWith(QStringLiteral("Νέα")));
    EXPECT_FALSE(w->W->toPlainText().contains(QStringLiteral("κρυφό")));
    EXPECT_EQ(server_->requests().size(), 2);  // the list and the page, nothing from the page
    delete w;
}

}  // namespace
