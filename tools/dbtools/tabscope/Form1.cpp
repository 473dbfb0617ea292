/*
 * Ties the viewer's controls to viewer_, which holds the data source and the saved statements.
 * Each choice feeds the next: setDirPath fills the folder and file lists, a file fills the table
 * list, and a table or a typed statement gives the grid its rows. The constructor builds and
 * connects the controls, and Form_Load fills them once, on the first show. Grid and data source
 * follow each other's row, with moving_ stopping one from answering the other. After a run,
 * chooserSetUp moves VScroll1 to the last saved statement, and the bar's change handler puts that
 * statement into the text box.
 */
#include "tools/dbtools/tabscope/Form1.h"

#include "tools/dbtools/tabscope/browse.h"
#include "tools/dbtools/tabscope/saved_statements.h"

#include "lib/files.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/os/files.h"
#include "platform/os/program_folder.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/form_window.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace tabscope {

using platform::Variant;
using namespace platform::ui;

namespace {

QFont viewerFont(double points, bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The window is disabled while a long step runs, and enabled again whatever happens.
struct DisabledWhile {
    explicit DisabledWhile(QWidget *w) : w_(w) { w_->setEnabled(false); }
    ~DisabledWhile() { w_->setEnabled(true); }
    QWidget *w_;
};

}  // namespace

Form1::Form1(const QString &savedStatementsPath, QWidget *parent) : QWidget(parent), viewer_(savedStatementsPath)
{
    const Form1Layout l = Form1LayoutFor({11250, 7760});
    FormBuilder b(this, "Form1", QStringLiteral("Tabscoper"), 11250, 7760);
    setFont(viewerFont(8.25, true));
    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Select Database"), l.Frame1);
    Drive1 = b.add<QComboBox>("Drive1", QString(), l.Drive1, Frame1);
    Dir1 = b.add<QListWidget>("Dir1", QString(), l.Dir1, Frame1);
    File1 = b.add<QListWidget>("File1", QString(), l.File1, Frame1);
    lstTables = b.add<QListWidget>("lstTables", QString(), l.lstTables, Frame1);
    Text1 = b.add<QPlainTextEdit>("Text1", QStringLiteral("Enter SQL statement here.\r\n"), l.Text1);
    Command1 = b.add<QPushButton>("Command1", QStringLiteral("&Execute SQL"), l.Command1);
    cmdExport = b.add<QPushButton>("cmdExport", QStringLiteral("E&xport"), l.cmdExport);
    lblRecCOunt = b.add<QLabel>("lblRecCOunt", QStringLiteral("0"), l.lblRecCOunt);
    txtLastError = b.add<QLineEdit>("txtLastError", QString(), l.txtLastError);
    Data1 = b.add<QWidget>("Data1", QString(), l.Data1);
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), l.DBGrid1);
    VScroll1 = b.add<QScrollBar>("VScroll1", QString(), l.VScroll1);

    for (QWidget *w : std::initializer_list<QWidget *>{Drive1, Dir1, File1, lstTables, Text1, Command1, cmdExport,
                                                      lblRecCOunt})
        w->setFont(viewerFont(12, false));
    txtLastError->setFont(viewerFont(9.75, false));
    lblRecCOunt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtLastError->setReadOnly(true);
    txtLastError->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(249, 248, 230); }"));
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setRange(0, 1);
    // The bar stays off until chooserSetUp finds a saved statement to step to.
    VScroll1->setEnabled(false);

    // The data control: moves through the rows and shows the database's path.
    auto *bar = new QHBoxLayout(Data1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    const auto navigator = [&](QToolButton *&button, const char *name, const QString &caption) {
        button = new QToolButton(Data1);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
    };
    navigator(Data1First, "Data1First", QStringLiteral("|◄"));
    navigator(Data1Previous, "Data1Previous", QStringLiteral("◄"));
    Data1Caption = new QLabel(Data1);
    Data1Caption->setObjectName(QStringLiteral("Data1Caption"));
    Data1Caption->setFrameShape(QFrame::Panel);
    Data1Caption->setFrameShadow(QFrame::Sunken);
    bar->addWidget(Data1Caption, 1);
    navigator(Data1Next, "Data1Next", QStringLiteral("►"));
    navigator(Data1Last, "Data1Last", QStringLiteral("►|"));

    platform::db::DataSource &data = viewer_.data();
    model_ = new platform::db::DataTableModel(&data, this);
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setWordWrap(false);
    DBGrid1->setFont(viewerFont(8.25, false));

    connectHandler(Drive1, &QComboBox::currentIndexChanged, this, "Drive1_Change", [this] { Drive1_Change(); });
    connectHandler(Dir1, &QListWidget::itemActivated, this, "Dir1_Change", [this](QListWidgetItem *item) {
        // toString gives a copy of the path, which is needed because setDirPath clears Dir1 and
        // with it deletes this item.
        setDirPath(item->data(Qt::UserRole).toString());
    });
    for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated}) {
        connectHandler(File1, signal, this, "File1_Click", [this] { File1_Click(); });
        connectHandler(lstTables, signal, this, "lstTables_Click", [this] { lstTables_Click(); });
    }
    connectHandler(Command1, &QPushButton::clicked, this, "Command1_Click", [this] { Command1_Click(); });
    connectHandler(cmdExport, &QPushButton::clicked, this, "cmdExport_Click", [this] { cmdExport_Click(); });
    connectHandler(VScroll1, &QScrollBar::valueChanged, this, "VScroll1_Change", [this] { VScroll1_Change(); });
    connectHandler(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, "DBGrid1_HeadClick",
                   [this](int column) { DBGrid1_HeadClick(column); });
    connectHandler(Data1First, &QToolButton::clicked, this, "Data1_Click", [this] { viewer_.data().moveFirst(); });
    connectHandler(Data1Previous, &QToolButton::clicked, this, "Data1_Click", [this] {
        if (viewer_.data().currentRow() > 0)
            viewer_.data().movePrevious();
    });
    connectHandler(Data1Next, &QToolButton::clicked, this, "Data1_Click", [this] {
        // On the last of ten rows 9 + 1 < 10 fails, so the button does nothing instead of running
        // past the end; an empty source stops here too.
        if (viewer_.data().currentRow() + 1 < viewer_.data().rowCount())
            viewer_.data().moveNext();
    });
    connectHandler(Data1Last, &QToolButton::clicked, this, "Data1_Click", [this] { viewer_.data().moveLast(); });

    // The grid and the data source stand on the same row; every move counts the rows when the
    // record source is new.
    connectHandler(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, "DBGrid1_RowColChange",
                   [this](const QModelIndex &current, const QModelIndex &) {
                       // A move that gridFollowsSource makes comes back here with moving_ set and
                       // is dropped, since the source already stands on that row. An invalid index
                       // means the grid has no current cell.
                       if (moving_ || !current.isValid())
                           return;
                       platform::db::DataSource &d = viewer_.data();
                       const int leaving = d.currentRow();
                       // A row's edits are written when the operator leaves it.
                       if (leaving >= 0 && d.isRowModified(leaving))
                           d.save();
                       moving_ = true;
                       d.setCurrentRow(current.row());
                       moving_ = false;
                   });
    connectHandler(&data, &platform::db::DataSource::repositioned, this, "Data1_Reposition", [this] {
        gridFollowsSource();
        Data1_Reposition();
    });
    connectHandler(&data, &platform::db::DataSource::reset, this, "Data1_Reposition",
                   [this] { viewer_.forgetCount(); });
    onKeyDown(DBGrid1, [this](int &keyCode, int shift) { gridKeyDown(keyCode, shift); });
}

Form1::~Form1()
{
    // The viewer (with its data source) goes before the base class takes the grid down: the grid
    // must not ask it for anything on the way.
    hide();
    DBGrid1->setModel(nullptr);
    // The model is a child of this window; deleting it here takes it off the child list, so the
    // base class does not delete it again.
    delete model_;
}

// ---- public members ----

Variant Form1::Max(const Variant &a, const Variant &b)
{
    // Equal values give b here, and in Min as well.
    return Variant::compare(a, b) > 0 ? a : b;
}

Variant Form1::Min(const Variant &a, const Variant &b)
{
    return Variant::compare(a, b) < 0 ? a : b;
}

bool Form1::File(const Variant &name)
{
    return varto::FileExists(name);
}

double Form1::RecCount(const QString &sql, const QString &databasePath)
{
    return tabscope::RecCount(sql, databasePath);
}

// ---- load and layout ----

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (loaded_)
        return;
    // Set before the load runs, so that a second show event, even one during the load, does not
    // start it again.
    loaded_ = true;
    // Centred on its screen at the start.
    if (const QScreen *screen = screenOf(this))
        move(screen->availableGeometry().center() - rect().center());
    runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void Form1::Form_Load()
{
    {
        // Clearing and filling the box changes its index, which would run Drive1_Change and list a
        // folder that the start folder replaces at once. Entry 0 is the drive FolderOfWindowsPath
        // takes for C, the one StartFolder looks on.
        const QSignalBlocker quiet(Drive1);
        Drive1->clear();
        Drive1->addItems(DriveFolders());
        Drive1->setCurrentIndex(0);
    }
    setDirPath(StartFolder());
    SavedStatementsEnsure(viewer_.savedStatementsPath());
    chooserSetUp();
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler(this, QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

void Form1::Form_Resize()
{
    if (formWindowState(this) == kWindowMinimized)
        return;
    // The size is judged in twips, as the layout is: 9000 by 7000 becomes 11250 by 7760, while
    // 12000 by 7600 stays.
    const QSize now(pixelsToTwipsX(width(), this), pixelsToTwipsY(height(), this));
    const QSize fit = Form1SizeFit(now);
    if (fit != now) {
        resize(twipsToPixelsX(fit.width(), this), twipsToPixelsY(fit.height(), this));
        return;  // the resize to the fitted size places the controls
    }
    placeControls();
}

void Form1::placeControls()
{
    const Form1Layout l =
        Form1LayoutFor({pixelsToTwipsX(width(), this), pixelsToTwipsY(height(), this)});
    const std::pair<QWidget *, QRect> places[] = {
        {Frame1, l.Frame1},     {Drive1, l.Drive1},         {Dir1, l.Dir1},
        {File1, l.File1},       {lstTables, l.lstTables},   {Text1, l.Text1},
        {VScroll1, l.VScroll1}, {Command1, l.Command1},     {cmdExport, l.cmdExport},
        {lblRecCOunt, l.lblRecCOunt}, {txtLastError, l.txtLastError}, {Data1, l.Data1},
        {DBGrid1, l.DBGrid1}};
    for (const auto &[control, twips] : places)
        control->setGeometry(twipsToPixels(twips, this));
}

// ---- browsing ----

void Form1::Drive1_Change()
{
    setDirPath(Drive1->currentText());
}

void Form1::setDirPath(const QString &folder)
{
    // dirPath_ comes first because Dir1_Change, called at the end, reads it to list the databases.
    dirPath_ = folder;
    Dir1->clear();
    // The way down from the drive's root, then the folders inside, as a folder list shows them.
    QStringList way;
    // Each step up goes to the front, so /srv/db gives /, /srv, /srv/db. At the root folderPart
    // returns the same path or nothing, which ends the loop.
    for (QString f = folder; !f.isEmpty();) {
        way.prepend(f);
        const QString up = platform::os::folderPart(f);
        if (up == f || up.isEmpty())
            break;
        f = up;
    }
    int depth = 0;
    for (const QString &f : way) {
        const QString name = depth == 0 ? f : platform::os::namePart(f);
        // The text is just an indented name, so the full path travels in UserRole for the
        // activation handler. With three folders on the way, the subfolders below get depth 3 and
        // six blanks.
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, Dir1);
        item->setData(Qt::UserRole, f);
        ++depth;
    }
    // The folder itself is the last row at this point; once the subfolders are added it may not
    // be.
    Dir1->setCurrentRow(Dir1->count() - 1);
    for (const QString &name : SubFolders(folder)) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, Dir1);
        item->setData(Qt::UserRole, platform::os::joinPath(folder, name));
    }
    Dir1_Change();
}

void Form1::Dir1_Change()
{
    File1->clear();
    File1->addItems(DatabaseFiles(dirPath_));
}

void Form1::File1_Click()
{
    QListWidgetItem *item = File1->currentItem();
    if (!item)
        return;
    const QString path = platform::os::joinPath(dirPath_, item->text());
    Data1Caption->setText(path);
    // Emptied before the database is opened, so a failure does not leave the former file's tables
    // under the new path.
    lstTables->clear();
    lstTables->addItems(viewer_.openDatabase(path));
}

void Form1::lstTables_Click()
{
    QListWidgetItem *item = lstTables->currentItem();
    if (!item)
        return;
    try {
        // openTable gives back the text for the box. If it throws, the box keeps what it had and
        // the operator sees the error's number and description.
        Text1->setPlainText(viewer_.openTable(item->text()));
    } catch (const platform::Error &e) {
        messageBox(QString::number(e.number()) + QStringLiteral("\r\n") + e.description());
    }
}

// ---- the grid ----

void Form1::gridFollowsSource()
{
    if (moving_)
        return;
    const int row = viewer_.data().currentRow();
    // With moving_ set, the grid's row handler ignores this change and neither saves nor moves the
    // source. The column is kept as it was; a grid with no current cell reports -1, which becomes
    // 0.
    moving_ = true;
    if (row < 0)
        DBGrid1->selectionModel()->clearCurrentIndex();
    else
        DBGrid1->setCurrentIndex(model_->index(row, std::max(0, DBGrid1->currentIndex().column())));
    moving_ = false;
}

void Form1::Data1_Reposition()
{
    // An empty result leaves the label as it stands. The cast keeps large counts in plain digits:
    // 1234567 as a double would show as 1.23457e+06.
    if (const std::optional<double> count = viewer_.recordMoved())
        lblRecCOunt->setText(QString::number(qint64(*count)));
}

void Form1::gridKeyDown(int &keyCode, int shift)
{
    platform::db::DataSource &d = viewer_.data();
    if (!d.isOpen())
        return;
    if (keyCode == key::Insert && shift == 0) {
        // A new row at the end; it is written when the operator leaves it.
        const int row = d.addRow();
        DBGrid1->setCurrentIndex(model_->index(row, 0));
        keyCode = 0;
    } else if (keyCode == key::Delete && shift == 0) {
        // Del removes the rows whose selectors are chosen, as the grid always did; a cell's
        // text is not touched by it.
        QList<int> rows;
        // selectedRows gives rows selected across their whole width, so in a grid of several
        // columns a single chosen cell yields none and the key is left to the grid.
        for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows())
            rows << i.row();
        if (rows.isEmpty())
            return;
        // Removing from the bottom up keeps the remaining numbers right: with 2 and 5 chosen,
        // taking 2 first would turn row 5 into row 4.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : rows)
            d.removeRow(row);
        keyCode = 0;
    }
}

void Form1::DBGrid1_HeadClick(int ColIndex)
{
    platform::db::DataSource &d = viewer_.data();
    if (!d.isOpen() || d.rowCount() == 0 || ColIndex < 0 || ColIndex >= d.columnCount())
        return;
    if (!ColumnIsSummable(d.fields().at(ColIndex).type))
        return;
    if (messageBox(text::SumQuestion, Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return;
    platform::Money sum;
    {
        // The block enables the window again before the result is shown, and also when save or
        // ColumnSum throws. Pending edits are saved first, so the sum is taken after them.
        const DisabledWhile disabled(this);
        if (d.isModified())
            d.save();
        sum = ColumnSum(d, ColIndex);
    }
    const QString shown = SumText(sum);
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(shown);
    messageBox(text::SumDone.arg(shown));
}

// ---- statements ----

void Form1::Command1_Click()
{
    // run gets the text and two functions, one to put a yes-or-no question and one to show a
    // message, so the boxes are put up from here. A result of 0 ends the handler with the error
    // line and the chooser untouched.
    const int saved = viewer_.run(
        Text1->toPlainText(),
        [](const QString &question, const QString &title) {
            return messageBox(question, Buttons::YesNo, Icon::Information, title, 2) == Answer::Yes;
        },
        [](const QString &message) { messageBox(message); });
    if (saved == 0)
        return;
    if (!viewer_.lastError().isEmpty())
        txtLastError->setText(viewer_.lastError());
    DBGrid1->setFocus();
    chooserSetUp();
}

void Form1::chooserSetUp()
{
    const int n = viewer_.savedCount();
    if (n < 1) {
        VScroll1->setMaximum(1);
        VScroll1->setEnabled(false);
        return;
    }
    // The maximum is set first because a scroll bar holds its value within its range: going from 4
    // statements to 5, setting 5 under a maximum of 4 would stay at 4. A changed value runs
    // VScroll1_Change, which recalls that statement; an unchanged one sends no signal.
    VScroll1->setMaximum(n);
    VScroll1->setValue(n);
    VScroll1->setEnabled(true);
}

void Form1::VScroll1_Change()
{
    const std::optional<SavedStatement> s = viewer_.recall(VScroll1->value());
    if (!s)
        return;
    Text1->setPlainText(s->q);
    txtLastError->setText(s->er);
    Data1Caption->setText(s->db);
    viewer_.refreshRecalled(*s);
}

void Form1::cmdExport_Click()
{
    platform::db::DataSource &d = viewer_.data();
    // Edits still pending are saved before exportRows runs.
    if (d.isOpen() && d.isModified())
        d.save();
    const QString path = viewer_.exportRows(platform::os::programFolder());
    // An empty path or a file that is not there leaves nothing to show, so neither program is
    // started.
    if (path.isEmpty() || !varto::FileExists(path))
        return;
    // The file shown in its folder, then opened with its program.
    varto::ShellOpen(0, QStringLiteral("open"), QStringLiteral("explorer.exe"), QStringLiteral("/select, ") + path,
                     platform::os::folderPart(path), 1);
    varto::ShellOpen(0, QStringLiteral("Open"), path, QString(), QString(), 1);
}

}  // namespace tabscope
