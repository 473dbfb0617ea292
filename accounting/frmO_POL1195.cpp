/*
 * Shows the fees of one calendar year in a grid and writes the statement files for that year on
 * request. The year control drives it: yearShow builds the bound query, refreshes Data1 and sets
 * the create button from the row count. Form_Load must bind Data1 to the branch database before
 * the first query, so a change of year is ignored until the window is shown. cmdCreate_Click makes
 * sure a valid company tax number is stored before it writes anything. FeeStatementInstall
 * registers the window with the cash book.
 */
#include "accounting/frmO_POL1195.h"

#include "accounting/cash_book.h"
#include "accounting/fee_statement.h"
#include "accounting/frmO_Tameio.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/identity_codes.h"
#include "payments/payments.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/os/launcher.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// Fields and captions pair up by position, so a column added to one list needs its caption at the
// same place in the other.
const QStringList kFields{QStringLiteral("AGM"), QStringLiteral("AFM"), QStringLiteral("FY_LastName"),
                          QStringLiteral("FY_FirstName"), QStringLiteral("SumAmmount")};
const QStringList kCaptions{QStringLiteral("ΑΓΜ"), QStringLiteral("Α.Φ.Μ."), QStringLiteral("Επώνυμο Φ.Υ."),
                            QStringLiteral("Όνομα Φ.Υ."), QStringLiteral("Σύνολο εισπ. / ΑΓΜ")};

const QString kInvalidAfm = QStringLiteral("Ο ΑΦΜ δεν είναι έγκυρος");

}  // namespace

frmO_POL1195::frmO_POL1195(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmO_POL1195", QStringLiteral("ΠΟΛ. 1195"), 9600, 7400);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Κριτήρια αναζήτησης"), {120, 60, 9360, 800});
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Επιλογή έτους"), {240, 360, 1600, 285}, Frame1);
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1900, 320, 1200, 315}, Frame1);
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy"));
    DTPicker1->setCurrentSection(QDateTimeEdit::YearSection);
    // The previous year is offered first: opened during 2024, the window shows 2023. Only the year
    // of this date is read. It is set before dateChanged is connected, so it starts no query.
    DTPicker1->setDate(QDate(platform::os::today().year() - 1, 1, 1));
    Label1->setBuddy(DTPicker1);

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 960, 9360, 4600});
    cmdCreate = b.add<QPushButton>("cmdCreate", QStringLiteral("Δημιουργία αρχείων"), {5200, 5700, 2100, 450});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {7380, 5700, 2100, 450});
    Label2 = b.add<QLabel>("Label2",
                           QStringLiteral("Πατήστε εδώ ώστε να μεταφερθείτε στη σχετική σελίδα της Γενικής Γραμματείας "
                                          "Πληροφοριακών Συστημάτων του Υπ. Οικονομικών και να κατεβάσετε την "
                                          "εφαρμογή ελέγχου εγκυρότητας των αρχείων XML"),
                           {120, 6300, 9360, 900});
    Label2->setWordWrap(true);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // A label takes no focus by default; without this the key handler below would never be reached
    // with the Tab key.
    Label2->setFocusPolicy(Qt::TabFocus);
    // Push buttons in a dialog are auto-default, so Enter in the year field could press one of
    // them; switching that off for both prevents it.
    cmdCreate->setAutoDefault(false);
    cmdEnd->setAutoDefault(false);
    cmdCreate->setEnabled(false);
    b.enterEsc(nullptr, cmdEnd);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setReadOnly(true);
    // The model goes in before the selection model is used further down, because setModel gives
    // the view a new selection model and a connection to an earlier one would be lost.
    DBGrid1->setModel(new DataTableModel(Data1, DBGrid1));
    DBGrid1->setItemDelegate(
        DocumentGridCellsCreate(Data1, {{QStringLiteral("SumAmmount"), CellFormat::Amount}}, DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    connectHandler(DTPicker1, &QDateEdit::dateChanged, this, "DTPicker1_Change", [this] { DTPicker1_Change(); });
    connectHandler(cmdCreate, &QPushButton::clicked, this, "cmdCreate_Click", [this] { cmdCreate_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    onMouseUp(Label2, [this](int button, int, QPointF) {
        if (button == 1)
            runHandler(this, "Label2_Click", [this] { Label2_Click(); });
    });
    onKeyPress(Label2, [this](int &KeyAscii) {
        // Return and the space bar follow the link as a left click does. The code is passed by
        // reference and set to 0 to mark the key as used.
        if (KeyAscii == key::Return || KeyAscii == ' ') {
            KeyAscii = 0;
            runHandler(this, "Label2_Click", [this] { Label2_Click(); });
        }
    });
    connect(Data1, &DataSource::reset, this, [this] { createEnable(); });
    connect(Data1, &DataSource::repositioned, this, [this] { createEnable(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // Passes the grid's row to the data source only when they differ, so a move that began in
        // the data source is not sent back to it.
        if (current.isValid() && current.row() != Data1->currentRow())
            Data1->setCurrentRow(current.row());
    });
}

void frmO_POL1195::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
}

int frmO_POL1195::year() const
{
    return DTPicker1->date().year();
}

void frmO_POL1195::Form_Load()
{
    // Binding comes before yearShow, whose refresh needs the database path to be in place.
    FormDataControlsBind(this, State().BranchDBPath, true);
    yearShow();
    DTPicker1->setFocus();
}

// Runs for the first load and for each later change of year. The columns are laid out after the
// refresh, when the new result is there, and the button is set last from its row count.
void frmO_POL1195::yearShow()
{
    const BoundSql q = FeeStatementGridQuery(year());
    Data1->setRecordSource(q.sql);
    Data1->setParameters(q.params);
    Data1->refresh();
    GridColumnsShow(DBGrid1, Data1, kFields, kCaptions);
    createEnable();
}

void frmO_POL1195::createEnable()
{
    // The statement is made from more than one row, as the list has always asked.
    cmdCreate->setEnabled(Data1->rowCount() > 1);
}

void frmO_POL1195::DTPicker1_Change()
{
    // The control exists before the data source is bound, so a change at that stage must not start
    // a query.
    if (!loaded_)
        return;
    PointerScope hourglass;
    yearShow();
}

// Works through three gates before writing: the company data must exist, its number must be valid,
// and a typed replacement must be valid and stored. Each failure shows a message and ends the
// handler with no files written. The operator gets one try per click at typing the number.
void frmO_POL1195::cmdCreate_Click()
{
    const CompanyTaxNumber company = FeeStatementCompanyTaxNumber();
    if (!company.exists) {
        messageBox(GetMessage(1237), Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (!AfmIsValid(company.afm, true)) {
        const QString typed =
            inputBox(QStringLiteral("Παρακαλώ δώστε έγκυρο ΑΦΜ της επιχείρησής σας"), QStringLiteral("Εισαγωγή ΑΦΜ"))
                .trimmed();
        if (!AfmIsValid(typed, true)) {
            messageBox(kInvalidAfm, Buttons::Ok);
            return;
        }
        if (!FeeStatementCompanyTaxNumberStore(typed)) {
            messageBox(GetMessage(1237), Buttons::Ok, Icon::Exclamation);
            return;
        }
    }
    // Read again: the number written is the one stored now.
    const CompanyTaxNumber stored = FeeStatementCompanyTaxNumber();
    FeeStatementFiles files;
    {
        // The inner block ends the hourglass before the message boxes below appear.
        PointerScope hourglass;
        files = FeeStatementFilesWrite(State().ScrapFolderPath, year(), stored.afm);
    }
    // On failure the message gets the failed file and the cause, and the folder is not opened.
    if (!files.ok) {
        messageBox(GetMessage(1236, {Variant(files.failedFile), Variant(files.cause)}), Buttons::Ok, Icon::Critical);
        return;
    }
    messageBox(GetMessage(227, {Variant(files.xmlPath)}), Buttons::Ok);
    platform::os::openWithDesktop(State().ScrapFolderPath);
}

void frmO_POL1195::cmdEnd_Click()
{
    accept();
}

void frmO_POL1195::Label2_Click()
{
    const QString address = SettingGet(kFeeStatementCheckerSetting).toString().trimmed();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        messageBox(GetMessage(1238, {Variant(kFeeStatementCheckerSetting)}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    platform::os::openWithDesktop(url.toString(QUrl::FullyEncoded));
}

void FeeStatementShow(QWidget *parent)
{
    // The form lives on the stack and exec blocks until it closes, so each opening starts again
    // with the previous year.
    frmO_POL1195 form(parent);
    form.exec();
}

void FeeStatementInstall()
{
    // This must run before the cash book is first shown, because its menu item is enabled then,
    // and only if an entry with this name is found. The lambda captures nothing and takes the
    // calling cash book as the parent.
    CashBookEntrySet(QStringLiteral("frmO_POL1195"), [](frmO_Tameio &cashBook) {
        FeeStatementShow(&cashBook);
    });
}

}  // namespace varto
