/*
 * Runs the cash book: a grid of documents above a grid of the current document's lines, with
 * totals, markers, search and commands. Data1[0] leads: a new current row reaches
 * Data1_Reposition, which loads the lines into Data1[1], brings the grid to that row and ends in
 * ButtonsStateRefresh, which also rereads the totals. RepositionSuspended holds this chain back
 * while code moves through the documents; the same code then runs it once by hand. Several
 * commands are looked up by name among the cash book entries and stay disabled where no entry is
 * registered.
 */
#include "accounting/frmO_Tameio.h"

#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "payments/payments.h"
#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// Pairs with kDocumentCaptions by position, twelve of each. These are only the columns shown: ID
// and ONCREDIT are read from the same rows by the code below without being displayed.
const QStringList kDocumentFields{QStringLiteral("AR_APOD"),   QStringLiteral("SCRIPT"),   QStringLiteral("DATE"),
                                  QStringLiteral("TIME"),      QStringLiteral("NAME"),     QStringLiteral("AMMOUNT"),
                                  QStringLiteral("C_AMMOUNT"), QStringLiteral("CREDITCARD"), QStringLiteral("Comments"),
                                  QStringLiteral("USER_NAME"), QStringLiteral("myDataMarkNumber"),
                                  QStringLiteral("MDToBeSent")};
const QStringList kDocumentCaptions{QStringLiteral("Αρ. απόδ."), QStringLiteral("Χειρ"),     QStringLiteral("Ημερ/νία"),
                                    QStringLiteral("Ώρα"),       QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Χρέωση"),
                                    QStringLiteral("Οφειλή"),    QStringLiteral("Αρ. Π.Κ."),   QStringLiteral("Σχόλια"),
                                    QStringLiteral("Χειριστής"), QStringLiteral("myDataMark"), QStringLiteral("MD")};
const QStringList kLineFields{QStringLiteral("AMMOUNT"), QStringLiteral("COMMENT"), QStringLiteral("AITIA")};
const QStringList kLineCaptions{QStringLiteral("Ποσόν"), QStringLiteral("Παρατηρήσεις"), QStringLiteral("Αιτιολογία")};

// The symbols of the markers, drawn (the original symbol font is not on every computer).
QPixmap markerPicture(const QString &symbol, const QColor &color)
{
    QPixmap p(22, 22);
    // A new pixmap has undefined content, so it is cleared before drawing; the transparent ground
    // lets the strip show through around the symbol.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color, 2));
    // Only "1" and "2" are told apart; any other symbol gets the printer. The constructor asks for
    // "1" once, and ButtonsStateRefresh asks for "2" or "7" by document.
    if (symbol == QLatin1String("1")) {  // on credit: a red disc with an open centre
        g.setBrush(color);
        g.drawEllipse(3, 3, 16, 16);
        g.setBrush(Qt::white);
        g.drawEllipse(8, 8, 6, 6);
    } else if (symbol == QLatin1String("2")) {  // handwritten: a pen
        g.drawLine(4, 18, 17, 5);
        g.drawLine(4, 18, 8, 17);
        g.drawLine(3, 20, 19, 20);
    } else {  // printed: a printer
        g.drawRect(4, 9, 14, 7);
        g.drawRect(7, 4, 8, 5);
        g.drawRect(7, 14, 8, 5);
    }
    return p;
}

QPixmap buttonPicture(QWidget *w, QStyle::StandardPixmap icon)
{
    return w->style()->standardIcon(icon).pixmap(24);
}

// A missing value counts as no, so an unset field or setting leaves its marker or menu item off.
bool on(const Variant &v)
{
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

}  // namespace

frmO_Tameio::frmO_Tameio(QWidget *parent) : QWidget(parent)
{
    FormBuilder b(this, "frmO_Tameio", QStringLiteral("Ταμείο"), 11000, 7200);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the bar inside this widget on platforms that would move it to the system's menu bar;
    // Form_Resize places it and starts the layout below it.
    menuBar->setNativeMenuBar(false);
    // The owner is auto because both the menu bar and the menus come through here. The object name
    // is more than a label: menuRun receives it and picks the command by it.
    const auto action = [](auto *owner, const char *name, const char *caption) {
        QAction *a = owner->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuClose = action(menuBar, "mnuClose", "[<]");
    mnuPrintout = menuBar->addMenu(QStringLiteral("Εκτυπώσεις"));
    mnuPrintout->setObjectName(QStringLiteral("mnuPrintout"));
    mnuToAccReport = action(mnuPrintout, "mnuToAccReport", "Κατάλογοι εσόδων-εξόδων");
    mnuTofrmO_ApodReprint = action(mnuPrintout, "mnuTofrmO_ApodReprint", "Επανεκτύπωση απόδειξης");
    mnuPOL1195 = action(mnuPrintout, "mnuPOL1195", "ΠΟΛ 1195");
    mnuGenesis = menuBar->addMenu(QStringLiteral("Συνεργασία με λογιστικό"));
    mnuGenesis->setObjectName(QStringLiteral("mnuGenesis"));
    mnuMoneyOrders = action(mnuGenesis, "mnuMoneyOrders", "Χρηματικοί κατάλογοι");
    mnuGenesis->addSeparator();
    mnuPaymentsInput = action(mnuGenesis, "mnuPaymentsInput", "Εισαγωγή Εισπράξεων");
    mnuRefundsInput = action(mnuGenesis, "mnuRefundsInput", "Εισαγωγή Διαχραφών");
    mnuGenesis->addSeparator();
    mnuDebtorBalances = action(mnuGenesis, "mnuDebtorBalances", "Υπόλοιπα Χρεωστών");

    // Controls are made in the tab order; the labels take no focus.
    picTop = b.add<QFrame>("picTop", QString(), {120, 360, 10470, 420});
    // The order of the two appends fixes the indexes used throughout: 0 is the documents and 1 is
    // the lines.
    DBGrid1.append(b.add<QTableView>("DBGrid1", 0, QString(), {120, 840, 10470, 2700}));
    lblLines = b.add<QLabel>("lblLines", QStringLiteral("Ανάλυση απόδειξης"), {120, 3600, 10470, 255});
    DBGrid1.append(b.add<QTableView>("DBGrid1", 1, QString(), {120, 3860, 10470, 1300}));
    picBottom = b.add<QFrame>("picBottom", QString(), {120, 5280, 10470, 1500});
    cmdDelete = b.add<QPushButton>("cmdDelete", QString(), {60, 60, 600, 600}, picBottom);
    cmdTameioClose = b.add<QPushButton>("cmdTameioClose", QString(), {720, 60, 600, 600}, picBottom);
    cmdCredit = b.add<QPushButton>("cmdCredit", QString(), {1380, 60, 600, 600}, picBottom);
    cmdDelete->setIcon(buttonPicture(this, QStyle::SP_DialogDiscardButton));
    cmdDelete->setToolTip(QStringLiteral("Ακύρωση παραστατικού"));
    cmdTameioClose->setIcon(buttonPicture(this, QStyle::SP_DialogApplyButton));
    cmdTameioClose->setToolTip(QStringLiteral("Κλείσιμο ταμείου"));
    cmdCredit->setIcon(buttonPicture(this, QStyle::SP_DialogYesButton));
    cmdCredit->setToolTip(QStringLiteral("Εξόφληση παραστατικού επί πιστώσει"));
    fraKind = b.add<QGroupBox>("fraKind", QString(), {2100, 0, 1500, 900}, picBottom);
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Έσοδα"), {100, 150, 1300, 285}, fraKind),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("Έξοδα"), {100, 500, 1300, 285}, fraKind)};
    Option1[0]->setProperty("Tag", CashKindCondition(CashKind::Income).text());
    Option1[1]->setProperty("Tag", CashKindCondition(CashKind::Expense).text());
    txtSearch = b.add<QLineEdit>("txtSearch", QString(), {3800, 120, 2400, 315}, picBottom);
    ImgSearch = b.add<QLabel>("ImgSearch", QString(), {6260, 90, 400, 400}, picBottom);
    ImgSearch->setPixmap(buttonPicture(this, QStyle::SP_FileDialogContentsView));
    ImgSearch->setToolTip(QStringLiteral("Ψάχνει μέ αρ. αποδ., ημερομηνία ή όνομα"));
    lblSearch = b.add<QLabel>("lblSearch", QStringLiteral("Εντοπίστε παρακάτω αποδείξεις με αριθμό, ημερομηνία ή όνομα"),
                              {3800, 500, 3400, 600}, picBottom);
    lblSearch->setWordWrap(true);

    // The totals, with their fixed signs and the rule under the expense line.
    const QRect totals[] = {{8400, 60, 1900, 285}, {8400, 380, 1900, 285}, {8400, 740, 1900, 285},
                            {8200, 380, 200, 285}, {8200, 740, 200, 285}};
    // The first three texts only hold the place until TotalsRefresh writes the amounts. The last
    // two are the signs that stay, "-" beside the expense at 380 and "=" beside the result at 740.
    const char *totalTexts[] = {"έσοδα", "έξοδα", "σύνολο", "-", "="};
    for (int i = 0; i < 5; ++i) {
        QLabel *l = b.add<QLabel>("Label1", i, QString::fromUtf8(totalTexts[i]), totals[i], picBottom);
        if (i < 3)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1.append(l);
    }
    linRule = b.add<QFrame>("linRule", QString(), {8200, 690, 2100, 30}, picBottom);
    linRule->setFrameShape(QFrame::HLine);
    // The markers in the top strip.
    for (int i = 5; i < 8; ++i)
        Label1.append(b.add<QLabel>("Label1", i, QString(), {120 + (i - 5) * 480, 30, 420, 360}, picTop));
    // Labels 5, 6 and 7 stand in the strip at 120, 600 and 1080. Labels 5 and 7 keep what they get
    // here and are merely shown or hidden, while 6 is redrawn for the current document.
    Label1[5]->setPixmap(markerPicture(QStringLiteral("1"), Qt::red));
    Label1[5]->setToolTip(QStringLiteral("Επί πιστώσει"));
    Label1[7]->setText(QStringLiteral("*"));
    Label1[7]->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16pt;"));
    Label1[7]->setToolTip(QStringLiteral("Εκκρεμεί αποστολή στο MyData"));
    Label1[7]->setCursor(Qt::PointingHandCursor);
    Label1[5]->hide();
    Label1[7]->hide();

    // The lists.
    for (int i = 0; i < 2; ++i) {
        // Both sources carry the same object name; their place in Data1 tells them apart and
        // matches the index of their grid.
        auto *source = new DataSource(this);
        source->setObjectName(QStringLiteral("Data1"));
        source->setProperty("Caption", i == 0 ? QStringLiteral("Αποδείξεις") : QStringLiteral("Λεπτομέρειες"));
        Data1.append(source);
        // Must come before selectionModel() is used below, since setModel gives the view a new
        // selection model.
        DBGrid1[i]->setModel(new DataTableModel(source, DBGrid1[i]));
        DBGrid1[i]->verticalHeader()->hide();
        DBGrid1[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    DBGrid1[0]->setItemDelegate(DocumentGridCellsCreate(Data1[0],
                                                        {{QStringLiteral("AMMOUNT"), CellFormat::Amount},
                                                         {QStringLiteral("C_AMMOUNT"), CellFormat::Amount},
                                                         {QStringLiteral("SCRIPT"), CellFormat::YesNo},
                                                         {QStringLiteral("DATE"), CellFormat::Date},
                                                         {QStringLiteral("TIME"), CellFormat::Time},
                                                         {QStringLiteral("MDTOBESENT"), CellFormat::NaiOxi}},
                                                        DBGrid1[0]));
    DBGrid1[0]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1[0]->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1[1]->setItemDelegate(DocumentGridCellsCreate(
        Data1[1], {{QStringLiteral("AMMOUNT"), CellFormat::Amount}}, DBGrid1[1],
        [this](int row, const QString &field, const QString &text) {
            bool stored = false;
            runHandler(this, "DBGrid1_AfterColEdit", [&] {
                linesCommit(row, field, text);
                stored = true;
            });
            return stored;
        },
        [this](const QString &field) {
            // Only COMMENT and AITIA can be opened for editing; the amount answers false. The
            // locks are read from the grid's properties at each call, so what Form_Activate set
            // last applies without making a new delegate.
            const QString f = field.toUpper();
            return (f == QLatin1String("COMMENT") && !DBGrid1[1]->property("commentLocked").toBool()) ||
                   (f == QLatin1String("AITIA") && !DBGrid1[1]->property("reasonLocked").toBool());
        }));

    // Handlers.
    connectHandler(mnuClose, &QAction::triggered, this, "mnuClose_Click", [this] { close(); });
    // The handler names stay for the form's life: literals, not texts made here.
    const std::pair<QAction *, const char *> menuHandlers[] = {
        {mnuToAccReport, "mnuToAccReport_Click"},       {mnuTofrmO_ApodReprint, "mnuTofrmO_ApodReprint_Click"},
        {mnuPOL1195, "mnuPOL1195_Click"},               {mnuMoneyOrders, "mnuMoneyOrders_Click"},
        {mnuPaymentsInput, "mnuPaymentsInput_Click"},   {mnuRefundsInput, "mnuRefundsInput_Click"},
        {mnuDebtorBalances, "mnuDebtorBalances_Click"}};
    for (const auto &[a, handler] : menuHandlers) {
        // The table of handlers is local to the constructor, so the lambda takes its own copy of
        // the name for use at click time.
        const QString name = a->objectName();
        connectHandler(a, &QAction::triggered, this, handler, [this, name] { menuRun(name); });
    }
    // clicked comes from the operator and not from setChecked, so choosing a button in code does
    // not load a list.
    for (int i = 0; i < 2; ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    // Only the documents drive a reposition; moving among the lines loads nothing.
    connect(Data1[0], &DataSource::repositioned, this, [this] {
        runHandler(this, "Data1_Reposition", [this] { Data1_Reposition(0); });
    });
    connect(DBGrid1[0]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Stops the echo: when Data1_Reposition selects the row the source is already on,
                // the two agree and no second move follows.
                if (current.isValid() && current.row() != Data1[0]->currentRow())
                    Data1[0]->setCurrentRow(current.row());
            });
    onKeyPress(txtSearch, [this](int &KeyAscii) {
        if (KeyAscii == key::Return) {
            KeyAscii = 0;
            Search();
        }
    });
    onMouseUp(ImgSearch, [this](int button, int, QPointF) {
        if (button == 1)
            runHandler(this, "ImgSearch_Click", [this] { Search(); });
    });
    // All eight labels are wired alike, and Label1_Click acts on index 7 alone.
    for (int i = 0; i < Label1.size(); ++i)
        onMouseUp(Label1[i], [this, i](int button, int, QPointF) {
            if (button == 1)
                runHandler(this, "Label1_Click", [this, i] { Label1_Click(i); });
        });
    connectHandler(cmdTameioClose, &QPushButton::clicked, this, "cmdTameioClose_Click", [this] { cmdTameioClose_Click(); });
    connectHandler(cmdDelete, &QPushButton::clicked, this, "cmdDelete_Click", [this] { cmdDelete_Click(); });
    connectHandler(cmdCredit, &QPushButton::clicked, this, "cmdCredit_Click", [this] { cmdCredit_Click(); });
}

// The symbol is kept as a property beside the picture because a drawn pixmap cannot be read back
// as text. It is empty when there is no current document.
QString frmO_Tameio::marker6() const
{
    return Label1[6]->property("symbol").toString();
}

void frmO_Tameio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (loaded_)
        return;
    // Everything below runs for the first show only, so the activation signal is connected once
    // and later shows do not load again. Form_Load goes first because Form_Activate already
    // queries the bound source.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    // Later activations: the child window becomes the active one of the main window again.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea())
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
            // The area signals every change of its active window, including none being active, so
            // only this window's own turn counts.
            if (active == sub)
                runHandler(this, "Form_Activate", [this] { Form_Activate(); });
        });
}

void frmO_Tameio::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler(this, "Form_Resize", [this] { Form_Resize(); });
}

void frmO_Tameio::Form_Load()
{
    // Binds the sources to the branch database but loads no documents; Form_Activate does that, at
    // the first show and at each return to the window.
    FormDataControlsBind(this, State().BranchDBPath, true);
    menusEnable();
}

// Runs once, from Form_Load, so entries must be registered before the window is first shown. The
// three money order items need both the setting and their entry: with the setting on and no
// "frmO_Refund" entry, mnuRefundsInput stays disabled. The reprint item is not set here because it
// does not depend on an entry.
void frmO_Tameio::menusEnable()
{
    const auto connected = [](const char *name) { return bool(CashBookEntryGet(QString::fromLatin1(name))); };
    const Variant mo = SettingGet(QStringLiteral("MOEnableMenu"));
    const bool moneyOrders = on(mo);
    mnuMoneyOrders->setEnabled(moneyOrders && connected("frmMoneyOrders"));
    mnuPaymentsInput->setEnabled(moneyOrders && connected("frmO_PaymentsInsert"));
    mnuRefundsInput->setEnabled(moneyOrders && connected("frmO_Refund"));
    mnuToAccReport->setEnabled(connected("frmO_AccReport"));
    mnuPOL1195->setEnabled(connected("frmO_POL1195"));
    mnuDebtorBalances->setEnabled(connected("mnuDebtorBalances"));
}

// Brings the window to a known state on each activation: income is chosen, the list is read again
// and the last document becomes current. An operator who was looking at expenses therefore comes
// back to income.
void frmO_Tameio::Form_Activate()
{
    {
        const QSignalBlocker quiet(Option1[0]);
        Option1[0]->setChecked(true);
    }
    setWindowTitle(QStringLiteral("Ταμείο - έσοδα"));
    // The refresh and the move to the last row could each load lines and totals. They are held
    // back and done once below; the flag must be down before that call, or Data1_Reposition would
    // return at once.
    RepositionSuspended = true;
    documentsLoad(CashKindCondition(CashKind::Income));
    if (Data1[0]->rowCount() > 0)
        Data1[0]->moveLast();
    RepositionSuspended = false;
    Data1_Reposition(0);
    // The editing rights are asked again on each activation. If either field may be edited, the
    // grid takes cell selection and editing, and the delegate still refuses the field that is
    // locked.
    const bool commentLocked = !CashLineFieldEditable(QStringLiteral("COMMENT"));
    const bool reasonLocked = !CashLineFieldEditable(QStringLiteral("AITIA"));
    DBGrid1[1]->setProperty("commentLocked", commentLocked);
    DBGrid1[1]->setProperty("reasonLocked", reasonLocked);
    if (commentLocked && reasonLocked) {
        // No cell marker: nothing there to edit.
        DBGrid1[1]->setSelectionMode(QAbstractItemView::NoSelection);
        DBGrid1[1]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        DBGrid1[1]->setSelectionMode(QAbstractItemView::SingleSelection);
        DBGrid1[1]->setSelectionBehavior(QAbstractItemView::SelectItems);
        DBGrid1[1]->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    }
    mnuPrintout->setEnabled(true);
    MousePointerSet(kPointerDefault);
}

// The common way to fill the document grid, for the current school and the given condition. SQL
// and parameters come from one BoundSql and must be set together before the refresh, and the
// columns are laid out after it.
void frmO_Tameio::documentsLoad(const SqlFragment &condition)
{
    const BoundSql q = CashDocumentsQuery(condition, State().CurrentSchoolID);
    Data1[0]->setRecordSource(q.sql);
    Data1[0]->setParameters(q.params);
    Data1[0]->refresh();
    GridColumnsShow(DBGrid1[0], Data1[0], kDocumentFields, kDocumentCaptions);
}

// Reads the list again on the side the operator is viewing, unlike Form_Activate, which goes back
// to income.
void frmO_Tameio::documentsReload()
{
    documentsLoad(CashKindCondition(Option1[1]->isChecked() ? CashKind::Expense : CashKind::Income));
}

void frmO_Tameio::Option1_Click(int index)
{
    const PointerScope hourglass;
    setWindowTitle(Option1[0]->isChecked() ? QStringLiteral("Ταμείο - έσοδα") : QStringLiteral("Ταμείο - έξοδα"));
    documentsLoad(CashKindCondition(index == 0 ? CashKind::Income : CashKind::Expense));
    // Called here as well so that a list without documents also switches off the buttons and hides
    // the search.
    ButtonsStateRefresh();
}

void frmO_Tameio::Data1_Reposition(int index)
{
    if (index != 0 || RepositionSuspended)
        return;
    const int row = Data1[0]->currentRow();
    // With no current document the query still runs, with kCashNoDocument as the id. The lines
    // grid is thus loaded afresh instead of keeping the lines of the document shown before.
    const BoundSql q = CashLinesQuery(Data1[0]->rowCount() > 0 && row >= 0
                                          ? Data1[0]->value(row, QStringLiteral("ID")).toInt()
                                          : kCashNoDocument);
    Data1[1]->setRecordSource(q.sql);
    Data1[1]->setParameters(q.params);
    Data1[1]->refresh();
    GridColumnsShow(DBGrid1[1], Data1[1], kLineFields, kLineCaptions);
    // Brings the grid along when the move came from the source, as after a search. The row test
    // skips this when the operator's own click in the grid caused the move.
    if (row >= 0 && DBGrid1[0]->currentIndex().row() != row) {
        DBGrid1[0]->selectRow(row);
        DBGrid1[0]->scrollTo(DBGrid1[0]->model()->index(row, 0));
    }
    ButtonsStateRefresh();
}

// Gives an empty Variant when there is no current document, which on() reads as no and menuRun
// turns into an empty number.
Variant frmO_Tameio::currentDocumentField(const QString &field) const
{
    const int row = Data1[0]->currentRow();
    if (Data1[0]->rowCount() == 0 || row < 0)
        return Variant();
    return Data1[0]->value(row, field);
}

// First puts everything that depends on the current document in its off state, then switches on
// what applies to it. Nothing of the previous document can stay behind when the list is empty or
// the new document differs.
void frmO_Tameio::ButtonsStateRefresh()
{
    const bool any = Data1[0]->rowCount() > 0;
    cmdDelete->setEnabled(any && CashBookEntryGet(QStringLiteral("cmdDelete")));
    cmdTameioClose->setEnabled(any);
    txtSearch->setVisible(any);
    ImgSearch->setVisible(any);
    lblSearch->setVisible(any);
    cmdCredit->setEnabled(false);
    Label1[5]->hide();
    Label1[6]->setProperty("symbol", QString());
    Label1[6]->clear();
    Label1[6]->setToolTip(QString());
    // Depends on what is waiting to be sent and not on the current document, so the mark can show
    // even over an empty list.
    Label1[7]->setVisible(CashMyDataPending());
    if (any) {
        const bool onCredit = on(currentDocumentField(QStringLiteral("ONCREDIT")));
        // Needs both conditions: the current document is on credit and a settling command is
        // registered.
        cmdCredit->setEnabled(onCredit && CashBookEntryGet(QStringLiteral("cmdCredit")));
        Label1[5]->setVisible(onCredit);
        const bool script = on(currentDocumentField(QStringLiteral("SCRIPT")));
        const QString symbol = script ? QStringLiteral("2") : QStringLiteral("7");
        Label1[6]->setProperty("symbol", symbol);
        Label1[6]->setPixmap(markerPicture(symbol, palette().color(QPalette::WindowText)));
        Label1[6]->setToolTip(script ? QStringLiteral("Χειρόγραφο") : QStringLiteral("Εκτυπωμένο"));
    }
    TotalsRefresh();
}

void frmO_Tameio::TotalsRefresh()
{
    // The totals are read again for the whole current school, whichever list is on view. The scope
    // keeps the hourglass up until all three labels are written.
    const PointerScope hourglass;
    const CashTotals t = CashTotalsRead(State().CurrentSchoolID);
    Label1[0]->setText(AmountFormatText(t.income));
    Label1[1]->setText(AmountFormatText(t.expense));
    Label1[2]->setText(AmountFormatText(t.balance()));
}

void frmO_Tameio::Search()
{
    const QString text = txtSearch->text().trimmed();
    txtSearch->setText(text);
    const int count = Data1[0]->rowCount();
    if (text.isEmpty() || count == 0)
        return;
    // Keeps the chain quiet while rows are fetched and the current row moves. The call at the end
    // then loads the lines once, whether or not anything was found.
    RepositionSuspended = true;
    // Must come before the row count is taken again for the search, so that documents not fetched
    // so far are also looked through.
    Data1[0]->fetchAll();
    // search_ is a member and so outlives the call. Together with the current row it gives
    // CashSearchNext what it needs to go on from an earlier search.
    const int found = CashSearchNext(search_, text, Data1[0]->currentRow(), Data1[0]->rowCount(),
                                     [this](int row, const QString &field) { return Data1[0]->value(row, field); });
    if (found >= 0) {
        Data1[0]->setCurrentRow(found);
        // The field's ground reports the result without a message: white when found, grey when
        // not. In the second case the current document stays where it was.
        setControlColors(txtSearch, QColor(0xFF, 0xFF, 0xFF), windowTextColor());
    } else {
        setControlColors(txtSearch, QColor(0xE0, 0xE0, 0xE0), windowTextColor());
    }
    RepositionSuspended = false;
    Data1_Reposition(0);
}

void frmO_Tameio::Label1_Click(int index)
{
    if (index != 7)
        return;
    if (messageBox(GetMessage(299), Buttons::RetryCancel, Icon::Information, GetMessage(300)) != Answer::Retry)
        return;
    // Every waiting document, even where the documents are sent by hand.
    MyDataInvoiceSend(99, 0, true);
    // Sending can change what the documents show, so the list is read again first.
    // ButtonsStateRefresh then asks anew whether anything is still waiting and hides the mark if
    // not.
    documentsReload();
    ButtonsStateRefresh();
}

void frmO_Tameio::cmdTameioClose_Click()
{
    // The right is checked before the question, so an operator without it is never asked to
    // confirm.
    if (!OperationAllowed(102, true))
        return;
    if (messageBox(GetMessage(43), Buttons::YesNo, Icon::Question, GetMessage(42), 2) == Answer::No)
        return;
    bool closed = false;
    {
        const PointerScope hourglass;
        closed = CashClose(State().CurrentSchoolID, kCashCloseWaitMs);
        // Reads the list again whether or not the closing succeeded, so the grid shows what the
        // database now holds. The block ends the hourglass before the failure message.
        documentsReload();
    }
    if (!closed)
        messageBox(GetMessage(44), Buttons::Ok);
    UserActionLog(QStringLiteral("Tameio Κλείσιμο"), QStringLiteral("No Query"), false);
}

void frmO_Tameio::cmdDelete_Click()
{
    // The entry is looked up again at the click and gets this window as its argument. Without an
    // entry nothing happens.
    if (const CashBookEntry entry = CashBookEntryGet(QStringLiteral("cmdDelete")))
        entry(*this);
}

void frmO_Tameio::cmdCredit_Click()
{
    if (const CashBookEntry entry = CashBookEntryGet(QStringLiteral("cmdCredit")))
        entry(*this);
}

// Turns a menu item's object name into a command: find the row, check the right if there is one,
// look up the entry, run it. For example mnuMoneyOrders asks for right 139 and then runs
// "frmMoneyOrders" without the hourglass, while mnuPOL1195 has 0 and runs with no check. A name
// that is not in the table does nothing.
void frmO_Tameio::menuRun(const QString &item)
{
    struct Item {
        const char *menu;
        long operation;  // 0: no rights check
        const char *entry;
        bool hourglass;
    };
    static const Item items[] = {{"mnuToAccReport", 103, "frmO_AccReport", true},
                                 {"mnuPOL1195", 0, "frmO_POL1195", false},
                                 {"mnuMoneyOrders", 139, "frmMoneyOrders", false},
                                 {"mnuPaymentsInput", 140, "frmO_PaymentsInsert", false},
                                 {"mnuRefundsInput", 141, "frmO_Refund", false},
                                 {"mnuDebtorBalances", 0, "mnuDebtorBalances", false}};
    // Handled before the table because it calls its window directly and passes on the current
    // document's number. With no document or no number it passes an empty text.
    if (item == QLatin1String("mnuTofrmO_ApodReprint")) {
        if (!OperationAllowed(104, true))
            return;
        const Variant number = currentDocumentField(QStringLiteral("AR_APOD"));
        ApodReprintShow(this, number.isNull() || number.isEmpty() ? QString() : number.toString());
        return;
    }
    for (const Item &i : items) {
        if (item != QLatin1String(i.menu))
            continue;
        if (i.operation && !OperationAllowed(i.operation, true))
            return;
        const CashBookEntry entry = CashBookEntryGet(QString::fromLatin1(i.entry));
        if (!entry)
            return;
        // Set only after the right and the entry have been checked, so the early returns above
        // leave the pointer alone.
        if (i.hourglass)
            MousePointerSet(kPointerHourglass);
        entry(*this);
        if (i.hourglass)
            MousePointerSet(kPointerDefault);
        return;
    }
}

// Saves one edited cell, finding the line by its O_TAMEIO_ID and not by its place in the grid. If
// nothing was saved the grid is left as it is. After a save the lines are read again, and the row
// is set once more so that the operator stays on the same line.
void frmO_Tameio::linesCommit(int row, const QString &field, const QString &text)
{
    const qint64 lineId = Data1[1]->value(row, QStringLiteral("O_TAMEIO_ID")).toInt();
    if (!CashLineTextSave(lineId, field, text))
        return;
    Data1[1]->refresh();
    Data1[1]->setCurrentRow(row);
}

void frmO_Tameio::Form_Resize()
{
    // The menu bar is placed before the size test, so it spans the window's width even when the
    // window is too small for the rest to be laid out.
    const int menu = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menu);
    const int w = pixelsToTwipsX(width(), this);
    const int h = pixelsToTwipsY(height() - menu, this);
    // 10710 is the strip's design width of 10470 plus a margin of 120 on each side. Below either
    // limit the controls keep their last places instead of being squeezed.
    if (w < 10710 || h < 5070)
        return;
    const int margin = 120;
    const auto place = [&](QWidget *c, int top, int height) {
        c->setGeometry(twipsToPixelsX(margin, this), menu + twipsToPixelsY(top, this),
                       twipsToPixelsX(w - 2 * margin, this), twipsToPixelsY(height, this));
    };
    const int topStrip = pixelsToTwipsY(picTop->height(), this);
    const int bottom = pixelsToTwipsY(picBottom->height(), this);
    const int lines = pixelsToTwipsY(DBGrid1[1]->height(), this);
    const int caption = pixelsToTwipsY(lblLines->height(), this);
    // Stacks upward from the bottom edge, and the document grid takes what is left. With the
    // design heights and h = 7200, the bottom panel starts at 7200 - 1500 - 120 = 5580, the lines
    // at 4280 and their caption at 4025. Below the top strip of 420 that leaves the documents
    // 3605.
    const int bottomTop = h - bottom - margin;
    place(picTop, 0, topStrip);
    place(picBottom, bottomTop, bottom);
    place(DBGrid1[1], bottomTop - lines, lines);
    place(lblLines, bottomTop - lines - caption, caption);
    place(DBGrid1[0], topStrip, std::max(0, bottomTop - lines - caption - topStrip));
}

QWidget *CashBookCreate(QWidget *parent)
{
    // Returned as a plain QWidget, so callers need not know the class; a given parent owns and
    // deletes it.
    return new frmO_Tameio(parent);
}

}  // namespace varto
