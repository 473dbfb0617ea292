#pragma once
// The older income and expense entry: one income or expense of the current school, booked to one
// account with a payer or payee, a reason, a date and a payment source; an income may get a
// computer-printed receipt. Its work without widgets is in old_entry.h.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform::db {
class DataSource;
}

namespace varto {

struct OldEntryInput;

class frmO_EsEj_Old : public QDialog {
public:
    explicit frmO_EsEj_Old(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QList<QRadioButton *> Option1;  // 0 income, 1 expense
    QList<QLineEdit *> Text1;  // 0 amount, 1 name, 2 reason, 3 number, 4 tax number and office, 5 address
    QList<QLabel *> Label1;  // 0..5 the boxes', 6 date, 7 account, 8 credit number, 9 payment source
    QDateEdit *DTPicker1;
    QComboBox *DBCombo1;  // the account: "code - description", its item data the code
    QComboBox *DBComboPaymentSources;  // item data the source's ID
    QCheckBox *chkCredit;
    QLineEdit *txtCreditNo;
    QCheckBox *Check1;
    QPushButton *cmdSave;
    QPushButton *cmdEnd;
    platform::db::DataSource *Data1;
    platform::db::DataSource *DataPaymentSources;

    bool OnCredit = false;

    // What the save takes from the window.
    OldEntryInput SaveInput() const;
    void OldEntryClear();
    void OldEntrySave();

    void Form_Activate();
    void Text1_Change(int index);
    void Option1_Click(int index);
    void Check1_Click();
    void chkCredit_Click();
    void cmdSave_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void sourcesRefresh();

    bool loaded_ = false;
};

// The window for the main window's command (modal).
QWidget *OldEntryFormCreate(QWidget *parent);

}  // namespace varto
