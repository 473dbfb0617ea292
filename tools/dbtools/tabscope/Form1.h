#pragma once
// The database viewer's window: pick a drive, a folder and a database file, see its tables, open
// one in an editable grid, type and run statements, recall the statements run before, sum a
// numeric column and export what the grid shows.

#include "platform/base/variant.h"
#include "tools/dbtools/tabscope/viewer.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QToolButton;

namespace platform::db {
class DataTableModel;
}

namespace tabscope {

class Form1 : public QWidget {
public:
    // The saved statements live in the given database (the program folder's Tabscope.MDB).
    explicit Form1(const QString &savedStatementsPath, QWidget *parent = nullptr);
    ~Form1() override;

    QGroupBox *Frame1;
    QComboBox *Drive1;
    QListWidget *Dir1;
    QListWidget *File1;
    QListWidget *lstTables;
    QPlainTextEdit *Text1;
    QScrollBar *VScroll1;
    QPushButton *Command1;
    QPushButton *cmdExport;
    QLabel *lblRecCOunt;
    QLineEdit *txtLastError;
    QWidget *Data1;  // the data control: its caption is the database's path, its buttons move
    QLabel *Data1Caption;
    QToolButton *Data1First, *Data1Previous, *Data1Next, *Data1Last;
    QTableView *DBGrid1;

    // Public members that other code of the program may call.
    static platform::Variant Max(const platform::Variant &a, const platform::Variant &b);
    static platform::Variant Min(const platform::Variant &a, const platform::Variant &b);
    static bool File(const platform::Variant &name);
    static double RecCount(const QString &sql, const QString &databasePath);

    Viewer &viewer() { return viewer_; }
    // The folder that Dir1 shows.
    QString dirPath() const { return dirPath_; }
    void setDirPath(const QString &folder);

    void Form_Load();
    void Form_Resize();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void lstTables_Click();
    void Data1_Reposition();
    void DBGrid1_HeadClick(int ColIndex);
    void Command1_Click();
    void cmdExport_Click();
    void VScroll1_Change();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooserSetUp();
    void placeControls();
    void gridFollowsSource();
    void gridKeyDown(int &keyCode, int shift);

    Viewer viewer_;
    platform::db::DataTableModel *model_ = nullptr;
    QString dirPath_;
    bool loaded_ = false;
    bool moving_ = false;  // the grid and the data source are being put on the same row
};

}  // namespace tabscope
