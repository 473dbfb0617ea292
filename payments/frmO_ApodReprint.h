#pragma once
// The reprint of printed documents ("Επανεκτύπωση απόδειξης"): finds logged document texts by
// student number, document number (or part of it) or issue date, and prints one again through
// the preview. A document the log lacks is looked for as a text copy in the INVOICES folder by its
// exact number, and printed from there without a record. The caller may type a number into
// Text1[1] before showing the window modally; the window then searches at once.

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmO_ApodReprint : public QDialog {
public:
    explicit frmO_ApodReprint(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QList<QLabel *> Label1;  // 0..2 captions, 3..5 the current row's times and operator
    QList<QLineEdit *> Text1;  // 0 student number, 1 document number, 2 issue date
    QPushButton *cmdRefresh = nullptr;
    platform::db::DataSource *DT_Receipts = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdEnd = nullptr;

    void Form_Load();
    void Form_Activate();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdEnd_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void rowShow();

    bool loaded_ = false;
};

// Opens the reprint window modally over the parent with the document number typed in ("" for
// none).
void ApodReprintShow(QWidget *parent, const QString &documentNumber);

}  // namespace varto
