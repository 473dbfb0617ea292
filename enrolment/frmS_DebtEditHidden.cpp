/*
 * Lays one table of charges over two side-by-side views and holds the operator's edits in a
 * session until the window closes. A typed text travels from the pane's editor to the model's
 * setData and on to the session; the model keeps no cell values itself, so both panes draw
 * straight from the session's rows. The rows are loaded at the first show, which is why the caller
 * must set the SQL before exec(). OK, Esc and the close box all end in Command1_Click, and the
 * window stays open when the save is busy or refused.
 */
#include "enrolment/frmS_DebtEditHidden.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "students/students.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

namespace varto {

using platform::Money;
using namespace platform::ui;

namespace {

// The grid's columns: caption, field, width in the left pane and in the right one (0: hidden),
// and whether the pane may change it.
struct LineColumn {
    // The caption is read as UTF-8, while the field is compared as Latin-1, so field names must
    // stay plain ASCII.
    const char *caption;
    const char *field;
    // Widths are in twips; the constructor turns them into pixels for the pane concerned.
    int left;
    // PaneCells asks this flag or its right-hand twin according to its pane, while the model's
    // flags() accepts either.
    bool leftChangeable;
    int right;
    bool rightChangeable;
};
// A position here is the model's column number in both panes, so the order also decides what
// ColumnOf returns. AITIA is the one field visible on both sides. DISCOUNT has width 0 on both, so
// it is never displayed, yet ColumnOf and CellText still answer for it.
const LineColumn kColumns[] = {
    {"±", "DELETED", 255, false, 0, false},
    {"Αιτιολογία", "AITIA", 2010, true, 1605, false},
    {"Ημ. χρέωσης", "HMER_XRE", 1110, true, 0, false},
    {"Χρεώθηκε", "XREVSH", 900, true, 0, false},
    {"Έκπτ. %", "DISCOUNT", 0, true, 0, false},
    {"Αμοιβή καθηγητή", "TEACHER_CREDIT", 1680, true, 0, false},
    {"Πλήρωσε", "PISTVSH", 870, false, 0, false},
    {"Ημ. πληρωμής", "HMER_PLHR", 1110, false, 0, false},
    {"Αρ. απόδ.", "AR_APOD", 930, false, 0, false},
    {"+Χρέωση", "X", 0, false, 1170, true},
    {"+Πλήρωσε", "P", 0, false, 1095, true},
};
constexpr int kColumnCount = int(std::size(kColumns));

// Decides which cells are right-aligned and which get a special text in the editor. TEACHER_CREDIT
// is not among them, so it is shown and edited as the plain text of its value.
bool amountField(const QString &f)
{
    return f == QLatin1String("XREVSH") || f == QLatin1String("PISTVSH") || f == QLatin1String("DISCOUNT") ||
           f == QLatin1String("X") || f == QLatin1String("P");
}

// The text of a value in its column's format: "-X-" for a marked row, short dates, "Standard".
QString formatted(const QString &field, const Variant &v)
{
    // Null and empty are ruled out before toBool, so a row without a value here reads as unmarked.
    if (field == QLatin1String("DELETED"))
        return !v.isNull() && !v.isEmpty() && v.toBool() ? QStringLiteral("-X-") : QString();
    if (v.isNull() || v.isEmpty())
        return QString();
    if (field == QLatin1String("HMER_XRE") || field == QLatin1String("HMER_PLHR")) {
        bool ok = false;
        const QDate d = v.toDate(&ok);
        // A value that does not convert to a date is shown as it stands instead of disappearing.
        return ok ? platform::formatDate(d) : v.toString();
    }
    // The discount is a plain number with two decimals; the other amount fields go through Money.
    if (amountField(field))
        return field == QLatin1String("DISCOUNT") ? platform::formatNumber(v.toDouble(), 2) : v.toMoney().toGreekText();
    return v.toString();
}

// A pane's cells: only its changeable columns open an editor; amounts are edited without their
// thousands marks.
class PaneCells : public QStyledItemDelegate {
public:
    // Each pane has its own delegate because the model cannot tell which view is asking. The form
    // is the parent and deletes both.
    PaneCells(frmS_DebtEditHidden *form, bool right) : QStyledItemDelegate(form), form_(form), right_(right) {}

    // A null editor makes Qt leave the cell closed. This check is needed on top of the model's
    // flags: AITIA counts as editable there, but only the left pane may change it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const LineColumn &c = kColumns[index.column()];
        if (!(right_ ? c.rightChangeable : c.leftChangeable))
            return nullptr;
        auto *box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("DBGrid1_Editor"));
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString field = QString::fromLatin1(kColumns[index.column()].field);
        const Variant v = form_->Session().value(index.row(), field);
        // Starts from the text the cell shows and replaces it only for an amount that has a value:
        // 1234.5 opens as 1234,50, with no thousands mark to type around. An empty amount opens
        // empty, not as zero.
        QString text = form_->CellText(index.row(), field);
        if (amountField(field) && !v.isNull() && !v.isEmpty())
            text = field == QLatin1String("DISCOUNT") ? platform::formatNumber(v.toDouble(), 2, false)
                                                      : v.toMoney().toText(2, QLatin1Char(','));
        static_cast<QLineEdit *>(editor)->setText(text);
    }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (amountField(QString::fromLatin1(kColumns[index.column()].field)))
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    frmS_DebtEditHidden *form_;
    bool right_;
};

}  // namespace

// The rows of the session, one column per grid column; a typed text goes through the session.
class DebtLinesModel : public QAbstractTableModel {
public:
    // Only a view on the form's session; whoever changes the session must call everythingChanged
    // or resetAll afterwards, or the panes keep showing the old cells.
    explicit DebtLinesModel(frmS_DebtEditHidden *form) : QAbstractTableModel(form), form_(form) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The table is flat: Qt expects 0 here when asked for the children of a cell.
        return parent.isValid() ? 0 : form_->Session().rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : kColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return form_->CellText(index.row(), QString::fromLatin1(kColumns[index.column()].field));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < kColumnCount)
            return QString::fromUtf8(kColumns[section].caption);
        // A blank text keeps Qt from numbering the rows in the left pane's header.
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return QString();
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const LineColumn &c = kColumns[index.column()];
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Editable here means editable in at least one pane; PaneCells::createEditor narrows it to
        // the pane in use.
        if (c.leftChangeable || c.rightChangeable)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const QString field = QString::fromLatin1(kColumns[index.column()].field);
        const QString typed = value.toString();
        // Leaving the editor with the shown text unchanged stops here, before the database is
        // opened.
        if (typed == form_->CellText(index.row(), field))
            return false;
        // Stays false unless cellChange has run and reported a change, so nothing is redrawn for a
        // text that was not taken.
        bool changed = false;
        runHandler(form_, QStringLiteral("DBGrid1_AfterColEdit"), [&] {
            platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
            changed = form_->Session().cellChange(db, index.row(), field, typed);
        });
        if (changed) {
            // Redraws the whole table, not just the edited cell, since the session does not tell
            // the model which other cells it touched.
            everythingChanged();
            if (field == QLatin1String("X") || field == QLatin1String("P"))
                form_->DebtLinesTotalsShow();
        }
        return changed;
    }
    void everythingChanged()
    {
        // Without rows there is no last cell to name, so an empty table sends no signal.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
    }
    void resetAll()
    {
        // Called after the session has its new rows. The reset makes the views forget their
        // current cell, so callers follow it with MoveTo.
        beginResetModel();
        endResetModel();
    }

private:
    frmS_DebtEditHidden *form_;
};

frmS_DebtEditHidden::frmS_DebtEditHidden(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    FormBuilder b(this, "frmS_DebtEditHidden", QStringLiteral("Οικονομική καρτέλα"), 13800, 5800);

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 120, 9300, 4400});
    DBGrid1Right = b.add<QTableView>("DBGrid1Right", QString(), {9420, 120, 4260, 4400});
    Label1 = b.add<QLabel>("Label1", QString(), {120, 4620, 3000, 315});
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    const char *firstTexts[] = {"Χρέωση", "Πίστωση", "Υπόλοιπο"};
    for (int i = 0; i < 3; ++i) {
        // The three labels stand 330 twips apart, at 4560, 4890 and 5220. Their first texts are
        // plain headings, which remain when the window opens without rows, because the totals are
        // then not filled in.
        Label2[i] = b.add<QLabel>("Label2", i, QString::fromUtf8(firstTexts[i]), {10680, 4560 + i * 330, 3000, 300});
        Label2[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label2[2]->setStyleSheet(QStringLiteral("border-top: 1px solid black;"));
    cmdDelete = b.add<QPushButton>("cmdDelete", QString(), {7860, 4560, 690, 600});
    cmdDelete->setToolTip(QStringLiteral("Αλλάζει την κατάσταση διαγραφής της επιλεγμένης χρέωσης"));
    cmdDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command1 = b.add<QPushButton>("Command1", QString(), {8640, 4560, 690, 600});
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setAccessibleName(QStringLiteral("OK"));
    // Enter belongs to the grid's cells; Esc closes as OK does.
    for (QPushButton *button : {cmdDelete, Command1}) {
        button->setIconSize(button->size() * 0.6);
        button->setAutoDefault(false);
    }

    // The order matters: setModel gives each view a selection model of its own, so both panes need
    // the model before the right one can take over the left one's selection.
    model_ = new DebtLinesModel(this);
    for (QTableView *pane : {DBGrid1, DBGrid1Right}) {
        pane->setModel(model_);
        pane->setSelectionBehavior(QAbstractItemView::SelectItems);
        pane->setSelectionMode(QAbstractItemView::SingleSelection);
        pane->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        pane->setItemDelegate(new PaneCells(this, pane == DBGrid1Right));
    }
    // One current cell for both panes, and one vertical position.
    DBGrid1Right->setSelectionModel(DBGrid1->selectionModel());
    DBGrid1->verticalHeader()->setVisible(true);
    DBGrid1Right->verticalHeader()->setVisible(false);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The left bar is hidden, but the wheel and the keys can still scroll that pane, so the link
    // runs both ways. It does not loop, because setValue sends no signal when the value stays the
    // same.
    connect(DBGrid1Right->verticalScrollBar(), &QScrollBar::valueChanged, DBGrid1->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, DBGrid1Right->verticalScrollBar(),
            &QScrollBar::setValue);
    // Both panes hold all the columns and merely hide those of width 0, so a column number means
    // the same field on either side.
    for (int c = 0; c < kColumnCount; ++c) {
        DBGrid1->setColumnHidden(c, kColumns[c].left == 0);
        if (kColumns[c].left > 0)
            DBGrid1->setColumnWidth(c, twipsToPixelsX(kColumns[c].left, DBGrid1));
        DBGrid1Right->setColumnHidden(c, kColumns[c].right == 0);
        if (kColumns[c].right > 0)
            DBGrid1Right->setColumnWidth(c, twipsToPixelsX(kColumns[c].right, DBGrid1Right));
    }
    setTabOrder(DBGrid1, DBGrid1Right);
    setTabOrder(DBGrid1Right, cmdDelete);
    setTabOrder(cmdDelete, Command1);

    // The selection model is shared, so this one connection hears moves in both panes.
    connectHandler(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, "DBGrid1_RowColChange",
                   [this](const QModelIndex &, const QModelIndex &) { DBGrid1_RowColChange(); });
    connectHandler(cmdDelete, &QPushButton::clicked, this, "cmdDelete_Click", [this] { cmdDelete_Click(); });
    connectHandler(Command1, &QPushButton::clicked, this, "Command1_Click", [this] { Command1_Click(); });
}

frmS_DebtEditHidden::~frmS_DebtEditHidden() = default;

// Compares the exact name, upper and lower case included; an unknown field gives -1.
int frmS_DebtEditHidden::ColumnOf(const QString &field)
{
    for (int c = 0; c < kColumnCount; ++c)
        if (field == QLatin1String(kColumns[c].field))
            return c;
    return -1;
}

// A row outside the session gives an empty text, so callers need not check the range first.
QString frmS_DebtEditHidden::CellText(int row, const QString &field) const
{
    if (row < 0 || row >= session_.rowCount())
        return QString();
    return formatted(field, session_.value(row, field));
}

int frmS_DebtEditHidden::CurrentRow() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Keeps the current column, or starts at AITIA when there is no current cell. The empty case must
// leave first, since clamp needs an upper bound not below 0. With 5 rows, MoveTo(9) lands on row
// 4. A real move also runs DBGrid1_RowColChange through the selection signal.
void frmS_DebtEditHidden::MoveTo(int row)
{
    if (session_.rowCount() == 0)
        return;
    row = std::clamp(row, 0, session_.rowCount() - 1);
    const int column = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().column() : ColumnOf(QStringLiteral("AITIA"));
    DBGrid1->setCurrentIndex(model_->index(row, column));
}

void frmS_DebtEditHidden::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; loading again would throw away the edits held in the
    // session.
    if (activated_)
        return;
    activated_ = true;
    runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

// Replaces all the rows with what the database holds, and any unsaved edits with them. marksAdd is
// left to the opening, and the caller has to choose a current cell again.
void frmS_DebtEditHidden::reload()
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    session_.load(db, PrpSQL);
    model_->resetAll();
}

void frmS_DebtEditHidden::Form_Activate()
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    session_.load(db, PrpSQL);
    // Works on the rows just loaded and comes before the reset, so the panes first draw the rows
    // with its results in them.
    session_.marksAdd(db);
    model_->resetAll();
    if (session_.rowCount() > 0)
        DebtLinesTotalsShow();
    MoveTo(0);
    // MoveTo does nothing on an empty list and then no selection signal arrives; this call
    // disables the delete button in that case.
    DBGrid1_RowColChange();
    DBGrid1->setFocus();
}

void frmS_DebtEditHidden::DebtLinesTotalsShow()
{
    // The list must hold at least three texts, in the order of the labels.
    const QStringList texts = DebtLinesTotalsTexts(session_.totals());
    for (int i = 0; i < 3; ++i)
        Label2[i]->setText(texts.at(i));
}

void frmS_DebtEditHidden::DBGrid1_RowColChange()
{
    const int r = CurrentRow();
    if (session_.rowCount() == 0 || r < 0) {
        cmdDelete->setEnabled(false);
        Label1->clear();
        return;
    }
    cmdDelete->setEnabled(session_.deleteEnabled(r));
    Label1->setText(session_.isMarked(r) ? QStringLiteral("Για σβήσιμο") : QString());
}

void frmS_DebtEditHidden::cmdDelete_Click()
{
    const int r = CurrentRow();
    // The rule behind the button's enabled state is tested again here, so a direct call of the
    // handler obeys it too.
    if (r < 0 || !session_.deleteEnabled(r))
        return;
    // Only setting a mark asks first; taking one off goes ahead at once.
    if (!session_.isMarked(r) &&
        messageBox(GetMessage(157, {Variant(session_.reason(r))}), Buttons::YesNo, Icon::Question, QString(), 2) !=
            Answer::Yes)
        return;
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    if (!session_.toggleMark(db, r))
        return;
    model_->everythingChanged();
    Label1->setText(session_.isMarked(r) ? QStringLiteral("   Για σβήσιμο") : QString());
    // Steps to the next row so that several charges can be marked in turn, and the move then sets
    // the label for that row. On the last row the cell stays put and no signal comes, which is why
    // the label is also set by hand above.
    if (r + 1 < session_.rowCount())
        MoveTo(r + 1);
}

bool frmS_DebtEditHidden::Command1_Click()
{
    // Without edits the save and the log entry are both skipped and the window simply closes.
    if (session_.isModified()) {
        platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
        QString refused;
        const DebtLinesSession::SaveResult saved = session_.save(db, kSaveWaitMs, &refused);
        // The session keeps the edits here, so the operator can press OK again.
        if (saved == DebtLinesSession::SaveResult::Busy) {
            messageBox(GetMessage(kMsgDebtLinesBusy), Buttons::Ok, Icon::Exclamation);
            return false;
        }
        if (saved == DebtLinesSession::SaveResult::Refused) {
            // What stands in the database now is shown again; the operator may change it anew.
            messageBox(GetMessage(kMsgDebtLinesChangedMeanwhile, {Variant(refused)}), Buttons::Ok, Icon::Exclamation);
            // The totals and the current cell depend on the reloaded rows, so they follow in this
            // order.
            reload();
            DebtLinesTotalsShow();
            MoveTo(0);
            return false;
        }
        // After the commit: the action with the rows as they are now.
        QStringList ids;
        // Charges 12 and 15 give IN (12,15); the list covers all rows of the session, not just the
        // changed ones.
        for (int r = 0; r < session_.rowCount(); ++r)
            ids << QString::number(session_.chargeId(r));
        UserActionLog(QStringLiteral("Debts changed"),
                      QStringLiteral("SELECT * FROM M_DEBTS WHERE M_DEBT_ID IN (") + ids.join(QLatin1Char(',')) +
                          QStringLiteral(") ORDER BY M_DEBT_ID"),
                      false);
    }
    if (session_.rowCount() > 0)
        DebtsRefresh();
    // Set before accept(), so that a close event arriving afterwards passes without a second save.
    closing_ = true;
    accept();
    return true;
}

// The base reject() is not called: Esc goes through the save, and the window closes only if that
// succeeds.
void frmS_DebtEditHidden::reject()
{
    runHandler(this, QStringLiteral("Command1_Click"), [this] { Command1_Click(); });
}

void frmS_DebtEditHidden::closeEvent(QCloseEvent *event)
{
    // The close box keeps the changes as OK does; the window stays open when they could not be written.
    if (closing_) {
        event->accept();
        return;
    }
    // Stays false unless Command1_Click reports that the window may close, so a handler cut short
    // leaves it open.
    bool closed = false;
    runHandler(this, QStringLiteral("Form_QueryUnload"), [&] { closed = Command1_Click(); });
    if (closed)
        event->accept();
    else
        event->ignore();
}

// The SQL must be set before exec(), which shows the window and thereby loads the rows; the call
// returns once it has closed.
void DebtLinesEditShow(QWidget *parent, const Variant &agm, const QString &lessonName)
{
    frmS_DebtEditHidden form(parent);
    form.setPrpAction(QStringLiteral("EDIT"));
    form.setPrpSQL(DebtLinesSql(agm, lessonName));
    form.setWindowTitle(form.windowTitle() + QStringLiteral(" - ") + lessonName);
    form.exec();
}

}  // namespace varto
