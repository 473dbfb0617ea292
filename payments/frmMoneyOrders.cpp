/*
 * Runs the dialog that creates the money catalogue of a chosen period and exports an earlier one
 * again. A signal file keeps two creations from running at once: it is claimed after the
 * operator's confirmations and deleted when the run is over. In between come the undo copy, the
 * run with its progress reports, the storing of problems and the export. The list of past runs and
 * its data source keep their current rows in step, and that row decides whether the export can be
 * repeated.
 */
#include "payments/frmMoneyOrders.h"

#include "accounting/accounting.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/undo_copies.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "lib/numbers_dates.h"
#include "payments/document_grid_cells.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// This is the box's real text, not a placeholder; Form_Load selects it so that the first key typed
// replaces it.
const QString kCommentHint = QStringLiteral("Γράψτε εδώ το σχολιό σας για τον συγκεκριμένο κατάλογο");

// kFields and kCaptions run in parallel, nine entries each: the seventh field, SumOfRecords,
// belongs to the seventh caption, "Σύν. εγγρ". A column added to or moved in one list needs the
// same change in the other.
const QStringList kFields{QStringLiteral("ActionNo"),      QStringLiteral("ActionName"),    QStringLiteral("ActionStart"),
                          QStringLiteral("ActionEnd"),     QStringLiteral("PeriodStartDate"), QStringLiteral("PeriodEndDate"),
                          QStringLiteral("SumOfRecords"),  QStringLiteral("Comments"),      QStringLiteral("UserName")};
const QStringList kCaptions{QStringLiteral("α.α."),      QStringLiteral("Περιγραφή"), QStringLiteral("Άρχισε"),
                            QStringLiteral("Τελείωσε"),  QStringLiteral("Από"),       QStringLiteral("Μέχρις"),
                            QStringLiteral("Σύν. εγγρ"), QStringLiteral("Σχόλιο"),    QStringLiteral("Χειριστής")};

}  // namespace

frmMoneyOrders::frmMoneyOrders(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmMoneyOrders", QStringLiteral("Χρηματικοί κατάλογοι (έκδοση)"), 11400, 7000);
    // The hints leave out the close button, so the operator leaves through cmdEnd.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    DTPicker = b.add<QDateEdit>("DTPicker", QString(), {120, 150, 2600, 330});
    DTPicker->setLocale(QLocale(QLocale::Greek, QLocale::Greece));
    DTPicker->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    DTPicker->setCalendarPopup(true);
    // The order of the appends fixes the indexes used later: Label1[0] shows the period, Label1[1]
    // the text of the run's progress.
    Label1.append(b.add<QLabel>("Label1", 0, QStringLiteral("00/00/0000-00/00/0000"), {2900, 180, 4000, 285}));
    txtUserComment = b.add<QLineEdit>("txtUserComment", kCommentHint, {120, 620, 11160, 330});
    txtUserComment->setMaxLength(255);
    cmdCreateMoneyOrder =
        b.add<QPushButton>("cmdCreateMoneyOrder", QStringLiteral("Δημιουργία νέου καταλόγου"), {120, 1090, 3200, 420});
    PBar1 = b.add<QProgressBar>("PBar1", QString(), {3500, 1150, 7780, 300});
    PBar1->setVisible(false);
    PBar1->setTextVisible(false);
    Label1.append(b.add<QLabel>("Label1", 1, QString(), {120, 1620, 11160, 285}));
    dbGridMoneyOrderActions = b.add<QTableView>("dbGridMoneyOrderActions", QString(), {120, 2000, 11160, 4300});
    cmdReExport = b.add<QPushButton>("cmdReExport", QStringLiteral("Επανεξαγωγή επιλεγμένου καταλόγου"),
                                     {120, 6440, 3800, 420});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {9780, 6440, 1500, 420});
    cmdReExport->setEnabled(false);
    // Push buttons in a QDialog are auto-default, so Enter in the comment box could press one and
    // start a creation; this turns that off.
    for (QPushButton *button : {cmdCreateMoneyOrder, cmdReExport, cmdEnd})
        button->setAutoDefault(false);
    b.enterEsc(nullptr, cmdEnd);

    dtMoneyOrderActions = new DataSource(this);
    dtMoneyOrderActions->setObjectName(QStringLiteral("dtMoneyOrderActions"));
    dtMoneyOrderActions->setReadOnly(true);
    dtMoneyOrderActions->setRecordSource(QStringLiteral("SELECT * FROM MoneyOrderActions ORDER by ActionNo DESC"));
    dbGridMoneyOrderActions->setModel(new DataTableModel(dtMoneyOrderActions, dbGridMoneyOrderActions));
    dbGridMoneyOrderActions->setItemDelegate(DocumentGridCellsCreate(
        dtMoneyOrderActions,
        {{QStringLiteral("PeriodStartDate"), CellFormat::Date}, {QStringLiteral("PeriodEndDate"), CellFormat::Date}},
        dbGridMoneyOrderActions));
    dbGridMoneyOrderActions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMoneyOrderActions->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMoneyOrderActions->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGridMoneyOrderActions->verticalHeader()->hide();

    connectHandler(DTPicker, &QDateEdit::dateChanged, this, "DTPicker_Change", [this] { DTPicker_Change(); });
    connectHandler(cmdCreateMoneyOrder, &QPushButton::clicked, this, "cmdCreateMoneyOrder_Click",
                   [this] { cmdCreateMoneyOrder_Click(); });
    connectHandler(cmdReExport, &QPushButton::clicked, this, "cmdReExport_Click", [this] { cmdReExport_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    // setModel gives the view a new selection model, so this connection must come after it. The
    // row comparison ends the echo: when rowChanged selects a row in the grid, the source already
    // stands there and is not moved again.
    connect(dbGridMoneyOrderActions->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != dtMoneyOrderActions->currentRow())
                    dtMoneyOrderActions->setCurrentRow(current.row());
            });
    // A reset is handled like a move, so the button does not keep the state of a row from the
    // earlier content.
    connect(dtMoneyOrderActions, &DataSource::repositioned, this, [this] { rowChanged(); });
    connect(dtMoneyOrderActions, &DataSource::reset, this, [this] { rowChanged(); });
}

void frmMoneyOrders::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag limits loading to the first show; a later show event must not put the period and
    // the comment back to their starting values.
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
}

void frmMoneyOrders::Form_Load()
{
    FormPositionKeep(this, false);
    // The data controls must be bound to the branch database before the refresh reads from it.
    FormDataControlsBind(this, State().BranchDBPath, true);
    dtMoneyOrderActions->refresh();
    GridColumnsShow(dbGridMoneyOrderActions, dtMoneyOrderActions, kFields, kCaptions);
    signalFile_ = MoneyOrderSignalPath();
    const QDate today = platform::os::today();
    DTPicker->setMaximumDate(today);
    // The proposal is the previous month: on 15 March it is 15 February, and on 31 March addMonths
    // falls back to the last day of February.
    DTPicker->setDate(today.addMonths(-1));
    // Called directly because setDate emits dateChanged only when the date really changes; without
    // this call period_ could stay unfilled.
    DTPicker_Change();
    txtUserComment->setFocus();
    // The length of 100 exceeds that of the hint, and the line box cuts the selection at the end
    // of its text, so the whole hint is selected.
    txtUserComment->setSelection(0, 100);
}

void frmMoneyOrders::DTPicker_Change()
{
    // The picker shows month and year only, but its date still carries a day. The label is built
    // from the same period_ that the creation receives, so the operator sees the exact bounds of
    // the run.
    period_ = MoneyOrderPeriodOf(DTPicker->date());
    Label1[0]->setText(platform::formatDate(period_.start) + QStringLiteral(" - ") + platform::formatDate(period_.end));
}

void frmMoneyOrders::rowChanged()
{
    const int row = dtMoneyOrderActions->currentRow();
    bool sent = false;
    // With no current row, or one beyond the list, sent stays false and the button goes off.
    if (row >= 0 && row < dtMoneyOrderActions->rowCount()) {
        const Variant sum = dtMoneyOrderActions->value(row, QStringLiteral("SumOfRecords"));
        // A run whose SumOfRecords is null, empty or 0 has nothing to export again; a sum of 12
        // enables the button.
        sent = !sum.isNull() && !sum.isEmpty() && sum.toDouble() > 0;
        // Selecting only when the grid stands elsewhere keeps the grid and the source from
        // answering each other without end.
        if (dbGridMoneyOrderActions->currentIndex().row() != row)
            dbGridMoneyOrderActions->selectRow(row);
    }
    cmdReExport->setEnabled(sent);
}

void frmMoneyOrders::runProgress(int position, int total, const QString &text)
{
    if (PBar1->maximum() != total)
        PBar1->setMaximum(total);
    PBar1->setValue(position);
    // An empty text leaves the last message standing, so a step may report its position alone.
    if (!text.isEmpty())
        Label1[1]->setText(text);
    // The run occupies the interface thread, so the bar and label are repainted from here. User
    // input is held back, so no click or key is handled in the middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmMoneyOrders::cmdCreateMoneyOrder_Click()
{
    QString holder;
    // This early look spares the operator the questions when another run is under way. It claims
    // nothing; the claim is made by MoneyOrderSignalCreate below.
    if (FileExists(Variant(signalFile_))) {
        try {
            holder = TextRead(signalFile_);
        } catch (const platform::Error &) {
            // The file may be held open or vanish between the test and the reading; the message
            // then names its path instead of its holder.
            holder = signalFile_;
        }
        messageBox(GetMessage(290, {Variant(holder)}), Buttons::Ok);
        reject();
        return;
    }
    // Up to the creation of the signal file a refusal can simply return, as there is nothing to
    // clean up yet.
    if (messageBox(GetMessage(293), Buttons::YesNo, Icon::Question, QString(), 2) == Answer::No)
        return;
    WaitSeconds(1);
    if (messageBox(GetMessage(294), Buttons::YesNo, Icon::Exclamation, QString(), 2) == Answer::No)
        return;
    // Another user may have started while the questions were open, so a failed creation is treated
    // like the early find, with holder filled for the message. Once it succeeds, the code must go
    // on to FileKill at the end: an early return would leave the file behind and block later
    // creations.
    if (!MoneyOrderSignalCreate(signalFile_, MoneyOrderSignalText(State().CurrentUserName), &holder)) {
        messageBox(GetMessage(290, {Variant(holder)}), Buttons::Ok);
        reject();
        return;
    }

    MoneyOrderRunResult run;
    bool ran = false;
    {
        // The inner block restores the pointer and the dialog is enabled again before the messages
        // below appear.
        PointerScope hourglass;
        setEnabled(false);
        // Without its undo copy the run does not start (UndoCopyMake has said why).
        if (!UndoCopyMake(State().BranchDBPath, QStringLiteral("Χρηματικοί κατάλογοι (Δημιουργία) - frmMoneyOrders"))
                 .isEmpty()) {
            // Tells a run that took place from one stopped for lack of an undo copy; in the second
            // case run holds no result and is not looked at.
            ran = true;
            PBar1->setValue(0);
            PBar1->setVisible(true);
            run = MoneyOrdersCreate({period_, txtUserComment->text(), State().CurrentUserID, State().CurrentUserName},
                                    [this](int position, int total, const QString &text) {
                                        runProgress(position, total, text);
                                    });
        }
        setEnabled(true);
    }
    if (ran) {
        // A run that found no students counts as stored too: its problems are kept, the action is
        // logged and the list is refreshed, but nothing is exported and message 295 is not shown.
        const bool stored = run.status == MoneyOrderRunResult::Stored || run.status == MoneyOrderRunResult::NoStudents;
        if (stored) {
            // What the run left out: told one by one, and kept in the run's errors file.
            for (const QString &problem : run.problems) {
                // The problem goes to the file before its message opens, so it is already kept
                // while the operator reads it. An empty entry follows it as a separator.
                TextFileAppend(MoneyOrderErrorsFilePath(run.actionNo), problem);
                TextFileAppend(MoneyOrderErrorsFilePath(run.actionNo), QString());
                messageBox(problem, Buttons::Ok);
            }
            UserActionLog(QStringLiteral("Δημιουργία χρηματικού καταλόγου"), QString::fromLatin1(kNoQuery), false);
        }
        if (run.status == MoneyOrderRunResult::Failed)
            messageBox(GetMessage(296), Buttons::Ok, Icon::Critical);
        if (run.status == MoneyOrderRunResult::Stored) {
            MoneyOrderExport(run.actionNo);
            messageBox(GetMessage(295), Buttons::Ok, Icon::Information);
        }
        Label1[1]->clear();
        PBar1->setVisible(false);
        if (stored)
            dtMoneyOrderActions->refresh();
    }
    // Reached whether or not the run started. The operator must hear of a file that could not be
    // deleted, because the next creation would find it and stop with message 290.
    if (!FileKill(signalFile_))
        messageBox(GetMessage(291, {Variant(signalFile_)}), Buttons::Ok, Icon::Critical);
}

void frmMoneyOrders::cmdReExport_Click()
{
    const int row = dtMoneyOrderActions->currentRow();
    if (row < 0)
        return;
    // The number passes through a double, which is exact for whole numbers up to 2^53.
    const qint64 actionNo = qint64(dtMoneyOrderActions->value(row, QStringLiteral("ActionNo")).toDouble());
    try {
        // The action is logged before the export, so an attempt that then fails is on record as
        // well.
        UserActionLog(QStringLiteral("Επανεξαγωγή χρηματικού καταλόγου: ") + QString::number(actionNo),
                      QString::fromLatin1(kNoQuery), false);
        MoneyOrderExport(actionNo);
    } catch (const platform::Error &e) {
        messageBox(QString::number(e.number()) + QStringLiteral("\r\n") + e.description(), Buttons::Ok);
        return;
    }
    messageBox(GetMessage(292), Buttons::Ok, Icon::Information);
}

void frmMoneyOrders::cmdEnd_Click()
{
    accept();
}

void frmMoneyOrders::done(int result)
{
    // Both accept, from cmdEnd, and reject, from a refused creation, pass through done, so the
    // window's place is kept on either way out.
    FormPositionKeep(this, true);
    QDialog::done(result);
}

void MoneyOrdersShow(QWidget *parent)
{
    // The form lives on the stack and exec returns when it is closed, so nothing of it outlasts
    // this call.
    frmMoneyOrders form(parent);
    form.exec();
}

void MoneyOrdersInstall()
{
    // Registers the dialog under its name with the cash book, which becomes its parent when the
    // entry is run. Until this has been called, the entry is not set from here.
    CashBookEntrySet(QStringLiteral("frmMoneyOrders"), [](frmO_Tameio &cashBook) { MoneyOrdersShow(&cashBook); });
}

}  // namespace varto
