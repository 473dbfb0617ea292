#pragma once
// The window "Σύνολο οφειλών": what the student shown in the students' form was charged, paid and
// still owes, per charge or per lesson, up to today or to the end of the school year. The two
// choices are the operator's own and stay from one opening to the next.

#include "enrolment/debt_totals.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace varto {

class frmS_DebtShowTotals : public QDialog {
public:
    explicit frmS_DebtShowTotals(QWidget *parent = nullptr);
    ~frmS_DebtShowTotals() override;

    QTableWidget *MSFlexGrid1 = nullptr;
    QCheckBox *Check1[2] = {};  // 0 "με Μαθήματα", 1 "Μέχρι σήμερα"
    QPushButton *Command1 = nullptr;
    QLabel *Label1 = nullptr;

    // The limit of the last fill, and the student.
    const QDate &DateLimit() const { return limit_; }
    // The student (AGM) and the text of the card's student label; the Show function takes them
    // from the students' form.
    void setStudent(const Variant &agm, const QString &caption)
    {
        agm_ = agm;
        caption_ = caption;
    }
    const Variant &Student() const { return agm_; }

    void Form_Load();
    void TableFill();
    void Check1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Variant agm_;
    QString caption_;
    QDate limit_, yearEnd_;
    bool loaded_ = false;
};

}  // namespace varto
