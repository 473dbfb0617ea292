#pragma once
// The student card print window: the card of the current student in the layout that the setting
// chooses (the large card with its background picture and valid documents, or the small one), the
// printer list of the card printer, and the print, drawn element by element or as the card's
// picture.

#include <QDialog>
#include <QImage>
#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varto {

class StudentsForm;

class frmStudentCardPrint : public QDialog {
public:
    explicit frmStudentCardPrint(QWidget *parent = nullptr);

    QList<QFrame *> frameMain;  // 0 the large card, 1 the small one
    QLabel *imgMain = nullptr;
    QList<QLabel *> lblText;  // 0-2 the small card's captions, 3-5 the large card's
    QList<QLabel *> lblLastName, lblFirstName, lblFatherName, lblBarCode, lblBarCodeLetters;  // by card
    QPlainTextEdit *txtOtherInfos = nullptr;
    QFrame *frameControls = nullptr;
    QComboBox *cmbPrinters = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdExit = nullptr;
    QLabel *lblAGM = nullptr;  // the student number, set by the caller

    void Form_Load();
    void Form_Activate();
    void cmbPrinters_Validate();
    void cmdPrint_Click();
    void cmdExit_Click();

    // The layout shown (0 large, 1 small), fixed at load.
    int LayoutIndex() const { return index_; }
    // The PDF file of the last print when it went to a file.
    QString LastOutputFile() const { return lastOutput_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    int index_ = 0;
    QImage picture_;
    QString lastOutput_;
    bool loaded_ = false;
    bool activated_ = false;
};

// Wires the card's menu item: rights check 30, then the window on the current student.
void StudentCardPrintInstall(StudentsForm *card);
void mnuStudentCardPrint_Click(StudentsForm *card);

}  // namespace varto
