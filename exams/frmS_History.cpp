/*
 * Shows an enrolment's registration and exam lines of one school year in two grids and writes each
 * accepted correction at once. Each grid has a HistoryGridModel over its own DataSource;
 * HistoryLoad points both sources at keys_ and the year in Label1, and runs again after a year
 * step or a deletion. A written cell sets registrationsEdited_ or examsEdited_, which
 * HistoryChangesLog turns into a log entry and clears. The first show runs Form_Load, so
 * setEnrolment has to come before it.
 */
#include "exams/frmS_History.h"

#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <functional>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// The crossed box that the delete buttons show.
constexpr char16_t kCrossedBox = 0x2612;
constexpr char kDeleteTip[] = "Σβήνει την καταχώρηση από το ιστορικό";

// The columns shown, in order. The captions below match them by position, thirteen of each, so a
// field added here needs its caption at the same place there.
const QStringList kRegistrationFields{"SXOL_ETOS",  "WRITEN_FROM",  "HMEG",      "TAJH",       "EF",
                                      "TYPOS_EGGR", "ARIU_MAUHT",   "AA",        "ARIU_MAUHT_B", "AA_B",
                                      "AR_MHT_EF",  "TEACH_NAME",   "DMARK"};
const QStringList kRegistrationCaptions{
    QStringLiteral("Σχ. Έτ."),      QString(),                      QStringLiteral("Ημερ. εγγραφής"),
    QStringLiteral("Τάξη"),         QStringLiteral("Ετ. φοίτ."),    QStringLiteral("Τύπος Εγγραφής"),
    QStringLiteral("Αρ. μαθητ."),   QStringLiteral("Αυξ. αρ."),     QStringLiteral("Β' Αρ. Μαθητ"),
    QStringLiteral("Β' Αυξ. Αρ."),  QStringLiteral("Αρ. μητρ. εφορίας"), QStringLiteral("Διδάσκων"),
    QStringLiteral("Ημερ. διαγραφής")};
// Twelve fields, again matched with their captions by position: the eighth, RANK, goes with
// "α.β.γ...".
const QStringList kExamFields{"SXOL_ETOS", "HMEJ",     "TAJH",    "NEA_TAJH",  "BAUMOS_A",   "BAUMOS_B",
                              "BAUMOS_C",  "RANK",     "CREDITS", "PARATHRHS", "PARATHRHS2", "YLH"};
const QStringList kExamCaptions{QStringLiteral("Σχ. Έτ."),         QStringLiteral("Ημερ. εξετ."),
                                QStringLiteral("Προηγ. τάξη"),     QStringLiteral("Νέα τάξη"),
                                QStringLiteral("Βαθμός Α"),        QStringLiteral("Βαθμός Β"),
                                QStringLiteral("Βαθμός Γ"),        QStringLiteral("α.β.γ..."),
                                QStringLiteral("Διδ. μον."),       QStringLiteral("Παρατηρήσεις (1)"),
                                QStringLiteral("Παρατηρήσεις (2)"), QStringLiteral("Ύλη")};

// A history grid: the line's keys and code are read-only; a typed cell is checked, then written
// at once in its own short transaction, and the window is told that the grid changed.
class HistoryGridModel final : public DataTableModel {
public:
    // The callback lets one model class serve both grids: each window lambda sets its own edited
    // flag.
    HistoryGridModel(DataSource *source, std::function<void()> changed, QObject *parent)
        : DataTableModel(source, parent), changed_(std::move(changed))
    {
    }

    // Takes away only the editable flag, so a read-only cell can still be selected and make its
    // row current. The decision goes by field name and does not depend on the column order.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = DataTableModel::flags(index);
        if (index.isValid() && !HistoryFieldEditable(field(index.column()).name))
            f &= ~Qt::ItemIsEditable;
        return f;
    }

    // The editor takes the text the cell shows (grades with their decimal comma, dates dd/mm/yyyy).
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::EditRole)
            return DataTableModel::data(index, Qt::DisplayRole);
        return DataTableModel::data(index, role);
    }

    // Runs when a cell's editor commits. True means that the source holds the wanted value, either
    // written now or there already; false means that the entry was refused or not stored.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const platform::db::FieldInfo f = field(index.column());
        // The flags keep the view from opening an editor here, but setData can also be called
        // directly.
        if (!HistoryFieldEditable(f.name))
            return false;
        const QString text = value.toString();
        const HistoryCellValue checked = HistoryCellCheck(f, text);
        // Nothing has reached the source yet, so a refusal has nothing to undo.
        if (!checked.value) {
            messageBox(GetMessage(1127, {Variant(text), Variant(headerData(index.column(), Qt::Horizontal).toString()),
                                         Variant(checked.rule)}),
                       Buttons::Ok, Icon::Exclamation);
            return false;
        }
        const Variant before = source()->value(index.row(), index.column());
        // Both values are compared as the SQL literals they would be written as, not as Variants
        // that may differ in type. An editor left without a change therefore writes nothing and
        // does not mark the grid as edited.
        if (platform::db::sqlQuote(before) == platform::db::sqlQuote(*checked.value))
            return true;
        HistoryWriteResult r;
        // An error thrown by either call drops the pending value and becomes a Failed result, so
        // it is reported by the same message as a failure that HistoryLineStore returns.
        try {
            source()->setValue(index.row(), index.column(), *checked.value);
            r = HistoryLineStore(*source(), index.row());
        } catch (const platform::Error &e) {
            source()->revert();
            r = {HistoryWriteResult::Failed, e.description()};
        }
        // The whole row is announced before the outcome is looked at, so the grid repaints from
        // the source after a failure too. The parameter index hides the model's method of that
        // name, hence this->index.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        switch (r.status) {
        case HistoryWriteResult::Done: changed_(); return true;
        case HistoryWriteResult::Busy: MsgFileBusy(); return false;
        case HistoryWriteResult::Failed:
            messageBox(GetMessage(1134, {Variant(r.reason)}), Buttons::Ok, Icon::Exclamation);
            return false;
        }
        return false;
    }

private:
    platform::db::FieldInfo field(int column) const
    {
        // A column outside the source's fields gives an empty FieldInfo instead of an index error.
        const auto fields = source()->fields();
        return column >= 0 && column < fields.size() ? fields.at(column) : platform::db::FieldInfo();
    }

    std::function<void()> changed_;
};

// setModel does not take ownership, so the model is made a child of the grid and goes with it. It
// also creates the selection model that the constructor connects to later. Selection is one whole
// row because a deletion acts on a single line.
QTableView *gridMake(FormBuilder &b, const char *name, const QRect &place, QGroupBox *frame, DataSource *source,
                     std::function<void()> changed)
{
    auto *grid = b.add<QTableView>(name, QString(), place, frame);
    grid->setModel(new HistoryGridModel(source, std::move(changed), grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

}  // namespace

frmS_History::frmS_History(QWidget *parent) : QDialog(parent)
{
    // A fixed border without control box, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder b(this, "frmS_History", QStringLiteral("Ιστορικό"), 12000, 7800);

    // The sources come before the grids because gridMake hands them to the models.
    dt_Eggrafes = new DataSource(this);
    dt_Eggrafes->setObjectName(QStringLiteral("dt_Eggrafes"));
    dt_Exams = new DataSource(this);
    dt_Exams->setObjectName(QStringLiteral("dt_Exams"));

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Εγγραφές"), {120, 60, 11760, 3180});
    DBGrid1 = gridMake(b, "DBGrid1", {120, 300, 11040, 2760}, Frame1, dt_Eggrafes, [this] { registrationsEdited_ = true; });
    cmdDel1 = b.add<QPushButton>("cmdDel1", QString(QChar(kCrossedBox)), {11220, 300, 420, 420}, Frame1);
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Εξετάσεις"), {120, 3300, 11760, 3480});
    DBGrid2 = gridMake(b, "DBGrid2", {120, 300, 11040, 3060}, Frame2, dt_Exams, [this] { examsEdited_ = true; });
    cmdDel2 = b.add<QPushButton>("cmdDel2", QString(QChar(kCrossedBox)), {11220, 300, 420, 420}, Frame2);
    for (QPushButton *del : {cmdDel1, cmdDel2}) {
        del->setToolTip(QString::fromUtf8(kDeleteTip));
        QFont big = del->font();
        big.setPointSizeF(big.pointSizeF() * 1.4);
        del->setFont(big);
    }
    cmdDel2->setVisible(false);

    b.add<QLabel>("Label2", QStringLiteral("Σχολικό έτος"), {120, 7020, 1500, 285});
    Label1.append(b.add<QLabel>("Label1", 0, QString(), {1680, 7020, 1200, 285}));
    Label1[0]->setFrameShape(QFrame::Panel);
    Label1[0]->setFrameShadow(QFrame::Sunken);
    Label1[0]->setAlignment(Qt::AlignCenter);
    UpDown1 = b.add<QSpinBox>("UpDown1", QString(), {2940, 6960, 400, 405});
    // As only the arrows are used, the number is hidden; the negative range allows stepping back
    // from the starting 0.
    UpDown1->setRange(-1000, 1000);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->findChild<QLineEdit *>()->setVisible(false);
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {10380, 6900, 1500, 495});
    b.enterEsc(nullptr, cmdExit);
    setFixedSize(size());

    // Turns the new value into a signed step: 0 to 1 gives 1, then 1 to 0 gives -1.
    connectHandler(UpDown1, &QSpinBox::valueChanged, this, "UpDown1_Change", [this](int value) {
        const int step = value - stepperValue_;
        stepperValue_ = value;
        UpDown1_Change(step);
    });
    connectHandler(cmdDel1, &QPushButton::clicked, this, "cmdDel1_Click", [this] { cmdDel_Click(HistoryGrid::Registrations); });
    connectHandler(cmdDel2, &QPushButton::clicked, this, "cmdDel2_Click", [this] { cmdDel_Click(HistoryGrid::Exams); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    // The data sources follow their grids' rows; the delete buttons follow the current rows.
    for (auto [grid, source] : {std::pair{DBGrid1, dt_Eggrafes}, std::pair{DBGrid2, dt_Exams}}) {
        // An invalid index, as when the selection is cleared, leaves the source's row alone, and a
        // row the source already stands on is not set again.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [source](const QModelIndex &current) {
                    if (current.isValid() && current.row() != source->currentRow())
                        source->setCurrentRow(current.row());
                });
        connect(source, &DataSource::repositioned, this, [this] { DeleteButtonsSet(); });
        connect(source, &DataSource::reset, this, [this] { DeleteButtonsSet(); });
    }
}

// The row must hold AGM, ETHSIA_ID and MAUHMA for the queries and the title, and INSTANCE and
// LASTISTID for the delete buttons.
void frmS_History::setEnrolment(const QMap<QString, Variant> &enrolment, const QString &studentLine)
{
    enrolment_ = enrolment;
    studentLine_ = studentLine;
    enrolmentGiven_ = true;
}

// The label is the one place where the year is kept; loading, stepping and logging read it from
// here.
QString frmS_History::YearShown() const
{
    return Label1[0]->text();
}

void frmS_History::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before loading, so a further show event does not load again, even if Form_Load fails.
    loaded_ = true;
    // Centres by the frames: an owner centred at x 600 and a window 800 wide give a left edge of
    // 200. Without a parent the window is not moved.
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmS_History::Form_Load()
{
    if (!enrolmentGiven_) {
        enrolment_ = StudentsFormCurrentEnrolment();
        studentLine_ = ShownStudentGet().nameLabel;
    }
    keys_.agm = enrolment_.value(QStringLiteral("AGM"));
    keys_.ethsiaId = NullToDefault(enrolment_.value(QStringLiteral("ETHSIA_ID"))).toInt();
    keys_.lesson = textOf(enrolment_.value(QStringLiteral("MAUHMA")));
    setWindowTitle(QStringLiteral("Ιστορικό / ") + studentLine_ + QLatin1Char('-') + keys_.lesson);
    // The sources must be bound to the branch database before HistoryLoad refreshes them.
    FormDataControlsBind(this, State().BranchDBPath, true);
    {
        const PointerScope hourglass;
        // The year goes into the label first because HistoryLoad takes it from there.
        Label1[0]->setText(HistoryYearFind(keys_, platform::os::today()));
        HistoryLoad();
    }
    setScreenPointer(kPointerDefault);
}

void frmS_History::HistoryLoad()
{
    const QString year = YearShown();
    const struct {
        DataSource *source;
        QTableView *grid;
        HistoryGrid kind;
        const QStringList &fields, &captions;
    } grids[] = {{dt_Eggrafes, DBGrid1, HistoryGrid::Registrations, kRegistrationFields, kRegistrationCaptions},
                 {dt_Exams, DBGrid2, HistoryGrid::Exams, kExamFields, kExamCaptions}};
    // Text and values are set before the refresh, and the columns are arranged on its result. The
    // delete buttons wait until after the loop, as they depend on both sources.
    for (const auto &g : grids) {
        const BoundSql q = HistorySql(g.kind, keys_, year);
        g.source->setRecordSource(q.sql);
        g.source->setParameters(q.params);
        g.source->refresh();
        GridColumnsShow(g.grid, g.source, g.fields, g.captions);
    }
    DeleteButtonsSet();
}

// A closed source or one without a current row counts as row -1 and hides its button. Otherwise
// the registration's INSTANCE is judged against the enrolment's, and the exam's M_IST_ID against
// the enrolment's LASTISTID.
void frmS_History::DeleteButtonsSet()
{
    const int reg = dt_Eggrafes->isOpen() ? dt_Eggrafes->currentRow() : -1;
    cmdDel1->setVisible(reg >= 0 && HistoryRegistrationDeletable(dt_Eggrafes->value(reg, QStringLiteral("INSTANCE")),
                                                                 enrolment_.value(QStringLiteral("INSTANCE"))));
    const int exam = dt_Exams->isOpen() ? dt_Exams->currentRow() : -1;
    cmdDel2->setVisible(exam >= 0 && HistoryExamDeletable(dt_Exams->value(exam, QStringLiteral("M_IST_ID")),
                                                          enrolment_.value(QStringLiteral("LASTISTID"))));
}

// Writes one entry per edited grid, not per cell: three corrected exam cells give a single exams
// entry holding that grid's query. Clearing the flags keeps a second call from logging the same
// edits again.
void frmS_History::HistoryChangesLog()
{
    if (registrationsEdited_) {
        UserActionLog(QStringLiteral("Student History Registrations changed"),
                      HistorySqlText(HistorySql(HistoryGrid::Registrations, keys_, YearShown())), false);
        registrationsEdited_ = false;
    }
    if (examsEdited_) {
        UserActionLog(QStringLiteral("Student History Exams changed"),
                      HistorySqlText(HistorySql(HistoryGrid::Exams, keys_, YearShown())), false);
        examsEdited_ = false;
    }
}

void frmS_History::UpDown1_Change(int step)
{
    if (step == 0)
        return;
    // Must come before the label changes: the logged query takes its year from the label, and the
    // edits would otherwise be logged under the year stepped to.
    HistoryChangesLog();
    QString year = YearShown();
    // Only the sign of the step counts, so a jump of 10 still moves one year.
    Label1[0]->setText(SchoolYearAdd(year, step > 0 ? 1 : -1));
    HistoryLoad();
}

void frmS_History::cmdDel_Click(HistoryGrid grid)
{
    DataSource *source = grid == HistoryGrid::Registrations ? dt_Eggrafes : dt_Exams;
    const int row = source->currentRow();
    if (row < 0)
        return;
    if (messageBox(GetMessage(113), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    // Both grids' lines are identified by M_IST_ID, so the same call serves either one.
    const HistoryWriteResult r = HistoryLineDelete(grid, source->value(row, QStringLiteral("M_IST_ID")).toInt());
    if (r.status == HistoryWriteResult::Busy) {
        MsgFileBusy();
        return;
    }
    // Reading the grids again also sets the delete buttons for the rows now current.
    HistoryLoad();
}

void frmS_History::cmdExit_Click()
{
    accept();
}

// QDialog's accept and reject both end here, so the exit button, Escape and a close request all
// log pending edits. The log runs before the base call, while the window is still up, and closing_
// stops a nested call from logging twice.
void frmS_History::done(int result)
{
    if (!closing_) {
        closing_ = true;
        runHandler(this, "HistoryChangesLog", [this] { HistoryChangesLog(); });
    }
    QDialog::done(result);
}

QWidget *HistoryFormCreate(QWidget *parent)
{
    return new frmS_History(parent);
}

}  // namespace varto
