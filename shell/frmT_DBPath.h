#pragma once
// The choice of the data folder at start, when the folder list file "VartoDBs.txt" lies beside
// the program: the operator double-clicks one of the listed working areas and its folder becomes
// the working state's DataFolderPath. Enter chooses nothing; Esc (cmdCancel) ends the program.
// The start-up calls DataFolderChoose, which never returns without a folder.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace varto {

// Shows frmT_DBPath modally and returns the chosen folder (also in State().DataFolderPath). When
// the list names no usable folder, or the operator cancels, the program ends.
QString DataFolderChoose();

class frmT_DBPath : public QDialog {
public:
    explicit frmT_DBPath(QWidget *parent = nullptr);
    ~frmT_DBPath() override;

    QLabel *Label1;
    QListWidget *List1;  // names of the usable working areas, in file order
    QListWidget *List2;  // hidden: their folders, at the same index
    QPushButton *cmdCancel;

    // True once the operator cancelled (or the list had nothing to offer): the program must end.
    bool Cancelled = false;

    // Reads the list file of the working state and fills the lists, naming each listed folder
    // that cannot be used; with nothing to offer, the closing message and Cancel. Runs before the
    // form is shown, as the start-up loads it.
    void Form_Load();
    void List1_DblClick();
    void cmdCancel_Click();
    void Form_Unload();

    void done(int result) override;

private:
    int previousPointer_ = 0;
    bool loaded_ = false;
};

}  // namespace varto
