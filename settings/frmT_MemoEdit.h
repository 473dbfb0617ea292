#pragma once
// The memo editor ("Σημείωση" unless the caller gives another caption): one text field of one row,
// shown and taken in plain, kept scrambled when the caller asks (see memo_edit.h).
//
// The caller sets the members and shows the window modally. Save stores the text without its
// blanks at both ends and closes; Exit closes without storing. A row held by another computer or
// deleted meanwhile is reported and the window stays with its text; a row not found at load is
// reported and the window closes without writing.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace varto {

class frmT_MemoEdit : public QDialog {
public:
    explicit frmT_MemoEdit(QWidget *parent = nullptr);

    QString prpDataBase;
    QString prpTable;
    QString prpField;
    QString prpWhereClause;
    bool prpEncrypt = false;

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdExit = nullptr;

    void Form_Load();
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool loaded_ = false;
    QString key_;
};

// Shows the memo editor modally on the field; an empty caption keeps "Σημείωση".
void MemoEditShow(QWidget *parent, const QString &database, const QString &table, const QString &field,
                  const QString &whereClause, bool encrypt, const QString &caption = QString());

}  // namespace varto
