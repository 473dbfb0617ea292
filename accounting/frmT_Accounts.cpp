/*
 * Maintains the chart of accounts: a read-only grid over ACCPLAN and an edit panel that takes the
 * place of the browse buttons while an account is added or corrected. Data1 only reads; changes go
 * through AccountAdd(), AccountUpdate() and AccountDelete(), after which reread() fetches the list
 * again and gridTo() settles on a row. The grid's selection drives Data1's current row, and from
 * it AccountButtonsByUse() decides whether the account may be edited or deleted. mode_ tells a
 * save which kind it is, and rowCheck_ is switched off around rereads so that passing row changes
 * do not each run that check.
 */
#include "accounting/frmT_Accounts.h"

#include "accounting/chart_of_accounts.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// Paired by position with kGridCaptions: a field added, removed or moved here needs the same
// change there.
const QStringList kGridFields = {QStringLiteral("KVDIKOS"), QStringLiteral("ANALYSH"), QStringLiteral("SXOLIA"),
                                 QStringLiteral("myDataCategory"), QStringLiteral("myDataCode")};
const QStringList kGridCaptions = {QStringLiteral("Κωδικός"), QStringLiteral("Ανάλυση"), QStringLiteral("Σχόλια"),
                                   QStringLiteral("MyData Κατηγορία"), QStringLiteral("MyData Κωδικός")};

void tell(const QString &text)
{
    messageBox(text, Buttons::Ok, Icon::Exclamation);
}

}  // namespace

frmT_Accounts::frmT_Accounts(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmT_Accounts", QStringLiteral("Διαμόρφωση λογιστικού σχεδίου"), 11000, 7000);
    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setReadOnly(true);
    // The order by code decides where a new or recoded account lands, which is why reread() looks
    // it up by code instead of assuming a row.
    Data1->setRecordSource(QStringLiteral("SELECT * FROM ACCPLAN ORDER BY KVDIKOS"));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    mnuPrint = menuBar->addMenu(QStringLiteral("Εκτυπώσεις"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrintAccount = mnuPrint->addAction(QStringLiteral("Εκτύπωση Λογαριασμών"));
    mnuPrintAccount->setObjectName(QStringLiteral("mnuPrintAccount"));

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 120, 10760, 3900});
    DBGrid1->setModel(new DataTableModel(Data1, DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    fraEdit = b.add<QFrame>("fraEdit", QString(), {120, 4140, 10760, 1600});
    fraEdit->setFrameShape(QFrame::StyledPanel);
    b.add<QLabel>("Label1", 0, QStringLiteral("Κωδικός"), {120, 150, 1500, 285}, fraEdit);
    medBCode = b.add<QLineEdit>("medBCode", QString(), {1680, 120, 1800, 315}, fraEdit);
    // The mask lets positions stay blank, shown as underscores. The save methods therefore read
    // displayText(), which keeps the positions: typing 38 gives "38_.___.___", where text() would
    // give "38..".
    medBCode->setInputMask(QStringLiteral("xxx.xxx.xxx;_"));
    medBCode->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    b.add<QLabel>("Label1", 1, QStringLiteral("Ανάλυση"), {3660, 150, 1100, 285}, fraEdit);
    txtAnalysis = b.add<QLineEdit>("txtAnalysis", QString(), {4800, 120, 5800, 315}, fraEdit);
    txtAnalysis->setMaxLength(30);
    b.add<QLabel>("Label1", 2, QStringLiteral("Σχόλια"), {120, 550, 1500, 285}, fraEdit);
    txtComments = b.add<QLineEdit>("txtComments", QString(), {1680, 520, 8920, 315}, fraEdit);
    txtComments->setMaxLength(100);
    b.add<QLabel>("Label1", 3, QStringLiteral("MyData Κατηγορία"), {120, 950, 1500, 285}, fraEdit);
    txtMDCategory = b.add<QLineEdit>("txtMDCategory", QString(), {1680, 920, 3400, 315}, fraEdit);
    txtMDCategory->setMaxLength(100);
    b.add<QLabel>("Label1", 4, QStringLiteral("MyData Κωδικός"), {5300, 950, 1500, 285}, fraEdit);
    txtMDCode = b.add<QLineEdit>("txtMDCode", QString(), {6840, 920, 3760, 315}, fraEdit);
    txtMDCode->setMaxLength(100);

    const auto button = [&](const char *name, QStyle::StandardPixmap icon, const QString &tip, int left) {
        auto *p = b.add<QPushButton>(name, QString(), {left, 5900, 1500, 500});
        p->setIcon(style()->standardIcon(icon));
        p->setToolTip(tip);
        p->setAccessibleName(tip);
        return p;
    };
    cmdAdd = button("cmdAdd", QStyle::SP_FileIcon, QStringLiteral("Νέος λογαριασμός"), 120);
    cmdEdit = button("cmdEdit", QStyle::SP_FileDialogDetailedView, QStringLiteral("Διόρθωση"), 1740);
    cmdDelete = button("cmdDelete", QStyle::SP_TrashIcon, QStringLiteral("Διαγραφή"), 3360);
    cmdRepaint = button("cmdRepaint", QStyle::SP_BrowserReload, QStringLiteral("Ανανέωση"), 4980);
    // Save and cancel lie on the same places as add and edit, 120 and 1740. EditAreaShow() must
    // keep the two groups from being visible together.
    cmdSave = button("cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Αποθήκευση"), 120);
    cmdCancelEdit = button("cmdCancelEdit", QStyle::SP_DialogCancelButton, QStringLiteral("Ακύρωση"), 1740);
    cmdExit = button("cmdExit", QStyle::SP_DialogCloseButton, QStringLiteral("Έξοδος"), 9380);
    // Enter saves and Esc cancels while editing; in browse mode Esc closes.
    b.enterEsc(cmdSave, cmdCancelEdit);
    b.enterEsc(nullptr, cmdExit);

    // The designed places lie under the menu bar.
    const int menu = menuBar->sizeHint().height();
    // The places above were laid out without a menu bar. Only direct children are moved, since the
    // boxes inside fraEdit travel with it. With a bar 22 pixels high, a control at 8 goes to 30,
    // and the form grows by the same 22. This has to follow the creation of the last control.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    resize(width(), height() + menu);

    connectHandler(cmdAdd, &QPushButton::clicked, this, "cmdAdd_Click", [this] { cmdAdd_Click(); });
    connectHandler(cmdEdit, &QPushButton::clicked, this, "cmdEdit_Click", [this] { cmdEdit_Click(); });
    connectHandler(cmdDelete, &QPushButton::clicked, this, "cmdDelete_Click", [this] { cmdDelete_Click(); });
    connectHandler(cmdRepaint, &QPushButton::clicked, this, "cmdRepaint_Click", [this] { cmdRepaint_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancelEdit, &QPushButton::clicked, this, "cmdCancelEdit_Click",
                   [this] { cmdCancelEdit_Click(); });
    connectHandler(mnuPrintAccount, &QAction::triggered, this, "mnuPrintAccount_Click",
                   [this] { mnuPrintAccount_Click(); });
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would be to the old one. The view's row is used directly as the row of Data1, so a
    // sorting or filtering proxy between them would select the wrong account.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!current.isValid())
            return;
        // gridTo() sets Data1 first and then the grid, so in that case the rows already agree and
        // nothing is set twice.
        if (current.row() != Data1->currentRow())
            Data1->setCurrentRow(current.row());
        if (rowCheck_)
            runHandler(this, "DBGrid1_RowColChange", [this] { AccountButtonsByUse(); });
    });
    EditAreaShow(false);
}

void frmT_Accounts::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event also comes when the window is restored after being minimised; the list is
    // loaded on the first one only.
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmT_Accounts::Form_Load()
{
    MousePointerSet(kPointerDefault);
    // Data1 has to be bound to the branch database before reread() can refresh it.
    FormDataControlsBind(this, State().BranchDBPath, true);
    rowCheck_ = true;
    reread(QString(), 0);
}

// Returns an empty string when the source is closed or no valid row is current. Given to reread(),
// an empty code means that the row number alone decides.
QString frmT_Accounts::currentCode() const
{
    const int row = Data1->currentRow();
    if (!Data1->isOpen() || row < 0 || row >= Data1->rowCount())
        return QString();
    return Data1->value(row, QStringLiteral("KVDIKOS")).toString();
}

// Switches the visible controls only. The callers set mode_ themselves, and the two must change
// together, as cmdSave_Click() acts on mode_.
void frmT_Accounts::EditAreaShow(bool editing)
{
    fraEdit->setVisible(editing);
    cmdSave->setVisible(editing);
    cmdCancelEdit->setVisible(editing);
    for (QPushButton *p : {cmdAdd, cmdEdit, cmdDelete, cmdExit, cmdRepaint})
        p->setVisible(!editing);
    mnuPrint->setEnabled(!editing);
}

void frmT_Accounts::AccountButtonsByUse()
{
    const QString code = currentCode();
    const bool hasRow = Data1->isOpen() && Data1->currentRow() >= 0 && Data1->rowCount() > 0;
    // The lookup runs only when there is a row. An account used by a template can be neither
    // edited nor deleted; use in the cash book is checked later, in cmdDelete_Click(), and blocks
    // deletion only.
    const bool free = hasRow && !AccountUsedByTemplate(code);
    cmdEdit->setEnabled(free);
    cmdDelete->setEnabled(free);
}

void frmT_Accounts::cmdAdd_Click()
{
    mode_ = Add;
    EditAreaShow(true);
    medBCode->setText(QString());
    for (QLineEdit *box : {txtAnalysis, txtComments, txtMDCategory, txtMDCode})
        box->clear();
    medBCode->setFocus();
    // Typing in a masked box starts at the cursor, so it is put on the first position of the code.
    medBCode->setCursorPosition(0);
}

void frmT_Accounts::cmdEdit_Click()
{
    const int row = Data1->currentRow();
    if (row < 0 || row >= Data1->rowCount())
        return;
    mode_ = Edit;
    EditAreaShow(true);
    // Null and empty fields both come up as an empty box.
    const auto text = [&](const char *field) {
        const Variant v = Data1->value(row, QString::fromLatin1(field));
        return v.isNull() || v.isEmpty() ? QString() : v.toString();
    };
    medBCode->setText(text("KVDIKOS"));
    txtAnalysis->setText(text("ANALYSH"));
    txtComments->setText(text("SXOLIA"));
    txtMDCategory->setText(text("myDataCategory"));
    txtMDCode->setText(text("myDataCode"));
    medBCode->setFocus();
    medBCode->selectAll();
}

void frmT_Accounts::cmdCancelEdit_Click()
{
    // Nothing has been written at this point, so there is nothing to undo. The boxes may keep
    // their text, because adding clears them and editing fills them anew.
    mode_ = Browse;
    EditAreaShow(false);
    DBGrid1->setFocus();
}

void frmT_Accounts::cmdSave_Click()
{
    // In browse mode neither branch applies and nothing is stored.
    if (mode_ == Add)
        AccountSaveNew();
    else if (mode_ == Edit)
        AccountSaveEdit();
    mode_ = Browse;
}

void frmT_Accounts::AccountSaveNew()
{
    // The reread below moves the current row; with the flag off those moves do not each look up
    // template use. browseAgain() turns it on again and checks once for the final row.
    rowCheck_ = false;
    const AccountEntry entry{AccountCodeFromBox(medBCode->displayText()), txtAnalysis->text(), txtComments->text(),
                             txtMDCategory->text(), txtMDCode->text()};
    try {
        // A duplicate code leaves the grid as it is. After a successful add the new account is
        // found by its code and becomes the current one.
        if (AccountAdd(entry) == AccountSave::Duplicate)
            tell(GetMessage(158, {Variant(entry.code)}));
        else
            reread(entry.code);
    } catch (const platform::Error &e) {
        tell(GetMessage(1227, {Variant(entry.code), Variant(e.description())}));
    }
    browseAgain();
}

void frmT_Accounts::AccountSaveEdit()
{
    rowCheck_ = false;
    // The old code and the row are taken before the update, because the reread moves the current
    // row.
    const QString oldCode = currentCode();
    const int row = Data1->currentRow();
    const AccountEntry entry{AccountCodeFromBox(medBCode->displayText()), txtAnalysis->text(), txtComments->text(),
                             txtMDCategory->text(), txtMDCode->text()};
    try {
        switch (AccountUpdate(oldCode, entry)) {
        // The code may have changed, and with it the place in the list, so the account is sought
        // under its new code; the old row number serves if it is not found.
        case AccountSave::Saved: reread(entry.code, row); break;
        case AccountSave::Duplicate: tell(GetMessage(158, {Variant(entry.code)})); break;
        case AccountSave::Locked: tell(GetMessage(8)); break;
        // No record is left to return to, so the reread goes by position and the account now in
        // that row becomes current.
        case AccountSave::Gone:
            tell(GetMessage(1226, {Variant(oldCode)}));
            reread(QString(), row);
            break;
        }
    } catch (const platform::Error &e) {
        tell(GetMessage(1227, {Variant(oldCode), Variant(e.description())}));
    }
    browseAgain();
}

// The common end of both saves, reached after success, a refusal or a caught platform::Error. The
// buttons are checked here explicitly because row changes were not followed while rowCheck_ was
// off.
void frmT_Accounts::browseAgain()
{
    mode_ = Browse;
    EditAreaShow(false);
    rowCheck_ = true;
    medBCode->setText(QString());
    for (QLineEdit *box : {txtAnalysis, txtComments, txtMDCategory, txtMDCode})
        box->clear();
    AccountButtonsByUse();
    DBGrid1->setFocus();
}

void frmT_Accounts::cmdDelete_Click()
{
    const int row = Data1->currentRow();
    if (row < 0 || row >= Data1->rowCount())
        return;
    const QString code = currentCode();
    // Asked at the moment of deletion and before the confirmation, so the user is not asked about
    // an account that cannot go.
    if (AccountUsedByCashBook(code)) {
        tell(GetMessage(161, {Variant(code)}));
        return;
    }
    const Variant description = Data1->value(row, QStringLiteral("ANALYSH"));
    const QString prompt =
        GetMessage(159, {Variant(description.isNull() || description.isEmpty() ? QString() : description.toString())});
    // Any answer other than Yes leaves the account in place.
    if (messageBox(prompt, Buttons::YesNo, Icon::Exclamation, GetMessage(160, {Variant(code)}), 2) != Answer::Yes)
        return;
    rowCheck_ = false;
    AccountDelete(code);
    // The next row takes the deleted one's place; after the last, the new last row.
    reread(QString(), row);
    rowCheck_ = true;
    AccountButtonsByUse();
}

void frmT_Accounts::cmdRepaint_Click()
{
    // The code is looked up first, so the cursor stays on the same account even if others were
    // added above it. If that account is gone, the old row number is used.
    reread(currentCode(), Data1->currentRow());
}

void frmT_Accounts::cmdExit_Click()
{
    accept();
}

void frmT_Accounts::mnuPrintAccount_Click()
{
    const PointerScope hourglass;
    rowCheck_ = false;
    // Code and row are remembered so that the closing reread returns to the same account.
    const QString code = currentCode();
    const int row = Data1->currentRow();
    const AccountsPrintFile file = AccountsPrintFileWrite();
    // A status other than Written or Failed passes without a message; the list is reread in each
    // case.
    if (file.status == AccountsPrintFile::Status::Written)
        AccountsPrintFileOpen(file.path);
    else if (file.status == AccountsPrintFile::Status::Failed)
        tell(GetMessage(1224, {Variant(file.path)}));
    rowCheck_ = true;
    reread(code, row);
}

void frmT_Accounts::reread(const QString &code, int row)
{
    // The refresh comes first, and the columns are chosen and sized from its result. The query
    // selects all fields, and kGridFields names those the grid is to show.
    Data1->refresh();
    GridColumnsShow(DBGrid1, Data1, kGridFields, kGridCaptions);
    DBGrid1->resizeColumnsToContents();
    if (!code.isEmpty()) {
        // rowCount() may cover only the rows fetched so far, so the rest are fetched before the
        // search; otherwise an account far down could be missed. If no row matches, the row passed
        // in stands.
        Data1->fetchAll();
        for (int r = 0; r < Data1->rowCount(); ++r)
            if (Data1->value(r, QStringLiteral("KVDIKOS")).toString() == code) {
                row = r;
                break;
            }
    }
    gridTo(row);
}

void frmT_Accounts::gridTo(int row)
{
    // More rows are fetched only when the wanted one lies beyond those at hand.
    if (row >= Data1->rowCount())
        Data1->fetchAll();
    const int count = Data1->rowCount();
    if (count == 0) {
        // With an empty list there is no row to select, but the edit and delete buttons still have
        // to be disabled.
        AccountButtonsByUse();
        return;
    }
    // With 9 rows left, 9 becomes 8, the new last row, and -1, no current row, becomes 0.
    row = std::clamp(row, 0, count - 1);
    Data1->setCurrentRow(row);
    // The current cell is put in the code column; if the field is not found, the negative index is
    // raised to column 0.
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, std::max(0, Data1->fieldIndex(QStringLiteral("KVDIKOS")))));
    DBGrid1->selectRow(row);
    // Needed besides the selection handler, which does not fire when the row number stays the
    // same, as when the next account moves into a deleted one's row, and makes no check while
    // rowCheck_ is off.
    AccountButtonsByUse();
}

QDialog *AccountsFormCreate(QWidget *parent)
{
    return new frmT_Accounts(parent);
}

}  // namespace varto
