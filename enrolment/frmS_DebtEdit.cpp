/*
 * Shows the charges of a bound query in a grid, where they can be changed or marked for deletion,
 * and saves or drops the changes on closing. DebtEditShow() sets the query before the first
 * showEvent() runs Form_Load(), which fills Data1 and starts the session over its rows. DebtCells
 * formats the cells and hands typed text to the session, which also answers whether a charge may
 * change. Signals keep the current row of the grid and of Data1 together. Command1_Click() saves
 * through the session, while cancelling reverts Data1; closing_ tells closeEvent() that the
 * outcome is settled.
 */
#include "enrolment/frmS_DebtEdit.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/sms_email.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "students/students.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

namespace varto {

using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// The grid's columns: caption, field, width in twips (0 hidden), whether the grid may change it.
struct GridColumn {
    const char *caption;
    const char *field;
    int width;
    bool changeable;
};
// The order here is the order on screen, whatever order the query returns its fields in;
// gridColumnsSet() hides a field that is not listed. M_DEBT_ID is listed but has width 0, so it
// stays hidden.
const GridColumn kColumns[] = {
    {"±", "DELETED", 495, false},
    {"Αιτιολογία", "AITIA", 4005, true},
    {"Ημ. Χρέωσ.", "HMER_XRE", 1650, true},
    {"Χρέωση", "XREVSH", 1395, true},
    {"Έκπτ. %", "DISCOUNT", 1065, true},
    {"Αμοιβή καθ/τή", "TEACHER_CREDIT", 1995, true},
    {"Είπραξη", "PISTVSH", 1395, false},
    {"Ημ. Είσπρ.", "HMER_PLHR", 1650, false},
    {"Αρ. απόδ.", "AR_APOD", 1875, false},
    {"M_DEBT_ID", "M_DEBT_ID", 0, false},
};

const GridColumn *columnOfField(const QString &field)
{
    for (const GridColumn &c : kColumns)
        if (field == QLatin1String(c.field))
            return &c;
    return nullptr;
}

// The text of a value in its column's format: the mark "-X-" (a blank without it), short dates,
// amounts and discounts "Standard" (two decimals, thousands grouped).
QString formattedCell(const QString &field, const Variant &v)
{
    // Comes before the general test for null, because a missing mark must show one blank and not
    // an empty text.
    if (field == QLatin1String("DELETED"))
        return !v.isNull() && !v.isEmpty() && v.toBool() ? QStringLiteral("-X-") : QStringLiteral(" ");
    if (v.isNull() || v.isEmpty())
        return QString();
    if (field == QLatin1String("HMER_XRE") || field == QLatin1String("HMER_PLHR")) {
        bool ok = false;
        const QDate d = v.toDate(&ok);
        // A value that cannot be read as a date is shown as it stands, so the user still sees what
        // is stored.
        return ok ? platform::formatDate(d) : v.toString();
    }
    if (field == QLatin1String("XREVSH") || field == QLatin1String("PISTVSH"))
        return v.toMoney().toGreekText();
    if (field == QLatin1String("DISCOUNT"))
        return platform::formatNumber(v.toDouble(), 2);
    return v.toString();
}

// The grid's cells: their formats, and the floating editor of a changeable cell, which opens
// only on a charge that may be changed and hands the typed text to the editor's checks.
class DebtCells : public QStyledItemDelegate {
public:
    // The form owns the delegate as its parent. The session is fetched through form_ on each use
    // and must not be kept here, because Form_Load() replaces the session object.
    explicit DebtCells(frmS_DebtEdit *form) : QStyledItemDelegate(form), form_(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Replaces the text the base class took from the model, so the grid shows the same
        // formatted text that CellText() gives.
        option->text = form_->CellText(index.row(), fieldOf(index));
        const QString field = fieldOf(index);
        if (field == QLatin1String("XREVSH") || field == QLatin1String("PISTVSH") || field == QLatin1String("DISCOUNT"))
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const GridColumn *c = columnOfField(fieldOf(index));
        if (!c || !c->changeable)
            return nullptr;
        // Starts as false so that a check which ends early leaves the cell closed. A null editor
        // tells Qt not to open the cell.
        bool allowed = false;
        runHandler(form_, QStringLiteral("DBGrid1_BeforeColEdit"),
                   [&] { allowed = form_->Session()->editAllowed(index.row(), true); });
        if (!allowed)
            return nullptr;
        auto *box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("DBGrid1_Editor"));
        if (fieldOf(index) == QLatin1String("TEACHER_CREDIT"))
            box->setMaxLength(kTeacherCreditLength + 1);  // room for "%"
        else if (fieldOf(index) == QLatin1String("AITIA"))
            box->setMaxLength(60);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(editText(index));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const QString typed = static_cast<QLineEdit *>(editor)->text();
        // The comparison uses the text that was loaded into the editor, not the one shown in the
        // grid. A charge of 1234.5 opens as "1234,50"; left like that, it returns here and the
        // session sees no change. busy_ stops a second commit, which Qt makes if the editor loses
        // the focus while cellChange() is still running.
        if (busy_ || typed == editText(index))
            return;
        busy_ = true;
        runHandler(form_, QStringLiteral("DBGrid1_AfterColEdit"),
                   [&] { form_->Session()->cellChange(index.row(), fieldOf(index), typed); });
        busy_ = false;
    }

private:
    QString fieldOf(const QModelIndex &index) const
    {
        // The index carries the model's column, which stays the same when gridColumnsSet() moves
        // the columns on screen. A column beyond the fields gives an empty name, for which
        // createEditor() opens nothing.
        const auto fields = form_->Data1->fields();
        return index.column() < fields.size() ? fields.at(index.column()).name : QString();
    }
    // An amount is edited without its thousands marks.
    QString editText(const QModelIndex &index) const
    {
        const QString field = fieldOf(index);
        const Variant v = form_->Data1->value(index.row(), index.column());
        if (field == QLatin1String("XREVSH") && !v.isNull() && !v.isEmpty())
            return v.toMoney().toText(2, QLatin1Char(','));
        if (field == QLatin1String("DISCOUNT") && !v.isNull() && !v.isEmpty())
            return platform::formatNumber(v.toDouble(), 2, false);
        return form_->CellText(index.row(), field);
    }

    frmS_DebtEdit *form_;
    mutable bool busy_ = false;
};

}  // namespace

frmS_DebtEdit::frmS_DebtEdit(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // DebtEditShow() keeps the form on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FormBuilder b(this, "frmS_DebtEdit", QStringLiteral("Οικονομική καρτέλα"), 16680, 5880);

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 120, 16380, 4800});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->setVisible(true);  // the record selectors
    DBGrid1->installEventFilter(this);
    Label1 = b.add<QLabel>("Label1", QString(), {120, 5070, 3000, 315});
    cmdDelete = b.add<QPushButton>("cmdDelete", QString(), {14220, 5010, 690, 600});
    cmdDelete->setToolTip(QStringLiteral("Αλλάζει την κατάσταση διαγραφής της επιλεγμένης χρέωσης"));
    Command1 = b.add<QPushButton>("Command1", QString(), {15000, 5010, 690, 600});
    cmdCancel = b.add<QPushButton>("cmdCancel", QString(), {15780, 5010, 690, 600});
    const std::pair<QPushButton *, QStyle::StandardPixmap> pictures[] = {
        {cmdDelete, QStyle::SP_TrashIcon}, {Command1, QStyle::SP_DialogOkButton}, {cmdCancel, QStyle::SP_DialogCancelButton}};
    for (const auto &[button, picture] : pictures) {
        button->setIcon(style()->standardIcon(picture));
        button->setIconSize(button->size() * 0.6);
    }
    Command1->setAccessibleName(QStringLiteral("OK"));
    cmdCancel->setAccessibleName(QStringLiteral("Άκυρο"));
    b.enterEsc(cmdCancel, cmdCancel);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    DBGrid1->setModel(new DataTableModel(Data1, DBGrid1));
    DBGrid1->setItemDelegate(new DebtCells(this));
    // A first session, with negative amounts not permitted, exists from the start because the
    // delegate and the handlers use session_ without a null test. Form_Load() replaces it once the
    // setting is read.
    session_ = std::make_unique<DebtEditSession>(*Data1, false);

    // The selection model exists only after setModel(), and another setModel() would bring a new
    // one without this connection. The row test inside keeps moveTo() from setting a row on Data1
    // that it has just set.
    connectHandler(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, "DBGrid1_RowColChange",
                   [this](const QModelIndex &current, const QModelIndex &) {
                       if (current.isValid() && current.row() != Data1->currentRow())
                           Data1->setCurrentRow(current.row());
                       DBGrid1_RowColChange();
                   });
    connectHandler(Data1, &DataSource::repositioned, this, "Data1_Reposition", [this] { DBGrid1_RowColChange(); });
    connectHandler(Data1, &DataSource::valueChanged, this, "Data1_Change", [this] { DBGrid1_RowColChange(); });
    connectHandler(Data1, &DataSource::reset, this, "Data1_Reset", [this] { gridColumnsSet(); });
    connectHandler(cmdDelete, &QPushButton::clicked, this, "cmdDelete_Click", [this] { cmdDelete_Click(); });
    connectHandler(Command1, &QPushButton::clicked, this, "Command1_Click", [this] { Command1_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
}

frmS_DebtEdit::~frmS_DebtEdit() = default;

void frmS_DebtEdit::setCaptionAppend(const QString &text)
{
    // The whole title is built anew, so a second call replaces the earlier addition.
    setWindowTitle(QStringLiteral("Οικονομική καρτέλα") + text);
}

void frmS_DebtEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading again would refresh Data1 and lose the edits made so far.
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void frmS_DebtEdit::Form_Load()
{
    // The order matters: the database is bound, then the query and its parameters are set, then
    // the rows are read. The session's start() follows refresh() because it works on the rows just
    // loaded, and Command1_Click() keeps the same order after a save.
    FormDataControlsBind(this, State().BranchDBPath, true);
    Data1->setRecordSource(PrpSQL.sql);
    Data1->setParameters(PrpSQL.params);
    session_ = std::make_unique<DebtEditSession>(
        *Data1, SettingGet(QStringLiteral("DebtStudentNegativeAmountPermit")).toBool());
    Data1->refresh();
    session_->start();
    gridColumnsSet();
    moveTo(0);
    // Called directly because moveTo() does nothing on an empty grid, and the delete button must
    // be disabled then.
    DBGrid1_RowColChange();
    DBGrid1->setFocus();
}

void frmS_DebtEdit::gridColumnsSet()
{
    // Every column is hidden first, and then the listed ones that the query has are placed from
    // the left; a missing field takes no place.
    QHeaderView *header = DBGrid1->horizontalHeader();
    for (int c = 0; c < Data1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, true);
    int place = 0;
    for (const GridColumn &g : kColumns) {
        const int c = Data1->fieldIndex(QString::fromLatin1(g.field));
        if (c < 0)
            continue;
        DBGrid1->model()->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(g.caption));
        // The visual position is looked up on each turn because earlier moves shift it. With the
        // fields M_DEBT_ID, DELETED, AITIA, moving DELETED to 0 gives DELETED, M_DEBT_ID, AITIA,
        // and moving AITIA from 2 to 1 gives DELETED, AITIA, M_DEBT_ID.
        header->moveSection(header->visualIndex(c), place++);
        if (g.width > 0) {
            DBGrid1->setColumnHidden(c, false);
            DBGrid1->setColumnWidth(c, twipsToPixelsX(g.width, DBGrid1));
        }
    }
}

int frmS_DebtEdit::ColumnOf(const QString &field) const
{
    return Data1->fieldIndex(field);
}

QString frmS_DebtEdit::CellText(int row, const QString &field) const
{
    // Data1 may have no current row, so a row outside the data gives an empty text.
    if (row < 0 || row >= Data1->rowCount())
        return QString();
    return formattedCell(field, Data1->value(row, field));
}

void frmS_DebtEdit::moveTo(int row)
{
    if (Data1->rowCount() == 0)
        return;
    // With five rows, 7 becomes 4 and -3 becomes 0.
    row = std::clamp(row, 0, Data1->rowCount() - 1);
    Data1->setCurrentRow(row);
    // Keeps the user's column when there is one, otherwise starts in AITIA. If the query lacks
    // that field the index is -1, and std::max() turns it into column 0.
    const int column = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().column() : ColumnOf(QStringLiteral("AITIA"));
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, std::max(column, 0)));
}

// ---- The rules, on the grid's current row ----

bool frmS_DebtEdit::DebtIsNotEditable(qint64 &chargeId, bool &showMessage)
{
    // The charge number comes from the caller but USER and the reason come from the current row,
    // so both must mean the same charge. The varto:: prefix is needed because the bare name finds
    // this member. Without a current row, an empty value and an empty text are passed.
    platform::db::Database db = Data1->database();
    const int r = Data1->currentRow();
    return varto::DebtIsNotEditable(db, chargeId, r >= 0 ? Data1->value(r, QStringLiteral("USER")) : Variant(),
                                    showMessage, r >= 0 ? session_->reason(r) : QString());
}

bool frmS_DebtEdit::DebtIDExistInAutoCreatedO_TAMEIO(qint64 &chargeId, bool &showMessage)
{
    platform::db::Database db = Data1->database();
    const int r = Data1->currentRow();
    return varto::DebtIDExistInAutoCreatedO_TAMEIO(db, chargeId, showMessage, r >= 0 ? session_->reason(r) : QString());
}

bool frmS_DebtEdit::DebtIsMoneyRefund(qint64 &chargeId, bool &showMessage)
{
    platform::db::Database db = Data1->database();
    const int r = Data1->currentRow();
    return varto::DebtIsMoneyRefund(db, chargeId, showMessage, r >= 0 ? session_->reason(r) : QString());
}

bool frmS_DebtEdit::DebtIsAutoCreated()
{
    const int r = Data1->currentRow();
    return r >= 0 && varto::DebtIsAutoCreated(Data1->value(r, QStringLiteral("USER")));
}

bool frmS_DebtEdit::DebtAtleastOneIsInMoneyOrders()
{
    // Looks at the charges of the whole query, with the AGM of the current row; without a current
    // row the answer is false.
    const int r = Data1->currentRow();
    if (r < 0)
        return false;
    platform::db::Database db = Data1->database();
    return varto::DebtAtleastOneIsInMoneyOrders(db, PrpSQL, Data1->value(r, QStringLiteral("AGM")));
}

// ---- Events ----

void frmS_DebtEdit::DBGrid1_RowColChange()
{
    // Run by the row, value and position signals, so the button and the label follow both a move
    // and a change of the mark.
    const int r = Data1->currentRow();
    if (Data1->rowCount() == 0 || r < 0) {
        cmdDelete->setEnabled(false);
        Label1->clear();
        return;
    }
    cmdDelete->setEnabled(session_->deleteEnabled(r));
    Label1->setText(session_->isMarked(r) ? QStringLiteral("Για σβήσιμο") : QString());
}

void frmS_DebtEdit::cmdDelete_Click()
{
    if (!OperationAllowed(95, true))
        return;
    const int r = Data1->currentRow();
    // When the session refuses the mark, the grid stays on the row and the label keeps its text.
    if (r < 0 || !session_->toggleMark(r))
        return;
    // Matters on the last charge, where no move follows. On any other row moveTo() goes on, and
    // the label then shows the state of the next charge.
    Label1->setText(session_->isMarked(r) ? QStringLiteral("   Για σβήσιμο") : QString());
    // On to the next charge; past the last one the grid stays on the last.
    if (r + 1 < Data1->rowCount())
        moveTo(r + 1);
}

void frmS_DebtEdit::Command1_Click()
{
    if (Data1->rowCount() == 0) {
        // Set before the dialog closes, so that closeEvent() does not revert and reject what has
        // been accepted.
        closing_ = true;
        accept();
        return;
    }
    // Busy and Refused both leave the dialog open with the edits in place; only Busy shows a
    // message from here.
    const DebtEditSession::SaveResult saved = session_->save(kSaveWaitMs);
    if (saved == DebtEditSession::SaveResult::Busy) {
        MsgFileBusy();
        return;
    }
    if (saved == DebtEditSession::SaveResult::Refused)
        return;
    // After the commit: the action with the rows as they are now, the lists shown again and the
    // e-mail package of the student when the e-mail program is installed.
    QStringList ids;
    // The numbers are collected before refresh(), while the session still belongs to these rows.
    // Charges 12, 15 and 18 give "IN (12,15,18)".
    for (int r = 0; r < Data1->rowCount(); ++r)
        ids << QString::number(session_->chargeId(r));
    // Read before refresh() reloads the rows. No current row counts as the first one.
    const int current = std::max(Data1->currentRow(), 0);
    const Variant agm = Data1->value(current, QStringLiteral("AGM"));
    UserActionLog(QStringLiteral("Debts changed"),
                  QStringLiteral("SELECT * FROM M_DEBTS WHERE M_DEBT_ID IN (") + ids.join(QLatin1Char(',')) +
                      QStringLiteral(") ORDER BY M_DEBT_ID"),
                  false);
    Data1->refresh();
    session_->start();
    DebtsRefresh();
    const QString mailora = platform::os::joinPath(
        platform::os::joinPath(platform::os::nativePath(State().DataFolderPath), QStringLiteral("Mailora")),
        QStringLiteral("Mailora.exe"));
    // Without the program or without an AGM only the e-mail is left out; the dialog closes as
    // saved either way.
    if (FileExists(Variant(mailora)) && !agm.isNull() && !agm.isEmpty())
        EmailPackageSend(qint32(agm.toInt()));
    closing_ = true;
    accept();
}

void frmS_DebtEdit::cmdCancel_Click()
{
    if (messageBox(GetMessage(266), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    Data1->revert();
    closing_ = true;
    // Calls the base class directly, because this class's own reject() leads back here and would
    // ask the question again.
    QDialog::reject();
}

void frmS_DebtEdit::reject()
{
    // Esc: the question of Cancel.
    runHandler(this, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

void frmS_DebtEdit::closeEvent(QCloseEvent *event)
{
    // The close box drops the edits without the question.
    if (!closing_) {
        Data1->revert();
        closing_ = true;
        QDialog::reject();
    }
    // The event is accepted here and not passed to QDialog::closeEvent(), which would call the
    // overridden reject() and bring up the question.
    event->accept();
}

bool frmS_DebtEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Enter inside the grid finishes the cell (or starts editing it); it does not reach the
    // window's default button.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        // Return on the main keys and Enter on the number pad are separate key codes in Qt.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The grid itself has the focus when no cell editor is open.
            if (DBGrid1->hasFocus() && DBGrid1->currentIndex().isValid())
                DBGrid1->edit(DBGrid1->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DebtEditShow(QWidget *parent, const QString &action, const BoundSql &charges, const QString &captionAppend)
{
    // The query must be set before exec(), since Form_Load() reads it at the first show. The
    // result of exec() is not passed on, so the caller does not learn whether the charges were
    // saved or cancelled.
    frmS_DebtEdit form(parent);
    form.setPrpAction(action);
    form.setPrpSQL(charges);
    form.setCaptionAppend(captionAppend);
    form.exec();
}

}  // namespace varto
