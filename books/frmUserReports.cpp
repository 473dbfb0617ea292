/*
 * Runs one modal window with two frames in the same place: the list of saved print types and the
 * editor for a new one. The constructor builds both and runs Form_Load, and the first show event
 * fills the list of offered fields. Menu buttons, double click, Enter and Esc all lead to
 * lblMenu_Click, which checks rights and then switches frames, deletes, runs or saves. List items
 * carry their database or field id in Qt::UserRole, and saving, deleting and running work from
 * those ids, not from the text shown.
 */
#include "books/frmUserReports.h"

#include "books/books.h"
#include "books/user_reports.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "platform/base/error.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace varto {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::connectHandler;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

constexpr int kFrameHeight = 5400;
constexpr int kPrintWidth = 6300;
constexpr int kCreateWidth = 10200;

// The values serve as indexes into lblMenu and, for the first three, into the rights table of
// lblMenu_Click. The commands that need a right must therefore stay at 0 to 2, in the order of
// that table.
enum Menu { kMenuNew = 0, kMenuDelete = 1, kMenuPrint = 2, kMenuExit = 3, kMenuCancel = 4, kMenuSave = 5 };

}  // namespace

void UserReportsShow(QWidget *parent, const QString &userCode)
{
    // The form lives on the stack and exec blocks until it is closed, so nothing outlives this
    // call.
    frmUserReports form(userCode, parent);
    form.exec();
}

// The window flags ask for a title bar without a close button, so the user leaves through the menu
// or Esc.
frmUserReports::frmUserReports(const QString &userCode, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    using platform::ui::FormBuilder;
    // Both frames stand at 120, 120, so 240 is added for a margin on each side: 10200 + 240 =
    // 10440 wide.
    FormBuilder b(this, "frmUserReports", QStringLiteral("User Reports"), kCreateWidth + 240, kFrameHeight + 240);
    // Six empty slots, one for each Menu value, since menu() below assigns by index. The
    // connecting loop further down uses every slot, so a new Menu value needs both a slot and a
    // button.
    for (int i = 0; i < 6; ++i)
        lblMenu << nullptr;
    const auto menu = [&](int index, const QString &caption, const QRect &r, QWidget *frame) {
        QPushButton *m = b.add<QPushButton>("lblMenu", index, caption, r, frame);
        m->setFlat(true);
        // Push buttons in a QDialog are auto-default, so Enter in txtDescription would also click
        // one of them. With this off, here and for the arrow buttons, Enter there does nothing but
        // save.
        m->setAutoDefault(false);
        m->setCursor(Qt::PointingHandCursor);
        m->setStyleSheet(QStringLiteral("text-align: left; color: navy; text-decoration: underline;"));
        lblMenu[index] = m;
        return m;
    };

    // The saved types.
    framePrint = b.add<QGroupBox>("framePrint", QString(), {120, 120, kPrintWidth, kFrameHeight});
    Label1 << nullptr << nullptr;
    Label1[1] = b.add<QLabel>("Label1", 1, QStringLiteral(" Μορφές εκτυπώσεων"), {120, 120, kPrintWidth - 240, 330}, framePrint);
    DBList1 = b.add<QListWidget>("DBList1", QString(), {120, 540, kPrintWidth - 240, 3600}, framePrint);
    menu(kMenuNew, QStringLiteral("Νέος τύπος εκτύπωσης"), {120, 4260, 2900, 330}, framePrint);
    menu(kMenuDelete, QStringLiteral("Διαγραφή τύπου εκτύπωσης"), {3180, 4260, 2900, 330}, framePrint);
    menu(kMenuPrint, QStringLiteral("Εκτύπωση"), {120, 4740, 2900, 330}, framePrint);
    menu(kMenuExit, QStringLiteral("Έξοδος"), {3180, 4740, 2900, 330}, framePrint);

    // The editor of a new type.
    FrameCreate = b.add<QGroupBox>("FrameCreate", QString(), {120, 120, kCreateWidth, kFrameHeight});
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral(" Δημιουργία μορφής εκτύπωσης"), {120, 120, kCreateWidth - 240, 330},
                              FrameCreate);
    lblInfo << nullptr << nullptr << nullptr;
    lblInfo[0] = b.add<QLabel>("lblInfo", 0,
                               QStringLiteral("Διαθέσιμα πεδία. Μεταφέρετε στη δεξιά λίστα αυτά που θα εμφανίζονται στο νέο "
                                              "κατάλογο. Επιδέχεται επιλογή πολλών μαζί"),
                               {120, 480, 4300, 700}, FrameCreate);
    lstAvail = b.add<QListWidget>("lstAvail", QString(), {120, 1200, 4300, 2600}, FrameCreate);
    lstAvail->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdAdd = b.add<QPushButton>("cmdAdd", QStringLiteral("→"), {4560, 1500, 600, 450}, FrameCreate);
    cmdAdd->setToolTip(QStringLiteral("Μεταφορά των επιλεγμένων πεδίων στο νέο κατάλογο"));
    cmdRemove = b.add<QPushButton>("cmdRemove", QStringLiteral("←"), {4560, 2100, 600, 450}, FrameCreate);
    cmdRemove->setToolTip(QStringLiteral("Αφαίρεση του επιλεγμένου πεδίου από το νέο κατάλογο"));
    lblInfo[1] = b.add<QLabel>("lblInfo", 1,
                               QStringLiteral("Πεδία που θα περιέχονται στο νέο κατάλογο. Καθορίστε τη σειρά με τα κουμπιά "
                                              "(πάνω-κάτω). Δεν επιδέχεται επιλογή πολλών μαζί"),
                               {5300, 480, 4100, 700}, FrameCreate);
    lstSelected = b.add<QListWidget>("lstSelected", QString(), {5300, 1200, 4100, 2600}, FrameCreate);
    lstSelected->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdUp = b.add<QPushButton>("cmdUp", QStringLiteral("↑"), {9480, 1500, 600, 450}, FrameCreate);
    cmdUp->setToolTip(QStringLiteral("Μία θέση πάνω"));
    cmdDown = b.add<QPushButton>("cmdDown", QStringLiteral("↓"), {9480, 2100, 600, 450}, FrameCreate);
    cmdDown->setToolTip(QStringLiteral("Μία θέση κάτω"));
    lblInfo[2] = b.add<QLabel>("lblInfo", 2, QStringLiteral("Περιγραφή αυτού του τύπου καταλόγου"), {120, 3900, 4300, 285},
                               FrameCreate);
    txtDescription = b.add<QLineEdit>("txtDescription", QString(), {120, 4200, 5000, 315}, FrameCreate);
    Option1 << b.add<QRadioButton>("Option1", 0, QStringLiteral("για όλους τους χρήστες"), {5300, 3900, 3000, 285}, FrameCreate);
    Option1 << b.add<QRadioButton>("Option1", 1, QStringLiteral("μόνο για μένα"), {5300, 4230, 3000, 285}, FrameCreate);
    Option1[0]->setChecked(true);
    menu(kMenuCancel, QStringLiteral("Άκυρο"), {5300, 4800, 2000, 330}, FrameCreate);
    menu(kMenuSave, QStringLiteral("Καταχώρηση"), {7500, 4800, 2000, 330}, FrameCreate);
    for (QPushButton *p : {cmdAdd, cmdRemove, cmdUp, cmdDown})
        p->setAutoDefault(false);

    // A hidden label holds the caller's user code; ReportRun reads it from here.
    lblParam1 = b.add<QLabel>("lblParam1", userCode, {0, 0, 100, 100});
    lblParam1->hide();
    for (QLabel *l : {Label1[0], Label1[1]})
        l->setStyleSheet(QStringLiteral("font-weight: bold; background: navy; color: white;"));
    for (QLabel *l : std::as_const(lblInfo))
        l->setWordWrap(true);

    for (int i = 0; i < lblMenu.size(); ++i)
        connectHandler(lblMenu[i], &QPushButton::clicked, this, "lblMenu_Click", [this, i] { lblMenu_Click(i); });
    connectHandler(cmdAdd, &QPushButton::clicked, this, "cmdAdd_Click", [this] { cmdAdd_Click(); });
    connectHandler(cmdRemove, &QPushButton::clicked, this, "cmdRemove_Click", [this] { cmdRemove_Click(); });
    connectHandler(cmdUp, &QPushButton::clicked, this, "cmdUp_Click", [this] { cmdUp_Click(); });
    connectHandler(cmdDown, &QPushButton::clicked, this, "cmdDown_Click", [this] { cmdDown_Click(); });
    connectHandler(lstSelected, &QListWidget::itemSelectionChanged, this, "lstSelected_Click", [this] { lstSelected_Click(); });
    // Activating a list entry goes through the same command as the print button, so the right for
    // printing is checked here too.
    connectHandler(DBList1, &QListWidget::itemActivated, this, "lblMenu_Click", [this](QListWidgetItem *) {
        lblMenu_Click(kMenuPrint);
    });
    connectHandler(txtDescription, &QLineEdit::returnPressed, this, "lblMenu_Click", [this] { lblMenu_Click(kMenuSave); });

    // Must stay last in the constructor: Form_Load uses controls of both frames. Running it here
    // fixes the window's size before exec shows it.
    platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

// The margin is taken from the frame's own position. If the frames stand at pixel 8 and the wider
// one is 680 wide, the window becomes 680 + 2 * 8 = 696. lstSelected_Click is called directly to
// disable the arrows while nothing is selected.
void frmUserReports::Form_Load()
{
    ReportsRefresh();
    // As wide as the wider frame; both frames stand at the top left, one shown at a time.
    setFixedSize(std::max(framePrint->width(), FrameCreate->width()) + 2 * framePrint->x(),
                 std::max(framePrint->height(), FrameCreate->height()) + 2 * framePrint->y());
    faceShow(false);
    lstSelected_Click();
}

void frmUserReports::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later show events return here, so the field lists are not refilled over what the user has
    // moved.
    if (activated_)
        return;
    activated_ = true;
    platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

void frmUserReports::Form_Activate()
{
    ReportFieldsListFill();
    DBList1->setFocus();
}

void frmUserReports::ReportFieldsListFill()
{
    lstAvail->clear();
    for (const ReportField &f : ReportFieldsOffered()) {
        // Giving the list to the item's constructor adds the item and makes the list its owner.
        // ReportSave finds the field again by the id in Qt::UserRole, not by its label.
        auto *item = new QListWidgetItem(f.label, lstAvail);
        item->setData(Qt::UserRole, f.id);
    }
}

// Selects the type whose id is passed. With ids 4, 9 and 12, passing 9 selects the second row,
// while an id not in the list falls back to the first. An empty list is left without a current
// item.
void frmUserReports::ReportsRefresh(qint32 current)
{
    DBList1->clear();
    for (const UserReportRow &r : UserReportsVisible(State().CurrentUserID)) {
        auto *item = new QListWidgetItem(r.description, DBList1);
        item->setData(Qt::UserRole, r.id);
        if (r.id == current)
            DBList1->setCurrentItem(item);
    }
    if (!DBList1->currentItem() && DBList1->count() > 0)
        DBList1->setCurrentRow(0);
}

qint32 frmUserReports::boundId() const
{
    const QListWidgetItem *item = DBList1->currentItem();
    // 0 stands for no current entry; ReportDelete and ReportRun return at once on it.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void frmUserReports::faceShow(bool editor)
{
    // One frame is hidden as the other is shown, and reject relies on this to tell where the user
    // is. Focus is set afterwards, when the receiving list is the visible one.
    FrameCreate->setVisible(editor);
    framePrint->setVisible(!editor);
    if (editor)
        lstAvail->setFocus();
    else
        DBList1->setFocus();
}

void frmUserReports::lblMenu_Click(int index)
{
    // Commands 0, 1 and 2 need the rights 76, 77 and 78. The range test must come before the
    // lookup: exit, cancel and save have no entry, and index 3 would read past the end of the
    // array.
    static const long rights[] = {76, 77, 78};
    if (index <= kMenuPrint && !OperationAllowed(rights[index]))
        return;
    switch (index) {
    case kMenuNew:
        faceShow(true);
        break;
    case kMenuDelete:
        ReportDelete(boundId());
        break;
    case kMenuPrint:
        ReportRun(boundId());
        break;
    case kMenuExit:
        // The base class is named on purpose. A plain reject() would call the override below,
        // which comes back here, without end.
        QDialog::reject();
        break;
    case kMenuCancel:
        faceShow(false);
        break;
    case kMenuSave: {
        // Returning here leaves the editor open with the description as typed.
        if (lstSelected->count() == 0) {
            messageBox(QStringLiteral("Δεν έχετε επιλέξει κανένα πεδίο"), Buttons::Ok, Icon::Information);
            return;
        }
        // Saving comes before the two clear calls because ReportSave reads both the selected
        // fields and the description. The new id then makes the saved type the current entry when
        // the list appears again.
        const qint32 id = ReportSave();
        ReportsRefresh(id);
        lstSelected->clear();
        txtDescription->clear();
        faceShow(false);
        break;
    }
    default:
        break;
    }
}

void frmUserReports::reject()
{
    // Esc leaves the editor for the list, and the list for the caller.
    lblMenu_Click(FrameCreate->isVisible() ? kMenuCancel : kMenuExit);
}

void frmUserReports::cmdAdd_Click()
{
    // The destination list is the first argument, the source the second. The arrows are updated by
    // hand because a longer list can change them without a change of selection: the last of 3 rows
    // cannot move down, but can once a fourth follows it.
    ListBoxMoveSelected(lstSelected, lstAvail);
    lstSelected_Click();
}

void frmUserReports::cmdRemove_Click()
{
    // In Qt an item can be current without being selected, so both are tested.
    QListWidgetItem *item = lstSelected->currentItem();
    if (!item || !item->isSelected())
        return;
    ListBoxMoveSelected(lstAvail, lstSelected);
    // Selecting the first remaining field lets the button be pressed again straight away. With
    // nothing left, lstSelected_Click finds no current row and disables both arrows.
    if (lstSelected->count() > 0) {
        lstSelected->setCurrentRow(0);
        lstSelected->item(0)->setSelected(true);
    }
    lstSelected_Click();
}

void frmUserReports::selectedMove(int step)
{
    const int row = lstSelected->currentRow();
    const int target = row + step;
    // Covers no current row and both ends: in a list of 4, row 3 moved by 1 gives target 4 and
    // nothing happens.
    if (row < 0 || target < 0 || target >= lstSelected->count())
        return;
    // takeItem gives up ownership and closes the gap, so inserting at target lands on the final
    // place in either direction. Moving A down in A, B, C leaves B, C, and inserting at 1 gives B,
    // A, C. The taken item loses its selection, so it is selected again below.
    QListWidgetItem *item = lstSelected->takeItem(row);
    lstSelected->insertItem(target, item);
    lstSelected->setCurrentRow(target);
    item->setSelected(true);
    lstSelected_Click();
}

void frmUserReports::cmdUp_Click()
{
    selectedMove(-1);
}

void frmUserReports::cmdDown_Click()
{
    selectedMove(1);
}

void frmUserReports::lstSelected_Click()
{
    const int row = lstSelected->currentRow();
    // The row is tested first because item(-1) returns null. Of 3 rows, the first can move just
    // down, the middle one both ways, the last just up.
    const bool selected = row >= 0 && lstSelected->item(row)->isSelected();
    cmdUp->setEnabled(selected && row > 0);
    cmdDown->setEnabled(selected && row < lstSelected->count() - 1);
}

qint32 frmUserReports::ReportSave()
{
    QList<qint32> ids;
    QList<ReportField> chosen;
    const QList<ReportField> offered = ReportFieldsOffered();
    // Walks the selected list from top to bottom so that the user's order is saved: rows 7, 3, 5
    // give ids 7, 3, 5 whatever the order in offered. ids and chosen grow together and stay
    // parallel; an id no longer offered is skipped in both.
    for (int i = 0; i < lstSelected->count(); ++i) {
        const qint32 id = lstSelected->item(i)->data(Qt::UserRole).toInt();
        for (const ReportField &f : offered) {
            if (f.id == id) {
                ids.append(id);
                chosen.append(f);
                break;
            }
        }
    }
    const QString description = UserReportDescription(txtDescription->text(), chosen);
    txtDescription->setText(description);
    // True when the choice is for all users, false when it is just for the current one.
    return UserReportSave(ids, description, Option1[0]->isChecked());
}

void frmUserReports::ReportDelete(qint32 id)
{
    if (id <= 0)
        return;
    if (messageBox(QStringLiteral("Να διαγράψω την επιλεγμένη μορφή εκτύπωσης;"), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    UserReportDelete(id);
    // The list is read again from the database, and the first remaining type normally becomes
    // current.
    ReportsRefresh();
}

void frmUserReports::ReportRun(qint32 id)
{
    if (id <= 0)
        return;
    lastRunFile_ = UserReportRun(id, lblParam1->text());
}

}  // namespace varto
