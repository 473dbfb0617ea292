#pragma once
// Import of the write-off files that the collection service sends back: one line for each charge
// of a money-order roll of which the service has written off a part. Every sound line is recorded
// (MORefundsImports) and sets its charge to owe exactly the balance that the service reports,
// the service's key put first in the charge's list of document numbers; each line is one money
// write, whole or nothing. The file, its acceptance and the run are the collection import's frame
// (collection_import.h) with the kind below; there is no success file.

#include "payments/collection_import.h"
#include "platform/base/money.h"

#include <QString>

namespace varto {

using platform::Money;

// The write-off files (frmO_Refund).
const ImportKind &RefundImportKind();

// The line made ready for its checks: trimmed of spaces, a TAB at its end dropped, every ";" a
// space and every TAB a ";". The line itself becomes the converted line too.
QString DataLIneFixFormat(QString &line);

// The errors-file entry of a converted line without eleven items (line n); "" for a line that has
// them.
QString RefundLineRefusal(const QString &converted, long lineNumber);

// The checks of write-off lines on the branch database.
std::unique_ptr<ImportLineChecker> RefundLineCheckerCreate(platform::db::Database &branch);

// The typed fields of the write-off lines' import rows, in item order.
const QList<ImportColumn> &RefundImportColumns();

// Posts a converted line that passed its checks (its number in state.lineNumber).
void RefundLinePost(ImportRunState &state, const QString &converted);

// The amount charged that leaves a charge with this paid part owing the balance after its
// discount: (paid + balance) / (1 - discount / 100), rounded halfway to even to cents. A discount
// of 100 percent or more gives no such amount and raises Division by zero (11).
Money WriteOffChargeAmount(Money paid, Money balance, Money discountPercent);

}  // namespace varto
