#pragma once
// The window "Οικονομικό ιστορικό": the earlier school years in which the student shown in the
// students' form had charges, and for the chosen year its charges with what was paid and what is
// still owed. It only reads.

#include "enrolment/old_years.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace varto {

class frmS_OldYearsDebts : public QDialog {
public:
    explicit frmS_OldYearsDebts(QWidget *parent = nullptr);
    ~frmS_OldYearsDebts() override;

    QListWidget *lstOldYears = nullptr;
    QStringList lstHidden;  // the archive of each year, in the list's order
    QTableWidget *Grd_OldDebts = nullptr;
    QPushButton *cmdExit = nullptr;

    // The student (AGM) and the text of the card's student label; the Show function takes them
    // from the students' form.
    void setStudent(const Variant &agm, const QString &caption)
    {
        agm_ = agm;
        caption_ = caption;
    }
    const Variant &Student() const { return agm_; }

    void Form_Load();
    // False when the window closed at once (no year).
    bool Form_Activate();
    void ListFill();
    void lstOldYears_Click();
    void MakeDEBTGreed(const QList<OldYearCharge> &charges);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Variant agm_;
    QString caption_;
    bool loaded_ = false;
};

}  // namespace varto
