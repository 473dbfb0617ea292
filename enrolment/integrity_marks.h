#pragma once
// Integrity marks of charges (IntegrityCheck of the branch database): one row per charge, whose
// R is the charge's M_DEBT_ID. A mark outlives its charge when the charge is purged for good.

namespace varto {

// Deletes the marks of the branch database whose charge no longer exists (R matches no
// M_DEBTS.M_DEBT_ID, or is empty). A charge that is only marked deleted still exists and keeps
// its mark. Run inside a transaction on the branch database, it joins it.
void IntegrityMarksPurge();

}  // namespace varto
