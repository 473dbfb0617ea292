#pragma once
// The enrolment dialog: a new special lesson of the student shown in the students' form, the
// correction of one of the student's enrolments, or its renewal for a new period. The caller sets
// PrpAction ("NEW", "EDIT", "RENEW") and PrpRecID (the enrolment of "EDIT" and "RENEW"), then
// shows it modally; Cancel leaves PrpAction "CANCEL".
//
// The entries stay in the window until Save; nothing is locked meanwhile. Save writes the
// enrolment with its history line, related lessons, schedule rows and charges in one
// transaction (lesson_enrolment.h) and then opens the debt editor on the new charges.

#include "enrolment/lesson_enrolment.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace varto {

class frmS_NewLesson : public QDialog {
public:
    explicit frmS_NewLesson(QWidget *parent = nullptr);
    ~frmS_NewLesson() override;

    QString PrpAction;
    qint64 PrpRecID = 0;
    // The student of a "NEW" enrolment and the caption's name; taken from the students' form at
    // activation when it shows a student.
    Variant StudentAGM, StudentID;
    QString StudentCaption;

    QTabWidget *SSTab1 = nullptr;
    QList<QLabel *> Label1;  // 10: the withdrawal date; 18: the chosen scenario
    QList<QWidget *> Text1;  // 0 year of study, 1 notes, 2 ministry remarks, 3 first semester,
                             // 4 previous school, 7 supervisor, 8 rate; 5 and 6 are none
    QDateEdit *DTP_HMEG = nullptr;
    QCheckBox *Check1 = nullptr;
    QComboBox *DBCb_LESSON = nullptr, *DBCb_CLASS = nullptr, *DBCb_TEACHER = nullptr, *DBCb_TYPOS_EGGR = nullptr,
              *DBCb_STATUS = nullptr, *DBCb_TYPOS_AMOIBHS = nullptr;
    QComboBox *Dt_DebtScenes = nullptr;  // the debt-scenario picker
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;  // pay, charges, year data
    QPushButton *cmdAddDebt = nullptr, *Save = nullptr, *Cancel = nullptr;

    void Form_Load();
    void Form_Activate();
    void LessonsListFill();
    void TeachersListFill();
    void SelectClasses();
    void DefaultScenarioSelect();
    bool RequiredFieldsCheck();
    void DBCb_LESSON_Change();
    void DBCb_CLASS_Change();
    void DTP_HMEG_Change();
    void Check1_Click();
    void Label1_Click(int index);
    void Save_Click();
    void cmdAddDebt_Click();
    void Cancel_Click();

    // The class-changed mark ("EDIT": the class shown is not the stored one).
    bool ClassChangedMark() const { return classChanged_; }
    // The withdrawal date the dialog holds for the row (a date or Null).
    const Variant &WithdrawalDate() const { return dmark_; }
    // The period number the preparation took ("NEW", "RENEW").
    qint64 Instance() const { return instance_; }

    // How long the save waits for another writer of the branch database.
    static constexpr int kSaveWaitMs = 3000;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare();
    void rowShow();
    void dmarkShow();
    EnrolmentEntry entry() const;
    QString textOfBox(int index) const;

    bool loaded_ = false, prepared_ = false, closing_ = false;
    EnrolmentValues asRead_;
    qint64 instance_ = 0;
    Variant dmark_ = Variant::null();
    bool classChanged_ = false;
};

}  // namespace varto
