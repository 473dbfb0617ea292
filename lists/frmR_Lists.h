#pragma once
// The criteria form of the student lists: twelve criteria, each with its light, the pickers of
// lessons, classes and groups, the school, search and sort choices and the outputs. Its run
// button selects the students (lists/list_selection.h) and hands over to the chosen output.

#include "lists/list_criteria.h"
#include "lists/list_sources.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace varto {

class frmR_Lists : public QDialog {
public:
    explicit frmR_Lists(QWidget *parent = nullptr);
    ~frmR_Lists() override;

    QFrame *Frame1 = nullptr;
    QList<QToolButton *> cmdLight;  // 0..11
    QList<QLabel *> Label1;  // 0..11 (11: the sort caption)
    QList<QLineEdit *> Text1;  // 0..6
    QList<QDateEdit *> DTPicker1;  // 0..5
    QList<QComboBox *> Combo1;  // 0..1
    QList<QComboBox *> DBCombo1;  // 2 and 4 (others unused)
    QList<QToolButton *> Image1;  // 0..3
    QList<QPlainTextEdit *> txtZoom;  // 0..2
    QListWidget *ListELesson = nullptr, *ListClasses = nullptr, *ListYLesson = nullptr, *ListGroups = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr;
    QList<QRadioButton *> Option1;  // 0..5
    QList<QRadioButton *> OptOutForm;  // 0..6
    QCheckBox *chkNumOnly = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdStop = nullptr, *cmdEnd = nullptr;
    QProgressBar *PBar1 = nullptr;

    QString CriteriaText;  // the description of the criteria of the last run
    bool ListRunning = false;

    // With `on`: lights (true) or darkens light k; without it: whether light k is lit. A negative
    // k does nothing.
    QVariant CriterionLight(int k, const QVariant &on = QVariant());
    void CriteriaListsFill();
    // The criteria as the controls hold them now.
    ListCriteria CriteriaOfForm() const;

    void Form_Load();
    void Form_Activate();
    void cmdLight_Click(int k);
    void Text1_Change(int i);
    void Text1_Click(int i);
    void Image1_Click(int i);
    void List_Click(int i);
    void Option1_Click(int i);
    void OptOutForm_Click(int i);
    void DBCombo1_Change(int i);
    void Combo1_Click(int i);
    void cmdPrint_Click();
    void cmdStop_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void ListSelectionRun();
    QListWidget *pickerList(int image) const;
    bool loaded_ = false;
    bool FormActivated = false;
    bool specialAllSchools_ = false;
    bool closeAsked_ = false;  // the window was closed during a run
    QList<ListSortChoice> sortChoices_;
};

}  // namespace varto
