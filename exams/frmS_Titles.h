#pragma once
// The degree titles of one student: the list of the student's titles, the details of the current
// one in the boxes on the left, and the buttons that make, save and delete a title. The student
// and the enrolment are those of the students' form when the window loads; the window keeps them
// as values while it is open.

#include "exams/titles.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmS_Titles : public QDialog {
public:
    explicit frmS_Titles(QWidget *parent = nullptr);

    // The student and enrolment the window works on, in place of those of the students' form
    // (set before the window is shown).
    void setRows(const TitleValues &student, const TitleValues &enrolment);

    // Controls (named as designed). Text1(6), the committee, is a box of several lines.
    QTableView *DBGrid1 = nullptr;
    QList<QWidget *> Text1;
    QList<QLabel *> Label1;
    QDateEdit *DTPicker1 = nullptr;
    QComboBox *DBCombo1 = nullptr;
    QList<QPushButton *> cmdBut;
    platform::db::DataSource *Data1 = nullptr;  // the student's titles (stored SQL 107)
    platform::db::DataSource *Data2 = nullptr;  // the kinds of title that have a template

    // The text of a box of Text1, and its change.
    QString BoxText(int index) const;
    void SetBoxText(int index, const QString &text);
    // The title shown (0 when the list is empty).
    qint64 CurrentTitleId() const;

    // Event handlers.
    void Form_Load();
    void cmdBut_Click(int Index);
    void Text1_Change(int Index);
    void DTPicker1_Change();
    void DBCombo1_Click();
    void Data1_Reposition();

    // Operations of the window.
    void TitleToBoxes();
    void TitleDefaultsShow();
    bool TitleCurrentExists() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buttonsSet();
    void listRefresh(qint64 stayOn);
    void refusalShow(const TitleRefusal &r);
    void kindShow(const Variant &degreeId);
    // The kind shown in the combo ("" for none): it decides the template, saved or not.
    QString kindShown() const;

    TitleValues student_, enrolment_;
    bool rowsGiven_ = false;
    bool loaded_ = false;
    TitleValues asRead_;  // the current title as the list read it
};

}  // namespace varto
