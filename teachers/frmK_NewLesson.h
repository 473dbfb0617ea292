#pragma once
// The teacher's lesson dialog: a new lesson of the teacher selected in the teachers' window, or
// the correction of one, with the teacher's title, supervisor, approval, pay rates and deductions.
// The caller sets PrpAction ("NEW" or "EDIT") and, for "EDIT", PrpRecID (the K_ET_ID), then shows
// it modally. The row is read when the dialog opens and written at Save in one short transaction;
// nothing is locked while the operator types, and a row that another operator saved meanwhile is
// not overwritten. After a save the teachers' window's lessons stand on the saved row.

#include "teachers/teacher_records.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace varto {

class frmK_NewLesson : public QDialog {
public:
    explicit frmK_NewLesson(QWidget *parent = nullptr);
    ~frmK_NewLesson() override;

    QString PrpAction;
    qint32 PrpRecID = 0;

    QList<QLabel *> Label1;  // one per list and box, by caption
    QComboBox *DBCb_LESSON = nullptr, *DBCb_Rank = nullptr, *DBCb_SuperVisor = nullptr;
    QTextEdit *txtArYpPo = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;  // pay, and the deductions inside it
    QList<QLineEdit *> Text1;  // the five amount boxes
    QList<QTextEdit *> Text2;  // 0: the notes
    QPushButton *Save = nullptr, *Cancel = nullptr;

    void Form_Load();
    void Form_Activate();
    void Save_Click();
    void Cancel_Click();
    // The checks before a save: "Μάθημα" red without a lesson; every amount box that does not
    // read as a number, or reads as zero, gets "0" whatever the lesson.
    bool LessonEntryValidate();
    // Every amount box shown "#,#.00", aligned right.
    void LessonAmountsFormat();

protected:
    void showEvent(QShowEvent *event) override;

private:

    bool loaded_ = false, opened_ = false;
    qint32 teachCode_ = kNoTeacherCode;
    TeacherValues asRead_;
};

}  // namespace varto
