#pragma once
// The information window: what is installed and where (shell/info_facts.h), the installation's
// document cv.rtf of the reports folder behind the notice line, the system-information program
// behind the small picture and the version of the e-invoice sender program. A click on the
// window's background, cmdExit, Enter or Esc closes it; every opening starts afresh.

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class RichTextBox;
}

namespace varto {

class frmT_Info : public QDialog {
public:
    explicit frmT_Info(QWidget *parent = nullptr);

    QLabel *imgVarto;  // the product picture; pressing on it drags the window
    QLabel *Label2;  // the notice line; a click shows or hides RTB1
    QGroupBox *frmSysInfo;
    QList<QLabel *> lblLabels;  // the rows' captions
    QList<QLabel *> lblInfo;  // the rows' values
    platform::ui::RichTextBox *RTB1;
    QLabel *Image1;  // starts the system-information program
    QLabel *imgMyDataSend;  // shown when the e-invoice sender program exists
    QLabel *lblMyDataVersion;
    QPushButton *cmdExit;

    // Fills the window afresh: the document, the rows, the sender program.
    void Form_Activate();
    void Label2_Click();
    void Image1_Click();
    void imgMyDataSend_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool placed_ = false;
};

}  // namespace varto
