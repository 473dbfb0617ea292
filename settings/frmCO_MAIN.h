#pragma once
// The partners window of the current branch: the live partners by name with a search, the card of
// the current one (written box by box as the operator leaves a box), new and deleted partners, and
// on a second tab the partner's default terms, the enrolments linked to the partner with each
// link's terms, a student search to link more, and the partner's commission. The prints (a plain
// text report, summary or detailed, and mailing labels) and the SMS hand-off start here too.
// The main window holds one instance and brings it to the front.

#include <QList>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmCO_MAIN : public QWidget {
public:
    explicit frmCO_MAIN(QWidget *parent = nullptr);

    // Menu.
    QMenuBar *menuBar = nullptr;
    QAction *mnuClose = nullptr;
    QMenu *mnuPrints = nullptr;
    QAction *mnuPrintSummary = nullptr, *mnuPrintDetailed = nullptr, *mnuLabels = nullptr;
    // The partners list with its commands and search.
    QPushButton *cmdNew = nullptr, *cmdDelete = nullptr, *cmdLabels = nullptr, *cmdPrintSummary = nullptr,
                *cmdPrintDetailed = nullptr;
    QToolButton *imgSMS = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblSearch = nullptr;
    QLineEdit *txtSearch = nullptr;
    // The card ("Στοιχεία") and the links ("Σχέσεις - Προμήθειες").
    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtLNAME = nullptr, *txtFNAME = nullptr, *txtFATHERNAME = nullptr, *txtPROFESSION = nullptr,
              *txtADDRESS = nullptr, *txtZIP = nullptr, *txtTOWN = nullptr, *txtPH_HOME = nullptr, *txtPH_JOB = nullptr,
              *txtPH_MOB = nullptr, *txtPH_FAX = nullptr, *txtAFM = nullptr, *txtDOY = nullptr, *txtADT = nullptr,
              *txtIKA = nullptr, *txtINDEXNAME = nullptr;
    QDateEdit *dtpBORNDATE = nullptr, *dtpNAMEDAY = nullptr;
    QPlainTextEdit *txtEMAIL = nullptr, *txtCOMMENTS = nullptr;
    QComboBox *cboAccountCode = nullptr;
    QLineEdit *txtDefaultCommissionRate = nullptr, *txtDefaultCommissionPerStudent = nullptr;
    QTableView *DBGrid2 = nullptr;  // the links of the partner
    QPushButton *cmdLinkRemove = nullptr;
    QLabel *lblStudentSearch = nullptr;
    QLineEdit *txtStudentSearch = nullptr;
    QListView *DBList1 = nullptr;  // the enrolments found
    QPushButton *cmdLinkAdd = nullptr;
    QPushButton *cmdCommission = nullptr;
    QLabel *lblCommission = nullptr;

    platform::db::DataSource *dtCoop = nullptr, *dtFound = nullptr, *dtLinks = nullptr;

    // The current partner's ID; 0 without one.
    qint64 PartnerId() const;

    // Event handlers.
    void Form_Load();
    void dtCoop_Reposition();
    void txtSearch_Change();
    void cmdNew_Click();
    void cmdDelete_Click();
    void txtStudentSearch_Change();
    void LinkAdd();
    void cmdLinkRemove_Click();
    void cmdCommission_Click();
    void PartnersPrint(int level);
    void LabelsPrint();
    void imgSMS_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controlsRefresh();
    void seekPartner(qint64 id);
    void indexNameSet();
    void boxLeft(QWidget *box);
    bool cardWrite();
    void linksWrite();
    void linksRead();
    void cardExtrasShow();
    void dateWrite(QDateEdit *box, const char *field);
    void accountWrite();
    void linkButtonsRefresh();

    bool loaded_ = false;
    bool showing_ = false;  // the card is being filled from the row: no writes
    bool checking_ = false;
};

}  // namespace varto
