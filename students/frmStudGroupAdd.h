#pragma once
// Adding the student shown in the students' form to groups: the groups of the current school with
// their members, a search by part of a group's name, the names of the student's groups beside it
// and one add per chosen group. It stays open so that the student can join several groups.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmStudGroupAdd : public QDialog {
public:
    explicit frmStudGroupAdd(QWidget *parent = nullptr);

    platform::db::DataSource *Data1 = nullptr;  // the groups (stored SQL 22)
    QTableView *DBGrid1 = nullptr;
    QLabel *Image1 = nullptr;
    QLineEdit *txtGroupSearch = nullptr;
    QPlainTextEdit *Text1 = nullptr;  // the student's group names, one per line
    QPushButton *cmdAdd = nullptr, *cmdCancel = nullptr;

    void Form_Load();
    void cmdAdd_Click();
    void cmdCancel_Click();
    void txtGroupSearch_Change();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AddButtonEnable();
    bool loaded_ = false;
};

}  // namespace varto
