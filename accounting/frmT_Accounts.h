#pragma once
// The chart of accounts window: the accounts of the branch in code order, read-only in the grid,
// added and edited in the edit frame below it; an account that a debt template line carries can be
// neither edited nor deleted, one that a cash line carries cannot be deleted. The print writes the
// chart to a text file and opens it in the desktop's text program.

#include <QDialog>

class QFrame;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QAction;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmT_Accounts : public QDialog {
public:
    enum Mode { Browse = 0, Add = 1, Edit = 2 };

    explicit frmT_Accounts(QWidget *parent = nullptr);

    platform::db::DataSource *Data1;
    QTableView *DBGrid1;
    QFrame *fraEdit;
    QLineEdit *medBCode;
    QLineEdit *txtAnalysis;
    QLineEdit *txtComments;
    QLineEdit *txtMDCategory;
    QLineEdit *txtMDCode;
    QPushButton *cmdAdd;
    QPushButton *cmdEdit;
    QPushButton *cmdDelete;
    QPushButton *cmdRepaint;
    QPushButton *cmdExit;
    QPushButton *cmdSave;
    QPushButton *cmdCancelEdit;
    QMenuBar *menuBar;
    QMenu *mnuPrint;
    QAction *mnuPrintAccount;

    Mode mode() const { return mode_; }
    // The code of the grid's current row ("" without rows).
    QString currentCode() const;

    void EditAreaShow(bool editing);
    void AccountButtonsByUse();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdCancelEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdRepaint_Click();
    void cmdExit_Click();
    void mnuPrintAccount_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void AccountSaveNew();
    void AccountSaveEdit();
    void browseAgain();
    // Re-reads the chart and puts the grid on the row of the code, else on the row number given
    // (the last row when beyond it).
    void reread(const QString &code, int row = 0);
    void gridTo(int row);

    Mode mode_ = Browse;
    bool rowCheck_ = false;
    bool loaded_ = false;
};

// The window for the main window's command (modal).
QDialog *AccountsFormCreate(QWidget *parent);

}  // namespace varto
