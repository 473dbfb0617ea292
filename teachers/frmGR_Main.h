#pragma once
// The groups window: the groups and categories of the current school with a search by any part of
// the name, and for the current one its members, its weekly timetable and its data. The program
// holds one instance (GroupsMainInstance, teachers/teachers.h); the group dialog refreshes its
// list.

#include "lib/stored_sql.h"

#include <QList>
#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmGR_Main : public QWidget {
public:
    explicit frmGR_Main(QWidget *parent = nullptr);
    ~frmGR_Main() override;

    // Controls (named as designed).
    QMenuBar *menuBar = nullptr;
    QAction *mnuClose = nullptr;
    QLabel *lblCaption = nullptr;  // the caption bar: the current group's name
    QTableView *DBGrid1 = nullptr;  // groups
    QLabel *lblCancellation = nullptr, *lblTeacher = nullptr;
    QLineEdit *txtSearch = nullptr;
    QList<QPushButton *> cmdGroup;  // 0 new, 1 edit, 2 delete
    QTabWidget *SSTab1 = nullptr;  // 0 members, 1 timetable, 2 general
    // Members.
    QTableView *DBGrid2 = nullptr;
    QLabel *lblMembersCount = nullptr;
    QComboBox *DBCboStudents = nullptr;
    QPushButton *cmdStudentAdd = nullptr, *cmdStudentRemove = nullptr, *cmdStudentsRemoveAll = nullptr,
                *cmdStudentsPrint = nullptr;
    // Timetable.
    QGroupBox *fraTimetable = nullptr;
    QTableView *DBGrid3 = nullptr;
    QList<QLineEdit *> txtSlot;  // 0 day, 1 start, 2 end
    QPushButton *cmdSlotAdd = nullptr, *cmdSlotRemove = nullptr;
    // General.
    QGroupBox *fraGeneral = nullptr, *fraGeneralPeriod = nullptr;
    QLabel *lblMAUHMA = nullptr, *lblCLASSCODE = nullptr, *lblGeneralTeacher = nullptr, *lblGANA_MHNA = nullptr,
           *lblGANA_MAUHTH = nullptr, *lblGANA_VRA = nullptr, *lblKRATHS_POS = nullptr, *lblKRATHS_DRX = nullptr,
           *lblGSTART = nullptr, *lblGEND = nullptr;

    // Data sources.
    platform::db::DataSource *Dt_Groups = nullptr, *Dt_Members = nullptr, *Dt_Timetable = nullptr,
                             *Dt_Students = nullptr;

    // The current group's id; -999 while the list is empty.
    qint32 GroupId() const;
    // Reads the groups list again and moves it to the group of that id (the first when it lacks it).
    void GroupListRefresh(qint32 groupId);
    // What the window shows and enables for the current group, its members and its timetable.
    void GroupDisplayRefresh();
    // The chooser's bound value: the AGM of the student its text names, "" for none.
    QString StudentChosen() const;

    // Event handlers.
    void Form_Load();
    void Dt_Groups_Reposition();
    void txtSearch_Change();
    void cmdGroup_Click(int Index);
    void GroupDelete(qint32 groupId);
    void cmdSlotAdd_Click();
    void cmdSlotRemove_Click();
    void DBCboStudents_Change();
    void cmdStudentAdd_Click();
    void cmdStudentRemove_Click();
    void cmdStudentsRemoveAll_Click();
    void cmdStudentsPrint_Click();
    void SSTab1_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutApply();
    void studentsFill();

    bool loaded_ = false;
    BoundSql listSql_;
};

}  // namespace varto
