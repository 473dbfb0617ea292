// The hand-off to the scanner program, with a stand-in scanner started through the real launcher
// (its behaviour chosen by $VARTO_FAKE_SCANNER), and the photo menu of the student dialog.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/windows_processes.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "students/StudNewForm.h"
#include "students/StudentsForm.h"
#include "core/scanner_handoff.h"
#include "students/students.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "students/students_state.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// The scanner's window is found by this title, both by the checks and by the closing in TearDown.
const QString kTitle = QString::fromLatin1(kScannerWindowTitle);

// Runs the hand-off against a fake scanner that is a separate process. The fixture and that
// process meet through the environment: the variables tell it how to behave, where its window is
// registered and where to write the arguments it got. A test picks the behaviour with
// installScanner before it starts a scan; a test that skips that call has no scanner in its
// program folder. The wait limits, the environment and the clipboard belong to the whole process,
// so TearDown puts them back or empties them.
class ScannerHandOffTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().setPreparedFolders();
        // The hand-off file of a photo scan is created under this folder.
        QDir().mkpath(State().ScrapFolderPath);
        State().CurrentUserCode = QStringLiteral("*NOCODE*");
        State().CurrentUserID = 1;
        // Starts with no right taken away; the photo menu test later takes away right 74.
        State().CurrentUserOperationsExcluded.clear();
        // A folder of this test's own, so a window left by another test is not found here.
        // encodeName gives the bytes that the file system expects for the path.
        qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
        qputenv("VARTO_FAKE_SCANNER_LOG", QFile::encodeName(logFile()));
        // Kept before a test shortens the waits, and given back in TearDown.
        savedWaits_ = ScanWaitsGet();
    }
    void TearDown() override
    {
        // No stand-in is left running for the next test.
        WindowMessagePost(WindowFindByTitlePart(kTitle, true), WM_CLOSE);
        // The close above is a message to another process, so its window may still be up when the
        // call returns; the environment is taken down after this wait.
        WindowWaitClosed(kTitle, 5);
        ScanWaitsSet(savedWaits_);
        qunsetenv("VARTO_FAKE_SCANNER");
        qunsetenv("VARTO_FAKE_SCANNER_LOG");
        qunsetenv("VARTO_WINDOW_FOLDER");
        // The clipboard outlives the test, and a picture left on it would enable Paste at the
        // start of the next one.
        QGuiApplication::clipboard()->clear();
        CoreStateTest::TearDown();
    }

    // The stand-in as the scanner of the program folder, behaving as told.
    void installScanner(const char *mode)
    {
        // QFile::link fails when the target name exists, so call this once per test. A failed
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(QFile::link(QStringLiteral(VARTO_FAKE_SCANNER),
                                QDir(programFolder()).filePath(QString::fromLatin1(kScannerProgram))));
        // A started process inherits the environment as it is at that moment, so the mode must be
        // set before the scan.
        qputenv("VARTO_FAKE_SCANNER", mode);
    }
    QString logFile() const { return path(QStringLiteral("scanner-arguments.txt")); }
    QStringList scannerArguments() const
    {
        // One argument per line. No file gives an empty list, which tells "not started" from
        // "started".
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')) : QStringList();
    }
    static QImage bluePicture()
    {
        // Differs from the scanner's crop in size and colour, 30 x 30 blue against 106 x 101 red,
        // so a test can tell which picture was taken.
        QImage p(30, 30, QImage::Format_RGB32);
        p.fill(Qt::blue);
        return p;
    }

    ScanWaits savedWaits_;
};

TEST_F(ScannerHandOffTest, SaveFileLineCarriesTheFolderEndingInItsSeparatorOrNothing)
{
    EXPECT_EQ(ScanSaveFileLine(QStringLiteral("/data/Φάκελοι/Παπάς, 1.57.{VartoFS}")),
              QStringLiteral("SAVEFILE;/data/Φάκελοι/Παπάς, 1.57.{VartoFS}/;JPG;;;;"));
    // A separator that is already there is not doubled.
    EXPECT_EQ(ScanSaveFileLine(QStringLiteral("/data/a/")), QStringLiteral("SAVEFILE;/data/a/;JPG;;;;"));
    // The semicolon separates the fields of the line, so a folder name containing one would be
    // read as two fields; line breaks and tabs are refused too.
    for (const char *bad : {"/data/a;b", "/data/a\nb", "/data/a\tb"})
        EXPECT_FALSE(ScanSaveFileLine(QString::fromLatin1(bad))) << bad;
}

TEST_F(ScannerHandOffTest, ACropWrittenToTheHandOffFileBecomesThePhotoNotAnOlderClipboardPicture)
{
    installScanner("crop");
    // Put there before the scan, as the older picture that must not be taken for the new photo.
    QGuiApplication::clipboard()->setImage(bluePicture());
    const PhotoScan scan = PhotoScanRun();
    ASSERT_EQ(scan.result, PhotoScanResult::Taken);
    EXPECT_EQ(scan.picture.size(), QSize(106, 101));
    EXPECT_EQ(scan.picture.pixelColor(0, 0), QColor(Qt::red));

    const QStringList args = scannerArguments();
    // The crop order and the hand-off file are two arguments; the size in the order, 106 by 101,
    // is the size of the picture that comes back.
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], QStringLiteral("PICTCROP;;;106;101;;"));
    EXPECT_TRUE(args[1].startsWith(QDir(State().ScrapFolderPath).absolutePath())) << args[1].toStdString();
    EXPECT_FALSE(QFile::exists(args[1])) << "the hand-off file goes with the scan";
}

TEST_F(ScannerHandOffTest, AScannerClosedWithoutAPictureTakesNothingFromBeforeTheScan)
{
    installScanner("nopicture");
    QGuiApplication::clipboard()->setImage(bluePicture());
    testsupport::ScriptedPrompts prompts;
    // The answer is queued before the scan, because the message comes up inside PhotoScanRun.
    prompts.answer(Answer::Ok);
    const PhotoScan scan = PhotoScanRun();
    EXPECT_EQ(scan.result, PhotoScanResult::NoPicture);
    EXPECT_TRUE(scan.picture.isNull());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Δεν έχει αντιγραφεί καμμία εικόνα στο ClipBoard.")});
}

TEST_F(ScannerHandOffTest, AScannerThatNeverShowsGivesTheFiveSecondsMessage)
{
    installScanner("never");
    // The first number is the wait for the window, cut to 1 to keep the test short. The message
    // still says 5, so its text does not follow the setting.
    ScanWaitsSet({1, 180});
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    EXPECT_EQ(PhotoScanRun().result, PhotoScanResult::NotShown);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Το πρόγραμμα σάρωσης δεν εμφανίστηκε εντός 5΄΄")});
}

TEST_F(ScannerHandOffTest, AScanPastTheLimitAsksNoWaitsAgainAndYesClosesTheScanner)
{
    installScanner("stay");
    // Here the second number, the limit for the scan itself, is cut to 1, while the question keeps
    // its fixed 3 minutes.
    ScanWaitsSet({5, 1});
    testsupport::ScriptedPrompts prompts;
    // No starts the wait over and the limit passes again, so the same question comes twice; Yes to
    // the second ends the scan as GivenUp.
    prompts.answer(Answer::No).answer(Answer::Yes);
    const PhotoScan scan = PhotoScanRun();
    EXPECT_EQ(scan.result, PhotoScanResult::GivenUp);
    const QString question =
        QStringLiteral("Η σάρωση της φωτογραφίας δεν έγινε εντός 3 λεπτών να εγκαταλείψω τη διαδικασία;");
    EXPECT_EQ(prompts.texts(), (QStringList{question, question}));
    EXPECT_TRUE(WindowWaitClosed(kTitle, 5)) << "Yes asked the scanner to close";
}

TEST_F(ScannerHandOffTest, SaveFileHandsTheFolderOverAndDoesNotWaitForTheScanner)
{
    installScanner("save");
    // Comma, spaces, braces and Greek letters are all carried through; the separator and the
    // semicolon are what ScanSaveFileLine refuses or adds to.
    const QString folder = path(QStringLiteral("Παπάς Νίκος, 1.57.{VartoFS}"));
    QDir().mkpath(folder);
    EXPECT_TRUE(FolderScanStart(folder));
    EXPECT_NE(WindowFindByTitlePart(kTitle, true), 0) << "back once the window is up, while the scanner goes on";
    // The whole list is compared: unlike a photo scan, a folder scan hands over a single argument.
    EXPECT_EQ(scannerArguments(), QStringList{QStringLiteral("SAVEFILE;") + folder + QStringLiteral("/;JPG;;;;")});
}

TEST_F(ScannerHandOffTest, AFolderScanIsRefusedWithoutTheScannerOrForAFolderItCannotCarry)
{
    // No installScanner yet, so the program folder holds no scanner and the message names that
    // folder.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(FolderScanStart(path(QStringLiteral("a"))));
    EXPECT_EQ(prompts.lastText(), GetMessage(1039, {Variant(programFolder())}));

    installScanner("save");
    prompts.answer(Answer::Ok);
    // Now the scanner is there and the folder name is what stops the scan, with a different
    // message.
    EXPECT_FALSE(FolderScanStart(path(QStringLiteral("a;b"))));
    EXPECT_EQ(prompts.lastText(), GetMessage(1038, {Variant(path(QStringLiteral("a;b")))}));
    EXPECT_FALSE(QFile::exists(logFile())) << "nothing was started";
}

// ---------------------------------------------------------------------------------------------
// The photo menu of the student dialog

class PhotoMenuTest : public ScannerHandOffTest {
protected:
    // Adds one student without a photo and opens the main window with the students' form, from
    // which the tests open the student dialog.
    void SetUp() override
    {
        ScannerHandOffTest::SetUp();
        UserActionsDBEnsure();
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'SearchTimerInterval'"));
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, BRANCH_CODE, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, "
                                     "BIRTHDATE) VALUES (57, 1, 'Παπάς', 'Νίκος', 'Γιώργος', ?, '2010-05-04')"),
             {TextGreekUpper(QStringLiteral("Παπάς"))});
        // The newest row is the student just added; dialog and photo queries go by this ID, not by
        // the AGM.
        id_ = scalar(branch_, QStringLiteral("SELECT MAX(ID) FROM M_MASTER")).toInt();
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The dialog goes before the main window it was opened on. The instances are asked for
        // again at each step, so that one already deleted with its parent is not deleted twice.
        // The base TearDown, which closes the scanner, comes last.
        if (StudNewForm *d = StudNewFormInstance())
            delete d;
        delete main_;
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        ScannerHandOffTest::TearDown();
    }
    StudNewForm *open()
    {
        StudNewForm *d = StudNewFormShow(main_, QStringLiteral("EDIT"), id_, id_);
        QApplication::setActiveWindow(d);
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return d;
    }
    // Releases the left button inside the photo and gives the menu's item states, then runs the
    // named item (none: the menu closes).
    static QMap<QString, bool> photoMenu(StudNewForm *d, const QString &run = QString())
    {
        QMap<QString, bool> states;
        QTimer look;
        look.setInterval(5);
        // The menu is looked at while it is open, from a timer, so this works even if showing it
        // blocks. The states are noted first, then the menu is closed so that the release handler
        // can finish.
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (QApplication::activePopupWidget() == d->mnuPhoto) {
                for (QAction *a : d->mnuPhoto->actions())
                    if (!a->isSeparator())
                        states.insert(a->objectName(), a->isEnabled());
                d->mnuPhoto->close();
                look.stop();
            }
        });
        look.start();
        // Button 1, no modifier, at the point 5, 5 inside the photo.
        d->StudentPhoto_MouseUp(1, 0, 5, 5);
        QApplication::processEvents();
        // The item runs after the menu has closed, so the returned states are those from before
        // its action.
        for (QAction *a : d->mnuPhoto->actions())
            if (a->objectName() == run)
                a->trigger();
        return states;
    }
    QByteArray storedPhoto() const
    {
        // Read from the table and not from the dialog, so it shows what Save really stored.
        return scalar(branch_, QStringLiteral("SELECT PHOTO FROM M_MASTER WHERE ID = %1").arg(id_)).toBytes();
    }

    qint64 id_ = 0;
    QMainWindow *main_ = nullptr;
};

TEST_F(PhotoMenuTest, TheMenuOffersWhatThePhotoClipboardAndScannerAllow)
{
    StudNewForm *d = open();
    QMap<QString, bool> s = photoMenu(d);
    EXPECT_FALSE(s.value(QStringLiteral("mnuPhotoCopy")));
    EXPECT_FALSE(s.value(QStringLiteral("mnuPhotoCut")));
    EXPECT_FALSE(s.value(QStringLiteral("mnuPhotoPaste")));
    EXPECT_FALSE(s.value(QStringLiteral("mnuScan"))) << "no scanner in the program folder";

    // The dialog stays open: the states are worked out at each opening of the menu, so the new
    // scanner and clipboard picture count at once.
    installScanner("crop");
    QGuiApplication::clipboard()->setImage(bluePicture());
    // These states still belong to the empty photo; the paste happens after they are noted, and
    // the next call shows its effect on Copy and Cut.
    s = photoMenu(d, QStringLiteral("mnuPhotoPaste"));
    EXPECT_TRUE(s.value(QStringLiteral("mnuPhotoPaste")));
    EXPECT_TRUE(s.value(QStringLiteral("mnuScan")));
    s = photoMenu(d);
    EXPECT_TRUE(s.value(QStringLiteral("mnuPhotoCopy")));
    EXPECT_TRUE(s.value(QStringLiteral("mnuPhotoCut")));
    testsupport::saveTestPicture(d, QStringLiteral("StudNewForm-photo"));

    // a right release, or one outside the photo: no menu
    bool shown = false;
    QTimer look;
    // Watches for whatever popup comes up, not just the photo menu, and closes it so that a
    // failure does not block the test.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget()) {
            shown = true;
            QApplication::activePopupWidget()->close();
        }
    });
    look.start(5);
    d->StudentPhoto_MouseUp(2, 0, 5, 5);
    // One pixel beyond the right edge, with the left button, so the position alone decides.
    d->StudentPhoto_MouseUp(1, 0, d->StudentPhoto->width() + 1, 5);
    QApplication::processEvents();
    EXPECT_FALSE(shown);

    // without right 74: the rights message at every release, no menu
    State().CurrentUserOperationsExcluded = QStringLiteral("74");
    testsupport::ScriptedPrompts prompts;
    // One answer for one release; the count below proves that a single message came.
    prompts.answer(Answer::Ok);
    d->StudentPhoto_MouseUp(1, 0, 5, 5);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompts.count(), 1);
}

TEST_F(PhotoMenuTest, AScannedPhotoIsSavedAsPngAndACutPhotoIsSavedEmpty)
{
    installScanner("crop");
    StudNewForm *d = open();
    photoMenu(d, QStringLiteral("mnuScan"));
    d->Save->click();
    QApplication::processEvents();
    QImage saved;
    // The format is named, so a photo stored as anything but PNG fails to load.
    ASSERT_TRUE(saved.loadFromData(storedPhoto(), "PNG"));
    EXPECT_EQ(saved.size(), QSize(106, 101));

    d = open();
    photoMenu(d, QStringLiteral("mnuPhotoCut"));
    // The cut picture has the scanned size, so it is the photo saved above that went to the
    // clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(106, 101));
    d->Save->click();
    QApplication::processEvents();
    // The column becomes NULL and does not hold an empty value.
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT PHOTO IS NULL FROM M_MASTER WHERE ID = %1").arg(id_)).toBool());
}

}  // namespace
