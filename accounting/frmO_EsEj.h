#pragma once
// The income and expense entry: a money document of the current school that pays no student's
// charges, with its counterpart, its cash lines against the chart of accounts with their VAT, and
// its withheld taxes. The lines live in a work database of the window's own (income_expense.h)
// until the document is saved; the totals follow every change of a line. The window has no close
// box: it is left through its end button, which drops the work database.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

struct IncomeExpenseSave;

class frmO_EsEj : public QDialog {
public:
    explicit frmO_EsEj(QWidget *parent = nullptr);
    ~frmO_EsEj() override;

    QGroupBox *frame1;
    QList<QRadioButton *> Option1;  // 0 income, 1 expense
    QComboBox *DBComboInvoiceTypes;
    QComboBox *DBComboPaymentSources;
    QCheckBox *chkCredit;
    QLineEdit *txtCreditNo;
    QCheckBox *Check1;
    QDateEdit *DTPicker1;
    QList<QLineEdit *> Text1;  // 0 tax office, 1 name, 2 series, 3 number, 4 tax number, 5 address
    QTableView *DBGridO_Tameio;
    QTableView *DBGridO_KRATHS;
    QList<QPushButton *> cmdAdd;  // 0 cash lines, 1 withholdings
    QList<QPushButton *> cmdDelete;
    QListWidget *lstPopUp;
    QLineEdit *txtPopUpListTitle;
    QList<QLabel *> Label1;  // by index; 2, 7, 11, 12 the totals (tag "Sum")
    QList<QFrame *> Shape1;  // 1..5 (0 unused)
    QLabel *imgMyDataSend;
    QPushButton *cmdSave;
    QPushButton *cmdEnd;
    platform::db::DataSource *DataInvoicetypes;
    platform::db::DataSource *DataPaymentSources;
    platform::db::DataSource *DataTameioTemp;
    platform::db::DataSource *DataKrathsTemp;

    // Window state.
    QString WorkDatabasePath;
    QTableView *PickListGrid = nullptr;
    bool OnCredit = false;
    bool SenderPresent = false;
    bool ExpensesSendingActive = false;
    bool IncomeSendingActive = false;
    bool TypeHasCounter = false;

    // False when the window could not make its work database (it said so and did not open).
    bool isUsable() const { return usable_; }

    bool InvoiceTypeIsToBeSent() const;
    void WorkDatabaseCreate();
    void NewDocumentPrepare();
    void HeaderClear();
    void GridRowStore(platform::db::DataSource *source);
    void CashLineRecalculate();
    void WithholdingsRefresh();
    double DocumentTotalGet(const QString &which);
    platform::Money DocumentTotalMoney(const QString &which);
    void SendIndicatorsShow(bool toBeSent, bool isExpense);
    bool isExpense() const;
    // What the save takes from the window, and whether a saved document goes to the e-invoice
    // platform.
    IncomeExpenseSave SaveInput() const;
    bool DocumentMustBeSent(qint64 documentId) const;

    void Option1_Click(int index);
    void Check1_Click();
    void chkCredit_Click();
    void DBComboInvoiceTypes_Change();
    void cmdAdd_Click(int index);
    void cmdDelete_Click(int index);
    void cmdSave_Click();
    void cmdEnd_Click();
    // The list button of the current cell of a grid.
    void PickListOpen(QTableView *grid);
    void lstPopUp_Choose();

    // Hooks of the grids (public for their editing rules).
    bool GridBeforeEdit(QTableView *grid, const QModelIndex &index);
    void GridAfterColUpdate(QTableView *grid, const QModelIndex &index);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void typesRefresh();
    void sourcesRefresh();
    void lampSet(int index, int colour);
    void workDatabaseDrop();
    platform::db::DataSource *sourceOf(const QTableView *grid) const;
    QString fieldOf(const QTableView *grid, int column) const;
    bool lineStarted(const QTableView *grid, int row) const;
    void pickListHide();

    bool loaded_ = false;
    bool usable_ = true;
    bool ending_ = false;
    int kindShown_ = 1;
};

}  // namespace varto
