/*
 * Lets the operator switch the working state to another branch, school or year archive while the
 * program runs. Form_Load points the data sources at their databases and fills the lists through
 * SetData; Form_Activate then selects the current ids and applies the operator's rights. A chosen
 * branch is made current first, because the schools are read from the database path that the
 * working state holds afterwards. Branch and school choices end in choicesStore, which writes both
 * ids to the operator's own row. Lists are refilled and repositioned with their signals blocked,
 * so only the operator's choices reach the handlers.
 */
#include "shell/frmT_BranchSelect.h"

#include "core/branches.h"
#include "core/invoice_numbering_move.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/window_drag.h"
#include "shell/branch_current.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <utility>

namespace varto {

using platform::db::DataSource;
using platform::ui::connectHandler;

namespace {

constexpr int kWidth = 5400;
constexpr int kHeight = 3360;

const QString kCaption = QStringLiteral("Επιλογή Σχολών") + QStringLiteral(" - Παραρτημάτων");

// The branches' ids as the statement's list: whole numbers only.
QString idList(const QString &allowed)
{
    QStringList ids;
    // The result is pasted into the SQL text, so each item is parsed and written anew as a number:
    // "3, x,7" gives "3,7", and what does not parse is dropped.
    for (const QString &item : allowed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(QString::number(id));
    }
    return ids.join(QLatin1Char(','));
}

}  // namespace

frmT_BranchSelect::frmT_BranchSelect(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    platform::ui::FormBuilder b(this, "frmT_BranchSelect", kCaption, kWidth, kHeight);
    Image1 = b.add<QLabel>("Image1", QString(), {0, 0, kWidth, kHeight});
    Image1->setAutoFillBackground(true);
    QPalette back = Image1->palette();
    QLinearGradient g(0, 0, 0, 1);
    // In ObjectMode the coordinates are fractions of the painted area, so (0,0) to (0,1) runs from
    // top to bottom whatever the size.
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, QColor(226, 234, 246));
    g.setColorAt(1, QColor(176, 194, 222));
    back.setBrush(QPalette::Window, QBrush(g));
    Image1->setPalette(back);
    Image1->lower();

    Label2 = b.add<QLabel>("Label2", kCaption, {120, 90, kWidth - 240, 390});
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    Label2->setFont(heading);
    Label2->setStyleSheet(QStringLiteral("color: #0000c0;"));

    Label1 = {b.add<QLabel>("Label1", 0, QStringLiteral("Προηγούμενα σχολικά έτη"), {240, 2070, 4920, 255}),
              b.add<QLabel>("Label1", 1, QStringLiteral("Παραρτήματα"), {240, 630, 4920, 255}),
              b.add<QLabel>("Label1", 2, QStringLiteral("Σχολές"), {240, 1350, 4920, 255})};
    DBCombo1 = {b.add<QComboBox>("DBCombo1", 0, QString(), {240, 900, 4920, 330}),
                b.add<QComboBox>("DBCombo1", 1, QString(), {240, 1620, 4920, 330})};
    CmbOldYears = b.add<QComboBox>("CmbOldYears", QString(), {240, 2340, 4920, 330});
    for (int i = 0; i < 2; ++i)
        DBCombo1[i]->setProperty("controlType", QStringLiteral("DBCombo"));
    // The label and list indexes do not match: label 1 names the branches in list 0, label 2 the
    // schools in list 1, and label 0 the earlier years.
    Label1[1]->setBuddy(DBCombo1[0]);
    Label1[2]->setBuddy(DBCombo1[1]);
    Label1[0]->setBuddy(CmbOldYears);
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {3960, 2850, 1200, 390});
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    b.enterEsc(cmdExit, cmdExit);

    const char *names[3] = {"ΠΑΡΑΡΤΗΜΑΤΑ", "ΣΧΟΛΕΣ", "ΧΕΙΡΙΣΤΕΣ"};
    for (int i = 0; i < 3; ++i) {
        // The dialog is the parent and deletes the sources with itself.
        auto *d = new DataSource(this);
        d->setObjectName(QStringLiteral("Data1"));
        d->setProperty("Index", i);
        d->setProperty("Caption", QString::fromUtf8(names[i]));
        Data1.append(d);
    }
    // Branches and schools are only read here; source 2 stays writable because choicesStore saves
    // the operator's choices through it.
    Data1[0]->setReadOnly(true);
    Data1[1]->setReadOnly(true);

    for (int i = 0; i < 2; ++i)
        connectHandler(DBCombo1[i], &QComboBox::activated, this, "DBCombo1_Click", [this, i] { DBCombo1_Click(i, 2); });
    connectHandler(CmbOldYears, &QComboBox::activated, this, "CmbOldYears_Click", [this] { CmbOldYears_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    platform::ui::dragWindowBy(Label2);
    platform::ui::dragWindowBy(Image1);
}

void frmT_BranchSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The activation that follows the first show runs Form_Activate (here, when it came first).
    const bool wasLoaded = loaded_;
    // loaded_ is read before this call because the call is what loads the form. An activation that
    // arrived earlier was ignored by changeEvent, so the test below makes up for it.
    FormCenterAndLoadOnce(this, loaded_, [this] { Form_Load(); });
    if (!wasLoaded && isActiveWindow())
        platform::ui::runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmT_BranchSelect::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // An activation before Form_Load is passed over: the lists are still empty and the rights
    // would be asked too early.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !loaded_)
        return;
    // The window comes back from a message of its own activation: that is no new activation.
    if (std::exchange(skipActivation_, false))
        return;
    platform::ui::runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmT_BranchSelect::Form_Load()
{
    setWindowTitle(kCaption);
    Label2->setText(kCaption);
    FormDataControlsBind(this, State().BranchDBPath, true);
    SetData();
}

void frmT_BranchSelect::SetData()
{
    // Each source has its own database: the branches and the operator's row come from the common
    // one, the schools from that of the current branch. All three are set up before the refresh,
    // and the lists are filled only after it.
    const WorkingState &s = State();
    Data1[0]->setDatabaseName(s.CommonDBPath);
    Data1[0]->setRecordSource(QStringLiteral("SELECT * FROM BRANCHES WHERE BRANCH_ID IN (") +
                              idList(BranchesAllowedList(s.CurrentUserName)) + QStringLiteral(") ORDER BY BRANCH_ID"));
    Data1[1]->setDatabaseName(s.BranchDBPath);
    Data1[1]->setRecordSource(BranchSchoolsSql());
    Data1[1]->setParameters(BranchSchoolsParams());
    Data1[2]->setDatabaseName(s.CommonDBPath);
    const BoundSql own = GetSQL(11, {Variant(s.CurrentUserCode)});
    Data1[2]->setRecordSource(own.sql);
    Data1[2]->setParameters(own.params);
    for (DataSource *d : Data1)
        d->refresh();
    listFill(0);
    listFill(1);
    if (Data1[0]->rowCount() == 0)
        FatalError(QString::fromUtf8(kNoBranchOffered));
}

void frmT_BranchSelect::listFill(int index)
{
    DataSource *d = Data1[index];
    const QString shown = index == 0 ? QStringLiteral("BRANCHNAME") : QStringLiteral("NAME");
    const QString bound = index == 0 ? QStringLiteral("BRANCH_ID") : QStringLiteral("SCHOOL_ID");
    // All rows are fetched first, so that rowCount covers the whole result in the loop below.
    d->fetchAll();
    QComboBox *list = DBCombo1[index];
    const QSignalBlocker quiet(list);
    list->clear();
    // Adding to an empty combo box makes its first row current, whatever the working state says;
    // listShow has to follow before the selection means anything.
    for (int r = 0; r < d->rowCount(); ++r)
        list->addItem(NullToDefault(d->value(r, shown)).toString(), QVariant(qlonglong(d->value(r, bound).toInt())));
}

void frmT_BranchSelect::listShow(int index, qint32 id)
{
    const QSignalBlocker quiet(DBCombo1[index]);
    // The id is wrapped in the same type that listFill stored. An id that is not in the list gives
    // -1, which leaves the list without a selection.
    DBCombo1[index]->setCurrentIndex(DBCombo1[index]->findData(QVariant(qlonglong(id))));
}

void frmT_BranchSelect::Form_Activate()
{
    listShow(1, State().CurrentSchoolID);
    listShow(0, State().CurrentBranchID);
    bool refused = false;
    const long rights[3] = {85, 86, 87};
    QWidget *lists[3] = {CmbOldYears, DBCombo1[0], DBCombo1[1]};
    for (int i = 0; i < 3; ++i) {
        // Right 85 governs the earlier years, 86 the branches and 87 the schools, by position in
        // the two arrays. Each right is asked even after a refusal, so every list gets its own
        // state.
        const bool allowed = OperationAllowed(rights[i], true);
        lists[i]->setEnabled(allowed);
        refused = refused || !allowed;
    }
    // A refusal shows a message that can take the activation away. When the window is not active
    // again yet, its return would run this method anew and repeat the message, so changeEvent
    // skips that one activation. If the window is already active, no skip is set, as it would
    // swallow a later, real activation.
    skipActivation_ = refused && !isActiveWindow();
}

void frmT_BranchSelect::DBCombo1_Click(int Index, int /*Area*/)
{
    WorkingState &s = State();
    // No row is current when the list is empty or the current id was not found in it.
    const int row = DBCombo1[Index]->currentIndex();
    if (row < 0)
        return;
    const qint32 id = qint32(DBCombo1[Index]->itemData(row).toLongLong());
    // A school needs no new database: the state, the operator's row and the main window's caption
    // are all that change.
    if (Index == 1) {
        s.CurrentSchoolID = id;
        choicesStore();
        MainWindowCaptionSet(MainCaptionCompose());
        return;
    }
    // On a refusal the list already shows the new choice, so it is set back to the branch that is
    // still current.
    if (!BranchMakeCurrent(Variant(qint64(id)), s.CurrentSchoolID, BranchFailure::Refuse)) {
        listShow(0, s.CurrentBranchID);
        return;
    }
    {
        const QSignalBlocker quiet(CmbOldYears);
        CmbOldYears->clear();
        CmbOldYears->addItems(OldYearsList(Variant(qint64(id))));
        // Adding the years made the first one current; -1 shows that none has been chosen.
        CmbOldYears->setCurrentIndex(-1);
    }
    // BranchDBPath is read again after the switch. The statement stays the same; only the database
    // and the parameters change.
    Data1[1]->setDatabaseName(s.BranchDBPath);
    Data1[1]->setParameters(BranchSchoolsParams());
    Data1[1]->refresh();
    listFill(1);
    // The refill has selected the first school, so the one in the working state is shown again
    // before the choices are stored.
    listShow(1, s.CurrentSchoolID);
    choicesStore();
}

void frmT_BranchSelect::CmbOldYears_Click()
{
    const QString name = CmbOldYears->currentText();
    if (!name.isEmpty())
        OldYearOpen(name);
}

void frmT_BranchSelect::cmdExit_Click()
{
    InvoicesUpdateToVersion22();
    accept();
}

void frmT_BranchSelect::choicesStore()
{
    // The lists are bound to the operator's row: his choices are where his next start begins.
    DataSource *own = Data1[2];
    // Without a row for the operator there is nowhere to keep the choices; the switch itself still
    // holds.
    if (own->currentRow() < 0)
        return;
    own->setValue(own->currentRow(), QStringLiteral("LAST_BRANCH_ID"), Variant(qint64(State().CurrentBranchID)));
    own->setValue(own->currentRow(), QStringLiteral("LAST_SCHOOL_ID"), Variant(qint64(State().CurrentSchoolID)));
    own->save();
}

}  // namespace varto
