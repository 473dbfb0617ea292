#pragma once
// The teachers' window: the branch's teachers (all or only the active ones) with a search by
// surname, and for the current teacher the lessons, the students and groups, the absences and
// bonuses and the pay run. The program holds one instance (TeachersMainInstance,
// teachers/teachers.h); the teacher dialogs and the pay run read its current rows and refresh
// its lists.

#include "lib/stored_sql.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTextEdit;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmK_Main : public QWidget {
public:
    explicit frmK_Main(QWidget *parent = nullptr);
    ~frmK_Main() override;

    // Controls (named as designed).
    QMenuBar *menuBar = nullptr;
    QAction *mnu_Close = nullptr;
    QMenu *mnuPrintOut = nullptr, *mnuPopScanOpen = nullptr;
    QList<QAction *> mnuPrintOutItems;
    QTableView *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr, *DBGrid5 = nullptr,
               *DBGrid6 = nullptr;
    QList<QRadioButton *> obActive;
    QLineEdit *txtTeacherSearch = nullptr;
    QMap<int, QLabel *> Label1;  // 0 "Εύρεση =>", 1 ODOS, 2 POLH, 3 THLEFVNA, 8 and 9 the absence and bonus lessons
    QLabel *imgFolder = nullptr, *imgSMS = nullptr, *imgZoom = nullptr;
    QList<QPushButton *> Command1;  // new, edit, delete teacher
    QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr;
    QGroupBox *fraInfo = nullptr;
    QLineEdit *txtANA_MAUHTH = nullptr, *txtANA_VRA = nullptr, *txtANA_MHNA = nullptr, *txtKRATHS_POS = nullptr,
              *txtKRATHS_DRX = nullptr, *txtRank = nullptr, *txtSupervisor = nullptr, *txtYPPO_REGIST = nullptr;
    QTextEdit *txtComments = nullptr;
    QList<QPushButton *> cmdLessons, cmdAbs, cmdBonus;
    QPushButton *cmdPrintStudGroup = nullptr;
    QLineEdit *txtStudentsCount = nullptr, *txtGroupsCount = nullptr;
    // The pay run's controls.
    QList<QDateEdit *> DTPicker1;
    QComboBox *DBCb_Months = nullptr;
    QList<QRadioButton *> Option1, Option2;
    QProgressBar *PBar1 = nullptr;
    QPushButton *cmdCalcPay = nullptr;

    // Data sources.
    platform::db::DataSource *Dt_K_Master = nullptr, *Dt_K_ETHSIA = nullptr, *dt_K_Students = nullptr,
                             *dt_K_Groups = nullptr, *dt_K_Absence = nullptr, *dt_K_Bonus = nullptr,
                             *dt_K_Check = nullptr, *dt_AS_Months = nullptr, *dt_Rep1 = nullptr;

    // The current teacher's code; -999 while the list is empty.
    qint32 TeacherCode() const;
    // Reads the teachers' list again and moves it to the teacher of that code (the first teacher
    // when the list lacks it).
    void TeacherListRefresh(qint32 teachCode);
    // Reads the current teacher's lessons again and moves the list to the lesson of that K_ET_ID.
    void LessonListRefresh(qint32 kEtId);
    // Reads the bonuses (or the absences) again and moves the list to the row of that K_AB_ID.
    void AbsenceListRefresh(bool bonus, qint32 kAbId);

    void TeacherControlsEnable();
    void TeacherDelete();
    void TeacherLessonDelete();
    bool AbsenceDelete(platform::db::DataSource *list);

    // Event handlers.
    void Form_Load();
    void obActive_Click(int Index);
    void txtTeacherSearch_Change();
    void Dt_K_Master_Reposition();
    void Dt_K_ETHSIA_Reposition();
    void Command1_Click(int Index);
    void cmdLessons_Click(int Index);
    void cmdAbs_Click(int Index, bool bonus);
    void SSTab1_Click();
    void SSTab2_Click();
    // The pay run: a month chosen sets both dates; a date changed by hand keeps "to" from falling
    // before "from" and clears the month; the button computes and shows the chosen report.
    void DBCb_Months_Click();
    void DTPicker1_Change(int Index);
    void cmdCalcPay_Click();
    // A value typed into a cell of the absence or bonus list: checked, written and logged, or
    // refused with its message (the cell keeps its stored value).
    bool AbsenceCellCommit(platform::db::DataSource *list, int row, const QString &field, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    static void listMoveTo(platform::db::DataSource *list, const QString &keyField, qint32 id);
    void listOfTeachers(int choice);
    void gridColumns(QTableView *grid, const QStringList &fields, const QStringList &captions);

    bool loaded_ = false;
    BoundSql listSql_;
    bool datesSetting_ = false;  // the pay dates are being set by a month choice
    bool payRunning_ = false;
};

}  // namespace varto
