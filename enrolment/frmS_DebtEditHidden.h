#pragma once
// The debt lines editor: a modal window over the charges of one lesson of a student, in two panes
// that scroll together: the charges on the left, the amounts of their integrity marks (X "+Χρέωση",
// P "+Πλήρωσε") on the right, with their totals and balance below. The changes stay in the window
// and are written together when it closes (OK, Esc or the close box).

#include "enrolment/debt_lines.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace varto {

class DebtLinesModel;

class frmS_DebtEditHidden : public QDialog {
public:
    explicit frmS_DebtEditHidden(QWidget *parent = nullptr);
    ~frmS_DebtEditHidden() override;

    // Set by the caller before the window is shown: the action (kept, otherwise unused) and the rows.
    void setPrpAction(const QString &action) { PrpAction = action; }
    void setPrpSQL(const BoundSql &sql) { PrpSQL = sql; }
    const QString &prpAction() const { return PrpAction; }

    // Controls (named as designed). DBGrid1 is the left pane; DBGrid1Right the right one.
    QTableView *DBGrid1 = nullptr;
    QTableView *DBGrid1Right = nullptr;
    QPushButton *Command1 = nullptr;  // OK
    QPushButton *cmdDelete = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2[3] = {};

    // The grid's columns, in order: ±, Αιτιολογία, Ημ. χρέωσης, Χρεώθηκε, Έκπτ. %, Αμοιβή
    // καθηγητή, Πλήρωσε, Ημ. πληρωμής, Αρ. απόδ., +Χρέωση, +Πλήρωσε.
    static int ColumnOf(const QString &field);
    QString CellText(int row, const QString &field) const;
    DebtLinesSession &Session() { return session_; }
    int CurrentRow() const;
    void MoveTo(int row);

    // Event handlers.
    void Form_Activate();
    void DebtLinesTotalsShow();
    void DBGrid1_RowColChange();
    void cmdDelete_Click();
    // Writes the changes and closes; false when the window stays open (nothing written).
    bool Command1_Click();

    static constexpr int kSaveWaitMs = 3000;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Esc closes as OK does

private:
    void reload();

    QString PrpAction;
    BoundSql PrpSQL;
    DebtLinesSession session_;
    DebtLinesModel *model_ = nullptr;
    bool activated_ = false;
    bool closing_ = false;
};

}  // namespace varto
