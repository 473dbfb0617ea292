#pragma once
// The money invariants of a branch database, for tests to run after each case that writes money:
// - a document (not deleted): AMMOUNT + TaxAmmount = the sum of its lines' AMMOUNT + C_AMMOUNT,
//   VATAmount = the sum of its lines' VATAmount, NetAmount = AMMOUNT - VATAmount + TaxAmmount
//   (TaxAmmount, the withheld taxes of income and expense documents, is 0 on receipts), and
//   ONCREDIT exactly when C_AMMOUNT > 0;
// - a line: AMMOUNT + C_AMMOUNT = StartAmount, NetAmount = StartAmount - VATAmount, ONCREDIT
//   exactly when C_AMMOUNT > 0;
// - a charge (not deleted): PISTVSH = the sum of AMMOUNT of the lines that pay it (not cancelled,
//   of documents not cancelled nor deleted), and 0 <= PISTVSH <= its discounted amount when the
//   charge is positive;
// - a line is given back (by the valid credit-note lines that name it in RefundedIDs) at most up to
//   its amount;
// - no full number twice among the valid income documents of one type and series (the "00" of
//   types without a counter aside; expense numbers are the suppliers').
// The database is read as another program would read it: only what is committed.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// One line per breach; empty when every invariant holds.
QStringList MoneyInvariantBreaches(const QString &branchPath);

// For EXPECT_TRUE: the breaches in the failure message.
::testing::AssertionResult MoneyInvariantsHold(const QString &branchPath);

}  // namespace testsupport
