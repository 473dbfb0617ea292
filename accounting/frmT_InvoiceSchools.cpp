#include "accounting/frmT_InvoiceSchools.h"

#include "core/form_positions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"

#include <QFont>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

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

}  // namespace

frmT_InvoiceSchools::frmT_InvoiceSchools(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmT_InvoiceSchools", QStringLiteral("Παραστατικά"), 15000, 7800);
    List_Schools = b.add<QListWidget>("List_Schools", QString(), {100, 100, 3600, 6700});
    QFont large = List_Schools->font();
    large.setPointSizeF(12);
    List_Schools->setFont(large);
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {3800, 100, 11100, 6700});
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {100, 6950, 1500, 500});
    b.enterEsc(nullptr, cmdExit);

    DATA_MDInvoiseTypes = new DataSource(this);
    DATA_MDInvoiseTypes->setObjectName(QStringLiteral("DATA_MDInvoiseTypes"));
    DBGrid1->setModel(new DataTableModel(DATA_MDInvoiseTypes, DBGrid1));
    DBGrid1->verticalHeader()->hide();

    connectHandler(List_Schools, &QListWidget::currentRowChanged, this, "List_Schools_Click",
                   [this] { List_Schools_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    // The data source follows the grid's row; an edit is stored when the grid leaves its row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != DATA_MDInvoiseTypes->currentRow())
            runHandler(this, "DBGrid1_RowColChange", [&] {
                DATA_MDInvoiseTypes->save();
                DATA_MDInvoiseTypes->setCurrentRow(current.row());
            });
    });
}

void frmT_InvoiceSchools::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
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
    listAddItem(List_Schools, QString::fromUtf8(kInvoiceTypesCommonEntry), 0);
    List_Schools->setCurrentRow(List_Schools->count() - 1);
}

void frmT_InvoiceSchools::List_Schools_Click()
{
    const int item = List_Schools->currentRow();
    if (item < 0 || !store())
        return;
    DATA_MDInvoiseTypes->setRecordSource(QStringLiteral("SELECT * FROM MDInvoiseTypes WHERE MDInvoiseTypes.SchoolID = ?"));
    DATA_MDInvoiseTypes->setParameters({platform::Variant(listItemData(List_Schools, item).toLongLong())});
    DATA_MDInvoiseTypes->refresh();
    GridColumnsShow(DBGrid1, DATA_MDInvoiseTypes, kTypeFields, kTypeFields);
}

bool frmT_InvoiceSchools::store()
{
    if (!DATA_MDInvoiseTypes->isOpen())
        return true;
    bool stored = false;
    runHandler(this, "DATA_MDInvoiseTypes_Validate", [&] {
        DATA_MDInvoiseTypes->save();
        stored = true;
    });
    return stored;
}

void frmT_InvoiceSchools::cmdExit_Click()
{
    accept();
}

void frmT_InvoiceSchools::done(int result)
{
    if (!store())
        return;  // the refused edit stays in the grid to be mended
    FormPositionKeep(this, true);
    QDialog::done(result);
}

}  // namespace varto
