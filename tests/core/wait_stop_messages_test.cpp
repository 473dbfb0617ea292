/*
 * Exercises the wait box, the tips beside the pointer, the maker's messages and the stop signal
 * through real windows, web requests and log lines. The wait box is one shared window that
 * WaitBoxShow opens, changes and closes, while each tip is a window of its own that goes away by
 * timer or click. The message tests talk to a page server inside the test and answer the message
 * box by script. The stop tests create a signal file in the data folder and read the text log; one
 * of them starts child processes that run the disabled helper test at the end.
 */
#include "core/maker_messages.h"
#include "core/stop_all.h"
#include "core/text_log.h"
#include "core/wait_box.h"

#include "core/core_state_fixture.h"
#include "core/working_state.h"
#include "core/message_tip.h"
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
#include <QDialog>
#include <QFrame>
#include <QPlainTextEdit>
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
    // A log that cannot be opened counts as empty, so a test may ask before anything was written.
    QFile f(TextLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The bytes must be read in the Greek code page before splitting. Skipping empty parts drops
    // the piece after the last CR LF.
    return platform::os::fromCodePage(f.readAll(), platform::os::CodePage::Windows1253)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The caller's texts of the log lines (the eighth field).
QStringList textLogTexts()
{
    QStringList texts;
    // Taking everything from index 7 to the end keeps semicolons inside the caller's text:
    // "a;b;c;d;e;f;g;x;y" gives "x;y".
    for (const QString &line : textLogLines())
        texts << line.section(QLatin1Char(';'), 7);
    return texts;
}

class WaitBox : public testsupport::CoreStateTest {
protected:
    void TearDown() override
    {
        // Without an argument the call closes the box. The window is shared by the whole program,
        // so a test that stopped halfway would otherwise leave it to the next one.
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
    // The two offsets are added, so one pixel of rounding in each direction still passes (1 + 1 =
    // 2).
    EXPECT_LE((box->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_FALSE(testsupport::saveTestPicture(box, QStringLiteral("frmT_Message")).isEmpty());

    // An empty caption differs from no argument: this call keeps the box open with its text, while
    // the one without an argument unloads it.
    WaitBoxShow(QString());
    EXPECT_EQ(WaitBoxWindow(), box) << "one window";
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Αντίγραφο ασφαλείας της βάσης..."));
    WaitBoxShow(QStringLiteral("Συμπίεση"));
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Συμπίεση"));

    // The pointer turns null when the window is deleted, which tells an unloaded box from a hidden
    // one. It is checked right after the call, so the box must be gone when the call returns.
    QPointer<QWidget> gone = box;
    WaitBoxShow();
    EXPECT_TRUE(gone.isNull()) << "unloaded";
    EXPECT_EQ(WaitBoxWindow(), nullptr);
    WaitBoxShow(QString());
    box = WaitBoxWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Label1->text(), QStringLiteral("Παρακαλώ περιμένετε")) << "a new load starts from its own text";
}

namespace {

// The tips on the screen now.
QList<frmT_MessageShow *> openTips()
{
    // The visibility test leaves out tips that are closed but not yet deleted. The pointers are
    // plain ones and hold just until a tip goes away, so the tests move them into a QPointer
    // before they wait.
    QList<frmT_MessageShow *> tips;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = dynamic_cast<frmT_MessageShow *>(w); t && t->isVisible())
            tips.append(t);
    return tips;
}

}  // namespace

TEST(MessageTip, OpensBesideThePointerWithinTheScreen)
{
    // Sizes and places here are in twips, and the calculation needs no window.
    const QSize tip(5745, 3495);
    const QRect screen(0, 0, 19200, 14400);
    // near the right edge: left of the pointer; near the bottom: above it, its lower edge at it
    EXPECT_EQ(MessageTipPlace({18000, 3000}, tip, screen), QPoint(18000 - 5745, 3400));
    // Below the pointer the tip would end at 12000 + 400 + 3495 = 15895, past 14400, so it moves
    // up to 12000 - 3495 = 8505.
    EXPECT_EQ(MessageTipPlace({3000, 12000}, tip, screen), QPoint(3000, 12000 - 3495));
    // Both edges are passed at once: 18000 + 5745 = 23745 is beyond 19200, and each direction is
    // corrected by itself.
    EXPECT_EQ(MessageTipPlace({18000, 12000}, tip, screen), QPoint(18000 - 5745, 12000 - 3495));
    // mid-screen: at x and 400 twips below the pointer
    EXPECT_EQ(MessageTipPlace({9600, 7200}, tip, screen), QPoint(9600, 7600));
    // the bottom test counts the 400 twips and the tip's height
    EXPECT_EQ(MessageTipPlace({9600, 14400 - 3895}, tip, screen).y(), 14400 - 3495);
    // One twip higher than the case above, where 10505 + 400 + 3495 = 14400 just touches the edge
    // and still opens below the pointer.
    EXPECT_EQ(MessageTipPlace({9600, 14400 - 3896}, tip, screen).y(), 14400 - 3896 + 400);
    // A taller tip turns sooner: 10000 + 400 + 5000 = 15400 is past the edge, so it opens at 5000.
    EXPECT_EQ(MessageTipPlace({9600, 10000}, QSize(5745, 5000), screen).y(), 10000 - 5000);
    // places beyond 16 bits
    EXPECT_EQ(MessageTipPlace({40000, 100}, tip, QRect(0, 0, 57600, 14400)), QPoint(40000, 500));

    // Zero seconds stands for the default of 3 seconds, a negative time becomes 0, and fractions
    // are kept. A whole day, 86400000 ms, must come through uncut.
    for (const auto &[seconds, ms] : std::vector<std::pair<double, int>>{
             {0, 3000}, {10, 10000}, {2.5, 2500}, {40, 40000}, {86400, 86400000}, {-1, 0}})
        EXPECT_EQ(MessageTipIntervalMs(seconds), ms) << seconds;
}

TEST(MessageTip, ANoteAtThePointerThatGoesAwayByItself)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // From the middle of the screen the tip has room, so it opens at the pointer's x and below it.
    QCursor::setPos(area.center());
    MessageTipShow(QStringLiteral("Εκτελούνται εργασίες\r\nδεύτερη γραμμή"), 0.2);
    ASSERT_EQ(openTips().size(), 1);
    // The tip deletes itself, and this pointer then turns null instead of dangling.
    QPointer<frmT_MessageShow> tip = openTips().first();
    EXPECT_EQ(tip->txt->toPlainText(), QStringLiteral("Εκτελούνται εργασίες\nδεύτερη γραμμή"));
    EXPECT_TRUE(tip->txt->isReadOnly());
    EXPECT_EQ(tip->Timer1->interval(), 200);
    EXPECT_EQ(tip->size(), QSize(platform::ui::twipsToPixelsX(5745, tip), platform::ui::twipsToPixelsY(3495, tip)))
        << "the designed size";
    EXPECT_EQ(tip->pos().x(), QCursor::pos().x());
    EXPECT_EQ(tip->pos().y(), QCursor::pos().y() + platform::ui::twipsToPixelsY(400, tip));
    // the white frame 100 twips short of the window, the text 150 twips in from its corner
    EXPECT_EQ(tip->Shape1->geometry(), platform::ui::twipsToPixels({0, 0, 5645, 3395}, tip));
    // The text ends at 150 + 5395 = 5545 across and 150 + 3145 = 3295 down, 100 twips inside the
    // frame's right and lower edges.
    EXPECT_EQ(tip->txt->geometry(), platform::ui::twipsToPixels({150, 150, 5395, 3145}, tip));
    EXPECT_FALSE(testsupport::saveTestPicture(tip, QStringLiteral("frmT_MessageShow")).isEmpty());
    // The wait runs the event loop, without which the tip's timer could not fire.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 3000)) << "closed after its time";

    // near the bottom right corner with a height: left of and above the pointer
    QCursor::setPos(area.bottomRight() - QPoint(5, 5));
    // The 0 seconds give the default time and the last 0 leaves the width alone; just the height
    // is changed, from 3495 to 5000 twips.
    MessageTipShow(QStringLiteral("Κάτω δεξιά"), 0, 5000, 0);
    ASSERT_EQ(openTips().size(), 1);
    tip = openTips().first();
    EXPECT_EQ(tip->Timer1->interval(), 3000);
    EXPECT_EQ(tip->height(), platform::ui::twipsToPixelsY(5000, tip));
    EXPECT_EQ(tip->width(), platform::ui::twipsToPixelsX(5745, tip)) << "keeps its designed width";
    EXPECT_LT(tip->geometry().right(), QCursor::pos().x());
    EXPECT_LE(tip->geometry().bottom(), QCursor::pos().y());
    // a click on the text closes it at once
    QTest::mouseClick(tip->txt->viewport(), Qt::LeftButton);
    // The tip's timer runs for 3000 ms, so within this one second it is the click that closes it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 1000));
}

TEST(MessageTip, TwoTipsLiveOnTheirOwnTimersAndAClickClosesOne)
{
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
    // The three times lie well apart, so that the order in which the tips go away can be seen.
    MessageTipShow(QStringLiteral("πρώτο"), 0.3);
    MessageTipShow(QStringLiteral("δεύτερο"), 0.8);
    MessageTipShow(QStringLiteral("τρίτο"), 5);
    QList<frmT_MessageShow *> tips = openTips();
    ASSERT_EQ(tips.size(), 3);
    QPointer<frmT_MessageShow> first, second, third;
    // The list of windows has no promised order, so the tips are told apart by their text.
    for (frmT_MessageShow *t : tips)
        (t->txt->toPlainText() == QStringLiteral("πρώτο") ? first
         : t->txt->toPlainText() == QStringLiteral("δεύτερο") ? second
                                                               : third) = t;
    // A point this close to the corner lies on the window itself, outside the text box that begins
    // 150 twips in.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return third.isNull(); }, 500)) << "a click on the window closes it";
    EXPECT_FALSE(first.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 2000));
    // The end of one tip must not take another with it.
    EXPECT_FALSE(second.isNull()) << "the second keeps its own time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 2000));
}

TEST(MessageTip, OverAModalWindowItShowsTakesClicksAndClosesByItself)
{
    QDialog modal;
    modal.setModal(true);
    modal.resize(300, 200);
    modal.show();
    // Without this wait the tip might open before the dialog is modal, and the test would show
    // nothing about modal windows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &modal; }, 1000));
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
    MessageTipShow(QStringLiteral("με ανοιχτό παράθυρο"), 0.3);
    ASSERT_EQ(openTips().size(), 1);
    QPointer<frmT_MessageShow> tip = openTips().first();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 2000)) << "closed by its timer";

    MessageTipShow(QStringLiteral("κλικ"), 10);
    ASSERT_EQ(openTips().size(), 1);
    tip = openTips().first();
    // A modal dialog normally keeps clicks from other windows. With 10 seconds on the timer and a
    // wait of one, the tip can close in time just by this click.
    QTest::mouseClick(tip->txt->viewport(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 1000)) << "the modal window does not hold its clicks";
    // The click must reach the tip alone and leave the dialog open.
    EXPECT_TRUE(modal.isVisible());
}

// ---- maker's messages ----

class MakerMessages : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // Reports a connection whatever the state of the machine, so that the check goes on to the
        // server.
        platform::os::setNetworkConnectedOverride(true);
        platform::os::setHttpTimeoutMs(3000);
        ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kMakerServiceAddressSetting),
                                                         server_.url(QStringLiteral("/"))));
        // The space, plus sign and ampersand in the serial must be escaped in the address: a bare
        // ampersand would end the parameter, and a bare plus may be read as a space.
        ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kInstallationSerialSetting),
                                                         QStringLiteral("VR 2000+7&8")));
    }
    void TearDown() override
    {
        // The override and the timeout belong to the whole process, so they are undone for the
        // tests that follow.
        platform::os::setNetworkConnectedOverride(std::nullopt);
        platform::os::setHttpTimeoutMs(20000);
        CoreStateTest::TearDown();
    }
    // Declared before the server, whose handler reads it, so that it is built first and destroyed
    // last.
    QByteArray message_;
    testsupport::PageServer server_{[this](const QByteArray &target) {
        testsupport::Page page;
        // A request other than the one for a new message gets "deleted 1", a text that can be
        // recognised in the log.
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
    // The list is compared whole: three questions and no deletion, so an answer without a message
    // is not marked as read.
    EXPECT_EQ(server_.requests(), QList<QByteArray>(3, "/API_Varto/GetNewMessage.php" + serial_));
    EXPECT_FALSE(textLogTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Messages:")));
}

TEST_F(MakerMessages, AMessageIsShownWholeAndMarkedReadOnce)
{
    // The text contains digits, so the check must look at the whole answer before it takes it for
    // a bare number. The Greek letters and the line break must reach the box unchanged.
    message_ = QStringLiteral("Hello! Η νέα έκδοση 12.1 είναι έτοιμη.\r\nΔείτε τι άλλαξε.").toUtf8();
    testsupport::ScriptedPrompts prompts;
    // The answer is queued first, because the check does not return until its box is answered.
    prompts.answer(platform::ui::Answer::Ok);
    MakerMessagesCheck();
    ASSERT_EQ(prompts.count(), 1);
    const platform::ui::MessageRequest &box = prompts.messages().front().request;
    EXPECT_EQ(box.text, QString::fromUtf8(message_));
    EXPECT_EQ(box.title, QStringLiteral("Έχετε μήνυμα από την ΚΕΛΣΟΡΙΑ"));
    EXPECT_EQ(box.icon, platform::ui::Icon::Information);
    EXPECT_EQ(box.buttons, platform::ui::Buttons::Ok);
    // The exact list fixes the order, fetching before deleting, and that the deletion is asked for
    // once.
    EXPECT_EQ(server_.requests(), (QList<QByteArray>{"/API_Varto/GetNewMessage.php" + serial_,
                                                     "/API_Varto/DeleteClientMessage.php" + serial_}));
    EXPECT_EQ(textLogTexts().filter(QStringLiteral("Messages:")), QStringList{QStringLiteral("Messages: deleted 1")});
}

TEST_F(MakerMessages, NothingIsAskedWithoutTheServiceSettings)
{
    // The address stays set and the network counts as connected, so the missing serial alone must
    // stop the check.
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

    // Opened before the signal so that the end of the test can see the stop close it.
    platform::db::Database db = platform::db::Database::open(branch_);
    QFile signal(path(QStringLiteral("data/StopAll.SGN")));
    ASSERT_TRUE(signal.open(QIODevice::WriteOnly));
    // The file stays empty; its presence is the signal.
    signal.close();
    QElapsedTimer waited;
    waited.start();
    QString detail;
    // The fatal end is caught here so that the test can go on, and its text is put in detail.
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
    // Both children must have their timers running before the signal appears, or their start-up
    // would count in the measured time.
    ASSERT_TRUE(first.waitForLine(QStringLiteral("READY"))) << first.output().toStdString();
    ASSERT_TRUE(second.waitForLine(QStringLiteral("READY"))) << second.output().toStdString();

    QFile signal(folder + QStringLiteral("/StopAll.SGN"));
    ASSERT_TRUE(signal.open(QIODevice::WriteOnly));
    signal.close();
    QElapsedTimer waited;
    waited.start();
    // The limit is shorter than the helper's own 30 seconds, so a child that misses the signal
    // fails here.
    EXPECT_TRUE(first.finish(20000)) << first.output().toStdString();
    EXPECT_TRUE(second.finish(20000)) << second.output().toStdString();
    EXPECT_GE(waited.elapsed(), 2800);  // the wait's timer may end a little early
    EXPECT_LT(waited.elapsed(), 12000);  // about 3 s, with room for a busy machine
    const QStringList texts = textLogTexts();
    // One line from each program, although its timer calls StopAllCheck every 100 ms.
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
    // Two traces of an ordinary end, one from Qt's quit and one from the C library's exit. Both
    // texts begin with "exit", the word the parent looks for in the log.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { LogWrite(QStringLiteral("exit duties")); });
    std::atexit([] { LogWrite(QStringLiteral("exit handlers")); });
    QTimer fast;
    QObject::connect(&fast, &QTimer::timeout, [] { StopAllCheck(); });
    fast.start(100);
    std::printf("READY\n");
    // Output to a pipe is buffered, so without the flush the parent could wait in vain for the
    // line.
    std::fflush(stdout);
    QEventLoop loop;
    // Ends the loop after 30 seconds so that a helper without a signal does not run on; it then
    // reaches the failure below.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ADD_FAILURE() << "the stop signal did not end the program";
}

}  // namespace
