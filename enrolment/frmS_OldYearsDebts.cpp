/*
 * Shows a student's charges from earlier school years in a modal window, with the years in a list
 * and the chosen year's charges in a table. The student must be set before the window is first
 * shown, because that show event fills the list from it. Years and archive paths are kept in two
 * parallel lists, and a change of row picks the path at the same index. The charges read from that
 * archive then rebuild the whole table. If no year is found, a message appears and the window
 * closes as rejected.
 */
#include "enrolment/frmS_OldYearsDebts.h"

#include "core/branches.h"
#include "core/working_state.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "students/students.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace varto {

using namespace platform::ui;

// CustomizeWindowHint with only the title hint leaves the title bar without a close button, so
// cmdExit is the visible way out.
frmS_OldYearsDebts::frmS_OldYearsDebts(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmS_OldYearsDebts", QString(), 16200, 6000);
    setStyleSheet(QStringLiteral("frmS_OldYearsDebts, QDialog { background: white; }"));
    lstOldYears = b.add<QListWidget>("lstOldYears", QString(), {120, 120, 1200, 5100});
    lstOldYears->setStyleSheet(QStringLiteral("background: #FFFFC0;"));
    Grd_OldDebts = b.add<QTableWidget>("Grd_OldDebts", QString(), {1440, 120, 14640, 5100});
    Grd_OldDebts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grd_OldDebts->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grd_OldDebts->verticalHeader()->setVisible(false);
    cmdExit = b.add<QPushButton>("cmdExit", QString(), {15360, 5310, 720, 600});
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setIconSize(cmdExit->size() * 0.6);
    cmdExit->setAccessibleName(QStringLiteral("Έξοδος"));
    b.enterEsc(cmdExit, cmdExit);
    setFixedSize(size());
    setTabOrder(lstOldYears, Grd_OldDebts);
    setTabOrder(Grd_OldDebts, cmdExit);

    // currentRowChanged also fires for keyboard moves and for setCurrentRow, so the handler runs
    // without a mouse click.
    connectHandler(lstOldYears, &QListWidget::currentRowChanged, this, "lstOldYears_Click",
                   [this] { lstOldYears_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { accept(); });
}

frmS_OldYearsDebts::~frmS_OldYearsDebts() = default;

void frmS_OldYearsDebts::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window gets a show event each time it is shown again; the flag limits loading to the first
    // one.
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    // The message of an empty list comes once the window is up, as at its activation.
    QTimer::singleShot(0, this, [this] { runHandler(this, "Form_Activate", [this] { Form_Activate(); }); });
}

void frmS_OldYearsDebts::Form_Load()
{
    setWindowTitle(caption_ + QString::fromUtf16(kOldYearsCaption));
    ListFill();
}

bool frmS_OldYearsDebts::Form_Activate()
{
    if (lstOldYears->count() == 0) {
        messageBox(QString::fromUtf16(kOldYearsNoneText) + (agm_.isNull() ? QString() : agm_.toString()));
        reject();
        return false;
    }
    // Moving the current row to 0 fires the row handler, which fills the table; no separate call
    // is needed.
    lstOldYears->setCurrentRow(0);
    return true;
}

void frmS_OldYearsDebts::ListFill()
{
    // Both lists are emptied before the student check, so without a student they stay empty and
    // Form_Activate ends in its message.
    lstOldYears->clear();
    lstHidden.clear();
    if (agm_.isNull() || agm_.isEmpty())
        return;
    const QString branch = BranchCodeGet(QFileInfo(State().BranchDBPath).fileName());
    const QList<OldYearArchive> archives = OldYearArchivesList(State().DataFolderPath, branch, agm_);
    // Each year and its path are appended in the same turn, so row i belongs to lstHidden[i].
    // Sorting the visible list alone would open the wrong archive.
    for (const OldYearArchive &a : archives) {
        lstOldYears->addItem(a.years);
        lstHidden << a.path;
    }
}

void frmS_OldYearsDebts::lstOldYears_Click()
{
    const int i = lstOldYears->currentRow();
    // The row is -1 when nothing is selected.
    if (i < 0 || i >= lstHidden.size())
        return;
    MakeDEBTGreed(OldYearChargesRead(lstHidden.at(i), agm_, State().CurrentSchoolID));
}

void frmS_OldYearsDebts::MakeDEBTGreed(const QList<OldYearCharge> &charges)
{
    Grd_OldDebts->setUpdatesEnabled(false);
    Grd_OldDebts->clear();
    // clear() drops items and headers only; merged cells left from the previous year would cover
    // rows of this one.
    Grd_OldDebts->clearSpans();
    const QStringList header = QString::fromUtf16(kOldYearsHeader).split(QLatin1Char('|'));
    Grd_OldDebts->setColumnCount(int(header.size()));
    Grd_OldDebts->setHorizontalHeaderLabels(header);
    QFont bold = Grd_OldDebts->font();
    bold.setBold(true);
    for (int c = 0; c < header.size(); ++c)
        Grd_OldDebts->horizontalHeaderItem(c)->setFont(bold);
    Grd_OldDebts->horizontalHeader()->setFixedHeight(twipsToPixelsY(350, Grd_OldDebts));
    // Widths are in twips, and 0 hides the column, here column 9. At 96 dots per inch, 900 twips
    // make 60 pixels. The header text, this array and the loops to 11 must agree on the number of
    // columns.
    const int widths[] = {2500, 2000, 900, 900, 900, 550, 1200, 1200, 1200, 0, 3000};
    for (int c = 0; c < 11; ++c) {
        Grd_OldDebts->setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0)
            Grd_OldDebts->setColumnWidth(c, twipsToPixelsX(widths[c], Grd_OldDebts));
    }
    Grd_OldDebts->setRowCount(int(charges.size()));
    int runStart = 0;
    for (int r = 0; r < charges.size(); ++r) {
        const OldYearCharge &ch = charges.at(r);
        for (int c = 0; c < 11; ++c) {
            auto *item = new QTableWidgetItem(ch.cells.value(c));
            if (c >= 2 && c <= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) {
                item->setFont(bold);
                item->setForeground(Qt::blue);
            }
            // Credit takes precedence: a charge that is both onCredit and grey shows red.
            if (c == 1 && ch.onCredit)
                item->setForeground(Qt::red);
            else if (c == 1 && ch.grey)
                item->setForeground(Qt::gray);
            Grd_OldDebts->setItem(r, c, item);
        }
        // The lesson shows once for its run of charges.
        if (r > 0 && ch.cells.value(0) != charges.at(r - 1).cells.value(0)) {
            // For the lessons A, A, B the change is seen at r = 2: rows 0 and 1 are merged and
            // runStart becomes 2. A run of one row needs no span.
            if (r - runStart > 1)
                Grd_OldDebts->setSpan(runStart, 0, r - runStart, 1);
            runStart = r;
        }
    }
    // No change of lesson follows the last run, so it is merged here. With no charges the
    // difference is 0 and nothing is merged.
    if (charges.size() - runStart > 1)
        Grd_OldDebts->setSpan(runStart, 0, int(charges.size()) - runStart, 1);
    Grd_OldDebts->setUpdatesEnabled(true);
    Grd_OldDebts->viewport()->update();
}

void OldYearsDebtsShow(QWidget *parent)
{
    const ShownStudent shown = ShownStudentGet();
    frmS_OldYearsDebts form(parent);
    form.setStudent(shown.agm, shown.nameLabel);
    form.exec();
}

}  // namespace varto
