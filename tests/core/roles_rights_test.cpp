// A role's list saved by the user roles program is what the main program's rights check reads.
#include "core/operators.h"
#include "tools/roles/roles.h"

#include "core_state_fixture.h"
#include "core/working_state.h"
#include "lib/access_code.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;

class RolesRights : public testsupport::CoreStateTest {};

TEST_F(RolesRights, AListSavedByTheRolesProgramRefusesItsOperationsToTheRole)
{
    makeModelDb(QStringLiteral("UserActions"), QStringLiteral("data/UserActions.MDB"));
    // A single blank is the stored form of a list that excludes nothing. The user below is tied to
    // this role by number 5 and stored with the hash of the access code, so the lookup must be
    // given the same hash.
    exec(common_, QStringLiteral("INSERT INTO PersonsRoles (ID, NAME, OperationsExcluded, Active) VALUES (5, 'Γραμματεία', ' ', 1)"));
    exec(common_, QStringLiteral("INSERT INTO USERS (USER_ID, USER_NAME, USER_CODE, USER_ROLE) VALUES (7, 'Μαρία', ?, 5)"),
         {Variant(varto::AccessCodeHash(QStringLiteral("πιάνο")))});
    roles::RolesState &r = roles::State();
    // The roles state is one shared object; assigning a fresh one drops whatever was set before,
    // and only then are the paths filled in.
    r = roles::RolesState();
    r.DataFolderPath = path(QStringLiteral("data"));
    r.CommonDBPath = common_;
    r.UserActionsDBPath = path(QStringLiteral("data/UserActions.MDB"));

    // RoleOperationsSave leaves the writing to this callback, which puts the list into role 5.
    const auto store = [&](const QString &list) {
        exec(common_, QStringLiteral("UPDATE PersonsRoles SET OperationsExcluded = ? WHERE ID = 5"), {Variant(list)});
    };
    // Operations 7 and 12 unticked, as the permissions window saves them.
    QList<roles::OperationItem> items = roles::OperationsListRead(QStringLiteral(" "));
    for (roles::OperationItem &item : items)
        item.ticked = item.id != 7 && item.id != 12;
    roles::RoleOperationsSave(5, roles::ExcludedListBuild(items), store);

    ASSERT_TRUE(varto::VartoUserInfoGet(varto::AccessCodeHash(QStringLiteral("πιάνο"))));
    EXPECT_EQ(varto::State().CurrentUserOperationsExcluded, QStringLiteral("12,7"));
    EXPECT_FALSE(varto::OperationAllowed(7, false));
    EXPECT_FALSE(varto::OperationAllowed(12, false));
    // 1 is part of "12" and 17 ends in 7, so these two fail if the list is searched as plain text
    // instead of by whole numbers.
    EXPECT_TRUE(varto::OperationAllowed(1, false));
    EXPECT_TRUE(varto::OperationAllowed(17, false));

    // Everything ticked again: " ", and nothing is refused.
    for (roles::OperationItem &item : items)
        item.ticked = true;
    roles::RoleOperationsSave(5, roles::ExcludedListBuild(items), store);
    // The rights check uses the list held in the working state, so the user must be read again
    // before the new list takes effect.
    ASSERT_TRUE(varto::VartoUserInfoGet(varto::AccessCodeHash(QStringLiteral("πιάνο"))));
    EXPECT_EQ(varto::State().CurrentUserOperationsExcluded, QStringLiteral(" "));
    EXPECT_TRUE(varto::OperationAllowed(7, false));
    EXPECT_TRUE(varto::OperationAllowed(12, false));
}

}  // namespace
