#pragma once
// The operator's SMS folder: the recipients of every branch (the phone editable, written back to
// the recipient's card), whole groups added, the folder cleared, and the message handed to the SMS
// sender program with its recipients. Modal, with a fixed border and no close box: item 7 closes.
//
// lblMenu: 0 all teachers, 1 active teachers, 2 all partners, 3 all students, 4 students by
// criteria (the student lists with their SMS output), 5 clear the folder, 6 send, 7 close,
// 8 remove the recipients without a phone.

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
class DataTableModel;
}  // namespace platform::db

namespace varto {

class frmT_SMSFolder : public QDialog {
public:
    explicit frmT_SMSFolder(QWidget *parent = nullptr);
    ~frmT_SMSFolder() override;

    QLabel *lblSMS;
    QPlainTextEdit *txtSMS;
    QLabel *lblRecipients;
    QLabel *lblCount;
    QTableView *DBGrid;
    QGroupBox *fraAdd;
    QList<QPushButton *> lblMenu;  // 0..8
    QProgressBar *PB;
    platform::db::DataSource *Data1;
    platform::db::DataSource *DataMessages;

    void lblMenu_Click(int index);
    // Re-reads the recipients and shows what follows from them.
    void RecipientsRefresh();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void recipientsShown();
    void addAll(int item);
    void clearFolder(bool emptyPhonesOnly);
    void SmsSend();
    // The grid's phone edit: the SMS row is stored, and a changed phone goes to the card too.
    void phoneEdited(int row, const QString &before);

    platform::db::DataTableModel *model_ = nullptr;
    bool loaded_ = false;
    bool activated_ = false;
    bool unloaded_ = false;
    bool closing_ = false;
};

QDialog *SmsFolderFormCreate(QWidget *parent);

}  // namespace varto
