#pragma once
// The money-order window ("Χρηματικοί κατάλογοι (έκδοση)"): the month to send, a comment, the new
// run with its progress, the runs made so far and the re-export of one of them. The cash book
// opens it modally from its menu (operation 139).

#include "payments/money_orders.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmMoneyOrders : public QDialog {
public:
    explicit frmMoneyOrders(QWidget *parent = nullptr);

    QDateEdit *DTPicker = nullptr;  // the month, "MMMM yyyy"
    QList<QLabel *> Label1;  // 0 the period, 1 the progress text
    QLineEdit *txtUserComment = nullptr;
    QPushButton *cmdCreateMoneyOrder = nullptr;
    QProgressBar *PBar1 = nullptr;
    platform::db::DataSource *dtMoneyOrderActions = nullptr;
    QTableView *dbGridMoneyOrderActions = nullptr;
    QPushButton *cmdReExport = nullptr;
    QPushButton *cmdEnd = nullptr;

    // The period of the picked month.
    MoneyOrderPeriod period() const { return period_; }
    QString signalFilePath() const { return signalFile_; }

    void Form_Load();
    void DTPicker_Change();
    void cmdCreateMoneyOrder_Click();
    void cmdReExport_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void rowChanged();
    void runProgress(int position, int total, const QString &text);

    MoneyOrderPeriod period_;
    QString signalFile_;
    bool loaded_ = false;
};

// Shows the window modally over the parent.
void MoneyOrdersShow(QWidget *parent);

}  // namespace varto
