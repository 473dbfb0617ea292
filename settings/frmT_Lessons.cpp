/*
 * Shows the lessons of the current school one at a time, lets the user add, correct, delete, find
 * and print them, and explains the class sets in a panel below. Two read-only data sources feed
 * the window: dtLessons supplies the lesson boxes and dtLevels the panel, and a move in either one
 * fires repositioned, which fills the controls again. Writing goes past them, through
 * LessonTableSave and LessonDelete, followed by a refresh. mode_ decides what most handlers do, so
 * it is set before the fields are unlocked and the buttons are chosen. Form_Load runs at the first
 * show and Form_Activate at each activation after it.
 */
#include "settings/frmT_Lessons.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "settings/lessons.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;

namespace {

// These two letters are both the entries of Combo1[1] and the values stored in XARAKTHRAS, so
// changing one here would leave stored lessons without a matching entry.
const QString kSpecial = QStringLiteral("Ε");
const QString kCompulsory = QStringLiteral("Υ");

// Optional texts are stored as Null when their box is empty, so an empty box never becomes an
// empty string in the table.
Variant textOrNull(const QString &text)
{
    return text.isEmpty() ? Variant::null() : Variant(text);
}

// A text that is not in the list gives index -1, which leaves the combo blank instead of showing
// the previous lesson's choice.
void comboShow(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

// The data control's look: four arrows around its caption.
RecordNavigatorBar navigatorBuild(FormBuilder &b, const char *name, const QRect &twips, const QString &tip,
                                  QWidget *container = nullptr)
{
    RecordNavigatorBar n;
    n.frame = b.add<QFrame>(name, QString(), twips, container);
    n.frame->setFrameShape(QFrame::Panel);
    n.frame->setFrameShadow(QFrame::Sunken);
    n.frame->setToolTip(tip);
    // The arrows take a fixed 360 twips each and the caption gets the rest. With a width of 3600
    // the caption starts at 720 and is 3600 - 1440 = 2160 wide, and the right-hand arrows start at
    // 2880 and 3240.
    const int h = twips.height(), w = twips.width(), arrow = 360;
    const auto button = [&](const char *buttonName, const QString &text, int left) {
        auto *t = b.add<QToolButton>(buttonName, text, {left, 0, arrow, h}, n.frame);
        // A click on an arrow leaves the focus where it was, so no box runs its lost-focus handler
        // because of it.
        t->setFocusPolicy(Qt::NoFocus);
        t->setToolTip(tip);
        return t;
    };
    n.first = button("cmdFirst", QStringLiteral("|<"), 0);
    n.previous = button("cmdPrevious", QStringLiteral("<"), arrow);
    n.caption = b.add<QLabel>("lblCaption", QString(), {2 * arrow, 0, w - 4 * arrow, h}, n.frame);
    n.caption->setAlignment(Qt::AlignCenter);
    n.next = button("cmdNext", QStringLiteral(">"), w - 2 * arrow);
    n.last = button("cmdLast", QStringLiteral(">|"), w - arrow);
    return n;
}

// Turns the four arrows into row numbers for move. On an empty source the first two give 0 and the
// other two -1, so move must refuse a row outside the source, as LessonMove and the dtLevels
// handler do.
void navigatorConnect(QWidget *form, const RecordNavigatorBar &n, DataSource *source, const char *handler,
                      const std::function<void(int)> &move)
{
    connectHandler(n.first, &QToolButton::clicked, form, handler, [move] { move(0); });
    connectHandler(n.previous, &QToolButton::clicked, form, handler,
                   [source, move] { move(qMax(0, source->currentRow() - 1)); });
    connectHandler(n.next, &QToolButton::clicked, form, handler, [source, move] {
        // The source loads its rows in portions, so at the last loaded row the next portion is
        // fetched before the target is limited. With 50 rows loaded and row 49 current, the target
        // is 50 if more rows came, otherwise it stays 49.
        if (source->currentRow() + 1 >= source->rowCount() && source->canFetchMore())
            source->fetchMore(DataSource::kFetchRows);
        move(qMin(source->rowCount() - 1, source->currentRow() + 1));
    });
    connectHandler(n.last, &QToolButton::clicked, form, handler, [source, move] {
        // The last row is known only after all the rows are loaded.
        source->fetchAll();
        move(source->rowCount() - 1);
    });
}

}  // namespace

// The number can be changed only by stepping, because the edit part is read-only.
ClassSetUpDown::ClassSetUpDown(QWidget *parent) : QSpinBox(parent)
{
    lineEdit()->setReadOnly(true);
    setSingleStep(1);
}

// QSpinBox calls this for the arrows, the keys and the wheel, but not for setValue. The callback
// therefore reports the user's steps only, and ClassSetFollow can set the value without an echo.
void ClassSetUpDown::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    if (stepped)
        stepped(value());
}

frmT_Lessons::frmT_Lessons(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmT_Lessons", QStringLiteral("Μαθήματα"), 10800, 6900);
    // Both sources are read-only: the controls only show their rows, and what is typed reaches the
    // table through cmdSave_Click.
    dtLessons = new DataSource(this);
    dtLessons->setObjectName(QStringLiteral("dtLessons"));
    dtLessons->setReadOnly(true);
    dtLevels = new DataSource(this);
    dtLevels->setObjectName(QStringLiteral("dtLevels"));
    dtLevels->setReadOnly(true);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    mnuPrintMain = menuBar->addMenu(QStringLiteral("Εκτυπώσεις"));
    mnuPrintMain->setObjectName(QStringLiteral("mnuPrintMain"));
    for (const QString &caption : {QStringLiteral("Μαθήματα κατά Όνομα"), QStringLiteral("Μαθήματα κατά Kωδικό")}) {
        QAction *a = mnuPrintMain->addAction(caption);
        a->setObjectName(QStringLiteral("mnuPrintLessons"));
        // The two actions share one object name, so Index tells them apart. It is the list's size
        // before the action is appended: 0 for the order by name, 1 for the order by code.
        a->setProperty("Index", int(mnuPrintLessons.size()));
        mnuPrintLessons << a;
    }

    // The places are made first because the labels are created out of index order, and caption
    // writes straight into its index.
    for (int i = 0; i <= 10; ++i)
        Label1 << nullptr;
    const auto caption = [&](int index, const QString &text, const QRect &twips, QWidget *container = nullptr) {
        Label1[index] = b.add<QLabel>("Label1", index, text, twips, container);
        return Label1[index];
    };

    lblFind = b.add<QLabel>("lblFind", QStringLiteral("ταχεία αναζήτηση μαθήματος"), {3900, 150, 3900, 285});
    lblFind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFind = b.add<QLineEdit>("txtFind", QString(), {7900, 120, 2760, 315});
    txtFind->setToolTip(QStringLiteral("Πληκτρολογήστε τον κωδικό ή το όνομα του μαθήματος"));

    Label2 = b.add<QLabel>("Label2", QString(), {120, 600, 760, 315});
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));

    for (int i = 0; i < kBoxes; ++i)
        Text1 << nullptr;
    caption(0, QStringLiteral("Όνομα"), {960, 630, 1500, 285});
    Text1[bName] = b.add<QLineEdit>("Text1", bName, QString(), {2500, 600, 3300, 315});
    Text1[bName]->setToolTip(QStringLiteral("Το όνομα του μαθήματος πρέπει να είναι μοναδικό"));
    caption(1, QStringLiteral("Πλήρες όνομα"), {960, 1030, 1500, 285});
    cmbFullTitle = b.add<QComboBox>("cmbFullTitle", QString(), {2500, 1000, 8160, 315});
    cmbFullTitle->setEditable(true);
    cmbFullTitle->setInsertPolicy(QComboBox::NoInsert);
    cmbFullTitle->setToolTip(QStringLiteral(
        "Το όνομα του μαθήματος όπως αναφέρεται στα επίσημα έγγραφα και τους τίτλους σπουδών"));
    caption(2, QStringLiteral("Σχολή"), {960, 1430, 1500, 285});
    Text1[bSXOLH] = b.add<QLineEdit>("Text1", bSXOLH, QString(), {2500, 1400, 3300, 315});
    caption(3, QStringLiteral("Τμήμα"), {6000, 1430, 900, 285});
    Text1[bTMHMA] = b.add<QLineEdit>("Text1", bTMHMA, QString(), {6960, 1400, 3700, 315});
    caption(4, QStringLiteral("Συννημένα υποχρεωτικά (γενικά)"), {960, 1780, 1500, 640})->setWordWrap(true);
    // The only box of several lines. Text1 therefore holds plain widgets, and code that needs a
    // QLineEdit has to cast. Tab leaves the box instead of being typed into it.
    auto *relatives = b.add<QPlainTextEdit>("Text1", bRELATIVES, QString(), {2500, 1800, 8160, 600});
    relatives->setTabChangesFocus(true);
    relatives->setToolTip(QStringLiteral("Οι κωδικοί των συννημένων υποχρεωτικών (γενικών) μαθημάτων, χωρισμένοι με κόμμα"));
    Text1[bRELATIVES] = relatives;
    caption(7, QStringLiteral("Set τάξεων"), {960, 2530, 1500, 285});
    Text1[bCLASS_SET] = b.add<QLineEdit>("Text1", bCLASS_SET, QString(), {2500, 2500, 600, 315});
    Text1[bCLASS_SET]->setToolTip(QStringLiteral("Το set των τάξεων. 1 ή 2"));
    UpDnClassSet = b.add<ClassSetUpDown>("UpDnClassSet", QString(), {3120, 2500, 420, 315});
    // Setting the maximum to 0 pulls the minimum down with it, so the range is 0 to 0 until
    // Form_Activate sets it from the number of class sets.
    UpDnClassSet->setMinimum(1);
    UpDnClassSet->setMaximum(0);
    caption(8, QStringLiteral("Αναγνωρισμένο;"), {3560, 2530, 1660, 285});
    Combo1 << b.add<QComboBox>("Combo1", 0, QString(), {5240, 2500, 700, 315});
    caption(10, QStringLiteral("(Ε)ιδικό ή (Υ)ποχρεωτικό"), {6200, 2530, 2300, 285});
    Combo1 << b.add<QComboBox>("Combo1", 1, QString(), {8560, 2500, 700, 315});
    lblChargeEvery = b.add<QLabel>("lblChargeEvery", QStringLiteral("Κάθε "), {960, 2930, 600, 285});
    txtChargeEveryn = b.add<QLineEdit>("txtChargeEveryn", QString(), {1560, 2900, 600, 315});
    lblChargeEvery2 = b.add<QLabel>("lblChargeEvery2",
                                    QStringLiteral("παρουσίες θα δημιουργείται μία αυτόματη χρέωση. (Μηδέν=ανενεργό)"),
                                    {2220, 2930, 8400, 285});

    // The class sets' panel.
    Shape1 = b.add<QFrame>("Shape1", QString(), {120, 3400, 10560, 2600});
    Shape1->setFrameShape(QFrame::StyledPanel);
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { border: 1px solid gray; border-radius: 8px; }"));
    QLabel *header = caption(9, QStringLiteral("Εξήγηση και ανάλυση των τάξεων για κάθε Set:"),
                             {120, 100, 10320, 285}, Shape1);
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));
    dt_Levels = navigatorBuild(b, "dt_Levels", {120, 480, 3600, 360}, QStringLiteral("Μετακίνηση στο αρχείο τάξεων"),
                               Shape1);
    QLabel *description = caption(5, QStringLiteral("Επεξήγηση ομάδων τάξεων"), {3840, 480, 6600, 360}, Shape1);
    description->setAlignment(Qt::AlignCenter);
    description->setFrameShape(QFrame::Box);
    QLabel *levels = caption(6, QStringLiteral("Επεξήγηση ομάδων τάξεων"), {120, 960, 10320, 1500}, Shape1);
    levels->setFrameShape(QFrame::Box);
    levels->setWordWrap(true);
    levels->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = levels->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    levels->setFont(small);

    // The buttons (pictures, with their tips).
    const auto button = [&](const char *name, QStyle::StandardPixmap icon, const QString &tip, int left) {
        auto *p = b.add<QPushButton>(name, QString(), {left, 6200, 1500, 500});
        p->setIcon(style()->standardIcon(icon));
        p->setToolTip(tip);
        p->setAccessibleName(tip);
        return p;
    };
    cmdNew = button("cmdNew", QStyle::SP_FileIcon, QStringLiteral("Νέο μάθημα"), 120);
    cmdEdit = button("cmdEdit", QStyle::SP_FileDialogDetailedView, QStringLiteral("Διόρθωση"), 1740);
    cmdSave = button("cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Αποθήκευση"), 3360);
    cmdCancel = button("cmdCancel", QStyle::SP_DialogCancelButton, QStringLiteral("Ακύρωση"), 4980);
    cmdDelete = button("cmdDelete", QStyle::SP_TrashIcon, QStringLiteral("Διαγραφή"), 6600);
    cmdEnd = button("cmdEnd", QStyle::SP_DialogCloseButton, QStringLiteral("Έξοδος"), 9180);
    b.enterEsc(nullptr, nullptr);

    dt_Lessons = navigatorBuild(b, "dt_Lessons", {6000, 600, 4660, 315}, QStringLiteral("Μετακίνηση στο αρχείο μαθημάτων"));

    // The designed places lie under the menu bar.
    const int menu = menuBar->sizeHint().height();
    // Only direct children are moved. The controls inside Shape1 and the navigators are placed
    // relative to their frames and go along with them; moving them too would shift them twice.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    resize(width(), height() + menu);
    setMinimumSize(size());

    connectHandler(cmdNew, &QPushButton::clicked, this, "cmdNew_Click", [this] { cmdNew_Click(); });
    connectHandler(cmdEdit, &QPushButton::clicked, this, "cmdEdit_Click", [this] { cmdEdit_Click(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    connectHandler(cmdDelete, &QPushButton::clicked, this, "cmdDelete_Click", [this] { cmdDelete_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    for (int i = 0; i < int(mnuPrintLessons.size()); ++i)
        connectHandler(mnuPrintLessons[i], &QAction::triggered, this, "mnuPrintLessons_Click",
                       [this, i] { mnuPrintLessons_Click(i); });
    connectHandler(txtFind, &QLineEdit::textChanged, this, "txtFind_Change", [this] { txtFind_Change(); });
    navigatorConnect(this, dt_Lessons, dtLessons, "dt_Lessons_Reposition", [this](int row) { LessonMove(row); });
    navigatorConnect(this, dt_Levels, dtLevels, "dt_Levels_Reposition", [this](int row) {
        if (row >= 0 && row < dtLevels->rowCount())
            dtLevels->setCurrentRow(row);
    });
    // Each change of the current row ends here, whichever control caused it: the arrows, the
    // search, or the seek after a save.
    connectHandler(dtLessons, &DataSource::repositioned, this, "dt_Lessons_Reposition", [this] { LessonShow(); });
    connectHandler(dtLevels, &DataSource::repositioned, this, "dt_Levels_Reposition", [this] { LevelsShow(); });
    // The signal also comes when the program sets the combo, so showing a lesson refills the list
    // of full titles as well.
    connectHandler(Combo1[1], &QComboBox::currentTextChanged, this, "Combo1_Click", [this] { FullTitleListFill(); });
    auto *classSet = qobject_cast<QLineEdit *>(Text1[bCLASS_SET]);
    // Text set by the program counts too, so the panel follows the class set of each lesson shown
    // as well as the steps of UpDnClassSet.
    connectHandler(classSet, &QLineEdit::textChanged, this, "Text1_Change", [this] { ClassSetFollow(); });
    // A step writes the number into the box, and the box's change moves the panel through
    // ClassSetFollow. The setValue made there does not come back here, so the chain ends.
    UpDnClassSet->stepped = [this](int value) {
        runHandler(this, QStringLiteral("UpDnClassSet_Change"), [this, value] {
            if (editing())
                setBoxText(bCLASS_SET, QString::number(value));
        });
    };
    for (int i = 0; i < kBoxes; ++i) {
        QWidget *box = Text1[i];
        onGotFocus(box, [this, i] {
            if (editing())
                ControlFocusHighlight(Text1, i, true);
        });
        // The highlight is handled only while editing. A box that still has the focus when the
        // edit ends keeps its colour, which is why save and cancel call LessonFieldColoursReset.
        onLostFocus(box, [this, i] {
            if (editing())
                ControlFocusHighlight(Text1, i, false);
            boxLeft(i);
        });
        onKeyPress(box, [this, i](int &KeyAscii) {
            if (editing())
                KeyAscii = KeyArrowsMoveInArray(Text1, i, KeyAscii, false);
        });
        onKeyDown(box, [this, i](int &KeyCode, int) {
            if (editing())
                KeyCode = KeyArrowsMoveInArray(Text1, i, KeyCode, true);
        });
    }
    onLostFocus(txtChargeEveryn, [this] { txtChargeEveryn->setText(LessonChargeEveryText(txtChargeEveryn->text())); });
}

frmT_Lessons::~frmT_Lessons() = default;

// The load waits for the first show. The flag is set before the load, so a later show does not
// load again.
void frmT_Lessons::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
    }
}

void frmT_Lessons::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends this event when the window loses the activation too; only gaining it counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && loaded_)
        runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

// The order matters: the combos get their entries before a lesson is shown, because comboShow
// looks the value up in the list, and the class sets are opened before the lessons, because
// ClassSetFollow does nothing while dtLevels is closed.
void frmT_Lessons::Form_Load()
{
    Combo1[0]->addItems({QStringLiteral("+"), QStringLiteral("-")});
    Combo1[1]->addItems({kSpecial, kCompulsory});
    // The loop pairs names and boxes by position, so the names must stay in the order of the box
    // indexes. LessonShow later asks each box for its field name through controlDataField.
    const char *fields[kBoxes] = {"MAUHMA", "SXOLH", "TMHMA", "RELATIVES", "CLASS_SET"};
    for (int i = 0; i < kBoxes; ++i)
        bindControl(Text1[i], dtLessons, QString::fromLatin1(fields[i]));
    bindControl(txtChargeEveryn, dtLessons, QStringLiteral("PresencesChargeEvery"));
    FormDataControlsBind(this, State().BranchDBPath, true);
    // The panel lists the class sets of the whole branch, while the lessons below are limited to
    // the current school.
    dtLevels->setRecordSource(QStringLiteral("SELECT * FROM LEVEL_SETS ORDER BY LEVEL_SET_ID"));
    dtLevels->refresh();
    LevelsShow();
    const BoundSql lessons = GetSQL(99, {Variant(qint64(State().CurrentSchoolID))});
    dtLessons->setRecordSource(lessons.sql);
    dtLessons->setParameters(lessons.params);
    dtLessons->refresh();
    LessonShow();
    FormMaxLengthFromFields(this, dtLessons, 10);
    LessonFieldsLock(true);
    Form_Activate();
}

// Runs at the end of the load and again whenever the window becomes active, so the number of class
// sets is read afresh each time.
void frmT_Lessons::Form_Activate()
{
    dt_Lessons.frame->setGeometry(dt_Lessons.frame->x(), Text1[bName]->y(), dt_Lessons.frame->width(),
                                  Text1[bName]->height());
    const int sets = ClassSetCount(State().BranchDBPath);
    // With no class sets the range becomes 0 to 0, with three it becomes 1 to 3.
    UpDnClassSet->setMinimum(qMin(1, sets));
    UpDnClassSet->setMaximum(sets);
    MousePointerSet(kPointerDefault);
    // A message box of an edit gives the activation back: the edit keeps its buttons.
    if (!editing())
        LessonButtonsEnable();
}

// An empty list means browsing: closing and adding are possible, correcting and deleting only when
// there is a lesson, and the search is open. Any other list names exactly the buttons to enable
// and shuts the search. mode_ must already be set, because the navigator and the class set below
// depend on it.
void frmT_Lessons::LessonButtonsEnable(const QStringList &list)
{
    QStringList enabled = list;
    if (list.isEmpty()) {
        enabled = {QStringLiteral("cmdEnd"), QStringLiteral("cmdNew")};
        if (dtLessons->rowCount() > 0)
            enabled << QStringLiteral("cmdEdit") << QStringLiteral("cmdDelete");
    }
    txtFind->setEnabled(list.isEmpty());
    lblFind->setEnabled(list.isEmpty());
    for (QPushButton *p : {cmdNew, cmdEdit, cmdSave, cmdCancel, cmdDelete, cmdEnd})
        p->setEnabled(enabled.contains(p->objectName()));
    // The navigator is hidden during an edit. As the search is disabled too, the current row stays
    // on the lesson being edited, and currentLessonId still names it at the save.
    dt_Lessons.frame->setVisible(!editing());
    dt_Lessons.caption->setText(shownName_);
    // With a single class set there is nothing to choose, so the box is filled without waiting for
    // a step.
    if (editing() && UpDnClassSet->maximum() == 1)
        if (const auto set = ClassSetHighest(State().BranchDBPath))
            setBoxText(bCLASS_SET, QString::number(*set));
}

void frmT_Lessons::LessonFieldsLock(bool locked)
{
    for (int i = 0; i < kBoxes; ++i) {
        // The class set box is never typed into, even during an edit. It is filled by
        // UpDnClassSet, which is visible only while the fields are unlocked, or by
        // LessonButtonsEnable.
        const bool readOnly = locked || i == bCLASS_SET;
        if (auto *line = qobject_cast<QLineEdit *>(Text1[i]))
            line->setReadOnly(readOnly);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(Text1[i]))
            text->setReadOnly(readOnly);
    }
    for (QComboBox *c : {Combo1[0], Combo1[1], cmbFullTitle})
        c->setEnabled(!locked);
    txtChargeEveryn->setEnabled(!locked);
    UpDnClassSet->setVisible(!locked);
}

// Needed after mode_ is back to Browse, since from then on the lost-focus handlers leave the
// colours alone.
void frmT_Lessons::LessonFieldColoursReset()
{
    for (int i = 0; i < kBoxes; ++i)
        ControlFocusHighlight(Text1, i, false);
}

qint32 frmT_Lessons::currentLessonId() const
{
    const int row = dtLessons->currentRow();
    // Without a current row the result is 0.
    return row < 0 ? 0 : qint32(dtLessons->value(row, QStringLiteral("LESSON_ID")).toInt());
}

// Makes the lesson current and shows it. When it is not in the list the result is false and the
// current row does not change.
bool frmT_Lessons::seekLesson(qint32 lessonId)
{
    // The lesson may lie beyond the rows loaded so far.
    dtLessons->fetchAll();
    for (int row = 0; row < dtLessons->rowCount(); ++row)
        if (qint32(dtLessons->value(row, QStringLiteral("LESSON_ID")).toInt()) == lessonId) {
            LessonMove(row);
            return true;
        }
    return false;
}

QString frmT_Lessons::boxText(int index) const
{
    return controlText(Text1[index]);
}

void frmT_Lessons::setBoxText(int index, const QString &text)
{
    // An unchanged text is not written again, which spares the change handlers and keeps the caret
    // in place.
    if (boxText(index) != text)
        setControlText(Text1[index], text);
}

void frmT_Lessons::LessonMove(int row)
{
    // The arrows can pass -1 or 0 for an empty list; such a row is ignored.
    if (row < 0 || row >= dtLessons->rowCount())
        return;
    // When the row is already current the lesson is shown directly, so its boxes are filled again
    // after a refresh even though the row number is the same.
    if (row == dtLessons->currentRow())
        LessonShow();
    else
        dtLessons->setCurrentRow(row);
}

// Fills all the controls from the current row and drops whatever was typed. cmdCancel_Click uses
// it to undo an edit.
void frmT_Lessons::LessonShow()
{
    const int row = dtLessons->currentRow();
    if (row < 0) {
        Label2->clear();
        for (int i = 0; i < kBoxes; ++i)
            setBoxText(i, QString());
        txtChargeEveryn->clear();
        if (!editing())
            LessonButtonsEnable();
    } else {
        const auto value = [&](const QString &field) { return LessonFieldText(dtLessons->value(row, field)); };
        Label2->setText(value(QStringLiteral("LESSON_ID")));
        // Writing the class set box fires ClassSetFollow, so the panel below moves to the lesson's
        // set at this point.
        for (int i = 0; i < kBoxes; ++i)
            setBoxText(i, value(controlDataField(Text1[i])));
        txtChargeEveryn->setText(value(QStringLiteral("PresencesChargeEvery")));
        shownName_ = value(QStringLiteral("MAUHMA"));
        dt_Lessons.caption->setText(shownName_);
    }
    // These controls come last and read the row themselves, except while adding, when they get the
    // starting values.
    LessonUnboundFieldsShow();
}

// Shows the two combos and the full title, which are not bound to fields. A new lesson starts with
// "+" and the special kind.
void frmT_Lessons::LessonUnboundFieldsShow()
{
    if (mode_ == Mode::Add) {
        comboShow(Combo1[0], QStringLiteral("+"));
        comboShow(Combo1[1], kSpecial);
        return;
    }
    const int row = dtLessons->currentRow();
    if (row < 0) {
        cmbFullTitle->clear();
        cmbFullTitle->setEditText(QString());
        return;
    }
    comboShow(Combo1[0], LessonFieldText(dtLessons->value(row, QStringLiteral("ANAGNVRISM"))));
    // This has to come before the full title: a change of kind runs FullTitleListFill, which may
    // empty the title's text.
    comboShow(Combo1[1], LessonFieldText(dtLessons->value(row, QStringLiteral("XARAKTHRAS"))));
    cmbFullTitle->setEditText(LessonFieldText(dtLessons->value(row, QStringLiteral("FULLTITLE"))));
    shownName_ = LessonFieldText(dtLessons->value(row, QStringLiteral("MAUHMA")));
}

// Only compulsory lessons get a list of full titles to choose from. With another kind both the
// list and the text are emptied, so a user who switches a compulsory lesson to special starts with
// an empty full title.
void frmT_Lessons::FullTitleListFill()
{
    // Form_Load fires this handler while it fills the combo, before the lessons are loaded.
    if (!dtLessons->isOpen() || dtLessons->rowCount() < 1)
        return;
    // Clearing an editable combo wipes its text, and adding entries to an empty one selects the
    // first. The text is kept here and put back at the end, so that refilling the list does not
    // change the title.
    const QString typed = cmbFullTitle->currentText();
    cmbFullTitle->clear();
    if (Combo1[1]->currentText() != kCompulsory) {
        cmbFullTitle->setEditText(QString());
        return;
    }
    cmbFullTitle->addItems(FullTitleList(State().BranchDBPath, kCompulsory, State().CurrentSchoolID));
    cmbFullTitle->setEditText(typed);
}

// Shows the class set's number in the navigator, and its description and analysis in the two
// labels of the panel.
void frmT_Lessons::LevelsShow()
{
    const int row = dtLevels->currentRow();
    if (row < 0) {
        dt_Levels.caption->clear();
        return;
    }
    const Variant id = dtLevels->value(row, QStringLiteral("LEVEL_SET_ID"));
    dt_Levels.caption->setText(LessonFieldText(id));
    Label1[5]->setText(LessonFieldText(dtLevels->value(row, QStringLiteral("Description"))));
    Label1[6]->setText(ClassSetLevelsText(State().BranchDBPath, qint32(id.toInt())));
}

// Brings UpDnClassSet and the panel to the set in the box. For "2" the spin box becomes 2 and
// dtLevels moves to the row whose LEVEL_SET_ID is 2. An empty or non-numeric text changes nothing,
// and a number without a row leaves the panel where it was.
void frmT_Lessons::ClassSetFollow()
{
    const QString text = boxText(bCLASS_SET).trimmed();
    if (text.isEmpty() || !TextIsDigits(text, false) || !dtLevels->isOpen())
        return;
    const qint32 set = qint32(text.toLongLong());
    // A value outside the range would be pulled to its nearest end and show a set the lesson does
    // not have, so it is not passed on.
    if (set >= UpDnClassSet->minimum() && set <= UpDnClassSet->maximum()) {
        const QSignalBlocker quiet(UpDnClassSet);
        UpDnClassSet->setValue(set);
    }
    dtLevels->fetchAll();
    for (int row = 0; row < dtLevels->rowCount(); ++row)
        if (qint32(dtLevels->value(row, QStringLiteral("LEVEL_SET_ID")).toInt()) == set) {
            if (row != dtLevels->currentRow())
                dtLevels->setCurrentRow(row);
            return;
        }
}

void frmT_Lessons::boxLeft(int index)
{
    const QString trimmed = TextTrim(boxText(index));
    setBoxText(index, trimmed);
    // A new lesson's full title starts out as its name: the name is copied whenever its box is
    // left while adding.
    if (index == bName && mode_ == Mode::Add)
        cmbFullTitle->setEditText(trimmed);
}

// Nothing is written here: the lesson exists only in the boxes until cmdSave_Click. The current
// row stays as it was, so a cancel returns to the lesson shown before.
void frmT_Lessons::cmdNew_Click()
{
    if (!OperationAllowed(79))
        return;
    mode_ = Mode::Add;
    // Kept for LessonEntryValidate, which puts this name in the box when the new one is already
    // taken.
    nameWhenAdded_ = shownName_;
    Label2->clear();
    for (int i = 0; i < kBoxes; ++i)
        setBoxText(i, QString());
    txtChargeEveryn->setText(QStringLiteral("0"));
    // Works only with mode_ already Add; otherwise it would show the current lesson's values.
    LessonUnboundFieldsShow();
    // Cleared explicitly, because the combo gives no signal when the last lesson was special too,
    // and then FullTitleListFill does not run.
    cmbFullTitle->setEditText(QString());
    LessonFieldsLock(false);
    LessonButtonsEnable({QStringLiteral("cmdCancel"), QStringLiteral("cmdSave")});
    Text1[bName]->setFocus();
}

void frmT_Lessons::cmdEdit_Click()
{
    if (!OperationAllowed(82))
        return;
    // The lesson is read again, so that the edit starts from what is stored now.
    const qint32 id = currentLessonId();
    dtLessons->refresh();
    // The lesson is no longer in the list after the refresh. The window shows the row that is
    // current now, tells the user and stays in browsing.
    if (!seekLesson(id)) {
        LessonShow();
        LessonButtonsEnable();
        messageBox(GetMessage(105), Buttons::Ok, Icon::Information);
        return;
    }
    // The values as they stood when the edit began go to LessonTableSave together with the new
    // ones.
    asRead_.clear();
    const int row = dtLessons->currentRow();
    for (const QString &field : LessonFields())
        asRead_.insert(field, dtLessons->value(row, field));
    mode_ = Mode::Edit;
    LessonFieldsLock(false);
    LessonButtonsEnable({QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")});
    // The name of a lesson in use stays locked, so the focus goes to the full title. The check
    // must follow LessonFieldsLock(false), which would unlock the name again.
    if (LessonIsInUse(State().BranchDBPath, shownName_)) {
        qobject_cast<QLineEdit *>(Text1[bName])->setReadOnly(true);
        cmbFullTitle->setFocus();
    } else {
        Text1[bName]->setFocus();
    }
}

// Hands the typed values to LessonEntryCheck and turns its verdict into a message and a place for
// the focus. A false result keeps the edit open.
bool frmT_Lessons::LessonEntryValidate()
{
    LessonTableEntry entry;
    entry.name = boxText(bName);
    entry.fullTitle = cmbFullTitle->currentText();
    entry.classSet = boxText(bCLASS_SET);
    entry.kind = Combo1[1]->currentText();
    entry.isNew = mode_ == Mode::Add;
    entry.lessonId = entry.isNew ? 0 : currentLessonId();
    entry.shownName = shownName_;
    const LessonEntryFault fault = LessonEntryCheck(State().BranchDBPath, State().CurrentSchoolID, entry);
    switch (fault) {
    case LessonEntryFault::None: return true;
    case LessonEntryFault::NameTaken:
        messageBox(GetMessage(37, {Variant(entry.name)}), Buttons::Ok, Icon::None);
        // A taken name is replaced: for a new lesson by the name shown before adding began, for an
        // existing one by its own name.
        setBoxText(bName, entry.isNew ? nameWhenAdded_ : shownName_);
        Text1[bName]->setFocus();
        return false;
    default: break;
    }
    messageBox(GetMessage(LessonEntryFaultMessage(fault)), Buttons::Ok, Icon::Critical);
    // The focus goes to the field at fault; a fault other than a missing name or full title leads
    // to the class set box.
    if (fault == LessonEntryFault::FullTitleMissing)
        cmbFullTitle->setFocus();
    else
        Text1[fault == LessonEntryFault::NameMissing ? bName : bCLASS_SET]->setFocus();
    return false;
}

void frmT_Lessons::cmdSave_Click()
{
    if (!OperationAllowed(81))
        return;
    // The texts are trimmed here as well, because a save can come while a box still has the focus
    // and boxLeft has not run for it.
    for (int i = 0; i < kBoxes; ++i)
        setBoxText(i, TextTrim(boxText(i)));
    txtChargeEveryn->setText(LessonChargeEveryText(txtChargeEveryn->text()));
    const QStringList editButtons{QStringLiteral("cmdCancel"), QStringLiteral("cmdSave")};
    if (!LessonEntryValidate()) {
        LessonButtonsEnable(editButtons);
        return;
    }
    const QString classSet = boxText(bCLASS_SET);
    // The keys are field names of the table. An empty optional text or class set becomes Null,
    // while the name and the full title are passed as text; a class set "2" is passed as the
    // number 2.
    LessonValues values{
        {QStringLiteral("MAUHMA"), Variant(boxText(bName))},
        {QStringLiteral("SXOLH"), textOrNull(boxText(bSXOLH))},
        {QStringLiteral("TMHMA"), textOrNull(boxText(bTMHMA))},
        {QStringLiteral("RELATIVES"), textOrNull(boxText(bRELATIVES))},
        {QStringLiteral("CLASS_SET"), classSet.isEmpty() ? Variant::null() : Variant(qint64(classSet.toLongLong()))},
        {QStringLiteral("PresencesChargeEvery"), Variant(qint64(txtChargeEveryn->text().toLongLong()))},
        {QStringLiteral("ANAGNVRISM"), textOrNull(Combo1[0]->currentText())},
        {QStringLiteral("XARAKTHRAS"), textOrNull(Combo1[1]->currentText())},
        {QStringLiteral("FULLTITLE"), Variant(TextTrim(cmbFullTitle->currentText()))},
    };
    const bool isNew = mode_ == Mode::Add;
    // A new lesson has no id and no earlier values, so it passes 0 and an empty set. An existing
    // one passes its id and the values read when the edit began.
    const LessonSaveOutcome outcome = LessonTableSave(State().BranchDBPath, State().CurrentSchoolID, isNew,
                                                 isNew ? 0 : currentLessonId(), values, isNew ? LessonValues() : asRead_);
    // When nothing was saved the mode and the typed text stay, so the user can try again or
    // cancel.
    if (outcome.result != LessonSaveResult::Saved) {
        messageBox(GetMessage(105), Buttons::Ok, Icon::Information);
        LessonButtonsEnable(editButtons);
        return;
    }
    // The mode changes before the refresh. While it is Add, LessonUnboundFieldsShow would put the
    // starting values in the combos instead of the saved lesson's.
    mode_ = Mode::Browse;
    asRead_.clear();
    dtLessons->refresh();
    // The lesson is found again by its id, since a new or renamed one can stand at another row
    // after the refresh.
    seekLesson(outcome.lessonId);
    LessonButtonsEnable();
    LessonFieldsLock(true);
    LessonFieldColoursReset();
}

void frmT_Lessons::cmdCancel_Click()
{
    // Back to browsing first, so that LessonShow fills the combos and the full title from the
    // current row even when a new lesson is given up.
    mode_ = Mode::Browse;
    asRead_.clear();
    LessonShow();
    LessonButtonsEnable();
    LessonFieldsLock(true);
    LessonFieldColoursReset();
}

void frmT_Lessons::cmdDelete_Click()
{
    if (!OperationAllowed(80))
        return;
    const QString dbPath = State().BranchDBPath;
    // A lesson in use is refused before the user is asked to confirm.
    if (LessonIsInUse(dbPath, shownName_)) {
        messageBox(GetMessage(109), Buttons::Ok, Icon::Information);
        return;
    }
    if (messageBox(GetMessage(108), Buttons::YesNo, Icon::Exclamation, shownName_, 2) != Answer::Yes)
        return;
    const QString name = shownName_;
    // The row number is kept for after the refresh, when the next lesson has moved up into it.
    // Deleting row 1 of five shows the former row 2; deleting row 4, the last, shows row min(4, 3)
    // = 3.
    const int row = dtLessons->currentRow();
    LessonDelete(dbPath, currentLessonId());
    messageBox(GetMessage(110, {Variant(name)}), Buttons::Ok, Icon::Information);
    dtLessons->refresh();
    if (dtLessons->rowCount() > 0)
        LessonMove(qMin(row, dtLessons->rowCount() - 1));
    else
        LessonShow();
    LessonButtonsEnable();
}

void frmT_Lessons::cmdEnd_Click()
{
    // Goes through reject, so this button asks about an open edit just as Esc does.
    reject();
}

// Esc, the close box and cmdEnd all end here: a lesson half typed is not lost unasked.
void frmT_Lessons::reject()
{
    // Only Yes drops the edit; with any other answer the window stays open and the typed text is
    // kept.
    if (editing() && messageBox(GetMessage(1643), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    QDialog::reject();
}

void frmT_Lessons::mnuPrintLessons_Click(int index)
{
    QString path;
    {
        // The inner block ends the hourglass before the printout is opened. Index 1 asks for the
        // order by code, 0 for the order by name.
        const PointerScope hourglass;
        path = LessonsPrintOut(State().BranchDBPath, State().CurrentSchoolID, index == 1, State().ScrapFolderPath);
    }
    // An empty path means there is no printout to open.
    if (!path.isEmpty())
        ShellOpen(0, QStringLiteral("open"), path, QString(), QString(), 3);
}

// Searches at each change of the text and makes the lesson found current. LessonButtonsEnable
// disables the box during an edit, so typing here cannot move away from a lesson being corrected.
void frmT_Lessons::txtFind_Change()
{
    if (!dtLessons->isOpen())
        return;
    // All rows are loaded first, so that LessonFind gets the ids of the whole list in the order
    // shown.
    dtLessons->fetchAll();
    QList<qint32> ids;
    for (int row = 0; row < dtLessons->rowCount(); ++row)
        ids << qint32(dtLessons->value(row, QStringLiteral("LESSON_ID")).toInt());
    const auto found = LessonFind(State().BranchDBPath, State().CurrentSchoolID, txtFind->text(), ids);
    if (found) {
        seekLesson(*found);
        // Takes away the grey that an earlier search without a result may have left.
        setControlColors(txtFind, windowBackgroundColor(), windowTextColor());
    } else if (!ids.isEmpty()) {
        // Nothing fits: the current lesson stays and the box turns grey.
        setControlColors(txtFind, QColor(192, 192, 192), windowTextColor());
    }
}

// The window is only created here; showing it is left to the caller, and its parent, when there is
// one, owns it.
QDialog *LessonsFormCreate(QWidget *parent)
{
    return new frmT_Lessons(parent);
}

}  // namespace varto
