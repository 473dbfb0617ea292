#pragma once
// The operators' own list types: the saved types that the operator sees (his own and the shared
// ones), and an editor of a new type (fields moved from the available list to the chosen one and
// put in order, a description, shared or private). Saving (operation 76), deleting (77) and running
// (78) a type each ask for its right first. A run takes the students of the operator whose code
// the window was given (his LISTLINKS rows).

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace varto {

class frmUserReports : public QDialog {
public:
    // `userCode`: the operator whose list selection a run takes.
    explicit frmUserReports(const QString &userCode, QWidget *parent = nullptr);

    QGroupBox *framePrint;
    QListWidget *DBList1;  // the saved types; item data their id
    QGroupBox *FrameCreate;
    QListWidget *lstAvail;  // item data the ReportFields id
    QListWidget *lstSelected;
    QPushButton *cmdAdd, *cmdRemove, *cmdUp, *cmdDown;
    QLineEdit *txtDescription;
    QList<QRadioButton *> Option1;  // 0 for every operator, 1 only for me
    QList<QPushButton *> lblMenu;  // 0-5
    QLabel *lblParam1;  // hidden: the operator's code whose selection is run
    QList<QLabel *> Label1;  // 0 the editor's heading, 1 the list's
    QList<QLabel *> lblInfo;  // 0-2

    void Form_Load();
    void Form_Activate();
    void ReportFieldsListFill();
    void ReportsRefresh(qint32 current = 0);
    void lblMenu_Click(int index);
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void lstSelected_Click();
    qint32 ReportSave();
    void ReportDelete(qint32 id);
    void ReportRun(qint32 id);
    // The id of the saved type that the list shows selected; 0 for none.
    qint32 boundId() const;
    // The path of the last run's file, "" when none was made.
    QString lastRunFile() const { return lastRunFile_; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void faceShow(bool editor);
    void selectedMove(int step);
    bool activated_ = false;
    QString lastRunFile_;
};

}  // namespace varto
