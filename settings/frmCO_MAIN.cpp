/*
 * Shows a searchable list of partners beside the card of the current one, with the students linked
 * to that partner and the resulting commission. The current row of dtCoop leads: when it moves,
 * dtCoop_Reposition brings the grid, the unbound controls, the links in dtLinks and the commission
 * label after it. Typed text waits in the bound controls until the focus leaves a box, or until an
 * action that depends on stored data calls cardWrite and linksWrite first. The flags loaded_,
 * showing_ and checking_ keep loading, refilling and messages from being taken for the user's own
 * edits.
 */
#include "settings/frmCO_MAIN.h"

#include "core/message_tip.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/sms_email.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "reports/CR_R_LISTS2.h"
#include "settings/partners.h"
#include "settings/settings.h"
#include "shell/frmCRView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// The first date a picker offers; showing it means "no date".
const QDate kNoDate(1900, 1, 1);

const QString kNewPartnerText = QStringLiteral("{Νέα καταχώρηση}");

// The links grid: only the relation and the two terms are edited in place.
class LinksModel : public DataTableModel {
public:
    using DataTableModel::DataTableModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = DataTableModel::flags(index);
        // An invalid index or a column beyond the source's fields gives an empty name. That name
        // matches none of the three editable fields below, so such a cell ends up read-only.
        const QString field = index.isValid() && index.column() < source()->columnCount()
                                  ? source()->fields().at(index.column()).name
                                  : QString();
        if (field != QLatin1String("CommissionRate") && field != QLatin1String("CommissionPerUnit") &&
            field != QLatin1String("Relation"))
            f &= ~Qt::ItemIsEditable;
        return f;
    }
};

// The report is created at the first call and kept until the program ends, so every form shares
// one instance. The static pointer owns it, and callers must not delete what they get.
platform::report::Report &LabelsReport()
{
    static const std::unique_ptr<platform::report::Report> report = CR_R_LISTS2Create();
    return *report;
}

void backColourSet(QWidget *box, bool grey)
{
    QPalette p = box->palette();
    // The normal colour comes from the application's palette and not from the box, because the
    // box's own palette may still hold the grey of an earlier failed search.
    p.setColor(QPalette::Base, grey ? QColor(190, 190, 190) : qApp->palette().color(QPalette::Base));
    box->setPalette(p);
}

}  // namespace

// Builds the controls, the data sources and the connections, but refreshes no data source; that
// waits for Form_Load at the first show. Object names matter here, since the binding further down
// derives field names from them.
frmCO_MAIN::frmCO_MAIN(QWidget *parent) : QWidget(parent)
{
    FormBuilder b(this, "frmCO_MAIN", QStringLiteral("Καρτέλες συνεργατών"), 12000, 7900);
    // Closing destroys the form, so whoever holds a pointer to it must not use it after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    mnuClose = menuBar->addAction(QStringLiteral("[<]"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    mnuPrints = menuBar->addMenu(QStringLiteral("Εκτυπώσεις"));
    mnuPrints->setObjectName(QStringLiteral("mnuPrints"));
    mnuPrintSummary = mnuPrints->addAction(QStringLiteral("Εκτύπωση συνεργατών συνοπτική"));
    mnuPrintSummary->setObjectName(QStringLiteral("mnuPrintSummary"));
    mnuPrintDetailed = mnuPrints->addAction(QStringLiteral("Εκτύπωση συνεργατών αναλυτική"));
    mnuPrintDetailed->setObjectName(QStringLiteral("mnuPrintDetailed"));
    mnuLabels = mnuPrints->addAction(QStringLiteral("Ετικέτες αλληλογραφίας"));
    mnuLabels->setObjectName(QStringLiteral("mnuLabels"));

    // The small symbol buttons above the list.
    const auto symbol = [&](const char *name, const char *text, const char *tip, int left) {
        auto *c = b.add<QPushButton>(name, QString::fromUtf8(text), {left, 60, 560, 400});
        c->setToolTip(QString::fromUtf8(tip));
        return c;
    };
    cmdNew = symbol("cmdNew", "+", "Καταχώρηση Νέου συνεργάτη", 60);
    cmdDelete = symbol("cmdDelete", "−", "Διαγραφή συνεργάτη", 640);
    cmdLabels = symbol("cmdLabels", "✉", "Εκτύπωση ετικετών", 1220);
    cmdPrintSummary = symbol("cmdPrintSummary", "Σ", "Συνοπτική εκτύπωση", 1800);
    cmdPrintDetailed = symbol("cmdPrintDetailed", "≡", "Αναλυτική εκτύπωση", 2380);
    imgSMS = b.add<QToolButton>("imgSMS", QStringLiteral("SMS"), {2960, 60, 760, 400});
    imgSMS->setToolTip(QStringLiteral("Στέλνει το τηλέφωνο στο χαρτοφύλακα αποστολής SMS"));

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {60, 520, 3900, 6660});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lblSearch = b.add<QLabel>("lblSearch", QStringLiteral("Αναζήτηση =>"), {60, 7290, 1300, 285});
    txtSearch = b.add<QLineEdit>("txtSearch", QString(), {1400, 7260, 2560, 315});

    SSTab1 = b.add<QTabWidget>("SSTab1", QString(), {4080, 60, 7860, 7740});
    auto *card = new QWidget(SSTab1), *links = new QWidget(SSTab1);
    card->setObjectName(QStringLiteral("tabCard"));
    links->setObjectName(QStringLiteral("tabLinks"));
    SSTab1->addTab(card, QStringLiteral("Στοιχεία"));
    SSTab1->addTab(links, QStringLiteral("Σχέσεις - Προμήθειες"));

    // The card: a caption and a box per field, two columns.
    const auto box = [&](const char *field, const char *caption, int column, int top, int width = 2240) {
        const int left = column == 0 ? 120 : 3960;
        b.add<QLabel>((QByteArray("lbl") + field).constData(), QString::fromUtf8(caption), {left, top, 1400, 285}, card);
        // The name must be "txt" followed by the exact field name, because the binding loop cuts
        // the field out of it. The box starts 1440 to the right of its caption: column 0 gives 120
        // + 1440 = 1560, the same left edge that txtZIP is given by hand.
        return b.add<QLineEdit>((QByteArray("txt") + field).constData(), QString(), {left + 1440, top - 30, width, 315}, card);
    };
    txtLNAME = box("LNAME", "Επώνυμο", 0, 240);
    txtFNAME = box("FNAME", "Όνομα", 0, 640);
    for (QLineEdit *name : {txtLNAME, txtFNAME}) {
        QFont f = name->font();
        f.setBold(true);
        name->setFont(f);
    }
    txtFATHERNAME = box("FATHERNAME", "Πατρώνυμο", 0, 1040);
    txtPROFESSION = box("PROFESSION", "Επάγγελμα", 0, 1440);
    txtADDRESS = box("ADDRESS", "Οδός - αριθμός", 0, 1840);
    b.add<QLabel>("lblZIP", QStringLiteral("ΤΚ - Πόλη"), {120, 2240, 1400, 285}, card);
    txtZIP = b.add<QLineEdit>("txtZIP", QString(), {1560, 2210, 700, 315}, card);
    txtTOWN = b.add<QLineEdit>("txtTOWN", QString(), {2320, 2210, 1480, 315}, card);
    txtAFM = box("AFM", "Α.Φ.Μ", 0, 2640);
    txtDOY = box("DOY", "Δ.Ο.Υ.", 0, 3040);
    txtADT = box("ADT", "Α.Δ.Τ.", 0, 3440);
    txtIKA = box("IKA", "Α.Μ.Κ.Α.", 0, 3840);
    txtPH_HOME = box("PH_HOME", "Σπίτι", 1, 240);
    txtPH_JOB = box("PH_JOB", "Γραφείο", 1, 640);
    txtPH_MOB = box("PH_MOB", "Κινητό", 1, 1040);
    txtPH_FAX = box("PH_FAX", "FAX", 1, 1440);
    const auto datePicker = [&](const char *field, const char *caption, int top) {
        b.add<QLabel>((QByteArray("lbl") + field).constData(), QString::fromUtf8(caption), {3960, top, 1400, 285}, card);
        auto *d = b.add<QDateEdit>((QByteArray("dtp") + field).constData(), QString(), {5400, top - 30, 1600, 315}, card);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(kNoDate);
        // Qt shows this text in place of the date when the picker stands at its minimum, so
        // kNoDate looks blank. It is a space because an empty text would switch the feature off
        // and show 01/01/1900.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(kNoDate);
        return d;
    };
    dtpBORNDATE = datePicker("BORNDATE", "Ημ. γέν.", 1840);
    dtpNAMEDAY = datePicker("NAMEDAY", "Ημ. εορτής", 2240);
    b.add<QLabel>("lblAccountCode", QStringLiteral("Κωδ. λογ."), {3960, 2640, 1400, 285}, card);
    cboAccountCode = b.add<QComboBox>("cboAccountCode", QString(), {5400, 2610, 2240, 315}, card);
    b.add<QLabel>("lblEMAIL", QStringLiteral("Emails"), {120, 4300, 1400, 285}, card);
    txtEMAIL = b.add<QPlainTextEdit>("txtEMAIL", QString(), {1560, 4270, 6080, 900}, card);
    b.add<QLabel>("lblCOMMENTS", QStringLiteral("Σχόλια"), {120, 5300, 1400, 285}, card);
    txtCOMMENTS = b.add<QPlainTextEdit>("txtCOMMENTS", QString(), {1560, 5270, 6080, 1700}, card);
    // The search key has a hidden box of its own so that it is bound, marked as changed and
    // written together with the visible fields.
    txtINDEXNAME = b.add<QLineEdit>("txtINDEXNAME", QString(), {120, 7000, 1000, 315}, card);
    txtINDEXNAME->hide();

    // The links, their terms and the student search.
    b.add<QLabel>("lblDefaultCommissionRate", QStringLiteral("Προμήθεια επί εισπράξεων (Π%)"), {120, 200, 3000, 285}, links);
    txtDefaultCommissionRate = b.add<QLineEdit>("txtDefaultCommissionRate", QString(), {3180, 170, 1100, 315}, links);
    b.add<QLabel>("lblDefaultCommissionPerStudent", QStringLiteral("Προμήθεια κατά κεφαλή (Π)"), {120, 580, 3000, 285}, links);
    txtDefaultCommissionPerStudent =
        b.add<QLineEdit>("txtDefaultCommissionPerStudent", QString(), {3180, 550, 1100, 315}, links);
    DBGrid2 = b.add<QTableView>("DBGrid2", QString(), {120, 1000, 7560, 2900}, links);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid2->verticalHeader()->setVisible(false);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    cmdLinkRemove = b.add<QPushButton>("cmdLinkRemove", QStringLiteral("Αφαίρεση"), {120, 3980, 1400, 400}, links);
    cmdLinkRemove->setToolTip(QStringLiteral("Αφαιρεί το σπουδαστή από τον κατάλογο σχετιζόμενων"));
    cmdCommission = b.add<QPushButton>("cmdCommission", QStringLiteral("Προμήθεια"), {4500, 3980, 1400, 400}, links);
    cmdCommission->setToolTip(QStringLiteral("Υπολογισμός προμήθειας"));
    lblCommission = b.add<QLabel>("lblCommission", QStringLiteral("----,--"), {6000, 4040, 1680, 285}, links);
    lblStudentSearch = b.add<QLabel>("lblStudentSearch", QStringLiteral("Πληκτρολογήστε το όνομα του σπουδαστή:"),
                                     {120, 4560, 4000, 285}, links);
    txtStudentSearch = b.add<QLineEdit>("txtStudentSearch", QString(), {120, 4880, 4000, 315}, links);
    txtStudentSearch->setToolTip(QStringLiteral("Πληκρολογήστε εδώ μέρος το ονόματος που αναζητάτε"));
    DBList1 = b.add<QListView>("DBList1", QString(), {120, 5260, 6000, 2000}, links);
    DBList1->setToolTip(QStringLiteral("Διπλό κλικ για προσθήκη σπουδαστή στον κατάλογο σχετιζομένων"));
    DBList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBList1->setUniformItemSizes(true);
    cmdLinkAdd = b.add<QPushButton>("cmdLinkAdd", QStringLiteral("Προσθήκη"), {6240, 5260, 1440, 400}, links);
    cmdLinkAdd->setToolTip(QStringLiteral("Προσθέτει τον υποδεδειγμένο σπουδαστή στον κατάλογο σχετιζόμενων"));
    cmdLinkAdd->hide();

    // Data sources.
    dtCoop = new DataSource(this);
    dtCoop->setObjectName(QStringLiteral("dtCoop"));
    dtCoop->setRecordSource(QString::fromLatin1(kPartnersListSql));
    dtFound = new DataSource(this);
    dtFound->setObjectName(QStringLiteral("dtFound"));
    dtFound->setReadOnly(true);
    dtLinks = new DataSource(this);
    dtLinks->setObjectName(QStringLiteral("dtLinks"));

    DBGrid1->setModel(new DataTableModel(dtCoop, DBGrid1));
    DBGrid2->setModel(new LinksModel(dtLinks, DBGrid2));
    DBList1->setModel(new DataTableModel(dtFound, DBList1));
    DBList1->setModelColumn(0);

    for (QLineEdit *t : {txtLNAME, txtFNAME, txtFATHERNAME, txtPROFESSION, txtADDRESS, txtZIP, txtTOWN, txtPH_HOME,
                         txtPH_JOB, txtPH_MOB, txtPH_FAX, txtAFM, txtDOY, txtADT, txtIKA, txtINDEXNAME,
                         txtDefaultCommissionRate, txtDefaultCommissionPerStudent}) {
        // Dropping the three-letter prefix leaves the field name: "txtLNAME" is bound to LNAME.
        // Renaming one of these boxes therefore changes the field it reads and writes.
        bindControl(t, dtCoop, t->objectName().mid(3));
        t->installEventFilter(this);
    }
    for (QPlainTextEdit *t : {txtEMAIL, txtCOMMENTS}) {
        bindControl(t, dtCoop, t->objectName().mid(3));
        t->installEventFilter(this);
    }

    // The columns are set up at each reset of the source and not once in the constructor, so that
    // the headings and the choice of columns also hold after a later refresh.
    connectHandler(dtCoop, &DataSource::reset, this, "dtCoop_Reset", [this] {
        GridColumnsShow(DBGrid1, dtCoop, {QStringLiteral("LNAME"), QStringLiteral("FNAME")},
                        {QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα")});
    });
    connectHandler(dtLinks, &DataSource::reset, this, "dtLinks_Reset", [this] {
        GridColumnsShow(DBGrid2, dtLinks,
                        {QStringLiteral("VIEWFIELD"), QStringLiteral("CommissionRate"), QStringLiteral("CommissionPerUnit"),
                         QStringLiteral("ETHSIA_ID"), QStringLiteral("Relation")},
                        {QStringLiteral("Σπουδαστής"), QStringLiteral("(Π %)"), QStringLiteral("( Π )"),
                         QStringLiteral("ETHSIA_ID"), QStringLiteral("Είδος σχέσης")});
        const struct {
            const char *field;
            int twips;
        } widths[] = {{"VIEWFIELD", 3300}, {"CommissionRate", 800}, {"CommissionPerUnit", 900}, {"ETHSIA_ID", 1000}};
        // A field that the current result lacks has an index below zero and is passed over.
        // Relation has no width here, as the header stretches its last section to fill the grid.
        for (const auto &w : widths)
            if (const int c = dtLinks->fieldIndex(QString::fromLatin1(w.field)); c >= 0)
                DBGrid2->setColumnWidth(c, twipsToPixelsX(w.twips, this));
        linkButtonsRefresh();
    });
    connectHandler(dtCoop, &DataSource::repositioned, this, "dtCoop_Reposition", [this] { dtCoop_Reposition(); });
    QObject::connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // The row test lets a change through only when the grid really leads. If dtCoop already
        // stands on that row, setting it again would be needless.
        if (current.isValid() && current.row() != dtCoop->currentRow())
            runHandler(this, "DBGrid1_RowColChange", [&] { dtCoop->setCurrentRow(current.row()); });
    });
    QObject::connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        runHandler(this, "DBGrid2_RowColChange", [&] {
            // Terms edited in the row being left are saved before dtLinks moves. This also happens
            // when the new index is invalid, for instance when the selection is cleared.
            linksWrite();
            if (current.isValid())
                dtLinks->setCurrentRow(current.row());
        });
    });
    QObject::connect(DBList1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this] { runHandler(this, "DBList1_Click", [this] { linkButtonsRefresh(); }); });
    connectHandler(DBList1, &QListView::doubleClicked, this, "DBList1_DblClick", [this] { LinkAdd(); });

    connectHandler(mnuClose, &QAction::triggered, this, "mnuClose_Click", [this] { close(); });
    connectHandler(mnuPrintSummary, &QAction::triggered, this, "mnuPrintSummary_Click", [this] { PartnersPrint(1); });
    connectHandler(mnuPrintDetailed, &QAction::triggered, this, "mnuPrintDetailed_Click", [this] { PartnersPrint(2); });
    connectHandler(mnuLabels, &QAction::triggered, this, "mnuLabels_Click", [this] { LabelsPrint(); });
    connectHandler(cmdPrintSummary, &QPushButton::clicked, this, "cmdPrintSummary_Click", [this] { PartnersPrint(1); });
    connectHandler(cmdPrintDetailed, &QPushButton::clicked, this, "cmdPrintDetailed_Click", [this] { PartnersPrint(2); });
    connectHandler(cmdLabels, &QPushButton::clicked, this, "cmdLabels_Click", [this] { LabelsPrint(); });
    connectHandler(imgSMS, &QToolButton::clicked, this, "imgSMS_Click", [this] { imgSMS_Click(); });
    connectHandler(cmdNew, &QPushButton::clicked, this, "cmdNew_Click", [this] { cmdNew_Click(); });
    connectHandler(cmdDelete, &QPushButton::clicked, this, "cmdDelete_Click", [this] { cmdDelete_Click(); });
    connectHandler(txtSearch, &QLineEdit::textChanged, this, "txtSearch_Change", [this] { txtSearch_Change(); });
    // textEdited fires for the user's typing but not for setText. Filling the boxes with another
    // partner therefore does not rebuild that partner's key, and code that sets a name itself must
    // call indexNameSet.
    connectHandler(txtLNAME, &QLineEdit::textEdited, this, "txtLNAME_Change", [this] { indexNameSet(); });
    connectHandler(txtFNAME, &QLineEdit::textEdited, this, "txtFNAME_Change", [this] { indexNameSet(); });
    connectHandler(txtStudentSearch, &QLineEdit::textChanged, this, "txtStudentSearch_Change",
                   [this] { txtStudentSearch_Change(); });
    connectHandler(cmdLinkAdd, &QPushButton::clicked, this, "cmdLinkAdd_Click", [this] { LinkAdd(); });
    connectHandler(cmdLinkRemove, &QPushButton::clicked, this, "cmdLinkRemove_Click", [this] { cmdLinkRemove_Click(); });
    connectHandler(cmdCommission, &QPushButton::clicked, this, "cmdCommission_Click", [this] { cmdCommission_Click(); });
    // dateChanged also fires when the program sets the date, so dateWrite has to check showing_.
    // The account list uses activated instead, which fires only on a choice made by the user.
    connectHandler(dtpBORNDATE, &QDateEdit::dateChanged, this, "dtpBORNDATE_Change",
                   [this] { dateWrite(dtpBORNDATE, "BORNDATE"); });
    connectHandler(dtpNAMEDAY, &QDateEdit::dateChanged, this, "dtpNAMEDAY_Change",
                   [this] { dateWrite(dtpNAMEDAY, "NAMEDAY"); });
    connectHandler(cboAccountCode, &QComboBox::activated, this, "cboAccountCode_Click", [this] { accountWrite(); });

    // The designed places lie under the menu bar.
    const int menu = menuBar->sizeHint().height();
    // Only direct children are moved, because the controls on the tab pages travel with SSTab1 and
    // would otherwise be shifted twice. The form then grows by the same height, so that the lowest
    // controls still fit.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    resize(width(), height() + menu);
}

void frmCO_MAIN::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (loaded_)
        return;
    // A form can be shown more than once, for instance after being hidden, but is loaded once. The
    // flag is set before the load so that a show event arriving during it cannot start a second
    // one.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

// Opens the sources in an order that dtCoop_Reposition relies on. The link query and the account
// list must be ready before the partners are read, because showing the first partner looks up its
// account and reads its links.
void frmCO_MAIN::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabEnabled(1, OperationAllowed(kOpPartnerLinks, false));
    // The control character U+0001 is not expected in a name, so the student list opens empty. The
    // SQL set here stays in force: txtStudentSearch_Change later replaces the parameters alone.
    const BoundSql none = GetSQL(kSqlPartnerStudentSearch, {QString(QChar(1))});
    dtFound->setRecordSource(none.sql);
    dtFound->setParameters(none.params);
    dtFound->refresh();
    // The ID -1 stands for no partner, which opens the grid with its columns but without links.
    // cmdDelete_Click later empties it the same way, changing just the parameter.
    const BoundSql noLinks = GetSQL(kSqlPartnerLinks, {qint64(-1)});
    dtLinks->setRecordSource(noLinks.sql);
    dtLinks->setParameters(noLinks.params);
    dtLinks->refresh();
    {
        const BoundSql accounts = GetSQL(kSqlPartnerAccounts);
        QString field = QStringLiteral("KVDIKOS");
        // The first entry means "no account". cardExtrasShow falls back to index 0 for an empty or
        // unknown code, and accountWrite turns the empty data of this entry into null.
        cboAccountCode->addItem(QString(), QString());
        platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
        platform::db::Recordset rs = db.openRecordset(accounts.sql, platform::db::RecordsetType::ForwardOnly, accounts.params);
        for (; !rs.eof(); rs.moveNext())
            cboAccountCode->addItem(rs.value(QStringLiteral("VIEWFIELD")).toString(), rs.value(field).toString());
    }
    dtCoop->refresh();
    // Called directly so that the buttons and the card are also right when the list is empty and
    // there is no row to move to.
    dtCoop_Reposition();
}

// Gives 0 when there is no partner to work on: the source is closed, no row is current, or the row
// has no ID yet. Callers test for a value above 0 before they use it in a query or a write.
qint64 frmCO_MAIN::PartnerId() const
{
    const int row = dtCoop->isOpen() ? dtCoop->currentRow() : -1;
    if (row < 0)
        return 0;
    const Variant id = dtCoop->value(row, QStringLiteral("ID"));
    return id.isNull() || id.isEmpty() ? 0 : id.toInt();
}

// The controls that need a partner follow the row count of dtCoop. cmdNew is deliberately absent
// from the list: it has to work on an empty list, where it is the way to get a first partner.
void frmCO_MAIN::controlsRefresh()
{
    const bool any = dtCoop->isOpen() && dtCoop->rowCount() > 0;
    SSTab1->setEnabled(any);
    cmdDelete->setEnabled(any);
    cmdLabels->setEnabled(any);
    cmdPrintSummary->setEnabled(any);
    cmdPrintDetailed->setVisible(any);
    imgSMS->setEnabled(any);
}

void frmCO_MAIN::dtCoop_Reposition()
{
    // This comes before the row is looked at, so that a list that has just become empty still
    // switches its controls off.
    controlsRefresh();
    const int row = dtCoop->currentRow();
    if (row >= 0 && DBGrid1->currentIndex().row() != row) {
        // Without the blocker, moving the grid would come back through DBGrid1_RowColChange while
        // the move of dtCoop is still being handled.
        const QSignalBlocker quiet(DBGrid1->selectionModel());
        // The column with the cursor is kept. With no current cell the column is -1, and max(-1,
        // 0) picks column 0, so that the index is valid.
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, std::max(DBGrid1->currentIndex().column(), 0)));
    }
    cardExtrasShow();
    // The links are looked up by ID, so a row without one has nothing to read. A row with unsaved
    // changes is also left out here; its links are read when it is next shown after being saved.
    if (row >= 0 && !dtCoop->isRowModified(row) && PartnerId() > 0) {
        linksRead();
        cmdCommission_Click();
    }
}

// The card's controls that are not bound: the two date pickers and the account list.
void frmCO_MAIN::cardExtrasShow()
{
    // Setting the dates below fires dateChanged, and without this flag merely showing a partner
    // would write and save the record. The rollback restores the earlier value on leaving, even
    // through an exception.
    const QScopedValueRollback<bool> quiet(showing_, true);
    const int row = dtCoop->currentRow();
    const auto dateOf = [&](const char *field) {
        const Variant v = row < 0 ? Variant::null() : dtCoop->value(row, QString::fromLatin1(field));
        return v.isDate() ? v.toDate() : kNoDate;
    };
    dtpBORNDATE->setDate(dateOf("BORNDATE"));
    dtpNAMEDAY->setDate(dateOf("NAMEDAY"));
    const QString account = row < 0 ? QString() : dtCoop->value(row, QStringLiteral("AccountCode")).toString();
    const int at = cboAccountCode->findData(account);
    // findData gives -1 for a code that is not in the list, and the blank entry is then shown. The
    // stored code stays as it is until the user picks an entry, because setCurrentIndex does not
    // fire activated.
    cboAccountCode->setCurrentIndex(at < 0 ? 0 : at);
}

// Saves at once, unlike the text boxes, which wait for the focus to leave. The blank date
// 01/01/1900 is stored as null, and cardExtrasShow turns null back into that date, so a real date
// of 1 January 1900 cannot be kept.
void frmCO_MAIN::dateWrite(QDateEdit *box, const char *field)
{
    if (showing_ || dtCoop->currentRow() < 0)
        return;
    const QDate d = box->date();
    dtCoop->setValue(dtCoop->currentRow(), QString::fromLatin1(field), d == kNoDate ? Variant::null() : Variant(d));
    dtCoop->save();
}

void frmCO_MAIN::accountWrite()
{
    if (showing_ || dtCoop->currentRow() < 0)
        return;
    const QString code = cboAccountCode->currentData().toString();
    // An empty code is written as null and not as an empty text, so that "no account" has one form
    // in the record.
    dtCoop->setValue(dtCoop->currentRow(), QStringLiteral("AccountCode"), code.isEmpty() ? Variant::null() : Variant(code));
    dtCoop->save();
}

// Makes the partner with this ID current by looking through the rows one by one. If the ID is not
// in the list, nothing moves and nothing is reported.
void frmCO_MAIN::seekPartner(qint64 id)
{
    // rowCount() may cover just the rows fetched so far, so without this a partner further down
    // the list could be missed.
    dtCoop->fetchAll();
    for (int r = 0; r < dtCoop->rowCount(); ++r)
        if (dtCoop->value(r, QStringLiteral("ID")).toInt() == id) {
            // When the row number stays the same, as after a refresh, setting it again need not
            // announce a move. The card and the links are therefore refreshed directly.
            if (dtCoop->currentRow() == r)
                dtCoop_Reposition();
            else
                dtCoop->setCurrentRow(r);
            return;
        }
}

void frmCO_MAIN::indexNameSet()
{
    if (!dtCoop->isOpen() || dtCoop->rowCount() == 0)
        return;
    // This changes the hidden box, not the record. cardWrite later sees the changed key, stores
    // it, and from it knows that the order of the list may have changed.
    txtINDEXNAME->setText(PartnerSearchKey(txtLNAME->text(), txtFNAME->text()));
}

// ---------------------------------------------------------------------------------------------
// Writing the card box by box

bool frmCO_MAIN::eventFilter(QObject *watched, QEvent *event)
{
    // checking_ silences the focus changes caused by boxLeft's own message, and loaded_ those that
    // come before the form has its data.
    if (event->type() == QEvent::FocusOut && !checking_ && loaded_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming up (a message, a menu) is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto *w = qobject_cast<QWidget *>(watched))
                runHandler(this, w->objectName() + QStringLiteral("_LostFocus"), [&] { boxLeft(w); });
    }
    // The filter only watches: the event goes on to the box, which still needs it to hide its
    // cursor and selection.
    return QWidget::eventFilter(watched, event);
}

void frmCO_MAIN::boxLeft(QWidget *box)
{
    if (!dtCoop->isOpen() || dtCoop->currentRow() < 0)
        return;
    // Just the two commission boxes are checked for a decimal number. With a bad amount the method
    // returns before cardWrite, so that nothing on the card is written until the amount is put
    // right.
    if ((box == txtDefaultCommissionRate || box == txtDefaultCommissionPerStudent) &&
        !TextIsDecimal(static_cast<QLineEdit *>(box)->text())) {
        const QScopedValueRollback<bool> quiet(checking_, true);
        messageBox(GetMessage(kMsgPartnerAmountBad), Buttons::Ok, Icon::Exclamation);
        // The focus goes back as if it had never left.
        QTimer::singleShot(0, box, [this, box] {
            // Taking the focus back makes the box the user had moved to lose it. Without the flag
            // that loss would run boxLeft for the other box and write the card with the bad amount
            // in it.
            const QScopedValueRollback<bool> again(checking_, true);
            box->setFocus(Qt::OtherFocusReason);
            static_cast<QLineEdit *>(box)->selectAll();
        });
        return;
    }
    cardWrite();
}

// Writes what has been typed into the card. It is cheap to call when nothing has changed, so every
// action that needs the stored data to be current can call it first.
bool frmCO_MAIN::cardWrite()
{
    if (!dtCoop->isOpen() || dtCoop->currentRow() < 0)
        return true;
    const int row = dtCoop->currentRow();
    bool changed = false;
    for (QWidget *c : findChildren<QWidget *>())
        if (controlDataSource(c) == dtCoop && controlDataChanged(c))
            changed = true;
    // Two kinds of change count: text still waiting in a bound control, and a value already set in
    // the record but not saved. Without the second test, the latter would stay unsaved.
    if (!changed && !dtCoop->isModified())
        return true;
    // Asked before the update, since afterwards the typed key and the record agree and the
    // difference can no longer be seen.
    const bool keyChanged = controlDataChanged(txtINDEXNAME);
    updateBoundRecord(dtCoop);
    if (keyChanged) {
        // The list keeps its order by the key: read it again, staying on the partner.
        const qint64 id = dtCoop->value(row, QStringLiteral("ID")).toInt();
        dtCoop->refresh();
        seekPartner(id);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Partners

void frmCO_MAIN::txtSearch_Change()
{
    const PointerScope hourglass;
    const QString text = txtSearch->text();
    const std::optional<qint64> found = PartnerSearchFind(State().BranchDBPath, text);
    // A text without a match leaves the current partner in place; the grey box is then the only
    // sign. An empty search box is never grey, whatever the search returns.
    if (found)
        seekPartner(*found);
    backColourSet(txtSearch, !text.isEmpty() && !found);
    // dtCoop_Reposition moves the grid with the selection signals blocked, so the view is not told
    // to repaint the old and new rows.
    DBGrid1->viewport()->update();
}

void frmCO_MAIN::cmdNew_Click()
{
    if (!OperationAllowed(kOpPartnerNew))
        return;
    SSTab1->setCurrentIndex(0);
    // What is pending belongs to the partner on display and has to be stored before the refresh
    // below replaces the rows.
    if (dtCoop->rowCount() > 0)
        cardWrite();
    // The record is created straight in the table, which supplies its ID. The list must then be
    // read again before seekPartner can find the new row.
    const Variant id = DbAddNewRecord(State().BranchDBPath, QStringLiteral("COOPERATORS"), QStringLiteral("ID"));
    dtCoop->refresh();
    dtCoop->moveFirst();
    dtCoop->moveLast();
    seekPartner(id.toInt());
    txtLNAME->setFocus(Qt::OtherFocusReason);
    // The text is selected afterwards so that the first key typed replaces it. If the user leaves
    // it alone, it is stored as the surname when the focus leaves the box.
    txtLNAME->setText(kNewPartnerText);
    txtLNAME->selectAll();
    // setText does not fire textEdited, so the key for the new name has to be built by hand.
    indexNameSet();
}

void frmCO_MAIN::cmdDelete_Click()
{
    if (!OperationAllowed(kOpPartnerDelete))
        return;
    const qint64 id = PartnerId();
    if (id <= 0)
        return;
    const Variant name(txtLNAME->text() + QLatin1Char(' ') + txtFNAME->text());
    if (messageBox(GetMessage(kMsgPartnerDeleteAsk), Buttons::YesNo, Icon::Exclamation,
                   GetMessage(kMsgPartnerDeleteTitle, {name}), 2) != Answer::Yes)
        return;
    // Busy returns with the card untouched, so the user can try again. Gone and Deleted both go
    // on, since in either case the partner on display no longer exists and the list must be read
    // again.
    switch (PartnerDelete(State().BranchDBPath, id)) {
    case PartnerDeleteOutcome::Busy:
        MsgFileBusy();
        return;
    case PartnerDeleteOutcome::Gone:
        messageBox(GetMessage(kMsgPartnerGone), Buttons::Ok, Icon::Information);
        break;
    case PartnerDeleteOutcome::Deleted:
        break;
    }
    // What was typed into the deleted partner's card goes with it.
    for (QWidget *c : findChildren<QWidget *>())
        if (controlDataSource(c) == dtCoop)
            setControlDataChanged(c, false);
    // The clearing of the controls and this revert belong together: cardWrite looks at both, and a
    // change left in either place would make it write to whichever row is current next.
    dtCoop->revert();
    dtCoop->refresh();
    // With no partner left, dtCoop_Reposition does not read any links. The grid and the commission
    // of the deleted partner would stay on show if they were not emptied here.
    if (dtCoop->rowCount() == 0) {
        const BoundSql noLinks = GetSQL(kSqlPartnerLinks, {qint64(-1)});
        dtLinks->setParameters(noLinks.params);
        dtLinks->refresh();
        lblCommission->setText(QStringLiteral("----,--"));
    }
    dtCoop_Reposition();
}

// ---------------------------------------------------------------------------------------------
// Links

void frmCO_MAIN::linksWrite()
{
    // Does nothing without a pending change, so callers can use it freely before they move, reread
    // or depend on the links.
    if (dtLinks->isOpen() && dtLinks->isModified())
        dtLinks->save();
}

void frmCO_MAIN::linksRead()
{
    // The write must precede the refresh, which would otherwise lose edited terms. When the
    // partner has just changed, dtLinks still holds the previous partner's rows, so the terms are
    // saved to the right links before the new ID is used.
    linksWrite();
    const BoundSql q = GetSQL(kSqlPartnerLinks, {PartnerId()});
    dtLinks->setRecordSource(q.sql);
    dtLinks->setParameters(q.params);
    dtLinks->refresh();
    DBGrid2->viewport()->update();
    linkButtonsRefresh();
}

void frmCO_MAIN::linkButtonsRefresh()
{
    cmdLinkRemove->setVisible(dtLinks->isOpen() && dtLinks->rowCount() > 0);
    const QModelIndex found = DBList1->currentIndex();
    // Both tests are needed: a list view can have a current line that is not selected, and such a
    // line does not look chosen to the user.
    cmdLinkAdd->setVisible(found.isValid() && DBList1->selectionModel()->isSelected(found));
}

void frmCO_MAIN::txtStudentSearch_Change()
{
    const PointerScope hourglass;
    const QString text = txtStudentSearch->text();
    // The text is put in Greek capitals before the search, so that typing in small letters can
    // find the same students.
    const BoundSql q = GetSQL(kSqlPartnerStudentSearch, {TextGreekUpper(text)});
    dtFound->setParameters(q.params);
    dtFound->refresh();
    // An empty search box keeps its normal colour even when the list is empty, since nothing has
    // been looked for.
    backColourSet(txtStudentSearch, !text.isEmpty() && dtFound->rowCount() == 0);
    DBList1->viewport()->update();
    linkButtonsRefresh();
}

// Serves both the double click and the button. Every outcome except Linked shows a message and
// returns, so the list of links is read again only when there is a new one to show.
void frmCO_MAIN::LinkAdd()
{
    const QModelIndex line = DBList1->currentIndex();
    if (!line.isValid() || PartnerId() <= 0)
        return;
    const Variant value = dtFound->value(line.row(), QStringLiteral("ETHSIA_ID"));
    if (value.isNull() || value.isEmpty())
        return;
    // cardWrite may read the partner list again, but it returns to the same partner, so the
    // PartnerId() taken below still means the one on display.
    cardWrite();
    linksWrite();
    const PartnerLinkResult r = PartnerLinkAdd(State().BranchDBPath, PartnerId(), value.toInt());
    switch (r.outcome) {
    case PartnerLinkOutcome::Linked:
        break;
    case PartnerLinkOutcome::Busy:
        MsgFileBusy();
        return;
    case PartnerLinkOutcome::EnrolmentMissing:
        messageBox(GetMessage(kMsgPartnerEnrolmentMissing), Buttons::Ok, Icon::Exclamation);
        return;
    case PartnerLinkOutcome::LinkedAlready:
        messageBox(GetMessage(kMsgPartnerLinkedAlready, {dtFound->value(line.row(), QStringLiteral("VIEWFIELD"))}),
                   Buttons::Ok, Icon::Exclamation);
        return;
    case PartnerLinkOutcome::PartnerGone:
        messageBox(GetMessage(kMsgPartnerGone), Buttons::Ok, Icon::Exclamation);
        return;
    }
    linksRead();
    dtLinks->fetchAll();
    for (int row = 0; row < dtLinks->rowCount(); ++row)
        if (dtLinks->value(row, QStringLiteral("ID")).toInt() == r.linkId) {
            dtLinks->setCurrentRow(row);
            // dtLinks already stands on the row. With the signals on, the move of the grid would
            // run DBGrid2_RowColChange and set the row a second time.
            const QSignalBlocker quiet(DBGrid2->selectionModel());
            DBGrid2->setCurrentIndex(DBGrid2->model()->index(row, 0));
        }
}

void frmCO_MAIN::cmdLinkRemove_Click()
{
    const int row = dtLinks->isOpen() ? dtLinks->currentRow() : -1;
    if (row < 0)
        return;
    // Saving does not read the rows again, so the row number taken above still points to the same
    // link.
    linksWrite();
    const Variant view = dtLinks->value(row, QStringLiteral("VIEWFIELD"));
    const Variant shown(view.isNull() || view.isEmpty() ? QString() : view.toString());
    if (messageBox(GetMessage(kMsgPartnerLinkRemoveAsk, {shown}), Buttons::YesNo, Icon::Question,
                   GetMessage(kMsgPartnerLinkRemoveTitle, {shown}), 2) != Answer::Yes)
        return;
    // The link's record is marked as DELETED and not erased. The fresh read afterwards brings the
    // grid into line with the table.
    PutField(State().BranchDBPath, QStringLiteral("CO_MA_link"),
             QStringLiteral("ID=") + QString::number(dtLinks->value(row, QStringLiteral("ID")).toInt()),
             QStringLiteral("DELETED"), Variant(true), true);
    linksRead();
}

void frmCO_MAIN::cmdCommission_Click()
{
    if (PartnerId() <= 0)
        return;
    // The commission is worked out from the database and not from the grid. linksRead first saves
    // terms that are still being edited, so the sum takes them into account.
    linksRead();
    lblCommission->setText(PartnerCommissionLabel(PartnerCommission(State().BranchDBPath, PartnerId())));
}

// ---------------------------------------------------------------------------------------------
// Prints and the SMS

void frmCO_MAIN::PartnersPrint(int level)
{
    // The report is made from the database file, so typed text and edited terms have to be stored
    // first to appear in it.
    cardWrite();
    linksWrite();
    QString path;
    {
        // The inner block ends the hourglass before a message can appear. The path is declared
        // outside it because it is needed afterwards.
        const PointerScope hourglass;
        path = PartnersReportWrite(State().BranchDBPath, State().ScrapFolderPath, level);
    }
    if (path.isEmpty()) {
        messageBox(GetMessage(kMsgPartnerReportNotMade, {Variant(State().ScrapFolderPath)}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    // The call follows the Windows shell convention, where a result of 32 or less is an error code
    // and a larger one means success. A failure is reported with the path, so that the user can
    // open the finished report by hand.
    if (ShellOpen(0, QStringLiteral("open"), path, QString(), QString(), 1) <= 32)
        messageBox(GetMessage(kMsgPartnerReportNotOpened, {Variant(path)}), Buttons::Ok, Icon::Exclamation);
}

void frmCO_MAIN::LabelsPrint()
{
    // The labels come from a query on stored data, so an address just typed must be written before
    // the report runs.
    cardWrite();
    MousePointerSet(kPointerHourglass);
    const BoundSql q = GetSQL(kSqlPartnerLabels);
    ReportOnSqlShow(LabelsReport(), GetMessage(kMsgPartnerLabelsCaption), q, this);
    MousePointerSet(kPointerDefault);
}

void frmCO_MAIN::imgSMS_Click()
{
    if (!OperationAllowed(kOpPartnerSms))
        return;
    // The number is read from the record and not from the box, so a number just typed has to be
    // stored first. The row is taken after this call because a changed key can move the partner to
    // another row.
    cardWrite();
    const int row = dtCoop->currentRow();
    if (row < 0)
        return;
    const Variant mobile = dtCoop->value(row, QStringLiteral("PH_MOB"));
    QString phone = mobile.isNull() || mobile.isEmpty() ? QString() : mobile.toString();
    if (phone.isEmpty()) {
        messageBox(QStringLiteral("Το πεδίο 'Κινητό' είναι κενό"), Buttons::Ok, Icon::Information);
        return;
    }
    // A missing surname or first name becomes an empty text, so the name is still built, with the
    // space between the two parts kept.
    QString name = NullToDefault(dtCoop->value(row, QStringLiteral("LNAME"))).toString() + QLatin1Char(' ') +
                   NullToDefault(dtCoop->value(row, QStringLiteral("FNAME"))).toString();
    // The ID comes from PartnerId() as a whole number and can be joined to the query without
    // quotes. A result of false leads to the message that the number is already in the queue.
    const bool queued = SMSQueueAdd(phone, name, QStringLiteral("Συνεργάτης"),
                                    QStringLiteral("SELECT PH_MOB FROM COOPERATORS WHERE ID=") + QString::number(PartnerId()));
    MessageTipShow(GetMessage(queued ? kMsgPartnerSmsQueued : kMsgPartnerSmsAlready));
}

void frmCO_MAIN::closeEvent(QCloseEvent *event)
{
    // The box with the cursor may not have lost the focus yet, so its text is written here. This
    // has to come before the base class call, because the form is destroyed once the close is
    // accepted.
    runHandler(this, "Form_Unload", [this] {
        cardWrite();
        linksWrite();
    });
    QWidget::closeEvent(event);
}

}  // namespace varto

namespace varto {

// Lets other code open the form knowing it only as a QWidget. The caller still has to show it,
// which starts the loading; the form belongs to its parent if one is given and deletes itself when
// closed.
QWidget *PartnersFormCreate(QWidget *parent)
{
    return new frmCO_MAIN(parent);
}

}  // namespace varto
