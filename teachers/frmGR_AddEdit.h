#pragma once
// The group dialog: a new group or category, or the correction of one, opened by the groups
// window. The caller sets PrpAction ("NEW" or "EDIT"), PrpRecID (the GROUP_ID, for "EDIT") and
// PrpName (the name the row has, "" for "NEW"), then shows it modally. The row is read when the
// dialog opens and written at Save in one short transaction; nothing is locked while the operator
// types, and a row that another operator saved meanwhile is not overwritten. After a save the
// groups window's list stands on the saved row.

#include "teachers/teacher_records.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace varto {

class frmGR_AddEdit : public QDialog {
public:
    explicit frmGR_AddEdit(QWidget *parent = nullptr);
    ~frmGR_AddEdit() override;

    QString PrpAction;
    qint32 PrpRecID = 0;
    QString PrpName;

    QGroupBox *fraKind = nullptr, *fraGroup = nullptr, *fraTeacher = nullptr, *fraPeriod = nullptr;
    QList<QRadioButton *> optKind;  // 0 "Ομάδα", 1 "Κατηγορία"
    QCheckBox *chkAllSchools = nullptr, *chkCancellation = nullptr;
    QLineEdit *txtName = nullptr;
    QPlainTextEdit *txtComments = nullptr;
    QComboBox *cboLesson = nullptr, *cboLevel = nullptr, *cboTeacher = nullptr;
    // Per month, per student, per hour, deductions in percent and in euros.
    QList<QLineEdit *> txtAmount;
    QList<QDateEdit *> DTPicker1;  // 0 from, 1 to
    QPushButton *cmdSave = nullptr, *cmdCancel = nullptr;

    void Form_Load();
    void Form_Activate();
    void optKind_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    // The checks before a save, each failure with its message (257, 38, 37).
    bool GroupEntryValidate();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void listsFill();

    bool opened_ = false;
    TeacherValues asRead_;
};

}  // namespace varto
