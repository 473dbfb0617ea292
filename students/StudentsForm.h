#pragma once
// The students' main form: the list of the branch's students walked one at a time, the card of
// the current student and, under it, the tabs of its grids. The program holds one instance
// (StudentsFormInstance, students/students.h); other windows read the current student, enrolment
// and charge from it when they need them and never keep a copy.

#include "students/student_list.h"

#include <QHash>

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;

namespace platform::db {
class DataSource;
class DataTableModel;
}  // namespace platform::db

namespace varto {

class CardGrid;

class StudentsForm : public QWidget {
public:
    explicit StudentsForm(QWidget *parent = nullptr);
    ~StudentsForm() override;

    // Public members, in their order.
    void HiddenDebtEditShow();
    void SizeTheStudentPhoto();
    void CheckMenus();
    void PrepareStudentCard();
    void MainStudRefresh();
    void GetHours(double AGM);
    long PresencesPerCycle(long lessonID);

    // The students' list and the current student. Dt_M_Master holds the current student's row
    // (one row; none when the list is empty); the list moves through these.
    StudentList &MasterList() { return masterList_; }
    int MasterPosition() const { return position_; }
    // Makes the student at that place of the list the current one (clamped to the list).
    void MasterMoveTo(int position);
    // The first student of the list with that key or number; false, staying, when none.
    bool MasterFindId(qint32 id);
    bool MasterFindAgm(double agm);
    // Reads the list again and stays on the current student when it is still in it.
    void MasterRefresh();

    bool RepositionActive = false;

    // Controls (named as designed).
    QMenuBar *menuBar = nullptr;
    QAction *mnuClose = nullptr;
    QFrame *Frame1 = nullptr;
    QPushButton *Bt_Prev = nullptr, *Bt_Next = nullptr;
    QLineEdit *StudSearchTextBox = nullptr;
    QPushButton *cmdExtendedStudentSearch = nullptr;
    QList<QRadioButton *> optMasterRec;
    QTimer *Timer1 = nullptr;
    QLabel *lblShowPosBack = nullptr, *lblShowPos = nullptr;
    QListWidget *lstSearchExtended = nullptr;

    QLabel *lblStudent = nullptr, *LblStudentAddress = nullptr, *LblStudentPhone = nullptr;
    QLabel *Lbl_BirthInfo = nullptr, *Lbl_Proffession = nullptr, *Lbl_AGMNumber = nullptr, *Label1 = nullptr;
    QLabel *StudentPhoto = nullptr, *StudImgSex = nullptr;
    QWidget *Line_Diagr = nullptr;
    QLabel *shpConfig = nullptr, *ShpStudentFolderHasDocs = nullptr;
    QLabel *imgFolder = nullptr, *imgSMS = nullptr;

    QTabWidget *StudentsMainTab = nullptr;
    QTableView *Grd_ETHSIA = nullptr, *Grd_YPMAU = nullptr, *Grd_Debts = nullptr, *Grd_Groups = nullptr;
    QComboBox *DBCombo1 = nullptr;
    QList<QLineEdit *> Text1;
    QPushButton *cmdHmAdd = nullptr, *cmdHmDel = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTableView *DBGridDocuments = nullptr;
    QPushButton *cmdDocumentAdd = nullptr, *cmdDocumentDelete = nullptr;
    QTextEdit *StudRichTextBox = nullptr;
    QCheckBox *chkWriteComments = nullptr;

    // The popup menus of the card (heads and every item, by name) and the items that the card's
    // enable switch turns on and off with the student.
    QMenu *PopUpStudent = nullptr, *PopUp_Grd_ETHSIA = nullptr, *PopUp_Grd_YPMAU = nullptr;
    QMenu *mnuStudDebts = nullptr, *mnuGroups = nullptr, *mnuPopScanOpen = nullptr;
    QMenu *mnuNoLessonsInCurSchool = nullptr;
    QList<QAction *> cardItems;
    // An item of the card's menus by name (a submenu by its action); nullptr for an unknown name.
    QAction *MenuItem(const QString &name) const { return menuItems_.value(name); }

    // The cells of the four grids as laid out (the models of Grd_ETHSIA, Grd_YPMAU, Grd_Debts,
    // Grd_Groups).
    CardGrid *GridOf(const QTableView *grid) const;

    // The layouts of the four grids on the rows their data sources hold now, and the row marker of
    // a grid (which sets the menus).
    void LessonsGridLayout();
    void ExamsGridLayout();
    void DebtsGridLayout();
    void GroupsGridLayout();
    void GridSymbolCell(QTableView *grid, int colouredColumn);

    // Mouse releases over the card: the button (1 left, 2 right), the shift state (1 Shift, 2 Ctrl)
    // and the position in pixels within the control (a grid's header included).
    void lblStudent_MouseUp(int Button, int Shift, double X, double Y);
    void StudentPhoto_MouseUp(int Button, int Shift, double X, double Y);
    void StudImgSex_MouseUp(int Button, int Shift, double X, double Y);
    void Grd_ETHSIA_MouseUp(int Button, int Shift, double X, double Y);
    void Grd_YPMAU_MouseUp(int Button, int Shift, double X, double Y);
    void Grd_Groups_MouseUp(int Button, int Shift, double X, double Y);
    void Grd_Debts_MouseUp(int Button, int Shift, double X, double Y);
    void imgFolder_MouseUp(int Button, int Shift, double X, double Y);
    void mnuStudComments2_Click();
    // The student's folder, comments, SMS and phone beside the name (student_folder.cpp).
    void mnuStudFolderOpen_Click();
    void mnuStudFolderScan_Click();
    void chkWriteComments_Click();
    void imgSMS_Click();
    void LblStudentPhone_MouseMove(int Button, int Shift, double X, double Y);
    void LblStudentPhone_MouseUp(int Button, int Shift, double X, double Y);
    // The orange mark: shown when the student's folder holds a file.
    void FolderMarkRenew();
    // Writes the comments of the student shown when the operator changed them.
    void CommentsWrite();

    // Shows a popup menu at the pointer and returns once it is closed and its command has run.
    void PopupMenu(QMenu *menu);

    // Data sources of the card.
    platform::db::DataSource *Dt_M_Master = nullptr;
    platform::db::DataSource *Dt_M_ETHSIA = nullptr, *Dt_M_YPMAU = nullptr, *Dt_M_DEBTS = nullptr;
    platform::db::DataSource *Dt_GROUPS = nullptr, *Dt_M_HMERES = nullptr, *Dt_M_Lessons = nullptr;
    platform::db::DataSource *dt_M_Documents = nullptr;

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Dt_M_Master_Reposition();
    void Bt_Prev_Click();
    void Bt_Next_Click();
    void optMasterRec_Click(int Index);
    void StudSearchTextBox_Change();
    void StudSearchTextBox_KeyDown(int &KeyCode, int Shift);
    void Timer1_Timer();
    void cmdExtendedStudentSearch_Click();
    void lstSearchExtended_Click();
    void lstSearchExtended_KeyDown(int &KeyCode, int Shift);
    void lstSearchExtended_LostFocus();
    void StudentsMainTab_Click();
    void Form_Resize();
    void mnuClose_Click();
    void mnuTitle_Click();
    void mnuDoExam_Click();
    // operation 0: the caller has checked the right already.
    bool registeredWindowShow(long operation, const QString &name);
    void mnuStudDebtEdit_Click();
    void Eggrafh_Click();
    void EditStudent_Click();
    void WordTemplatesOpen(platform::db::DataSource *rows);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Text1_KeyPress(int Index, int &KeyAscii);
    void Text1_KeyDown(int Index, int &KeyCode, int Shift);

    // The search pause in milliseconds (setting SearchTimerInterval, read at load).
    int searchPause() const { return searchPause_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void StudentSearch();
    void StudentCardControlsEnable(bool enable);
    void StudentCardClear();
    void setMasterList(int choice);
    void showCurrentRow();
    void setSearchBoxGrey(bool grey);
    void placeOnMaster(QWidget *w, const QRect &twips);
    void menusBuild();
    void gridShow(QTableView *view);
    // The grid row under a position of the grid (0 the header row); -1 below the last row.
    int gridRowAt(QTableView *view, double y) const;
    // The row choice of a grid's left release within its height; false when the release counts
    // for nothing.
    bool lessonsGridMouseUp(QTableView *view, platform::db::DataSource *source, int colouredColumn, int Button,
                            double Y);
    void chargeTipShow(int row);
    void studentPopup(QWidget *control, int Button, double X, double Y);
    void studentToolsConnect();
    qint64 commentsId_ = 0;  // the student whose comments the box holds

    StudentList masterList_;
    int position_ = -1;
    int searchPause_ = 0;
    int listChoice_ = 0;
    bool loaded_ = false;
    bool enrolled_ = false;
    QList<platform::db::DataTableModel *> models_;
    QHash<QString, QAction *> menuItems_;
    QHash<const QTableView *, CardGrid *> grids_;
};

}  // namespace varto
