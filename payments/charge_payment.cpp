// The payment dialog opened by another area on one charge that it has just made.
#include "payments/frmStudPayment.h"
#include "payments/payments.h"

namespace varto {

qint64 ChargePaymentShow(QWidget *parent, qint64 chargeId, const QString &amount)
{
    frmStudPayment dialog(parent);
    dialog.PrpSQL = ChargeSelection::ofCharges({chargeId});
    dialog.PrpMoney = amount;
    dialog.exec();
    return dialog.savedId();
}

}  // namespace varto
