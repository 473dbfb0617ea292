#pragma once
// The student register book window: the register lines of the choice ("Τυπωμένα" or "Για
// εκτύπωση", optionally only today's enrolments) in a one-column grid of a fixed-pitch font, the
// print command that numbers, saves and prints the lines to print (books/tax_book.h), and the
// font and printer of the printout (books/tax_book_print.h).

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace varto {

class frmR_TaxBook : public QDialog {
public:
    explicit frmR_TaxBook(QWidget *parent = nullptr);
    ~frmR_TaxBook() override;

    QTableWidget *HFG;  // one column: row 0 the column header, then one register line a row
    QList<QGroupBox *> Frame1;  // 0 font and printer, 2 choice of sheets
    QList<QRadioButton *> Option1;  // 0 "Τυπωμένα", 1 "Για εκτύπωση"
    QCheckBox *chkToday;
    QList<QLabel *> Label1;  // 0 the last printing, 1 font size, 2 font name
    QPushButton *cmdFont;
    QComboBox *Combo1;  // the installed printers
    QPushButton *chkPaper;  // pressed: landscape
    QPushButton *cmdPrint;
    QPushButton *cmdExit;

    // The caption of chkToday while it is ticked, else "": printed at the end of the printout.
    QString TodayOnlyCaption;

    void Form_Load();
    void Form_Activate();
    void RegisterListRefresh(bool print);
    void RegisterListClear();
    void RegisterBookPrint();
    void Option1_Click(int index);
    void chkToday_Click();
    void cmdFont_Click();
    void HFG_Click();
    // The register lines shown (every grid row but the first).
    QStringList GridLines() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fontLabelsShow();
    void paperShow();
    bool loaded_ = false;
    bool activated_ = false;
};

}  // namespace varto
