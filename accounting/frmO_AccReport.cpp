/*
 * Lets the operator choose a listing of income or expenses and shows it in the report viewer, or
 * exports a period for general accounting. The constructor builds and connects the controls, the
 * first show runs Form_Load, and every show runs Form_Activate. Some choices are saved through
 * UserField as they change and restored by Form_Load, which must not trigger those saves itself.
 * On print, choice() gathers the controls into one AccReportChoice, and cmdPrint_Click hands it to
 * listShow or generalLedgerExport. AccReportInstall connects the form to the cash book.
 */
#include "accounting/frmO_AccReport.h"

#include "accounting/cash_book.h"
#include "accounting/debtor_balances.h"
#include "accounting/frmO_Tameio.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/launcher.h"
#include "platform/report/recordset_source.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/frmCRView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The characters the account pattern takes.
const QString kPatternChars = QStringLiteral("1234567890.*?%");

// Makes a saved option usable as a list index: an empty value or one outside 0 to count - 1 gives
// 0. With count 3, a stored 2 stays 2 and a stored 3 becomes 0.
int storedIndex(const char *field, int count)
{
    const Variant v = UserField(QString::fromLatin1(field));
    if (v.isNull() || v.isEmpty())
        return 0;
    const int index = int(v.toInt());
    return index >= 0 && index < count ? index : 0;
}

// The position in the list is the option's code, so reordering buttons changes both what is saved
// and what the query receives. With nothing checked the first option is taken.
int checkedIndex(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return i;
    return 0;
}

}  // namespace

frmO_AccReport::frmO_AccReport(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmO_AccReport", QStringLiteral("Κατάλογοι εσόδων - εξόδων"), 10680, 6300);

    // The frames in their array order; controls are added in the tab order.
    frame1 = {b.add<QGroupBox>("frame1", 0, QStringLiteral("Να περιληφθούν οι καταχωρήσεις"), {3540, 1500, 3660, 1260}),
              b.add<QGroupBox>("frame1", 1, QStringLiteral("Ο κατάλογος να περιέχει τα"), {3540, 120, 3660, 1260}),
              b.add<QGroupBox>("frame1", 2, QStringLiteral("Να περιληφθούν οι λογαριασμοί ως:"), {7320, 120, 3240, 900}),
              b.add<QGroupBox>("frame1", 3, QStringLiteral("Στο διάστημα (από-μέχρι)"), {3540, 2880, 3660, 1080}),
              b.add<QGroupBox>("frame1", 4, QStringLiteral("Το είδος της εκτύπωσης"), {120, 120, 3300, 2760})};
    const char *outputs[] = {"Κατά ημερομηνία", "Κατά λογαριασμό", "Κατά σχολή", "Εισπράξεις ανά μάθημα",
                             "Στη Γενική Λογιστική"};
    // The index is cast to AccOutput in choice(), so the captions must stay in that enum's order.
    // The buttons are 380 apart: the last sits at 300 + 4 * 380 = 1820 and ends at 2135, above
    // CheckBriefReport at 2280.
    for (int i = 0; i < 5; ++i)
        OptionReportChoose.append(b.add<QRadioButton>("OptionReportChoose", i, QString::fromUtf8(outputs[i]),
                                                      {120, 300 + i * 380, 3060, 315}, frame1[4]));
    OptionReportChoose[3]->setToolTip(
        QStringLiteral("Εμφανίζει τις εισπράξεις ανά μάθημα από το αρχείο Χρεώσεων-Εισπράξεων των σπουδαστών"));
    OptionReportChoose[0]->setChecked(true);
    CheckBriefReport = b.add<QCheckBox>("CheckBriefReport", QStringLiteral("Συνοπτική Εκτύπωση"), {120, 2280, 3060, 315},
                                        frame1[4]);
    Option2 = {b.add<QRadioButton>("Option2", 0, QStringLiteral("Έσοδα"), {120, 300, 3060, 315}, frame1[1]),
               b.add<QRadioButton>("Option2", 1, QStringLiteral("Έξοδα"), {120, 720, 3060, 315}, frame1[1])};
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("που έχουν κλείσει"), {120, 260, 3060, 300}, frame1[0]),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("που είναι στο προσωρινό ταμείο"), {120, 580, 3420, 300},
                                   frame1[0]),
               b.add<QRadioButton>("Option1", 2, QStringLiteral("όλες"), {120, 900, 3060, 300}, frame1[0])};
    CheckOnlyCurSchool = b.add<QCheckBox>("CheckOnlyCurSchool", QStringLiteral("Μόνο η τρέχουσα σχολή"),
                                          {3540, 4080, 3660, 315});
    CheckOnlyCurSchool->setChecked(true);
    Text1 = b.add<QLineEdit>("Text1", QString(), {120, 360, 1800, 315}, frame1[2]);
    Text1->setMaxLength(50);
    Label1 = b.add<QLabel>("Label1", QStringLiteral("* = όλοι"), {2040, 390, 1100, 285}, frame1[2]);
    DTPicker1 = {b.add<QDateEdit>("DTPicker1", 0, QString(), {120, 360, 1500, 315}, frame1[3]),
                 b.add<QDateEdit>("DTPicker1", 1, QString(), {1680, 360, 1500, 315}, frame1[3])};
    for (QDateEdit *d : DTPicker1) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {7320, 1140, 3240, 4260});
    CheckAdditionalInfo = b.add<QCheckBox>("CheckAdditionalInfo", QStringLiteral("Πρόσθετες πληροφορίες MyDATA κτλ"),
                                           {3540, 4440, 3660, 315});
    cmdPrint = b.add<QPushButton>("cmdPrint", QString(), {3540, 5400, 1200, 660});
    cmdEnd = b.add<QPushButton>("cmdEnd", QString(), {5640, 5400, 1200, 660});
    cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdPrint->setToolTip(QStringLiteral("Εκτύπωση"));
    cmdEnd->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdEnd->setToolTip(QStringLiteral("Έξοδος"));
    b.enterEsc(cmdEnd, cmdEnd);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(QStringLiteral("SELECT KVDIKOS, ANALYSH FROM ACCPLAN ORDER BY KVDIKOS"));
    Data1->setRecordsetType(RecordsetType::Snapshot);
    Data1->setReadOnly(true);
    // The model has to be set before the selection handler is connected further down, because
    // setModel gives the view a new selection model.
    DBGrid1->setModel(new DataTableModel(Data1, DBGrid1));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The index is captured by value, as the loop variable is gone when a click arrives. clicked
    // is not emitted by setChecked, so restoring options in Form_Load does not save them again.
    for (int i = 0; i < 5; ++i)
        connectHandler(OptionReportChoose[i], &QRadioButton::clicked, this, "OptionReportChoose_Click",
                       [this, i] { OptionReportChoose_Click(i); });
    for (int i = 0; i < 3; ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    for (int i = 0; i < 2; ++i)
        connectHandler(Option2[i], &QRadioButton::clicked, this, "Option2_Click", [this, i] { Option2_Click(i); });
    // textChanged also fires when code sets the text, and that is how an account picked in the
    // grid gets saved.
    connectHandler(Text1, &QLineEdit::textChanged, this, "Text1_Change", [this] { Text1_Change(); });
    // Setting KeyAscii to 0 drops the key: "5" and "*" pass, "a" does not. The editing and closing
    // keys are let through first, since they are not in the pattern's set.
    onKeyPress(Text1, [](int &KeyAscii) {
        if (KeyAscii == 0 || KeyAscii == key::Back || KeyAscii == key::Return || KeyAscii == key::Escape)
            return;
        if (!TextOnlyOfChars(kPatternChars, QString(QChar(KeyAscii))))
            KeyAscii = 0;
    });
    onGotFocus(Text1, [this] { ControlFocusHighlight({Text1}, 0, true); });
    onLostFocus(Text1, [this] { ControlFocusHighlight({Text1}, 0, false); });
    // Carries a move in the grid over to Data1. Comparing the rows first avoids setting a row that
    // is already current.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != Data1->currentRow())
            Data1->setCurrentRow(current.row());
    });
    // Second half of the chain: a new row in Data1, whether from the grid or from code, ends in
    // DBGrid1_RowColChange, which writes the pattern.
    connect(Data1, &DataSource::repositioned, this,
            [this] { runHandler(this, "DBGrid1_RowColChange", [this] { DBGrid1_RowColChange(); }); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
}

// Qt can send several show events to one dialog, so loaded_ limits Form_Load to the first. The
// flag is set before the call, so a load that fails is not repeated. Form_Activate runs each time
// and must stay repeatable.
void frmO_AccReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmO_AccReport::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    // Without this flag, loading the grid would overwrite the saved pattern: the move to a first
    // account "10" would put "10*" into Text1, and Text1_Change would store it. It has to cover
    // both the refresh and the move to the first row.
    gridLoading_ = true;
    Data1->refresh();
    GridColumnsShow(DBGrid1, Data1, {QStringLiteral("KVDIKOS"), QStringLiteral("ANALYSH")},
                    {QStringLiteral("Κωδικός"), QStringLiteral("Ανάλυση")});
    // The grid's loading places it on its first row: that move is no choice of the operator.
    if (Data1->rowCount() > 0 && Data1->currentRow() < 0)
        Data1->moveFirst();
    gridLoading_ = false;

    // The period is not saved: each newly opened form starts with the bounds AccReportMonth gives
    // for today.
    const AccMonth month = AccReportMonth(platform::os::today());
    DTPicker1[0]->setDate(month.first);
    DTPicker1[1]->setDate(month.last);

    const Variant pattern = UserField(QStringLiteral("O_PrintAccountNo"));
    {
        // Blocks textChanged, so the value just read is not written straight back.
        const QSignalBlocker quiet(Text1);
        Text1->setText(pattern.isNull() || pattern.isEmpty() ? QString() : pattern.toString());
    }
    // The counts passed here must match the number of buttons in each list, as the result indexes
    // the list unchecked.
    Option1[storedIndex("O_PrintOption1", 3)]->setChecked(true);
    Option2[storedIndex("O_PrintOption2", 2)]->setChecked(true);
}

// Only enables or disables the school box. A disabled box keeps its tick, set in the constructor,
// and choice() still reads it, so an operator without the permission stays with the current
// school.
void frmO_AccReport::Form_Activate()
{
    MousePointerSet(kPointerDefault);
    CheckOnlyCurSchool->setEnabled(OperationAllowed(105, false));
}

// A copy of the controls at the moment of printing, so query, report and caption all work from the
// same values. The school's ID is filled in even when the box is clear; onlyCurrentSchool says
// whether it applies.
AccReportChoice frmO_AccReport::choice() const
{
    AccReportChoice c;
    c.output = AccOutput(checkedIndex(OptionReportChoose));
    c.entries = checkedIndex(Option1);
    c.kind = checkedIndex(Option2);
    c.onlyCurrentSchool = CheckOnlyCurSchool->isChecked();
    c.schoolId = State().CurrentSchoolID;
    c.accountPattern = Text1->text();
    c.from = DTPicker1[0]->date();
    c.to = DTPicker1[1]->date();
    c.brief = CheckBriefReport->isChecked();
    c.additionalInfo = CheckAdditionalInfo->isChecked();
    return c;
}

// UserField with a second argument writes, with one it reads. The name must match the one
// Form_Load reads.
void frmO_AccReport::Option1_Click(int index)
{
    UserField(QStringLiteral("O_PrintOption1"), Variant(qint64(index)));
}

void frmO_AccReport::Option2_Click(int index)
{
    UserField(QStringLiteral("O_PrintOption2"), Variant(qint64(index)));
}

// The receipts per lesson, index 3, have no use for the entries and income/expense frames. Hiding
// them leaves their options checked, so they come back unchanged with another output.
void frmO_AccReport::OptionReportChoose_Click(int index)
{
    frame1[0]->setVisible(index != 3);
    frame1[1]->setVisible(index != 3);
}

// Runs on every change of the text, so the pattern is saved keystroke by keystroke and not only on
// printing.
void frmO_AccReport::Text1_Change()
{
    UserField(QStringLiteral("O_PrintAccountNo"), Variant(Text1->text()));
}

// Turns the chosen account into a pattern for everything starting with its code: "30.00" gives
// "30.00*". An empty code gives "*" alone, which the label beside the box explains as all. A
// negative row means there is no current account, and the text is left alone.
void frmO_AccReport::DBGrid1_RowColChange()
{
    if (gridLoading_ || Data1->currentRow() < 0)
        return;
    const Variant code = Data1->value(Data1->currentRow(), QStringLiteral("KVDIKOS"));
    Text1->setText((code.isNull() || code.isEmpty() ? QString() : code.toString()) + QLatin1Char('*'));
}

void frmO_AccReport::cmdPrint_Click()
{
    const AccReportChoice c = choice();
    if (c.output == AccOutput::GeneralLedger)
        generalLedgerExport(c);
    else
        listShow(c);
}

// The viewer reads the report's records from the open recordset, so recordset and database are
// closed only after exec() returns.
void frmO_AccReport::listShow(const AccReportChoice &c)
{
    const PointerScope hourglass;
    const BoundSql q = AccReportQuery(c);
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    platform::report::Report &report = AccReportPrepared(c);
    {
        // The inner block destroys the viewer and the record source before rs, which the source
        // refers to, is closed.
        const platform::report::RecordsetSource records(rs);
        frmCRView view(this);
        view.PrpCaption = AccReportCaption(c);
        view.PrpReport = &report;
        view.PrpRecSet = &records;
        view.exec();
    }
    rs.close();
    db.close();
}

// Uses only the two dates of the choice. A path means success and the file is opened; an empty
// path with a failure text shows that text; an empty path without one ends quietly.
void frmO_AccReport::generalLedgerExport(const AccReportChoice &c)
{
    QString failure;
    QString path;
    {
        // The block ends the hourglass before a message box or the opened file appears.
        const PointerScope hourglass;
        path = GenAccountExport(c.from, c.to, failure);
    }
    if (path.isEmpty()) {
        if (!failure.isEmpty())
            messageBox(failure, Buttons::Ok, Icon::Exclamation);
        return;
    }
    platform::os::openWithDesktop(path);
}

void frmO_AccReport::cmdEnd_Click()
{
    close();
}

// Runs modally and returns once the form is closed. Each call makes a new form, so saved choices
// are read again and the others return to their defaults.
void AccReportShow(QWidget *parent)
{
    frmO_AccReport form(parent);
    form.exec();
}

// The listing gets the cash book as its parent window; the debtor balances are exported without a
// form, so that entry ignores its argument.
void AccReportInstall()
{
    CashBookEntrySet(QStringLiteral("frmO_AccReport"), [](frmO_Tameio &cashBook) { AccReportShow(&cashBook); });
    CashBookEntrySet(QStringLiteral("mnuDebtorBalances"), [](frmO_Tameio &) { DebtorBalancesExport(); });
}

}  // namespace varto
