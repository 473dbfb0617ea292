/*
 * Runs three modal windows in turn: the login, a grid over the roles, and a tick list of the
 * operations one role may use. The login marks the shared state as accepted, and only then does
 * the roles window open. That window copies the chosen role into the same state and opens the tick
 * list, which reads it while being built and hands the new list back through a callback that
 * writes the grid's current row. A change to an excluded list, typed or ticked, must first pass
 * the check that some role can still administer roles. The windows ignore Esc and close only
 * through their own buttons.
 */
#include "tools/roles/roles_windows.h"

#include "tools/roles/roles.h"

#include "lib/access_code.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace roles {

using platform::Variant;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::connectHandler;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

// A fixed window with a title bar and no close, minimise or maximise box.
constexpr Qt::WindowFlags kFixedWindow = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void buttonColour(QPushButton *button, const char *colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(QLatin1String(colour)));
}

// The current grid row's value of the field, Null as empty text.
QString rowText(const platform::db::DataSource *source, int row, const char *field)
{
    return varto::NullToDefault(source->value(row, QLatin1String(field))).toString();
}

}  // namespace

// The roles grid: edits go to the data source; a typed excluded list is stored normalised, and
// one that is not a list of operation numbers, or that would leave no role able to administer
// roles, is refused with its message.
class RolesGridModel final : public platform::db::DataTableModel {
public:
    using DataTableModel::DataTableModel;

    // `ok` starts false and is set only by the final store, so a bad list or a refused change
    // reports failure to the view and the data source keeps its old value. For example "12, 7" is
    // stored as "12,7", while "12,x" is refused with "x" named in the message.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        platform::db::DataSource *d = source();
        if (index.column() != d->fieldIndex(QStringLiteral("OperationsExcluded")))
            return DataTableModel::setData(index, value, role);
        bool ok = false;
        platform::ui::runHandler(nullptr, QStringLiteral("DBGrid1_BeforeColUpdate"), [&] {
            QString bad;
            const std::optional<QString> list = OperationsExcludedNormalise(value.toString(), &bad);
            if (!list) {
                messageBox(text::ListItemNotNumber.arg(bad), Buttons::Ok, Icon::Exclamation);
                return;
            }
            // The other members keep their defaults (active, not hidden, not deleted), which fits
            // because the grid's query selects only such rows. The check needs the list as it
            // would be after the edit, so it runs before anything is stored.
            RoleChange change;
            change.id = qint32(d->value(index.row(), QStringLiteral("ID")).toInt());
            change.operationsExcluded = *list;
            if (!AdmittingRoleRemains(change)) {
                messageBox(text::LastAdminRole, Buttons::Ok, Icon::Exclamation);
                return;
            }
            // The normalised text goes on, not the operator's `value`, so stored lists have no
            // blanks between the numbers.
            ok = DataTableModel::setData(index, *list, role);
        });
        return ok;
    }
};

void FormShowRefresh(QWidget *window)
{
    // A modal window that hid would end its own wait: the caption is set again and the window
    // brought to the front, which is what the hide and show did for the operator.
    window->setWindowTitle(window->windowTitle());
    window->raise();
    window->activateWindow();
}

// ---- frm_Password ----

frm_Password::frm_Password(LoginDelay delay, QWidget *parent)
    : QDialog(parent, kFixedWindow), delay_(std::move(delay))
{
    platform::ui::FormBuilder b(this, "frm_Password", QStringLiteral("VartoUserRoles Εισαγωγή κωδικού"), 4680, 2310);
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Όνομα"), {240, 300, 1080, 315});
    txtName = b.add<QLineEdit>("txtName", QString(), {1440, 240, 3000, 375});
    Label2 = b.add<QLabel>("Label2", QStringLiteral("Κωδικός"), {240, 780, 1080, 315});
    txtPassword = b.add<QLineEdit>("txtPassword", QString(), {1440, 720, 3000, 375});
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Εμφάνιση κωδικού"), {1440, 1170, 3000, 315});
    cmdOK = b.add<QPushButton>("cmdOK", QStringLiteral("OK"), {1440, 1650, 1380, 435});
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {3060, 1650, 1380, 435});
    Label1->setBuddy(txtName);
    Label2->setBuddy(txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    b.enterEsc(cmdOK, nullptr);
    // The builder has to size the window first: this freezes whatever size it has at this point.
    setFixedSize(size());

    connectHandler(cmdOK, &QPushButton::clicked, this, "cmdOK_Click", [this] { cmdOK_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    connectHandler(Check1, &QCheckBox::toggled, this, "Check1_Click", [this] { Check1_Click(); });
}

void frm_Password::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    varto::FormCenterAndLoadOnce(this, loaded_, [this] { FormShowRefresh(this); });
}

// QDialog calls reject() for Esc and for a close request; the empty body keeps the window open in
// both cases. The code closes it with done(), which does not pass through here.
void frm_Password::reject() {}

void frm_Password::Check1_Click()
{
    txtPassword->setEchoMode(Check1->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void frm_Password::cmdExit_Click()
{
    // RolesMain reads this flag, not the dialog's result, to end the program quietly after the
    // exit button.
    exitPressed_ = true;
    done(QDialog::Rejected);
}

void frm_Password::cmdOK_Click()
{
    // A disabled button sends no clicks, but this method is public and can be called directly; the
    // test makes the pause hold for such calls too.
    if (!cmdOK->isEnabled())
        return;
    const QString name = txtName->text();
    const QString code = txtPassword->text();
    // The typed code is kept nowhere once it is checked.
    txtPassword->clear();
    if (UserIsValid(name, code)) {
        State().LoginAccepted = true;
        done(QDialog::Accepted);
        return;
    }
    txtName->clear();
    txtPassword->clear();
    txtName->setFocus();
    // From the third refused try the next one waits, longer each time.
    const int seconds = varto::AccessRetryDelaySeconds(++refused_);
    if (seconds <= 0)
        return;
    // Only OK is disabled; the exit button still works during the pause. A caller's `delay_` must
    // run `again`, or OK stays disabled. The timer takes the window as its context, so it does not
    // fire into a window that is already destroyed.
    cmdOK->setEnabled(false);
    auto again = [this] { cmdOK->setEnabled(true); };
    if (delay_)
        delay_(seconds, again);
    else
        QTimer::singleShot(seconds * 1000, this, again);
}

// ---- frm_UPCTool_SelectRole ----

frm_UPCTool_SelectRole::frm_UPCTool_SelectRole(QWidget *parent) : QDialog(parent, kFixedWindow)
{
    platform::ui::FormBuilder b(this, "frm_UPCTool_SelectRole", QStringLiteral("VartoUserRoles Διαχείριση ρόλων"),
                                10800, 5400);
    Image1 = b.add<QLabel>("Image1", QString(), {120, 120, 720, 720});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {960, 120, 9720, 4320});
    cmdProceed = b.add<QPushButton>("cmdProceed", QStringLiteral("Αλλαγή διαδικασιών"), {5520, 4680, 2460, 495});
    cmdEndProgram =
        b.add<QPushButton>("cmdEndProgram", QStringLiteral("Τέλος προγράμματος"), {8220, 4680, 2460, 495});
    DataRoles = new platform::db::DataSource(this);
    DataRoles->setObjectName(QStringLiteral("DataRoles"));
    // This only names the query. The rows are read by refresh() in Form_Load, after the database
    // path is bound.
    DataRoles->setRecordSource(QString::fromLatin1(kRolesSource));
    model_ = new RolesGridModel(DataRoles, this);
    // setModel gives the view a new selection model, so the currentRowChanged connection below has
    // to come after it.
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setWordWrap(false);
    b.enterEsc(nullptr, nullptr);
    setFixedSize(size());

    connectHandler(cmdProceed, &QPushButton::clicked, this, "cmdProceed_Click", [this] { cmdProceed_Click(); });
    connectHandler(cmdEndProgram, &QPushButton::clicked, this, "cmdEndProgram_Click",
                   [this] { cmdEndProgram_Click(); });
    // A row's edits are written when the operator leaves it.
    connectHandler(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, "DBGrid1_RowColChange",
                   [this](const QModelIndex &current, const QModelIndex &) {
                       // `moving_` marks row changes made by the code itself, which must neither
                       // save nor move the data source again. The signal comes only when the row
                       // differs, so moving between cells of one row stores nothing.
                       if (moving_ || !current.isValid())
                           return;
                       // The save comes before setCurrentRow, while the row being left is still
                       // the data source's current one.
                       pendingSave();
                       moving_ = true;
                       DataRoles->setCurrentRow(current.row());
                       moving_ = false;
                   });
    platform::ui::onKeyDown(DBGrid1, [this](int &keyCode, int shift) { DBGrid1_KeyDown(keyCode, shift); });
}

frm_UPCTool_SelectRole::~frm_UPCTool_SelectRole()
{
    // The view lets go of the model before it is deleted, and the model goes before its data
    // source. Left to the parent's clean-up, DataRoles could be destroyed while the model still
    // refers to it.
    DBGrid1->setModel(nullptr);
    delete model_;
}

void frm_UPCTool_SelectRole::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    varto::FormCenterAndLoadOnce(this, loaded_, [this] {
        Form_Load();
        FormShowRefresh(this);
        // Keeps the pointer shape that was in force before, so that cmdEndProgram_Click can put it
        // back.
        pointer_ = varto::MousePointerSet(0);
    });
}

void frm_UPCTool_SelectRole::reject() {}

int frm_UPCTool_SelectRole::columnOf(const char *field) const
{
    return DataRoles->fieldIndex(QLatin1String(field));
}

void frm_UPCTool_SelectRole::Form_Load()
{
    varto::FormDataControlsBind(this, State().CommonDBPath, true);
    DataRoles->refresh();
    // FirstRoleEnsure runs only when the query gave no rows. True means it has made a role, which
    // the grid shows only after a second read.
    if (DataRoles->rowCount() == 0 && FirstRoleEnsure())
        DataRoles->refresh();
    // The columns of the grid, in their order, each headed by its field name.
    QHeaderView *header = DBGrid1->horizontalHeader();
    const char *const shown[] = {"ID", "System", "NAME", "Description", "OperationsExcluded"};
    for (int c = 0; c < DataRoles->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, true);
    int place = 0;
    for (const char *field : shown) {
        // `place` advances only for fields that exist, so a missing one leaves no gap: without
        // "System", "ID" goes to 0 and "NAME" to 1. moveSection works on visual positions, hence
        // visualIndex(c); the model's column numbers do not change, and columnOf stays valid after
        // the moves.
        const int c = columnOf(field);
        if (c < 0)
            continue;
        DBGrid1->setColumnHidden(c, false);
        header->moveSection(header->visualIndex(c), place++);
    }
    model_->setHeaderData(columnOf("NAME"), Qt::Horizontal, QStringLiteral("Name"));
    DBGrid1->setColumnWidth(columnOf("ID"), 50);
    DBGrid1->setColumnWidth(columnOf("System"), 80);
    DBGrid1->setColumnWidth(columnOf("NAME"), 150);
    DBGrid1->setColumnWidth(columnOf("Description"), 200);
    // "OperationsExcluded" is the last visible column and takes the remaining width, which is why
    // it gets none above.
    header->setStretchLastSection(true);
    // Selecting the first cell also fires the row-change handler, which brings DataRoles to row 0.
    if (DataRoles->rowCount() > 0)
        DBGrid1->setCurrentIndex(model_->index(0, columnOf("NAME")));
}

// Does nothing when the source is closed or has no edits, so it can be called before any step that
// leaves the row.
void frm_UPCTool_SelectRole::pendingSave()
{
    if (DataRoles->isOpen() && DataRoles->isModified())
        DataRoles->save();
}

// Insert and Delete act only without a modifier key. Both leave `keyCode` at 0, also when a
// deletion is refused; other keys keep their code.
void frm_UPCTool_SelectRole::DBGrid1_KeyDown(int &keyCode, int shift)
{
    if (!DataRoles->isOpen() || shift != 0)
        return;
    if (keyCode == platform::ui::key::Insert) {
        // Edits of the row being left are stored first, so that the new line is the only pending
        // one.
        pendingSave();
        const int row = DataRoles->addRow();
        // The new line stays pending until the operator leaves it.
        moving_ = true;
        // This fires the row-change handler, whose pendingSave could write the new line before
        // anything is typed. `moving_` makes it return early, and so DataRoles has to be moved by
        // hand on the next line.
        DBGrid1->setCurrentIndex(model_->index(row, columnOf("NAME")));
        DataRoles->setCurrentRow(row);
        moving_ = false;
        keyCode = 0;
    } else if (keyCode == platform::ui::key::Delete) {
        keyCode = 0;
        const int row = DBGrid1->currentIndex().row();
        if (row < 0 || row >= DataRoles->rowCount())
            return;
        const Variant id = DataRoles->value(row, QStringLiteral("ID"));
        // A line without an ID has no stored role that operators could hold, so it is removed
        // without the check.
        if (!id.isNull() && !id.isEmpty()) {
            const QString refusal = RoleDeleteRefusal(qint32(id.toInt()), rowText(DataRoles, row, "NAME"));
            if (!refusal.isEmpty()) {
                messageBox(refusal, Buttons::Ok, Icon::Exclamation);
                return;
            }
        }
        DataRoles->removeRow(row);
    }
}

void frm_UPCTool_SelectRole::cmdProceed_Click()
{
    // The grid's current cell decides; without one, the data source's own row is used.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : DataRoles->currentRow();
    if (row < 0 || row >= DataRoles->rowCount() || DataRoles->value(row, QStringLiteral("ID")).isNull() ||
        DataRoles->value(row, QStringLiteral("ID")).isEmpty()) {
        messageBox(text::EmptyRow);
        return;
    }
    // Edits made in the grid are stored before the permissions window opens, so discarding the
    // ticks there does not undo, say, a new role name.
    pendingSave();
    // currentRowListStore writes to the data source's current row, so that row must be the chosen
    // role before the window can save.
    DataRoles->setCurrentRow(row);
    RolesState &s = State();
    // These must be filled before the window below is constructed, because its constructor already
    // builds the list from them.
    s.SelectedRoleID = qint32(DataRoles->value(row, QStringLiteral("ID")).toInt());
    s.SelectedRoleOperationsExcluded = rowText(DataRoles, row, "OperationsExcluded");
    s.SelectedRoleName = rowText(DataRoles, row, "NAME");
    frm_SelectPermitions window([this](const QString &list) { currentRowListStore(list); }, this);
    window.lblUserRole->setText(s.SelectedRoleName);
    // Points at a window on the stack, so it is valid only during exec() and is cleared right
    // after.
    permissions_ = &window;
    window.exec();
    permissions_ = nullptr;
}

// Writes to the data source directly, so the checks of RolesGridModel::setData do not run here.
// The caller must pass a normalised list that has passed AdmittingRoleRemains, as
// cmdSaveList_Click does.
void frm_UPCTool_SelectRole::currentRowListStore(const QString &list)
{
    const int row = DataRoles->currentRow();
    DataRoles->setValue(row, QStringLiteral("OperationsExcluded"), list);
    DataRoles->save();
}

void frm_UPCTool_SelectRole::cmdEndProgram_Click()
{
    pendingSave();
    varto::MousePointerSet(pointer_);
    done(QDialog::Accepted);
}

// ---- frm_SelectPermitions ----

frm_SelectPermitions::frm_SelectPermitions(std::function<void(const QString &)> store, QWidget *parent)
    : QDialog(parent, kFixedWindow), store_(std::move(store))
{
    platform::ui::FormBuilder b(this, "frm_SelectPermitions", QStringLiteral("Επιλογή Διαδικασιών"), 9600, 8040);
    lblUserRole = b.add<QLabel>("lblUserRole", QString(), {120, 120, 9360, 480});
    List1 = b.add<QListWidget>("List1", QString(), {120, 720, 9360, 5040});
    lblActionHeader = b.add<QLabel>("lblActionHeader", text::NoOperation, {120, 5880, 9360, 315});
    lblDescription = b.add<QLabel>("lblDescription", text::NoOperation, {120, 6240, 9360, 600});
    cmdCheckAll = b.add<QPushButton>("cmdCheckAll", QStringLiteral("Επιλογή όλων"), {120, 7320, 2220, 495});
    cmdUncheckAll = b.add<QPushButton>("cmdUncheckAll", QStringLiteral("Καμμία επιλογή"), {2460, 7320, 2220, 495});
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Απόρριψη αλλαγών"), {4800, 7320, 2220, 495});
    cmdSaveList = b.add<QPushButton>("cmdSaveList", QStringLiteral("Αποθήκευση αλλαγών"), {7260, 7320, 2220, 495});
    QFont heading = lblUserRole->font();
    heading.setPointSizeF(14);
    heading.setBold(true);
    lblUserRole->setFont(heading);
    lblUserRole->setAlignment(Qt::AlignCenter);
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buttonColour(cmdCheckAll, "#ffffc0");
    buttonColour(cmdUncheckAll, "#ffffc0");
    buttonColour(cmdCancel, "#ffc0c0");
    buttonColour(cmdSaveList, "#c0ffc0");
    b.enterEsc(cmdUncheckAll, nullptr);
    setFixedSize(size());

    connectHandler(cmdCheckAll, &QPushButton::clicked, this, "cmdCheckAll_Click", [this] { ListCheckUncheck(true); });
    connectHandler(cmdUncheckAll, &QPushButton::clicked, this, "cmdUncheckAll_Click",
                   [this] { ListCheckUncheck(false); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    connectHandler(cmdSaveList, &QPushButton::clicked, this, "cmdSaveList_Click", [this] { cmdSaveList_Click(); });
    connectHandler(List1, &QListWidget::currentRowChanged, this, "List1_Click", [this] { List1_Click(); });
    // itemChanged reports ticks, which currentRowChanged does not. It also fires for check states
    // set by code, which is why the bulk changes raise `filling_`.
    connectHandler(List1, &QListWidget::itemChanged, this, "List1_Click", [this] { List1_Click(); });

    platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] {
        OperationsListFill();
        if (List1->count() > 0)
            List1->setCurrentRow(0);
        // Needed for an empty list, where no row change occurs: both tick buttons are then hidden
        // and the labels keep their "no operation" text.
        List1_Click();
    });
}

void frm_SelectPermitions::reject() {}

int frm_SelectPermitions::OperationsListFill()
{
    // Items belong to the list from construction, so each setData and setCheckState sends
    // itemChanged. Without the flag, every one of them would scan the list and look up an
    // operation's texts again.
    filling_ = true;
    List1->clear();
    const QList<OperationItem> items = OperationsListRead(State().SelectedRoleOperationsExcluded);
    for (const OperationItem &op : items) {
        auto *item = new QListWidgetItem(op.text, List1);
        // The id travels with the item because the labels and the save work from it; the text may
        // have its group name cut.
        item->setData(Qt::UserRole, op.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(op.ticked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    return int(items.size());
}

void frm_SelectPermitions::List1_Click()
{
    if (filling_)
        return;
    bool someTicked = false;
    bool someUnticked = false;
    for (int i = 0; i < List1->count(); ++i)
        (List1->item(i)->checkState() == Qt::Checked ? someTicked : someUnticked) = true;
    // Each button shows only when it has something to change: with two of three items ticked both
    // are visible, with all three ticked only cmdUncheckAll is.
    cmdCheckAll->setVisible(someUnticked);
    cmdUncheckAll->setVisible(someTicked);
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const qint32 id = item->data(Qt::UserRole).toInt();
    QFont f = lblActionHeader->font();
    // An operation the role may not use is shown struck out.
    f.setStrikeOut(item->checkState() != Qt::Checked);
    lblActionHeader->setFont(f);
    lblActionHeader->setText(OperationPath(id));
    lblDescription->setText(OperationDescription(id));
}

void frm_SelectPermitions::ListCheckUncheck(bool bCheck)
{
    const int previous = varto::MousePointerSet(11);
    filling_ = true;
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setCheckState(bCheck ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    // Called directly because setCurrentRow(0) sends no signal when row 0 was current already, and
    // the buttons and the strike-out would keep their old state.
    List1_Click();
    varto::MousePointerSet(previous);
}

void frm_SelectPermitions::cmdCancel_Click()
{
    // The ticks exist only in the list until they are saved, so closing is all that a discard
    // takes.
    if (messageBox(text::DiscardQuestion, Buttons::YesNo, Icon::Question, text::DiscardTitle, 2) == Answer::Yes)
        done(QDialog::Rejected);
}

void frm_SelectPermitions::cmdSaveList_Click()
{
    QList<OperationItem> items;
    for (int i = 0; i < List1->count(); ++i) {
        // `text` stays empty, since the stored list is built from ids and ticks alone. With 12
        // ticked and 7 and 24 unticked, in that order, the result is "7,24"; with everything
        // ticked it is " ".
        OperationItem op;
        op.id = List1->item(i)->data(Qt::UserRole).toInt();
        op.ticked = List1->item(i)->checkState() == Qt::Checked;
        items.append(op);
    }
    const QString list = ExcludedListBuild(items);
    RoleChange change;
    change.id = State().SelectedRoleID;
    change.operationsExcluded = list;
    // Checked before the question, so the operator is not asked to confirm a change that would be
    // refused. After a refusal or a No the window stays open with its ticks.
    if (!AdmittingRoleRemains(change)) {
        messageBox(text::LastAdminRole, Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (messageBox(text::SaveQuestion.arg(lblUserRole->text()), Buttons::YesNo, Icon::Question,
                   text::SaveQuestionTitle, 2) != Answer::Yes)
        return;
    // Passes on `store_`, which ends in currentRowListStore of the roles window. If the save
    // throws, neither the message nor the close below is reached.
    RoleOperationsSave(State().SelectedRoleID, list, store_);
    messageBox(text::Saved);
    done(QDialog::Accepted);
}

// ---- the program ----

int RolesMain(LoginDelay delay)
{
    // Must come first: the login check already needs the database paths that this puts into the
    // state.
    RolesPathsFind();
    bool exitPressed = false;
    {
        // The block destroys the login window, with its fields and any waiting timer, before the
        // roles window opens; `exitPressed` is copied out for that reason.
        frm_Password login(std::move(delay));
        login.exec();
        exitPressed = login.exitPressed();
    }
    if (exitPressed)
        return 0;
    if (!State().LoginAccepted) {
        messageBox(text::RoleRefused);
        return 0;
    }
    frm_UPCTool_SelectRole window;
    window.exec();
    return 0;
}

}  // namespace roles
