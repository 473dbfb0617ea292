// The start-up duties: the start date of the school year, the old files, the periodic purge and
// compaction, and the offer of the new school year.
#include "shell/check_in.h"

#include "core/core_state_fixture.h"
#include "core/exit_backup_folder.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "support/scripted_prompts.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/os/instance_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Fixture for the start-up duties, on top of the core state fixture. Settings are rows of
// SYSTEM_ZQ in the common database, so a test arranges its case with setLine, fixes the clock,
// runs the duty and reads the result back with line. The starting point is a program already in
// use whose school year began on 01/09/2024.
class CheckInTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below need its state and its common database.
        CoreStateTest::SetUp();
        State().setBranchDBFileName(QStringLiteral("P001.MDB"));
        State().setPreparedFolders();
        // The exit backup folder lies under the cache folder, so pointing the cache into the
        // test's own folder keeps the deletions and mode changes away from the user's files.
        // TearDown puts the saved value back.
        oldCache_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
        // With this set, CheckIn passes without the first-use request for a start date; the test
        // that sets it to False gets one input box.
        setLine(QStringLiteral("_USED"), QStringLiteral("True"));
        setLine(QStringLiteral("SchoolYearStartDate"), QStringLiteral("01/09/2024"));
    }
    void TearDown() override
    {
        qputenv("XDG_CACHE_HOME", oldCache_);
        CoreStateTest::TearDown();
    }
    void setLine(const QString &name, const QString &value) const
    {
        // The values are bound in the order of the question marks: value first, then name. An
        // UPDATE changes existing rows alone, so a name that is not in the table leaves nothing
        // behind.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(name)});
    }
    QString line(const QString &name) const
    {
        return scalar(common_, QStringLiteral("SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = '") + name +
                                   QStringLiteral("'"))
            .toString();
    }
    // A file in the folder last changed the given number of days before the clock's day.
    QString oldFile(const QString &folder, const QString &name, int days) const
    {
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        f.open(QIODevice::ReadWrite);  // written and closed first, so no late write moves the time
        // The age counts back from the fixed clock, so a test must set its clock before it calls
        // this. With the clock on 2 March 2025, 93 days gives 29 November 2024 at noon.
        f.setFileTime(QDateTime(platform::os::today().addDays(-days), QTime(12, 0)), QFileDevice::FileModificationTime);
        f.close();
        return file;
    }

    QByteArray oldCache_;
};

TEST_F(CheckInTest, TheNewSchoolYearIsOfferedAYearAfterTheStart)
{
    // The last pack is the very moment of the second clock below, so no time has passed since it
    // in either half of the test.
    setLine(QStringLiteral("LastPackDate"), QStringLiteral("01/09/2025 00:00:00"));
    {
        // One minute before the anniversary nothing is asked. The block ends this clock and these
        // prompts before the second pair is made.
        platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 8, 31), QTime(23, 59)));
        EXPECT_FALSE(SchoolYearIsOver());
        testsupport::ScriptedPrompts prompts;
        CheckIn();
        EXPECT_EQ(prompts.count(), 0);
    }
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 9, 1), QTime(0, 0)));
    // The year is over from the first minute of 1 September 2025, not from the day after.
    EXPECT_TRUE(SchoolYearIsOver());
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::No);
    CheckIn();
    ASSERT_EQ(prompts.count(), 1);
    const platform::ui::MessageRequest &asked = prompts.messages().at(0).request;
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Συμπληρώθηκε ένας χρόνος")));
    // The years in the title come from the start date: 01/09/2024 gives 2024-2025.
    EXPECT_EQ(asked.title, QStringLiteral("Λήξη σχολικού έτους 2024-2025"));
    EXPECT_EQ(asked.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(asked.icon, platform::ui::Icon::Exclamation);
    // Of Yes and No the second is No, so a bare Enter does not start a new school year.
    EXPECT_EQ(asked.defaultButton, 2);
}

// Records the input boxes and answers them from a list.
class InputScript final : public platform::ui::Answerer {
public:
    // Installs itself as the answerer and remembers the one before. previous_ is declared last, so
    // the lists are already built when setAnswerer receives this object.
    explicit InputScript(QList<platform::ui::InputAnswer> answers)
        : answers_(std::move(answers)), previous_(platform::ui::setAnswerer(this))
    {}
    // Puts the earlier answerer back before the lists are destroyed, so no later box can reach a
    // dead object.
    ~InputScript() override { platform::ui::setAnswerer(previous_); }
    Answer message(const platform::ui::MessageRequest &r) override
    {
        messages.append(r);
        // No declines the offer of the new school year, and the message stays recorded for the
        // test to read.
        return Answer::No;
    }
    platform::ui::InputAnswer input(const platform::ui::InputRequest &r) override
    {
        asked.append(r);
        // Once the list is used up, a valid date is typed. A loop that asks too often therefore
        // ends, and the surplus shows in the size of asked.
        return answers_.isEmpty() ? platform::ui::InputAnswer{true, QStringLiteral("01/09/2024")}
                                  : answers_.takeFirst();
    }
    QString file(const platform::ui::FileRequest &) override { return {}; }
    QList<platform::ui::InputRequest> asked;
    QList<platform::ui::MessageRequest> messages;

private:
    QList<platform::ui::InputAnswer> answers_;
    platform::ui::Answerer *previous_;
};

TEST_F(CheckInTest, TheStartDateIsAskedUntilADateIsTypedAndKeptAsTyped)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    // A box left without an answer, a day that does not exist (31 February) and at last a real
    // date: the first two must each lead to another question.
    InputScript script({{false, QString()}, {true, QStringLiteral("31/02/2024")}, {true, QStringLiteral("15/9/2024")}});
    SchoolYearStartDateAsk();
    ASSERT_EQ(script.asked.size(), 3);
    EXPECT_EQ(script.asked.at(0).defaultText, QStringLiteral("01/09/2024"));
    EXPECT_TRUE(script.asked.at(0).prompt.startsWith(QStringLiteral("Πληκτρολογήστε την ημερομηνία έναρξης")));
    // The table keeps the text as typed, with the month as a single digit, while the state holds
    // the parsed date.
    EXPECT_EQ(line(QStringLiteral("SchoolYearStartDate")), QStringLiteral("15/9/2024"));
    EXPECT_EQ(State().SchoolYearStart.toDate(), QDate(2024, 9, 15));
    // SetUp wrote "True", so the capitals show that the request itself marked the program as used.
    EXPECT_EQ(line(QStringLiteral("_USED")), QStringLiteral("TRUE"));
}

TEST_F(CheckInTest, TheQuestionNamesTheSchoolYearAsItStoodBeforeTheFirstUseRequest)
{
    setLine(QStringLiteral("_USED"), QStringLiteral("False"));
    setLine(QStringLiteral("LastPackDate"), QStringLiteral("15/09/2025 00:00:00"));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 9, 15), QTime(9, 0)));
    // The typed date would make the title 2023-2024. The title checked below still says 2024-2025,
    // so the year is named from the date stored before the request.
    InputScript script({{true, QStringLiteral("01/09/2023")}});
    CheckIn();
    ASSERT_EQ(script.asked.size(), 1);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages.at(0).title, QStringLiteral("Λήξη σχολικού έτους 2024-2025"));
}

TEST_F(CheckInTest, OldCopiesAreDeletedAfterTheirDays)
{
    setLine(QStringLiteral("LastPackDate"), QStringLiteral("01/03/2025 10:00:00"));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 2), QTime(9, 0)));
    const WorkingState &s = State();
    // The files come in pairs on both sides of a limit: invoices and exit backups stay at 93 days
    // and go at 94, undo copies stay at 31 and go at 32.
    const QString invoice93 = oldFile(s.InvoicesFolderPath, QStringLiteral("a.txt"), 93);
    const QString invoice94 = oldFile(s.InvoicesFolderPath, QStringLiteral("b.txt"), 94);
    const QString undo31 = oldFile(s.UndoFolderPath, QStringLiteral("1.MDB"), 31);
    const QString undo32 = oldFile(s.UndoFolderPath, QStringLiteral("2.MDB"), 32);
    const QString backup93 = oldFile(ExitBackUpFolderPath(), QStringLiteral("P001_000001.BDB"), 93);
    const QString backup94 = oldFile(ExitBackUpFolderPath(), QStringLiteral("P001_000002.BDB"), 94);
    testsupport::ScriptedPrompts prompts;
    CheckIn();
    EXPECT_TRUE(QFile::exists(invoice93));
    EXPECT_FALSE(QFile::exists(invoice94));
    EXPECT_TRUE(QFile::exists(undo31));
    EXPECT_FALSE(QFile::exists(undo32));
    EXPECT_TRUE(QFile::exists(backup93));
    EXPECT_FALSE(QFile::exists(backup94));
}

// Fixture for the periodic pack. With the last pack on 1 March at 10:00 and an interval of 7 days,
// the next is due on 8 March at 10:00; the tests set the clock an hour before or after that.
class AutoPack : public CheckInTest {
protected:
    void SetUp() override
    {
        CheckInTest::SetUp();
        setLine(QStringLiteral("LastPackDate"), QStringLiteral("01/03/2025 10:00:00"));
        setLine(QStringLiteral("AutoPackInterval"), QStringLiteral("7"));
        // The row marked as deleted is the one the purge takes; its neighbour has to survive.
        exec(branch_, QStringLiteral("INSERT INTO M_SET (SET_ID, SET_INDEX_NAME, DELETED) VALUES (1, 'Α', 1)"));
        exec(branch_, QStringLiteral("INSERT INTO M_SET (SET_ID, SET_INDEX_NAME, DELETED) VALUES (2, 'Β', 0)"));
        // Debt 7 exists and debt 8 does not, so the pack must keep the integrity mark 7 and drop
        // 8.
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID) VALUES (7)"));
        exec(branch_, QStringLiteral("INSERT INTO IntegrityCheck (R) VALUES (7)"));
        exec(branch_, QStringLiteral("INSERT INTO IntegrityCheck (R) VALUES (8)"));
        QDir().mkpath(State().ScrapFolderPath);
        scrapFile_ = QDir(State().ScrapFolderPath).filePath(QStringLiteral("ZQ000001.txt"));
        QFile f(scrapFile_);
        // Opening for writing creates the file, empty; it is closed when f goes out of scope.
        f.open(QIODevice::WriteOnly);
    }
    // SetUp leaves two sets, so a count of one means that the marked row has been purged.
    bool packed() const { return scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM M_SET")).toInt() == 1; }

    QString scrapFile_;
};

TEST_F(AutoPack, NothingBeforeTheDueMoment)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 8), QTime(9, 0)));
    DatabaseAutoPack();
    EXPECT_FALSE(packed());
    EXPECT_TRUE(QFile::exists(scrapFile_));
    EXPECT_EQ(line(QStringLiteral("LastPackDate")), QStringLiteral("01/03/2025 10:00:00"));
}

TEST_F(AutoPack, AfterItThePurgeTheMarksAndTheCompactionRunAndTheMomentIsKept)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 8), QTime(11, 0)));
    DatabaseAutoPack();
    EXPECT_TRUE(packed());
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(R) FROM IntegrityCheck")).toString(),
              QStringLiteral("7"));
    EXPECT_FALSE(QFile::exists(scrapFile_));
    // The moment kept is that of the run, 11:00, not the due moment of 10:00.
    EXPECT_EQ(line(QStringLiteral("LastPackDate")), QStringLiteral("08/03/2025 11:00:00"));
}

TEST_F(AutoPack, NotWhileAnotherProgramHasTheDatabaseOpen)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 8), QTime(11, 0)));
    // A second connection plays the other program. It stays open during the call and is closed
    // before the database is read again.
    platform::db::Database helper = platform::db::Database::openOwn(branch_);
    DatabaseAutoPack();
    helper.close();
    EXPECT_FALSE(packed());
    // The old moment stays, so the pack is still due at a later start.
    EXPECT_EQ(line(QStringLiteral("LastPackDate")), QStringLiteral("01/03/2025 10:00:00"));
}

TEST_F(AutoPack, TheScrapFolderIsLeftWhileAnotherInstanceRuns)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 8), QTime(11, 0)));
    // The registration is held in a variable so that it lasts through the call below.
    const platform::os::RegistryLock other =
        platform::os::registerInstance(State().DataFolderPath, QStringLiteral("another-run"));
    DatabaseAutoPack();
    EXPECT_TRUE(packed());
    // The purge goes ahead, but the scrap files may belong to the other instance and are left.
    EXPECT_TRUE(QFile::exists(scrapFile_));
}

TEST_F(CheckInTest, TheExitBackUpFolderIsTheOperatorsAloneAndNeverSomeoneElsesLink)
{
    const QString folder = ExitBackUpFolderPath();
    EXPECT_EQ(folder, path(QStringLiteral("cache/Varto/QVXBackUp")));
    EXPECT_EQ(ExitBackUpFolderEnsure(), folder);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(ExitBackUpFolderEnsure(), folder);  // opened to others: closed again
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The real folder has to go first, as a link cannot be made under a name that exists.
    QDir(folder).removeRecursively();
    // The target exists, so the refusal below is due to the link itself and not to a missing
    // folder.
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), folder));
    EXPECT_EQ(ExitBackUpFolderEnsure(), QString());  // a link planted under the name is refused
}

}  // namespace
