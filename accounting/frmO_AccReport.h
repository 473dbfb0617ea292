#pragma once
// The income and expense lists ("Κατάλογοι εσόδων - εξόδων"), shown modally over the cash book:
// the list by date, by account, by school, the receipts per lesson (through the report viewer) or
// the general-ledger export, for a period (the current month when the window opens). The account
// pattern and the entry and kind options are kept per operator (O_PrintAccountNo,
// O_PrintOption1, O_PrintOption2); a row chosen in the chart of accounts puts its code and "*"
// into the pattern. Only an operator with operation 105 may widen the lists past the current
// school.

#include "accounting/acc_report.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmO_AccReport : public QDialog {
public:
    explicit frmO_AccReport(QWidget *parent = nullptr);

    QList<QGroupBox *> frame1;  // 0 entries, 1 kind, 2 accounts, 3 period, 4 the output
    QList<QRadioButton *> OptionReportChoose;  // the five outputs
    QCheckBox *CheckBriefReport = nullptr;
    QList<QRadioButton *> Option2;  // 0 income, 1 expense
    QList<QRadioButton *> Option1;  // 0 closed, 1 temporary cash, 2 all
    QCheckBox *CheckOnlyCurSchool = nullptr;
    QLineEdit *Text1 = nullptr;  // the account pattern
    QLabel *Label1 = nullptr;
    QList<QDateEdit *> DTPicker1;  // 0 from, 1 to
    platform::db::DataSource *Data1 = nullptr;  // the chart of accounts
    QTableView *DBGrid1 = nullptr;
    QCheckBox *CheckAdditionalInfo = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEnd = nullptr;

    // What the controls choose now.
    AccReportChoice choice() const;

    void Form_Load();
    void Form_Activate();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void OptionReportChoose_Click(int index);
    void Text1_Change();
    void DBGrid1_RowColChange();
    void cmdPrint_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listShow(const AccReportChoice &choice);
    void generalLedgerExport(const AccReportChoice &choice);

    bool loaded_ = false;
    bool gridLoading_ = true;  // the grid's first row change comes from its own loading
};

// The cash book's entry: the window shown modally over it.
void AccReportShow(QWidget *parent);
// Plugs the lists and the debtor balances export into the cash book's menus.
void AccReportInstall();

}  // namespace varto
