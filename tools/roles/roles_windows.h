#pragma once
// The windows of the user roles program: the login window, the roles window over PersonsRoles and
// the permissions window of one role, and the run of the program (RolesMain) that shows them in
// turn. Their work is in roles.h.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace roles {

class RolesGridModel;
class frm_SelectPermitions;

// The pause after refused logins: OK stays disabled for that many seconds, then `done` runs.
// Empty: a timer of the window.
using LoginDelay = std::function<void(int seconds, std::function<void()> done)>;

// Hides the window, sets its caption again and shows it again (once, at the first activation).
void FormShowRefresh(QWidget *window);

class frm_Password : public QDialog {
public:
    explicit frm_Password(LoginDelay delay = {}, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtName;
    QLineEdit *txtPassword;
    QCheckBox *Check1;
    QPushButton *cmdOK;
    QPushButton *cmdExit;

    void cmdOK_Click();
    void cmdExit_Click();
    void Check1_Click();

    bool exitPressed() const { return exitPressed_; }
    int refusedTries() const { return refused_; }

    void reject() override;  // the window closes only by OK or "Έξοδος"

protected:
    void showEvent(QShowEvent *event) override;

private:
    LoginDelay delay_;
    bool exitPressed_ = false;
    bool loaded_ = false;
    int refused_ = 0;
};

class frm_UPCTool_SelectRole : public QDialog {
public:
    explicit frm_UPCTool_SelectRole(QWidget *parent = nullptr);
    ~frm_UPCTool_SelectRole() override;

    QTableView *DBGrid1;
    platform::db::DataSource *DataRoles;
    QPushButton *cmdProceed;
    QPushButton *cmdEndProgram;
    QLabel *Image1;

    void Form_Load();
    void cmdProceed_Click();
    void cmdEndProgram_Click();
    // The grid's keys: Insert adds a role, Delete deletes the current one (when it may go).
    void DBGrid1_KeyDown(int &keyCode, int shift);
    // Writes the list into the current row's OperationsExcluded and stores the row.
    void currentRowListStore(const QString &list);
    // The permissions window while it is open (tests drive it).
    frm_SelectPermitions *permissions() const { return permissions_; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pendingSave();
    int columnOf(const char *field) const;

    RolesGridModel *model_ = nullptr;
    frm_SelectPermitions *permissions_ = nullptr;
    bool loaded_ = false;
    bool moving_ = false;
    int pointer_ = 0;
};

class frm_SelectPermitions : public QDialog {
public:
    // `store` writes a saved list into the role (the roles window's current row).
    explicit frm_SelectPermitions(std::function<void(const QString &)> store, QWidget *parent = nullptr);

    QLabel *lblUserRole;
    QListWidget *List1;
    QLabel *lblActionHeader;
    QLabel *lblDescription;
    QPushButton *cmdCheckAll;
    QPushButton *cmdUncheckAll;
    QPushButton *cmdCancel;
    QPushButton *cmdSaveList;

    int OperationsListFill();
    void ListCheckUncheck(bool bCheck);
    void List1_Click();
    void cmdCancel_Click();
    void cmdSaveList_Click();

    void reject() override;  // the window closes only after a save or a confirmed discard

private:
    std::function<void(const QString &)> store_;
    bool filling_ = false;
};

// The program: finds the installation, the login, then the roles window. The exit code.
int RolesMain(LoginDelay delay = {});

}  // namespace roles
