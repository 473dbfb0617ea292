#pragma once
// The lessons window of the current school: one lesson at a time under a record navigator, with
// add, edit, save, cancel and delete, the quick find, the print-outs by name and by code, and a
// panel that explains the class sets with their levels.
//
// Edits are buffered: cmdEdit reads the lesson again and holds no lock while the operator types;
// the save writes it in one short transaction and refuses (message 105, the window stays in Edit)
// a lesson that another operator changed or removed meanwhile.

#include "platform/base/variant.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QSpinBox>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace platform::db {
class DataSource;
}

namespace varto {

// A record navigator as the data controls drew it: first, previous, the caption, next, last.
struct RecordNavigatorBar {
    QFrame *frame = nullptr;  // carries the data control's name
    QToolButton *first = nullptr, *previous = nullptr, *next = nullptr, *last = nullptr;
    QLabel *caption = nullptr;
};

// The up-down beside the class-set box: every step (also one against a bound) hands the value on,
// so the operator can pick the lowest set of an empty box. Its own text is never typed into.
class ClassSetUpDown : public QSpinBox {
public:
    explicit ClassSetUpDown(QWidget *parent = nullptr);
    std::function<void(int)> stepped;
    void stepBy(int steps) override;
};

class frmT_Lessons : public QDialog {
public:
    explicit frmT_Lessons(QWidget *parent = nullptr);
    ~frmT_Lessons() override;

    // Text1 boxes by index.
    enum Box { bName, bSXOLH, bTMHMA, bRELATIVES, bCLASS_SET, kBoxes };

    QMenuBar *menuBar;
    QMenu *mnuPrintMain;
    QList<QAction *> mnuPrintLessons;  // 0 by name, 1 by code
    QLabel *Label2;  // the lesson's code
    QList<QLabel *> Label1;  // captions; 5 and 6 the class-set panel's description and levels, 9 its header
    QList<QWidget *> Text1;  // QLineEdit, but 3 (related lessons) a QPlainTextEdit
    QComboBox *cmbFullTitle;
    QList<QComboBox *> Combo1;  // 0 recognised "+"/"-", 1 kind "Ε"/"Υ"
    QLabel *lblChargeEvery;
    QLineEdit *txtChargeEveryn;
    QLabel *lblChargeEvery2;
    ClassSetUpDown *UpDnClassSet;
    QLabel *lblFind;
    QLineEdit *txtFind;
    QPushButton *cmdNew;
    QPushButton *cmdEdit;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdDelete;
    QPushButton *cmdEnd;
    QFrame *Shape1;
    RecordNavigatorBar dt_Lessons;
    RecordNavigatorBar dt_Levels;
    platform::db::DataSource *dtLessons;
    platform::db::DataSource *dtLevels;

    enum class Mode { Browse, Add, Edit };
    Mode mode() const { return mode_; }
    QString shownLessonName() const { return shownName_; }

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdEnd_Click();
    void mnuPrintLessons_Click(int index);
    void txtFind_Change();
    // Moves the lessons navigator to the row (the first, previous, ... buttons call it).
    void LessonMove(int row);
    void Form_Activate();
    // Esc, the close box and cmdEnd: while a lesson is added or edited, asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();
    void LessonButtonsEnable(const QStringList &list = {});
    void LessonFieldsLock(bool locked);
    void LessonUnboundFieldsShow();
    void LessonFieldColoursReset();
    void FullTitleListFill();
    bool LessonEntryValidate();
    void LessonShow();  // the navigator made a lesson current
    void LevelsShow();  // the class-set navigator made a set current
    void ClassSetFollow();  // the class-set box changed
    void boxLeft(int index);
    bool editing() const { return mode_ != Mode::Browse; }
    qint32 currentLessonId() const;
    bool seekLesson(qint32 lessonId);
    QString boxText(int index) const;
    void setBoxText(int index, const QString &text);

    Mode mode_ = Mode::Browse;
    bool loaded_ = false;
    bool closing_ = false;
    QString shownName_;
    QString nameWhenAdded_;  // the shown name when the new lesson was started
    QMap<QString, platform::Variant> asRead_;  // the lesson as read at cmdEdit
};

// The window as the main window's lessons command makes it (shown modally by the command).
QDialog *LessonsFormCreate(QWidget *parent);

}  // namespace varto
