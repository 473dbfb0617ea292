/*
 * Runs the entry of one income or expense document: header boxes, a grid of cash lines, a grid of
 * withholdings, and the totals under them. Both grids edit tables of a scratch work database that
 * is made on first show, replaced by a fresh one through NewDocumentPrepare and dropped at the
 * end. An edit passes the grid's gate, then the delegate or the pick list writes the cell, the
 * line is stored, and the totals are read back from the work database, so storing has to come
 * before totalling. Saving gathers the controls into one IncomeExpenseSave record, checks it and
 * hands it over with a callback that empties the form.
 */
#include "accounting/frmO_EsEj.h"

#include "accounting/income_expense.h"
#include "accounting/income_expense_save.h"
#include "core/form_positions.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/numbers_dates.h"
#include "lib/stored_sql.h"
#include "platform/base/conversions.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;
using platform::db::DataTableModel;
using platform::db::FieldType;

namespace {

// Shown when a cell is reached before the first list column of its line is filled, which is the
// rule lineStarted tests.
const QString kOrderMessage = QStringLiteral("Οι γραμμές συμπληρώνονται με την σειρά που είναι αριθμημένα τα πεδία 1. 2. 3.");

// The columns of the two grids: shown fields, captions, which are typed and which come from a
// pick list. Field 1 of a line is its first list column.
struct GridColumns {
    // Runs parallel to captions by position. WorkDatabaseCreate pairs its column widths with this
    // order too, so a field added here needs a caption and a width at the same place.
    QStringList fields;
    QStringList captions;
    QStringList typed;
    // The first entry has a special role: lineStarted looks at that field to decide whether the
    // other cells of the line may be filled.
    QStringList listed;
    // Decides formatting alone. A field that is here but not in typed, such as VATAmount in the
    // cash grid, is shown as money yet cannot be edited.
    QStringList amounts;
};

const GridColumns &cashColumns()
{
    static const GridColumns c{
        {QStringLiteral("IDTemp"), QStringLiteral("AITIA"), QStringLiteral("NetAmount"),
         QStringLiteral("VatTypeDescription"), QStringLiteral("VATAmount"), QStringLiteral("AMMOUNT")},
        {QStringLiteral("α.α."), QStringLiteral("1. Αιτιολογία"), QStringLiteral("2. Καθαρή αξία"),
         QStringLiteral("3. Κατηγορία ΦΠΑ"), QStringLiteral("Ποσόν ΦΠΑ"), QStringLiteral("Σύνολο")},
        {QStringLiteral("NetAmount")},
        {QStringLiteral("AITIA"), QStringLiteral("VatTypeDescription")},
        {QStringLiteral("NetAmount"), QStringLiteral("VATAmount"), QStringLiteral("AMMOUNT")}};
    return c;
}

const GridColumns &withholdingColumns()
{
    static const GridColumns c{
        {QStringLiteral("IDTemp"), QStringLiteral("TaxTypeDescr"), QStringLiteral("UnderLyingValue"),
         QStringLiteral("TaxAmount")},
        {QStringLiteral("α,α,"), QStringLiteral("1. Είδος κράτησης"), QStringLiteral("2. Υποκείμενη αξία"),
         QStringLiteral("3. Ποσόν κράτησης")},
        {QStringLiteral("UnderLyingValue"), QStringLiteral("TaxAmount")},
        {QStringLiteral("TaxTypeDescr")},
        {QStringLiteral("UnderLyingValue"), QStringLiteral("TaxAmount")}};
    return c;
}

// Null or text that does not parse as a boolean counts as false, so an unset setting leaves the
// feature off.
bool yes(const Variant &v)
{
    return platform::parseBool(v).value_or(false);
}

bool blank(const Variant &v)
{
    return v.isNull() || v.isEmpty() || v.toString().trimmed().isEmpty();
}

// Null and empty fields become zero money, which lets a half-filled line be computed and drawn
// without special cases.
Money moneyOf(const Variant &v)
{
    return (v.isNull() || v.isEmpty()) ? Money() : Money::fromDouble(v.toDouble());
}

// The panel frame of the e-invoice lamps: plain, or hatched with upward diagonal lines.
class PanelFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The style is read from the FillStyle property at each paint, and a missing property reads as
    // 0 and draws plain. Setting the property does not repaint by itself, so whoever changes it
    // must also call update(). The hatching is inset by one pixel to leave the box line visible.
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        if (property("FillStyle").toInt() != kHatched)
            return;
        QPainter p(this);
        p.fillRect(rect().adjusted(1, 1, -1, -1), QBrush(Qt::gray, Qt::BDiagPattern));
    }

public:
    static constexpr int kHatched = 4;  // upward diagonal
    static constexpr int kTransparent = 1;
};

// A grid whose cells open in place only by the entry's rules: the form's gate says whether an
// edit may start (and opens the pick list for the list columns); F4 or Alt+Down presses the
// list button of the current cell.
class EntryGrid : public QTableView {
public:
    using QTableView::QTableView;
    // The flag is true when a printable key started the edit, and false for a double click, the
    // edit key or a call from code. Returning false keeps the editor closed.
    std::function<bool(const QModelIndex &, bool typed)> gate;
    std::function<void()> listButton;

protected:
    // Puts the gate in front of the in-place editor. Invalid cells, an editor already open and
    // triggers that are not enabled go straight to the base class, so the gate, which may show a
    // message or open a list, does not run on ordinary clicks and moves. AllEditTriggers is let
    // through because Qt passes it when code asks for an edit.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (!index.isValid() || state() == EditingState || !gate ||
            (trigger != AllEditTriggers && !(editTriggers() & trigger)))
            return QTableView::edit(index, trigger, event);
        bool typed = false;
        if (trigger == AnyKeyPressed) {
            const auto *k = static_cast<QKeyEvent *>(event);
            // Keys without printable text, such as arrows or Ctrl combinations, must not count as
            // typing, or moving about the grid would bring up the gate's messages.
            if (k->text().isEmpty() || !k->text().at(0).isPrint())
                return QTableView::edit(index, trigger, event);
            typed = true;
        }
        if (!gate(index, typed))
            return false;
        return QTableView::edit(index, trigger, event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Tested before the base class sees the key, because the table would otherwise take the
        // Down key as a move to the next row.
        if (listButton && state() != EditingState &&
            (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)))) {
            listButton();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// Amounts in the currency format, the line number as a whole number, a list button drawn on the
// list columns; amounts are typed as the operators type them ("12,50").
class EntryGridDelegate : public QStyledItemDelegate {
public:
    EntryGridDelegate(QTableView *grid, DataSource *source, const GridColumns &columns,
                      std::function<void(const QModelIndex &)> updated)
        : QStyledItemDelegate(grid), source_(source), columns_(columns), updated_(std::move(updated))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return new QLineEdit(parent);
    }
    // Fills the editor from the source's value and not from the displayed text, since that carries
    // the thousands format and the euro sign added by initStyleOption.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(
            moneyOf(source_->value(index.row(), index.column())).toText(-1, QLatin1Char(',')));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        // An emptied cell means zero, while text that is no amount gives no value and leaves the
        // cell untouched. An amount with more decimals is rounded to two before it is stored, so
        // 12,504 becomes 12.5.
        const std::optional<Money> amount = text.isEmpty() ? std::optional<Money>(Money()) : Money::fromText(text);
        if (!amount)
            return;  // not an amount: the cell keeps its value
        // The recalculation runs after the model has accepted the value, because the handler
        // behind updated_ reads the line back from the source.
        if (model->setData(index, amount->rounded(2).toDouble()))
            updated_(index);
    }

protected:
    // Changes what is displayed and leaves the stored value alone. Field names are compared
    // without regard to case, so the spelling the database returns does not matter.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString field = source_->fields().value(index.column()).name;
        const Variant v = source_->value(index.row(), index.column());
        if (columns_.amounts.contains(field, Qt::CaseInsensitive)) {
            option->text = moneyOf(v).toGreekText() + QStringLiteral(" €");
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (field.compare(QLatin1String("IDTemp"), Qt::CaseInsensitive) == 0) {
            option->text = (v.isNull() || v.isEmpty()) ? QString() : QString::number(qint64(v.toDouble()));
        }
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!columns_.listed.contains(source_->fields().value(index.column()).name, Qt::CaseInsensitive))
            return;
        // The arrow is drawn over the last 14 pixels and is a mark, not a button: a click on it is
        // treated like a click anywhere else in the cell.
        QRect r = option.rect;
        r.setLeft(r.right() - 14);
        painter->drawText(r, Qt::AlignCenter, QStringLiteral("▾"));
    }

private:
    DataSource *source_;
    GridColumns columns_;
    std::function<void(const QModelIndex &)> updated_;
};

// Loads description and numeric key into a combo, in the order of the source's rows, so combo
// index 3 is source row 3. DBComboInvoiceTypes_Change depends on that match.
void fillCombo(QComboBox *combo, DataSource *source, const QString &valueField)
{
    // Signals are held back so the change handler does not run for the clearing and the first item
    // added. The price is that the caller must run the handler itself, as typesRefresh does.
    combo->blockSignals(true);
    combo->clear();
    source->fetchAll();
    for (int r = 0; r < source->rowCount(); ++r)
        combo->addItem(source->value(r, QStringLiteral("Description")).toString(),
                       QVariant(qlonglong(source->value(r, valueField).toDouble())));
    // The first entry is chosen by default, and an empty source leaves the index at -1, which the
    // readers of the combo test for.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->blockSignals(false);
}

}  // namespace

frmO_EsEj::frmO_EsEj(QWidget *parent) : QDialog(parent)
{
    // No close box: the window is left through its end button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this, "frmO_EsEj", QStringLiteral("Έσοδα - Έξοδα"), 13200, 8800);
    // The lists are sized first because controls are placed by their index and not in order of
    // creation. Shape1[0] is not assigned and stays null, so loops over Shape1 must skip it.
    Label1 = QList<QLabel *>(23, nullptr);
    Shape1 = QList<QFrame *>(6, nullptr);
    Text1 = QList<QLineEdit *>(6, nullptr);

    frame1 = b.add<QGroupBox>("frame1", QStringLiteral("Είδος καταχώρησης"), {120, 60, 2600, 900});
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Έσοδo"), {150, 380, 1150, 300}, frame1),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("Έξοδo"), {1350, 380, 1150, 300}, frame1)};
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral("Είδος παραστατικού:"), {2900, 120, 2000, 285});
    DBComboInvoiceTypes = b.add<QComboBox>("DBComboInvoiceTypes", QString(), {4950, 90, 4000, 315});
    DBComboInvoiceTypes->setProperty("controlType", QStringLiteral("DBCombo"));
    Label1[1] = b.add<QLabel>("Label1", 1, QStringLiteral("Τρόπος Πληρωμής"), {2900, 520, 2000, 285});
    DBComboPaymentSources = b.add<QComboBox>("DBComboPaymentSources", QString(), {4950, 490, 4000, 315});
    DBComboPaymentSources->setProperty("controlType", QStringLiteral("DBCombo"));
    chkCredit = b.add<QCheckBox>("chkCredit", QStringLiteral("Επί πιστώσει (κάρτα, επιταγή κ.τ.λ.)"),
                                 {9100, 90, 4000, 300});
    Label1[8] = b.add<QLabel>("Label1", 8, QStringLiteral("Αριθ. πιστωτικού εγγράφου"), {9100, 450, 3200, 285});
    txtCreditNo = b.add<QLineEdit>("txtCreditNo", QString(), {9100, 720, 3200, 315});
    txtCreditNo->setMaxLength(50);
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Να εκτυπωθεί μηχαν/φική απόδειξη"), {2900, 880, 3800, 300});
    Label1[4] = b.add<QLabel>("Label1", 4, QStringLiteral("Ημερομηνία :"), {120, 1200, 1300, 285});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1500, 1170, 1600, 315});
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    Label1[5] = b.add<QLabel>("Label1", 5, QStringLiteral("Επωνυμία :"), {120, 1600, 1300, 285});
    Text1[1] = b.add<QLineEdit>("Text1", 1, QString(), {1500, 1570, 5000, 315});
    Label1[3] = b.add<QLabel>("Label1", 3, QStringLiteral("Σειρά και Αρ. παραστατικού :"), {6650, 1600, 2700, 285});
    Text1[2] = b.add<QLineEdit>("Text1", 2, QString(), {9400, 1570, 1200, 315});
    Text1[3] = b.add<QLineEdit>("Text1", 3, QString(), {10700, 1570, 1700, 315});
    Label1[6] = b.add<QLabel>("Label1", 6, QStringLiteral("Α.Φ.Μ. :"), {120, 2000, 1300, 285});
    Text1[4] = b.add<QLineEdit>("Text1", 4, QString(), {1500, 1970, 2200, 315});
    Label1[9] = b.add<QLabel>("Label1", 9, QStringLiteral("Δ.Ο.Υ.:"), {3900, 2000, 850, 285});
    Text1[0] = b.add<QLineEdit>("Text1", 0, QString(), {4800, 1970, 2600, 315});
    Label1[10] = b.add<QLabel>("Label1", 10, QStringLiteral("Διεύθυνση :"), {7600, 2000, 1150, 285});
    Text1[5] = b.add<QLineEdit>("Text1", 5, QString(), {8800, 1970, 3600, 315});
    // Maximum text lengths by Text1 index, not by position on the form: index 0 is the tax office
    // box and index 1 the name.
    const int lengths[] = {50, 40, 10, 10, 50, 50};
    for (int i = 0; i < 6; ++i) {
        Text1[i]->setMaxLength(lengths[i]);
        // Boxes 0 to 4 carry the tag that SaveInput turns into the mandatory flag. The address,
        // box 5, is left without it.
        if (i <= 4)
            Text1[i]->setProperty("Tag", QStringLiteral("#Mandatory"));
    }

    Label1[18] = b.add<QLabel>("Label1", 18, QStringLiteral("Ανάλυση παραστατικού"), {120, 2450, 4000, 285});
    auto *cashGrid = b.add<EntryGrid>("DBGridO_Tameio", QString(), {120, 2750, 10800, 2600});
    DBGridO_Tameio = cashGrid;
    cmdAdd = {b.add<QPushButton>("cmdAdd", 0, QStringLiteral("Προσθήκη"), {11050, 2750, 1400, 400})};
    cmdDelete = {b.add<QPushButton>("cmdDelete", 0, QStringLiteral("Διαγραφή"), {11050, 3250, 1400, 400})};
    Label1[19] = b.add<QLabel>("Label1", 19, QStringLiteral("Κρατήσεις"), {120, 5450, 3000, 285});
    auto *taxGrid = b.add<EntryGrid>("DBGridO_KRATHS", QString(), {120, 5750, 7000, 1800});
    DBGridO_KRATHS = taxGrid;
    // Appended second so that index 1 means withholdings in both button lists. cmdAdd_Click and
    // cmdDelete_Click choose their grid by this index.
    cmdAdd << b.add<QPushButton>("cmdAdd", 1, QStringLiteral("Προσθήκη"), {7250, 5750, 1400, 400});
    cmdDelete << b.add<QPushButton>("cmdDelete", 1, QStringLiteral("Διαγραφή"), {7250, 6250, 1400, 400});

    Label1[17] = b.add<QLabel>("Label1", 17, QStringLiteral("Τελικά Σύνολα"), {8800, 5450, 3600, 285});
    const char *totalCaptions[] = {"Καθαρή αξία:", "Φ.Π.Α.:", "Παρακρ. φόροι:", "Συνολική Αξία"};
    // Label indexes of the four sums, matched by position with the captions above: the net amount
    // goes to label 2, VAT to 7, withholdings to 11 and the total to 12. DocumentTotalMoney writes
    // to the same four.
    const int totalIndexes[] = {2, 7, 11, 12};
    for (int i = 0; i < 4; ++i) {
        const int y = 5750 + i * 350;
        Label1[13 + i] = b.add<QLabel>("Label1", 13 + i, QString::fromUtf8(totalCaptions[i]), {8800, y, 1800, 285});
        QLabel *sum = b.add<QLabel>("Label1", totalIndexes[i], QStringLiteral("-"), {10650, y, 1800, 285});
        sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // HeaderClear finds the labels to reset by this tag, so a new sum label needs it too.
        sum->setProperty("Tag", QStringLiteral("Sum"));
        Label1[totalIndexes[i]] = sum;
    }

    Shape1[3] = b.add<PanelFrame>("Shape1", 3, QString(), {120, 7650, 3800, 1000});
    Shape1[3]->setFrameShape(QFrame::Box);
    Label1[20] = b.add<QLabel>("Label1", 20, QStringLiteral("Αποστολή στο MyData"), {200, 7680, 3000, 285});
    Label1[21] = b.add<QLabel>("Label1", 21, QStringLiteral("Έσοδα"), {200, 7980, 900, 285});
    Shape1[1] = b.add<QFrame>("Shape1", 1, QString(), {1150, 8000, 240, 240});
    Shape1[4] = b.add<QFrame>("Shape1", 4, QString(), {1500, 8000, 240, 240});
    Label1[22] = b.add<QLabel>("Label1", 22, QStringLiteral("Έξοδα"), {200, 8300, 900, 285});
    Shape1[2] = b.add<QFrame>("Shape1", 2, QString(), {1150, 8320, 240, 240});
    Shape1[5] = b.add<QFrame>("Shape1", 5, QString(), {1500, 8320, 240, 240});
    imgMyDataSend = b.add<QLabel>("imgMyDataSend", QStringLiteral("➜"), {2000, 8050, 600, 450});
    imgMyDataSend->hide();
    for (int i : {1, 2, 4, 5})
        lampSet(i, kLampGrey);
    Shape1[3]->setProperty("FillStyle", PanelFrame::kTransparent);

    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {8800, 7900, 1700, 500});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {10700, 7900, 1700, 500});
    lstPopUp = b.add<QListWidget>("lstPopUp", QString(), {0, 0, 1500, 1500});
    lstPopUp->hide();
    txtPopUpListTitle = b.add<QLineEdit>("txtPopUpListTitle", QString(), {0, 0, 3000, 315});
    txtPopUpListTitle->setReadOnly(true);
    txtPopUpListTitle->setFocusPolicy(Qt::NoFocus);
    txtPopUpListTitle->hide();
    b.enterEsc(nullptr, nullptr);

    DataInvoicetypes = new DataSource(this);
    DataInvoicetypes->setObjectName(QStringLiteral("DataInvoicetypes"));
    DataInvoicetypes->setReadOnly(true);
    DataPaymentSources = new DataSource(this);
    DataPaymentSources->setObjectName(QStringLiteral("DataPaymentSources"));
    DataPaymentSources->setReadOnly(true);
    // Unlike the two lookup sources, this one and the next stay writable. They get no database
    // here, since the work database does not exist until WorkDatabaseCreate runs.
    DataTameioTemp = new DataSource(this);
    DataTameioTemp->setObjectName(QStringLiteral("DataTameioTemp"));
    DataKrathsTemp = new DataSource(this);
    DataKrathsTemp->setObjectName(QStringLiteral("DataKrathsTemp"));

    // Wires one grid to its source, and the same code serves both. Edits flow from the gate to the
    // editor to GridAfterColUpdate, each inside runHandler under a name built from the grid's
    // object name.
    const auto gridSetUp = [this](EntryGrid *grid, DataSource *source, const GridColumns &columns) {
        grid->setModel(new DataTableModel(source, grid));
        grid->verticalHeader()->hide();
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        grid->setItemDelegate(new EntryGridDelegate(grid, source, columns, [this, grid](const QModelIndex &index) {
            runHandler(this, grid->objectName() + QStringLiteral("_AfterColUpdate"),
                       [&] { GridAfterColUpdate(grid, index); });
        }));
        grid->gate = [this, grid](const QModelIndex &index, bool typed) {
            bool allowed = false;
            runHandler(this, grid->objectName() + QStringLiteral("_BeforeColEdit"), [&] {
                // Typing on an unstarted line gives the order message even on the first list
                // column. A double click there passes on to GridBeforeEdit, which opens the list.
                if (typed && !lineStarted(grid, index.row())) {
                    messageBox(kOrderMessage, Buttons::Ok);
                    return;
                }
                allowed = GridBeforeEdit(grid, index);
            });
            return allowed;
        };
        grid->listButton = [this, grid] {
            runHandler(this, grid->objectName() + QStringLiteral("_ButtonClick"), [&] { PickListOpen(grid); });
        };
        // Keeps the source's current row in step with the grid, because storing and recalculating
        // work on the source's row. It must come after setModel, which gives the grid a new
        // selection model, and the comparison avoids setting a row that is already current.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [source](const QModelIndex &current) {
                    if (current.isValid() && current.row() != source->currentRow())
                        source->setCurrentRow(current.row());
                });
    };
    gridSetUp(cashGrid, DataTameioTemp, cashColumns());
    gridSetUp(taxGrid, DataKrathsTemp, withholdingColumns());

    for (int i = 0; i < 2; ++i) {
        // The clicked signal is emitted by the user's action and not by setChecked, so code can
        // set these buttons without starting the handler again. Code that needs the handler's
        // effect has to call it, as Option1_Click does with Check1_Click.
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
        connectHandler(cmdAdd[i], &QPushButton::clicked, this, "cmdAdd_Click", [this, i] { cmdAdd_Click(i); });
        connectHandler(cmdDelete[i], &QPushButton::clicked, this, "cmdDelete_Click", [this, i] { cmdDelete_Click(i); });
    }
    connectHandler(Check1, &QCheckBox::clicked, this, "Check1_Click", [this] { Check1_Click(); });
    connectHandler(chkCredit, &QCheckBox::clicked, this, "chkCredit_Click", [this] { chkCredit_Click(); });
    connectHandler(DBComboInvoiceTypes, &QComboBox::currentIndexChanged, this, "DBComboInvoiceTypes_Change",
                   [this] { DBComboInvoiceTypes_Change(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = Text1[i];
        // Any change to the text takes away the red that cmdSave_Click put on a faulty box.
        connectHandler(box, &QLineEdit::textChanged, this, "Text1_Change",
                       [box] { setControlColors(box, QColor(Qt::white), windowTextColor()); });
    }
    lstPopUp->installEventFilter(this);
    // Qt delivers a list's mouse events to its viewport and its key events to the list itself, so
    // both need the filter.
    lstPopUp->viewport()->installEventFilter(this);
}

// Covers a window destroyed without the end button. After cmdEnd_Click the path is empty and
// nothing is left to drop. The data sources are child objects, still alive while this body runs.
frmO_EsEj::~frmO_EsEj()
{
    if (!WorkDatabasePath.isEmpty())
        workDatabaseDrop();
}

// Loading happens once, on the first show, while activation runs on each show of a usable window.
void frmO_EsEj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
        if (!usable_) {
            // Told already; the window does not stay.
            QTimer::singleShot(0, this, [this] {
                ending_ = true;
                QDialog::done(Rejected);
            });
            return;
        }
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

// The order matters: the sending flags must be known and the expense button checked before
// typesRefresh, which picks its query by that button and lights the lamps from those flags.
void frmO_EsEj::Form_Load()
{
    FormPositionKeep(this, false);
    FormDataControlsBind(this, State().BranchDBPath, true);
    SenderPresent = !MyDataSenderProgram().isEmpty();
    ExpensesSendingActive = yes(SettingGet(QStringLiteral("MyDataExpencesActive")));
    IncomeSendingActive = yes(SettingGet(QStringLiteral("MyDataIncomeActive")));
    sourcesRefresh();
    Option1[1]->setChecked(true);
    // Set by hand because setChecked does not start Option1_Click, which compares against this
    // value.
    kindShown_ = 1;
    typesRefresh();
    HeaderClear();
    Check1->hide();
    txtCreditNo->hide();
    Label1[8]->hide();
    DTPicker1->setDate(platform::os::today());
    try {
        WorkDatabaseCreate();
    } catch (const ::platform::Error &e) {
        usable_ = false;
        // The error text is split at the first colon followed by a space: the part before it is
        // shown as the path and the rest, with any later colons, as the reason. The colon of a
        // drive letter is followed by a slash, so it does not split the path.
        const QString path = e.description().section(QStringLiteral(": "), 0, 0);
        const QString why = e.description().section(QStringLiteral(": "), 1);
        messageBox(GetMessage(1343, {Variant(path), Variant(why)}), Buttons::Ok, Icon::Critical);
    }
}

void frmO_EsEj::Form_Activate()
{
    if (DBComboPaymentSources->count() > 0 && DBComboPaymentSources->currentIndex() < 0)
        DBComboPaymentSources->setCurrentIndex(0);
    Option1[1]->setFocus();
    MousePointerSet(0);
}

void frmO_EsEj::reject()
{
    // Esc and the window manager do not end the entry: the end button does.
    if (ending_)
        QDialog::reject();
}

bool frmO_EsEj::isExpense() const
{
    return Option1[1]->isChecked();
}

// Reloads the document types for the current school, with statement 190 for expenses and 191 for
// income.
void frmO_EsEj::typesRefresh()
{
    const Variant school(qint64(State().CurrentSchoolID));
    const BoundSql q = isExpense() ? GetSQL(190, {school}) : GetSQL(191, {school});
    DataInvoicetypes->setRecordSource(q.sql);
    DataInvoicetypes->setParameters(q.params);
    DataInvoicetypes->refresh();
    fillCombo(DBComboInvoiceTypes, DataInvoicetypes, QStringLiteral("InvoiceTypeID"));
    // Called directly because fillCombo blocks the signal that would normally start it. Without it
    // the lamps and TypeHasCounter would still describe the previous list.
    DBComboInvoiceTypes_Change();
}

// The list depends on OnCredit, so that flag must be set before the call. Refilling puts the
// choice back on the first payment source.
void frmO_EsEj::sourcesRefresh()
{
    const BoundSql q = OnCredit ? GetSQL(175) : GetSQL(174);
    DataPaymentSources->setRecordSource(q.sql);
    DataPaymentSources->setParameters(q.params);
    DataPaymentSources->refresh();
    fillCombo(DBComboPaymentSources, DataPaymentSources, QStringLiteral("ID"));
}

bool frmO_EsEj::InvoiceTypeIsToBeSent() const
{
    if (DBComboInvoiceTypes->currentIndex() < 0)
        return false;
    return InvoiceTypeMustBeSent(Variant(qint64(DBComboInvoiceTypes->currentData().toLongLong())));
}

// Makes a new scratch file and points both grids at it. An error passes to the caller, and
// Form_Load turns it into the message that closes the window.
void frmO_EsEj::WorkDatabaseCreate()
{
    // The namespace is needed: inside the class the bare name would find this method and not the
    // function that creates the file.
    WorkDatabasePath = varto::WorkDatabaseCreate(State().ScrapFolderPath);
    const auto bind = [this](DataSource *source, const char *table, QTableView *grid, const GridColumns &columns) {
        // The source is closed before its database changes, since on a repeated call it may have
        // been bound to the previous file.
        source->close();
        source->setDatabaseName(WorkDatabasePath);
        source->setRecordSource(QString::fromLatin1(table));
        source->setParameters({});
        source->refresh();
        GridColumnsShow(grid, source, columns.fields, columns.captions);
        const bool cash = grid == DBGridO_Tameio;
        // Widths follow the shown fields by position, and the column is then looked up by name, so
        // the order of fields in the table does not matter.
        const QList<int> widths = cash ? QList<int>{35, 210, 100, 170, 80, 95} : QList<int>{35, 170, 120, 120};
        for (int i = 0; i < columns.fields.size(); ++i)
            grid->setColumnWidth(source->fieldIndex(columns.fields.at(i)), widths.value(i, 100));
    };
    bind(DataTameioTemp, "O_TAMEIO", DBGridO_Tameio, cashColumns());
    bind(DataKrathsTemp, "O_KRATHS", DBGridO_KRATHS, withholdingColumns());
}

// Both sources let go of the file before it is deleted. Clearing the path afterwards tells the
// destructor that there is nothing left to remove.
void frmO_EsEj::workDatabaseDrop()
{
    DataTameioTemp->close();
    DataKrathsTemp->close();
    WorkDatabaseDelete(WorkDatabasePath);
    WorkDatabasePath.clear();
}

// Handed to the save as its callback. The lines are emptied by replacing the whole work database
// and not row by row. The date, document type, payment source and credit tick keep their values
// for the next document.
void frmO_EsEj::NewDocumentPrepare()
{
    HeaderClear();
    workDatabaseDrop();
    WorkDatabaseCreate();
}

void frmO_EsEj::HeaderClear()
{
    for (QLineEdit *box : std::as_const(Text1))
        box->clear();
    txtCreditNo->clear();
    for (QLabel *label : std::as_const(Label1))
        if (label && label->property("Tag").toString() == QLatin1String("Sum"))
            label->setText(QStringLiteral("-"));
}

// Writes the current line to the work database, and does nothing when the source is closed, empty
// or has no current row.
void frmO_EsEj::GridRowStore(DataSource *source)
{
    if (!source->isOpen() || source->rowCount() == 0 || source->currentRow() < 0)
        return;
    try {
        source->save();
    } catch (const ::platform::Error &e) {
        // Error 3426 gets one more try after a wait of one second, and a second failure goes to
        // the caller. Other errors are passed on at once.
        if (e.number() != 3426)
            throw;  // the line stays pending, and the operator is told why
        WaitSeconds(1);
        source->save();
    }
}

// Works on the source's current row, so callers must set that row first. VAT and total are derived
// again from net amount and rate, with a null rate taken as zero, and the line is stored before
// the totals are read.
void frmO_EsEj::CashLineRecalculate()
{
    const int row = DataTameioTemp->currentRow();
    if (row >= 0) {
        const Variant rate = DataTameioTemp->value(row, QStringLiteral("VATRate"));
        const CashLineAmounts a =
            CashLineCompute(moneyOf(DataTameioTemp->value(row, QStringLiteral("NetAmount"))),
                            (rate.isNull() || rate.isEmpty()) ? 0.0 : rate.toDouble());
        DataTameioTemp->setValue(row, QStringLiteral("VATAmount"), Variant(a.vat.toDouble()));
        DataTameioTemp->setValue(row, QStringLiteral("AMMOUNT"), Variant(a.total.toDouble()));
    }
    GridRowStore(DataTameioTemp);
    DocumentTotalGet(QStringLiteral("TOTAL"));
}

void frmO_EsEj::WithholdingsRefresh()
{
    GridRowStore(DataKrathsTemp);
    DocumentTotalGet(QStringLiteral("TOTAL"));
}

// Reads the totals from the work database, so a line not yet stored is not counted. Refreshing the
// four labels is part of the job, and callers that ignore the result want just that.
Money frmO_EsEj::DocumentTotalMoney(const QString &which)
{
    const EntryTotals t = DocumentTotalsRead(WorkDatabasePath);
    Label1[2]->setText(DocumentTotalText(t.net));
    Label1[7]->setText(DocumentTotalText(t.vat));
    Label1[11]->setText(DocumentTotalText(t.krat));
    Label1[12]->setText(DocumentTotalText(t.total));
    return DocumentTotalPick(t, which);
}

double frmO_EsEj::DocumentTotalGet(const QString &which)
{
    return DocumentTotalMoney(which).toDouble();
}

// The raw colour number is kept in a property beside the style sheet. Red sits in the lowest byte:
// 0x00FFFF splits into red 255, green 255 and blue 0, which gives yellow.
void frmO_EsEj::lampSet(int index, int colour)
{
    QFrame *shape = Shape1[index];
    shape->setProperty("FillColor", colour);
    // Colours are kept as the lamps keep them: blue, green, red from the high byte down.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    shape->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
}

void frmO_EsEj::SendIndicatorsShow(bool toBeSent, bool expense)
{
    const SendIndicators s =
        SendIndicatorsCompute(SenderPresent, IncomeSendingActive, ExpensesSendingActive, toBeSent, expense);
    lampSet(1, s.incomeLamp);
    lampSet(2, s.expenseLamp);
    lampSet(4, s.documentLamp);
    lampSet(5, s.documentLamp);
    // These three settings are optional: when the computation gives no value, the control keeps
    // the visibility it had before.
    if (s.incomeDocumentShown)
        Shape1[4]->setVisible(*s.incomeDocumentShown);
    if (s.expenseDocumentShown)
        Shape1[5]->setVisible(*s.expenseDocumentShown);
    if (s.sendPictureShown)
        imgMyDataSend->setVisible(*s.sendPictureShown);
    Shape1[3]->setProperty("FillStyle", s.hatched ? PanelFrame::kHatched : PanelFrame::kTransparent);
    Shape1[3]->update();
}

void frmO_EsEj::Option1_Click(int index)
{
    // A click on the button already chosen changes nothing, and reloading the types would lose the
    // chosen one.
    if (index == kindShown_)
        return;
    // All rows are fetched before counting. The kind is locked once cash lines exist because the
    // accounts offered in the pick list depend on it.
    DataTameioTemp->fetchAll();
    if (DataTameioTemp->rowCount() > 0) {
        messageBox(QStringLiteral("Δεν μπορείτε να αλλάξετε το είδος καταχώρησης αφού έχετε συμπληρώσει πίνακες"),
                   Buttons::Ok);
        // The clicked button is already checked when the handler runs, so the former one is
        // checked again. setChecked emits no click, so this does not come back here.
        Option1[kindShown_]->setChecked(true);
        return;
    }
    kindShown_ = index;
    Check1->setVisible(index == 0);
    if (index == 1) {
        Check1->setChecked(false);
        // Unticking from code does not start the handler, and without this call the series and
        // number boxes could stay disabled for an expense.
        Check1_Click();
    }
    typesRefresh();
}

// With the box ticked, the series and number boxes are disabled. Their enabled state also travels
// with them in SaveInput, so it matters to the save and not just to the screen.
void frmO_EsEj::Check1_Click()
{
    const bool systemNumbers = Check1->isChecked();
    Text1[2]->setEnabled(!systemNumbers);
    Text1[3]->setEnabled(!systemNumbers);
    Label1[3]->setEnabled(!systemNumbers);
}

void frmO_EsEj::chkCredit_Click()
{
    // Must come before sourcesRefresh, which chooses between statements 175 and 174 by this flag.
    OnCredit = chkCredit->isChecked();
    txtCreditNo->setVisible(OnCredit);
    Label1[8]->setVisible(OnCredit);
    sourcesRefresh();
}

void frmO_EsEj::DBComboInvoiceTypes_Change()
{
    const int i = DBComboInvoiceTypes->currentIndex();
    if (i < 0)
        return;
    // Combo and source share their order, so the index serves as the row number.
    if (i < DataInvoicetypes->rowCount())
        DataInvoicetypes->setCurrentRow(i);
    const Variant type(qint64(DBComboInvoiceTypes->currentData().toLongLong()));
    // A type with code 0 is not looked up, and neither the counter flag nor the lamps are changed
    // for it.
    if (type.toDouble() == 0)
        return;
    TypeHasCounter = InvoiceTypeHasCounter(type);
    SendIndicatorsShow(InvoiceTypeMustBeSent(type), isExpense());
}

DataSource *frmO_EsEj::sourceOf(const QTableView *grid) const
{
    return grid == DBGridO_Tameio ? DataTameioTemp : DataKrathsTemp;
}

QString frmO_EsEj::fieldOf(const QTableView *grid, int column) const
{
    return sourceOf(grid)->fields().value(column).name;
}

// A line counts as started once its first list column holds something other than spaces: the
// account description in the cash grid, the kind of withholding in the other. A row outside the
// source is not started.
bool frmO_EsEj::lineStarted(const QTableView *grid, int row) const
{
    DataSource *source = sourceOf(grid);
    if (row < 0 || row >= source->rowCount())
        return false;
    const GridColumns &c = grid == DBGridO_Tameio ? cashColumns() : withholdingColumns();
    return !blank(source->value(row, c.listed.first()));
}

// Sorts a cell into one of three cases. A list column opens its list and refuses the editor, a
// computed column refuses silently, and a typed column opens if the line is started.
bool frmO_EsEj::GridBeforeEdit(QTableView *grid, const QModelIndex &index)
{
    const GridColumns &c = grid == DBGridO_Tameio ? cashColumns() : withholdingColumns();
    const QString field = fieldOf(grid, index.column());
    if (c.listed.contains(field, Qt::CaseInsensitive)) {
        PickListOpen(grid);
        return false;
    }
    if (!c.typed.contains(field, Qt::CaseInsensitive))
        return false;  // computed
    if (!lineStarted(grid, index.row())) {
        messageBox(kOrderMessage, Buttons::Ok);
        return false;
    }
    return true;
}

void frmO_EsEj::GridAfterColUpdate(QTableView *grid, const QModelIndex &index)
{
    // The recalculation reads the source's current row, so it has to be the edited one before
    // going on.
    sourceOf(grid)->setCurrentRow(index.row());
    if (grid == DBGridO_KRATHS) {
        WithholdingsRefresh();
        return;
    }
    // This is a reminder and does not stop the work: the line is still computed with the rate it
    // holds, which counts as zero when null.
    if (blank(DataTameioTemp->value(index.row(), QStringLiteral("VatTypeDescription"))))
        messageBox(QStringLiteral("Παραλείψατε την κατηγορία του Φ.Π.Α."), Buttons::Ok);
    CashLineRecalculate();
}

// Shows the list for the grid's current cell, with entries that depend on the field. The choice is
// written later by lstPopUp_Choose, which relies on the grid remembered here and on its current
// cell.
void frmO_EsEj::PickListOpen(QTableView *grid)
{
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return;
    const GridColumns &c = grid == DBGridO_Tameio ? cashColumns() : withholdingColumns();
    const QString field = fieldOf(grid, index.column());
    if (!c.listed.contains(field, Qt::CaseInsensitive))
        return;
    // The first list column may open on an empty line, since choosing there is what starts the
    // line. The others must wait for it.
    if (field.compare(c.listed.first(), Qt::CaseInsensitive) != 0 && !lineStarted(grid, index.row())) {
        messageBox(kOrderMessage, Buttons::Ok);
        return;
    }
    sourceOf(grid)->setCurrentRow(index.row());
    PickListGrid = grid;
    txtPopUpListTitle->setText(grid->model()->headerData(index.column(), Qt::Horizontal).toString());
    QString sql;
    QString separator = QStringLiteral(" ");
    if (field.compare(QLatin1String("AITIA"), Qt::CaseInsensitive) == 0) {
        // The argument is true for income, so the accounts offered follow the kind chosen at the
        // top of the form.
        sql = AccountsPickSql(!isExpense());
    } else if (field.compare(QLatin1String("VatTypeDescription"), Qt::CaseInsensitive) == 0) {
        sql = VatCategoriesPickSql();
        separator = QStringLiteral("#");
    } else {
        sql = TaxKindsPickSql();
    }
    QString dataField;
    ListFillFromSql(State().BranchDBPath, sql, lstPopUp, separator, dataField);
    lstPopUp->setGeometry(grid->geometry());
    const QString current = sourceOf(grid)->value(index.row(), field).toString().section(QLatin1Char(','), 0, 0).trimmed();
    // The selection is cleared first so that, when the cell's text matches no entry, nothing is
    // selected and Enter writes nothing.
    lstPopUp->setCurrentRow(-1);
    lstPopUp->clearSelection();
    for (int i = 0; i < lstPopUp->count(); ++i)
        if (!current.isEmpty() && lstPopUp->item(i)->text().trimmed() == current) {
            lstPopUp->setCurrentRow(i);
            break;
        }
    lstPopUp->show();
    lstPopUp->raise();
    // The list needs the focus to receive its keys, and losing it is what closes the list in
    // eventFilter.
    lstPopUp->setFocus();
    // The title stands on the list's top edge.
    const QRect list = lstPopUp->geometry();
    txtPopUpListTitle->move(list.left(), list.top() - txtPopUpListTitle->height());
    txtPopUpListTitle->show();
    txtPopUpListTitle->raise();
}

void frmO_EsEj::pickListHide()
{
    lstPopUp->hide();
    txtPopUpListTitle->hide();
}

// Writes the chosen entry into the cell the list was opened for, together with the code taken from
// the entry's text, then stores the line and refreshes the totals.
void frmO_EsEj::lstPopUp_Choose()
{
    QListWidgetItem *item = lstPopUp->currentItem();
    // A release over the empty part of the list, with nothing selected, must not write anything.
    if (!item || !item->isSelected() || !PickListGrid)
        return;
    QTableView *grid = PickListGrid;
    const QModelIndex index = grid->currentIndex();
    DataSource *source = sourceOf(grid);
    const QString field = fieldOf(grid, index.column());
    const QString text = item->text();
    const int row = index.row();
    if (grid == DBGridO_Tameio) {
        if (field.compare(QLatin1String("VatTypeDescription"), Qt::CaseInsensitive) == 0) {
            const std::optional<double> rate = PickEntryRate(text);
            // The check comes before any write, so an entry without a readable rate leaves the
            // line as it was.
            if (!rate) {
                messageBox(GetMessage(1344, {Variant(text)}), Buttons::Ok, Icon::Exclamation);
                pickListHide();
                grid->setFocus();
                return;
            }
            source->setValue(row, field, Variant(text));
            source->setValue(row, QStringLiteral("VatTypeID"), Variant(PickEntryCode(text).toLongLong()));
            // The rate goes into the line with the description and code, because
            // CashLineRecalculate takes it from the line and not from the list.
            source->setValue(row, QStringLiteral("VATRate"), Variant(*rate));
        } else {
            source->setValue(row, field, Variant(text));
            source->setValue(row, QStringLiteral("ACCOUNT_NO"), Variant(PickEntryCode(text)));
        }
        // GridRowStore saves the source's current row, so the written row is made current first.
        source->setCurrentRow(row);
        GridRowStore(source);
        CashLineRecalculate();
    } else {
        source->setValue(row, field, Variant(text));
        source->setValue(row, QStringLiteral("TaxTypeID"), Variant(PickEntryCode(text).toLongLong()));
        source->setCurrentRow(row);
        GridRowStore(source);
        WithholdingsRefresh();
    }
    pickListHide();
    grid->setFocus();
}

// Handles the open pick list. Enter chooses, Esc closes, and a printable key closes without
// choosing. Returning true keeps these keys from the list and from the dialog behind it. Arrows
// and other keys pass on, so the operator can move through the entries.
bool frmO_EsEj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstPopUp) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                runHandler(this, "lstPopUp_KeyPress", [this] { lstPopUp_Choose(); });
                if (PickListGrid)
                    PickListGrid->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                pickListHide();
                if (PickListGrid)
                    PickListGrid->setFocus();
                return true;
            }
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                pickListHide();
                if (PickListGrid)
                    PickListGrid->setFocus();
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            // Reached also when the list is hidden or a message takes the focus. Hiding it again
            // does no harm.
            pickListHide();
            break;
        default: break;
        }
    } else if (watched == lstPopUp->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // One click is enough to choose, since the press has already selected the entry by the
        // time of the release. The event still goes on to the list afterwards.
        runHandler(this, "lstPopUp_MouseUp", [this] { lstPopUp_Choose(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmO_EsEj::cmdAdd_Click(int index)
{
    DataTameioTemp->fetchAll();
    // Withholdings need at least one cash line in the document.
    if (index == 1 && DataTameioTemp->rowCount() == 0) {
        messageBox(QStringLiteral("Πρέπει να συμπληρώσετε μία τουλάχιστον γραμμή στην 'Ανάλυση παραστατικού"),
                   Buttons::Ok);
        return;
    }
    DataSource *source = index == 0 ? DataTameioTemp : DataKrathsTemp;
    QTableView *grid = index == 0 ? DBGridO_Tameio : DBGridO_KRATHS;
    const int row = source->addRow();
    const QList<platform::db::FieldInfo> fields = source->fields();
    for (int c = 0; c < fields.size(); ++c) {
        const FieldType t = fields.at(c).type;
        // Numeric fields start at zero and not null, so the new line can be computed and summed
        // before the operator fills it.
        if (t == FieldType::Double || t == FieldType::Single || t == FieldType::Integer || t == FieldType::Currency)
            source->setValue(row, c, Variant(0.0));
    }
    source->save();
    // The saved line is read back from the database, then the last row is located in the refreshed
    // set. The row number from addRow is not used after this point.
    source->refresh();
    source->moveLast();
    const int last = source->rowCount() - 1;
    const QModelIndex cell = grid->model()->index(last, source->fieldIndex(QStringLiteral("IDTemp")));
    // Making the cell current also moves the source's row, through the connection made in the
    // constructor.
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell, QAbstractItemView::PositionAtBottom);
}

// Deletes the line under the grid's current cell, or the source's current row if the grid has
// none. Afterwards the first remaining line becomes current and the totals are read again.
void frmO_EsEj::cmdDelete_Click(int index)
{
    DataSource *source = index == 0 ? DataTameioTemp : DataKrathsTemp;
    QTableView *grid = index == 0 ? DBGridO_Tameio : DBGridO_KRATHS;
    const QModelIndex current = grid->currentIndex();
    if (current.isValid())
        source->setCurrentRow(current.row());
    if (source->rowCount() > 0 && source->currentRow() >= 0) {
        source->removeRow(source->currentRow());
        if (source->rowCount() > 0) {
            source->moveFirst();
            grid->setCurrentIndex(grid->model()->index(0, source->fieldIndex(QStringLiteral("IDTemp"))));
        }
    }
    grid->viewport()->update();
    DocumentTotalGet(QStringLiteral("TOTAL"));
}

// Takes a snapshot of all that the save needs, so the writing code does not touch the controls.
// With nothing chosen in a combo, its field keeps the default value.
IncomeExpenseSave frmO_EsEj::SaveInput() const
{
    IncomeExpenseSave in;
    in.workDatabase = WorkDatabasePath;
    in.expense = isExpense();
    in.printBox = Check1->isChecked();
    in.onCredit = OnCredit;
    in.creditNumber = txtCreditNo->text();
    if (DBComboInvoiceTypes->currentIndex() >= 0)
        in.typeId = Variant(qint64(DBComboInvoiceTypes->currentData().toLongLong()));
    in.typeHasCounter = TypeHasCounter;
    if (DBComboPaymentSources->currentIndex() >= 0) {
        in.paymentSource = Variant(qint64(DBComboPaymentSources->currentData().toLongLong()));
        in.paymentSourceText = DBComboPaymentSources->currentText();
    }
    in.date = DTPicker1->date();
    // Appended in Text1 order, because the check reports faulty boxes by these positions and
    // cmdSave_Click uses them to index Text1.
    for (QLineEdit *box : Text1)
        in.boxes.append({box->text().trimmed(), box->isEnabled(),
                         box->property("Tag").toString().contains(QStringLiteral("#Mandatory"), Qt::CaseInsensitive)});
    // This is the label's text as it stands, so it reflects the last call of DocumentTotalMoney.
    in.totalText = Label1[12]->text();
    in.senderPresent = SenderPresent;
    in.typeToBeSent = InvoiceTypeIsToBeSent();
    in.incomeSendingActive = IncomeSendingActive;
    in.expensesSendingActive = ExpensesSendingActive;
    return in;
}

bool frmO_EsEj::DocumentMustBeSent(qint64 documentId) const
{
    return varto::DocumentMustBeSent(documentId, SaveInput());
}

// Stores pending lines, checks, then writes. The lines go first because the check is given the
// work database and not the grids, so a pending edit would be missed.
void frmO_EsEj::cmdSave_Click()
{
    GridRowStore(DataTameioTemp);
    GridRowStore(DataKrathsTemp);
    for (QLineEdit *box : std::as_const(Text1)) {
        box->setText(box->text().trimmed());
        // Setting an unchanged text emits no signal, so the red of an earlier attempt is taken
        // away here explicitly.
        setControlColors(box, QColor(Qt::white), windowTextColor());
    }
    // The snapshot must be taken before the controls are disabled below, since it records whether
    // each box is enabled.
    const IncomeExpenseSave in = SaveInput();
    const EntryCheck check = IncomeExpenseCheck(in.boxes, in.workDatabase, in.typeId, in.paymentSource);
    for (int i : check.redBoxes)
        setControlColors(Text1[i], QColor(Qt::red), windowTextColor());
    if (!check.passed()) {
        for (long message : check.messages)
            messageBox(GetMessage(message), Buttons::Ok);
        return;
    }
    // The controls take no input while the document is written; the preview of its text (a
    // window of its own) stays usable.
    QList<QWidget *> disabled;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isEnabled()) {
            child->setEnabled(false);
            disabled.append(child);
        }
    // The guard gives the controls back on every way out, including an exception from the save.
    const auto enable = qScopeGuard([&] {
        for (QWidget *child : std::as_const(disabled))
            child->setEnabled(true);
    });
    IncomeExpenseDocumentSave(in, [this] { NewDocumentPrepare(); });
}

void frmO_EsEj::cmdEnd_Click()
{
    workDatabaseDrop();
    FormPositionKeep(this, true);
    // Set before closing so that reject() would no longer hold the window. done() is called
    // directly and closes with Accepted.
    ending_ = true;
    QDialog::done(Accepted);
}

// The window belongs to the parent when one is given. With a null parent the caller has to delete
// it.
QWidget *IncomeExpenseEntryCreate(QWidget *parent)
{
    return new frmO_EsEj(parent);
}

}  // namespace varto
