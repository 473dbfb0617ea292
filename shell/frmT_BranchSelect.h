#pragma once
// The choice of the current branch and school while the program runs, or of an earlier school
// year of the branch: a borderless window over the main window with the branches the operator may
// use, the branch's schools (only his, where schools are restricted per operator) and the branch's
// year archives. A choice takes effect at once (shell/branch_current.h); the choices are also the
// operator's LAST_BRANCH_ID and LAST_SCHOOL_ID, through his USERS row (Data1(2)). Esc and Enter
// press cmdExit, which runs the one-time receipt-numbering move on the branch database and closes.

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace platform::db {
class DataSource;
}

namespace varto {

// The text that ends the program when no branch is offered to the operator.
inline constexpr char kNoBranchOffered[] = "Ο τρόπος που έχετε διαμορφώσει την πρόσβαση στα παραρτήματα είναι λανθασμένος";

class frmT_BranchSelect : public QDialog {
public:
    explicit frmT_BranchSelect(QWidget *parent = nullptr);

    QLabel *Image1;  // the background; pressing on it drags the window
    QLabel *Label2;  // the caption; pressing on it drags the window
    QList<QLabel *> Label1;  // 0 earlier years, 1 branches, 2 schools
    QList<QComboBox *> DBCombo1;  // 0 branches, 1 schools: the id of each row is its item data
    QComboBox *CmbOldYears;
    QPushButton *cmdExit;
    QList<platform::db::DataSource *> Data1;  // 0 branches, 1 schools, 2 the operator's USERS row

    void Form_Load();
    // Points the three data sources at their databases and rows and fills both lists; ends the
    // program when no branch is offered.
    void SetData();
    // Shows the current branch and school and enables the lists by the operator's rights (each
    // refusal says so).
    void Form_Activate();
    // A branch (0) or school (1) chosen; area 2 is the list itself.
    void DBCombo1_Click(int Index, int Area);
    void CmbOldYears_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void listFill(int index);
    void listShow(int index, qint32 id);
    void choicesStore();

    bool loaded_ = false;
    bool skipActivation_ = false;
};

}  // namespace varto
