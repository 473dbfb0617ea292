#pragma once
// The import window of collection files ("Εισαγωγή Εισπράξεων"): the operator drops one file on
// the drop target or looks it up with the file dialog; the window takes the file (checks, undo
// copy, kept copy, import row) and one second later runs over its lines, listing each with its
// errors. At the end it says that the import finished, or names the errors file and hands it to
// the desktop's text viewer, and waits for another file until it is closed. The same window serves
// every kind of import file (ImportKind).

#include "payments/collection_import.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QTimer;

namespace varto {

class frmO_PaymentsInsert : public QDialog {
public:
    explicit frmO_PaymentsInsert(QWidget *parent = nullptr, const ImportKind &kind = CollectionImportKind());

    QLabel *lblOleDrop = nullptr;  // the drop target; the imported file's path during a run
    QPushButton *cmdFindFile = nullptr;
    QLabel *ShapeOnDuty = nullptr;  // red during a run, black otherwise
    QListWidget *lstImport = nullptr;  // one item per line; its data (Qt::UserRole) the line number
    QLabel *Label1 = nullptr;  // the line being handled
    QTimer *TimerStart = nullptr;  // starts the run one second after a file was taken
    QPushButton *cmdEnd = nullptr;

    // The window's import: the kept copy (ImportFilePath, empty while idle), ImportID, the errors
    // and success files, and ImportLineNumber, which counts on across the files of this window.
    ImportRunState import;

    // The line conversion of the window's kind.
    QString ChangeLineToNewSchema(const QString &line) const;

    void cmdFindFile_Click();
    void lblOleDrop_OLEDragDrop(const QMimeData *data);
    void TimerStart_Timer();
    void cmdEnd_Click();

    bool running() const { return running_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void runArm();
    void idleShow();
    void dutyShow(bool onDuty);

    ImportKind kind_;
    bool running_ = false;
    bool loaded_ = false;
};

// Opens a new import window of collection files modally over the parent.
void PaymentsImportShow(QWidget *parent);

}  // namespace varto
