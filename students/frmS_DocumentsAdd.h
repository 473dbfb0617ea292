#pragma once
// The dialog that adds a document of a chosen type to the current student's file and keeps the
// list of document types (create, rename, describe, delete a type), and the documents tab of the
// students' card that opens it and deletes a student's document.

#include <QDialog>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace varto {

class StudentsForm;

class frmS_DocumentsAdd : public QDialog {
public:
    // card: the students' form whose current student gets the document and whose documents list
    // shows it.
    explicit frmS_DocumentsAdd(StudentsForm *card, QWidget *parent = nullptr);

    QFrame *Shape2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblTypes = nullptr, *lblOperations = nullptr, *lblDescription = nullptr;
    QLabel *lblDate = nullptr, *lblComment = nullptr;
    QListWidget *DBList1 = nullptr;
    QFrame *Picture1 = nullptr;
    QToolButton *imgAdd = nullptr, *ImgEdit = nullptr, *ImgDelete = nullptr;
    QPlainTextEdit *Text2 = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *cmdSave = nullptr, *cmdCancel = nullptr;
    QPlainTextEdit *Text3 = nullptr;

    void Form_Load();
    void Form_Activate();
    void DBList1_Click();
    void Data1_Reposition();
    void cmdSave_Click();
    void cmdCancel_Click();
    void imgAdd_Click();
    void ImgEdit_Click();
    void ImgDelete_Click();

    // The type chosen in the list (0: none).
    qint64 SelectedTypeId() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Reads the types again and chooses the one with that ID (the first when it is gone).
    void typesLoad(qint64 choose);
    // Writes the description of the type shown when it was edited.
    void descriptionKeep();
    void cardDocumentsRefresh(qint64 currentId);

    StudentsForm *card_;
    qint64 shownType_ = 0;
    bool descriptionEdited_ = false;
    bool loaded_ = false;
    bool activated_ = false;
};

// Wires the documents tab of the card: the add button opens the dialog, the delete button deletes
// the chosen document after the question and is enabled exactly while the list has rows.
void StudentDocumentsTabInstall(StudentsForm *card);
void cmdDocumentAdd_Click(StudentsForm *card);
void cmdDocumentDelete_Click(StudentsForm *card);

}  // namespace varto
