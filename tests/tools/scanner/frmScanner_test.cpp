/*
 * Drives the scanning window with real mouse events against SANE's test device, while message
 * boxes are answered from a queue filled beforehand. The fixture puts the program and window
 * folders into a temporary directory and starts the window by the same call as the program. A scan
 * fills a full-size buffer; saving takes that buffer, while a crop is cut from the displayed,
 * possibly zoomed picture. The later tests run the built executable as a separate process and meet
 * it through published windows, exit codes and a transcript file.
 */
#include "tools/scanner/frmScanner.h"
#include "tools/scanner/scanvelo_start.h"

#include "lib/windows_processes.h"
#include "platform/os/window_directory.h"
#include "platform/scan/scanner.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "support/sane_config.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QImageReader>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace scanvelo;
using platform::ui::Answer;
using platform::ui::Icon;
using testsupport::SaneTestConfig;
using testsupport::ScriptedPrompts;

namespace {

// SANE's test device: 157 x 196 pixels, shown 276 x 345 in the box.
const QSize kShown(276, 345);

// A test holds one window at a time in window_. To start a second it closes the first and lets
// events run, because a start that finds an open window makes no new one. Both folder variables
// have to be set before start(), which is why SetUp does it.
class Scanvelo : public testsupport::TempDirTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(path(QStringLiteral("program")));
        QDir().mkpath(path(QStringLiteral("windows")));
        qputenv("VARTO_PROGRAM_FOLDER", QFile::encodeName(path(QStringLiteral("program"))));
        qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
    }
    void TearDown() override
    {
        if (window_)
            window_->close();
        QCoreApplication::processEvents();
        platform::os::unpublishWindows();
        qunsetenv("VARTO_PROGRAM_FOLDER");
        qunsetenv("VARTO_WINDOW_FOLDER");
    }
    // Starts the program as its main does; the window, or nullptr with the exit code.
    frmScanner *start(const QStringList &arguments, int *exitCode = nullptr)
    {
        int code = -1;
        window_ = ScanveloStart(arguments, &code);
        if (exitCode)
            *exitCode = code;
        if (window_) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
        }
        return window_;
    }
    void click(int hotArea)
    {
        // Hot areas by index, as the tests use them: 0 chooses the source, 1 scans, 2 saves, 3
        // closes. The event is delivered inside this call, so the answer to a message that the
        // step raises must be queued beforehand, and window_ must not be null.
        QTest::mouseClick(window_->lblBorder.at(hotArea), Qt::LeftButton);
    }
    // The form's width without the side panel. A twip is 1/1440 inch, so at 96 dots per inch 15
    // twips make a pixel and 11970 give 798.
    static int formWidth(QWidget *w) { return platform::ui::twipsToPixelsX(11970, w); }

    // A QPointer turns null by itself when the form is deleted, which lets the tests check that a
    // closed window is really gone and not just hidden.
    QPointer<frmScanner> window_;
};

TEST_F(Scanvelo, WithoutACommandLineItScansAndSavesPagesIntoTheProgramFolder)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    frmScanner *w = start({});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Skanitor Pane"));
    EXPECT_FALSE(w->options().CropMode);
    EXPECT_EQ(w->options().ScanFolder, path(QStringLiteral("program")) + QLatin1Char('/'));
    EXPECT_EQ(w->options().ScanFileKind, QStringLiteral("JPG"));
    EXPECT_EQ(QSize(w->options().CropWidth, w->options().CropHeight), QSize(106, 101));
    EXPECT_EQ(w->width(), formWidth(w));
    EXPECT_TRUE(w->TwainAvailable);
    EXPECT_FALSE(w->picScan->isVisible());

    // Hovering a step frames it; the background takes the frame away.
    QTest::mouseMove(w->lblBorder.at(1), QPoint(10, 10));
    QTest::mouseMove(w->lblBorder.at(1), QPoint(20, 20));
    EXPECT_TRUE(w->shpPoint->isVisible());
    EXPECT_EQ(w->shpPoint->geometry(), w->lblBorder.at(1)->geometry());
    EXPECT_EQ(w->HotAreaCurrent, 1);
    QTest::mouseMove(w, QPoint(w->width() - 300, 20));
    EXPECT_FALSE(w->shpPoint->isVisible());
    EXPECT_EQ(w->HotAreaCurrent, -1);

    // Saving before a scan
    prompts.answer(Answer::Ok);
    click(2);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν έχει γίνει καμμία σάρωση"));

    click(1);
    EXPECT_EQ(prompts.count(), 1);  // a scan that works says nothing
    EXPECT_TRUE(w->lblSuccess->isVisible());
    EXPECT_TRUE(w->picScan->isVisible());
    EXPECT_FALSE(w->fraZoom->isVisible());  // zoom only in crop mode
    // The buffer keeps the scan at full size and the box shows a scaled copy. The box's height of
    // 345 decides: 157 x 345 / 196 = 276.4, rounded to 276, which is within its width of 321.
    EXPECT_EQ(w->picBuffer.size(), QSize(157, 196));
    EXPECT_EQ(w->picScan->size(), kShown);
    testsupport::saveTestPicture(w, QStringLiteral("frmScanner"));

    // A press on the picture in save-file mode does nothing; the window stays.
    QTest::mousePress(w->picScan, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(window_);
    EXPECT_TRUE(w->isVisible());

    // Characters that would break the path become underscores and the kind is added as the
    // extension, so a/b:c gives a_b_c.JPG. Left alone, the slash would point into a folder named
    // a.
    const QString saved = path(QStringLiteral("program/a_b_c.JPG"));
    prompts.input(QStringLiteral("a/b:c")).answer(Answer::Ok);
    click(2);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το αρχείο αποθηκεύτηκε ως: \r\n") + saved);
    EXPECT_EQ(prompts.messages().back().request.icon, Icon::Information);
    EXPECT_EQ(prompts.messages().back().request.title, QStringLiteral("Skanitor Desk"));
    EXPECT_EQ(QImage(saved).size(), QSize(157, 196));

    // The same typed name again asks first; No keeps the first file.
    const QByteArray first = readFile(saved);
    // The same page saved again would look like the file already there, so a replaced file could
    // not be told from a kept one. Cut to 100 bytes the two differ: after No the cut bytes remain,
    // after Yes the full length is back.
    QFile::resize(saved, 100);
    const QByteArray cut = readFile(saved);
    prompts.input(QStringLiteral("a/b:c")).answer(Answer::No);
    click(2);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Υπάρχει ήδη το αρχείο:")));
    EXPECT_EQ(readFile(saved), cut);
    prompts.input(QStringLiteral("a/b:c")).answer(Answer::Yes).answer(Answer::Ok);
    click(2);
    EXPECT_EQ(readFile(saved).size(), first.size());

    // No name, no file.
    prompts.cancelInput().answer(Answer::Ok);
    click(2);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν μπορεί να αποθηκευτεί εικόνα χωρίς όνομα"));

    click(3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_);  // closed and gone
}

TEST_F(Scanvelo, CropModeHandsThePartUnderThePressBackAsPngAndEnds)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    // The file has to exist before the crop, even if empty, because the PNG is written only into
    // an existing regular file.
    const QString handOff = writeFile(QStringLiteral("scrap/photo.png"), QByteArray());
    QGuiApplication::clipboard()->clear();
    frmScanner *w = start({QStringLiteral("PICTCROP;;;106;101;;"), handOff});
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->options().CropMode);
    // Crop mode opens the side panel even though the message field is empty, and fills it with the
    // built-in help. The panel adds 2975 twips, about 198 pixels at 96 dots per inch.
    EXPECT_EQ(w->width(), formWidth(w) + platform::ui::twipsToPixelsX(2975, w));
    EXPECT_EQ(w->txtOptionalMessage->toPlainText().split(QLatin1Char('\n')), frmScanner::builtInHelpLines());
    EXPECT_TRUE(w->txtOptionalMessage->isVisible());
    EXPECT_EQ(w->builtInHelpLines().at(14), QStringLiteral("κουμπιά \"-\" και \"+\" αντιστοίχως"));
    EXPECT_FALSE(w->fraZoom->isVisible());

    click(1);
    ASSERT_TRUE(w->fraZoom->isVisible());
    EXPECT_EQ(w->picScan->size(), kShown);
    // Zoom refits from the full picture: 276 x 345 → 304 x 380 → 274 x 342.
    QTest::mouseClick(w->cmdZoomIn, Qt::LeftButton);
    EXPECT_EQ(w->picScan->size(), QSize(304, 380));
    QTest::mouseClick(w->cmdZoomOut, Qt::LeftButton);
    // Each step changes the displayed size by a tenth and fits the full scan into the result: 304
    // x 380 less a tenth is 273.6 x 342, so 274 x 342. Zooming in and out again therefore does not
    // return to 276 x 345.
    EXPECT_EQ(w->picScan->size(), QSize(274, 342));
    QTest::mouseClick(w->cmdZoomIn, Qt::LeftButton);

    // The frame follows the pointer over the box, and never enters the picture.
    const QImage shown = w->picScan->picture;
    QTest::mouseMove(w->picScan, QPoint(40, 30));
    EXPECT_TRUE(w->CropFrameShown);
    EXPECT_EQ(w->CropFramePoint, QPoint(40, 30));
    EXPECT_EQ(w->picScan->picture, shown);
    testsupport::saveTestPicture(w, QStringLiteral("frmScanner-crop"));

    prompts.answer(Answer::Ok);
    QTest::mousePress(w->picScan, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το τμήμα εικόνας που επιλέξατε έχει αποσταλεί στο ClipBoard\r\n"
                                                 "Μπορείτε να το επικολήσετε σε οποιοδήποτε πρόγραμμα"));
    const QImage png(handOff, "png");
    ASSERT_EQ(png.size(), QSize(106, 101));
    // PNG loses nothing, so the pixels can be compared exactly. The conversion is needed because
    // QImage's comparison also takes the pixel format into account, and the PNG reader may have
    // chosen another one.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), shown.copy(10, 10, 106, 101));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(106, 101));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_);
}

TEST_F(Scanvelo, TheSidePanelShowsAMessageAndBlanksKeepTheWidth)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    const QString folder = path(QStringLiteral("ST"));
    QDir().mkpath(folder);
    frmScanner *w = start({QStringLiteral("SAVEFILE;%1;JPG;;;;Σαρώστε τις σελίδες του συμβολαίου").arg(folder)});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width(), formWidth(w) + platform::ui::twipsToPixelsX(2975, w));
    EXPECT_EQ(w->txtOptionalMessage->toPlainText(), QStringLiteral("Σαρώστε τις σελίδες του συμβολαίου"));
    w->close();
    QCoreApplication::processEvents();

    w = start({QStringLiteral("SAVEFILE;%1;JPG;;;;   ").arg(folder)});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width(), formWidth(w));
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(Scanvelo, ACommandLineNameIsUsedAsGivenWithTheKindsExtension)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    const QString folder = path(QStringLiteral("ST"));
    QDir().mkpath(folder);
    // An older file under the very name the save will build, page1.jpg plus .JPG, shows that the
    // extension is added even to a name that has one, and that the file is replaced without a
    // question.
    writeFile(QStringLiteral("ST/page1.jpg.JPG"), QByteArrayLiteral("an older page"));
    frmScanner *w = start({QStringLiteral("SAVEFILE;%1;JPG;;;page1.jpg;").arg(folder)});
    ASSERT_TRUE(w);
    click(1);
    prompts.answer(Answer::Ok);
    click(2);  // no name asked, no question: the command line's name replaces
    EXPECT_EQ(QImage(path(QStringLiteral("ST/page1.jpg.JPG"))).size(), QSize(157, 196));
    EXPECT_EQ(prompts.count(), 1);
    w->close();
    QCoreApplication::processEvents();

    w = start({QStringLiteral("SAVEFILE;%1;BMP;;;p<2>;").arg(folder)});
    ASSERT_TRUE(w);
    click(1);
    prompts.answer(Answer::Ok);
    click(2);
    const QString bmp = path(QStringLiteral("ST/p_2_.BMP"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το αρχείο αποθηκεύτηκε ως: \r\n") + bmp);
    EXPECT_EQ(QImageReader(bmp).format(), "bmp");

    // A save that cannot write says so, and the window stays.
    QFile::remove(bmp);
    // With its folder gone the file cannot be created. The scan is still in the buffer, so the
    // save gets as far as writing, fails there and leaves the window open.
    QDir(folder).removeRecursively();
    prompts.answer(Answer::Ok);
    click(2);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Σφάλμα κατά την αποθήκευση του αρχείου: \r\n") + bmp);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Scanvelo, TheSourceChoiceServesLaterScans)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    frmScanner *w = start({QStringLiteral("PICTCROP;;;106;101;;")});
    ASSERT_TRUE(w);
    bool seen = false;
    // The choice runs a modal dialog inside click(0), which does not return until the dialog ends,
    // so the test's part has to be queued first. The timer fires in the dialog's own event loop,
    // and the captured locals are still alive because the click is still on the stack.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstSources"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);  // none chosen yet: the first
        seen = true;
        list->setCurrentRow(1);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    click(0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(w->scanner()->source(), QStringLiteral("test:1"));
    click(1);
    EXPECT_TRUE(w->lblSuccess->isVisible());
}

TEST_F(Scanvelo, FailuresOfTheDeviceAndAMissingLibraryShowTheirMessagesAndChangeNothing)
{
    {
        // Makes reads report a busy device. The block ends this configuration, its prompts and its
        // window before the second half sets up a SANE that is missing altogether.
        SaneTestConfig sane(true, QStringLiteral("read-status-code \"SANE_STATUS_DEVICE_BUSY\""));
        ScriptedPrompts prompts;
        frmScanner *w = start({QStringLiteral("PICTCROP;;;106;101;;")});
        ASSERT_TRUE(w);
        prompts.answer(Answer::Ok);
        click(1);
        EXPECT_EQ(prompts.lastText(), platform::scan::acquireMessage(platform::scan::AcquireBusy));
        EXPECT_EQ(prompts.messages().back().request.title, QStringLiteral("Scanner Interface Error"));
        EXPECT_EQ(prompts.messages().back().request.icon, Icon::Critical);
        EXPECT_TRUE(w->picBuffer.isNull());
        EXPECT_FALSE(w->picScan->isVisible());
        EXPECT_FALSE(w->lblSuccess->isVisible());
        w->close();
        QCoreApplication::processEvents();
    }
    SaneTestConfig none(false);
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    frmScanner *w = start({});
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->TwainAvailable);
    EXPECT_EQ(prompts.lastText(), platform::scan::missingAtLoadMessage());
    // One answer each for the source choice, the scan and the save. The first two report the
    // missing kit, the save finds no scan, and the close needs no answer.
    prompts.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    click(0);
    EXPECT_EQ(prompts.lastText(), platform::scan::kitMissingMessage());
    click(1);
    EXPECT_EQ(prompts.lastText(), platform::scan::kitMissingMessage());
    click(2);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν έχει γίνει καμμία σάρωση"));
    click(3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_);
}

TEST_F(Scanvelo, ACloseDuringAScanStopsItAndClosesOnceTheDeviceIsDone)
{
    // Reads of at most 1024 bytes with a pause stretch the scan, so that the close request after
    // 100 ms comes in the middle of it.
    SaneTestConfig slow(true, QStringLiteral("read-limit true\nread-limit-size 1024\n"
                                             "read-delay true\nread-delay-duration 20000"));
    ScriptedPrompts prompts;
    frmScanner *w = start({QStringLiteral("PICTCROP;;;106;101;;")});
    ASSERT_TRUE(w);
    // as the main program's give-up does: a close request while the device works
    QTimer::singleShot(100, w, [w] { w->close(); });
    // The close arrives while this click is still inside the scan. Destroying the window at that
    // moment would pull it away under the running call, so the device is stopped first and the
    // window goes afterwards. A stop of this kind shows no message.
    click(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window_);
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(Scanvelo, ABadCommandLineOrHandOffFileIsRefusedWithAMessage)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    int code = 0;
    EXPECT_FALSE(start({QStringLiteral("PICTCROP;;;106;101")}, &code));
    EXPECT_EQ(code, kExitBadCommandLine);
    EXPECT_TRUE(prompts.lastText().endsWith(QStringLiteral("PICTCROP;;;106;101")));

    // A save folder that is not there is told at the start.
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(start({QStringLiteral("SAVEFILE;%1;JPG;;;;").arg(path(QStringLiteral("none")))}));
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Ο φάκελος αποθήκευσης δεν υπάρχει:")));
    window_->close();
    QCoreApplication::processEvents();

    // A hand-off "file" that is a link: nothing written, the operator told, the window stays.
    const QString victim = writeFile(QStringLiteral("keep.txt"), QByteArrayLiteral("keep"));
    const QString link = path(QStringLiteral("link.png"));
    // Writing through the link would change keep.txt, a file the caller did not name, so the
    // target's content is checked as well as the message.
    QFile::link(victim, link);
    frmScanner *w = start({QStringLiteral("PICTCROP;;;106;101;;"), link});
    ASSERT_TRUE(w);
    click(1);
    prompts.answer(Answer::Ok);
    QTest::mousePress(w->picScan, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Η εικόνα δεν γράφτηκε στο αρχείο παράδοσης:")));
    EXPECT_EQ(readFile(victim), QByteArrayLiteral("keep"));
    EXPECT_TRUE(window_);
    w->close();
    QCoreApplication::processEvents();

    // A crop of 0 x 0 hands nothing and says so.
    const QString handOff = writeFile(QStringLiteral("photo.png"), QByteArray());
    // The width abc is no number and the height is left out; both are read as 0, so there is
    // nothing to cut.
    w = start({QStringLiteral("PICTCROP;;;abc;;;"), handOff});
    ASSERT_TRUE(w);
    click(1);
    prompts.answer(Answer::Ok);
    QTest::mousePress(w->picScan, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το μέγεθος αποκοπής είναι 0 x 0")));
    EXPECT_EQ(readFile(handOff), QByteArray());
}

// The real program, started as the main program starts it.
class ScanveloProgram : public Scanvelo {
protected:
    QString program() const
    {
        return QDir(qEnvironmentVariable("VARTO_TEST_BIN", QCoreApplication::applicationDirPath()))
            .filePath(QStringLiteral("Scanvelo"));
    }
    void startProgram(QProcess &p, const QStringList &arguments, const SaneTestConfig &sane)
    {
        // The child gets this process's environment with the test's own folders on top. The shared
        // window folder lets the two processes find each other's windows, and the script variable
        // leads to script.txt.log, where the child's messages can be read back.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SANE_CONFIG_DIR"), sane.folder());
        env.insert(QStringLiteral("VARTO_PROGRAM_FOLDER"), path(QStringLiteral("program")));
        env.insert(QStringLiteral("VARTO_WINDOW_FOLDER"), path(QStringLiteral("windows")));
        env.insert(QStringLiteral("VARTO_TEST_SCRIPT"), writeFile(QStringLiteral("script.txt"), QByteArray()));
        p.setProcessEnvironment(env);
        p.start(program(), arguments);
        ASSERT_TRUE(p.waitForStarted());
    }
    // Waits for the process while this program's events (its window's answers) go on.
    static bool waitEnd(QProcess &p, int ms)
    {
        QElapsedTimer t;
        t.start();
        // One long blocking wait would stall both sides: the child asks this process's window to
        // come forward, and that request is served by the event loop here. So events and waiting
        // take turns, about 20 ms each, until the process ends or the time is up.
        while (p.state() != QProcess::NotRunning && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            p.waitForFinished(20);
        }
        return p.state() == QProcess::NotRunning;
    }
};

TEST_F(ScanveloProgram, ASecondStartBringsTheOpenWindowToTheFrontAndEnds)
{
    SaneTestConfig sane;
    ScriptedPrompts prompts;
    frmScanner *w = start({QStringLiteral("PICTCROP;;;106;101;;")});
    ASSERT_TRUE(w);
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));

    // in this program too: the open window is found and no second one made
    int code = -1;
    // Calls ScanveloStart directly, because start() would overwrite window_ with the null result
    // and lose track of the open window. Null with code 0 means that a window is already there,
    // unlike a refused command line, which has its own code.
    EXPECT_FALSE(ScanveloStart({QStringLiteral("SAVEFILE;;JPG;;;;")}, &code));
    EXPECT_EQ(code, 0);

    QProcess p;
    startProgram(p, {QStringLiteral("SAVEFILE;/;JPG;;;;")}, sane);
    ASSERT_TRUE(waitEnd(p, 30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), w->windowHandle(), 5000);
}

TEST_F(ScanveloProgram, TheProgramPublishesItsWindowForTheCallersWaits)
{
    SaneTestConfig sane;
    const QString handOff = writeFile(QStringLiteral("scrap/photo.png"), QByteArray());
    QProcess p;
    startProgram(p, {QStringLiteral("PICTCROP;;;106;101;;"), handOff}, sane);
    ASSERT_TRUE(varto::WindowWaitOpened(QStringLiteral("Skanitor Pane"), 20));
    // The handle is found through the window folder that both processes share, so a window of
    // another process can be asked to close. The program then has to end with 0 and leave the
    // hand-off file empty.
    const long h = varto::WindowFindByTitlePart(QStringLiteral("Skanitor Pane"), false);
    ASSERT_NE(h, 0);
    EXPECT_EQ(varto::WindowMessagePost(h, varto::WM_CLOSE), 1);
    ASSERT_TRUE(waitEnd(p, 20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(readFile(handOff), QByteArray());  // closed without a crop: nothing handed back
}

TEST_F(ScanveloProgram, ALineOfFewerThanSevenFieldsEndsTheProgramAfterSayingSo)
{
    SaneTestConfig sane;
    QProcess p;
    startProgram(p, {QStringLiteral("PICTCROP;;;106;101")}, sane);
    ASSERT_TRUE(waitEnd(p, 20000));
    EXPECT_EQ(p.exitCode(), kExitBadCommandLine);
    const QByteArray transcript = readFile(path(QStringLiteral("script.txt.log")));
    EXPECT_TRUE(transcript.contains("PICTCROP;;;106;101")) << transcript.toStdString();
}

}  // namespace
