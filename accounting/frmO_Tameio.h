#pragma once
// The cash book ("Ταμείο"): the money documents of the current school, income or expense, with
// the lines of the current one, the school's totals, a search by number, date or name, the
// markers of the current document (on credit; handwritten or printed) and of the branch (documents
// waiting for myDATA), the closing of the cash, and the menus that open the other money windows.
// One child window of the main window; every activation shows the income documents again,
// positioned on the last one.
//
// The lists are data sources on the branch database: Data1[0] the documents (an updatable set of
// O_APOD rows, read-only in its grid), Data1[1] the current document's lines, whose comment and
// reason may be corrected in place unless the settings lock them (each correction is stored at
// once and logged). The commands that other parts bring (cancel, settle, the windows of the
// menus) run through the entries of cash_book.h; an item without its entry stays disabled.

#include "accounting/cash_book.h"

#include <QList>
#include <QWidget>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmO_Tameio : public QWidget {
public:
    explicit frmO_Tameio(QWidget *parent = nullptr);

    // The window's tag, through which the pay-off dialog answers the settle command.
    QString Tag;
    // While true, a move in the documents list reloads nothing (a walk over the list).
    bool RepositionSuspended = false;

    QMenuBar *menuBar = nullptr;
    QAction *mnuClose = nullptr;
    QMenu *mnuPrintout = nullptr;
    QAction *mnuToAccReport = nullptr, *mnuTofrmO_ApodReprint = nullptr, *mnuPOL1195 = nullptr;
    QMenu *mnuGenesis = nullptr;
    QAction *mnuMoneyOrders = nullptr, *mnuPaymentsInput = nullptr, *mnuRefundsInput = nullptr,
            *mnuDebtorBalances = nullptr;

    QFrame *picTop = nullptr;  // the top strip with the markers
    QFrame *picBottom = nullptr;  // the bottom panel
    QList<platform::db::DataSource *> Data1;  // 0 documents ("Αποδείξεις"), 1 lines ("Λεπτομέρειες")
    QList<QTableView *> DBGrid1;  // 0 documents, 1 lines ("Ανάλυση απόδειξης")
    QLabel *lblLines = nullptr;  // the caption of the lines grid
    QPushButton *cmdDelete = nullptr, *cmdTameioClose = nullptr, *cmdCredit = nullptr;
    QGroupBox *fraKind = nullptr;
    QList<QRadioButton *> Option1;  // 0 "Έσοδα", 1 "Έξοδα"
    QLineEdit *txtSearch = nullptr;
    QLabel *ImgSearch = nullptr, *lblSearch = nullptr;
    // 0 income, 1 expense, 2 balance, 3 "-", 4 "=", 5 on credit, 6 handwritten/printed, 7 waiting
    // for myDATA
    QList<QLabel *> Label1;
    QFrame *linRule = nullptr;

    // The symbol marker 6 stands for: "2" handwritten, "7" printed, "" without documents (the
    // dynamic property "symbol" of Label1[6]).
    QString marker6() const;

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Option1_Click(int index);
    void Data1_Reposition(int index);
    void ButtonsStateRefresh();
    void TotalsRefresh();
    void Search();
    void Label1_Click(int index);
    void cmdTameioClose_Click();
    void cmdDelete_Click();
    void cmdCredit_Click();
    void menuRun(const QString &item);

    // The current document's field (Empty without documents).
    platform::Variant currentDocumentField(const QString &field) const;
    // The documents list again on the condition of the selected kind.
    void documentsReload();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void documentsLoad(const SqlFragment &condition);
    void linesCommit(int row, const QString &field, const QString &text);
    void menusEnable();

    CashSearchState search_;
    bool loaded_ = false;
};

// The cash book as the main window opens it.
QWidget *CashBookCreate(QWidget *parent);

}  // namespace varto
