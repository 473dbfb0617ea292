#pragma once
// The absences log: the students' absences between two dates with student, teacher, lesson, date
// and comments, sorted by teacher, by student or by date; it prints them grouped the same way and
// opens the presences window for all students. It only reads the absences.

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmR_Absences : public QDialog {
public:
    explicit frmR_Absences(QWidget *parent = nullptr);

    QMenuBar *menuBar = nullptr;
    QMenu *mnuPrint = nullptr;
    QAction *mnuPrintAbsences = nullptr, *mnuPresents = nullptr;
    QTableView *DBGrid1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QList<QDateEdit *> DTPicker1;  // 0 from, 1 to
    QComboBox *cmbSort = nullptr;
    QPushButton *cmdRefresh = nullptr, *cmdEnd = nullptr;
    platform::db::DataSource *Dt_Absences = nullptr;

    void Form_Load();
    void cmdRefresh_Click();
    void mnuPrintAbsences_Click();
    void mnuPresents_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool loaded_ = false;
};

}  // namespace varto
