#pragma once
// The presences window: the presence entries of a range of entry days, of one student or of all,
// accepted or refused, in a grid, printed through the report viewer. The caller sets the hidden
// lblAgmParam to the student's number, or to "-1" for no student (only all can be listed), before
// it shows the window modally. A presence deleted in the grid (Delete key) is asked about, marked
// deleted and logged.

#include <QDialog>
#include <QList>

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmS_Presents : public QDialog {
public:
    explicit frmS_Presents(QWidget *parent = nullptr);
    ~frmS_Presents() override;

    QFrame *FrameTool = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QList<QRadioButton *> Option1;  // 0 only the current student, 1 all, 2 accepted, 3 refused
    QDateEdit *DTPFrom = nullptr, *DTPTo = nullptr;
    QPushButton *cmdRefresh = nullptr, *cmdPrint = nullptr, *cmdEnd = nullptr;
    QLabel *lblAgmParam = nullptr;
    platform::db::DataSource *dt_presents = nullptr;
    QTableView *DBGrid1 = nullptr;

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdEnd_Click();
    // The Delete key on the grid's current row.
    void DBGrid1_RowDelete();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool loaded_ = false;
};

// The window as the main window's registry makes it: for no student ("-1").
QWidget *PresencesFormCreate(QWidget *parent);

}  // namespace varto
