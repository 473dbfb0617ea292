/*
 * Shows the absences between two dates in a read-only grid and prints them or opens the presences
 * window on request. The constructor builds and wires the controls but reads nothing; the first
 * show runs Form_Load, which binds the data source, puts today in both dates and runs the first
 * query. The grid follows Dt_Absences, so later refreshes only give that source a new query made
 * from the two dates and the chosen order. Printing goes through the same refresh first, so grid
 * and paper start from the same choices.
 */
#include "teachers/frmR_Absences.h"

#include "core/operators.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "students/students.h"
#include "teachers/absences_log.h"
#include "teachers/entry_boxes.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;

namespace {

// In the same units as the places of the controls below. The grid is sized from them: 11000 - 240
// = 10760 wide and 6600 - 1120 = 5480 high, which leaves a margin of 120 on both sides and at the
// bottom.
constexpr int kWidth = 11000, kHeight = 6600;

// Text and parameters are set as a pair before the refresh, because the values belong to the
// placeholders of this very text; a refresh between the two would run a new text with old values.
void sourceSet(DataSource *source, const BoundSql &q)
{
    source->setRecordSource(q.sql);
    source->setParameters(q.params);
    source->refresh();
}

}  // namespace

frmR_Absences::frmR_Absences(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    FormBuilder b(this, "frmR_Absences", QStringLiteral("Απουσιολόγιο"), kWidth, kHeight);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    mnuPrint = menuBar->addMenu(QStringLiteral("Εκτυπώσεις"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrintAbsences = mnuPrint->addAction(QStringLiteral("Εκτύπωση απουσιολογίου"));
    mnuPrintAbsences->setObjectName(QStringLiteral("mnuPrintAbsences"));
    mnuPresents = menuBar->addAction(QStringLiteral("Παρουσιολόγιο"));
    mnuPresents->setObjectName(QStringLiteral("mnuPresents"));

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Ημερομηνίες (από-έως) και Ταξινόμηση"), {120, 60, 8600, 800});
    DTPicker1 = {b.add<QDateEdit>("DTPicker1", 0, QString(), {150, 330, 1700, 330}, Frame1),
                 b.add<QDateEdit>("DTPicker1", 1, QString(), {1950, 330, 1700, 330}, Frame1)};
    for (QDateEdit *d : DTPicker1) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cmbSort = b.add<QComboBox>("cmbSort", QString(), {3800, 330, 3000, 330}, Frame1);
    cmbSort->setEditable(false);
    // The row index of this list is later cast to AbsencesOrder, so the texts must stand in the
    // order of that enum's values.
    cmbSort->addItems(AbsencesOrderTexts());
    cmdRefresh = b.add<QPushButton>("cmdRefresh", QString(), {7000, 280, 500, 420}, Frame1);
    cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdRefresh->setToolTip(QStringLiteral("Ανανέωση"));
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {9400, 300, 1400, 450});
    DBGrid1 = GridOn(this, "DBGrid1", {120, 1000, kWidth - 240, kHeight - 1120}, b);
    b.enterEsc(nullptr, cmdEnd);

    Dt_Absences = new DataSource(this);
    Dt_Absences->setObjectName(QStringLiteral("Dt_Absences"));
    Dt_Absences->setReadOnly(true);
    GridFollowSource(this, DBGrid1, Dt_Absences);

    connectHandler(cmdRefresh, &QPushButton::clicked, this, "cmdRefresh_Click", [this] { cmdRefresh_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { reject(); });
    connectHandler(mnuPrintAbsences, &QAction::triggered, this, "mnuPrintAbsences_Click",
                   [this] { mnuPrintAbsences_Click(); });
    connectHandler(mnuPresents, &QAction::triggered, this, "mnuPresents_Click", [this] { mnuPresents_Click(); });

    // The designed places lie under the menu bar; the border is fixed.
    const int menu = menuBar->sizeHint().height();
    // Runs after every control has been made, since it moves only what exists by now. Only direct
    // children are shifted: the date boxes, the sort list and the refresh button lie in Frame1 and
    // move with it.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    // The dialog grows by the height the controls were moved down, otherwise the bottom of the
    // grid would be cut off.
    setFixedSize(width(), height() + menu);
}

void frmR_Absences::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before the load, so a show event arriving during Form_Load does not start it again.
    // Hiding and showing the dialog later keeps the dates and the order the operator chose.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmR_Absences::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    cmbSort->setCurrentIndex(0);
    // Read once, so both date boxes and the first query agree even when midnight passes during the
    // load.
    const QDate today = platform::os::today();
    for (QDateEdit *d : DTPicker1)
        d->setDate(today);
    // The opening list has its own sort, not the one of the row selected in cmbSort, so the first
    // refresh may reorder the rows although nothing was changed.
    sourceSet(Dt_Absences, AbsencesLogSql(today, today, AbsencesOpeningSortList()));
    GridColumnsShow(DBGrid1, Dt_Absences,
                    {QStringLiteral("kOnoma"), QStringLiteral("mOnoma"), QStringLiteral("MAUHMA"),
                     QStringLiteral("DATETIME"), QStringLiteral("COMMENTS")},
                    {QStringLiteral("Καθηγητής"), QStringLiteral("Μαθητής"), QStringLiteral("Μάθημα"),
                     QStringLiteral("Ημερομηνία"), QStringLiteral("Σχόλια")});
    // Widths in twips (15 to the pixel); the comments take the rest.
    for (const auto &[field, twips] : {std::pair{"kOnoma", 2300}, std::pair{"mOnoma", 2500}, std::pair{"MAUHMA", 1800},
                                       std::pair{"DATETIME", 1300}})
        DBGrid1->setColumnWidth(Dt_Absences->fieldIndex(QString::fromLatin1(field)), twips / 15);
}

void frmR_Absences::cmdRefresh_Click()
{
    sourceSet(Dt_Absences, AbsencesLogSql(DTPicker1[0]->date(), DTPicker1[1]->date(),
                                          AbsencesSortList(AbsencesOrder(cmbSort->currentIndex()))));
}

// Refreshes first because the dates or the order may have been changed since the last query. The
// print receives the dates and the order, not the rows of the grid.
void frmR_Absences::mnuPrintAbsences_Click()
{
    cmdRefresh_Click();
    AbsencesLogPrint(DTPicker1[0]->date(), DTPicker1[1]->date(), AbsencesOrder(cmbSort->currentIndex()), this);
}

void frmR_Absences::mnuPresents_Click()
{
    // Without the right to operation 31 nothing is opened here. The "-1" in place of a student's
    // number asks for all students.
    if (OperationAllowed(31))
        PresencesShow(this, QStringLiteral("-1"));
}

}  // namespace varto

namespace varto {

// Lets callers open the window as a plain QWidget without its header. The parent owns the new
// dialog; with a null parent the caller must delete it.
QWidget *AbsencesLogFormCreate(QWidget *parent)
{
    return new frmR_Absences(parent);
}

}  // namespace varto
