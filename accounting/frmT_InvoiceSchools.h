#pragma once
// The document types of each school: the schools of the branch (a school named "*" is inactive and
// left out) and an entry for the types common to all schools; the grid shows and edits the
// MDInvoiseTypes rows of the entry chosen, in place: no rows are added or deleted here. An edit
// is stored when the grid leaves its row, another entry is chosen or the window closes.

#include <QDialog>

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
    QPushButton *cmdExit;
    platform::db::DataSource *DATA_MDInvoiseTypes;

    void List_Schools_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    bool store();

    bool loaded_ = false;
};

// The caption of the entry of the types common to all schools (item data 0).
inline constexpr char kInvoiceTypesCommonEntry[] = "* Κοινά για όλες τις σχολές";

}  // namespace varto
