#pragma once
// The debts-list window: the period of due dates, the categories of students, all schools or the
// current one, detailed or not, plain or by teacher, and the print. The categories and the school
// option are the operator's own, kept in the USERS row and written as soon as they change.

#include "accounting/debts_list.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace varto {

class frmO_Ofeiles : public QDialog {
public:
    explicit frmO_Ofeiles(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;  // the period
    QList<QLabel *> Label1;
    QList<QDateEdit *> DTPicker1;  // 0 from, 1 to
    QGroupBox *Frame2 = nullptr;  // the categories
    QList<QCheckBox *> Check1;  // '+', '-', '?'
    QGroupBox *Frame3 = nullptr;  // the schools
    QList<QRadioButton *> Option1;  // 0 all, 1 the current school
    QCheckBox *chkAnalytic = nullptr;
    QCheckBox *chkByTeacher = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEnd = nullptr;

    // The window's choices as the print takes them.
    DebtsListChoices Choices() const;

    void Check1_Click(int index);
    void Option1_Click();
    void cmdPrint_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();
    bool loading_ = false;
    bool loaded_ = false;
};

}  // namespace varto
