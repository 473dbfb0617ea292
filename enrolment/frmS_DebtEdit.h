#pragma once
// The debt editor: a modal window with one grid over the charges its caller chose, in which the
// operator corrects reasons, due dates, amounts, discounts and teachers' shares and marks charges
// for deletion. The edits stay in the window until OK writes them all in one short transaction;
// Cancel (after a question) and the close box drop them.

#include "enrolment/debt_edit.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmS_DebtEdit : public QDialog {
public:
    explicit frmS_DebtEdit(QWidget *parent = nullptr);
    ~frmS_DebtEdit() override;

    // Members the caller sets before the window is shown: its action ("EDIT", "NEW", "RENEW"),
    // kept and otherwise unused, and the charges to edit (updatable M_DEBTS rows, in the order the
    // grid shows them).
    void setPrpAction(const QString &action) { PrpAction = action; }
    void setPrpSQL(const BoundSql &sql) { PrpSQL = sql; }
    const QString &prpAction() const { return PrpAction; }
    // A text appended to the caption.
    void setCaptionAppend(const QString &text);

    // Controls (named as designed).
    platform::db::DataSource *Data1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *Command1 = nullptr;  // OK
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDelete = nullptr;
    QLabel *Label1 = nullptr;

    // The rules on the charge, with the reason and operator of the grid's current row.
    bool DebtIsNotEditable(qint64 &chargeId, bool &showMessage);
    bool DebtIDExistInAutoCreatedO_TAMEIO(qint64 &chargeId, bool &showMessage);
    bool DebtIsMoneyRefund(qint64 &chargeId, bool &showMessage);
    bool DebtIsAutoCreated();
    bool DebtAtleastOneIsInMoneyOrders();

    // Event handlers.
    void Form_Load();
    void DBGrid1_RowColChange();
    void cmdDelete_Click();
    void Command1_Click();
    void cmdCancel_Click();

    // The grid's column of a field, and the text a cell shows.
    int ColumnOf(const QString &field) const;
    QString CellText(int row, const QString &field) const;
    // The work of the editor on its rows (tests drive it directly).
    DebtEditSession *Session() const { return session_.get(); }

    // How long OK waits for another writer of the branch database.
    static constexpr int kSaveWaitMs = 3000;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Esc asks as Cancel does
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gridColumnsSet();
    void moveTo(int row);

    QString PrpAction;
    BoundSql PrpSQL;
    std::unique_ptr<DebtEditSession> session_;
    bool loaded_ = false;
    bool closing_ = false;  // the window closes itself: the close box path is not taken
};

}  // namespace varto
