/*
 * Opens the write-off import window modally and registers that opener with the cash book under
 * "frmO_Refund".
 */
#include "payments/frmO_Refund.h"

#include "accounting/accounting.h"
#include "payments/payments.h"

namespace varto {

void RefundsImportShow(QWidget *parent)
{
    frmO_Refund window(parent);
    window.exec();
}

void RefundImportInstall()
{
    CashBookEntrySet(QStringLiteral("frmO_Refund"), [](frmO_Tameio &form) { RefundsImportShow(&form); });
}

}  // namespace varto
