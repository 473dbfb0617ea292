#pragma once
// The teacher record dialog: a new teacher's card or the correction of a teacher's card. The
// caller sets PrpAction ("NEW" or "EDIT") and, for "EDIT", PrpRecID, then shows it modally. The
// card is read when the dialog opens and written at Save in one short transaction; nothing is
// locked while the operator types, and a card that another operator saved meanwhile is not
// overwritten.

#include "teachers/teacher_records.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmK_New : public QDialog {
public:
    explicit frmK_New(QWidget *parent = nullptr);
    ~frmK_New() override;

    QString PrpAction;
    qint32 PrpRecID = 0;

    QTabWidget *SSTab1 = nullptr;
    QPushButton *cmdSex = nullptr;
    QList<QLineEdit *> Text1;  // 0..15
    QList<QLabel *> Label1;  // one per box, by caption
    QCheckBox *chkHideFromList = nullptr;
    QComboBox *DbCb_FS = nullptr;
    QList<QLineEdit *> Text2;  // 0..2
    QList<QTextEdit *> Text3;  // 0
    QPushButton *Save = nullptr, *Cancel = nullptr;
    platform::db::DataSource *Data1 = nullptr, *Data2 = nullptr;

    // FYLO as the sex button shows it: true for a man.
    bool sexIsMan() const { return fylo_; }

    void Form_Load();
    void Form_Activate();
    void cmdSex_Click();
    void chkHideFromList_Click();
    void Save_Click();
    void Cancel_Click();
    void Text2_LostFocus(int Index);
    // The checks before a save; the labels of failing boxes turn red.
    bool TeacherEntryValidate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSex();
    void showRow(const TeacherValues &row);
    TeacherValues cardValues() const;

    bool loaded_ = false, opened_ = false, fylo_ = true;
    TeacherValues asRead_;
};

}  // namespace varto
