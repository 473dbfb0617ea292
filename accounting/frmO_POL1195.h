#pragma once
// The yearly fee statement ("ΠΟΛ. 1195"): the fees received in a calendar year per student in a
// grid, and on request the statement's files in the SCRAP folder (fee_statement.h). Opened
// modally from the cash book's print menu; closed by its end button or Esc.

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmO_POL1195 : public QDialog {
public:
    explicit frmO_POL1195(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    platform::db::DataSource *Data1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdEnd = nullptr;
    QLabel *Label2 = nullptr;

    int year() const;

    void Form_Load();
    void DTPicker1_Change();
    void cmdCreate_Click();
    void cmdEnd_Click();
    void Label2_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void yearShow();
    void createEnable();

    bool loaded_ = false;
};

// Shows the window modally over the parent.
void FeeStatementShow(QWidget *parent);
// Connects the cash book's print-menu entry to the window.
void FeeStatementInstall();

}  // namespace varto
