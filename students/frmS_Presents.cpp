/*
 * Lists the recorded entries of one student or of all, filtered by acceptance and period, and can
 * print the list or delete one of its rows. Showing the window runs Form_Load once and
 * Form_Activate each time, which ends in cmdRefresh_Click. That turns the controls into a query on
 * dt_presents, whose rows reach the grid through DataTableModel and PresencesCells. The hidden
 * label lblAgmParam carries the student and has to be filled before the window is shown.
 */
#include "students/frmS_Presents.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/report/recordset_source.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "reports/CR_S_PRESENTS.h"
#include "shell/frmCRView.h"
#include "students/presences_list.h"
#include "students/students.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// In twips; the tool strip takes the top 1500 and the grid the remaining 6300.
constexpr int kWidth = 13200, kHeight = 7800, kToolHeight = 1500;

// A field of the query, its caption in UTF-8 and its width in twips.
struct GridColumn {
    const char *field, *caption;
    int width;
};
// Decides which fields are seen, not their order: a field missing here stays hidden, and the
// columns stand as the query returns them.
const GridColumn kColumns[] = {{"AGM", "Α.Γ.Μ.", 1095},         {"EPVNYMO", "Επώνυμο", 1995},
                               {"ONOMA", "Όνομα", 2145},        {"PATRVNYMO", "Πατρώνυμο", 1545},
                               {"THLEFVNA", "Τηλέφωνα", 2610},  {"InputDate", "Ημέρα εισόδου", 1470},
                               {"InputTime", "Ώρα εισόδου", 1470}, {"Accepted", "Αποδοχή", 960}};

// The list's cells as the grid shows them: days as dd/mm/yyyy, times as hh:mm:ss, acceptance as
// "Ναι"/"Όχι"; nothing can be edited.
class PresencesCells : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the displayed text is made here; other roles pass through. An identity proxy keeps rows
    // and columns in place, so the index can be used on the source directly.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        // The cast is unchecked, so this proxy may be set only over a DataTableModel.
        auto *model = static_cast<DataTableModel *>(sourceModel());
        const QString field = model->source()->fields().value(index.column()).name;
        const Variant v = model->source()->value(index.row(), index.column());
        // Comes before the test for null, so a missing acceptance also gets its text from
        // PresenceAcceptedText.
        if (field == QLatin1String("Accepted"))
            return PresenceAcceptedText(v);
        if (v.isNull() || v.isEmpty())
            return QString();
        if (field == QLatin1String("InputDate"))
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (field == QLatin1String("InputTime"))
            return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        // Goes through a whole number, so that a value of 1234.0 shows as 1234.
        if (field == QLatin1String("AGM"))
            return QString::number(qint64(v.toDouble()));
        return v.toString();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

}  // namespace

frmS_Presents::frmS_Presents(QWidget *parent) : QDialog(parent)
{
    using platform::ui::FormBuilder;
    FormBuilder b(this, "frmS_Presents", QStringLiteral("Παρουσίες"), kWidth, kHeight);
    setModal(true);
    setSizeGripEnabled(true);
    FrameTool = b.add<QFrame>("FrameTool", QString(), {0, 0, kWidth, kToolHeight});
    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Ποιοι σπουδαστές;"), {120, 60, 3300, 1300}, FrameTool);
    // The index in Option1 is the order of adding: 0 and 1 choose the students, 2 and 3 the
    // acceptance. Radio buttons exclude each other only within one parent, so the two frames keep
    // the pairs independent.
    Option1 << b.add<QRadioButton>("Option1", 0, QStringLiteral("Μόνο ο τρέχων σπουδαστής"), {150, 330, 3000, 330}, Frame1);
    Option1 << b.add<QRadioButton>("Option1", 1, QStringLiteral("Όλοι οι σπουδαστές"), {150, 780, 3000, 330}, Frame1);
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Επετράπη η είσοδος;"), {3540, 60, 3000, 1300}, FrameTool);
    Option1 << b.add<QRadioButton>("Option1", 2, QStringLiteral("Αποδεκτές είσοδοι"), {150, 330, 2700, 330}, Frame2);
    Option1 << b.add<QRadioButton>("Option1", 3, QStringLiteral("Αναπόδεκτες είσοδοι"), {150, 780, 2700, 330}, Frame2);
    Frame3 = b.add<QGroupBox>("Frame3", QStringLiteral("Ημερομηνίες από - έως και"), {6660, 60, 3000, 1300}, FrameTool);
    DTPFrom = b.add<QDateEdit>("DTPFrom", QString(), {150, 330, 2700, 360}, Frame3);
    DTPTo = b.add<QDateEdit>("DTPTo", QString(), {150, 780, 2700, 360}, Frame3);
    for (QDateEdit *d : {DTPFrom, DTPTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cmdRefresh = b.add<QPushButton>("cmdRefresh", QString(), {9840, 300, 900, 800}, FrameTool);
    cmdPrint = b.add<QPushButton>("cmdPrint", QString(), {10860, 300, 900, 800}, FrameTool);
    cmdEnd = b.add<QPushButton>("cmdEnd", QString(), {11880, 300, 900, 800}, FrameTool);
    const std::pair<QPushButton *, std::pair<QStyle::StandardPixmap, const char *>> pictures[] = {
        {cmdRefresh, {QStyle::SP_BrowserReload, "Ανανέωση της λίστας"}},
        {cmdPrint, {QStyle::SP_FileDialogDetailedView, "Εκτύπωση της λίστας"}},
        {cmdEnd, {QStyle::SP_DialogCloseButton, "Κλείσιμο"}}};
    for (const auto &[button, picture] : pictures) {
        button->setIcon(style()->standardIcon(picture.first));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromUtf8(picture.second));
    }
    // Never shown: it only holds the student's AGM as text, set by whoever creates the form.
    lblAgmParam = b.add<QLabel>("lblAgmParam", QString(), {0, 0, 600, 200}, FrameTool);
    lblAgmParam->hide();
    dt_presents = new DataSource(this);
    dt_presents->setObjectName(QStringLiteral("dt_presents"));
    dt_presents->setRecordsetType(platform::db::RecordsetType::Snapshot);
    dt_presents->setReadOnly(true);
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {0, kToolHeight, kWidth, kHeight - kToolHeight});
    auto *model = new DataTableModel(dt_presents, DBGrid1);
    auto *cells = new PresencesCells(DBGrid1);
    cells->setSourceModel(model);
    DBGrid1->setModel(cells);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // 285 twips are 19 pixels at 96 dpi.
    DBGrid1->verticalHeader()->setDefaultSectionSize(platform::ui::twipsToPixelsY(285, this));
    // The columns are laid out on every new list, whose fields the query gives.
    connect(dt_presents, &DataSource::reset, this, [this, model] {
        const QList<platform::db::FieldInfo> fields = dt_presents->fields();
        // Everything is hidden first, and then only the fields of kColumns are brought back; ID
        // stays out of sight but can still be read for the deletion.
        for (int c = 0; c < fields.size(); ++c)
            DBGrid1->setColumnHidden(c, true);
        for (const GridColumn &col : kColumns) {
            const int c = dt_presents->fieldIndex(QString::fromLatin1(col.field));
            if (c < 0)
                continue;
            model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(col.caption));
            DBGrid1->setColumnHidden(c, false);
            DBGrid1->setColumnWidth(c, platform::ui::twipsToPixelsX(col.width, this));
        }
        // The designed order of the columns is the query's order.
    });
    // Enter and Esc both go to the close button.
    b.enterEsc(cmdEnd, cmdEnd);

    using platform::ui::connectHandler;
    connectHandler(cmdRefresh, &QPushButton::clicked, this, "cmdRefresh_Click", [this] { cmdRefresh_Click(); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    // Lets eventFilter see the Delete key before the grid does.
    DBGrid1->installEventFilter(this);
}

frmS_Presents::~frmS_Presents() = default;

// Binds the data source to the branch database, which has to happen before the first refresh, and
// sets the starting filter: the current student, accepted entries, the last month.
void frmS_Presents::Form_Load()
{
    FormPositionKeep(this, false);
    FormDataControlsBind(this, State().BranchDBPath, true);
    const QDate today = platform::os::today();
    // QDate falls back to the month's last day where needed: from 31 March 2024 it gives 29
    // February 2024.
    DTPFrom->setDate(today.addMonths(-1));
    DTPTo->setDate(today);
    Option1[0]->setChecked(true);
    Option1[2]->setChecked(true);
    // Set last, so a load that breaks off is tried again at the next show.
    loaded_ = true;
}

// An AGM of -1 means that there is no current student: that choice is then disabled and all
// students are taken. The list is reread in either case.
void frmS_Presents::Form_Activate()
{
    if (PresencesAgmOf(lblAgmParam->text()) == -1) {
        Option1[0]->setEnabled(false);
        Option1[1]->setChecked(true);
    }
    cmdRefresh_Click();
}

void frmS_Presents::Form_Resize()
{
    FrameTool->move(0, 0);
    // In a window lower than the tool strip the grid's height becomes 0 and not negative.
    DBGrid1->setGeometry(0, FrameTool->height(), width(), std::max(0, height() - FrameTool->height()));
}

// The query and its parameters are made together and must be set together before the refresh. They
// stay in dt_presents, where cmdPrint_Click takes them up again. Option1[1] stands for all
// students, Option1[2] for accepted entries; when it is off, the rejected ones are asked for.
void frmS_Presents::cmdRefresh_Click()
{
    const BoundSql q = PresencesListSql(DTPFrom->date(), DTPTo->date(), Option1[1]->isChecked(), lblAgmParam->text(),
                                        Option1[2]->isChecked());
    dt_presents->setRecordSource(q.sql);
    dt_presents->setParameters(q.params);
    dt_presents->refresh();
}

void frmS_Presents::cmdPrint_Click()
{
    std::unique_ptr<platform::report::Report> report = CR_S_PRESENTSCreate();
    {
        // The scope ends with this block, so the wait pointer covers only the preparation of the
        // heading text.
        const platform::ui::PointerScope hourglass;
        report->object(QString::fromLatin1(kPresentsSelection))
            ->setText(PresencesSelectionText(DTPFrom->date(), DTPTo->date(), Option1[1]->isChecked(),
                                             lblAgmParam->text(), Option1[2]->isChecked()));
    }
    // A copy of the list's rows as they stand, the grid's own left untouched.
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    // Runs the list's own query and parameters in a separate recordset, so reading it for the
    // report does not move the grid's current row.
    platform::db::Recordset copy =
        db.openRecordset(dt_presents->recordSource(), platform::db::RecordsetType::Snapshot, dt_presents->parameters());
    // Reads from copy, which must stay open as long as the viewer uses it.
    const platform::report::RecordsetSource records(copy);
    {
        // The viewer is given bare pointers to the report and the records. The inner block
        // destroys it before the recordset and the database are closed.
        frmCRView view(this);
        view.PrpCaption = QStringLiteral("Παρουσίες");
        view.PrpReport = report.get();
        view.PrpRecSet = &records;
        view.exec();
    }
    platform::ui::setScreenPointer(platform::ui::kPointerDefault);
    copy.close();
    db.close();
    Form_Activate();  // back from the viewer
}

void frmS_Presents::cmdEnd_Click()
{
    done(QDialog::Accepted);
}

// Deletes the entry of the grid's current row after a question. The proxy keeps the row numbers,
// so the grid's row is also the source's row.
void frmS_Presents::DBGrid1_RowDelete()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid() || current.row() >= dt_presents->rowCount())
        return;
    const int row = current.row();
    // The values are read before the question, so the deletion uses the ID of the very entry that
    // was asked about.
    const Variant id = dt_presents->value(row, QStringLiteral("ID"));
    const Variant day = dt_presents->value(row, QStringLiteral("InputDate"));
    const Variant time = dt_presents->value(row, QStringLiteral("InputTime"));
    const QString dayText = day.isNull() ? QString() : day.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The question leaves out the seconds that the grid shows: 13:05:42 becomes 13:05. A missing
    // day or time becomes empty text.
    const QString timeText = time.isNull() ? QString() : time.toDateTime().time().toString(QStringLiteral("HH:mm"));
    const QString agm = QString::number(qint64(dt_presents->value(row, QStringLiteral("AGM")).toDouble()));
    if (platform::ui::messageBox(GetMessage(1171, {Variant(agm), Variant(dayText), Variant(timeText)}),
                                 platform::ui::Buttons::YesNo, platform::ui::Icon::Exclamation, QString(), 2) !=
        platform::ui::Answer::Yes)
        return;
    PresenceDelete(id.toInt());
    // Rereads the list, so the deleted row disappears from the grid.
    cmdRefresh_Click();
}

bool frmS_Presents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the plain Delete key counts; with Shift or Ctrl it goes on to the grid. Returning
        // true keeps the handled key from the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            platform::ui::runHandler(this, QStringLiteral("DBGrid1_RowDelete"), [this] { DBGrid1_RowDelete(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Form_Load runs before the base handler, Form_Activate after it and on each show, so the list is
// reread whenever the window appears again.
void frmS_Presents::showEvent(QShowEvent *event)
{
    if (!loaded_)
        platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
    QDialog::showEvent(event);
    platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

void frmS_Presents::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmS_Presents::done(int result)
{
    // A form that was never loaded has not been through the matching call in Form_Load, so its
    // position is left alone.
    if (loaded_)
        FormPositionKeep(this, true);
    QDialog::done(result);
}

// Returns the form without showing it. The -1 is the value that Form_Activate takes for no current
// student, so it opens on all students.
QWidget *PresencesFormCreate(QWidget *parent)
{
    auto *form = new frmS_Presents(parent);
    form->lblAgmParam->setText(QStringLiteral("-1"));
    return form;
}

void PresencesShow(QWidget *parent, const QString &agmParam)
{
    frmS_Presents form(parent);
    // Has to come before exec(), since showing the form already runs the first query with this
    // value.
    form.lblAgmParam->setText(agmParam);
    form.exec();
}

}  // namespace varto
