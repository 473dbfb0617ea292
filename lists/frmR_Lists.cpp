/*
 * Builds the dialog where the operator sets up to twelve criteria for a list of students, runs the
 * selection and hands the result to the output. Each criterion has a lamp whose "Tag" property
 * holds ON or OFF; a change in its field can light it, a click toggles it, and CriteriaOfForm
 * reads lamps and fields into one ListCriteria. The constructor builds the controls, connects the
 * handlers and calls Form_Load; the first show calls Form_Activate. During a run the row hook lets
 * events through, so Stop and closing work by changing ListRunning and closeAsked_, which the
 * hooks report back.
 */
#include "lists/frmR_Lists.h"

#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "lib/light_pictures.h"
#include "lists/list_output.h"
#include "lists/list_selection.h"
#include "lists/lists.h"
#include "platform/base/variant.h"
#include "platform/os/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace varto {

using namespace platform::ui;
using platform::Variant;

namespace {

constexpr int kRowTop = 120;
constexpr int kRowStep = 420;
constexpr int kInputLeft = 2750;
constexpr int kLightSize = 300;

int rowTop(int k)
{
    return kRowTop + k * kRowStep;
}

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

// The text box of each picker list, by the list's number (the number of its Image1).
constexpr int kPickerText[] = {2, 3, 5, 6};

}  // namespace

frmR_Lists::frmR_Lists(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmR_Lists", QStringLiteral("Σύνταξη καταλόγων σπουδαστών"), 10200, 8500);
    Frame1 = b.add<QFrame>("Frame1", QString(), {0, 0, 10200, 8100});
    QWidget *f = Frame1;

    static const char *const captions[] = {"Όνομα",           "Επώνυμο",          "Ημ. γέν. από - μέχρι",
                                           "Εγγραφή από - μέχρι", "Ειδικό μάθημα",   "Τάξη",
                                           "Έτος φοίτ. στη σχολή", "Καθηγητής",    "Γενικά μαθήματα",
                                           "Οφείλουν από-έως", "Κατάσταση"};
    // Sized beforehand because the controls are placed by number and not in order. DBCombo1 fills
    // only slots 2 and 4; the others stay null, so no loop may use the whole list unchecked.
    Text1 = QList<QLineEdit *>(7, nullptr);
    DTPicker1 = QList<QDateEdit *>(6, nullptr);
    Combo1 = QList<QComboBox *>(2, nullptr);
    DBCombo1 = QList<QComboBox *>(5, nullptr);
    Image1 = QList<QToolButton *>(4, nullptr);
    Label1 = QList<QLabel *>(12, nullptr);
    cmdLight = QList<QToolButton *>(12, nullptr);
    Option1 = QList<QRadioButton *>(6, nullptr);

    auto light = [&](int k, int top) {
        cmdLight[k] = b.add<QToolButton>("cmdLight", k, QString(), {120, top, kLightSize, kLightSize}, f);
        cmdLight[k]->setFocusPolicy(Qt::NoFocus);
        cmdLight[k]->setAutoRaise(true);
        cmdLight[k]->setProperty("Tag", kOff);
    };
    // "Tag" holds the criterion number k, which Text1_Change uses to find the lamp of the box.
    auto text = [&](int i, int k, int left, int top, int width) {
        Text1[i] = b.add<QLineEdit>("Text1", i, QString(), {left, top, width, 315}, f);
        Text1[i]->setProperty("Tag", k);
    };
    auto date = [&](int i, int k, int left, int top) {
        DTPicker1[i] = b.add<QDateEdit>("DTPicker1", i, QString(), {left, top, 1500, 315}, f);
        DTPicker1[i]->setProperty("Tag", k);
        DTPicker1[i]->setCalendarPopup(true);
        DTPicker1[i]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Set before the handlers are connected, so this starting date lights no lamp.
        DTPicker1[i]->setDate(QDate(2000, 1, 1));
    };
    auto image = [&](int i, int top, int left) {
        Image1[i] = b.add<QToolButton>("Image1", i, QString(), {left, top, 315, 315}, f);
        Image1[i]->setArrowType(Qt::DownArrow);
        // The arrow must not take the focus: an open list hides when it loses it, and the click
        // would then find the list hidden and open it again instead of closing it.
        Image1[i]->setFocusPolicy(Qt::NoFocus);
        Image1[i]->setToolTip(QStringLiteral("Επιλογή από τη λίστα"));
    };

    for (int k = 0; k <= 10; ++k) {
        const int top = rowTop(k);
        light(k, top);
        Label1[k] = b.add<QLabel>("Label1", k, QString::fromUtf8(captions[k]), {480, top + 30, 2230, 285}, f);
        switch (k) {
        case 0: text(0, 0, kInputLeft, top, 3300); break;
        case 1: text(1, 1, kInputLeft, top, 3300); break;
        case 2:
            date(0, 2, kInputLeft, top);
            date(1, 2, kInputLeft + 1700, top);
            break;
        case 3:
            date(2, 3, kInputLeft, top);
            date(3, 3, kInputLeft + 1700, top);
            break;
        case 4:
            text(2, 4, kInputLeft, top, 3300);
            image(0, top, kInputLeft + 3350);
            break;
        case 5:
            text(3, 5, kInputLeft, top, 3300);
            image(1, top, kInputLeft + 3350);
            break;
        case 6:
            Combo1[0] = b.add<QComboBox>("Combo1", 0, QString(), {kInputLeft, top, 800, 315}, f);
            Combo1[0]->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
            // Both controls carry the number 6, but only the text lights the lamp; the comparison
            // sign has no handler and is read when the run starts.
            Combo1[0]->setProperty("Tag", 6);
            text(4, 6, kInputLeft + 900, top, 600);
            Text1[4]->setMaxLength(2);
            break;
        case 7:
            DBCombo1[2] = b.add<QComboBox>("DBCombo1", 2, QString(), {kInputLeft, top, 3300, 315}, f);
            DBCombo1[2]->setProperty("Tag", 7);
            DBCombo1[2]->setProperty("controlType", QStringLiteral("DBCombo"));
            break;
        case 8:
            text(5, 8, kInputLeft, top, 3300);
            image(2, top, kInputLeft + 3350);
            break;
        case 9:
            date(4, 9, kInputLeft, top);
            date(5, 9, kInputLeft + 1700, top);
            break;
        case 10:
            Combo1[1] = b.add<QComboBox>("Combo1", 1, QString(), {kInputLeft, top, 2400, 315}, f);
            // The blank first entry is the starting choice; Combo1_Click puts the lamp out when
            // the operator goes back to it.
            Combo1[1]->addItems({QString(), QStringLiteral("+ Γραμμένοι"), QStringLiteral("- Διαγραμμένοι"),
                                 QStringLiteral("? Σε αναμονή")});
            Combo1[1]->setProperty("Tag", 10);
            break;
        }
    }

    // criterion 11: the groups, captioned by their frame
    const int top11 = rowTop(11);
    light(11, top11 + 120);
    Frame4 = b.add<QGroupBox>("Frame4", QStringLiteral("Ομάδες - Κατηγορίες"), {480, top11, 5700, 1000}, f);
    // Radio buttons exclude each other within one parent, so the pairs in Frame4, Frame2 and
    // Frame3 are independent. The numbers matter: CriteriaOfForm reads 0 as exclude, 2 as all
    // schools and 4 as any criterion.
    Option1[1] = b.add<QRadioButton>("Option1", 1, QStringLiteral("Να περιληφθούν"), {120, 280, 1900, 285}, Frame4);
    Option1[0] = b.add<QRadioButton>("Option1", 0, QStringLiteral("Να εξαιρεθούν"), {2100, 280, 1900, 285}, Frame4);
    Text1[6] = b.add<QLineEdit>("Text1", 6, QString(), {120, 600, 5000, 315}, Frame4);
    Text1[6]->setProperty("Tag", 11);
    Image1[3] = b.add<QToolButton>("Image1", 3, QString(), {5180, 600, 315, 315}, Frame4);
    Image1[3]->setArrowType(Qt::UpArrow);
    Image1[3]->setFocusPolicy(Qt::NoFocus);
    Image1[3]->setToolTip(QStringLiteral("Επιλογή από τη λίστα"));
    for (int i : kPickerText) {
        Text1[i]->setReadOnly(true);
        Text1[i]->setCursor(Qt::PointingHandCursor);
    }

    // the school, the search and the sort at the right
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Σχολές"), {6500, 120, 3500, 900}, f);
    Option1[2] = b.add<QRadioButton>("Option1", 2, QStringLiteral("Όλες"), {200, 400, 1400, 285}, Frame2);
    Option1[3] = b.add<QRadioButton>("Option1", 3, QStringLiteral("Μόνο αυτή"), {1700, 400, 1600, 285}, Frame2);
    Frame3 = b.add<QGroupBox>("Frame3", QStringLiteral("Αναζήτηση"), {6500, 1140, 3500, 900}, f);
    Option1[5] = b.add<QRadioButton>("Option1", 5, QStringLiteral("Σύξευξη"), {200, 400, 1400, 285}, Frame3);
    Option1[4] = b.add<QRadioButton>("Option1", 4, QStringLiteral("Διάζευξη"), {1700, 400, 1600, 285}, Frame3);
    Label1[11] = b.add<QLabel>("Label1", 11, QStringLiteral("Ταξινόμηση κατά:"), {6500, 2200, 3500, 285}, f);
    DBCombo1[4] = b.add<QComboBox>("DBCombo1", 4, QString(), {6500, 2500, 3500, 315}, f);
    DBCombo1[4]->setProperty("controlType", QStringLiteral("DBCombo"));
    chkNumOnly = b.add<QCheckBox>("chkNumOnly", QStringLiteral("Μόνο αριθμητικά αποτελέσματα"), {6500, 2950, 3500, 285}, f);

    // the outputs at the bottom left
    static const char *const outputs[] = {"Ετικέτες",
                                          "Κατάλογος",
                                          "Ενδεικτικά",
                                          "Δημιουργία κατηγορίας μαθητών",
                                          "Δημιουργία συνόλου μαθητών {set}",
                                          "Αποστολή SMS",
                                          "Δυναμικοί κατάλογοι χρήστη"};
    auto *outputGroup = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        // Four outputs stand in the left column and three in the right: i = 5 gives x 4100 and y
        // 6350 + 330 = 6680. The index is also the output number that CriteriaOfForm reports.
        const QRect place = i < 4 ? QRect(120, 6350 + i * 330, 3900, 285) : QRect(4100, 6350 + (i - 4) * 330, 3900, 285);
        OptOutForm.append(b.add<QRadioButton>("OptOutForm", i, QString::fromUtf8(outputs[i]), place, f));
        outputGroup->addButton(OptOutForm[i], i);
    }
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτέλεση"), {7100, 7550, 1400, 420}, f);
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {8650, 7550, 1400, 420}, f);

    // the picker lists drop over the criteria below their row; the enlarged views of the texts
    static const char *const listNames[] = {"ListELesson", "ListClasses", "ListYLesson", "ListGroups"};
    // Addresses of the member pointers, so that the loop can set them; the order must agree with
    // pickerList and kPickerText.
    QListWidget **lists[] = {&ListELesson, &ListClasses, &ListYLesson, &ListGroups};
    for (int i = 0; i < 4; ++i) {
        const int left = i == 3 ? 600 : kInputLeft;
        *lists[i] = b.add<QListWidget>(listNames[i], QString(), {left, 0, 3300, 4000}, f);
        (*lists[i])->setSelectionMode(QAbstractItemView::MultiSelection);
        (*lists[i])->hide();
    }
    for (int i = 0; i < 3; ++i) {
        txtZoom.append(b.add<QPlainTextEdit>("txtZoom", i, QString(), {kInputLeft, 0, 3300, 3000}, f));
        txtZoom[i]->setReadOnly(true);
        txtZoom[i]->hide();
    }

    // Placed on the form itself, not in Frame1: the run hides Frame1, and this button and the
    // progress bar must stay visible.
    cmdStop = b.add<QPushButton>("cmdStop", QStringLiteral("Διακοπή"), {4400, 3800, 1400, 450});
    cmdStop->hide();
    PBar1 = b.add<QProgressBar>("PBar1", QString(), {0, 8150, 10200, 350});
    PBar1->hide();
    b.enterEsc(cmdPrint, cmdEnd);

    // The starting choices: include the groups, only this school, all criteria together. Set
    // before the connections, so no handler runs.
    Option1[1]->setChecked(true);
    Option1[3]->setChecked(true);
    Option1[5]->setChecked(true);
    OptOutForm[kOutList]->setChecked(true);

    // handlers
    for (int k = 0; k < 12; ++k) {
        connectHandler(cmdLight[k], &QToolButton::clicked, this, "cmdLight_Click", [this, k] { cmdLight_Click(k); });
        onMouseUp(Label1[k], [this, k](int, int, QPointF) { cmdLight_Click(k); });
    }
    onMouseUp(Frame4, [this](int, int, QPointF) { cmdLight_Click(11); });
    for (int i = 0; i < 7; ++i)
        connectHandler(Text1[i], &QLineEdit::textChanged, this, "Text1_Change", [this, i] { Text1_Change(i); });
    for (int i : kPickerText)
        if (i != 3)
            onMouseUp(Text1[i], [this, i](int, int, QPointF) { Text1_Click(i); });
    // Mouse clicks in a text edit arrive at its viewport, so the handler sits there and not on the
    // widget.
    for (int i = 0; i < 3; ++i)
        onMouseUp(txtZoom[i]->viewport(), [this, i](int, int, QPointF) { txtZoom[i]->hide(); });
    for (int i = 0; i < 6; ++i)
        connectHandler(DTPicker1[i], &QDateEdit::dateChanged, this, "DTPicker1_Change",
                       [this, i] { CriterionLight(DTPicker1[i]->property("Tag").toInt(), true); });
    connectHandler(Combo1[1], &QComboBox::currentIndexChanged, this, "Combo1_Click", [this] { Combo1_Click(1); });
    for (int i : {2, 4})
        connectHandler(DBCombo1[i], &QComboBox::currentTextChanged, this, "DBCombo1_Change",
                       [this, i] { DBCombo1_Change(i); });
    for (int i = 0; i < 4; ++i) {
        connectHandler(Image1[i], &QToolButton::clicked, this, "Image1_Click", [this, i] { Image1_Click(i); });
        QListWidget *list = pickerList(i);
        connectHandler(list, &QListWidget::itemSelectionChanged, this, "List_Click", [this, i] { List_Click(i); });
        onLostFocus(list, [list] { list->hide(); });
    }
    // clicked comes from the operator, not from setChecked in code, so presetting a button does
    // not refill the lists.
    for (int i = 0; i < 6; ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    // toggled also comes from the button that goes off; only the one switched on counts.
    for (int i = 0; i < 7; ++i)
        connectHandler(OptOutForm[i], &QRadioButton::toggled, this, "OptOutForm_Click", [this, i](bool on) {
            if (on)
                OptOutForm_Click(i);
        });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdStop, &QPushButton::clicked, this, "cmdStop_Click", [this] { cmdStop_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { close(); });

    runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

frmR_Lists::~frmR_Lists() = default;

QListWidget *frmR_Lists::pickerList(int image) const
{
    switch (image) {
    case 0: return ListELesson;
    case 1: return ListClasses;
    case 2: return ListYLesson;
    default: return ListGroups;
    }
}

// Works both ways: with an invalid on it returns whether lamp k is lit, otherwise it sets the lamp
// and returns an invalid value. A k outside the lamps also gives an invalid value and changes
// nothing.
QVariant frmR_Lists::CriterionLight(int k, const QVariant &on)
{
    if (k < 0 || k >= cmdLight.size())
        return QVariant();
    QToolButton *l = cmdLight[k];
    if (!on.isValid())
        return l->property("Tag").toString() == kOn;
    const bool lit = on.toBool();
    l->setProperty("Tag", lit ? kOn : kOff);
    // the pictures of the data folder, else the same lamp drawn here
    QPixmap picture(QDir(State().PicturesFolderPath).filePath(QString::fromLatin1(lit ? kLightOnFile : kLightOffFile)));
    if (picture.isNull())
        picture = QPixmap::fromImage(LightPictureDraw(lit));
    l->setIcon(picture);
    l->setIconSize(picture.size());
    return QVariant();
}

void frmR_Lists::cmdLight_Click(int k)
{
    // Lets the operator switch a criterion off while its field keeps the value, or on without
    // touching the field.
    CriterionLight(k, cmdLight[k]->property("Tag").toString() == kOff);
}

void frmR_Lists::Text1_Change(int i)
{
    CriterionLight(Text1[i]->property("Tag").toInt(), !Text1[i]->text().isEmpty());
    const int zoom = i == 2 ? 0 : i == 5 ? 1 : i == 6 ? 2 : -1;
    if (zoom >= 0) {
        txtZoom[zoom]->setPlainText(Text1[i]->text());
        Text1[i]->setCursorPosition(int(Text1[i]->text().size()));
    }
}

void frmR_Lists::Text1_Click(int i)
{
    QPlainTextEdit *zoom = txtZoom[i == 2 ? 0 : i == 5 ? 1 : 2];
    const QRect box = Text1[i]->geometry();
    if (i == 6) {
        // the groups' box lies in its frame at the bottom: the view opens upwards
        const int extra = twipsToPixelsY(3000, this);
        // The box's position counts from Frame4 but the view lies in Frame1, so the frame's
        // position is added. With the top raised by extra and the height grown by it, the view's
        // lower edge stays on the box's.
        const QPoint at = Frame4->geometry().topLeft() + box.topLeft();
        zoom->setGeometry(at.x(), at.y() - extra, box.width(), box.height() + extra);
    } else {
        zoom->setGeometry(box.x(), box.y(), box.width(), twipsToPixelsY(i == 2 ? 4000 : 3000, this));
    }
    zoom->raise();
    zoom->show();
}

void frmR_Lists::Image1_Click(int i)
{
    QListWidget *list = pickerList(i);
    list->setGeometry(list->x(), 0, list->width(), cmdPrint->y());
    list->setVisible(!list->isVisible());
    if (list->isVisible()) {
        list->raise();
        // Needed for closing too: the list hides itself when it loses the focus, which it must
        // first have.
        list->setFocus();
    }
}

void frmR_Lists::List_Click(int i)
{
    QListWidget *list = pickerList(i);
    if (list->count() == 0)
        return;
    QStringList chosen;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected())
            chosen.append(list->item(r)->text());
    // The items come in list order, not in the order of the clicks. setText runs Text1_Change,
    // which sets the lamp and, where there is an enlarged view, copies the text to it.
    Text1[kPickerText[i]]->setText(ChosenItemsText(chosen, i == 1));
}

void frmR_Lists::CriteriaListsFill()
{
    const PointerScope hourglass;
    const auto fill = [](QListWidget *list, const QStringList &items) {
        // Refilling drops the selection; with signals blocked List_Click does not run, and the
        // text boxes keep what was chosen before.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(items);
    };
    fill(ListClasses, ListClassItems());
    fill(ListELesson, ListSpecialLessons(specialAllSchools_));
    fill(ListYLesson, ListGeneralLessons());
    fill(ListGroups, ListGroupNames());
}

void frmR_Lists::Option1_Click(int i)
{
    // Only buttons 2 and 3 change the school scope, which affects the special lessons, yet a click
    // on any of the six reloads all four lists.
    if (i == 2)
        specialAllSchools_ = true;
    else if (i == 3)
        specialAllSchools_ = false;
    CriteriaListsFill();
}

void frmR_Lists::OptOutForm_Click(int)
{
    const bool list = OptOutForm[kOutList]->isChecked();
    Label1[11]->setEnabled(list);
    DBCombo1[4]->setVisible(list);
    chkNumOnly->setVisible(list);
}

void frmR_Lists::DBCombo1_Change(int i)
{
    QComboBox *combo = DBCombo1[i];
    // An empty text, as after setCurrentIndex(-1), changes neither the lamp nor the sort key.
    if (combo->currentText().isEmpty())
        return;
    // The teacher box lights lamp 7. For the sort box "Tag" holds the key of the chosen ordering,
    // not a criterion number, and CriteriaOfForm passes it on.
    if (i == 2) {
        CriterionLight(7, true);
    } else if (i == 4) {
        // a text that names no choice keeps the key chosen before
        if (const ListSortChoice *c = ListSortChoiceOf(sortChoices_, combo->currentText()))
            combo->setProperty("Tag", c->key);
    }
}

void frmR_Lists::Combo1_Click(int i)
{
    if (i == 1)
        CriterionLight(10, !Combo1[1]->currentText().trimmed().isEmpty());
}

void frmR_Lists::Form_Load()
{
    const QDate today = platform::os::now().date();
    // Changing a date lights its lamp through the handler; the blocker keeps these defaults from
    // doing so. They cover debts of the last month and enrolments from 01/09 until today; the
    // birth dates keep 1/1/2000.
    auto set = [](QDateEdit *d, const QDate &value) {
        const QSignalBlocker quiet(d);
        d->setDate(value);
    };
    set(DTPicker1[4], today.addMonths(-1));
    set(DTPicker1[5], today);
    set(DTPicker1[2], DayMonthToSchoolDate(QStringLiteral("01/09")));
    set(DTPicker1[3], today);

    for (const ListTeacherChoice &t : ListTeachers())
        DBCombo1[2]->addItem(t.name, t.code);
    {
        // The first item added to an empty combo box becomes current, so the choice is cleared
        // here to start without a teacher.
        const QSignalBlocker quiet(DBCombo1[2]);
        DBCombo1[2]->setCurrentIndex(-1);
    }
    sortChoices_ = ListSortChoices();
    {
        const QSignalBlocker quiet(DBCombo1[4]);
        for (const ListSortChoice &c : std::as_const(sortChoices_))
            DBCombo1[4]->addItem(c.shown, c.ordering);
        // The choice is cleared so that setCurrentIndex(0) in Form_Activate is a real change and
        // runs DBCombo1_Change, which stores the sort key in "Tag". Left at index 0, no signal
        // would come and the key would stay unset.
        DBCombo1[4]->setCurrentIndex(-1);
    }
    // After the fills, because adding the teachers may have lit lamp 7. This also gives each lamp
    // its first picture.
    for (int k = 0; k < 12; ++k)
        CriterionLight(k, false);
    MousePointerSet(kPointerDefault);
    loaded_ = true;
}

void frmR_Lists::Form_Activate()
{
    if (FormActivated)
        return;
    if (DBCombo1[4]->count() > 0)
        DBCombo1[4]->setCurrentIndex(0);
    specialAllSchools_ = false;
    CriteriaListsFill();
    FormActivated = true;
}

void frmR_Lists::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FormActivated)
        runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

ListCriteria frmR_Lists::CriteriaOfForm() const
{
    ListCriteria c;
    // Fields are copied whether or not their lamp is lit; lit carries which criteria are on.
    for (int k = 0; k < 12; ++k)
        c.lit[size_t(k)] = cmdLight[k]->property("Tag").toString() == kOn;
    c.firstName = Text1[0]->text();
    c.surname = Text1[1]->text();
    c.birthFrom = DTPicker1[0]->date();
    c.birthTo = DTPicker1[1]->date();
    c.enrolledFrom = DTPicker1[2]->date();
    c.enrolledTo = DTPicker1[3]->date();
    c.specialLessons = Text1[2]->text();
    c.classes = Text1[3]->text();
    c.yearComparison = Combo1[0]->currentText();
    c.yearText = Text1[4]->text();
    if (DBCombo1[2]->currentIndex() >= 0)
        c.teacherCode = DBCombo1[2]->currentData().toLongLong();
    c.generalLessons = Text1[5]->text();
    c.debtFrom = DTPicker1[4]->date();
    c.debtTo = DTPicker1[5]->date();
    c.status = Combo1[1]->currentText();
    c.groupsExclude = Option1[0]->isChecked();
    c.groups = Text1[6]->text();
    c.allSchools = Option1[2]->isChecked();
    c.anyCriterion = Option1[4]->isChecked();
    c.sortKey = DBCombo1[4]->property("Tag").toString();
    c.teacherShown = DBCombo1[2]->currentText();
    c.sortShown = DBCombo1[4]->currentText();
    c.sortOrdering = DBCombo1[4]->currentData().toString();
    c.numOnly = chkNumOnly->isChecked();
    for (int i = 0; i < OptOutForm.size(); ++i)
        if (OptOutForm[i]->isChecked())
            c.output = i;
    return c;
}

void frmR_Lists::cmdPrint_Click()
{
    ListSelectionRun();
}

void frmR_Lists::ListSelectionRun()
{
    // The criteria are copied before anything starts, so the run works on fixed values. With no
    // lamp lit it ends with a message and the form stays as it was.
    const ListCriteria criteria = CriteriaOfForm();
    if (!AnyCriterionOn(criteria)) {
        messageBox(GetMessage(48), Buttons::Ok, Icon::Information);
        return;
    }
    Frame1->hide();
    cmdStop->show();
    ListRunning = true;
    CriteriaText.clear();
    CriteriaTextBuild(criteria, CriteriaText);

    ListRunHooks hooks;
    hooks.started = [this](int count) {
        PBar1->setRange(0, count);
        PBar1->setValue(0);
        PBar1->show();
    };
    // processEvents lets clicks on Stop or on the window's close reach their handlers, and the
    // result is false once one of them has cleared ListRunning.
    hooks.rowDone = [this](int position) {
        PBar1->setValue(position);
        QCoreApplication::processEvents();
        return ListRunning;
    };
    hooks.abandoned = [this] { return closeAsked_; };
    ListRunResult result;
    try {
        // The namespace must be written: the plain name would find this method instead of the free
        // function.
        result = varto::ListSelectionRun(criteria, hooks);
    } catch (...) {
        // Puts the form back before passing the error on. With ListRunning left true, the next
        // attempt to close would be taken for a request to end a run and be ignored.
        PBar1->hide();
        Frame1->show();
        cmdStop->hide();
        ListRunning = false;
        throw;
    }
    PBar1->hide();
    Frame1->show();
    cmdStop->hide();
    ListRunning = false;

    if (result.outcome == ListRunResult::Abandoned) {
        // The close that was put off during the run happens now, with no messages and no output.
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Only Abandoned returns early; without rows the message appears and ListOutputRun is still
    // called.
    if (result.outcome == ListRunResult::NoRows)
        messageBox(GetMessage(51), Buttons::Ok, Icon::Information);
    if (!result.missingLessons.isEmpty()) {
        QStringList ids;
        for (const qint64 id : std::as_const(result.missingLessons))
            ids.append(QString::number(id));
        messageBox(GetMessage(1080, {Variant(ids.join(QStringLiteral(", ")))}), Buttons::Ok, Icon::Exclamation);
    }
    ListOutputRun(criteria, CriteriaText, this);
}

void frmR_Lists::cmdStop_Click()
{
    // The note is added to the member text, so it appears in this box and also goes to
    // ListOutputRun when the run comes back.
    CriteriaText += GetMessage(67);
    // Cleared before the box opens. This handler runs inside the row hook's processEvents, so the
    // selection goes on only after the box is closed.
    ListRunning = false;
    messageBox(CriteriaText, Buttons::Ok, Icon::Information, GetMessage(68));
}

void frmR_Lists::closeEvent(QCloseEvent *event)
{
    if (ListRunning) {
        // the run ends after its current row and writes nothing more; the window closes then
        closeAsked_ = true;
        ListRunning = false;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmR_Lists::done(int r)
{
    // Esc ends a dialog through here without a closeEvent, so the same postponement is needed. The
    // code r is dropped; an abandoned run later ends the dialog as Rejected.
    if (ListRunning) {
        closeAsked_ = true;
        ListRunning = false;
        return;
    }
    QDialog::done(r);
}

QDialog *StudentListsFormCreate(QWidget *parent)
{
    // With a parent given, the parent deletes the form; otherwise that falls to the caller.
    return new frmR_Lists(parent);
}

void StudentListsOutputChoose(QDialog *form, int output)
{
    // The cast is unchecked: form must come from StudentListsFormCreate. An output outside the
    // buttons is ignored.
    auto *f = static_cast<frmR_Lists *>(form);
    if (output >= 0 && output < f->OptOutForm.size()) {
        f->OptOutForm[output]->setChecked(true);
        // Called directly as well, because toggled stays silent when the button was already on.
        f->OptOutForm_Click(output);
    }
}

}  // namespace varto
