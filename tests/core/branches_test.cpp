/*
 * Exercises the branch functions against fresh copies of the model databases: which branches a
 * user name may open, how a branch becomes current, and how a branch code is taken from a file
 * name. Each fixture test writes rows into BRANCHES and USERS by SQL, calls a function, and then
 * checks its result, the global working state and the stored row. The administrator flag and the
 * last branch are both kept in row 1 of USERS. A branch whose database cannot be opened ends in a
 * fatal error after a message, so that test scripts the answers beforehand.
 */
#include "core/branches.h"

#include "core/operators.h"
#include "core_state_fixture.h"
#include "lib/access_code.h"
#include "lib/db_access.h"
#include "platform/base/error.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

class Branches : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().CurrentUserCode = BuiltInUserCode();
        // The timings outlive the fixture, so the earlier ones are kept here and put back in
        // TearDown.
        previousTimings_ = SetDbAccessTimings({[](int) {}, 200, 200});
    }
    void TearDown() override
    {
        SetDbAccessTimings(previousTimings_);
        CoreStateTest::TearDown();
    }
    void addBranch(int id, const Variant &file, bool active, const Variant &usersAllow)
    {
        exec(common_,
             QStringLiteral(
                 "INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE, USERSALLOW) VALUES (?, ?, ?, ?, ?)"),
             {Variant(id), Variant(QStringLiteral("Παράρτημα %1").arg(id)), file, Variant(active), usersAllow});
    }
    void setAdmin(bool admin)
    {
        exec(common_, QStringLiteral("UPDATE USERS SET USER_ISADMIN = ? WHERE USER_ID = 1"), {Variant(admin)});
    }
    DbAccessTimings previousTimings_;
};

TEST_F(Branches, TheAllowedListFollowsActivityTheNamesListedAndTheAdministrator)
{
    // Branch 1 of the model: active, open to everybody.
    addBranch(2, QStringLiteral("P002.MDB"), true, QStringLiteral("Κώστας, μαρία  ,Νίκος"));
    // Μαρίνα and Μαρία share their first four letters, so matching by a common beginning would
    // give branch 3 to the wrong user.
    addBranch(3, QStringLiteral("P003.MDB"), true, QStringLiteral("Μαρίνα"));
    addBranch(4, QStringLiteral("P004.MDB"), false, Variant::null());
    addBranch(5, QStringLiteral("P005.MDB"), true, QString());
    const struct {
        const char *user;
        bool admin;
        const char *expected;
    } cases[] = {
        {"ΜΑΡΊΑ", false, "1,2,5"},  // listed with blanks around, in other letter case
        {"Μαρία", false, "1,2,5"},  {"Μαρ", false, "1,5"},  // only the beginning of a listed name
        {"Μαρίνα", false, "1,3,5"}, {"Άγνωστος", true, "1,2,3,5"},  // every active branch, never the inactive one
    };
    for (const auto &c : cases) {
        setAdmin(c.admin);
        EXPECT_EQ(BranchesAllowedList(QString::fromUtf8(c.user)), QString::fromUtf8(c.expected)) << c.user;
    }
    // The last case left the administrator flag on, so this shows that even an administrator gets
    // an empty text when no branch is active.
    exec(common_, QStringLiteral("UPDATE BRANCHES SET ACTIVE = 0"));
    EXPECT_EQ(BranchesAllowedList(QStringLiteral("Μαρία")), QString());
}

TEST_F(Branches, SettingABranchByNumberOrTextMakesItCurrentAndStoresItForTheOperator)
{
    // The file must exist before BranchSet runs, because making a branch current opens its
    // database.
    makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
    addBranch(2, QStringLiteral("P002.MDB"), true, Variant::null());
    for (const Variant &id : {Variant(QStringLiteral("2")), Variant(2)}) {
        // File name, branch number and stored LAST_BRANCH_ID all go back to branch 1, so the
        // second pass cannot succeed on what the first one left behind.
        State().setBranchDBFileName(QStringLiteral("P001.MDB"));
        State().CurrentBranchID = 1;
        exec(common_, QStringLiteral("UPDATE USERS SET LAST_BRANCH_ID = 1"));
        BranchSet(id);
        EXPECT_EQ(State().CurrentBranchID, 2);
        EXPECT_EQ(State().BranchDBFileName, QStringLiteral("P002.MDB"));
        EXPECT_EQ(State().BranchDBPath, path(QStringLiteral("data/P002.MDB")));
        EXPECT_EQ(State().CurrentSchoolID, 1);  // the caller chooses the school
        EXPECT_EQ(scalar(common_, QStringLiteral("SELECT LAST_BRANCH_ID FROM USERS WHERE USER_ID = 1")), Variant(2));
    }
    // Text must be a number as a whole: "2" is accepted above, while a text that merely begins
    // with 2 raises TypeMismatch.
    EXPECT_EQ(testsupport::errorOf([] { BranchSet(Variant(QStringLiteral("2 OR 1=1"))); }),
              platform::Error::TypeMismatch);
    EXPECT_EQ(BranchField(Variant(QStringLiteral("2")), QStringLiteral("BRANCHNAME")),
              Variant(QStringLiteral("Παράρτημα 2")));
    EXPECT_EQ(BranchField(Variant(9), QStringLiteral("BRANCHNAME")), Variant(QStringLiteral("%ERROR%")));
}

TEST_F(Branches, ABranchWithoutARowOrWithAFileNameOutsideTheDataFolderIsNoBranch)
{
    addBranch(3, QStringLiteral("../P003.MDB"), true, Variant::null());
    addBranch(4, QStringLiteral("sub\\P004.MDB"), true, Variant::null());
    addBranch(5, QStringLiteral(".."), true, Variant::null());
    // Branch 9 has no row; the other three have rows, but with names that are not a plain file
    // name in the data folder.
    for (const int id : {9, 3, 4, 5}) {
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Ok);
        QString detail;
        EXPECT_FATAL(BranchSet(Variant(id)), detail);  // the branch database cannot be opened
        ASSERT_GE(prompts.count(), 1);
        EXPECT_EQ(prompts.texts().first(), QStringLiteral("GETFIELD ERROR. Find=BRANCH_ID=%1").arg(id));
        EXPECT_EQ(State().BranchDBFileName, QStringLiteral("%ERROR%"));
        // The state has already changed when the fatal error comes: it holds the refused number
        // and the %ERROR% marker, not the previous branch.
        EXPECT_EQ(State().CurrentBranchID, id);
    }
}

TEST(BranchCode, IsTheThreeDigitsOfTheBranchDatabase)
{
    const struct {
        const char *file;
        const char *code;
    } cases[] = {{"P012.MDB", "012"}, {"P001.MDB", "001"}, {"001SY22_23.MDB", "001"}, {"p012.mdb", "p01"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(BranchCodeGet(QString::fromUtf8(c.file)), QString::fromUtf8(c.code)) << c.file;
}

}  // namespace
