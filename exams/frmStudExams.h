#pragma once
// The exam window of one enrolment: the exam kind, the school year (stepping away from the
// enrolment's year records an exam of another year), the classes before and after, the exam date,
// remarks, syllabus, grades and rank; save writes one history line. The enrolment is the current
// one of the students' form when the window loads (or the one given before it is shown).

#include "exams/exam_recording.h"

#include <QDialog>
#include <QList>
#include <QMap>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace varto {

class frmStudExams : public QDialog {
public:
    explicit frmStudExams(QWidget *parent = nullptr);

    // The enrolment row (field name -> value) in place of the students' form's current one.
    void setEnrolment(const QMap<QString, Variant> &enrolment);

    // Controls (named as designed). Text1(2), the syllabus, is a box of several lines.
    QList<QRadioButton *> Option1;
    QList<QLabel *> Label1;  // 9 the mean, 10 the other-year notice, 11 the school year
    QLabel *Label2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QComboBox *DBCb_OldCLASS = nullptr;
    QComboBox *DBCb_CLASS = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QList<QWidget *> Text1;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QGroupBox *FramePromotion = nullptr;  // "Προαγωγή": the classes and the exam date

    QString BoxText(int index) const;
    void SetBoxText(int index, const QString &text);
    // The kind selected, -1 for none.
    int KindSelected() const;
    bool OtherYear() const { return otherYear_; }
    // What the boxes hold, as the save takes it.
    ExamEntry Entry() const;

    // Event handlers.
    void Form_Load();
    void Option1_Click(int Index);
    void UpDown1_Change(int step);
    void DBCb_CLASS_Change();
    void Text1_Change();
    void cmdSave_Click();
    void cmdCancel_Click();

    // Operations of the window.
    int ExamTypeRestore();
    void ClassListsLoad(int kind);
    void SchoolYearChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QMap<QString, Variant> enrolment_;
    bool enrolmentGiven_ = false;
    bool loaded_ = false;
    bool firstClickDone_ = false;
    bool otherYear_ = false;
    ExamClassPlace place_;
    int stepperValue_ = 0;
};

}  // namespace varto
