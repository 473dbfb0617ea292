#pragma once
// The institution and counters window of the current branch: the institution's details (FIRMA),
// the schools with their receipt series, receipt counters, VAT rate, register numbers and own
// details (SCHOOLS, browsed one school at a time), and the branch's counters (SYSTEM_COUNTERS).
// Edits stay in the boxes until the school changes or the window closes, and are then written in
// one short transaction per table. The window is modal and closes only through cmdEnd.
//
// The boxes are control arrays: Text1 the institution's, Text2 the branch counters (0 AGM,
// 1 AR_APOD, 2 AR_APOD2), Text3 the school's (numbered as their user actions are; 15 and 16 are
// not used). Controls of the second receipt counter carry the tag "SecondCounter".

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmT_Counters1 : public QDialog {
public:
    explicit frmT_Counters1(QWidget *parent = nullptr);

    // Institution boxes, by index.
    enum FirmaBox { fNAME1, fNAME2, fADDRESS, fPHONES, fADEIA, fDIRECTOR_NAME, fAFM, fDOY, fmyDataBranch, fAADEUserID,
                    fAADESubscriptionKey, kFirmaBoxes };
    // School boxes, by index.
    enum SchoolBox { sNAME, sAPOD_PREFIX, sXAPOD_PREFIX, sTAX_AM, sDIPLOMA, sAPOD_PREFIX2, sAR_APOD, sAR_APOD2, sVATRate,
                     sNAME1, sNAME2, sADDRESS, sPHONES, sADEIA, sDIRECTOR_NAME, smyDataBranch = 17, kSchoolBoxes };
    enum CounterBox { cAGM, cAR_APOD, cAR_APOD2, kCounterBoxes };

    QGroupBox *fraFirma;
    QList<QLabel *> lblFirma;
    QList<QLineEdit *> Text1;
    QGroupBox *fraCounters;
    QList<QLabel *> lblCounters;
    QList<QLineEdit *> Text2;
    QGroupBox *fraSchools;
    QList<QLabel *> lblSchool;
    QList<QLineEdit *> Text3;  // nullptr at 15 and 16
    QGroupBox *fraAADE;
    QLabel *datSchools;  // the schools navigator's caption, "Σχολή : " and the school's key
    QToolButton *cmdSchoolFirst;
    QToolButton *cmdSchoolPrevious;
    QToolButton *cmdSchoolNext;
    QToolButton *cmdSchoolLast;
    QPushButton *cmdCopyMainRecords;
    QPushButton *cmdInvoiceSchools;
    QPushButton *cmdEnd;
    platform::db::DataSource *dtFirma;
    platform::db::DataSource *dtSchools;
    platform::db::DataSource *dtCounters;

    // The load (also run at the first show) and what follows every activation.
    void load();
    void Form_Activate();

    void cmdCopyMainRecords_Click();
    void cmdInvoiceSchools_Click();
    void cmdEnd_Click();
    // Moves the schools navigator (stores the school's edits first); false when a box refused.
    bool SchoolMove(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    // The check of a box the focus leaves; false keeps the focus in it.
    bool boxValidate(QLineEdit *box);
    void boxLeft(QLineEdit *box);
    // The box with the focus is checked as if the focus left it (keys and the navigator do not move
    // the focus); false when it refuses.
    bool focusedBoxAccepted();
    void storeAll();
    void schoolCaption();

    bool loaded_ = false;
    bool closing_ = false;
    bool checking_ = false;
    QLineEdit *refused_ = nullptr;
};

// The window as the main window's command makes it.
QDialog *Counters1FormCreate(QWidget *parent);

}  // namespace varto
