#pragma once
// The exam of the general lesson chosen on the student card: grades, rank, exam date and school
// year, remarks and syllabus, all kept on the enrolment row. The row is read when the window
// opens; Save writes it in one short transaction, Cancel and the close box write nothing.

#include "exams/general_exam.h"

#include <QDialog>
#include <QList>
#include <QMap>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace varto {

class frmS_ExamYpmau : public QDialog {
public:
    explicit frmS_ExamYpmau(QWidget *parent = nullptr);

    // The general lesson's row (field name -> value) in place of the students' form's current one.
    void setEnrolment(const QMap<QString, Variant> &enrolment);

    // Controls. Text1: remark 1, remark 2, syllabus (several lines), grades Α, Β, Γ, rank.
    QList<QWidget *> Text1;
    QLineEdit *txtMO = nullptr;  // the mean of the grades
    QDateEdit *DTPicker1 = nullptr;
    QLineEdit *txtSxolEtos = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString BoxText(int index) const;
    void SetBoxText(int index, const QString &text);
    GeneralExamEntry Entry() const;

    // Event handlers.
    void Form_Load();
    void Text1_Change();
    void UpDown1_Change(int step);
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QMap<QString, Variant> enrolment_;
    bool enrolmentGiven_ = false;
    bool loaded_ = false;
    GeneralExamRow row_;
    int stepperValue_ = 0;
};

}  // namespace varto
