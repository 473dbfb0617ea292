/*
 * Shows a list of dates beside the text that belongs to the chosen date, and prints that text on
 * request. One data source holds the current row for both: picking a date moves the source, and a
 * move of the source moves the list. Each direction first compares the row numbers, which ends the
 * echo between them. The source is opened at load, and the field lookups and the text binding
 * follow it.
 */
#include "tools/dbtools/sumra/frmMain.h"

#include "lib/form_helpers.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "tools/dbtools/sumra/sumra.h"

#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace sumra {

using platform::ui::connectHandler;

namespace {

constexpr int kGridWidth = 2265;  // twips
constexpr int kTextLeft = 600;
// The run time's "printer error".
constexpr int kPrinterError = 482;

// The list of days shows each date as "YYYY-(DD/MM)".
class DayListModel final : public QIdentityProxyModel {
public:
    // The source is only borrowed. The window owns both objects as their Qt parent.
    DayListModel(platform::db::DataSource *source, QObject *parent) : QIdentityProxyModel(parent), source_(source) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The identity proxy keeps rows and columns as they are, so the index can be used on the
        // data source directly. Roles other than display pass through unchanged.
        if (role == Qt::DisplayRole && index.isValid() && index.column() == source_->fieldIndex(QStringLiteral("DATE")))
            return SinfoDayText(source_->value(index.row(), index.column()));
        return QIdentityProxyModel::data(index, role);
    }

private:
    platform::db::DataSource *source_;
};

}  // namespace

frmMain::frmMain(QString commandLine, QWidget *parent) : QWidget(parent), commandLine_(std::move(commandLine))
{
    platform::ui::FormBuilder b(this, "frmMain", QStringLiteral("Στατιστικά"), 9645, 5640);
    Data1 = new platform::db::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    model_ = new platform::db::DataTableModel(Data1, this);

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {9645 - kGridWidth, 0, kGridWidth, 5640});
    // The view creates its selection model when it is given a model, so this must come before the
    // connection to currentRowChanged below. The proxy gets its source model just after.
    DBGrid1->setModel(new DayListModel(Data1, this));
    static_cast<DayListModel *>(DBGrid1->model())->setSourceModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);

    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {kTextLeft, 0, 9645 - kGridWidth - kTextLeft, 5140});
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(7.5);
    fixed.setBold(true);
    Text1->setFont(fixed);

    // The button ends at 60 + 492 = 552 twips, inside the strip of 600 left free beside the text.
    cmdPrint = b.add<QPushButton>("cmdPrint", QString(), {60, 60, 492, 492});
    cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    cmdPrint->setToolTip(QStringLiteral("Τυπώνει το κείμενο"));

    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, "DBGrid1_RowColChange",
                   [this](const QModelIndex &current, const QModelIndex &) { DBGrid1_RowColChange(current.row()); });
    // A reset can change the current row as well as a move can, so both signals bring the list
    // into line.
    QObject::connect(Data1, &platform::db::DataSource::repositioned, this, [this] { gridFollowSource(); });
    QObject::connect(Data1, &platform::db::DataSource::reset, this, [this] { gridFollowSource(); });
}

frmMain::~frmMain() = default;

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    varto::FormCenterAndLoadOnce(this, loaded_, [this] { Form_Load(); });
}

void frmMain::Form_Load()
{
    // Opening comes first because the steps below look up fields by name in the opened data.
    SinfoOpen(*Data1, commandLine_);
    platform::ui::bindControl(Text1, Data1, QStringLiteral("TEXT"));
    model_->setHeaderData(Data1->fieldIndex(QStringLiteral("DATE")), Qt::Horizontal, QStringLiteral("Ημερομηνία"));
    showDateColumnOnly();
    gridFollowSource();
}

void frmMain::showDateColumnOnly()
{
    const int date = Data1->fieldIndex(QStringLiteral("DATE"));
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, c != date);
}

void frmMain::gridFollowSource()
{
    const int row = Data1->currentRow();
    const QModelIndex now = DBGrid1->currentIndex();
    // Nothing to select without a current row, and nothing to do when the list is already there,
    // as after the user's own click.
    if (row < 0 || (now.isValid() && now.row() == row))
        return;
    // The column is held at 0 or above so that the index stays valid even if the lookup gives a
    // negative number. Selecting the row calls DBGrid1_RowColChange, which finds the source
    // already on it and stops.
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, std::max(0, Data1->fieldIndex(QStringLiteral("DATE")))));
}

void frmMain::DBGrid1_RowColChange(int row)
{
    // The row is -1 when the list loses its current index. Example: with the source on row 1, a
    // click on row 3 moves the source to 3, and gridFollowSource then finds both on 3.
    if (row >= 0 && row != Data1->currentRow())
        Data1->setCurrentRow(row);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    // The text keeps its width and fills the height; the list keeps to the right edge.
    Text1->setGeometry(platform::ui::twipsToPixelsX(kTextLeft, this), 0, Text1->width(), height());
    // At the starting width of 9645 twips the list begins at 9645 - 2265 = 7380, just where the
    // text ends (600 + 6780). A wider window leaves a gap between them.
    const int gridWidth = platform::ui::twipsToPixelsX(kGridWidth, this);
    DBGrid1->setGeometry(width() - gridWidth, 0, gridWidth, height());
}

void frmMain::cmdPrint_Click()
{
    if (platform::ui::messageBox(QStringLiteral("Να τυπώσω το κείμενο;"), platform::ui::Buttons::YesNo,
                                 platform::ui::Icon::Question, QStringLiteral("Εκτύπωση")) != platform::ui::Answer::Yes)
        return;
    // The font's family and weight go to the printer routine, but not its size. A refusal is
    // raised as an error, so it leaves through the handler wrapper that connected the button.
    if (!StatisticsTextPrint(Text1->toPlainText(), Text1->font().family(), Text1->font().bold()))
        throw platform::Error(kPrinterError, QStringLiteral("Το κείμενο δεν τυπώθηκε: ο εκτυπωτής δεν το δέχτηκε."));
}

}  // namespace sumra
