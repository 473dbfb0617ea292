/*
 * Reads charges for a period and shows profit figures per teacher, student and lesson in a grid,
 * with a print of the same rows. The date pickers, the check box and the radio buttons are the
 * only input of the query: SqlBuild() turns them into SQL, cmdRefresh_Click() reads the rows into
 * Data1, and GridLayout() copies them into the grid as text. The first show sets the period and
 * runs that path once. Printing runs it again before handing Data1 on, and closing the dialog by
 * any route ends in done(), which drops the rows.
 */
#include "accounting/frmR_ProfitCalc1.h"

#include "core/form_positions.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace varto {

using namespace platform::ui;
using platform::Variant;

namespace {

// Widths in twips, indexed by column number, so the array needs at least as many entries as
// ProfitColumns() returns. A column added there needs its width here at the same position.
constexpr int kColumnWidths[] = {2500, 2500, 2000, 2000, 1200, 1200, 1200, 1500, 1200, 1200, 1200, 1200, 0};
constexpr int kMinWidth = 3015, kMinHeight = 3090, kFrameMinWidth = 11655, kEdge = 100;
// The colours of an inactive title bar and of its text, for the headings of the card columns.
const QColor kInactiveTitleBar(191, 205, 219);
const QColor kInactiveCaptionText(67, 78, 84);

// Null and empty values become blank cells, not a zero amount. The range test relies on the money
// columns lying side by side from kProfitCharge to kProfitProfit; GridLayout() uses the same range
// to align them right.
QString cellText(const Variant &v, int column)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    if (column >= kProfitCharge && column <= kProfitProfit)
        return v.toMoney().toGreekText();
    return v.toString();
}

}  // namespace

frmR_ProfitCalc1::frmR_ProfitCalc1(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmR_ProfitCalc1", QStringLiteral("Υπολογισμός κέρδους ανά διδάσκοντα"), 15000, 9600);
    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Τι θα περιληφθεί στον κατάλογο"), {120, 60, kFrameMinWidth, 2250});
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Θα περιληφθούν οι χρεώσεις μεταξύ των ημερομηνιών:"), {150, 330, 5500, 285}, Frame1);
    DTPicker1 = {b.add<QDateEdit>("DTPicker1", 0, QString(), {5750, 300, 1600, 330}, Frame1),
                 b.add<QDateEdit>("DTPicker1", 1, QString(), {7500, 300, 1600, 330}, Frame1)};
    for (QDateEdit *d : DTPicker1) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Θα περιληφούν μόνο αυτοί που είναι γραμμένοι (όχι διαγραμμένοι ή σε αναμονή)"),
                              {150, 720, 11300, 300}, Frame1);
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Θα περιληφούν όλες οι χρεώσεις ανεξαιρέτως"), {150, 1080, 11300, 300}, Frame1),
               b.add<QRadioButton>("Option1", 1,
                                   QStringLiteral("Θα περιληφούν  χρεώσεις που έχουν γίνει από την ημερομηνία εγγραφής και μετά"),
                                   {150, 1410, 11300, 300}, Frame1),
               b.add<QRadioButton>("Option1", 2,
                                   QStringLiteral("Θα περιληφούν χρεώσεις που έχουν γίνει από την ημερομηνία εγγραφής και μετά και "
                                                  "δεν είναι μηδενικές"),
                                   {150, 1740, 11300, 300}, Frame1)};
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Τι θα εμφανίζεται στην Εκτύπωση"), {120, 2400, 6500, 1000});
    // The indexes run against the screen order: box 1, the teacher sums, stands at 300, above box
    // 0, the lesson sums, at 630. cmdPrint_Click() passes them by index, teacher first.
    Check2 = {b.add<QCheckBox>("Check2", 0, QStringLiteral("Να εμφανίζονται σύνολα για κάθε μάθημα"), {150, 630, 6200, 300}, Frame2),
              b.add<QCheckBox>("Check2", 1, QStringLiteral("Να εμφανίζονται σύνολα για κάθε διδάσκοντα"), {150, 300, 6200, 300}, Frame2)};
    cmdRefresh = b.add<QPushButton>("cmdRefresh", QStringLiteral("Ανανέωση"), {120, 3500, 1500, 450});
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {1750, 3500, 1500, 450});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {3380, 3500, 1500, 450});
    grdProfit = b.add<QTableWidget>("grdProfit", QString(), {120, 4050, 15000 - 120 - kEdge, 9600 - 4050 - kEdge});
    grdProfit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProfit->verticalHeader()->hide();
    // Enter is given no button here; Esc acts as cmdEnd.
    b.enterEsc(nullptr, cmdEnd);
    Check1->setChecked(true);
    Option1[2]->setChecked(true);
    Check2[1]->setChecked(true);
    setMinimumSize(twipsToPixelsX(kMinWidth, this), twipsToPixelsY(kMinHeight, this));

    connectHandler(cmdRefresh, &QPushButton::clicked, this, "cmdRefresh_Click", [this] { cmdRefresh_Click(); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
}

frmR_ProfitCalc1::~frmR_ProfitCalc1() = default;

void frmR_ProfitCalc1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a minimised window is restored, so the flag keeps the
    // user's dates from being reset then.
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmR_ProfitCalc1::Form_Load()
{
    FormPositionKeep(this, false);
    // Both dates must be set before the refresh, because SqlBuild() reads the period from the
    // pickers.
    const QPair<QDate, QDate> month = ProfitPeriodOf(platform::os::today());
    DTPicker1[0]->setDate(month.first);
    DTPicker1[1]->setDate(month.second);
    cmdRefresh_Click();
}

BoundSql frmR_ProfitCalc1::SqlBuild() const
{
    // The position in Option1 is the number ProfitSql() receives, so reordering the buttons
    // changes the query. With none checked it stays 0, all charges.
    int option = 0;
    for (int i = 0; i < Option1.size(); ++i)
        if (Option1[i]->isChecked())
            option = i;
    return ProfitSql(DTPicker1[0]->date(), DTPicker1[1]->date(), Check1->isChecked(), option);
}

void frmR_ProfitCalc1::cmdRefresh_Click()
{
    // Data1 is replaced only after the read has returned. If the read throws, the earlier rows and
    // the grid that shows them stay as they were.
    Data1 = ProfitRowsRead(SqlBuild());
    GridLayout();
}

void frmR_ProfitCalc1::GridLayout()
{
    const QStringList columns = ProfitColumns();
    const int rows = Data1 ? Data1->rowCount() : 0;
    // Taken before the table is emptied, to put the cursor back at the end. It is -1 when no cell
    // is current.
    const int current = grdProfit->currentRow();
    grdProfit->setUpdatesEnabled(false);
    // Spans belong to the view and not to the cell items, so they are removed separately;
    // otherwise merged cells of the previous result would cover rows of the new one.
    grdProfit->clearSpans();
    grdProfit->clear();
    grdProfit->setColumnCount(int(columns.size()));
    grdProfit->setRowCount(rows);
    QFont headerFont = grdProfit->horizontalHeader()->font();
    headerFont.setPointSize(11);
    for (int c = 0; c < columns.size(); ++c) {
        auto *header = new QTableWidgetItem(columns[c]);
        header->setFont(headerFont);
        if (c >= kProfitRemark && c <= kProfitChargeCard) {
            header->setForeground(kInactiveCaptionText);
            header->setBackground(kInactiveTitleBar);
        }
        grdProfit->setHorizontalHeaderItem(c, header);
        grdProfit->setColumnWidth(c, twipsToPixelsX(kColumnWidths[c], grdProfit));
    }
    grdProfit->setColumnHidden(kProfitPayWay, true);
    grdProfit->horizontalHeader()->setFixedHeight(twipsToPixelsY(600, grdProfit));
    QFont teacherFont = grdProfit->font();
    teacherFont.setBold(true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns.size(); ++c) {
            // The table owns the items it is given and deletes them in the next clear(), so new
            // ones are made on each layout. They hold copies of the text and do not depend on
            // Data1 afterwards.
            auto *item = new QTableWidgetItem(cellText(Data1->value(r, c), c));
            if (c >= kProfitCharge && c <= kProfitProfit)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == kProfitTeacher) {
                item->setFont(teacherFont);
                item->setForeground(QColor(0, 0, 0xff));
            }
            grdProfit->setItem(r, c, item);
        }
    // A span shows just its top cell: with row 4 and rows 3, the text of row 4 fills rows 4 to 6
    // of that column.
    if (Data1)
        for (const ProfitSpan &s : ProfitGridSpans(*Data1))
            grdProfit->setSpan(s.row, s.column, s.rows, 1);
    // The cursor returns by row number, not by content. If row 12 was current and 10 rows came
    // back, it is not restored.
    if (current >= 0 && current < rows)
        grdProfit->setCurrentCell(current, 0);
    grdProfit->setUpdatesEnabled(true);
}

void frmR_ProfitCalc1::cmdPrint_Click()
{
    // Reads again first, so the print follows the conditions now on the form even if they were
    // changed after the last refresh.
    cmdRefresh_Click();
    ProfitPrint(*Data1, Check2[1]->checkState() == Qt::Checked, Check2[0]->checkState() == Qt::Checked, this);
}

void frmR_ProfitCalc1::cmdEnd_Click()
{
    reject();
}

void frmR_ProfitCalc1::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The grid is the last control the constructor makes, so once it exists cmdRefresh and Frame1,
    // used below, exist too.
    if (!grdProfit)
        return;  // still being built
    const int edgeX = twipsToPixelsX(kEdge, this), edgeY = twipsToPixelsY(kEdge, this);
    const int left = cmdRefresh->x(), top = grdProfit->y();
    grdProfit->setGeometry(left, top, qMax(0, width() - edgeX - left), qMax(0, height() - edgeY - top));
    // QRect::right() is x + width - 1, hence the 1: a grid at 8 that is 100 wide gives 107 + 1 =
    // 108.
    const int right = grdProfit->geometry().right() + 1;
    Frame1->resize(qMax(twipsToPixelsX(kFrameMinWidth, this), right - Frame1->x()), Frame1->height());
}

void frmR_ProfitCalc1::done(int result)
{
    // Both accept() and reject() end here, so the position is handled on each way out, while the
    // window still has its place on screen.
    FormPositionKeep(this, true);
    Data1.reset();
    QDialog::done(result);
}

}  // namespace varto

namespace varto {

QWidget *ProfitFormCreate(QWidget *parent)
{
    return new frmR_ProfitCalc1(parent);
}

}  // namespace varto
