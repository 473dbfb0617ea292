#pragma once
// The various-settings window: one chooser (cmbFunctions) in the tool strip at the bottom picks
// the holidays of the branch, the operators or the editable settings, each in its own frame; the
// strip also holds this computer's general printer and the end button. The window is modal.
//
// The registry-book window opens it on one setting: load(), then dt_System pointed at its own
// query and refreshed, cmbFunctions set to 2 (which writes the text copy of the lines listed),
// then exec().

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmT_Various : public QDialog {
public:
    explicit frmT_Various(QWidget *parent = nullptr);
    ~frmT_Various() override;

    // The chooser's functions, by list index.
    enum Function { Holidays = 0, Operators = 1, Settings = 2 };

    QGroupBox *fraHolidays;
    QTableView *grdHolidays;
    QGroupBox *fraUsers;
    QTableView *grdUsers;
    QPushButton *cmdNewUser;
    QPushButton *cmdUserDelete;
    QPushButton *cmdChangePass;
    QPushButton *cmdChangeName;
    QCheckBox *Check1;
    QListWidget *ListRoles;
    QGroupBox *fraSystem;
    QTableView *grdSystem;
    QLabel *lblFunctions;
    QComboBox *cmbFunctions;
    QLabel *lblPrinters;
    QComboBox *cmbPrinters;
    QPushButton *cmdEnd;
    platform::db::DataSource *dt_Holidays;
    platform::db::DataSource *dt_Users;
    platform::db::DataSource *dt_System;

    // Runs the window's load once (also at the first show).
    void load();

    void cmbFunctions_Click();
    void cmdNewUser_Click();
    void cmdUserDelete_Click();
    void cmdChangePass_Click();
    void cmdChangeName_Click();
    void Check1_Click();
    // The role cell's drop-down button: the roles list over the cell.
    void RoleButton_Click();
    void ListRoles_Click();
    void cmbPrinters_Click();
    // An operator's name typed into the grid (row of dt_Users).
    void grdUsers_AfterColEdit(int row, const QString &text);
    // A setting's value typed into the grid (row of dt_System).
    void grdSystem_AfterColEdit(int row, const QString &text);
    // A holiday cell changed (row and column of dt_Holidays).
    void grdHolidays_AfterColEdit(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void usersRowChange();
    void usersRefresh(qint32 currentUserId);
    void usersColumns();
    void printersFill();
    void arrange();
    qint32 currentUserId() const;
    bool holidaysSave();

    bool loaded_ = false;
    bool ownRowOnly_ = false;
};

// The window as the main window's command makes it.
QDialog *VariousFormCreate(QWidget *parent);

}  // namespace varto
