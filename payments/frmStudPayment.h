#pragma once
// The payment dialog: takes a payment from the current student of the students window. It lists
// the student's open charges, spreads an amount over them (by hand one charge at a time or in
// list order), and saves one numbered document for the charges given an amount (SaveDebt).
//
// The caller may set, before showing it modally:
// - PrpSQL: which charges are offered, as a typed selection (charge ids, or a stored query with
//   its values); by default the current student's open charges;
// - PrpMoney: an amount to spread at once (as the amount box takes it); the dialog can then be
//   left only by saving.
// When it returns after a save, the students window's charges have been refreshed.

#include "payments/payment_save.h"
#include "payments/payment_spread.h"
#include "payments/payments.h"
#include "students/students.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace varto {

class frmStudPayment : public QDialog {
public:
    explicit frmStudPayment(QWidget *parent = nullptr);
    ~frmStudPayment() override;

    ChargeSelection PrpSQL;
    QString PrpMoney;
    // The student paying; without one, the current student of the students window.
    ShownStudent PrpStudent;
    // Set by the automatic issue of receipts and applied when the dialog has loaded: printed or
    // handwritten (Check1), on credit (chkCredit) and the issue date (DTPicker1).
    std::optional<bool> PrpPrinted, PrpOnCredit;
    QDate PrpDate;

    QComboBox *ComboInvoiceTypes = nullptr;
    QLineEdit *Text3 = nullptr;
    QPushButton *Command3 = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QCheckBox *chkSecondCounter = nullptr;
    QCheckBox *chkCredit = nullptr;
    QLineEdit *txtCreditNo = nullptr;
    QComboBox *DBComboPaymentSources = nullptr;
    QListWidget *DBList1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QMap<int, QLabel *> Label1;  // 0 amount, 1 handwritten number, 2 date, 3 credit document, 4 source, 18 MyData
    QMap<int, QFrame *> Shape1;  // 1 income documents are sent, 4 the type is sent
    QLabel *imgMyDataSend = nullptr;

    // The working table and the dialog's state.
    const ChargeRows &chargeRows() const { return rows_; }
    bool creditFlag() const { return credit_; }
    bool counterFlag() const { return counter_; }
    // The ID of the document saved (0 when none was or the save failed).
    qint64 savedId() const { return savedId_; }
    // Why no document was saved: the refusal or failure of the save ("" when none was tried).
    const QString &saveFailure() const { return saveFailure_; }
    // The colour of a lamp of the indicator.
    static int shapeColour(const QFrame *shape);

    void Form_Load();
    void Form_Activate();
    void Text3_Change();
    void Text1_Change();
    void DBList1_Click(int row);
    void Command3_Click();  // AmountDistribute
    void Check1_Click();
    void chkCredit_Click();
    void ComboInvoiceTypes_Click();
    void MyDataStateShow(bool mustBeSent);
    void Command1_Click();
    void Command2_Click();
    void DistributionSummaryShow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void sourcesFill(long query);
    PaymentSave saveInput() const;
    void unload();

    ChargeRows rows_;
    bool credit_ = false, counter_ = false;
    bool loaded_ = false, activated_ = false, unloading_ = false;
    qint64 savedId_ = 0;
    QString saveFailure_;
};

}  // namespace varto
