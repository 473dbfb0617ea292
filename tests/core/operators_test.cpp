/*
 * These tests check who an operator is and what he may do. An access code is hashed, the matching
 * row of USERS is loaded into the working state, and the permission check then reads the operator
 * and his excluded operations from there. For that reason a test has to load an operator before it
 * asks about an operation. Each check also adds to a usage count kept for that operation and
 * operator. The remaining tests cover lookups by hashed code, the form in which codes are stored,
 * and the schools listed for an operator.
 */
#include "core/operators.h"

#include "core_state_fixture.h"
#include "lib/access_code.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

class Operators : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // The blanks around 17 have to be ignored when the list is read, or operation 17 would not
        // be recognised as excluded. Any row already stored for role 2 is replaced.
        exec(common_,
             QStringLiteral(
                 "INSERT OR REPLACE INTO PersonsRoles (ID, NAME, OperationsExcluded) VALUES (2, 'Γραμματεία', '3, 17 ,25')"));
        addOperator(10, QStringLiteral("ΜΑΡΙΑ-7"), QStringLiteral("Μαρία"), 2, false);
        addOperator(11, QStringLiteral("Κ0ΣΤΑΣ"), QStringLiteral("Κώστας"), 1, true);
    }
    // The code is stored only as its hash, so tests must pass lookups the hash too. The role is a
    // Variant so that it can be Null.
    void addOperator(int id, const QString &typedCode, const QString &name, const Variant &role, bool admin)
    {
        exec(common_,
             QStringLiteral(
                 "INSERT INTO USERS (USER_ID, USER_CODE, USER_NAME, USER_ROLE, USER_ISADMIN) VALUES (?, ?, ?, ?, ?)"),
             {Variant(id), Variant(AccessCodeHash(typedCode)), Variant(name), role, Variant(admin)});
    }
    // Sums the usage rows of one operation for the operator now in the working state. N is the
    // number of rows: 1 after several calls means that they share a row instead of adding new
    // ones.
    QList<Variant> counts(int operation)
    {
        auto db = platform::db::Database::open(common_);
        auto rs = db.openRecordset(
            QStringLiteral("SELECT COUNT(*) AS N, SUM(TotalEntries) AS T, SUM(RejectedEntries) AS R, "
                           "MAX(AppOperationsName) AS NAME FROM AppOperationsUse WHERE "
                           "AppOperationsID = ") +
                QString::number(operation) + QStringLiteral(" AND USER_ID = ") + QString::number(State().CurrentUserID),
            platform::db::RecordsetType::Snapshot);
        return {rs.value(QStringLiteral("N")), rs.value(QStringLiteral("T")), rs.value(QStringLiteral("R")),
                rs.value(QStringLiteral("NAME"))};
    }
};

TEST_F(Operators, AnExcludedOperationIsRefusedWithItsMessageAndEveryCallIsCounted)
{
    ASSERT_TRUE(VartoUserInfoGet(AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7"))));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        // With true a refusal shows a message; with false, as further down, it is silent.
        EXPECT_FALSE(OperationAllowed(17, true));
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.lastText(),
                  QStringLiteral("Δεν έχετε δικαίωμα για την εργασία 17:\r\nΓραφείο, Σύνολα {Sets}"));
        EXPECT_EQ(prompts.messages().front().request.buttons, platform::ui::Buttons::Ok);
    }
    // A refused call counts both as an entry and as a rejected one.
    EXPECT_EQ(counts(17), (QList<Variant>{Variant(1), Variant(1), Variant(1), Variant("Σύνολα {Sets}")}));

    // no prompt is scripted from here on: none may show
    EXPECT_TRUE(OperationAllowed(170, true));
    // 170 begins with 17 but is not on the list, so numbers are compared whole. An operation
    // without a name is counted under the error mark.
    EXPECT_EQ(counts(170), (QList<Variant>{Variant(1), Variant(1), Variant(0), Variant("%ERROR%")}));
    EXPECT_TRUE(OperationAllowed(1, true));
    EXPECT_TRUE(OperationAllowed(1, true));
    EXPECT_EQ(counts(1), (QList<Variant>{Variant(1), Variant(2), Variant(0), Variant("Σπουδαστές")}));
    // 25 and 3 are the last and first entries of the list, so both ends are covered.
    EXPECT_FALSE(OperationAllowed(25, false));
    EXPECT_FALSE(OperationAllowed(3, false));
    EXPECT_FALSE(OperationAllowed(17, false));
    // The silent refusal of 17 was counted as well: two entries, two rejected.
    EXPECT_EQ(counts(17), (QList<Variant>{Variant(1), Variant(2), Variant(2), Variant("Σύνολα {Sets}")}));
}

TEST_F(Operators, AnOperatorWithoutARoleOrWithAnEmptyListMayRunEverything)
{
    // Three ways to an empty list: no role at all, role 99, for which no row is added here, and
    // role 1 of the operator from the set-up.
    addOperator(12, QStringLiteral("ΝΙΚΟΣ"), QStringLiteral("Νίκος"), Variant::null(), false);
    addOperator(13, QStringLiteral("ΕΛΕΝΗ"), QStringLiteral("Ελένη"), 99, false);
    for (const char *code : {"ΝΙΚΟΣ", "ΕΛΕΝΗ", "Κ0ΣΤΑΣ"}) {
        ASSERT_TRUE(VartoUserInfoGet(AccessCodeHash(QString::fromUtf8(code))));
        EXPECT_TRUE(State().CurrentUserOperationsExcluded.isEmpty());
        EXPECT_TRUE(OperationAllowed(17, true)) << code;
    }
}

TEST_F(Operators, TheOperatorOfACodeIsLoadedIntoTheWorkingState)
{
    // Lower case and outer blanks do not matter: this gives the same hash as ΜΑΡΙΑ-7.
    ASSERT_TRUE(VartoUserInfoGet(AccessCodeHash(QStringLiteral(" μαρια-7 "))));
    // A reference, so the values of the next operator loaded are seen through it too.
    const WorkingState &s = State();
    EXPECT_EQ(s.CurrentUserName, QStringLiteral("Μαρία"));
    EXPECT_EQ(s.CurrentUserID, 10);
    EXPECT_EQ(s.CurrentUserRole, 2);
    EXPECT_EQ(s.CurrentUserOperationsExcluded, QStringLiteral("3, 17 ,25"));

    // The built-in code is passed as it is, without hashing, because the row of operator 1 stores
    // it in that form.
    ASSERT_TRUE(VartoUserInfoGet(BuiltInUserCode()));
    EXPECT_EQ(s.CurrentUserName, QStringLiteral("Χωρίς κωδικό"));
    EXPECT_EQ(s.CurrentUserID, 1);

    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    QString detail;
    // Two operators now share one hash. Exactly one row must match; with 2 or 0 the load is fatal
    // and the detail gives the number found.
    exec(common_, QStringLiteral("UPDATE USERS SET USER_CODE = ? WHERE USER_ID = 11"),
         {Variant(AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7")))});
    EXPECT_FATAL(VartoUserInfoGet(AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7"))), detail);
    EXPECT_EQ(detail, QStringLiteral("VartoUserInfoGet - Records: 2"));
    EXPECT_FATAL(VartoUserInfoGet(AccessCodeHash(QStringLiteral("ΑΓΝΩΣΤΟΣ"))), detail);
    EXPECT_EQ(detail, QStringLiteral("VartoUserInfoGet - Records: 0"));
}

TEST_F(Operators, NamesAndTheAdministratorFlagAreFoundOnlyThroughTheKeyedHash)
{
    EXPECT_EQ(UserNameGet(AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7"))), QStringLiteral("Μαρία"));
    EXPECT_FALSE(UserIsAdmin(AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7"))));
    EXPECT_TRUE(UserIsAdmin(AccessCodeHash(QStringLiteral("κ0στας"))));
    EXPECT_EQ(UserNameGet(BuiltInUserCode()), QStringLiteral("Χωρίς κωδικό"));
    // nobody has these: a code in the clear, the hash of the mark, the former fixed code, quotes
    for (const QString &code : {QStringLiteral("ΜΑΡΙΑ-7"), AccessCodeHash(BuiltInUserCode()),
                                AccessCodeHash(QStringLiteral("ΛΥΜΠΕΘΟΖΑΝ")), QStringLiteral("' OR ''='")}) {
        // An unknown code gives the error mark and no administrator rights, without a prompt or a
        // fatal end.
        EXPECT_EQ(UserNameGet(code), QStringLiteral("%ERROR%")) << code.toStdString();
        EXPECT_FALSE(UserIsAdmin(code));
    }
}

TEST_F(Operators, NoOperatorRowOfANewDataFolderHoldsACodeInTheClear)
{
    addOperator(14, QStringLiteral("1234"), QStringLiteral("Γιάννης"), 2, false);
    auto db = platform::db::Database::open(common_);
    auto rs =
        db.openRecordset(QStringLiteral("SELECT USER_ID, USER_CODE FROM USERS"), platform::db::RecordsetType::Snapshot);
    int rows = 0;
    for (; !rs.eof(); rs.moveNext(), ++rows) {
        const QString stored = rs.value(QStringLiteral("USER_CODE")).toString();
        // Operator 1 holds the built-in mark; every other row must hold a hash.
        if (rs.value(QStringLiteral("USER_ID")) == Variant(1))
            EXPECT_EQ(stored, BuiltInUserCode());
        else
            EXPECT_TRUE(AccessCodeIsHashed(stored)) << stored.toStdString();
        // Typing the stored text as a code must not match it, so reading the table does not give a
        // working code.
        EXPECT_FALSE(AccessCodeMatches(stored, stored));
    }
    // The built-in operator, the two from the set-up and number 14 make four; the count also
    // proves that the loop did run.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(scalar(common_,
                     QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USER_CODE IN ('ΛΥΜΠΕΘΟΖΑΝ', '1234', 'ΜΑΡΙΑ-7')")),
              Variant(0));
}

TEST_F(Operators, AnOperatorHasTheSchoolsListedForHimInTheBranch)
{
    exec(branch_, QStringLiteral("INSERT INTO UsersToSchools (USER_ID, SCHOOL_ID) VALUES (10, 1)"));
    // Only the exact pair counts: the same operator with another school, or another operator with
    // the same school, is refused.
    EXPECT_TRUE(UserHasSchool(10, 1));
    EXPECT_FALSE(UserHasSchool(10, 2));
    EXPECT_FALSE(UserHasSchool(11, 1));
}

}  // namespace
