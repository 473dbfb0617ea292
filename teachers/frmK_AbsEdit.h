#pragma once
// The absence and bonus dialog: a reduction for absence or a bonus of the teacher selected in the
// teachers' window, referring to one of the teacher's lessons or groups. The caller sets PrpBonus
// ("True" for a bonus, "False" for a reduction), PrpAction ("NEW" or "EDIT") and, for "EDIT",
// PrpRecID (the K_AB_ID), then shows it modally. The row is read when the dialog opens and written
// at Save in one short transaction; nothing is locked while the operator types, and a row that
// another operator saved meanwhile is not overwritten. After a save the teachers' window's list
// of bonuses or of absences stands on the saved row.

#include "teachers/teacher_lessons.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varto {

// A yes/no member set from a text ("True", "False"), as the caller passes it.
class YesNoText {
public:
    YesNoText &operator=(const QString &text)
    {
        value_ = Variant(text).toBool();
        return *this;
    }
    operator bool() const { return value_; }

private:
    bool value_ = false;
};

class frmK_AbsEdit : public QDialog {
public:
    explicit frmK_AbsEdit(QWidget *parent = nullptr);
    ~frmK_AbsEdit() override;

    QString PrpAction;
    qint32 PrpRecID = 0;
    YesNoText PrpBonus;

    QGroupBox *Frame1 = nullptr;
    QList<QRadioButton *> Option1;  // 0 "Μάθημα", 1 "Ομάδα"
    QComboBox *DBCb1 = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QList<QLabel *> Label1;
    QList<QLineEdit *> Text1;  // 0 from, 1 to, 2 amount, 3 reason
    QPushButton *Save = nullptr, *Cancel = nullptr;

    void Form_Activate();
    void Option1_Click(int Index);
    void Save_Click();
    void Cancel_Click();
    // The lessons or the groups of the teacher in the list, which shows the row's name.
    void AbsenceListPrepare();
    // The checks before a save, each failure with its message (32, 39, 15).
    bool AbsenceEntryValidate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listFill();

    bool opened_ = false;
    qint32 teachCode_ = kNoTeacherCode;
    TeacherValues asRead_;
    QList<ListChoice> choices_;
};

}  // namespace varto
