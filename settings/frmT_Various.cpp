/*
 * Builds a dialog of three grids over three data sources and stores the edits made in them.
 * Holiday edits wait in their data source until the row is left, the function is changed or the
 * window closes, when holidaysSave() writes them. The operators and settings sources are
 * read-only: a typed cell goes through a proxy model to a handler that stores it, and the list is
 * then read again. The constructor wires everything before any data exists, so the first refresh
 * in Form_Load() already sets up the columns. ownRowOnly_ narrows the operators part and, once
 * set, stays set for the life of the window.
 */
#include "settings/frmT_Various.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "settings/various_operators.h"
#include "settings/various_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// These sizes are in twips, as are the rectangles given to the form builder, and must be converted
// to pixels before Qt geometry uses them.
constexpr int kMinWidth = 11640;
constexpr int kMinHeight = 8790;
constexpr int kStripHeight = 560;
constexpr int kUsersButtonsHeight = 960;

// A grid over a data source whose edits the window stores itself: the cells of the editable
// columns open an editor, and what is typed goes to `commit` instead of the data source's buffer.
// A masked column shows the mask in place of every value.
class WindowEditedCells : public QIdentityProxyModel {
public:
    using Commit = std::function<void(int row, int column, const QString &text)>;
    WindowEditedCells(QObject *parent, Commit commit) : QIdentityProxyModel(parent), commit_(std::move(commit)) {}

    // Column numbers of the source model, which the proxy keeps unchanged. They depend on the
    // query, so the window fills them in when its data source is reset, and until then no cell can
    // be edited.
    QList<int> editable;
    int masked = -1;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The edit role is masked as well as the display role, so an editor or any other reader of
        // this model gets the mask. Code that needs the real value has to ask the data source
        // directly, as usersRowChange() does. The default of -1 matches no valid column.
        if (index.column() == masked && (role == Qt::DisplayRole || role == Qt::EditRole))
            return QString::fromUtf8(kCodeMask);
        return QIdentityProxyModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The source model's own editable flag is removed first, so the list above alone decides
        // which cells open an editor.
        Qt::ItemFlags f = QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
        if (index.isValid() && editable.contains(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !editable.contains(index.column()))
            return false;
        // The source model is left untouched, and true only means that the text was handed over.
        // The new value shows once the handler has stored it and refreshed the data source.
        commit_(index.row(), index.column(), value.toString());
        return true;
    }

private:
    Commit commit_;
};

// Cells edited as plain text; a column may instead open something of the window's (the roles
// list) and a text cell may be limited in length.
class TextCells : public QStyledItemDelegate {
public:
    using Opener = std::function<void()>;
    TextCells(QObject *parent, int openerColumn = -1, Opener opener = {}, int maxLength = 0)
        : QStyledItemDelegate(parent), openerColumn_(openerColumn), opener_(std::move(opener)), maxLength_(maxLength)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // An opener column never gets an editor: returning null makes the view drop the edit, and
        // the opener runs from the event loop after the view has finished handling the key or
        // click. With the default of -1 every column is plain text.
        if (index.column() == openerColumn_) {
            QTimer::singleShot(0, parent, opener_);
            return nullptr;
        }
        auto *e = new QLineEdit(parent);
        // A limit of 0 means that the editor keeps Qt's own default length.
        if (maxLength_ > 0)
            e->setMaxLength(maxLength_);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The editor starts with the text the cell shows, so the user edits what he sees, whatever
        // the edit role holds.
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The model decides where the text goes: the holidays model receives it directly, while
        // WindowEditedCells passes it to the window's handler.
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

private:
    int openerColumn_;
    Opener opener_;
    int maxLength_;
};

QTableView *gridIn(FormBuilder &b, const char *name, QWidget *frame)
{
    auto *g = b.add<QTableView>(name, QString(), {120, 300, 2000, 2000}, frame);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The data source follows the grid's current row and the grid follows the data source.
void followRows(QWidget *form, QTableView *grid, DataSource *src)
{
    // The grid must already have its model here. Setting a model gives the view a new selection
    // model, and a connection made to the earlier one would no longer hear the grid.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, form,
                     [form, src](const QModelIndex &current) {
                         // Both directions compare the rows first, which stops the grid and the
                         // data source from answering each other without end.
                         if (current.isValid() && current.row() != src->currentRow())
                             runHandler(form, "DBGrid_RowColChange", [&] { src->setCurrentRow(current.row()); });
                     });
    QObject::connect(src, &DataSource::repositioned, grid, [grid, src] {
        if (src->currentRow() >= 0 && grid->currentIndex().row() != src->currentRow()) {
            // With the selection model silent, a move that began in the data source does not come
            // back as a grid move. The other listeners to currentRowChanged, such as the holiday
            // save, do not hear it either.
            const QSignalBlocker quiet(grid->selectionModel());
            // The column is kept, so the cursor moves straight up or down. A grid without a
            // current cell reports column -1, which becomes 0.
            grid->setCurrentIndex(grid->model()->index(src->currentRow(), std::max(grid->currentIndex().column(), 0)));
        }
    });
}

void showMessage(long number, const QList<Variant> &params = {}, Icon icon = Icon::Exclamation)
{
    messageBox(GetMessage(number, params), Buttons::Ok, icon);
}

}  // namespace

frmT_Various::frmT_Various(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmT_Various", QStringLiteral("Διάφορες παράμετροι και αρχεία"), kMinWidth, kMinHeight);
    setMinimumSize(twipsToPixelsX(kMinWidth, this), twipsToPixelsY(kMinHeight, this));

    const auto source = [this](const char *name, bool readOnly) {
        auto *s = new DataSource(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setReadOnly(readOnly);
        return s;
    };
    // Only the holidays are written through their data source. The other two are read-only because
    // their edits are stored by functions of their own.
    dt_Holidays = source("dt_Holidays", false);
    dt_Users = source("dt_Users", true);
    dt_System = source("dt_System", true);

    // Holidays.
    fraHolidays = b.add<QGroupBox>("fraHolidays", QStringLiteral("Αργίες"), {60, 60, 11520, 7600});
    grdHolidays = gridIn(b, "grdHolidays", fraHolidays);
    grdHolidays->setModel(new DataTableModel(dt_Holidays, grdHolidays));
    grdHolidays->setItemDelegate(new TextCells(grdHolidays));
    followRows(this, grdHolidays, dt_Holidays);

    // Operators.
    fraUsers = b.add<QGroupBox>("fraUsers", QStringLiteral("Χειριστές"), {60, 60, 11520, 7600});
    grdUsers = gridIn(b, "grdUsers", fraUsers);
    cmdNewUser = b.add<QPushButton>("cmdNewUser", QStringLiteral("Νέος Χειριστής"), {120, 6600, 1900, 400}, fraUsers);
    cmdUserDelete = b.add<QPushButton>("cmdUserDelete", QStringLiteral("Διαγραφή Χειριστή"), {2100, 6600, 1900, 400}, fraUsers);
    cmdChangePass = b.add<QPushButton>("cmdChangePass", QStringLiteral("Αλλαγή κωδικού"), {4080, 6600, 1900, 400}, fraUsers);
    cmdChangeName = b.add<QPushButton>("cmdChangeName", QStringLiteral("Αλλαγή Ονόματος"), {6060, 6600, 1900, 400}, fraUsers);
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Αίτηση κωδικού κατά την έναρξη του προγράμματος"),
                              {120, 7100, 6000, 300}, fraUsers);
    ListRoles = b.add<QListWidget>("ListRoles", QString(), {0, 0, 2000, 2000}, fraUsers);
    ListRoles->hide();
    // The column is ignored because a text editor opens only for the operator's name. The role
    // column is editable too, but its delegate opens the roles list and never calls setData().
    auto *users = new WindowEditedCells(grdUsers, [this](int row, int, const QString &text) {
        // Stored once the editor has gone: the list is read again after the store.
        QTimer::singleShot(0, this, [this, row, text] {
            runHandler(this, "grdUsers_AfterColEdit", [&] { grdUsers_AfterColEdit(row, text); });
        });
    });
    users->setSourceModel(new DataTableModel(dt_Users, grdUsers));
    grdUsers->setModel(users);
    // A first delegate without the roles list. usersColumns() replaces it when the query has been
    // read and the number of the role column is known.
    grdUsers->setItemDelegate(new TextCells(grdUsers, -1, {}, kOperatorNameMaxLength));
    followRows(this, grdUsers, dt_Users);

    // Settings.
    fraSystem = b.add<QGroupBox>("fraSystem", QStringLiteral("Μεταβλητές"), {60, 60, 11520, 7600});
    grdSystem = gridIn(b, "grdSystem", fraSystem);
    auto *system = new WindowEditedCells(grdSystem, [this](int row, int, const QString &text) {
        // Deferred like the operator's name, because the handler refreshes dt_System and so resets
        // the model the closing editor still belongs to.
        QTimer::singleShot(0, this, [this, row, text] {
            runHandler(this, "grdSystem_AfterColEdit", [&] { grdSystem_AfterColEdit(row, text); });
        });
    });
    system->setSourceModel(new DataTableModel(dt_System, grdSystem));
    grdSystem->setModel(system);
    grdSystem->setItemDelegate(new TextCells(grdSystem));
    followRows(this, grdSystem, dt_System);

    // The tool strip.
    lblFunctions = b.add<QLabel>("lblFunctions", QStringLiteral("Επιλογή λειτουργίας"), {120, 8290, 1900, 300});
    cmbFunctions = b.add<QComboBox>("cmbFunctions", QString(), {2080, 8250, 2200, 330});
    cmbFunctions->addItems({QStringLiteral("Αργίες"), QStringLiteral("Χειριστές"), QStringLiteral("Μεταβλητές")});
    // Adding items to an empty combo box selects the first one. Going back to -1 makes the later
    // choice of index 0 in Form_Load() a real change, without which the signal would not fire and
    // no frame would be shown.
    cmbFunctions->setCurrentIndex(-1);
    lblPrinters = b.add<QLabel>("lblPrinters", QStringLiteral("Επιλογή εκτυπωτή"), {4450, 8290, 1800, 300});
    cmbPrinters = b.add<QComboBox>("cmbPrinters", QString(), {6300, 8250, 3600, 330});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {10200, 8220, 1300, 400});
    b.enterEsc(nullptr, cmdEnd);

    fraHolidays->hide();
    fraUsers->hide();
    fraSystem->hide();

    // Handlers.
    connectHandler(cmbFunctions, &QComboBox::currentIndexChanged, this, "cmbFunctions_Click", [this] { cmbFunctions_Click(); });
    // The activated signal comes only from the user's choice, not from a selection made in code,
    // so printersFill() calls the handler itself. The function chooser listens to
    // currentIndexChanged instead and reacts to both.
    connectHandler(cmbPrinters, &QComboBox::activated, this, "cmbPrinters_Click", [this] { cmbPrinters_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { close(); });
    connectHandler(cmdNewUser, &QPushButton::clicked, this, "cmdNewUser_Click", [this] { cmdNewUser_Click(); });
    connectHandler(cmdUserDelete, &QPushButton::clicked, this, "cmdUserDelete_Click", [this] { cmdUserDelete_Click(); });
    connectHandler(cmdChangePass, &QPushButton::clicked, this, "cmdChangePass_Click", [this] { cmdChangePass_Click(); });
    connectHandler(cmdChangeName, &QPushButton::clicked, this, "cmdChangeName_Click", [this] { cmdChangeName_Click(); });
    connectHandler(Check1, &QCheckBox::toggled, this, "Check1_Click", [this] { Check1_Click(); });
    // Where a single click also activates an item, both signals arrive for one choice. The first
    // hides the list, and ListRoles_Click() ignores the second because the list is no longer
    // visible.
    connectHandler(ListRoles, &QListWidget::itemActivated, this, "ListRoles_Click", [this] { ListRoles_Click(); });
    connectHandler(ListRoles, &QListWidget::itemClicked, this, "ListRoles_Click", [this] { ListRoles_Click(); });
    // Escape puts the list away without changing the role and returns the focus to the grid.
    onKeyDown(ListRoles, [this](int &keyCode, int) {
        if (keyCode == key::Escape) {
            keyCode = 0;
            ListRoles->hide();
            grdUsers->setFocus();
        }
    });
    onLostFocus(ListRoles, [this] { ListRoles->hide(); });
    connectHandler(dt_Users, &DataSource::repositioned, this, "dt_Users_Reposition", [this] { usersRowChange(); });
    // The column setup is repeated at each reset because widths, hidden columns and field numbers
    // belong to the query just read.
    connectHandler(dt_Users, &DataSource::reset, this, "dt_Users_Reset", [this] {
        usersColumns();
        usersRowChange();
    });
    connectHandler(dt_System, &DataSource::reset, this, "dt_System_Reset", [this] {
        GridColumnsShow(grdSystem, dt_System, {QStringLiteral("COMMENTS"), QStringLiteral("LINE_VALUE")},
                    {QStringLiteral("Περιγραφή"), QStringLiteral("Τιμή")});
        // The number of the value column is looked up by name, so it stays right when another
        // query with the same fields is put into dt_System.
        static_cast<WindowEditedCells *>(grdSystem->model())->editable = {dt_System->fieldIndex(QStringLiteral("LINE_VALUE"))};
        grdSystem->setColumnWidth(dt_System->fieldIndex(QStringLiteral("COMMENTS")), twipsToPixelsX(7000, this));
    });
    connectHandler(dt_Holidays, &DataSource::reset, this, "dt_Holidays_Reset", [this] {
        GridColumnsShow(grdHolidays, dt_Holidays,
                    {QStringLiteral("HoFROM"), QStringLiteral("HoTO"), QStringLiteral("HoReason")},
                    {QStringLiteral("Από"), QStringLiteral("Μέχρι"), QStringLiteral("Περιγραφή")});
    });
    connect(dt_Holidays, &DataSource::valueChanged, this, [this](int row, int column) {
        runHandler(this, "grdHolidays_AfterColEdit", [&] { grdHolidays_AfterColEdit(row, column); });
    });
    // The row edited is stored when the grid leaves it.
    connect(grdHolidays->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // A move within the same row stores nothing, and neither does the first selection,
                // which has no valid previous row.
                if (current.row() != previous.row() && previous.isValid())
                    holidaysSave();
            });
    onKeyDown(grdHolidays, [this](int &keyCode, int) {
        const int row = dt_Holidays->currentRow();
        // Insert adds a row from anywhere, and Down does so only on the last one: with three rows,
        // Down on row 2 adds row 3. In an empty list a current row of -1 equals 0 - 1, so Down
        // starts the first row.
        if (keyCode == key::Insert || (keyCode == key::Down && row == dt_Holidays->rowCount() - 1)) {
            keyCode = 0;
            // The pending row has to be stored before another is added. If that fails, no row is
            // added and the cursor stays on the entry to be corrected.
            if (!holidaysSave())
                return;
            const int added = dt_Holidays->addRow();
            dt_Holidays->setCurrentRow(added);
            // The row is already current through followRows(); this puts the cursor on its first
            // date cell, ready for typing.
            grdHolidays->setCurrentIndex(grdHolidays->model()->index(added, dt_Holidays->fieldIndex(QStringLiteral("HoFROM"))));
        } else if (keyCode == key::Delete && row >= 0) {
            keyCode = 0;
            dt_Holidays->removeRow(row);
        }
    });
    onKeyDown(grdUsers, [this](int &keyCode, int) {
        if (keyCode == key::Delete) {
            keyCode = 0;
            // The key takes the same path as the button, and it still works while the button is
            // disabled. For that reason the permission is tested inside the handler.
            cmdUserDelete_Click();
        } else if (keyCode == key::F1 + 3 && grdUsers->currentIndex().column() == dt_Users->fieldIndex(QStringLiteral("Name"))) {
            keyCode = 0;  // F4 opens the role cell's list, as a drop-down does
            RoleButton_Click();
        }
    });
}

frmT_Various::~frmT_Various() = default;

QDialog *VariousFormCreate(QWidget *parent)
{
    return new frmT_Various(parent);
}

void frmT_Various::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This does nothing when the opener has already called load() before showing the window, so a
    // query or function chosen in between is kept.
    load();
    arrange();
}

void frmT_Various::load()
{
    if (loaded_)
        return;
    // Set before the load runs, so that an event during the load cannot start it again. A load
    // that fails is not repeated at the next show.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmT_Various::Form_Load()
{
    const WorkingState &s = State();
    FormPositionKeep(this, false);
    // This comes before the calls below, which give the operators and settings the common database
    // instead. In the opposite order their paths could be overwritten by the branch database.
    FormDataControlsBind(this, s.BranchDBPath, true);
    dt_Users->setDatabaseName(s.CommonDBPath);
    const BoundSql all = OperatorsListSql(false);
    dt_Users->setRecordSource(all.sql);
    dt_Users->setParameters(all.params);
    dt_Users->refresh();
    dt_System->setDatabaseName(s.CommonDBPath);
    dt_System->setRecordSource(SettingsListSql());
    dt_System->refresh();
    dt_Holidays->setRecordSource(QStringLiteral("AS_Holidays"));
    dt_Holidays->refresh();

    cmbFunctions->setCurrentIndex(Holidays);  // runs the function choice

    // The stored setting is ignored when there are no operators, since there would be no code to
    // ask for.
    if (SettingGet(QStringLiteral("AskCode")).toBool() && dt_Users->rowCount() > 0)
        Check1->setChecked(true);  // runs its click, as ticking it does

    AdministratorGuarantee();
    // The operators are read a second time, after the call above, and the cursor returns to the
    // USER_ID that was current.
    usersRefresh(currentUserId());

    printersFill();

    ListRoles->clear();
    ListRoles->addItems(RolesListItems());
    MousePointerSet(kPointerDefault);
}

void frmT_Various::printersFill()
{
    QString stored = NullToDefault(TerminalField(QStringLiteral("PrinterGeneral"))).toString();
    short found = 0;
    {
        const QSignalBlocker quiet(cmbPrinters);
        cmbPrinters->clear();
        // A result of 0 means there is nothing to choose from, and 1 needs nothing more than the
        // choice itself. With other results the chosen printer is also offered as the receipt
        // printer's fallback below.
        found = PrintersFillCombo(stored, cmbPrinters);
    }
    if (found == 0) {
        // A computer without printers prints to files: the window still opens.
        cmbPrinters->setEnabled(false);
        showMessage(111, {}, Icon::Critical);
        return;
    }
    cmbPrinters_Click();
    if (found != 1)
        ReceiptPrinterFallback(cmbPrinters->currentText());
}

void frmT_Various::cmbPrinters_Click()
{
    // An index of -1 means that nothing is selected, and the stored printer is then left alone.
    if (cmbPrinters->currentIndex() >= 0)
        GeneralPrinterChoose(cmbPrinters->currentText());
}

// ---------------------------------------------------------------------------------------------
// Functions and layout

void frmT_Various::cmbFunctions_Click()
{
    // The holiday being edited is stored before its frame can disappear. If that fails, the frame
    // on view stays in place.
    if (!holidaysSave())
        return;
    ListRoles->hide();
    // All frames are hidden before the permission is tested, so a refused function leaves the area
    // empty instead of showing the previous frame.
    fraHolidays->hide();
    fraUsers->hide();
    fraSystem->hide();
    switch (cmbFunctions->currentIndex()) {
    case Holidays:
        if (OperationAllowed(kOpHolidays, true))
            fraHolidays->show();
        break;
    case Operators:
        if (!OperationAllowed(kOpOperators, false)) {
            // Everyone may change his own name and code: the list shrinks to the own row.
            ownRowOnly_ = true;
            usersRefresh(currentUserId());
            cmdNewUser->setEnabled(false);
            cmdUserDelete->setEnabled(false);
        }
        fraUsers->show();
        break;
    case Settings:
        if (OperationAllowed(kOpSettings, true)) {
            SettingsCopyWrite(*dt_System);
            fraSystem->show();
        }
        break;
    default: break;
    }
    arrange();
}

void frmT_Various::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrange();
}

void frmT_Various::arrange()
{
    const int w = width(), h = height();
    const int strip = twipsToPixelsY(kStripHeight, this);
    const int margin = twipsToPixelsX(60, this);
    // At 15 twips a pixel the margin is 4 and the strip 37. A window of 1000 by 700 then gives a
    // frame of 992 by 655, and an inner area of 984 by 631 starting at 4, 20 within it.
    const QRect frame(margin, margin, w - 2 * margin, h - strip - 2 * margin);
    for (QGroupBox *f : {fraHolidays, fraUsers, fraSystem})
        f->setGeometry(frame);  // geometry only: a frame the choice hid stays hidden
    const int top = twipsToPixelsY(300, this);
    const QRect inner(margin, top, frame.width() - 2 * margin, frame.height() - top - margin);
    grdHolidays->setGeometry(inner);
    grdSystem->setGeometry(inner);
    const int buttons = twipsToPixelsY(kUsersButtonsHeight, this);
    // The operators grid gives up the lower part of the inner area to its buttons. In the same
    // example these take 64 pixels, so the grid is 567 high and the first button row begins at
    // 591, just below it.
    grdUsers->setGeometry(inner.adjusted(0, 0, 0, -buttons));
    const int row1 = inner.bottom() - buttons + twipsToPixelsY(80, this);
    int x = inner.left();
    for (QPushButton *p : {cmdNewUser, cmdUserDelete, cmdChangePass, cmdChangeName}) {
        // The buttons are placed one after another by their real widths, so a wider button pushes
        // the following ones to the right instead of covering them.
        p->move(x, row1);
        x += p->width() + margin;
    }
    Check1->move(inner.left(), row1 + cmdNewUser->height() + margin);
    // The controls are centred vertically in the strip. Only the end button follows the right
    // edge; the others keep the horizontal place they were built with.
    const int stripTop = h - strip + (strip - cmbFunctions->height()) / 2;
    lblFunctions->move(lblFunctions->x(), stripTop + 2);
    cmbFunctions->move(cmbFunctions->x(), stripTop);
    lblPrinters->move(lblPrinters->x(), stripTop + 2);
    cmbPrinters->move(cmbPrinters->x(), stripTop);
    cmdEnd->move(w - cmdEnd->width() - margin, h - strip + (strip - cmdEnd->height()) / 2);
}

// ---------------------------------------------------------------------------------------------
// Operators

qint32 frmT_Various::currentUserId() const
{
    const int r = dt_Users->currentRow();
    // The value 0 stands for no current operator, and callers rely on it.
    return r < 0 ? 0 : qint32(dt_Users->value(r, QStringLiteral("USER_ID")).toInt());
}

void frmT_Various::usersRefresh(qint32 currentUserId)
{
    const BoundSql q = OperatorsListSql(ownRowOnly_);
    dt_Users->setRecordSource(q.sql);
    dt_Users->setParameters(q.params);
    dt_Users->refresh();
    // Rows are fetched to the end before the search, so an operator far down the list is found
    // too. When the id matches none, as with 0, the current row stays where the refresh left it.
    dt_Users->fetchAll();
    for (int r = 0; r < dt_Users->rowCount(); ++r)
        if (qint32(dt_Users->value(r, QStringLiteral("USER_ID")).toInt()) == currentUserId) {
            dt_Users->setCurrentRow(r);
            break;
        }
}

void frmT_Various::usersColumns()
{
    GridColumnsShow(grdUsers, dt_Users,
                {QStringLiteral("USER_CODE"), QStringLiteral("USER_NAME"), QStringLiteral("Name"), QStringLiteral("USER_ID")},
                {QStringLiteral("Κωδικός χειριστή"), QStringLiteral("Όνομα χειριστή"), QStringLiteral("Ρόλος"),
                 QStringLiteral("USER_ID")});
    const int role = dt_Users->fieldIndex(QStringLiteral("Name"));
    grdUsers->setColumnHidden(dt_Users->fieldIndex(QStringLiteral("USER_ID")), true);
    grdUsers->setColumnHidden(role, ownRowOnly_);
    grdUsers->setColumnWidth(dt_Users->fieldIndex(QStringLiteral("USER_CODE")), twipsToPixelsX(2000, this));
    grdUsers->setColumnWidth(dt_Users->fieldIndex(QStringLiteral("USER_NAME")), twipsToPixelsX(4200, this));
    auto *cells = static_cast<WindowEditedCells *>(grdUsers->model());
    cells->masked = dt_Users->fieldIndex(QStringLiteral("USER_CODE"));
    cells->editable = {dt_Users->fieldIndex(QStringLiteral("USER_NAME"))};
    if (!ownRowOnly_)
        cells->editable.append(role);
    // The delegate is made here because it needs the role's column number, which is known only
    // when the query is open. The role column stays in the editable list above, since otherwise a
    // double click would not reach createEditor() and the roles list would not open.
    grdUsers->setItemDelegate(new TextCells(grdUsers, role, [this] {
        runHandler(this, "RoleButton_Click", [this] { RoleButton_Click(); });
    }, kOperatorNameMaxLength));
}

void frmT_Various::usersRowChange()
{
    const int r = dt_Users->currentRow();
    // The code is read from the data source, where it is not masked. An operator can change only
    // his own code and name through the buttons, even when he manages all the others.
    const bool own = r >= 0 && NullToDefault(dt_Users->value(r, QStringLiteral("USER_CODE"))).toString() == State().CurrentUserCode;
    cmdChangePass->setEnabled(own);
    cmdChangeName->setEnabled(own);
}

void frmT_Various::cmdNewUser_Click()
{
    const QString code = passwordBox(GetMessage(241), GetMessage(242));
    // The result is the number of the message to show, and 0 means that the code is accepted. The
    // id passed is 0 because the operator does not exist yet.
    if (const long refusal = AccessCodeRefusal(code, 0)) {
        showMessage(refusal);
        return;
    }
    // The new operator's id goes straight to the refresh, so the cursor lands on his row.
    usersRefresh(OperatorAdd(code));
    showMessage(240, {}, Icon::Information);
}

void frmT_Various::cmdUserDelete_Click()
{
    if (ownRowOnly_ || !OperationAllowed(kOpOperators, true))
        return;
    const qint32 id = currentUserId();
    if (id == 0)
        return;
    QString name;
    // The call also fills in the name, which both the refusal and the question below put into
    // their text.
    if (const long refusal = OperatorDeleteRefusal(id, name)) {
        showMessage(refusal, {Variant(name)});
        return;
    }
    if (messageBox(GetMessage(239, {Variant(name)}), Buttons::YesNo, Icon::Question, GetMessage(238),
                   2) != Answer::Yes)
        return;
    OperatorDelete(id);
    usersRefresh(0);
    // Without operators the start-up code request is switched off. A ticked box does this through
    // its own handler; an unticked one would send no signal, so the setting is stored directly.
    if (dt_Users->rowCount() == 0) {
        if (Check1->isChecked())
            Check1->setChecked(false);  // stores false
        else
            AskCodeStore(false, 0);
    }
}

void frmT_Various::cmdChangePass_Click()
{
    const qint32 id = currentUserId();
    const QString code = passwordBox(GetMessage(241), GetMessage(242));
    if (const long refusal = AccessCodeRefusal(code, id)) {
        showMessage(refusal);
        return;
    }
    // When the change is not made, the list is read again and the window stays open without the
    // success message. After a successful change the window closes.
    if (!OperatorCodeChange(id, code)) {
        usersRefresh(id);
        return;
    }
    showMessage(237, {}, Icon::Information);
    close();
}

void frmT_Various::cmdChangeName_Click()
{
    const qint32 id = currentUserId();
    const QString now = NullToDefault(dt_Users->value(dt_Users->currentRow(), QStringLiteral("USER_NAME"))).toString().trimmed();
    bool accepted = false;
    QString typed = inputBox(GetMessage(246), GetMessage(242), now, &accepted);
    // Cancelling counts as an empty name, so OperatorNameRefusal() decides what the user is told.
    if (!accepted)
        typed.clear();
    if (const long refusal = OperatorNameRefusal(typed)) {
        showMessage(refusal);
        return;
    }
    OperatorNameStore(id, typed);
    usersRefresh(id);
}

void frmT_Various::grdUsers_AfterColEdit(int row, const QString &text)
{
    // The handler runs after the editor has closed, and the list may have been read again by then,
    // so the row is checked first.
    if (row < 0 || row >= dt_Users->rowCount())
        return;
    const qint32 id = qint32(dt_Users->value(row, QStringLiteral("USER_ID")).toInt());
    OperatorNameCellStore(id, text);
    usersRefresh(id);
}

void frmT_Various::Check1_Click()
{
    const int rows = dt_Users->rowCount();
    AskCodeStore(Check1->isChecked(), rows);
    if (Check1->isChecked() && rows == 0) {
        // A tick with no operators is taken back silently. With its signal active, the box would
        // run this handler a second time.
        const QSignalBlocker quiet(Check1);
        Check1->setChecked(false);
    }
}

void frmT_Various::RoleButton_Click()
{
    if (ownRowOnly_ || dt_Users->currentRow() < 0)
        return;
    const int column = dt_Users->fieldIndex(QStringLiteral("Name"));
    const int row = dt_Users->currentRow();
    // The choice made last time is cleared, so the list opens with no role marked.
    ListRoles->clearSelection();
    ListRoles->setCurrentRow(-1);
    const QRect cell = grdUsers->visualRect(grdUsers->model()->index(row, column));
    // visualRect() answers in the coordinates of the grid's viewport, while the list is a child of
    // the frame. Without the mapping it would open away from the cell.
    const QPoint at = grdUsers->viewport()->mapTo(fraUsers, cell.topLeft());
    const int height = grdUsers->geometry().bottom() - at.y();
    // The list reaches down to the grid's bottom edge but is at least three cells high. With the
    // bottom at 586, a cell at 200 gives 386; a cell at 560 with a height of 30 gives 90 instead
    // of 26.
    ListRoles->setGeometry(at.x(), at.y(), cell.width(), std::max(height, cell.height() * 3));
    ListRoles->show();
    ListRoles->raise();
    // The list needs the focus for Escape to reach it and for the lost-focus handler to hide it
    // when the user goes elsewhere.
    ListRoles->setFocus();
}

void frmT_Various::ListRoles_Click()
{
    QListWidgetItem *item = ListRoles->currentItem();
    if (!item || !ListRoles->isVisible())
        return;
    // The id is taken before the refresh, which may move the current row, and is then used to
    // return to the same operator.
    const qint32 id = currentUserId();
    ListRoles->hide();
    OperatorRoleSet(id, item->text());
    usersRefresh(id);
    grdUsers->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Holidays and settings

void frmT_Various::grdHolidays_AfterColEdit(int row, int column)
{
    if (column != dt_Holidays->fieldIndex(QStringLiteral("HoFROM")) && column != dt_Holidays->fieldIndex(QStringLiteral("HoTO")))
        return;
    const QString text = NullToDefault(dt_Holidays->value(row, column)).toString();
    // A date that fails the check is emptied, not put back to its earlier value. The description
    // column is not checked.
    if (!HolidayDayMonthValid(text))
        dt_Holidays->setValue(row, column, Variant(QString()));
}

bool frmT_Various::holidaysSave()
{
    // Nothing to store counts as success, so callers can go on when the holidays were never opened
    // or changed.
    if (!dt_Holidays->isOpen() || !dt_Holidays->isModified())
        return true;
    bool saved = false;
    runHandler(this, "dt_Holidays_Error", [&] {
        dt_Holidays->save();
        // This is reached only when save() returns normally. If it throws, the flag stays false
        // and the caller learns that the row is still pending.
        saved = true;
    });
    return saved;
}

void frmT_Various::grdSystem_AfterColEdit(int row, const QString &text)
{
    if (row < 0 || row >= dt_System->rowCount())
        return;
    const qint64 lineNo = dt_System->value(row, QStringLiteral("LINE_NO")).toInt();
    const QString refusal = SettingValueStore(lineNo, text);
    // An empty text means that the value was accepted; otherwise it is the reason to show.
    if (!refusal.isEmpty())
        messageBox(refusal, Buttons::Ok, Icon::Exclamation);
    // The list shows what is stored: the new value, or the old one back.
    dt_System->refresh();
    dt_System->fetchAll();
    // The cursor returns to the edited line. If the list has become shorter, it goes to the last
    // one: row 4 in a list of three becomes row 2.
    dt_System->setCurrentRow(std::min(row, dt_System->rowCount() - 1));
}

void frmT_Various::done(int result)
{
    // Closing the window does not move the grid to another row, so the last holiday edited has to
    // be stored here. The end button and Escape both arrive at this method through the dialog's
    // reject.
    holidaysSave();
    FormPositionKeep(this, true);
    QDialog::done(result);
}

}  // namespace varto
