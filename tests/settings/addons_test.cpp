// The add-on programs of the student sets: the description files, the parameter line, the checks
// of the program before it starts, and the add-on buttons of the sets window driven offscreen.
#include "core/data_folder_state.h"
#include "core/working_state.h"
#include "platform/base/error.h"
#include "platform/os/codepage.h"
#include "platform/os/program_folder.h"
#include "settings/addons.h"
#include "settings/frmSET_Gen.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Writes a test file whole, creating the folders above it first and replacing older content. A
// failed open ends just this helper, because ASSERT_TRUE returns from the function it stands in;
// the calling test goes on with its failure recorded.
void putFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    f.close();
    // Permissions are set after the content is written and closed. The default of none leaves what
    // the system gave the new file.
    if (permissions.toInt() != 0)
        f.setPermissions(permissions);
}

// Encodes text as Windows-1253, so the reader has to decode that code page to get the Greek values
// back.
QByteArray greek(const QString &text)
{
    return platform::os::toCodePage(text, platform::os::CodePage::Windows1253);
}

// The "noexec" file of the program check gets the same rights less ExeOwner, so that one bit
// decides between the two outcomes.
constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Gives each test a new data folder, a signed-in user and an empty add-on folder. Tests that open
// the sets window write their descriptions first, as the buttons are expected as soon as it is
// shown.
class AddOnsTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // The blank in the folder name is deliberate: the parameter line test requires it, to show
        // that paths are passed on without quotes.
        useNewDataFolder(QStringLiteral("my data"));
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        // Built from DataFolderPath, so it has to follow useNewDataFolder.
        s.ActionsFolderPath = s.DataFolderPath + QStringLiteral("/ACTIONS");
        QDir().mkpath(actions());
    }

    static QString actions() { return State().ActionsFolderPath; }

    // Writes one description file with four keys, each line ended by CR LF. The text in more goes
    // after the last line end, so it has to consist of whole lines such as "Image=pic.png\r\n".
    static void description(const QString &file, const QString &name, const QString &dir, const QString &exe,
                            const QString &more = QString())
    {
        putFile(actions() + QLatin1Char('/') + file,
                  greek(QStringLiteral("ProgName=") + name + QStringLiteral("\r\nUsage=Τυπώνει τα μέλη\r\nProgDir=") + dir +
                        QStringLiteral("\r\nExename=") + exe + QStringLiteral("\r\n") + more));
    }

    // Adds member 77 with one enrolment, then a set linked to that enrolment, and returns the
    // set's id. MAX picks out the rows just inserted, which relies on the newest row having the
    // highest id.
    static qint64 setWithMember()
    {
        const QString b = State().BranchDBPath;
        exec(b, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (77, 'Βλάχου', 'Άννα')"));
        exec(b, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, XARAKTHRAS, ANEGGR) VALUES (77, 'Πιάνο', 'Ε', '+')"));
        exec(b, QStringLiteral("INSERT INTO M_SET (SET_NAME) VALUES ('Α')"));
        exec(b, QStringLiteral("INSERT INTO M_SETLink (SET_ID, M_ET_AGM, M_ET_ID) SELECT MAX(SET_ID), 77, "
                               "(SELECT MAX(ETHSIA_ID) FROM M_ETHSIA) FROM M_SET"));
        return scalar(b, QStringLiteral("SELECT MAX(SET_ID) FROM M_SET")).toInt();
    }
};

}  // namespace

// Each line of the text probes one reading rule, and the whole table runs once with CR LF and once
// with LF line ends.
TEST_F(AddOnsTest, DescriptionValuesFollowTheLineRules)
{
    const QString lines[] = {QStringLiteral("Σχόλιο χωρίς ίσον"), QStringLiteral("Usage=Τυπώνει=λίστα"),
                             QStringLiteral("ProgName=πρώτο"),    QStringLiteral("ProgName=δεύτερο"),
                             QStringLiteral("  ProgDir=x  "),     QStringLiteral("Image =pic.png"),
                             QStringLiteral("exename=app"),       QStringLiteral("Other= με κενό"),
                             QStringLiteral("Bare")};
    for (const char *end : {"\r\n", "\n"}) {
        QString text;
        for (const QString &l : lines)
            text += l + QLatin1String(end);
        // Both passes use the same path; putFile truncates, so nothing of the CR LF text is left
        // for the LF pass.
        const QString file = path(QStringLiteral("d.DRC"));
        putFile(file, greek(text));
        // An expected QString() also equals an empty string, so these cases do not tell a key
        // without a value from a key that is not there.
        const std::pair<const char *, QString> cases[] = {
            {"Usage", QStringLiteral("Τυπώνει")},  // a second "=" ends the value
            {"ProgName", QStringLiteral("πρώτο")},  // the first of two lines
            {"PROGNAME", QStringLiteral("πρώτο")},
            {"ProgDir", QStringLiteral("x")},  // blanks around the line dropped
            {"Image", QString()},  // "Image " is another key
            {"Image ", QStringLiteral("pic.png")},
            {"Exename", QStringLiteral("app")},  // lower-case keys are read
            {"Other", QStringLiteral(" με κενό")},  // blanks after "=" belong to the value
            {"Bare", QString()},
            {"Missing", QString()},
        };
        for (const auto &[key, value] : cases)
            EXPECT_EQ(AddOnDescriptionValue(QString::fromLatin1(key), file), value) << key << " with " << (end[0] == '\r' ? "CR LF" : "LF");
    }
    // A key that is not found gives an empty value, but a file that is not found raises error 53.
    // ADD_FAILURE is reached only when nothing was thrown.
    try {
        AddOnDescriptionValue(QStringLiteral("Usage"), path(QStringLiteral("none.DRC")));
        ADD_FAILURE() << "a missing file raises";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST_F(AddOnsTest, TheParameterLineByteForByte)
{
    const QString savedVersion = QCoreApplication::applicationVersion();
    // The application version belongs to the whole process. The guard puts it back on every way
    // out, including the early return of a failed ASSERT_TRUE.
    const auto restore = qScopeGuard([&savedVersion] { QCoreApplication::setApplicationVersion(savedVersion); });
    // Leading zeros are dropped part by part: "1.02.030" is expected as "1.2.30" in the line.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.02.030"));
    const WorkingState &s = State();
    // Without a blank in the path the comparison below would say nothing about quoting.
    ASSERT_TRUE(s.DataFolderPath.contains(QLatin1Char(' ')));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(AddOnParameterLine(AddOnParametersNow(QStringLiteral("12"), QStringLiteral("77"), QStringLiteral("305"))),
              QStringLiteral("dbPath=") + s.DataFolderPath + QStringLiteral("|dbFullName=") + s.BranchDBPath +
                  QStringLiteral("|VartoPath=") + platform::os::programFolder() +
                  QStringLiteral("|SET_ID=12|AGM=77|ETHSIA_ID=305|USER=Δοκιμαστής|VartoVersion=1.2.30|VartohInstance=") + pid);
    // With no member chosen the two keys stay in the line with empty values, so the number and
    // order of the parts do not change.
    EXPECT_TRUE(AddOnParameterLine(AddOnParametersNow(QStringLiteral("12"), QString(), QString()))
                    .contains(QStringLiteral("|SET_ID=12|AGM=|ETHSIA_ID=|USER=")));
    // Parameters left at their defaults still give all nine keys, and the blank in "/a b" passes
    // through as it is.
    AddOnParameters p;
    p.dbPath = QStringLiteral("/a b");
    EXPECT_EQ(AddOnParameterLine(p), QStringLiteral("dbPath=/a b|dbFullName=|VartoPath=|SET_ID=|AGM=|ETHSIA_ID=|USER=|"
                                                    "VartoVersion=|VartohInstance="));
}

// Separates names refused by their text from programs refused after looking at the disk, then
// shows the one combination that passes.
TEST_F(AddOnsTest, OnlyAnExecutableFileInsideTheAddOnFolderStarts)
{
    putFile(actions() + QStringLiteral("/good/run"), "#!/bin/sh\n", kExecutable);
    putFile(actions() + QStringLiteral("/good/noexec"), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner);
    putFile(path(QStringLiteral("outside/tool")), "#!/bin/sh\n", kExecutable);
    // Both links have plain names inside the add-on folder but lead outside it, so a check of the
    // names alone would let them through.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/tool")), actions() + QStringLiteral("/good/out")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), actions() + QStringLiteral("/linked")));
    QDir().mkpath(actions() + QStringLiteral("/good/folder"));
    struct Case {
        const char *dir, *exe;
        int error;
    };
    // Error 52 covers names that are empty, climb with "..", start at the root or contain a
    // separator, the backslash included. Error 53 is a program that does not exist. Error 70 is
    // something that exists but leads outside, has no execute right or is a folder.
    const Case cases[] = {
        {"../x", "run", 52},   {"/usr/bin", "sh", 52},  {"good", "a/b", 52},       {"good", "..", 52},
        {"", "run", 52},       {"good", "", 52},        {"good\\..", "run", 52},   {"good", "missing", 53},
        {"good", "out", 70},   {"linked", "tool", 70},  {"good", "noexec", 70},    {"good", "folder", 70},
    };
    for (const Case &c : cases) {
        try {
            AddOnProgramCheck(actions(), QString::fromUtf8(c.dir), QString::fromUtf8(c.exe));
            ADD_FAILURE() << c.dir << " " << c.exe << " passed";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), c.error) << c.dir << " " << c.exe;
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // The returned path is canonical, so the expected one is resolved the same way; a link above
    // the data folder would otherwise make them differ.
    EXPECT_EQ(AddOnProgramCheck(actions(), QStringLiteral("good"), QStringLiteral("run")),
              QFileInfo(actions() + QStringLiteral("/good/run")).canonicalFilePath());
    // A picture path that leads outside gives an empty string instead of an error. The last case,
    // a script without execute right, is accepted: here neither that right nor the content counts.
    EXPECT_EQ(AddOnImagePath(actions(), QStringLiteral("good"), QStringLiteral("../../outside/tool")), QString());
    EXPECT_EQ(AddOnImagePath(actions(), QStringLiteral("linked"), QStringLiteral("tool")), QString());
    EXPECT_FALSE(AddOnImagePath(actions(), QStringLiteral("good"), QStringLiteral("noexec")).isEmpty());
}

// Follows one button through a declined question, a start, a refused folder and a failed start,
// all in the same window.
TEST_F(AddOnsTest, AButtonAsksAndStartsTheAddOnOnTheChosenSet)
{
    putFile(actions() + QStringLiteral("/lister/list"), "#!/bin/sh\n", kExecutable);
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(actions() + QStringLiteral("/lister/pic.png"));
    description(QStringLiteral("a.DRC"), QStringLiteral("Λίστα"), QStringLiteral("lister"), QStringLiteral("list"),
                QStringLiteral("Image=pic.png\r\n"));
    description(QStringLiteral("b.drc"), QStringLiteral("Έξω"), QStringLiteral("../lister"), QStringLiteral("list"));
    // Neither this dot file nor the .txt file gets a button, while "b.drc" does despite its
    // lower-case ending; hence two buttons.
    putFile(actions() + QStringLiteral("/.hidden.DRC"), "ProgName=κρυφό\r\n");
    putFile(actions() + QStringLiteral("/c.txt"), "ProgName=άλλο\r\n");
    // The set exists before the window is built. The test never selects it, yet expects its id in
    // the parameters.
    const qint64 set = setWithMember();
    testsupport::ScriptedPrompts prompts;
    testsupport::RecordingLauncher launcher;
    frmSET_Gen w;
    w.show();
    ASSERT_EQ(w.imgAction.size(), 2);
    EXPECT_TRUE(w.fraActions->isEnabled());
    EXPECT_EQ(w.imgAction[0]->toolTip(), QStringLiteral("Λίστα - Τυπώνει τα μέλη"));
    EXPECT_EQ(w.imgAction[1]->property("Index").toInt(), 1);
    // The centre pixel shows that the picture was found relative to the program's own folder,
    // "lister".
    EXPECT_EQ(w.imgAction[0]->icon().pixmap(24, 24).toImage().pixelColor(12, 12), QColor(Qt::darkGreen));

    prompts.answer(Answer::No);
    w.imgAction[0]->click();
    EXPECT_EQ(launcher.count(), 0);
    ASSERT_EQ(prompts.count(), 1);
    const auto &ask = prompts.messages()[0].request;
    EXPECT_TRUE(ask.text.startsWith(QStringLiteral("Τυπώνει τα μέλη\n")) || ask.text.startsWith(QStringLiteral("Τυπώνει τα μέλη\r\n")));
    EXPECT_EQ(ask.title, QStringLiteral("Λίστα"));
    EXPECT_EQ(ask.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(ask.icon, platform::ui::Icon::Information);

    prompts.answer(Answer::Yes);
    w.imgAction[0]->click();
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records()[0].program, QFileInfo(actions() + QStringLiteral("/lister/list")).canonicalFilePath());
    // The whole parameter line travels as one argument, blanks included. ETHSIA_ID is taken from
    // the window's own member column.
    EXPECT_EQ(launcher.records()[0].arguments,
              QStringList{AddOnParameterLine(AddOnParametersNow(QString::number(set), QStringLiteral("77"), w.MemberColumn(2)))});

    // a description that leads out of the add-on folder starts nothing
    prompts.clear();
    // Two answers are needed: Yes to the question, then Ok to the error message. The launcher
    // count stays at 1 from the start before.
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    w.imgAction[1]->click();
    EXPECT_EQ(launcher.count(), 1);
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Error 52\r\n"))) << prompts.lastText().toStdString();
    EXPECT_EQ(prompts.messages()[1].request.icon, platform::ui::Icon::Information);

    // a start that the system refuses
    prompts.clear();
    launcher.clear();
    launcher.failToStart();
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    w.imgAction[0]->click();
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Error 5\r\n"))) << prompts.lastText().toStdString();
    // The window still works after the failed start and closes normally.
    w.cmdExit->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AddOnsTest, WithoutDescriptionsTheFrameIsDisabled)
{
    setWithMember();
    testsupport::ScriptedPrompts prompts;
    frmSET_Gen w;
    w.show();
    EXPECT_FALSE(w.fraActions->isEnabled());
    // The first button exists even without descriptions, so indexing it is valid; it is just
    // hidden.
    EXPECT_TRUE(w.imgAction[0]->isHidden());
}

TEST_F(AddOnsTest, SeventeenDescriptionsGiveSeventeenButtonsAllReachable)
{
    // The zero-padded names 00.DRC to 16.DRC sort the same by text as by number, so button 16 is
    // program 16. The program itself is not created: a button needs just its description.
    for (int i = 0; i < 17; ++i)
        description(QStringLiteral("%1.DRC").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Εφαρμογή %1").arg(i),
                    QStringLiteral("app"), QStringLiteral("run"));
    setWithMember();
    testsupport::ScriptedPrompts prompts;
    frmSET_Gen w;
    w.show();
    ASSERT_EQ(w.imgAction.size(), 17);
    EXPECT_EQ(w.imgAction[16]->toolTip(), QStringLiteral("Εφαρμογή 16 - Τυπώνει τα μέλη"));
    QWidget *viewport = w.scrActions->viewport();
    // Maps the button into the viewport at each call, so the current scroll position counts, and
    // demands the whole rectangle; a button cut by the edge is not in view.
    const auto inView = [&](QToolButton *b) {
        return viewport->rect().contains(QRect(b->mapTo(viewport, QPoint(0, 0)), b->size()));
    };
    EXPECT_TRUE(inView(w.imgAction[0]));
    EXPECT_TRUE(inView(w.imgAction[15])) << "sixteen fit whole";
    EXPECT_FALSE(inView(w.imgAction[16])) << "the last one lies below the frame's edge";
    w.scrActions->verticalScrollBar()->setValue(w.scrActions->verticalScrollBar()->maximum());
    EXPECT_TRUE(inView(w.imgAction[16])) << "and is reached by scrolling";
    testsupport::saveTestPicture(&w, QStringLiteral("frmSET_Gen_actions"));
}
