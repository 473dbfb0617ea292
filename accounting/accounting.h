#pragma once
// What the rest of the program may use of the cash book and accounting area: the window of the
// document types of each school.

#include "accounting/frmT_InvoiceSchools.h"

// The income and expense entry (frmO_EsEj), for the main window's command.
class QWidget;
namespace varto {
QWidget *IncomeExpenseEntryCreate(QWidget *parent);
}
// The cash book: its window and the work it does without widgets.
#include "accounting/cash_book.h"
#include "accounting/frmO_Tameio.h"
// The cancellation of documents, plugged into the cash book's cancel button.
#include "accounting/document_cancel.h"
// The settlement of documents on credit, plugged into the cash book's settle button.
#include "accounting/credit_settle.h"
// The yearly fee statement (frmO_POL1195), plugged into the cash book's print menu.
#include "accounting/fee_statement.h"
#include "accounting/frmO_POL1195.h"
// The debts list, the general financial picture and the gross profit per teacher: the makers of
// the main window's commands (modal windows).
namespace varto {
QWidget *DebtsListFormCreate(QWidget *parent);
QWidget *FinancialPictureFormCreate(QWidget *parent);
QWidget *ProfitFormCreate(QWidget *parent);
}
// The income and expense lists and the general-ledger export (frmO_AccReport), the debtor
// balances export, and their plug into the cash book's menus.
#include "accounting/acc_report.h"
#include "accounting/debtor_balances.h"
#include "accounting/frmO_AccReport.h"
// The chart of accounts (frmT_Accounts) for the main window's command.
#include "accounting/frmT_Accounts.h"
// The older income and expense entry (frmO_EsEj_Old) for the main window's command.
#include "accounting/frmO_EsEj_Old.h"
