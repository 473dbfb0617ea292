// Making a branch current (its school, its registry books, the caption), the earlier school years
// of a branch, and the branch choice window.
#include "shell/branch_current.h"
#include "shell/frmT_BranchSelect.h"

#include "../core/core_state_fixture.h"
#include "core/enrolment_links.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Two branches stand ready, 1 with P001.MDB and 2 with P002.MDB, and the operator has ID 1. Tests
// switch between the branches and compare the working state, the operator's stored row and the
// caption.
class BranchCurrent : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        s.CurrentUserCode = BuiltInUserCode();
        // Must be 1, because hisSchools() and userField() write and read the rows of USER_ID 1.
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Χωρίς κωδικό");
        s.TerminalName = QStringLiteral("ΓΡΑΦΕΙΟ");
        exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΓΡΑΦΕΙΟ')"));
        // A second branch with schools of its own, one of them hidden ("*").
        branch2_ = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
        // Branch 2 starts with no registry book of its own; the test of the books fills the column
        // in.
        exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, YPPOBook, ACTIVE) "
                                     "VALUES (2, 'Βόρειο', 'P002.MDB', NULL, 1)"));
        exec(branch2_, QStringLiteral("UPDATE SCHOOLS SET NAME = 'Κεντρική Β' WHERE SCHOOL_ID = 1"));
        // The order by ID and the order by name differ on purpose: 5 is "Ωδείο Ζ" and 7 is "Άλφα".
        // A test can thus tell which of the two orders was used.
        for (const auto &[id, name] : std::initializer_list<std::pair<int, const char *>>{
                 {5, "Ωδείο Ζ"}, {7, "Άλφα"}, {8, "*"}})
            exec(branch2_, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME, Version22) VALUES (?, ?, 1)"),
                 {Variant(id), Variant(QString::fromUtf8(name))});
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET NAME = 'Κεντρική Α' WHERE SCHOOL_ID = 1"));
        // The caption is not part of the fixture, so it is emptied to keep the text of an earlier
        // test out.
        MainWindowCaptionSet(QString());
    }
    void setting(const char *name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(QLatin1String(name))});
    }
    // Replaces the operator's whole list in the given branch database; an empty list leaves him
    // without schools. Each branch file has its own table, so the path decides which branch is
    // meant.
    void hisSchools(const QString &db, const QList<int> &ids)
    {
        exec(db, QStringLiteral("DELETE FROM UsersToSchools"));
        for (int id : ids)
            exec(db, QStringLiteral("INSERT INTO UsersToSchools (USER_ID, SCHOOL_ID) VALUES (1, ?)"), {Variant(id)});
    }
    // Reads the stored row and not the working state, so it proves that a change was saved. The
    // column name goes into the text because SQL cannot bind names.
    Variant userField(const char *field) const
    {
        return scalar(common_, QStringLiteral("SELECT %1 FROM USERS WHERE USER_ID = 1").arg(QLatin1String(field)));
    }
    // Builds the expected refusal from the same message and table row as the program's text.
    // IFNULL matters because in SQL joining a NULL makes the whole text NULL.
    QString refusal(long operation) const
    {
        const Variant what = scalar(common_, QStringLiteral("SELECT IFNULL(TeamDefinition, '') || ', ' || "
                                                            "IFNULL(Name, '') FROM AppOperations WHERE ID = %1")
                                                 .arg(operation));
        return GetMessage(236, {Variant(QString::number(operation)), what});
    }

    QString branch2_;
    testsupport::ScriptedPrompts prompts_;
};

TEST_F(BranchCurrent, TheSchoolFollowsTheBranchAndTheOperatorsSchools)
{
    struct Case {
        qint32 wanted;
        bool restricted;
        QList<int> his;
        qint32 expected;
        const char *name;
    };
    // In the fourth case school 9 is not in the branch and school 1 is not his. Of 7 and 5 he gets
    // 5, the lowest ID, though 7 was entered first and "Άλφα" comes first by name. In the last
    // case school 1 is his, so it wins again.
    const Case cases[] = {
        {7, false, {}, 7, "Άλφα"},  // the branch has it
        {9, false, {}, 1, "Κεντρική Β"},  // it does not: school 1
        {8, false, {}, 1, "Κεντρική Β"},  // a hidden school is never current
        {9, true, {7, 5}, 5, "Ωδείο Ζ"},  // school 1 is not his: his first school
        {7, true, {1, 7}, 7, "Άλφα"},
        {9, true, {1, 7}, 1, "Κεντρική Β"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wanted);
        setting("UsersToSchoolsPermition", c.restricted ? QStringLiteral("True") : QStringLiteral("False"));
        hisSchools(branch2_, c.his);
        // Each case starts from branch 1 again, so that the switch to branch 2 really happens and
        // is not left over from the case before.
        State().CurrentBranchID = 1;
        State().setBranchDBFileName(QStringLiteral("P001.MDB"));
        ASSERT_TRUE(BranchMakeCurrent(Variant(2), c.wanted, BranchFailure::Refuse));
        EXPECT_EQ(State().CurrentBranchID, 2);
        EXPECT_EQ(State().BranchDBPath, branch2_);
        EXPECT_EQ(State().CurrentSchoolID, c.expected);
        // The choice is also stored with the operator, and it is the corrected school that is
        // stored, not the one asked for.
        EXPECT_EQ(userField("LAST_BRANCH_ID").toInt(), 2);
        EXPECT_EQ(userField("LAST_SCHOOL_ID").toInt(), c.expected);
        EXPECT_EQ(MainWindowCaption(), QStringLiteral("Varto 2000 - ") + QString::fromUtf8(c.name) + QStringLiteral(" - Βόρειο"));
    }
    EXPECT_EQ(prompts_.count(), 0);

    // A start from a report view keeps its mark in the caption.
    State().StartedFromView = true;
    setting("UsersToSchoolsPermition", QStringLiteral("False"));
    // Fatal matters only when the switch fails; here it succeeds and returns true like the other
    // mode.
    ASSERT_TRUE(BranchMakeCurrent(Variant(1), 1, BranchFailure::Fatal));
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("{.Varto 2000 - Κεντρική Α - Κεντρικό.}"));
}

TEST_F(BranchCurrent, RestrictedSchoolsAreHisOnlyByName)
{
    setting("UsersToSchoolsPermition", QStringLiteral("True"));
    // School 8 is on his list too, but its name is "*", so it must be missing from the result.
    hisSchools(branch2_, {1, 5, 7, 8});
    // A row of another operator for the same school. If the query did not filter by operator,
    // "Κεντρική Β" would appear twice.
    exec(branch2_, QStringLiteral("INSERT INTO UsersToSchools (USER_ID, SCHOOL_ID) VALUES (2, 1)"));
    auto db = platform::db::Database::open(branch2_);
    // The SQL and its parameters belong together, so both are fetched after the setting and the
    // operator are in place.
    auto rs = db.openRecordset(BranchSchoolsSql(), platform::db::RecordsetType::Snapshot, BranchSchoolsParams());
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.value(QStringLiteral("NAME")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Κεντρική Β"), QStringLiteral("Ωδείο Ζ")}));
}

TEST_F(BranchCurrent, TheRegistryBooksFollowTheBranch)
{
    // The content is no database, yet the switch succeeds: only the presence of the file counts
    // here.
    writeFile(QStringLiteral("data/BOOK2.MDB"), "book");
    exec(common_, QStringLiteral("UPDATE BRANCHES SET YPPOBook = 'BOOK2.MDB' WHERE BRANCH_ID = 2"));
    ASSERT_TRUE(BranchMakeCurrent(Variant(2), 1, BranchFailure::Refuse));
    EXPECT_EQ(State().RegistryBookDBPath, path(QStringLiteral("data/BOOK2.MDB")));
    ASSERT_TRUE(BranchMakeCurrent(Variant(1), 1, BranchFailure::Refuse));
    EXPECT_EQ(State().RegistryBookDBPath, path(QStringLiteral("data/YPPOBOOK.MDB")));

    // A book that is not there (or not in the data folder) keeps everything as it was.
    for (const char *book : {"MISSING.MDB", "../BOOK2.MDB"}) {
        exec(common_, QStringLiteral("UPDATE BRANCHES SET YPPOBook = ? WHERE BRANCH_ID = 2"), {Variant(QLatin1String(book))});
        // Removes the messages of the previous round, so that lastText() can only show the message
        // of this one.
        prompts_.clear();
        prompts_.answer(Answer::Ok);
        EXPECT_FALSE(BranchMakeCurrent(Variant(2), 1, BranchFailure::Refuse));
        EXPECT_EQ(prompts_.lastText(), QStringLiteral("Δεν βρέθηκε το αρχείο: ") + path(QStringLiteral("data/")) + QLatin1String(book));
        // The refusal must leave no half-done switch: branch number, database path and the
        // operator's stored branch all stay with branch 1.
        EXPECT_EQ(State().CurrentBranchID, 1);
        EXPECT_EQ(State().BranchDBPath, branch_);
        EXPECT_EQ(userField("LAST_BRANCH_ID").toInt(), 1);
    }
    // At start the program ends.
    prompts_.answerAllWith(Answer::Ok);
    QString detail;
    // Branch 2 still carries "../BOOK2.MDB" from the last round of the loop, which is why the
    // detail below names that path.
    EXPECT_FATAL(BranchMakeCurrent(Variant(2), 1, BranchFailure::Fatal), detail);
    EXPECT_EQ(detail, QStringLiteral("Δεν βρέθηκε το αρχείο: ") + path(QStringLiteral("data/../BOOK2.MDB")));
}

TEST_F(BranchCurrent, ABranchWithoutASchoolOfHisIsRefusedOrEndsTheStart)
{
    setting("UsersToSchoolsPermition", QStringLiteral("True"));
    hisSchools(branch_, {1});
    hisSchools(branch2_, {8});  // only the hidden school
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(BranchMakeCurrent(Variant(2), 1, BranchFailure::Refuse));
    EXPECT_EQ(prompts_.texts(), QStringList{QStringLiteral("User not assigned to school")});
    EXPECT_EQ(State().CurrentBranchID, 1);
    EXPECT_EQ(State().BranchDBPath, branch_);
    EXPECT_EQ(userField("LAST_BRANCH_ID").toInt(), 1);

    prompts_.answerAllWith(Answer::Ok);
    // Starts with a text that cannot be the result, so the empty detail checked below must have
    // come from the fatal end.
    QString detail = QStringLiteral("-");
    EXPECT_FATAL(BranchMakeCurrent(Variant(2), 1, BranchFailure::Fatal), detail);
    EXPECT_EQ(detail, QString());
    // One message comes from the refusal and two from the fatal attempt, the first of which
    // repeats the text about the school.
    ASSERT_EQ(prompts_.count(), 3);
    EXPECT_EQ(prompts_.texts()[1], QStringLiteral("User not assigned to school"));
}

TEST_F(BranchCurrent, EarlierSchoolYearsOfTheBranch)
{
    // The file name carries the branch in three digits, then SY and the years: 001SY22_23 is
    // branch 1, 22_23. The file starting with 003 and the .BAK file below must not be listed for
    // branch 1.
    const QString archive = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/001SY22_23.MDB"));
    makeModelDb(QStringLiteral("P001"), QStringLiteral("data/001SY23_24.MDB"));
    makeModelDb(QStringLiteral("P001"), QStringLiteral("data/003SY23_24.MDB"));
    writeFile(QStringLiteral("data/001SY22_23.BAK"), "x");
    QStringList years = OldYearsList(Variant(1));
    // Sorted here so that the test does not depend on the order in which the files are found.
    years.sort();
    EXPECT_EQ(years, (QStringList{QStringLiteral("001SY22_23.MDB"), QStringLiteral("001SY23_24.MDB")}));
    EXPECT_TRUE(OldYearsList(Variant(2)).isEmpty());

    exec(archive, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, MAUHMA) VALUES (15, 3, 'Πιάνο')"));
    // Leaves the archive as a closed program would, with negative links, so that opening it has
    // something to decode.
    EnrolmentLinksEncodeDB(archive);
    ASSERT_LT(scalar(archive, QStringLiteral("SELECT AGM FROM M_ETHSIA")).toDouble(), 0);

    // An ordinary branch database is no earlier year, so the call answers false.
    EXPECT_FALSE(OldYearOpen(QStringLiteral("P002.MDB")));
    ASSERT_TRUE(OldYearOpen(QStringLiteral("001SY22_23.MDB")));
    EXPECT_EQ(State().BranchDBPath, archive);
    // Only the database changes; the branch number stays 1, and the caption gains the school year.
    EXPECT_EQ(State().CurrentBranchID, 1);
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("Varto 2000 - Κεντρική Α - Κεντρικό σχ. έτος: 22_23"));
    // Opening the year has decoded the link: 15 again after the negative value above.
    EXPECT_EQ(scalar(archive, QStringLiteral("SELECT AGM FROM M_ETHSIA")).toInt(), 15);
}

class BranchSelectWindow : public BranchCurrent {
protected:
    // Waits until the window is active, because the rights are checked on activation and tests
    // count the messages that come from it.
    std::unique_ptr<frmT_BranchSelect> open()
    {
        auto w = std::make_unique<frmT_BranchSelect>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Acts like a user's choice. setCurrentIndex() alone does not emit activated(), since Qt sends
    // that signal only for user actions, so it is sent by hand. A missing text fails the check and
    // leaves only this helper.
    static void choose(QComboBox *list, const QString &text)
    {
        const int row = list->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        list->setCurrentIndex(row);
        emit list->activated(row);
    }
    static QStringList items(QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
};

TEST_F(BranchSelectWindow, AChoiceOfBranchAndSchoolTakesEffectAtOnce)
{
    setting("UsersToSchoolsPermition", QStringLiteral("True"));
    hisSchools(branch_, {1});
    hisSchools(branch2_, {5, 7});
    makeModelDb(QStringLiteral("P001"), QStringLiteral("data/001SY22_23.MDB"));
    auto w = open();
    EXPECT_EQ(items(w->DBCombo1[0]), (QStringList{QStringLiteral("Κεντρικό"), QStringLiteral("Βόρειο")}));
    EXPECT_EQ(w->DBCombo1[0]->currentText(), QStringLiteral("Κεντρικό"));
    EXPECT_EQ(items(w->DBCombo1[1]), QStringList{QStringLiteral("Κεντρική Α")});
    EXPECT_EQ(w->CmbOldYears->count(), 0) << "empty until a branch is chosen";
    EXPECT_TRUE(w->DBCombo1[0]->isEnabled());
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmT_BranchSelect"));

    // Changing the branch also changes the school: 1 is not his in branch 2, so he gets 5, his
    // lowest ID. The list itself is sorted by name, which puts "Άλφα" first while "Ωδείο Ζ" is the
    // selected entry.
    choose(w->DBCombo1[0], QStringLiteral("Βόρειο"));
    EXPECT_EQ(State().CurrentBranchID, 2);
    EXPECT_EQ(State().CurrentSchoolID, 5);
    EXPECT_EQ(items(w->DBCombo1[1]), (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Ωδείο Ζ")}));
    EXPECT_EQ(w->DBCombo1[1]->currentText(), QStringLiteral("Ωδείο Ζ"));
    EXPECT_EQ(w->CmbOldYears->count(), 0);
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("Varto 2000 - Ωδείο Ζ - Βόρειο"));

    choose(w->DBCombo1[1], QStringLiteral("Άλφα"));
    EXPECT_EQ(State().CurrentSchoolID, 7);
    EXPECT_EQ(userField("LAST_SCHOOL_ID").toInt(), 7);
    EXPECT_EQ(userField("LAST_BRANCH_ID").toInt(), 2);
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("Varto 2000 - Άλφα - Βόρειο"));

    // Back in branch 1 the list of years is filled, since the only archive made above starts with
    // 001.
    choose(w->DBCombo1[0], QStringLiteral("Κεντρικό"));
    EXPECT_EQ(State().CurrentSchoolID, 1);
    EXPECT_EQ(items(w->CmbOldYears), QStringList{QStringLiteral("001SY22_23.MDB")});
    choose(w->CmbOldYears, QStringLiteral("001SY22_23.MDB"));
    EXPECT_EQ(State().BranchDBPath, path(QStringLiteral("data/001SY22_23.MDB")));
    EXPECT_TRUE(MainWindowCaption().endsWith(QStringLiteral(" σχ. έτος: 22_23")));
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(BranchSelectWindow, ARefusedRightDisablesItsListAtEachActivation)
{
    // Operation 85 is the right to the list of earlier years; the two other lists stay enabled
    // without it.
    State().CurrentUserOperationsExcluded = QStringLiteral("85");
    prompts_.answerAllWith(Answer::Ok);
    auto w = open();
    EXPECT_FALSE(w->CmbOldYears->isEnabled());
    EXPECT_TRUE(w->DBCombo1[0]->isEnabled());
    EXPECT_TRUE(w->DBCombo1[1]->isEnabled());
    EXPECT_EQ(prompts_.texts(), QStringList{refusal(85)});
    const int shown = prompts_.count();
    // Stands for a second activation. The right is checked afresh, so exactly one more message
    // must come.
    w->Form_Activate();
    EXPECT_EQ(prompts_.count(), shown + 1);
    EXPECT_EQ(prompts_.lastText(), refusal(85));
}

TEST_F(BranchSelectWindow, ClosingAtOnceRunsOnlyTheReceiptNumberingMove)
{
    State().setPreparedFolders();
    for (const QString &f : {State().InvTemplatesFolderPath, State().UndoFolderPath, State().PicturesFolderPath})
        QDir().mkpath(f);
    // 0 marks the school as not yet moved; after the close the same field must read true.
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET Version22 = 0 WHERE SCHOOL_ID = 1"));
    // A copy of the whole working state, to compare with after the window has closed.
    const WorkingState before = State();
    auto w = open();
    // Escape counts as a normal close here: the result is Accepted, whereas a plain QDialog would
    // give Rejected.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT Version22 FROM SCHOOLS WHERE SCHOOL_ID = 1")).toBool());
    EXPECT_EQ(State().CurrentBranchID, before.CurrentBranchID);
    EXPECT_EQ(State().CurrentSchoolID, before.CurrentSchoolID);
    EXPECT_EQ(State().BranchDBPath, before.BranchDBPath);
    // Still empty as SetUp left it, which shows that closing did not make a branch current again.
    EXPECT_EQ(MainWindowCaption(), QString());
    EXPECT_EQ(userField("LAST_BRANCH_ID").toInt(), 1);
}

TEST_F(BranchSelectWindow, NoBranchOfferedEndsTheProgram)
{
    // No active branch is left, so the window has nothing to offer.
    exec(common_, QStringLiteral("UPDATE BRANCHES SET ACTIVE = 0"));
    prompts_.answerAllWith(Answer::Ok);
    // Form_Load() is called directly and the window is not shown, so the fatal end comes inside
    // EXPECT_FATAL.
    frmT_BranchSelect w;
    QString detail;
    EXPECT_FATAL(w.Form_Load(), detail);
    EXPECT_EQ(detail, QString::fromUtf8(kNoBranchOffered));
}

}  // namespace
