#pragma once
// The reminder of one yearly duty. The caller sets PrpRecID (the DUTY_ID) and shows it modally.
// The operator marks the duty done (it moves to the same day of next year), asks to be reminded
// again on the date of the picker, or reads the duty's explanatory text. Closing the window
// answers nothing: the reminder comes again at the next pass.

#include "teachers/duties.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmH_DutyShow : public QDialog {
public:
    explicit frmH_DutyShow(QWidget *parent = nullptr);
    ~frmH_DutyShow() override;

    qint64 PrpRecID = 0;

    QLabel *Label1 = nullptr;  // the duty's date, across the top
    QLabel *Label2 = nullptr;  // today / passed
    QLabel *Label3 = nullptr;  // title
    QPlainTextEdit *Text2 = nullptr;  // description
    QLabel *Image1 = nullptr;
    platform::db::DataSource *Data1 = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QPushButton *cmdPostpone = nullptr;
    QPushButton *cmdDone = nullptr;
    QPushButton *cmdRelFIle = nullptr;

    void Form_Load();
    void Form_Activate();
    void DTPicker1_Change();
    void cmdDone_Click();
    void cmdPostpone_Click();
    void cmdRelFIle_Click();
    void Form_Unload();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void answerShow(DutyAnswerResult result);

    bool loaded_ = false;
    bool unloaded_ = false;
    int pointer_ = 0;
    DutyDates shown_;
    QString textFile_;
    Variant textCaption_;
};

// The window being shown, if any.
frmH_DutyShow *DutyShowInstance();

}  // namespace varto
