#pragma once
// The statistics print program's window: the list of days on the right, the text of the day
// chosen beside it, and the print button. It opens on the latest day.

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace platform::db {
class DataSource;
class DataTableModel;
}

namespace sumra {

class frmMain : public QWidget {
public:
    // The branch database is the program's whole command line.
    explicit frmMain(QString commandLine, QWidget *parent = nullptr);
    ~frmMain() override;

    platform::db::DataSource *Data1;
    QTableView *DBGrid1;
    QPlainTextEdit *Text1;
    QPushButton *cmdPrint;

    void Form_Load();
    void Form_Resize();
    void cmdPrint_Click();
    void DBGrid1_RowColChange(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDateColumnOnly();
    void gridFollowSource();

    QString commandLine_;
    platform::db::DataTableModel *model_ = nullptr;
    bool loaded_ = false;
};

}  // namespace sumra
