#pragma once
// The student sets window of the current branch: the live sets by name, the chosen set's comment,
// maker and date, its members (enrolments) in a grid, the changes of the membership and the
// deletes of sets, the student card of a member in a second instance of the program, and one
// button per add-on program of the ACTIONS folder, which starts the add-on on the chosen set.
// The main window shows it modally; it closes itself when no live set is left.

#include <QDialog>
#include <QList>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTableView;
class QTextEdit;
class QToolButton;

namespace platform::db {
class DataSource;
}

namespace varto {

class frmSET_Gen : public QDialog {
public:
    explicit frmSET_Gen(QWidget *parent = nullptr);

    QLabel *lblSetsTitle;
    QListWidget *DBLSets;  // the live sets: text SET_NAME, bound value (Qt::UserRole) SET_ID
    QTextEdit *Text1;  // SET_COMMENTS
    QList<QLabel *> lblSets;  // 0 the maker, 1 the date of making
    QLabel *lblStudTitle;
    QTableView *DBGrid1;  // the members, by the columns of the stored query
    QPushButton *cmdAddStud;
    QPushButton *cmdStudDelete;
    QPushButton *cmdStudDeleteAll;
    QPushButton *cmdXVA;
    QPushButton *cmdSetDelete;
    QPushButton *cmdSetDeleteAll;
    QGroupBox *fraActions;  // "Ενέργειες επί συνόλου (Actions)"
    QScrollArea *scrActions;  // lets every add-on button be reached, however many there are
    QList<QToolButton *> imgAction;
    QLabel *imgActionMan;  // hidden: the default picture of the add-on buttons
    QPushButton *cmdExit;
    platform::db::DataSource *dtSets;
    platform::db::DataSource *dtStud;

    void Form_Load();
    void SetsRefresh(bool reload);
    void DBLSets_Click();
    void SetMemberAdd();
    void cmdStudDelete_Click();
    void cmdStudDeleteAll_Click();
    void cmdSetDelete_Click();
    void cmdSetDeleteAll_Click();
    void cmdXVA_Click();
    void cmdExit_Click();
    void AddOnButtonsLoad();
    void AddOnStart(int index);

    // The bound value of the set list: the chosen set's SET_ID.
    std::optional<qint64> SelectedSetId() const;
    // The current member row's column of the stored query ("" without a member).
    QString MemberColumn(int column) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool ask(const QString &prompt, const QString &title);
    void closeNoSetLeft();

    bool loaded_ = false;
    bool closing_ = false;
    bool inLoad_ = false;
};

}  // namespace varto
