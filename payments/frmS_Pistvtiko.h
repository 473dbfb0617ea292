#pragma once
// The credit-note dialog: the current student's documents of the last twelve months, the cash
// lines of the chosen one (all ticked at first; a line given back already is shown greyed and
// cannot be ticked), the sum to give back, the issue date and the way of refund. OK issues the
// credit note (CreditNoteIssue) and closes the dialog; Cancel, the default button, closes it.

#include <QDialog>
#include <QMap>
#include <QSet>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmS_Pistvtiko : public QDialog {
public:
    explicit frmS_Pistvtiko(QWidget *parent = nullptr);
    ~frmS_Pistvtiko() override;

    // The student whose documents are offered; 0: the current student of the students window.
    qint64 PrpAGM = 0;

    platform::db::DataSource *Dt_APOD = nullptr;
    platform::db::DataSource *Dt_TAMEIO = nullptr;
    platform::db::DataSource *DataPaymentSources = nullptr;
    QTableView *DBGrid_APOD = nullptr;
    QMap<int, QLabel *> Label1;  // 0 documents, 1 lines, 2 selection sample, 3 sum, 4 date, 5 refund way
    QLabel *lblName = nullptr;
    QListWidget *List_TAMEIO = nullptr;
    QLabel *lblSUM = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QComboBox *DBComboPaymentSources = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *Cancel = nullptr;

    // The ids of the ticked lines in list order, joined by ","; "" when none is ticked.
    QString SelectedLineIDs() const;
    // The ID of the credit note issued (0 while none is).
    qint64 issuedId() const { return issuedId_; }

    void Form_Load();
    void Form_Activate();
    void Dt_APOD_Reposition();
    void List_TAMEIO_Click();
    void cmdOK_Click();
    void Cancel_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void sourcesFill();

    bool loaded_ = false, activated_ = false;
    qint64 issuedId_ = 0;
    qint64 shownDocument_ = -1;
    QSet<qint64> creditedShown_;  // the lines of the shown document given back already
};

}  // namespace varto
