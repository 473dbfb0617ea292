#pragma once
// The document types of each school: the schools of the branch (a school named "*" is inactive and
// left out) and an entry for the types common to all schools; the grid shows and edits the
// MDInvoiseTypes rows of the entry chosen, in place: no rows are added or deleted here, and the key
// InvoiceTypeID, which the documents carry, cannot be changed. An edit is stored (and logged) when
// the grid leaves its row, another entry is chosen or the window closes; lowering a type's counter
// asks first.

#include <QDialog>

class QFrame;
class QListWidget;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmT_InvoiceSchools : public QDialog {
public:
    explicit frmT_InvoiceSchools(QWidget *parent = nullptr);

    QListWidget *List_Schools;
    QTableView *DBGrid1;
    QFrame *fraButtons;
    QPushButton *cmdExit;
    platform::db::DataSource *DATA_MDInvoiseTypes;

    void List_Schools_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    bool store();
    void Form_Resize();

    bool loaded_ = false;
};

// Opens the window modally once the operator may use it (operation 142, with its message); without
// a parent, over the active window. The main window knows it as the procedure "frmT_InvoiceSchools".
void InvoiceSchoolsShow(QWidget *parent);

// The caption of the entry of the types common to all schools (item data 0).
inline constexpr char kInvoiceTypesCommonEntry[] = "* Κοινά για όλες τις σχολές";

}  // namespace varto
