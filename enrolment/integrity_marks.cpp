/*
 * Deletes charge marks left without an M_DEBTS row; NOT EXISTS, unlike NOT IN, also catches a Null
 * R.
 */
#include "enrolment/integrity_marks.h"

#include "core/working_state.h"
#include "lib/db_access.h"

namespace varto {

void IntegrityMarksPurge()
{
    DbExecute(QStringLiteral("DELETE FROM IntegrityCheck WHERE NOT EXISTS "
                             "(SELECT 1 FROM M_DEBTS WHERE M_DEBTS.M_DEBT_ID = IntegrityCheck.R)"),
              State().BranchDBPath);
}

}  // namespace varto
