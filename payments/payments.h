#pragma once
// What the rest of the program reaches of payments: the money documents, their numbering and the
// all-or-nothing money write that every save touching money runs in (the cash book and the income
// and expense entry number and write their documents through it too), and the texts of issued
// documents with their preview.

#include "payments/apod_reprint.h"
#include "payments/cancellation_texts.h"
#include "payments/collection_import.h"
#include "payments/document_grid_cells.h"
#include "payments/frmO_ApodReprint.h"
#include "payments/frmO_PaymentsInsert.h"
#include "payments/money_documents.h"
#include "payments/money_write.h"
#include "payments/receipt_texts.h"
#include "payments/credit_note.h"
// Money orders to the collection service: the run, its files and its window.
#include "payments/frmMoneyOrders.h"
#include "payments/money_orders.h"

class QWidget;

namespace varto {

// The receipt print of the payment save, plugged in by the program at its start.
void ReceiptPrinterInstall();

// The students window's collect command: checks operation 51, then takes a payment from the
// current student in the payment dialog (frmStudPayment), which refreshes the student's charges.
void StudentPaymentCollect(QWidget *parent);

// The payment dialog over the parent on the one charge, its amount box starting with the amount
// text ("12,5"); returns the ID of the document saved, 0 when the dialog closed without one.
qint64 ChargePaymentShow(QWidget *parent, qint64 chargeId, const QString &amount);
// Plugs the money-order window into the cash book's menu (its entry "frmMoneyOrders").
void MoneyOrdersInstall();
// The import of collection files, plugged into the cash book's menu (frmO_PaymentsInsert).
void CollectionImportInstall();


// The mass issue of receipts (frmO_AutoAPY) for the student shown in the students' form: a modal
// dialog made for the caller to exec().
QWidget *AutoReceiptsFormCreate(QWidget *parent);
}  // namespace varto

// The pay-off choice of the settlement of a document on credit.
#include "payments/frmO_PayoffSelect.h"

// The import of write-off files, plugged into the cash book's menu (frmO_Refund).
#include "payments/frmO_Refund.h"
namespace varto {
void RefundImportInstall();
}  // namespace varto
