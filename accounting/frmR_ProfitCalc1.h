#pragma once
// The gross profit per teacher: the period and the conditions of the charges, the rows in a grid
// whose first three columns show a repeated teacher, student or lesson once, and the print.

#include "accounting/profit_calc.h"

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace varto {

class frmR_ProfitCalc1 : public QDialog {
public:
    explicit frmR_ProfitCalc1(QWidget *parent = nullptr);
    ~frmR_ProfitCalc1() override;

    QGroupBox *Frame1 = nullptr;  // what goes into the list
    QLabel *Label1 = nullptr;
    QList<QDateEdit *> DTPicker1;
    QCheckBox *Check1 = nullptr;
    QList<QRadioButton *> Option1;
    QGroupBox *Frame2 = nullptr;  // what the print shows
    QList<QCheckBox *> Check2;  // 0 lesson sums, 1 teacher sums
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEnd = nullptr;
    QTableWidget *grdProfit = nullptr;
    // The rows the grid and the print show.
    std::unique_ptr<platform::report::MemorySource> Data1;

    BoundSql SqlBuild() const;
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void GridLayout();
    bool loaded_ = false;
};

}  // namespace varto
