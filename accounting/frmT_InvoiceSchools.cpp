/*
 * Shows the document types of one school at a time and writes edited cells back row by row.
 * Choosing a list entry runs a query on DATA_MDInvoiseTypes with the entry's item data as
 * SchoolID; TypesModel lays that source out in the grid and filters what may be typed. Edits wait
 * in the source until store() writes them, so each path that leaves a row, replaces the query or
 * closes the window calls store() first. The loaded_ flag holds back loading and resizing until
 * the window is first shown.
 */
#include "accounting/frmT_InvoiceSchools.h"

#include "accounting/invoice_types_grid.h"
#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// Passed to GridColumnsShow both as the fields and as their captions. The names are matched to the
// columns of the table, so a spelling such as "Isexpence" has to stay as it is.
const QStringList kTypeFields = {
    QStringLiteral("Active"), QStringLiteral("SortOrder"), QStringLiteral("InvoiceTypeID"),
    QStringLiteral("MustSendToMyData"), QStringLiteral("Description"), QStringLiteral("InvoiceCode"),
    QStringLiteral("Category"), QStringLiteral("MyComments"), QStringLiteral("Isexpence"),
    QStringLiteral("InvoiceHasCounter"), QStringLiteral("InvoiceCounterUseMine"), QStringLiteral("InvoiceSeries"),
    QStringLiteral("InvoiceNumber"), QStringLiteral("InvoiceTextFileName"), QStringLiteral("SchoolID"),
    QStringLiteral("IsCreditNote"), QStringLiteral("IsCancelation"), QStringLiteral("HideFromCombos"),
    QStringLiteral("ImageName"), QStringLiteral("InvoiceScriptSeries"), QStringLiteral("Version22"),
    QStringLiteral("Mandatory"), QStringLiteral("MandatoryMessage"), QStringLiteral("myDataCategory"),
    QStringLiteral("myDataCode"), QStringLiteral("DocumentTitle")};

// The grid's table: the key column stays read-only; a value that the table refuses leaves the cell
// as it was with a message; a lowered counter is asked first.
class TypesModel final : public DataTableModel {
public:
    TypesModel(DataSource *source, QObject *parent) : DataTableModel(source, parent) {}

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Keeps the base flags and takes away just the edit flag, so a key cell can still be
        // selected and copied from.
        Qt::ItemFlags f = DataTableModel::flags(index);
        if (index.isValid() && !InvoiceTypeFieldEditable(field(index.column())))
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Display and other roles are turned away here; an edit arrives as EditRole.
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const QString name = field(index.column());
        // The same test as in flags(), repeated because setData can be called directly without
        // asking for the flags.
        if (!InvoiceTypeFieldEditable(name))
            return false;
        if (name == QLatin1String("InvoiceNumber")) {
            // The stored number is read before the base class overwrites it. With 120 stored and
            // 95 typed the user is asked, and any answer but Yes returns false with the cell still
            // at 120.
            const Variant stored = source()->value(index.row(), index.column());
            if (InvoiceCounterLowered(stored, Variant::fromQVariant(value))) {
                const QString text = GetMessage(1229, {source()->value(index.row(), QStringLiteral("Description")),
                                                       stored, Variant(value.toString().trimmed())});
                if (messageBox(text, Buttons::YesNo, Icon::Exclamation, QString(), 2) != Answer::Yes)
                    return false;
            }
        }
        // The base class makes the change in the source; when it refuses, lastError() supplies the
        // reason for the message.
        if (DataTableModel::setData(index, value, role))
            return true;
        messageBox(GetMessage(1228, {Variant(name), Variant(lastError())}), Buttons::Ok, Icon::Exclamation);
        return false;
    }

private:
    QString field(int column) const
    {
        // Turns a grid column into the field name by its place in the source's field list. A
        // column outside the list, as before a query is open, gives an empty name instead of an
        // index error.
        const auto fields = source()->fields();
        return column >= 0 && column < fields.size() ? fields.at(column).name : QString();
    }
};

}  // namespace

frmT_InvoiceSchools::frmT_InvoiceSchools(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmT_InvoiceSchools", QStringLiteral("Παραστατικά"), 15000, 7800);
    List_Schools = b.add<QListWidget>("List_Schools", QString(), {100, 100, 3600, 6700});
    QFont large = List_Schools->font();
    large.setPointSizeF(12);
    List_Schools->setFont(large);
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {3800, 100, 11100, 6700});
    fraButtons = b.add<QFrame>("fraButtons", QString(), {100, 6900, 14800, 800});
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {100, 150, 1500, 500}, fraButtons);
    b.enterEsc(nullptr, cmdExit);

    // The source belongs to the window and the model to the grid, so Qt's parent ownership deletes
    // both with the dialog.
    DATA_MDInvoiseTypes = new DataSource(this);
    DATA_MDInvoiseTypes->setObjectName(QStringLiteral("DATA_MDInvoiseTypes"));
    // The model has to be set before the row signal is connected below: setModel gives the view a
    // new selection model, and a connection to an earlier one would not fire.
    DBGrid1->setModel(new TypesModel(DATA_MDInvoiseTypes, DBGrid1));
    DBGrid1->verticalHeader()->hide();

    connectHandler(List_Schools, &QListWidget::currentRowChanged, this, "List_Schools_Click",
                   [this] { List_Schools_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    // The data source follows the grid's row; an edit is stored when the grid leaves its row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // An invalid index comes when the grid has no current row. A row equal to the source's own
        // is skipped, so a move that the source already made does not store again.
        if (current.isValid() && current.row() != DATA_MDInvoiseTypes->currentRow())
            runHandler(this, "DBGrid1_RowColChange", [&] {
                // Stored before the source moves on, while the edited row is still its current
                // one.
                store();
                DATA_MDInvoiseTypes->setCurrentRow(current.row());
            });
    });
}

void frmT_InvoiceSchools::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before Form_Load runs, so a show event arriving during the load cannot start a second
    // one, and resizes made by the load are already handled by Form_Resize.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmT_InvoiceSchools::Form_Load()
{
    FormPositionKeep(this, false);
    FormDataControlsBind(this, State().BranchDBPath, true);
    QString dataField = QStringLiteral("SCHOOL_ID");
    ListFillFromSql(State().BranchDBPath,
                    QStringLiteral("SELECT NAME,SCHOOL_ID FROM SCHOOLS WHERE trim(NAME) <> '*' ORDER BY NAME"),
                    List_Schools, QString(), dataField);
    // Item data 0 makes this entry query SchoolID = 0, the types common to all schools.
    listAddItem(List_Schools, QString::fromUtf8(kInvoiceTypesCommonEntry), 0);
    // Selecting the last entry raises currentRowChanged, which runs List_Schools_Click and fills
    // the grid for the first time; no separate load is needed.
    List_Schools->setCurrentRow(List_Schools->count() - 1);
}

void frmT_InvoiceSchools::List_Schools_Click()
{
    const int item = List_Schools->currentRow();
    // The row is -1 while the list has no selection. Pending edits are stored first because the
    // refresh below replaces the rows that hold them.
    if (item < 0 || !store())
        return;
    DATA_MDInvoiseTypes->setRecordSource(QStringLiteral("SELECT * FROM MDInvoiseTypes WHERE MDInvoiseTypes.SchoolID = ?"));
    // The school's id is bound to the question mark of the query, so the same statement serves
    // each entry.
    DATA_MDInvoiseTypes->setParameters({platform::Variant(listItemData(List_Schools, item).toLongLong())});
    DATA_MDInvoiseTypes->refresh();
    GridColumnsShow(DBGrid1, DATA_MDInvoiseTypes, kTypeFields, kTypeFields);
}

// Writes pending edits and tells the caller whether it may go on. Nothing open or nothing modified
// counts as success, which is what the first selection during Form_Load meets.
bool frmT_InvoiceSchools::store()
{
    if (!DATA_MDInvoiseTypes->isOpen() || !DATA_MDInvoiseTypes->isModified())
        return true;
    // Only the row being left holds changes: each row is stored on its own.
    bool stored = false;
    runHandler(this, "DATA_MDInvoiseTypes_Validate", [&] {
        for (int row = 0; row < DATA_MDInvoiseTypes->rowCount(); ++row) {
            QString reason;
            if (!InvoiceTypeRowStore(*DATA_MDInvoiseTypes, row, &reason)) {
                messageBox(GetMessage(1230, {Variant(reason)}), Buttons::Ok, Icon::Exclamation);
                DBGrid1->viewport()->update();
            }
        }
        // Set as the last step, so a run cut short by an error leaves it false and the caller
        // stops.
        stored = true;
    });
    return stored;
}

void frmT_InvoiceSchools::resizeEvent(QResizeEvent *event)
{
    // Qt sends a resize before the first show event; at that moment loaded_ is false and the
    // places from the constructor stand.
    QDialog::resizeEvent(event);
    if (loaded_)
        runHandler(this, "Form_Resize", [this] { Form_Resize(); });
}

void frmT_InvoiceSchools::Form_Resize()
{
    // The places are computed in twips, the unit of the form's design, from the present list and
    // frame sizes, then turned back into pixels for each control.
    const QRect list = pixelsToTwips(List_Schools->geometry(), this);
    const auto places = InvoiceTypesPlacesFor(pixelsToTwipsX(width(), this), pixelsToTwipsY(height(), this), list,
                                              pixelsToTwipsY(fraButtons->height(), this));
    // No result means there is no layout for this window size, and the controls stay where they
    // are.
    if (!places)
        return;
    fraButtons->setGeometry(twipsToPixels(places->frame, this));
    List_Schools->setGeometry(twipsToPixels(places->list, this));
    DBGrid1->setGeometry(twipsToPixels(places->grid, this));
}

void InvoiceSchoolsShow(QWidget *parent)
{
    if (!OperationAllowed(142, true))
        return;
    // The dialog lives on the stack and exec() blocks until it closes, so the window and its data
    // source are gone when this returns.
    frmT_InvoiceSchools types(parent ? parent : QApplication::activeWindow());
    types.exec();
}

void frmT_InvoiceSchools::cmdExit_Click()
{
    accept();
}

// Both accept() and reject() end here, so the exit button, Esc and the title bar's close share the
// one store. Returning without calling the base keeps the dialog open.
void frmT_InvoiceSchools::done(int result)
{
    if (!store())
        return;  // the refused edit stays in the grid to be mended
    FormPositionKeep(this, true);
    QDialog::done(result);
}

}  // namespace varto
