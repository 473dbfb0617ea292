#pragma once
// The history of the enrolment chosen on the student card, one school year at a time: its
// registration lines and its exam lines in two grids. The operator steps through the years,
// corrects cells in place (each checked and written at once) and marks single lines deleted; the
// grids' changes are logged when the year changes and when the window closes.

#include "exams/history.h"

#include <QDialog>
#include <QList>
#include <QMap>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmS_History : public QDialog {
public:
    explicit frmS_History(QWidget *parent = nullptr);

    // The enrolment row (field name -> value) and the student's name line in place of those of
    // the students' form.
    void setEnrolment(const QMap<QString, Variant> &enrolment, const QString &studentLine);

    // Controls (named as designed).
    QGroupBox *Frame1 = nullptr;  // "Εγγραφές"
    QTableView *DBGrid1 = nullptr;
    QPushButton *cmdDel1 = nullptr;
    QGroupBox *Frame2 = nullptr;  // "Εξετάσεις"
    QTableView *DBGrid2 = nullptr;
    QPushButton *cmdDel2 = nullptr;
    QList<QLabel *> Label1;  // 0 the school year shown
    QSpinBox *UpDown1 = nullptr;
    QPushButton *cmdExit = nullptr;
    platform::db::DataSource *dt_Eggrafes = nullptr;
    platform::db::DataSource *dt_Exams = nullptr;

    QString YearShown() const;
    bool RegistrationsEdited() const { return registrationsEdited_; }
    bool ExamsEdited() const { return examsEdited_; }

    // Operations of the window.
    void Form_Load();
    void HistoryLoad();
    void HistoryChangesLog();
    void DeleteButtonsSet();
    void UpDown1_Change(int step);
    void cmdDel_Click(HistoryGrid grid);
    void cmdExit_Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QMap<QString, Variant> enrolment_;
    QString studentLine_;
    bool enrolmentGiven_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    HistoryKeys keys_;
    bool registrationsEdited_ = false;
    bool examsEdited_ = false;
    int stepperValue_ = 0;
};

}  // namespace varto
