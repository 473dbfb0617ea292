/*
 * Lets the operator pick one of a student's documents, tick the lines to give back and issue a
 * credit note for them. Form_Load reads the documents, and each change of the current one leads to
 * Dt_APOD_Reposition, which refills the line list. Every change of the ticks goes through
 * List_TAMEIO_Click, which shows the sum and switches the issue button. cmdOK_Click turns the
 * ticks into a CreditNoteRequest; success closes the window, otherwise the lists are read again if
 * the data has changed. shownDocument_ and creditedShown_ remember what the list was filled with,
 * and the handlers depend on them.
 */
#include "payments/frmS_Pistvtiko.h"

#include "core/form_positions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "payments/credit_note.h"
#include "payments/document_grid_cells.h"
#include "payments/receipt_texts.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "students/students.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// Matched by position with kCaptions, as both go to GridColumnsShow together: AR_APOD stands under
// "Αρ. Αποδ.". A column added to one list needs its caption at the same place in the other.
const QStringList kFields{QStringLiteral("SCRIPT"),  QStringLiteral("AR_APOD"), QStringLiteral("DATE"),
                          QStringLiteral("AMMOUNT"), QStringLiteral("Seira"),   QStringLiteral("Arithmos"),
                          QStringLiteral("Comments")};
const QStringList kCaptions{QStringLiteral("Χειρ"),  QStringLiteral("Αρ. Αποδ."), QStringLiteral("Ημερομηνία"),
                            QStringLiteral("Ποσόν"), QStringLiteral("Σειρά"),     QStringLiteral("Αριθμός"),
                            QStringLiteral("Σχόλια")};

// The refund ways: every source but 6, the default ones first.
const QString kSourcesSql = QStringLiteral("SELECT * FROM AS_PaymentSources WHERE NOT coalesce(DELETED, 0) AND ID <> 6 "
                                           "ORDER BY Isdefault DESC, SortOrder, ID");

// Reads back the text made by SelectedLineIDs: "12,15" gives 12 and 15. Empty parts are skipped,
// so an empty text gives an empty list and not a single 0.
QList<qint64> idsOf(const QString &joined)
{
    QList<qint64> ids;
    for (const QString &part : joined.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(part.toLongLong());
    return ids;
}

}  // namespace

frmS_Pistvtiko::frmS_Pistvtiko(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    FormBuilder b(this, "frmS_Pistvtiko", QStringLiteral("Έκδοση πιστωτικού παραστατικού"), 9600, 7680);
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral("Επιλέξτε απόδειξη για την οποία θα εκδώσετε πιστωτικό"),
                              {120, 120, 9360, 285});
    DBGrid_APOD = b.add<QTableView>("DBGrid_APOD", QString(), {120, 420, 9360, 2100});
    lblName = b.add<QLabel>("lblName", QString(), {120, 2640, 9360, 345});
    lblName->setAlignment(Qt::AlignCenter);
    lblName->setAutoFillBackground(true);
    lblName->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; font-weight: bold; }"));
    Label1[1] = b.add<QLabel>("Label1", 1,
                              QStringLiteral("Επιλέξτε μόνον τα επιμέρους ποσά τα οποία θα περιέχονται στο πιστωτικό"),
                              {120, 3100, 9360, 285});
    Label1[2] = b.add<QLabel>("Label1", 2, QStringLiteral("Το επιλεγμένο φαίνεται έτσι"), {6600, 5460, 2880, 285});
    Label1[2]->setAlignment(Qt::AlignCenter);
    List_TAMEIO = b.add<QListWidget>("List_TAMEIO", QString(), {120, 3420, 9360, 1900});
    List_TAMEIO->setSelectionMode(QAbstractItemView::MultiSelection);
    // The sample shows the list's own selection colours.
    const QPalette p = List_TAMEIO->palette();
    // The colours are taken from the palette instead of being fixed, so the sample follows the
    // desktop's theme.
    Label1[2]->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                                 .arg(p.color(QPalette::Highlight).name(), p.color(QPalette::HighlightedText).name()));
    Label1[3] = b.add<QLabel>("Label1", 3, QStringLiteral("Σύνολο που θα πιστωθεί:"), {120, 5460, 2700, 285});
    lblSUM = b.add<QLabel>("lblSUM", QStringLiteral("0"), {2940, 5460, 2000, 285});
    QFont bold = lblSUM->font();
    bold.setBold(true);
    lblSUM->setFont(bold);
    Label1[4] = b.add<QLabel>("Label1", 4, QStringLiteral("Ημερομηνία έκδοσης:"), {120, 5920, 2700, 285});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {2940, 5860, 2000, 345});
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Label1[5] = b.add<QLabel>("Label1", 5, QStringLiteral("Τρόπος επιστροφής:"), {120, 6380, 2700, 285});
    DBComboPaymentSources = b.add<QComboBox>("DBComboPaymentSources", QString(), {2940, 6320, 3600, 315});
    DBComboPaymentSources->setProperty("controlType", QStringLiteral("DBCombo"));
    cmdOK = b.add<QPushButton>("cmdOK", QStringLiteral("Έκδοση"), {5640, 7020, 1800, 450});
    // Disabled until List_TAMEIO_Click finds a sum above zero.
    cmdOK->setEnabled(false);
    Cancel = b.add<QPushButton>("Cancel", QStringLiteral("Άκυρο"), {7680, 7020, 1800, 450});
    b.enterEsc(Cancel, Cancel);

    Dt_APOD = new DataSource(this);
    Dt_APOD->setObjectName(QStringLiteral("Dt_APOD"));
    Dt_APOD->setReadOnly(true);
    Dt_TAMEIO = new DataSource(this);
    Dt_TAMEIO->setObjectName(QStringLiteral("Dt_TAMEIO"));
    Dt_TAMEIO->setReadOnly(true);
    DataPaymentSources = new DataSource(this);
    DataPaymentSources->setObjectName(QStringLiteral("DataPaymentSources"));
    DataPaymentSources->setReadOnly(true);
    DataPaymentSources->setRecordSource(kSourcesSql);

    DBGrid_APOD->setModel(new DataTableModel(Dt_APOD, DBGrid_APOD));
    DBGrid_APOD->setItemDelegate(DocumentGridCellsCreate(Dt_APOD,
                                                         {{QStringLiteral("SCRIPT"), CellFormat::NaiOxi},
                                                          {QStringLiteral("AMMOUNT"), CellFormat::Amount},
                                                          {QStringLiteral("DATE"), CellFormat::Date}},
                                                         DBGrid_APOD));
    DBGrid_APOD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_APOD->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_APOD->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_APOD->verticalHeader()->hide();

    // Carries the grid's row over to the data source, while Dt_APOD_Reposition carries it the
    // other way. The row comparison on both sides stops the two from calling each other endlessly.
    // The connection has to follow setModel(), which gives the view a new selection model.
    connect(DBGrid_APOD->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != Dt_APOD->currentRow())
                    Dt_APOD->setCurrentRow(current.row());
            });
    // Both signals end in the same handler, so it may run more than once for one document; its
    // test of shownDocument_ absorbs the repeats.
    connectHandler(Dt_APOD, &DataSource::repositioned, this, "Dt_APOD_Reposition", [this] { Dt_APOD_Reposition(); });
    connectHandler(Dt_APOD, &DataSource::reset, this, "Dt_APOD_Reposition", [this] { Dt_APOD_Reposition(); });
    // Listens to the selection and not to clicks, so ticks changed by keyboard or by code count
    // too. That is why the refill has to block the list's signals.
    connectHandler(List_TAMEIO, &QListWidget::itemSelectionChanged, this, "List_TAMEIO_Click",
                   [this] { List_TAMEIO_Click(); });
    connectHandler(cmdOK, &QPushButton::clicked, this, "cmdOK_Click", [this] { cmdOK_Click(); });
    connectHandler(Cancel, &QPushButton::clicked, this, "Cancel_Click", [this] { Cancel_Click(); });
}

frmS_Pistvtiko::~frmS_Pistvtiko() = default;

// Each handler runs once in the window's life, its flag set beforehand. Form_Load must come first,
// because Form_Activate selects an entry in the list that it fills.
void frmS_Pistvtiko::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    if (!activated_) {
        activated_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

void frmS_Pistvtiko::Form_Load()
{
    FormPositionKeep(this, false);
    FormDataControlsBind(this, State().BranchDBPath, true);
    // A PrpAGM set before the window is shown is kept; 0 means none was given, and the student
    // shown at the moment is taken.
    if (PrpAGM == 0)
        PrpAGM = qint64(NullToDefault(ShownStudentGet().agm).toDouble());
    // cmdOK_Click counts the documents with the same student and the same date rule, so a change
    // to the limit here must be made there as well.
    const QDate since = CreditNoteEarliestDate(platform::os::today());
    const BoundSql q = GetSQL(201, {Variant(PrpAGM), Variant(since)});
    Dt_APOD->setRecordSource(q.sql);
    Dt_APOD->setParameters(q.params);
    Dt_APOD->refresh();
    GridColumnsShow(DBGrid_APOD, Dt_APOD, kFields, kCaptions);
    DBGrid_APOD->resizeColumnsToContents();
    DTPicker1->setDate(platform::os::today());
    sourcesFill();
    // Called directly so that the list, the sum and the button are right even when no document was
    // found. If a signal has already shown the document, the call returns early.
    Dt_APOD_Reposition();
}

void frmS_Pistvtiko::Form_Activate()
{
    if (DBComboPaymentSources->count() > 0)
        DBComboPaymentSources->setCurrentIndex(0);
    DBGrid_APOD->setFocus();
}

// All rows are fetched before they are counted, so the loop sees the whole list. The ID is kept as
// item data, and cmdOK_Click reads it as the way of refund.
void frmS_Pistvtiko::sourcesFill()
{
    DataPaymentSources->refresh();
    DBComboPaymentSources->clear();
    DataPaymentSources->fetchAll();
    for (int r = 0; r < DataPaymentSources->rowCount(); ++r)
        DBComboPaymentSources->addItem(
            NullToDefault(DataPaymentSources->value(r, QStringLiteral("Description"))).toString(),
            QVariant(qlonglong(qint64(NullToDefault(DataPaymentSources->value(r, QStringLiteral("ID"))).toDouble()))));
}

void frmS_Pistvtiko::Dt_APOD_Reposition()
{
    const int row = Dt_APOD->currentRow();
    // Without a current document the list is emptied and the sum worked out again, which also
    // disables the issue button. The 0 makes the next real document count as new.
    if (row < 0 || Dt_APOD->rowCount() == 0) {
        shownDocument_ = 0;
        List_TAMEIO->clear();
        List_TAMEIO_Click();
        return;
    }
    // Selecting the row fires the grid's own handler, which finds the data source already on that
    // row and does nothing.
    if (DBGrid_APOD->currentIndex().row() != row)
        DBGrid_APOD->selectRow(row);
    const qint64 id = qint64(NullToDefault(Dt_APOD->value(row, QStringLiteral("ID"))).toDouble());
    // Leaves the list alone when the same document is reported again. Without this, a repeated
    // signal would refill it and tick again the lines the operator had unticked.
    if (id == shownDocument_)
        return;
    shownDocument_ = id;
    lblName->setText(NullToDefault(Dt_APOD->value(row, QStringLiteral("NAME"))).toString() +
                     QStringLiteral(" - αρ. παραστατικού: ") +
                     NullToDefault(Dt_APOD->value(row, QStringLiteral("AR_APOD"))).toString());
    {
        // Ticking and unticking during the refill would each start List_TAMEIO_Click on a
        // half-filled list. The blocker ends with this block, and the sum is then worked out once
        // by the call below it.
        const QSignalBlocker quiet(List_TAMEIO);
        List_TAMEIO->clear();
        const BoundSql q = GetSQL(200, {Variant(id)});
        QString dataField = QStringLiteral("O_TAMEIO_ID");
        // dataField names the column whose value is later read from Qt::UserRole: each item
        // carries its O_TAMEIO_ID, which links it to the credited ids and to SelectedLineIDs.
        ListFillFromSql(State().BranchDBPath, q.sql, List_TAMEIO, QStringLiteral(" - "), dataField, q.params);
        // Everything starts ticked, so crediting the whole document needs no further choice; the
        // loop below then takes out the credited lines.
        ListBoxSelectAll(List_TAMEIO);
        // A line given back already is shown, but cannot be ticked.
        creditedShown_ = CreditedLineIds(id);
        for (int i = 0; i < List_TAMEIO->count(); ++i) {
            QListWidgetItem *item = List_TAMEIO->item(i);
            if (!creditedShown_.contains(item->data(Qt::UserRole).toLongLong()))
                continue;
            // The tick is removed while the item can still be selected, and only then are the
            // flags taken away.
            item->setSelected(false);
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            item->setToolTip(QStringLiteral("Έχει ήδη πιστωθεί"));
        }
    }
    List_TAMEIO_Click();
}

// The ids come in the order of the list, joined by commas; no ticks give an empty text. The flag
// is tested besides the selection, so a credited line cannot get in.
QString frmS_Pistvtiko::SelectedLineIDs() const
{
    QStringList ids;
    for (int i = 0; i < List_TAMEIO->count(); ++i) {
        const QListWidgetItem *item = List_TAMEIO->item(i);
        if (item->isSelected() && (item->flags() & Qt::ItemIsSelectable))
            ids << QString::number(item->data(Qt::UserRole).toLongLong());
    }
    return ids.join(QLatin1Char(','));
}

// The sum is worked out from the line ids and not from the texts on display. Ticked lines that
// come to zero or less leave the button disabled, just as no ticks do.
void frmS_Pistvtiko::List_TAMEIO_Click()
{
    const Money sum = CreditLinesSum(idsOf(SelectedLineIDs()));
    lblSUM->setText(PlainNumberText(sum.toDouble()));
    cmdOK->setEnabled(sum > Money());
}

void frmS_Pistvtiko::cmdOK_Click()
{
    const int row = Dt_APOD->currentRow();
    const QList<qint64> ticked = idsOf(SelectedLineIDs());
    if (row < 0 || ticked.isEmpty())
        return;
    // The ticked lines in ascending order, as the credit note lists them.
    QStringList marks;
    QList<Variant> params;
    // Builds one placeholder per id, with the values bound in the same order: ids 15 and 12 give
    // "IN (?, ?)", and the query returns 12, then 15. The early return above guarantees at least
    // one placeholder, as an empty IN () is not standard SQL.
    for (qint64 id : ticked) {
        marks << QStringLiteral("?");
        params << Variant(id);
    }
    Dt_TAMEIO->setRecordSource(QStringLiteral("SELECT O_TAMEIO_ID FROM O_TAMEIO WHERE O_TAMEIO_ID IN (") +
                               marks.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY O_TAMEIO_ID"));
    Dt_TAMEIO->setParameters(params);
    Dt_TAMEIO->refresh();
    Dt_TAMEIO->fetchAll();
    CreditNoteRequest request;
    request.documentId = qint64(NullToDefault(Dt_APOD->value(row, QStringLiteral("ID"))).toDouble());
    for (int r = 0; r < Dt_TAMEIO->rowCount(); ++r)
        request.lineIds.append(qint64(NullToDefault(Dt_TAMEIO->value(r, 0)).toDouble()));
    // The ids are already copied into the request, so the source can be closed before the credit
    // note is issued.
    Dt_TAMEIO->close();
    request.date = DTPicker1->date();
    // With no entry selected, paymentSource keeps the value that CreditNoteRequest starts with.
    if (DBComboPaymentSources->currentIndex() >= 0)
        request.paymentSource = Variant(qint64(DBComboPaymentSources->currentData().toLongLong()));
    issuedId_ = CreditNoteIssue(request);
    // Only an id above zero counts as issued and closes the window. After any other result it
    // stays open, and if neither list has changed, the operator's ticks stay as they were.
    if (issuedId_ > 0) {
        accept();
        return;
    }
    // Another computer may have credited or cancelled meanwhile: the lists are read again then.
    if (CreditedLineIds(request.documentId) != creditedShown_ ||
        Dt_APOD->rowCount() != CreditableDocumentsCount(PrpAGM, CreditNoteEarliestDate(platform::os::today()))) {
        // Differs from the id just shown, so Dt_APOD_Reposition refills the list even if the same
        // document is current again. Without it the newly credited lines would still look free to
        // tick.
        shownDocument_ = -1;
        Dt_APOD->refresh();
        // Returns to the same row number if it still exists. Row 4, the last of five, is not set
        // again when only four rows are left, and the source stays where the refresh put it.
        if (row < Dt_APOD->rowCount())
            Dt_APOD->setCurrentRow(row);
        // Covers the case where the row did not move and no signal came; otherwise the document is
        // already shown and the call returns early.
        Dt_APOD_Reposition();
    }
}

void frmS_Pistvtiko::Cancel_Click()
{
    reject();
}

// accept() and reject() both end here, so the window's position is kept however it closes. It is
// the counterpart of the FormPositionKeep call in Form_Load, and it comes before the base class
// hides the window.
void frmS_Pistvtiko::done(int result)
{
    FormPositionKeep(this, true);
    QDialog::done(result);
}

}  // namespace varto
