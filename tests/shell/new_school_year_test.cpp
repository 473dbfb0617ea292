// The roll-over to the new school year on a data folder of three branches: 1 and 2 active, 3 not.
#include "shell/new_school_year.h"

#include "core/core_state_fixture.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "support/scripted_prompts.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/instance_registry.h"

#include <QDir>
#include <QFile>
#include <iostream>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::ui::Answer;

namespace {

// One branch's rows for the year-end: students, enrolments, charges, groups, marks.
const QStringList kBranchRows{
    // students: 1 pre-enrolled last year, 2 pays a pre-enrolment fee, 3 owes one; public-school
    // classes 3, 6 (the top) and none
    "INSERT INTO M_MASTER (ID, AGM, EPVNYMO, MARK1, PubSchoolClassID) VALUES (1, 1, 'Άλφα', '@', 3)",
    "INSERT INTO M_MASTER (ID, AGM, EPVNYMO, MARK1, PubSchoolClassID) VALUES (2, 2, 'Βήτα', ' ', 6)",
    "INSERT INTO M_MASTER (ID, AGM, EPVNYMO, MARK1, PubSchoolClassID) VALUES (3, 3, 'Γάμμα', ' ', 0)",
    "DELETE FROM PublicSchoolClass",
    "INSERT INTO PublicSchoolClass (ClassRank) VALUES (1)",
    "INSERT INTO PublicSchoolClass (ClassRank) VALUES (3)",
    "INSERT INTO PublicSchoolClass (ClassRank) VALUES (4)",
    "INSERT INTO PublicSchoolClass (ClassRank) VALUES (6)",
    // enrolments: 10 special, enrolled this year; 11 general with a teacher; 12 special,
    // deregistered; 9 special deleted
    "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS, INDEBT) "
    "VALUES (10, 1, 'Πιάνο', 'Ε', '+', 7, 0)",
    "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS, INDEBT) "
    "VALUES (11, 1, 'Θεωρία', 'Υ', '+', 8, 1)",
    "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS) VALUES (12, 2, 'Βιολί', 'Ε', '-', 9)",
    "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, ANEGGR, DELETED) VALUES (9, 3, 'Φλάουτο', 'Ε', '+', 1)",
    "INSERT INTO M_HMERES (ID, ETHSIA_ID, AGM, Active) VALUES (1, 10, 1, 1)",
    "INSERT INTO M_HMERES (ID, ETHSIA_ID, AGM, Active) VALUES (2, 11, 1, 1)",
    // template lines: 1 a pre-enrolment fee, 2 a monthly fee
    "INSERT INTO TEMPLATE_DEBTS (TEMPL_DEBT_ID, COPY_TO) VALUES (1, 1)",
    "INSERT INTO TEMPLATE_DEBTS (TEMPL_DEBT_ID, COPY_TO) VALUES (2, 0)",
    // charges: 100 pre-enrolment unpaid (student 3); 101 pre-enrolment paid 10 (student 2); 102
    // made from a line that is gone; 103 a monthly fee still open on enrolment 10; 104 a paid
    // pre-enrolment fee of a student that does not exist
    "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, XREVSH, PISTVSH, HMER_XRE, TEMPLATE_ID) "
    "VALUES (100, 3, 0, 20, 0, '2025-06-01', 1)",
    "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, XREVSH, PISTVSH, HMER_XRE, TEMPLATE_ID) "
    "VALUES (101, 2, 0, 20, 10, '2025-06-01', 1)",
    "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, XREVSH, PISTVSH, HMER_XRE, TEMPLATE_ID) "
    "VALUES (102, 1, 0, 20, 0, '2025-06-01', 99)",
    "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, XREVSH, PISTVSH, HMER_XRE, TEMPLATE_ID) "
    "VALUES (103, 1, 10, 50, 20, '2025-05-01', 2)",
    "INSERT INTO M_DEBTS (M_DEBT_ID, AGM, ETHSIA_ID, XREVSH, PISTVSH, HMER_XRE, TEMPLATE_ID) "
    "VALUES (104, 777, 0, 20, 5, '2025-06-01', 1)",
    "INSERT INTO IntegrityCheck (R) VALUES (103)",
    "INSERT INTO IntegrityCheck (R) VALUES (5000)",
    // groups: 1 dissolved at the year's end, 2 kept
    "INSERT INTO GROUPS (GROUP_ID, NAME, CANCELLATION) VALUES (1, 'Χορωδία', 1)",
    "INSERT INTO GROUPS (GROUP_ID, NAME, CANCELLATION) VALUES (2, 'Ορχήστρα', 0)",
    "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 1)",
    "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 2)",
    "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (2, 1)",
    "INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES ('H1$x', 1, 10)",
};

// Every row of every table, for "nothing changed" comparisons.
QStringList dump(const QString &path)
{
    // Opens the file by itself, apart from State(), so any branch or archive can be read whichever
    // branch is current.
    Database db = Database::openOwn(path);
    QStringList rows;
    for (const QString &table : db.tableNames()) {
        // The fixed order by rowid makes two dumps of unchanged data equal as lists.
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT * FROM \"") + table + QStringLiteral("\" ORDER BY rowid"), RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            // The table name leads each row, so equal values in two tables cannot be mistaken for
            // each other.
            QString row = table;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row += QLatin1Char('|') + rs.field(i).value().toString();
            rows.append(row);
        }
    }
    return rows;
}

// Sets up a data folder where the school year that began on 1 September 2024 has just ended. All
// three branch databases get the same rows, so one expected result serves each of them, and branch
// 3 is inactive to show that it is passed over. The helpers read the files directly, so the checks
// do not depend on which branch State() points at.
class NewSchoolYear : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        data_ = path(QStringLiteral("data"));
        // The statements run in list order; the DELETE of the school classes must come before the
        // four ranks are inserted.
        for (const QString &stmt : kBranchRows)
            exec(branch_, stmt);
        // Branches 2 and 3 are made from the same model as branch 1 and must exist before the loop
        // below fills them.
        makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
        makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P003.MDB"));
        for (const char *name : {"data/P002.MDB", "data/P003.MDB"})
            for (const QString &stmt : kBranchRows)
                exec(path(QString::fromLatin1(name)), stmt);
        exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) "
                                     "VALUES (2, 'Βόρειο', 'P002.MDB', 1)"));
        exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) "
                                     "VALUES (3, 'Νότιο', 'P003.MDB', 0)"));
        setSchoolYear(QStringLiteral("01/09/2024"));
        State().setBranchDBFileName(QStringLiteral("P001.MDB"));
    }

public:
    // Changes the stored setting and the copy in State() together; after an UPDATE alone the two
    // would disagree about the ending year.
    static void setSchoolYear(const QString &text)
    {
        exec(State().CommonDBPath,
             QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'SchoolYearStartDate'"),
             {Variant(text)});
        State().SchoolYearStart = SettingGet(QStringLiteral("SchoolYearStartDate"));
    }

protected:
    QString db(int branch) const { return data_ + QStringLiteral("/P00%1.MDB").arg(branch); }
    // The name is fixed to the year 2024 to 2025 and does not follow setSchoolYear. Branch 1 gives
    // 001SY24_25.MDB.
    QString archive(int branch) const { return data_ + QStringLiteral("/00%1SY24_25.MDB").arg(branch); }
    QString signalFile() const { return data_ + QStringLiteral("/TERMOFF.SGN"); }
    Variant value(int branch, const QString &sql) const { return scalar(db(branch), sql); }
    // Counts the branch's own records of having entered the year that begins on 1 September 2025:
    // 0 before the roll-over, 1 after it, and more than 1 if it had been recorded twice.
    qint64 rolledInto(int branch) const
    {
        return value(branch,
                     QStringLiteral("SELECT COUNT(*) FROM SchoolYearRollOvers WHERE SchoolYearStart = '2025-09-01'"))
            .toInt();
    }

    QString data_;
    // The first day of the new school year, one year after the start date that SetUp stores.
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2025, 9, 1), QTime(9, 0))};
};

TEST_F(NewSchoolYear, EveryActiveBranchIsArchivedAndRolledOnceThenTheDateMovesOn)
{
    // Both dumps must be taken before the roll-over, as they are the state that branch 3 and the
    // archives are compared with.
    const QStringList inactiveBefore = dump(db(3));
    const QStringList branch1Before = dump(db(1));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes).answer(Answer::Yes);
        NewSchoolYearStart();
        // Exactly two questions and no closing message. The assertion stops the test here, as the
        // lines below index both messages.
        ASSERT_EQ(prompts.count(), 2) << prompts.texts().join(QChar::LineFeed).toStdString();
        EXPECT_EQ(prompts.messages().at(0).request.title, QStringLiteral("Νέο σχολικό έτος"));
        // The second question has No as its default, so pressing Enter by habit does not start the
        // roll-over.
        EXPECT_EQ(prompts.messages().at(1).request.defaultButton, 2);  // No
    }
    for (int branch : {1, 2}) {
        SCOPED_TRACE(branch);
        // Branch 1's earlier dump serves for both archives because both branches started with the
        // same rows.
        ASSERT_TRUE(QFile::exists(archive(branch)));
        // the archive opens with the installation key and holds the ending year
        EXPECT_EQ(dump(archive(branch)), branch1Before);
        EXPECT_EQ(rolledInto(branch), 1);
        EXPECT_EQ(value(branch, QStringLiteral("SELECT ANEGGR FROM M_ETHSIA WHERE ETHSIA_ID = 10")).toString(),
                  QStringLiteral("?"));
    }
    EXPECT_FALSE(QFile::exists(data_ + QStringLiteral("/003SY24_25.MDB")));
    EXPECT_EQ(dump(db(3)), inactiveBefore);
    // The new date has to reach the stored setting as well as the copy in State().
    EXPECT_EQ(SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(), QDate(2025, 9, 1));
    EXPECT_EQ(State().SchoolYearStart.toDate(), QDate(2025, 9, 1));
    EXPECT_FALSE(QFile::exists(signalFile()));
    // The run goes through several branches, so it must end with the operator's own branch and its
    // database current again.
    EXPECT_EQ(State().CurrentBranchID, 1);
    EXPECT_EQ(QFileInfo(State().BranchDBPath).fileName(), QStringLiteral("P001.MDB"));

    // the same school year again (the setting forced back): no branch changes
    const QStringList after1 = dump(db(1)), after2 = dump(db(2)), archived = dump(archive(1));
    // With the date forced back, only the record inside each branch can tell that it was already
    // rolled. Without that check the classes would move up twice, for example 3 to 4 and then 4 to
    // 6.
    setSchoolYear(QStringLiteral("01/09/2024"));
    EXPECT_EQ(NewSchoolYearRollOver(), NewSchoolYearOutcome::Done);
    EXPECT_EQ(dump(db(1)), after1);
    EXPECT_EQ(dump(db(2)), after2);
    // The archive must still hold the ended year, not a copy of the branch after its roll-over.
    EXPECT_EQ(dump(archive(1)), archived);
}

TEST_F(NewSchoolYear, ANoOrARefusedRightChangesNothing)
{
    const QStringList before = dump(db(1));
    {
        testsupport::ScriptedPrompts prompts;
        // The operator agrees to the first question and declines the second.
        prompts.answer(Answer::Yes).answer(Answer::No);
        NewSchoolYearStart();
        EXPECT_EQ(prompts.count(), 2);
    }
    {
        // The user's excluded operations are a comma-separated list. The refusal comes in place of
        // the two questions, so one message is expected.
        State().CurrentUserOperationsExcluded = QStringLiteral("5,138");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        NewSchoolYearStart();
        EXPECT_EQ(prompts.count(), 1);  // the refusal only
    }
    // One dump taken at the start covers both attempts, the declined one and the refused one.
    EXPECT_EQ(dump(db(1)), before);
    EXPECT_FALSE(QFile::exists(archive(1)));
    EXPECT_EQ(SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(), QDate(2024, 9, 1));
}

// Records whether the signal file existed when the message was shown.
class SignalWatch final : public platform::ui::Answerer {
public:
    // Installs itself and keeps the answerer it replaces, which the destructor puts back. Objects
    // of this kind must therefore end in the reverse order of their creation.
    explicit SignalWatch(QString file) : file_(std::move(file)), previous_(platform::ui::setAnswerer(this)) {}
    ~SignalWatch() override { platform::ui::setAnswerer(previous_); }
    Answer message(const platform::ui::MessageRequest &r) override
    {
        texts.append(r.text);
        // Stays true once set, so one message shown while the file exists is enough, even if later
        // ones come without it.
        signalSeen = signalSeen || QFile::exists(file_);
        return Answer::Ok;
    }
    platform::ui::InputAnswer input(const platform::ui::InputRequest &) override { return {}; }
    QString file(const platform::ui::FileRequest &) override { return {}; }
    QStringList texts;
    bool signalSeen = false;

private:
    QString file_;
    platform::ui::Answerer *previous_;
};

TEST_F(NewSchoolYear, AnotherRunningInstanceStopsItBeforeAnythingChanges)
{
    // Registers a second run on the same data folder. The lock must stay in a named variable,
    // since it has to be held until the roll-over has been tried.
    const platform::os::RegistryLock other = platform::os::registerInstance(data_, QStringLiteral("another-run"));
    ASSERT_TRUE(other.isHeld());
    const QStringList before = dump(db(1));
    SignalWatch watch(signalFile());
    EXPECT_EQ(NewSchoolYearRollOver(), NewSchoolYearOutcome::NotAlone);
    ASSERT_EQ(watch.texts.size(), 1);
    EXPECT_TRUE(watch.texts.at(0).startsWith(QStringLiteral("Η μετάβαση στο νέο σχολικό έτος γίνεται μόνο")));
    // The check for other runs comes first, so the signal file is absent both while the message
    // shows and afterwards.
    EXPECT_FALSE(watch.signalSeen);
    EXPECT_FALSE(QFile::exists(signalFile()));
    EXPECT_FALSE(QFile::exists(archive(1)));
    EXPECT_EQ(dump(db(1)), before);
    EXPECT_EQ(SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(), QDate(2024, 9, 1));
}

TEST_F(NewSchoolYear, AFailedBranchIsRolledBackAndReportedAndTheDateStays)
{
    exec(db(2), QStringLiteral("DROP TABLE LISTLINKS"));  // text 87 fails after 86 has run
    exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) "
                                 "VALUES (4, 'Χαμένο', 'P004.MDB', 1)"));  // its database is missing
    // Taken after the table is dropped, so the comparison below shows only what the roll-over
    // itself did.
    const QStringList before = dump(db(2));
    SignalWatch watch(signalFile());
    EXPECT_EQ(NewSchoolYearRollOver(), NewSchoolYearOutcome::BranchesFailed);
    ASSERT_EQ(watch.texts.size(), 1);
    // Both failures are gathered into one message: branch 2 breaks off halfway and branch 4 cannot
    // be opened, yet neither stops the run.
    EXPECT_TRUE(watch.texts.at(0).contains(QStringLiteral("παραρτήματα: 2, 4")));
    EXPECT_FALSE(watch.signalSeen);  // the signal is gone before the operator is told
    // The changes made before the failing statement must be undone too, not just the failing one.
    EXPECT_EQ(dump(db(2)), before);
    // Branch 1 keeps its roll-over while the date stays at 2024, so a later run can take up the
    // failed branches, and the record in branch 1 keeps it from being rolled again.
    EXPECT_EQ(rolledInto(1), 1);
    EXPECT_EQ(SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(), QDate(2024, 9, 1));
    EXPECT_FALSE(QFile::exists(signalFile()));
    EXPECT_EQ(State().CurrentBranchID, 1);
    EXPECT_EQ(logLines_.filter(QStringLiteral("branch 2 left as it was")).size(), 1);
    EXPECT_EQ(logLines_.filter(QStringLiteral("branch 4 left as it was")).size(), 1);
}

TEST_F(NewSchoolYear, TheYearEndChangesOfABranch)
{
    // The teacher of a general lesson is cleared only with this setting on, so it must be set
    // before the run; the next test covers the run without it.
    exec(common_,
         QStringLiteral(
             "UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME = 'NewSchoolYearClearTeacherFromYpMau'"));
    // Applies the changes to the current branch alone, without the questions or the walk over
    // branches; 0 is the result of a run that worked.
    EXPECT_EQ(NewSchoolYearBranchRun(), 0);
    struct Case {
        const char *what;
        const char *sql;
        const char *expected;
    };
    // The expected values follow from kBranchRows. Charge 101 has 10 of 20 paid, so student 2 gets
    // the mark, while charge 100 has nothing paid, so student 3 does not. The class ranks are 1,
    // 3, 4 and 6: class 3 moves to the next existing rank, 4, and 6 has none above it. Enrolment
    // 10 starts out of debt but charge 103 has 50 - 20 = 30 open, and enrolment 11 starts in debt
    // without a charge, so both flags must flip.
    const Case cases[] = {
        {"last year's pre-enrolment mark cleared", "SELECT MARK1 FROM M_MASTER WHERE ID = 1", " "},
        {"a paid pre-enrolment fee marks its student", "SELECT MARK1 FROM M_MASTER WHERE ID = 2", "@"},
        {"an unpaid one does not", "SELECT MARK1 FROM M_MASTER WHERE ID = 3", " "},
        {"pre-enrolment charges closed", "SELECT group_concat(M_DEBT_ID) FROM M_DEBTS WHERE DELETED", "100,101"},
        {"class 3 moves up", "SELECT PubSchoolClassID FROM M_MASTER WHERE ID = 1", "4"},
        {"the top class stays", "SELECT PubSchoolClassID FROM M_MASTER WHERE ID = 2", "6"},
        {"no class stays none", "SELECT PubSchoolClassID FROM M_MASTER WHERE ID = 3", "0"},
        {"a special lesson waits for renewal", "SELECT ANEGGR FROM M_ETHSIA WHERE ETHSIA_ID = 10", "?"},
        {"a general lesson stays", "SELECT ANEGGR FROM M_ETHSIA WHERE ETHSIA_ID = 11", "+"},
        {"a deregistered one stays", "SELECT ANEGGR FROM M_ETHSIA WHERE ETHSIA_ID = 12", "-"},
        {"a deleted one is purged", "SELECT COUNT(*) FROM M_ETHSIA WHERE ETHSIA_ID = 9", "0"},
        {"the waiting lesson's times inactive", "SELECT Active FROM M_HMERES WHERE ID = 1", "False"},
        {"other times stay active", "SELECT Active FROM M_HMERES WHERE ID = 2", "True"},
        {"the general lesson's teacher cleared", "SELECT KAUHGHTHS FROM M_ETHSIA WHERE ETHSIA_ID = 11", "0"},
        {"the special lesson's teacher kept", "SELECT KAUHGHTHS FROM M_ETHSIA WHERE ETHSIA_ID = 10", "7"},
        {"in debt with an open charge", "SELECT INDEBT FROM M_ETHSIA WHERE ETHSIA_ID = 10", "True"},
        {"not in debt without one", "SELECT INDEBT FROM M_ETHSIA WHERE ETHSIA_ID = 11", "False"},
        {"the dissolved group is empty", "SELECT group_concat(GROUP_ID) FROM M_GROUPLink", "2"},
        {"the list results are gone", "SELECT COUNT(*) FROM LISTLINKS", "0"},
        {"marks of charges that are gone go", "SELECT group_concat(R) FROM IntegrityCheck", "103"},
    };
    // Results are compared as text, which is why flags are written as True and False; the
    // description is printed when a case fails.
    for (const Case &c : cases)
        EXPECT_EQ(value(1, QString::fromUtf8(c.sql)).toString(), QString::fromUtf8(c.expected)) << c.what;
    // the charge of a lost template line and the one of a lost student are left and logged
    EXPECT_EQ(logLines_.filter(QStringLiteral("charge 102 left as it is: no template line 99")).size(), 1);
    // Charge 104 is a partly paid pre-enrolment fee, but there is no student to mark, so it is not
    // closed; that is why only 100 and 101 count as deleted above.
    EXPECT_EQ(logLines_.filter(QStringLiteral("charge 104 left as it is: no student 777")).size(), 1);
}

TEST_F(NewSchoolYear, GeneralLessonsKeepTheirTeacherUnlessTheSettingSaysSo)
{
    // The setting is left as the fixture has it, and teacher 8 stays on the general lesson.
    EXPECT_EQ(NewSchoolYearBranchRun(), 0);
    EXPECT_EQ(value(1, QStringLiteral("SELECT KAUHGHTHS FROM M_ETHSIA WHERE ETHSIA_ID = 11")).toInt(), 8);
}

TEST_F(NewSchoolYear, ArchiveNamesAndAnExistingArchiveIsKept)
{
    // The name is the branch number padded to three digits, then the last two digits of the
    // starting and the ending year.
    EXPECT_EQ(QFileInfo(SchoolYearArchivePath()).fileName(), QStringLiteral("001SY24_25.MDB"));
    // A longer branch number is cut to its first three digits, 1234 to 123, and the year after
    // 1999 is written 00.
    State().CurrentBranchID = 1234;
    setSchoolYear(QStringLiteral("01/09/1999"));
    EXPECT_EQ(QFileInfo(SchoolYearArchivePath()).fileName(), QStringLiteral("123SY99_00.MDB"));
    // Branch and year must be set back, or the copy below would go to another name than
    // archive(1).
    State().CurrentBranchID = 1;
    setSchoolYear(QStringLiteral("01/09/2024"));
    QFile existing(archive(1));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Plain text instead of a database, so any copy over it would show at once.
    existing.write("kept");
    existing.close();
    SchoolYearArchiveCopy();
    QFile again(archive(1));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("kept"));
}

// The child's part of the next test: rolls over and stops for good inside branch 2's changes.
TEST_F(NewSchoolYear, DISABLED_RollOverStoppedInsideBranch2)
{
    // SetUp has given the child a data folder of its own; this turns State() to the parent's
    // folder, so both processes work on the same files. The DISABLED_ prefix keeps the test out of
    // ordinary runs, where it would never end.
    PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    State().setBranchDBFileName(QStringLiteral("P001.MDB"));
    // The start date is read again because the value loaded by SetUp came from the child's own
    // folder.
    State().SchoolYearStart = SettingGet(QStringLiteral("SchoolYearStartDate"));
    // The hook must be in place before the roll-over starts. It lets branch 1 and the earlier
    // steps of branch 2 pass, then holds the run at step 6.
    SetNewSchoolYearStepHook([](qint32 branch, int step) {
        if (branch != 2 || step != 6)
            return;
        // endl flushes the line; left in the buffer it would not reach the waiting parent.
        std::cout << "inside 2" << std::endl;
        // Never returns, so the changes of branch 2 stay unfinished until the parent kills the
        // process.
        for (;;)
            platform::os::waitMs(1000);
    });
    NewSchoolYearRollOver();
}

TEST_F(NewSchoolYear, AProgramKilledInsideABranchLeavesItAsItWasAndTheNextRunRollsItOnly)
{
    const QStringList before2 = dump(db(2));
    {
        // The child gets this test's data folder through the environment variable that it reads at
        // its start.
        testsupport::ChildTest child(QStringLiteral("NewSchoolYear.DISABLED_RollOverStoppedInsideBranch2"),
                                     {{QStringLiteral("VARTO_CHILD_DATA"), data_}});
        // The line proves that the child is in the middle of branch 2; killing it earlier would
        // test nothing.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("inside 2"), 60000)) << child.output().toStdString();
        child.kill();
    }
    // The unfinished changes must not show when the file is opened again, while branch 1, finished
    // before the kill, keeps its roll-over.
    EXPECT_EQ(dump(db(2)), before2);
    EXPECT_EQ(rolledInto(1), 1);
    EXPECT_EQ(rolledInto(2), 0);
    EXPECT_EQ(SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(), QDate(2024, 9, 1));

    const QStringList after1 = dump(db(1));
    // What the killed run left behind must not count as another running instance, so the outcome
    // is Done and not NotAlone.
    EXPECT_EQ(NewSchoolYearRollOver(), NewSchoolYearOutcome::Done);
    EXPECT_EQ(dump(db(1)), after1);
    EXPECT_EQ(rolledInto(2), 1);
    // The archive must hold branch 2 as it was before either run touched it, whichever of the two
    // made the copy.
    EXPECT_EQ(dump(archive(2)), before2);
    EXPECT_EQ(SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(), QDate(2025, 9, 1));
    // The killed run could not tidy up after itself, so the completed one has to leave no signal
    // file.
    EXPECT_FALSE(QFile::exists(signalFile()));
}

}  // namespace
