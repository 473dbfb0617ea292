#pragma once
// The withdrawal date dialog: a small window without a title bar, drawn over a background picture,
// with a date picker, the picked date written out in full and one OK button; it is dragged by its
// picture or its title. It only picks the date: its caller writes it into the enrolment or keeps
// it among the entries it has not saved yet, so the dialog never holds a row of its own.

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QPushButton;

namespace varto {

// A date written out in full in Greek ("Τρίτη 15 Οκτωβρίου 2024"); "" for no date.
QString WithdrawalDateText(const QDate &date);

class frmS_HmDiagr : public QDialog {
public:
    // date: the withdrawal date it opens with (today when the caller has none).
    explicit frmS_HmDiagr(const QDate &date, QWidget *parent = nullptr);

    // The date the picker shows.
    QDate PickedDate() const;

    QLabel *Image1 = nullptr;  // the background picture
    QLabel *Label2 = nullptr;  // the title
    QDateEdit *DTPicker1 = nullptr;
    QLabel *Label1 = nullptr;  // the picked date in full
    QPushButton *Command1 = nullptr;  // OK

    void DTPicker1_Change();
    void Command1_Click();

protected:
    void reject() override;  // Esc: the only way out is OK
};

}  // namespace varto
