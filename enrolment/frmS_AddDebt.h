#pragma once
// The dialog of a general-lesson enrolment: its attendance period, teacher and teacher's pay, and,
// when asked, its charges from a debt scenario. The entries stay in the dialog until it closes;
// removing the teacher is written at once.

#include "enrolment/add_debt.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varto {

class frmS_AddDebt : public QDialog {
public:
    // The dialog over the enrolment (ETHSIA_ID); the caption takes the student's surname.
    frmS_AddDebt(qint64 ethsiaId, const QString &surname, QWidget *parent = nullptr);
    ~frmS_AddDebt() override;

    // Controls (named as designed).
    QComboBox *DBCb_TEACHER = nullptr, *DBCb_TYPOS_AMOIBHS = nullptr;
    QPushButton *cmdDelTeacher = nullptr, *cmdExit = nullptr;
    QLineEdit *Text1 = nullptr;  // the rate
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;  // charge the student; pay calculated from here
    QDateEdit *DTPicker1[2] = {};  // attendance from, until
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;  // pay, charges, period
    QComboBox *Dt_DebtScenes = nullptr;  // the debt-scenario picker
    QLabel *Label1_18 = nullptr;  // the chosen scenario's description

    // The row as read when the dialog loaded (nullopt: the enrolment is missing).
    const std::optional<GeneralLessonRow> &Row() const { return row_; }

    void Form_Load();
    void Form_Activate();
    void TeachersListFill();
    void DefaultScenarioSelect();
    void Check1_Click();
    void Check2_Click();
    void cmdDelTeacher_Click();
    void cmdExit_Click();
    bool ChargesCreate();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;  // no control box: the dialog closes through cmdExit only

private:
    GeneralLessonEntry entry() const;

    qint64 ethsiaId_;
    QString surname_;
    std::optional<GeneralLessonRow> row_;
    bool loaded_ = false;
};

}  // namespace varto
