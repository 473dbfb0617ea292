#pragma once
// The history of printed registry books, a modal dialog over the book window. It lists the
// archived books of the branch and shows the chosen one; it reprints, locks, deletes a book and
// restores the register numbers from it. Opened by the book window's print command with
// PickListResult "Supplementary", it offers the main books and the enrolments of a supplementary
// book instead, and hands the choice back to the book window (PickListResult, the semester options
// and lblParentTableID).

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmR_Book1;

class frmR_Book1Hist : public QDialog {
public:
    explicit frmR_Book1Hist(frmR_Book1 &book, QWidget *parent = nullptr);

    QListWidget *List1;
    platform::db::DataSource *Data1;
    QList<QLabel *> Label1;  // 0-22, as the window shows them
    QGroupBox *Frame1;
    QListWidget *ListStudents;
    QPushButton *cmdCreate;
    QPushButton *imgPrint;
    QPushButton *ImgLock;
    QPushButton *imgReset;
    QPushButton *ImgDelete;
    QPushButton *cmdEnd;

    qint32 SelectedBookID = 0;
    QString SelectedBookTableName;
    bool SelectedBookIsChild = false;
    qint32 HistorySchoolID = 0;
    bool SupplementaryMode = false;

    void Form_Load();
    void Form_Activate();
    void BookHistoryListFill();
    void SupplementaryStudentsFill();
    QString CheckedEnrolmentsList() const;
    void List1_Click();
    void ListStudents_ItemCheck();
    void cmdCreate_Click();
    void imgPrint_Click();
    void ImgLock_Click();
    void ImgDelete_Click();
    void imgReset_Click();
    void cmdEnd_Click();
    void BookReprint(const QString &tableName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formClose();
    frmR_Book1 &book_;
    bool activated_ = false;
    bool closing_ = false;
};

// Shows the history modally over the book window.
void frmR_Book1HistShow(frmR_Book1 &book);

}  // namespace varto
