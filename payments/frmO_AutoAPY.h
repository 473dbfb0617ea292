#pragma once
// The automatic issue of receipts (caption "Αυτόματη έκδοση αποδείξεων"): a period, the date on
// the documents, and a run over the students window's list that issues one document on credit
// for every student who owes something for the period (auto_receipts.h). Opened modally from the
// students window; left only by cmdExit, which a run disables.

#include "payments/auto_receipts.h"

#include <QDialog>
#include <QMap>
#include <QPoint>

class QDateEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varto {

class frmO_AutoAPY : public QDialog, private AutoReceiptsWalk {
public:
    explicit frmO_AutoAPY(QWidget *parent = nullptr);
    ~frmO_AutoAPY() override;

    QFrame *Frame1 = nullptr;
    QMap<int, QLabel *> Label1;  // 0 from, 1 to, 2 the documents' date
    QDateEdit *DTPickerFrom = nullptr, *DTPickerTo = nullptr, *DTPDateOnAPY = nullptr;
    QPushButton *cmdStart = nullptr, *cmdExit = nullptr, *cmdStop = nullptr;
    QLabel *lblCurName = nullptr;
    QPlainTextEdit *Text1 = nullptr;

    void Form_Load();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdExit_Click();

    bool running() const { return running_; }
    // What the last run did.
    const AutoReceiptsSummary &lastRun() const { return summary_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The walk over the students window's list.
    int listCount() override;
    void listMoveTo(int position) override;
    bool listFindAgm(qint64 agm) override;
    AutoReceiptStudent listCurrent() override;
    Money amountOf(const AutoReceiptStudent &student) override;
    void studentShow(const QString &line) override;
    void logLine(const QString &line) override;
    AutoReceiptResult documentIssue(const AutoReceiptStudent &student, Money amount) override;
    void pause() override;
    void runningShow(bool running) override;

    bool running_ = false, leaving_ = false;
    QPoint before_;
    AutoReceiptsSummary summary_;
};

}  // namespace varto
