#pragma once
// The new and edit student dialog. The card's commands set PrpAction ("NEW", or "EDIT" with
// PrpRecID and PrpBookMark) and show it without waiting; the operator leaves it only with Save or
// Cancel. The student is read when it opens and written at Save in one transaction (the checks,
// the duplicate search and the union row of students/student_entry.h and student_union.h);
// nothing is locked while the operator types.

#include "students/student_entry.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

namespace platform::db {
class DataSource;
}
namespace platform::ui {
class RichTextBox;
}

namespace varto {

class StudNewForm : public QDialog {
public:
    explicit StudNewForm(QWidget *parent = nullptr);
    ~StudNewForm() override;

    QString PrpAction;
    qint64 PrpRecID = 0;
    // The ID of the student on which the main form stood; the form is moved back to it after an
    // edit is saved.
    qint64 PrpBookMark = 0;

    QList<QLineEdit *> Text1;  // 0..22
    QMap<int, QLabel *> Label1;  // by index (13 is not used)
    QPushButton *StdCmdButSEX = nullptr;
    QLabel *lblPubClass = nullptr;
    QComboBox *DBCBPubClass = nullptr;
    QLabel *lblVariableFieldsSession = nullptr;
    QList<QCheckBox *> Check1;  // 0..2
    QLabel *lblComments = nullptr;
    platform::ui::RichTextBox *RichTextBox1 = nullptr;
    QLabel *StudentPhoto = nullptr;
    QPlainTextEdit *txtHelp = nullptr;
    QGroupBox *fraTaxObliged = nullptr;
    QPushButton *cmdCopyTaxFields = nullptr, *cmdPassword = nullptr;
    QPushButton *Save = nullptr, *Cancel = nullptr;
    platform::db::DataSource *Data1 = nullptr, *dt_PubClass = nullptr;
    // The photo's menu (student_photo.cpp).
    QMenu *mnuPhoto = nullptr;
    QAction *mnuPhotoCancel = nullptr, *mnuPhotoCopy = nullptr, *mnuPhotoCut = nullptr, *mnuPhotoPaste = nullptr;
    QAction *mnuScan = nullptr;

    // FYLO as the sex button shows it: true for male; nullopt while a new student has none.
    std::optional<bool> sex() const { return fylo_; }
    // The photo the dialog will write (the photo commands put a picture here); an empty image
    // empties it.
    void StudentPhotoSet(const QImage &picture);

    bool ValidateStudentEntry();
    void Form_Load();
    void Form_Activate();
    void VariableFieldsPrepare();
    void StdCmdButSEX_Click();
    void cmdCopyTaxFields_Click();
    void Save_Click();
    void Cancel_Click();
    // The photo and the web access code (student_photo.cpp). The mouse-up position is in pixels
    // within the photo box.
    void StudentPhoto_MouseUp(int Button, int Shift, double X, double Y);
    void mnuPhotoCopy_Click();
    void mnuPhotoCut_Click();
    void mnuPhotoPaste_Click();
    void mnuScan_Click();
    void cmdPassword_Click();
    // Shows a popup menu at the pointer and returns once it is closed and its command has run.
    void PopupMenu(QMenu *menu);
    // The box check as the focus leaves box i; cancel keeps the focus in it.
    void Text1_Validate(int Index, bool &Cancel);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRow(const StudentValues &row);
    void showSex();
    void showPhoto(const QByteArray &bytes);
    StudentValues entryValues() const;
    void paintLabels(const QList<int> &failing);
    void closeLater();
    void mainFormMoveTo(qint64 id);
    void photoMenuBuild();
    // Issues the web access code of the student (its AGM) with the address of the e-mail box.
    void WebCodeIssueFor(double agm);
    QImage photoPicture() const;

    bool loaded_ = false, activated_ = false, closing_ = false, wasActive_ = false;
    std::optional<bool> fylo_;
    QByteArray photo_;
    bool photoChanged_ = false;
    StudentValues asRead_;
    int returningTo_ = -1;  // the box that the focus is being sent back to
    int heldBox_ = -1;  // the box whose check failed last
};

}  // namespace varto
