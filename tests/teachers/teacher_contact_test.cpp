// The current teacher's card, SMS phone, dialling, document folder and scanning on the teachers'
// window.
#include "core/messages_counters.h"
#include "core/person_contact.h"
#include "core/scanner_handoff.h"
#include "lib/windows_processes.h"
#include "platform/os/launcher.h"
#include "platform/db/data_source.h"
#include "students/students_state.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "teachers/teacher_contact.h"
#include "teachers/teachers_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace teachertest {
namespace {

using platform::ui::Answer;
using platform::ui::Icon;
using testsupport::popupOf;
using testsupport::tipTexts;

// The line that parts the sections of the card is compared character by character, so its length
// of 60 is part of the expected text.
const QString kRule = QString(60, QLatin1Char('_'));
// The text speaks of 5 seconds whatever wait is set; the test that expects it runs with a shorter
// one.
const QString kNotShown = QStringLiteral("Το πρόγραμμα σάρωσης δεν εμφανίστηκε εντός 5΄΄");

// The keys are column names of K_MASTER, so the same values serve as input for the card functions
// and, through addPapas, as a row of the table. A null string for the comments gives a null value,
// which the card shows as nothing.
TeacherValues papas(const QString &comments)
{
    TeacherValues t;
    const std::pair<const char *, Variant> fields[] = {
        {"TEACH_CODE", Variant(qint64(5))},
        {"EPVNYMO", Variant(QStringLiteral("Παπάς"))},
        {"ONOMA", Variant(QStringLiteral("Γιώργος"))},
        {"PATRVNYMO", Variant(QStringLiteral("Νικόλαος"))},
        {"BIRTHDATE", Variant(QDate(1980, 2, 1))},
        {"ODOS", Variant(QStringLiteral("Ερμού 5"))},
        {"TK", Variant(QStringLiteral("10563"))},
        {"POLH", Variant(QStringLiteral("Αθήνα"))},
        {"THLEFVNA", Variant(QStringLiteral("2101234567, 6971234567"))},
        {"FAX", Variant(QStringLiteral("2107654321"))},
        {"EMAIL", Variant(QStringLiteral("papas@example.gr"))},
        {"IPAGE", Variant()},
        {"ADT", Variant(QStringLiteral("ΑΒ123456"))},
        {"DOY", Variant(QStringLiteral("Α' Αθηνών"))},
        {"AFM", Variant(QStringLiteral("094019245"))},
        {"AMT", Variant(QStringLiteral("01028012345"))},
        {"ADVSMSPHONE", Variant(QStringLiteral("6971234567"))},
        {"COMMENTS", comments.isNull() ? Variant() : Variant(comments)}};
    for (const auto &[name, value] : fields)
        t.insert(QString::fromLatin1(name), value);
    return t;
}

TEST(TeacherCardText, IsTheElevenLinesWithTheCommentsLastAndNullsEmpty)
{
    // The null IPAGE keeps its label with nothing after it, so the number of lines does not depend
    // on which fields are filled.
    const QString head = QStringLiteral(
        "01/02/1980\r\n"
        "Ερμού 5, 10563 Αθήνα\r\n"
        "2101234567, 6971234567 FAX: 2107654321\r\n"
        "E-Mail          : papas@example.gr\r\n"
        "Ιστοσελίδα      : \r\n") + kRule + QStringLiteral("\r\n"
        "Α.Δ.Τ.          : ΑΒ123456\r\n"
        "Δ.Ο.Υ. - Α.Φ.Μ. : Α' Αθηνών - 094019245\r\n"
        "ΑΜΚΑ            : 01028012345\r\n") + kRule + QStringLiteral("\r\n");
    // The comments come last because they may hold line breaks of their own, as here; the lines
    // above them keep their places.
    EXPECT_EQ(TeacherCardText(papas(QStringLiteral("Θεωρία\r\nΌχι Δευτέρα"))), head + QStringLiteral("Θεωρία\r\nΌχι Δευτέρα"));
    EXPECT_EQ(TeacherCardText(papas(QString())), head) << "no comment: ends with the second rule and its line break";
    EXPECT_EQ(TeacherCardTitle(papas(QString())), QStringLiteral("Παπάς Γιώργος (Νικόλαος)"));

    // Only the surname is present, so a missing key must act like a null value. The separators
    // stay: the title keeps both blanks and the empty brackets, and the address line is a comma
    // and two blanks.
    TeacherValues bare{{QStringLiteral("EPVNYMO"), Variant(QStringLiteral("Α"))}};
    EXPECT_EQ(TeacherCardTitle(bare), QStringLiteral("Α  ()"));
    EXPECT_TRUE(TeacherCardText(bare).startsWith(QStringLiteral("\r\n,  \r\n FAX: \r\n")));
}

// Runs the window's contact buttons against a database row, and undoes what outlives a test:
// message windows, the fake scanner's process, the scan waits and the environment variables.
class TeacherContactTest : public TeachersWindowTest {
protected:
    void SetUp() override
    {
        TeachersWindowTest::SetUp();
        State().setPreparedFolders();
        // The waits are shared by the whole program and one test changes them, so they are kept
        // here and put back in TearDown.
        savedWaits_ = ScanWaitsGet();
    }
    void TearDown() override
    {
        // Message windows that are still open would otherwise remain among the application's
        // top-level widgets and be there for the next test.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<frmT_MessageShow *>(w))
                delete w;
        const QString title = QString::fromLatin1(kScannerWindowTitle);
        // The fake scanner is a process of its own and goes on after the scan has returned. It is
        // asked to close and waited for, so that its window is not found by a later test.
        WindowMessagePost(WindowFindByTitlePart(title, true), WM_CLOSE);
        WindowWaitClosed(title, 5);
        ScanWaitsSet(savedWaits_);
        // Child processes inherit these variables, so a value left set would steer the fake
        // scanner of another test.
        qunsetenv("VARTO_FAKE_SCANNER");
        qunsetenv("VARTO_FAKE_SCANNER_LOG");
        qunsetenv("VARTO_WINDOW_FOLDER");
        TeachersWindowTest::TearDown();
    }

    // The teacher of code 5 with every field of the card, under that name.
    static void addPapas(const QString &name = QStringLiteral("Γιώργος"), const QString &smsPhone = QStringLiteral("6971234567"))
    {
        TeacherValues t = papas(QStringLiteral("Θεωρία"));
        t[QStringLiteral("ONOMA")] = Variant(name);
        // An empty argument is stored as NULL, not as an empty string.
        t[QStringLiteral("ADVSMSPHONE")] = smsPhone.isEmpty() ? Variant() : Variant(smsPhone);
        // This column is added only for the insert; it holds the surname in Greek capitals and is
        // no part of the card.
        t.insert(QStringLiteral("EPVNYMO_INDEX"), Variant(TextGreekUpper(QStringLiteral("Παπάς"))));
        QStringList names, marks;
        QList<Variant> values;
        // Names, marks and values are gathered in one pass over the map, so the n-th mark always
        // stands for the n-th column. The values are bound and not written into the statement,
        // which lets nulls and dates through as they are.
        for (auto i = t.cbegin(); i != t.cend(); ++i) {
            names.append(i.key());
            marks.append(QStringLiteral("?"));
            values.append(i.value());
        }
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
    }

    // Only the release is sent, without a press before it, since the release is what the window's
    // labels act on. The event goes straight to the widget, so its effects are there when this
    // returns, and a dialog opened by it must be scripted beforehand.
    static void release(QWidget *w, double x = 2, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, 3), w->mapToGlobal(QPointF(x, 3)), Qt::LeftButton,
                      Qt::NoButton, mods);
        QApplication::sendEvent(w, &e);
    }
    // Moves the mouse over the label and returns the pointer that the window noted in the label's
    // property. A property that was not set reads as 0, the same as no special pointer.
    static int pointerAt(QLabel *label, double x)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 3), label->mapToGlobal(QPointF(x, 3)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(label, &e);
        return label->property(kPointerProperty).toInt();
    }
    // The x of the middle of the character at that place of the label's caption.
    static double xOf(QLabel *label, int at)
    {
        // Measures with the label's own font from the left edge of its contents, so the place
        // holds whatever font the machine has. The middle of the character is taken to stay clear
        // of its neighbours.
        const QFontMetricsF fm(label->font());
        const QString text = label->text();
        return label->contentsRect().left() + fm.horizontalAdvance(text.left(at)) + fm.horizontalAdvance(text.at(at)) / 2;
    }
    static QAction *item(frmK_Main *f, const char *name)
    {
        return f->mnuPopScanOpen->findChild<QAction *>(QString::fromLatin1(name));
    }
    static QString tcfold() { return State().TeacherFoldersPath; }
    static QStringList folders()
    {
        // Hidden is needed for names that begin with a dot, such as the one made from the surname
        // "../..", which would be left out of the list on Unix.
        return QDir(tcfold()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    ScanWaits savedWaits_;
};

TEST_F(TeacherContactTest, TheCardShowsTheCurrentTeacherAndNothingWhileTheListIsEmpty)
{
    testsupport::ScriptedPrompts prompts;
    frmK_Main *f = open();
    release(f->imgZoom);
    release(f->imgSMS);
    EXPECT_EQ(prompts.count(), 0) << "no teacher: the card and SMS buttons do nothing";
    delete f;

    addPapas();
    f = open();
    prompts.answer(Answer::Ok);
    release(f->imgZoom);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const auto &shown = prompts.messages()[0].request;
    EXPECT_EQ(shown.title, QStringLiteral("Παπάς Γιώργος (Νικόλαος)"));
    EXPECT_EQ(shown.icon, Icon::Information);
    // The expected text comes from the function whose exact output is tested above, so this checks
    // the way from the table's row to the message.
    EXPECT_EQ(shown.text, TeacherCardText(papas(QStringLiteral("Θεωρία"))));
}

TEST_F(TeacherContactTest, TheSmsPhoneIsQueuedOnceAndAnEmptyOneOrARefusedRightAddsNothing)
{
    addPapas();
    frmK_Main *f = open();
    EXPECT_EQ(f->imgSMS->toolTip(), QStringLiteral("Στέλνει το τηλέφωνο στο χαρτοφύλακα αποστολής SMS"));
    release(f->imgSMS);
    // Message 228 answers a phone that was added and 229 one that is already queued.
    EXPECT_EQ(tipTexts(), QStringList{GetMessage(228)});
    release(f->imgSMS);
    // The first tip is still up when the second comes, and the order in which the two are listed
    // is not relied on, so both lists are sorted.
    QStringList tips = tipTexts();
    tips.sort();
    QStringList expected{GetMessage(228), GetMessage(229)};
    expected.sort();
    EXPECT_EQ(tips, expected);
    // One row is read for the count and the contents together; the leading 1 shows that the second
    // click added nothing. What is queued is a query for the phone and not the number itself.
    EXPECT_EQ(scalar(State().CommonDBPath, QStringLiteral("SELECT COUNT(*) || '|' || Name || '|' || Role || '|' || Query FROM SMS"))
                  .toString(),
              QStringLiteral("1|Παπάς Γιώργος|Καθηγητής|SELECT ADVSMSPHONE FROM K_MASTER WHERE TEACH_CODE=5"));

    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok).answer(Answer::Ok);
    // Operation 113 is the right to queue a phone; while it stands among the excluded ones, the
    // click must end in the refusal.
    State().CurrentUserOperationsExcluded = QStringLiteral("113");
    release(f->imgSMS);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχετε δικαίωμα"))) << prompts.lastText().toStdString();
    State().CurrentUserOperationsExcluded.clear();
    exec(branch(), QStringLiteral("UPDATE K_MASTER SET ADVSMSPHONE = NULL"));
    // The window is made to read the teacher again, since the phone was emptied directly in the
    // table behind its back.
    f->TeacherListRefresh(5);
    release(f->imgSMS);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το πεδίο 'Τηλέφωνο για SMS' είναι κενό"));
    // Still the one row from the beginning: neither the refusal nor the empty phone added another.
    EXPECT_EQ(scalar(State().CommonDBPath, QStringLiteral("SELECT COUNT(*) FROM SMS")).toInt(), 1);
}

TEST_F(TeacherContactTest, ThePhoneLabelPointsAtNumbersAndProposesThePrefixedRunUnderThePointer)
{
    // The dialling prefix is set before the window opens; it is the 0 in front of the proposed
    // numbers below.
    exec(State().CommonDBPath, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'DialPrefix'"));
    addPapas();
    frmK_Main *f = open();
    QLabel *label = f->Label1[3];
    ASSERT_EQ(label->text(), QStringLiteral("2101234567, 6971234567"));
    // The caption is split at blanks only. The comma at place 10 belongs to the first number's
    // run, while place 11 is the blank between the two.
    EXPECT_EQ(pointerAt(label, xOf(label, 3)), kPhonePointer) << "a digit";
    EXPECT_EQ(pointerAt(label, xOf(label, 10)), kPhonePointer) << "the comma";
    EXPECT_EQ(pointerAt(label, xOf(label, 11)), 0) << "the blank";

    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    // The first question is cancelled and the second answered, in the order of the two clicks
    // below.
    prompts.cancelInput().input(QStringLiteral("06971234567"));
    pointerAt(label, xOf(label, 3));
    release(label, xOf(label, 3));
    // The run under the pointer is proposed as it stands, with its comma, behind the prefix: 0 and
    // "2101234567,".
    EXPECT_EQ(prompts.inputDefaults(), QStringList{QStringLiteral("02101234567,")});
    EXPECT_EQ(prompts.texts().value(0), GetMessage(156));
    EXPECT_EQ(launcher.count(), 0) << "Cancel dials nothing";

    // The second number begins at place 12, so place 15 lies inside it.
    pointerAt(label, xOf(label, 15));
    release(label, xOf(label, 15));
    EXPECT_EQ(prompts.inputDefaults().value(1), QStringLiteral("06971234567"));
    EXPECT_EQ(launcher.openedWithDesktop(), QStringList{QStringLiteral("tel:06971234567")});

    const double beyond = label->contentsRect().left() + QFontMetricsF(label->font()).horizontalAdvance(label->text()) + 20;
    // The point must still be on the label, or the check would say nothing about the empty space
    // after the text.
    ASSERT_LT(beyond, label->width());
    EXPECT_EQ(pointerAt(label, beyond), 0) << "right of the text";
    release(label, beyond);
    EXPECT_EQ(prompts.count(), 2) << "nothing is asked";
}

TEST_F(TeacherContactTest, TheFolderFollowsTheTeachersNameKeepsItsFilesAndStaysInsideTheTeachersFolder)
{
    QDir().mkpath(tcfold());
    // The 5 near the end is the teacher's code, and by it the folder is recognised. The name in
    // front is the old one, while the row added below already has the new first name.
    const QString old = QStringLiteral("Παπάς Γιώργος, 001.5.{VartoFS}");
    QDir(tcfold()).mkpath(old);
    QFile page(QDir(tcfold()).filePath(old + QStringLiteral("/σελίδα1.jpg")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    addPapas(QStringLiteral("Νίκος"));
    frmK_Main *f = open();
    testsupport::RecordingLauncher launcher;

    // A plain click brings up the menu; with Shift or Alt held it does not, and none of the three
    // opens anything by itself.
    EXPECT_EQ(popupOf([&] { release(f->imgFolder); }), QStringLiteral("mnuPopScanOpen"));
    EXPECT_EQ(popupOf([&] { release(f->imgFolder, 2, Qt::ShiftModifier); }), QString());
    EXPECT_EQ(popupOf([&] { release(f->imgFolder, 2, Qt::AltModifier); }), QString());
    EXPECT_EQ(launcher.count(), 0);

    const QString renamed = QStringLiteral("Παπάς Νίκος, 001.5.{VartoFS}");
    // Opening first renames the folder to the teacher's present name, so the page in it moves
    // along and no second folder appears.
    item(f, "mnuTeachFolderOpen")->trigger();
    EXPECT_EQ(folders(), QStringList{renamed});
    EXPECT_TRUE(QFile::exists(QDir(tcfold()).filePath(renamed + QStringLiteral("/σελίδα1.jpg"))));
    ASSERT_EQ(launcher.openedWithDesktop().size(), 1);
    EXPECT_EQ(QDir::cleanPath(launcher.openedWithDesktop()[0]), QDir(tcfold()).filePath(renamed));
    item(f, "mnuTeachFolderOpen")->trigger();
    EXPECT_EQ(folders(), QStringList{renamed}) << "a second opening changes nothing";
    EXPECT_EQ(launcher.openedWithDesktop().size(), 2);

    // Characters that would split a path become underscores, so a surname of "../.." gives a plain
    // name inside the teachers' folder instead of a way out of it. The second turn meets the
    // folder made by the first one for the same code.
    for (const auto &[surname, folder] : {std::pair{"Παπά/ς:", "Παπά_ς_ Νίκος, 001.6.{VartoFS}"},
                                          std::pair{"../..", ".._.. Νίκος, 001.6.{VartoFS}"}}) {
        exec(branch(), QStringLiteral("UPDATE K_MASTER SET TEACH_CODE = 6, EPVNYMO = ?"), {QString::fromUtf8(surname)});
        TeacherValues t{{QStringLiteral("TEACH_CODE"), Variant(qint64(6))},
                        {QStringLiteral("EPVNYMO"), Variant(QString::fromUtf8(surname))},
                        {QStringLiteral("ONOMA"), Variant(QStringLiteral("Νίκος"))}};
        EXPECT_EQ(TeacherFolderOpen(t, false), QDir(tcfold()).filePath(QString::fromUtf8(folder))) << surname;
    }
    EXPECT_EQ(folders().size(), 2) << "the second name renamed the first folder of code 6";
}

TEST_F(TeacherContactTest, AFolderThatCannotBeMadeOrRenamedIsSaidAndNothingIsOpenedOrScanned)
{
    addPapas();
    frmK_Main *f = open();
    // the teachers' folder is a file: nothing can be made in it
    QDir(tcfold()).removeRecursively();
    // The parent folder must exist for the file to be created under the name of the teachers'
    // folder.
    QDir().mkpath(QFileInfo(tcfold()).absolutePath());
    QFile blocker(tcfold());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok).answer(Answer::Ok);
    item(f, "mnuTeachFolderOpen")->trigger();
    item(f, "mnuTeachFolderScan")->trigger();
    const QString wanted = QDir(tcfold()).filePath(QStringLiteral("Παπάς Γιώργος, 001.5.{VartoFS}"));
    // Both menu items report the same failure with the full path wanted, one message each, and
    // stop there.
    EXPECT_EQ(prompts.texts(), QStringList(2, GetMessage(kMsgTeacherFolderNotMade, {Variant(wanted)})));
    EXPECT_EQ(launcher.count(), 0);

    // a folder of the teacher under an earlier name that cannot take the new one is kept and used
    ASSERT_TRUE(QFile::remove(tcfold()));
    const QString old = QDir(tcfold()).filePath(QStringLiteral("Παπάς Γ., 001.5.{VartoFS}"));
    QDir().mkpath(old);
    // A plain file already bears the wanted name, so the folder cannot be renamed to it.
    QFile taken(wanted);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    prompts.answer(Answer::Ok);
    item(f, "mnuTeachFolderOpen")->trigger();
    // The message gives the new name without its path and the folder that stays in use with its
    // full path.
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgTeacherFolderKept, {Variant(QStringLiteral("Παπάς Γιώργος, 001.5.{VartoFS}")),
                                                                    Variant(old)}));
    // A failed rename is no reason to refuse: the files are in the old folder, so that is the one
    // opened.
    EXPECT_EQ(launcher.openedWithDesktop(), QStringList{old});
}

// Folders handed to the desktop are only recorded; programs start for real.
class ProgramsOnlyLauncher final : public platform::os::Launcher {
public:
    // The launcher in force is taken before this one replaces it; asked for afterwards, it would
    // be this object itself, and start would call itself without end. The destructor puts the
    // former one back.
    ProgramsOnlyLauncher() : real_(&platform::os::launcher()) { previous_ = platform::os::setLauncher(this); }
    ~ProgramsOnlyLauncher() override { platform::os::setLauncher(previous_); }
    platform::os::LaunchOutcome start(const platform::os::LaunchRequest &r) override
    {
        // Requests to the desktop opener are kept by their first argument and answered as started,
        // so the caller goes on as if the folder had opened.
        if (r.program != QLatin1String(platform::os::kDesktopOpener))
            return real_->start(r);
        opened.append(r.arguments.value(0));
        return {platform::os::LaunchOutcome::Status::Started};
    }
    platform::os::LaunchOutcome run(const platform::os::LaunchRequest &r, int timeoutMs) override
    {
        return real_->run(r, timeoutMs);
    }
    QStringList opened;

private:
    platform::os::Launcher *real_ = nullptr, *previous_ = nullptr;
};

TEST_F(TeacherContactTest, TheScanHandsTheFolderToTheScannerWithoutWaitingForIt)
{
    addPapas();
    frmK_Main *f = open();
    // A launcher that only records would not do here, because the fake scanner has to run and show
    // its window.
    ProgramsOnlyLauncher launcher;
    testsupport::ScriptedPrompts prompts;

    // right 112 refused: its message and no menu
    State().CurrentUserOperationsExcluded = QStringLiteral("112");
    prompts.answer(Answer::Ok);
    EXPECT_EQ(popupOf([&] { release(f->imgFolder); }), QString());
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχετε δικαίωμα"))) << prompts.lastText().toStdString();
    State().CurrentUserOperationsExcluded.clear();

    // no scanner in the program folder
    prompts.answer(Answer::Ok);
    item(f, "mnuTeachFolderScan")->trigger();
    EXPECT_EQ(prompts.lastText(), GetMessage(1039, {Variant(programFolder())}));
    const QString folder = QDir(tcfold()).filePath(QStringLiteral("Παπάς Γιώργος, 001.5.{VartoFS}"));
    EXPECT_EQ(launcher.opened, QStringList{folder}) << "the folder opens before the scanner is looked for";

    // The fake scanner is linked under the name of the real program only now, after the check that
    // a missing one is reported.
    ASSERT_TRUE(QFile::link(QStringLiteral(VARTO_FAKE_SCANNER),
                            QDir(programFolder()).filePath(QString::fromLatin1(kScannerProgram))));
    const QString log = path(QStringLiteral("scanner-arguments.txt"));
    // The variables are set before the scan is chosen, as a process takes its environment when it
    // starts.
    qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(path(QStringLiteral("windows"))));
    qputenv("VARTO_FAKE_SCANNER_LOG", QFile::encodeName(log));
    qputenv("VARTO_FAKE_SCANNER", "save");
    const int before = prompts.count();
    item(f, "mnuTeachFolderScan")->trigger();
    EXPECT_EQ(prompts.count(), before) << prompts.lastText().toStdString();
    // The window is still there after the menu item has returned, which shows that the scan waits
    // for the window to appear and not for the scanner to end.
    EXPECT_NE(WindowFindByTitlePart(QString::fromLatin1(kScannerWindowTitle), true), 0)
        << "back once the window is up, while the scanner goes on";
    QFile arguments(log);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The folder is passed with a slash at its end, between the command and the file type, in one
    // string parted by semicolons.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
              QStringLiteral("SAVEFILE;") + folder + QStringLiteral("/;JPG;;;;"));
    arguments.close();
    // The first scanner has to be gone before the next attempt, or its window would be taken for
    // that of the scanner that never shows one.
    WindowMessagePost(WindowFindByTitlePart(QString::fromLatin1(kScannerWindowTitle), true), WM_CLOSE);
    WindowWaitClosed(QString::fromLatin1(kScannerWindowTitle), 5);

    qputenv("VARTO_FAKE_SCANNER", "never");
    // The waits are changed so that the scan gives up soon on a window that does not come;
    // TearDown restores them.
    ScanWaitsSet({1, 180});
    prompts.answer(Answer::Ok);
    item(f, "mnuTeachFolderScan")->trigger();
    EXPECT_EQ(prompts.lastText(), kNotShown);
}

}  // namespace
}  // namespace teachertest
