#include "core/maker_messages.h"
#include "core/stop_all.h"
#include "core/text_log.h"
#include "core/wait_box.h"

#include "core/core_state_fixture.h"
#include "core/working_state.h"
#include "enrolment/message_tip.h"
#include "lib/fatal_error.h"
#include "settings/frmT_Message.h"
#include "settings/frmT_MessageShow.h"

#include "platform/db/database.h"
#include "platform/os/codepage.h"
#include "platform/os/installation.h"
#include "platform/os/network.h"
#include "platform/os/system_info.h"
#include "platform/ui/twips.h"

#include "support/fatal.h"
#include "support/page_server.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace varto;

namespace {

// The lines of the text log, each without its CR LF.
QStringList textLogLines()
{
    QFile f(TextLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return platform::os::fromCodePage(f.readAll(), platform::os::CodePage::Windows1253)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The caller's texts of the log lines (the eighth field).
QStringList textLogTexts()
{
    QStringList texts;
    for (const QString &line : textLogLines())
        texts << line.section(QLatin1Char(';'), 7);
    return texts;
}

class WaitBox : public testsupport::CoreStateTest {
protected:
    void TearDown() override
    {
        WaitBoxShow();
        CoreStateTest::TearDown();
    }
};

TEST_F(WaitBox, ShowsWithoutBlockingAndAnEmptyCaptionKeepsTheText)
{
    // the logo is found whatever the letter case of its name
    QDir().mkpath(State().PicturesFolderPath);
    QImage logo(120, 80, QImage::Format_RGB32);
    logo.fill(QColor(20, 60, 140));
    ASSERT_TRUE(logo.save(State().PicturesFolderPath + QStringLiteral("/logo.png")));

    WaitBoxShow(QStringLiteral("Αντίγραφο ασφαλείας της βάσης..."));
    frmT_Message *box = WaitBoxWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "not modal: the job goes on";
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(box->windowType(), Qt::Tool) << "no taskbar entry";
    EXPECT_EQ(box->Label1->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Αντίγραφο ασφαλείας της βάσης..."));
    EXPECT_TRUE(box->imgLogo->isVisibleTo(box));
    EXPECT_FALSE(box->imgLogo->pixmap().isNull());
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE((box->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_FALSE(testsupport::saveTestPicture(box, QStringLiteral("frmT_Message")).isEmpty());

    WaitBoxShow(QString());
    EXPECT_EQ(WaitBoxWindow(), box) << "one window";
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Αντίγραφο ασφαλείας της βάσης..."));
    WaitBoxShow(QStringLiteral("Συμπίεση"));
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Συμπίεση"));

    QPointer<QWidget> gone = box;
    WaitBoxShow();
    EXPECT_TRUE(gone.isNull()) << "unloaded";
    EXPECT_EQ(WaitBoxWindow(), nullptr);
    WaitBoxShow(QString());
    box = WaitBoxWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Παρακαλώ περιμένετε")) << "a new load starts from its own text";
}

TEST(MessageTip, ANoteAtThePointerThatGoesAwayByItself)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(screen.bottomRight());
    MessageTipShow(QStringLiteral("Εκτελούνται εργασίες"), 0.2);
    QPointer<frmT_MessageShow> tip;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = dynamic_cast<frmT_MessageShow *>(w); t && t->isVisible())
            tip = t;
    ASSERT_FALSE(tip.isNull());
    EXPECT_EQ(tip->Label1->text(), QStringLiteral("Εκτελούνται εργασίες"));
    EXPECT_TRUE(screen.contains(tip->frameGeometry())) << "kept inside the screen";
    EXPECT_FALSE(testsupport::saveTestPicture(tip, QStringLiteral("frmT_MessageShow")).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 3000)) << "closed after its time";

    // 3 seconds when no time is given; a click closes it before that; a size in twips
    auto *clicked = new frmT_MessageShow;
    QPointer<frmT_MessageShow> watch = clicked;
    clicked->Show(QStringLiteral("Κλικ"), 0, 1440, 2880);
    EXPECT_EQ(clicked->Timer1->interval(), 3000);
    EXPECT_EQ(clicked->size(),
              QSize(platform::ui::twipsToPixelsX(2880, clicked), platform::ui::twipsToPixelsY(1440, clicked)));
    QTest::mouseClick(clicked->Label1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 1000));
}

// ---- maker's messages ----

class MakerMessages : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        platform::os::setNetworkConnectedOverride(true);
        platform::os::setHttpTimeoutMs(3000);
        ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kMakerServiceAddressSetting),
                                                         server_.url(QStringLiteral("/"))));
        ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kInstallationSerialSetting),
                                                         QStringLiteral("VR 2000+7&8")));
    }
    void TearDown() override
    {
        platform::os::setNetworkConnectedOverride(std::nullopt);
        platform::os::setHttpTimeoutMs(20000);
        CoreStateTest::TearDown();
    }
    QByteArray message_;
    testsupport::PageServer server_{[this](const QByteArray &target) {
        testsupport::Page page;
        page.body = target.startsWith("/API_Varto/GetNewMessage.php?") ? message_ : QByteArray("deleted 1");
        return std::optional<testsupport::Page>(page);
    }};
    const QByteArray serial_ = "?SerialNo=VR%202000%2B7%268";
};

TEST_F(MakerMessages, DigitsOrNothingMeanNoMessage)
{
    testsupport::ScriptedPrompts prompts;  // any box would fail the test
    for (const QByteArray &answer : {QByteArray("12345"), QByteArray("0"), QByteArray()}) {
        message_ = answer;
        MakerMessagesCheck();
    }
    EXPECT_EQ(server_.requests(), QList<QByteArray>(3, "/API_Varto/GetNewMessage.php" + serial_));
    EXPECT_FALSE(textLogTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Messages:")));
}

TEST_F(MakerMessages, AMessageIsShownWholeAndMarkedReadOnce)
{
    message_ = QStringLiteral("Hello! Η νέα έκδοση 12.1 είναι έτοιμη.\r\nΔείτε τι άλλαξε.").toUtf8();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    MakerMessagesCheck();
    ASSERT_EQ(prompts.count(), 1);
    const platform::ui::MessageRequest &box = prompts.messages().front().request;
    EXPECT_EQ(box.text, QString::fromUtf8(message_));
    EXPECT_EQ(box.title, QStringLiteral("Έχετε μήνυμα από την ΚΕΛΣΟΡΙΑ"));
    EXPECT_EQ(box.icon, platform::ui::Icon::Information);
    EXPECT_EQ(box.buttons, platform::ui::Buttons::Ok);
    EXPECT_EQ(server_.requests(), (QList<QByteArray>{"/API_Varto/GetNewMessage.php" + serial_,
                                                     "/API_Varto/DeleteClientMessage.php" + serial_}));
    EXPECT_EQ(textLogTexts().filter(QStringLiteral("Messages:")), QStringList{QStringLiteral("Messages: deleted 1")});
}

TEST_F(MakerMessages, NothingIsAskedWithoutTheServiceSettings)
{
    ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kInstallationSerialSetting), QString()));
    MakerMessagesCheck();
    EXPECT_TRUE(server_.requests().isEmpty());
}

// ---- the stop signal ----

class StopSignal : public testsupport::CoreStateTest {};

TEST_F(StopSignal, EndsTheProgramAfterItsNotice)
{
    StopAllCheck();  // no signal: nothing happens
    EXPECT_TRUE(textLogLines().isEmpty());

    platform::db::Database db = platform::db::Database::open(branch_);
    QFile signal(path(QStringLiteral("data/StopAll.SGN")));
    ASSERT_TRUE(signal.open(QIODevice::WriteOnly));
    signal.close();
    QElapsedTimer waited;
    waited.start();
    QString detail;
    EXPECT_FATAL(StopAllCheck(), detail);
    EXPECT_GE(waited.elapsed(), 2800);  // the wait's timer may end a little early
    EXPECT_EQ(detail, QStringLiteral("StopAll.SGN encountered"));
    EXPECT_EQ(textLogTexts(), QStringList{QStringLiteral("StopAll.SGN encountered")});
    EXPECT_FALSE(db.isOpen()) << "what was open is closed";
}

// Two programs on one data folder, each with the main window's fast timer, end about 3 seconds
// after the signal appears, and none of their exit lines is written.
TEST_F(StopSignal, EveryInstanceOnTheFolderEnds)
{
    const QString folder = path(QStringLiteral("data"));
    const QMap<QString, QString> env{{QStringLiteral("VARTO_STOPALL_FOLDER"), folder}};
    testsupport::ChildTest first(QStringLiteral("StopAllHelper.DISABLED_RunsUntilStopped"), env);
    testsupport::ChildTest second(QStringLiteral("StopAllHelper.DISABLED_RunsUntilStopped"), env);
    ASSERT_TRUE(first.waitForLine(QStringLiteral("READY"))) << first.output().toStdString();
    ASSERT_TRUE(second.waitForLine(QStringLiteral("READY"))) << second.output().toStdString();

    QFile signal(folder + QStringLiteral("/StopAll.SGN"));
    ASSERT_TRUE(signal.open(QIODevice::WriteOnly));
    signal.close();
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(first.finish(20000)) << first.output().toStdString();
    EXPECT_TRUE(second.finish(20000)) << second.output().toStdString();
    EXPECT_GE(waited.elapsed(), 2800);  // the wait's timer may end a little early
    EXPECT_LT(waited.elapsed(), 12000);  // about 3 s, with room for a busy machine
    const QStringList texts = textLogTexts();
    EXPECT_EQ(texts.filter(QStringLiteral("StopAll.SGN encountered")).size(), 2);
    EXPECT_EQ(texts.filter(QStringLiteral("exit")).size(), 0) << texts.join(QLatin1Char('\n')).toStdString();
}

// The helper program: works on the data folder it is given until the stop signal ends it. Were it
// to end in any other way, its exit lines would be written to the text log.
TEST(StopAllHelper, DISABLED_RunsUntilStopped)
{
    const QString folder = qEnvironmentVariable("VARTO_STOPALL_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    State().setDataFolder(folder);
    SetFatalExitHook({});  // the real end, as in the program
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { LogWrite(QStringLiteral("exit duties")); });
    std::atexit([] { LogWrite(QStringLiteral("exit handlers")); });
    QTimer fast;
    QObject::connect(&fast, &QTimer::timeout, [] { StopAllCheck(); });
    fast.start(100);
    std::printf("READY\n");
    std::fflush(stdout);
    QEventLoop loop;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ADD_FAILURE() << "the stop signal did not end the program";
}

}  // namespace
