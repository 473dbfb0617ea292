/*
 * Shows one student at a time as a card and lets the operator move through the list, search it,
 * and start the student's commands from popup menus. The cursor is position_ in masterList_;
 * showCurrentRow passes that student's ID to the one-row source Dt_M_Master, whose refresh leads
 * through Dt_M_Master_Reposition to PrepareStudentCard and MainStudRefresh. There the list sources
 * are read again, the CardGrid copies are laid out and CheckMenus sets the commands.
 * RepositionActive must be true for a move to redraw the card. The constructor only builds and
 * connects; Form_Load, on the first show, binds the database and picks the starting student.
 */
#include "students/StudentsForm.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/person_folders.h"
#include "core/saved_queries.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/frmX_PickList.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "payments/payments.h"
#include "settings/settings.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/main_commands.h"
#include "platform/ui/twips.h"
#include "core/message_tip.h"
#include "lib/recordset_export.h"
#include "students/card_commands.h"
#include "students/card_grids.h"
#include "students/card_menus.h"
#include "students/presence_menus.h"
#include "students/presences.h"
#include "students/statement_prints.h"
#include "students/frmS_DocumentsAdd.h"
#include "students/frmStudentCardPrint.h"
#include "students/student_card.h"
#include "students/students.h"
#include "students/student_deletes.h"
#include "students/schedule_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QCloseEvent>
#include <memory>
#include <QDir>
#include <QStyle>
#include <QCursor>
#include <QItemSelectionModel>

namespace varto {

using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// The red diagonal drawn over the photo box of a student who is not enrolled.
class DiagonalLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws from corner to corner of the widget's own size, so the line fits the photo only while
    // its geometry is kept equal to the photo box. Code that moves or resizes StudentPhoto has to
    // set Line_Diagr's geometry as well.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        // Pixels count from 0, so the far corner is one less than the size: a box 110 wide ends at
        // x = 109.
        p.drawLine(QPoint(0, 0), QPoint(width() - 1, height() - 1));
    }
};

// Colours given as the system stores them (&HBBGGRR).
QColor systemColour(unsigned value)
{
    // Red sits in the lowest byte and blue in the third, the reverse of an RGB hex number. 0xC0
    // gives (192, 0, 0), a dark red; 0x80FF gives (255, 128, 0), orange; 0xC00000 gives (0, 0,
    // 192), blue. Bits above the third byte are dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Sets both text roles, because labels draw with WindowText and entry boxes with Text. The palette
// is changed on a copy, so the widget's other colours stay.
void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// Counterpart of setTextColour for the background: Window serves labels and Base serves entry
// boxes. Without autoFillBackground a label would keep showing its parent behind the text.
void setBackColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Returns a small rounded label used as a coloured mark. It has no geometry yet, so the caller
// places it; the parent owns it. The colour reaches the style sheet as #rrggbb, for example 0x80FF
// as #ff8000.
QLabel *markShape(QWidget *parent, const char *name, unsigned colour)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 4px;").arg(systemColour(colour).name()));
    return l;
}

// Common set-up of the card's tables: read-only, one whole row at a time, no row numbers. The four
// card grids have their selection switched off again in the constructor; DBGrid1 and
// DBGridDocuments keep the one set here.
QTableView *gridOn(QWidget *page, const char *name)
{
    auto *g = new QTableView(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    return g;
}

// Designed places, in twips within the form's client area below its menu bar.
constexpr int kTabTop = 2028;
constexpr int kGridTop = 60;  // within a tab's page
constexpr int kTabBarTwips = 360;  // the tabs' own row above the pages
constexpr int kFormWidth = 11000, kFormHeight = 7400;  // with the menu bar
constexpr int kCommentsLeft = 4750;
constexpr int kNameLeft = 1900;
constexpr int kFolderWidth = 375;
constexpr int kExtendedListWidth = 4000;
constexpr unsigned kWindowColour = 0x80000005;  // the scheme's window background

// Sets the statement together with its parameters, since the placeholders of one belong to the
// values of the other. It reads nothing: the caller has to refresh the source afterwards, as
// GetHours does itself and PrepareStudentCard does through MainStudRefresh.
void setSource(DataSource *source, const BoundSql &q)
{
    source->setRecordSource(q.sql);
    source->setParameters(q.params);
}

// Null and empty values both become an empty string, so callers can test a field with isEmpty()
// alone.
QString stringOf(const platform::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

// Builds in a fixed order: the widgets, the menus, the data sources with their grids, the
// handlers, and last the shift of the widgets below the menu bar. Later steps look up what earlier
// ones made. No source is refreshed here; the first reading is left to Form_Load.
StudentsForm::StudentsForm(QWidget *parent) : QWidget(parent)
{
    FormBuilder b(this, "StudentsForm", QStringLiteral("Καρτέλες Σπουδαστών"), kFormWidth, kFormHeight);
    // The form is deleted after it has been closed. Qt does this later from the event loop, not
    // inside close(), which mnuClose_Click depends on.
    setAttribute(Qt::WA_DeleteOnClose);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // The bar must stay inside the window on platforms with a global menu bar too, because its
    // height is the offset used for the placing of the other widgets.
    menuBar->setNativeMenuBar(false);
    mnuClose = menuBar->addAction(QStringLiteral("[<]"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));

    // The card.
    StudentPhoto = b.add<QLabel>("StudentPhoto", QString(), {120, 60, 1644, 1572});
    // A picture larger than the box therefore loses its right and bottom parts, not its upper left
    // corner.
    StudentPhoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StudentPhoto->setFrameShape(QFrame::Box);
    // A child of the photo box: its position is relative to the photo, and it disappears along
    // with it whenever StudentPhoto is hidden during a move.
    StudImgSex = b.add<QLabel>("StudImgSex", QString(), {0, 0, 1644, 1572}, StudentPhoto);
    StudImgSex->setAlignment(Qt::AlignCenter);
    Line_Diagr = new DiagonalLine(this);
    Line_Diagr->setObjectName(QStringLiteral("Line_Diagr"));
    // The line covers the photo box, so without this the releases that open the student menu would
    // end on the line.
    Line_Diagr->setAttribute(Qt::WA_TransparentForMouseEvents);
    Line_Diagr->hide();
    lblStudent = b.add<QLabel>("lblStudent", QString(), {kNameLeft, 60, 6852, 400});
    QFont nameFont(QStringLiteral("Times New Roman"));
    nameFont.setStyleHint(QFont::Serif);
    nameFont.setPointSizeF(13.5);
    nameFont.setBold(true);
    lblStudent->setFont(nameFont);
    lblStudent->setFrameShape(QFrame::Box);
    setTextColour(lblStudent, systemColour(0xC0));
    LblStudentAddress = b.add<QLabel>("LblStudentAddress", QString(), {kNameLeft, 520, 6852, 255});
    LblStudentPhone = b.add<QLabel>("LblStudentPhone", QString(), {kNameLeft, 790, 6852, 255});
    LblStudentPhone->setToolTip(QStringLiteral("Κλικ για τηλεφωνική κλήση"));
    Lbl_BirthInfo = b.add<QLabel>("Lbl_BirthInfo", QString(), {kNameLeft, 1060, 6852, 255});
    Lbl_Proffession = b.add<QLabel>("Lbl_Proffession", QString(), {kNameLeft, 1330, 6852, 255});
    Lbl_AGMNumber = b.add<QLabel>("Lbl_AGMNumber", QString(), {kNameLeft, 1620, 1500, 300});
    Label1 = b.add<QLabel>("Label1", QString(), {3500, 1560, 450, 420});
    QFont markFont(QStringLiteral("Wingdings"));
    markFont.setPointSizeF(19.5);
    // The text bound to MARK1 is drawn in a symbol font, so its characters appear as signs and not
    // as letters.
    Label1->setFont(markFont);
    setTextColour(Label1, systemColour(0x8000));
    Label1->setToolTip(QStringLiteral("Σημείο προεγγραφής"));
    imgFolder = b.add<QLabel>("imgFolder", QString(), {8377, 1560, kFolderWidth, 375});
    imgFolder->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(twipsToPixelsX(kFolderWidth, this)));
    imgSMS = b.add<QLabel>("imgSMS", QString(), {8377, 1140, kFolderWidth, 375});
    imgSMS->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(twipsToPixelsX(kFolderWidth, this)));
    shpConfig = markShape(this, "shpConfig", 0xFF00);
    shpConfig->setGeometry(twipsToPixels({8377, 1950, 120, 120}, this));
    ShpStudentFolderHasDocs = markShape(this, "ShpStudentFolderHasDocs", 0x80FF);
    ShpStudentFolderHasDocs->setGeometry(twipsToPixels({8520, 1950, 120, 120}, this));
    // Both marks start hidden. PrepareStudentCard shows shpConfig when the student's CONFIG field
    // holds text.
    shpConfig->hide();
    ShpStudentFolderHasDocs->hide();

    // The tabs of the grids.
    StudentsMainTab = b.add<QTabWidget>("StudentsMainTab", QString(), {120, kTabTop, kFormWidth - 340, 3252});
    // The order is binding: pages[0] to pages[5] are filled by number below, Form_Load checks the
    // right 65 + i for tab i, and the tab number is what is stored in the user's STUD_SSTab field.
    const QStringList captions{QStringLiteral("Ειδικά μαθ/τα"), QStringLiteral("Γενικά μαθ/τα"), QStringLiteral("Οικονομικά"),
                               QStringLiteral("Ομάδες"), QStringLiteral("Πρόγραμμα"), QStringLiteral("Υποχρεώσεις")};
    QList<QWidget *> pages;
    for (const QString &c : captions) {
        auto *page = new QWidget(StudentsMainTab);
        StudentsMainTab->addTab(page, c);
        pages.append(page);
    }
    // The tables get no place here; Form_Resize gives them their geometry inside the pages.
    Grd_ETHSIA = gridOn(pages[0], "Grd_ETHSIA");
    Grd_YPMAU = gridOn(pages[1], "Grd_YPMAU");
    Grd_Debts = gridOn(pages[2], "Grd_Debts");
    Grd_Groups = gridOn(pages[3], "Grd_Groups");
    DBCombo1 = b.add<QComboBox>("DBCombo1", QString(), {60, 60, 3000, 315}, pages[4]);
    DBCombo1->setProperty("controlType", QStringLiteral("DBCombo"));
    const QStringList tips{QStringLiteral("Τα δύο πρώτα γράμματα της ημέρας (ΔΕ, ΤΡ,...)"),
                           QStringLiteral("Η ώρα έναρξης σε μορφή ωω:λλ"), QStringLiteral("Η ώρα λήξης σε μορφή ωω:λλ")};
    // These arrays run in step with tips. Box 0 takes the two letters of the day, boxes 1 and 2
    // the five characters of a time such as 09:30.
    const int textLefts[3] = {3120, 3680, 4540}, textWidths[3] = {500, 800, 800}, textMax[3] = {2, 5, 5};
    for (int i = 0; i < 3; ++i) {
        auto *t = b.add<QLineEdit>("Text1", i, QString(), {textLefts[i], 60, textWidths[i], 315}, pages[4]);
        t->setMaxLength(textMax[i]);
        t->setToolTip(tips[i]);
        Text1.append(t);
    }
    cmdHmAdd = b.add<QPushButton>("cmdHmAdd", QStringLiteral("Προσθήκη"), {5400, 60, 1100, 315}, pages[4]);
    cmdHmAdd->setToolTip(QStringLiteral("Προσθέτει μία γραμμή με τα στοιχεία που έχετε εισάγει στα κουτάκια δεξιά"));
    cmdHmDel = b.add<QPushButton>("cmdHmDel", QStringLiteral("Διαγραφή"), {6560, 60, 1100, 315}, pages[4]);
    cmdHmDel->setToolTip(QStringLiteral("Σβήνει τη γραμμή με την επιλεγμένη ημέρα"));
    DBGrid1 = gridOn(pages[4], "DBGrid1");
    cmdDocumentAdd = b.add<QPushButton>("cmdDocumentAdd", QStringLiteral("Προσθήκη"), {60, 60, 1500, 315}, pages[5]);
    cmdDocumentDelete = b.add<QPushButton>("cmdDocumentDelete", QStringLiteral("Διαγραφή"), {1620, 60, 1500, 315}, pages[5]);
    DBGridDocuments = gridOn(pages[5], "DBGridDocuments");

    // The navigation area and the comments row.
    Frame1 = b.add<QFrame>("Frame1", QString(), {120, 5400, 4400, 1200});
    Frame1->setFrameShape(QFrame::NoFrame);
    Bt_Prev = b.add<QPushButton>("Bt_Prev", QStringLiteral("◄"), {0, 0, 500, 420}, Frame1);
    Bt_Prev->setToolTip(QStringLiteral("Προηγούμενος"));
    StudSearchTextBox = b.add<QLineEdit>("StudSearchTextBox", QString(), {540, 0, 2640, 420}, Frame1);
    StudSearchTextBox->setMaxLength(30);
    QFont searchFont(QStringLiteral("Arial"));
    searchFont.setPointSizeF(12);
    StudSearchTextBox->setFont(searchFont);
    StudSearchTextBox->setToolTip(
        QStringLiteral("Γράψτε τον ΑΓΜ ή τμήμα του επώνυμου και πατήστε enter για αναζήτηση σπουδαστή"));
    Bt_Next = b.add<QPushButton>("Bt_Next", QStringLiteral("►"), {3220, 0, 500, 420}, Frame1);
    Bt_Next->setToolTip(QStringLiteral("Επόμενος"));
    cmdExtendedStudentSearch = b.add<QPushButton>("cmdExtendedStudentSearch", QStringLiteral("…"), {3760, 0, 500, 420}, Frame1);
    cmdExtendedStudentSearch->setToolTip(QStringLiteral("Ενδελεχής αναζήτηση επί πλήθους πεδίων"));
    // The button's index is also the list choice that setMasterList takes: 0 for everybody, 1 for
    // the active students. As children of one frame the two buttons exclude each other.
    optMasterRec = {b.add<QRadioButton>("optMasterRec", 0, QStringLiteral("Όλοι"), {0, 520, 1000, 300}, Frame1),
                    b.add<QRadioButton>("optMasterRec", 1, QStringLiteral("Ενεργοί"), {1100, 520, 1300, 300}, Frame1)};
    optMasterRec[0]->setChecked(true);
    // The track of the position bar. lblShowPos is created after it and so lies on top; its width
    // shows how far into the list the student stands.
    lblShowPosBack = b.add<QLabel>("lblShowPosBack", QString(), {0, 900, kPositionTrackTwips, 150}, Frame1);
    setBackColour(lblShowPosBack, systemColour(0xFFC0C0));
    lblShowPosBack->setFrameShape(QFrame::Box);
    lblShowPos = b.add<QLabel>("lblShowPos", QString(), {0, 900, 0, 150}, Frame1);
    setBackColour(lblShowPos, systemColour(0xC00000));
    chkWriteComments = b.add<QCheckBox>("chkWriteComments", QString(), {4500, 5400, 240, 400});
    StudRichTextBox = b.add<QTextEdit>("StudRichTextBox", QString(), {kCommentsLeft, 5400, 6000, 1200});
    StudRichTextBox->setReadOnly(true);

    lstSearchExtended = b.add<QListWidget>("lstSearchExtended", QString(), {kFormWidth - kExtendedListWidth, 0, kExtendedListWidth, kFormHeight});
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPointSizeF(8.25);
    lstSearchExtended->setFont(narrow);
    lstSearchExtended->setToolTip(QStringLiteral("Κλικ=Επιλογή, Esc=Απόκρυψη"));
    lstSearchExtended->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer would go on firing by itself, which is why Timer1_Timer stops it before doing
    // anything else.
    Timer1->setSingleShot(false);

    // Has to come before the handlers below, which connect the actions that MenuItem finds by
    // name.
    menusBuild();

    // Data sources: the current student's row, and the card's lists.
    const auto source = [this](const char *name) {
        auto *s = new DataSource(this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    Dt_M_Master = source("Dt_M_Master");
    // Holds one student at a time. showCurrentRow supplies the ID, so moving through the list
    // means a new parameter and a refresh, not a move inside this source.
    Dt_M_Master->setRecordSource(QStringLiteral("SELECT * FROM M_MASTER WHERE ID = ?"));
    Dt_M_ETHSIA = source("Dt_M_ETHSIA");
    Dt_M_YPMAU = source("Dt_M_YPMAU");
    Dt_M_DEBTS = source("Dt_M_DEBTS");
    Dt_GROUPS = source("Dt_GROUPS");
    Dt_M_HMERES = source("Dt_M_HMERES");
    Dt_M_Lessons = source("Dt_M_Lessons");
    dt_M_Documents = source("dt_M_Documents");
    // Of these lists only the enrolments, the schedule and the documents may be written through
    // their source; the others are for display.
    for (DataSource *s : {Dt_M_ETHSIA, Dt_M_YPMAU, Dt_M_DEBTS, Dt_GROUPS, Dt_M_HMERES, Dt_M_Lessons, dt_M_Documents})
        s->setReadOnly(s != Dt_M_ETHSIA && s != Dt_M_HMERES && s != dt_M_Documents);
    // These two tables show their source's rows directly. The four card grids below go through a
    // CardGrid, which keeps a copy that can be marked and laid out.
    const std::pair<QTableView *, DataSource *> lists[] = {{DBGrid1, Dt_M_HMERES}, {DBGridDocuments, dt_M_Documents}};
    for (const auto &[grid, src] : lists) {
        auto *model = new DataTableModel(src, grid);
        grid->setModel(model);
        models_.append(model);
    }
    // The card's grids hold their sources' rows as texts with marks; a refresh of a source fills
    // its grid afresh (and so undoes the marks until the next layout).
    const std::pair<QTableView *, DataSource *> cardGrids[] = {
        {Grd_ETHSIA, Dt_M_ETHSIA}, {Grd_YPMAU, Dt_M_YPMAU}, {Grd_Debts, Dt_M_DEBTS}, {Grd_Groups, Dt_GROUPS}};
    for (const auto &[view, src] : cardGrids) {
        // The view owns its CardGrid. grids_ is the way back from a view to its grid, which the
        // mouse handlers and layouts use through GridOf.
        auto *grid = new CardGrid(view);
        grids_.insert(view, grid);
        view->setModel(grid);
        view->setSelectionMode(QAbstractItemView::NoSelection);  // the row marker shows the choice
        // Writing view = view makes an ordinary variable of the structured binding, which a lambda
        // could not capture by name before C++20. The copy also outlives the loop.
        grid->onLayout = [this, view = view] { gridShow(view); };
        QObject::connect(src, &DataSource::reset, grid, [grid, src = src] { grid->fillFrom(*src); });
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                         [grid](const QModelIndex &current) {
                             // The view's row numbers leave out the heading rows, so view row 0 is
                             // grid row kFixedRows. An invalid index, as after a reset of the
                             // model, is ignored and the grid keeps the row it had.
                             if (current.isValid()) {
                                 grid->setRow(current.row() + CardGrid::kFixedRows);
                                 grid->setCol(current.column());
                             }
                         });
    }
    bindControl(Lbl_AGMNumber, Dt_M_Master, QStringLiteral("AGM"));
    bindControl(Label1, Dt_M_Master, QStringLiteral("MARK1"));

    // Handlers.
    QObject::connect(Dt_M_Master, &DataSource::repositioned, this, [this] {
        // The start of the redraw: a refresh of Dt_M_Master in showCurrentRow ends here.
        runHandler(this, "Dt_M_Master_Reposition", [this] { Dt_M_Master_Reposition(); });
    });
    // The delete button follows the number of schedule rows, so it goes grey when the last row has
    // gone or the next student has none.
    connectHandler(Dt_M_HMERES, &DataSource::reset, this, "Dt_M_HMERES_Reposition",
                   [this] { cmdHmDel->setEnabled(Dt_M_HMERES->rowCount() > 0); });
    connectHandler(Dt_M_Lessons, &DataSource::reset, this, "Dt_M_Lessons_Reposition", [this] {
        // The list is built again each time the student's lessons are read. Each item shows the
        // lesson's name and carries its ETHSIA_ID, so two items with the same name can still be
        // told apart.
        DBCombo1->clear();
        for (int r = 0; r < Dt_M_Lessons->rowCount(); ++r)
            DBCombo1->addItem(stringOf(Dt_M_Lessons->value(r, QStringLiteral("MAUHMA"))),
                              QVariant(qlonglong(Dt_M_Lessons->value(r, QStringLiteral("ETHSIA_ID")).toInt())));
        // Adding items to an empty combo box selects the first one; this undoes it, so that the
        // operator has to choose a lesson.
        DBCombo1->setCurrentIndex(-1);
        DBCombo1->setEditText(QString());
    });
    connectHandler(mnuClose, &QAction::triggered, this, "mnuClose_Click", [this] { mnuClose_Click(); });
    connectHandler(MenuItem(QStringLiteral("mnuStudPayment")), &QAction::triggered, this, "mnuStudPayment_Click",
                   [this] { StudentPaymentCollect(this); });
    connectHandler(MenuItem(QStringLiteral("mnuTitle")), &QAction::triggered, this, "mnuTitle_Click",
                   [this] { mnuTitle_Click(); });
    connectHandler(MenuItem(QStringLiteral("Eggrafh")), &QAction::triggered, this, "Eggrafh_Click",
                   [this] { Eggrafh_Click(); });
    connectHandler(MenuItem(QStringLiteral("EditStudent")), &QAction::triggered, this, "EditStudent_Click",
                   [this] { EditStudent_Click(); });
    connectHandler(MenuItem(QStringLiteral("mnuDoExam")), &QAction::triggered, this, "mnuDoExam_Click",
                   [this] { mnuDoExam_Click(); });
    connectHandler(MenuItem(QStringLiteral("mnuStudDebtEdit")), &QAction::triggered, this, "mnuStudDebtEdit_Click",
                   [this] { mnuStudDebtEdit_Click(); });
    connectHandler(MenuItem(QStringLiteral("mnuStudReport")), &QAction::triggered, this, "mnuStudReport_Click",
                   [this] { WordTemplatesOpen(Dt_M_ETHSIA); });
    connectHandler(MenuItem(QStringLiteral("mnuStudReportFromY")), &QAction::triggered, this,
                   "mnuStudReportFromY_Click", [this] { WordTemplatesOpen(Dt_M_YPMAU); });
    connectHandler(MenuItem(QStringLiteral("mnuStudComments2")), &QAction::triggered, this, "mnuStudComments2_Click",
                   [this] { mnuStudComments2_Click(); });
    PresenceMenusConnect(this);
    StatementCommandsConnect(this);
    CardCommandsConnect(this);
    connectHandler(Bt_Prev, &QPushButton::clicked, this, "Bt_Prev_Click", [this] { Bt_Prev_Click(); });
    connectHandler(Bt_Next, &QPushButton::clicked, this, "Bt_Next_Click", [this] { Bt_Next_Click(); });
    // The signal is clicked, not toggled: setChecked from code does not run the handler, and code
    // that wants a new list has to call optMasterRec_Click itself, as Eggrafh_Click does.
    for (int i = 0; i < 2; ++i)
        connectHandler(optMasterRec[i], &QRadioButton::clicked, this, "optMasterRec_Click", [this, i] { optMasterRec_Click(i); });
    connectHandler(StudSearchTextBox, &QLineEdit::textChanged, this, "StudSearchTextBox_Change",
                   [this] { StudSearchTextBox_Change(); });
    onKeyDown(StudSearchTextBox, [this](int &KeyCode, int Shift) { StudSearchTextBox_KeyDown(KeyCode, Shift); });
    connectHandler(Timer1, &QTimer::timeout, this, "Timer1_Timer", [this] { Timer1_Timer(); });
    connectHandler(cmdExtendedStudentSearch, &QPushButton::clicked, this, "cmdExtendedStudentSearch_Click",
                   [this] { cmdExtendedStudentSearch_Click(); });
    connectHandler(lstSearchExtended, &QListWidget::itemClicked, this, "lstSearchExtended_Click",
                   [this] { lstSearchExtended_Click(); });
    onKeyDown(lstSearchExtended, [this](int &KeyCode, int Shift) { lstSearchExtended_KeyDown(KeyCode, Shift); });
    onLostFocus(lstSearchExtended, [this] { lstSearchExtended_LostFocus(); });
    connectHandler(StudentsMainTab, &QTabWidget::currentChanged, this, "StudentsMainTab_Click",
                   [this] { StudentsMainTab_Click(); });
    StudentDocumentsTabInstall(this);
    StudentCardPrintInstall(this);
    StudentDeleteCommandsConnect(this);
    ScheduleTabConnect(this);
    // The designed places lie under the menu bar.
    const int menu = menuBar->sizeHint().height();
    // Only direct children are moved. What lies in Frame1, on a tab's page or on the photo goes
    // along with its parent. The loop has to come after the creation of the form's own children,
    // since a widget added later would keep a place that ignores the menu bar.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    for (int i = 0; i < 3; ++i) {
        onGotFocus(Text1[i], [this, i] { Text1_GotFocus(i); });
        onLostFocus(Text1[i], [this, i] { Text1_LostFocus(i); });
        onKeyPress(Text1[i], [this, i](int &KeyAscii) { Text1_KeyPress(i, KeyAscii); });
        onKeyDown(Text1[i], [this, i](int &KeyCode, int Shift) { Text1_KeyDown(i, KeyCode, Shift); });
    }
    // Mouse releases over the card. A grid hands over its positions within the whole grid.
    using Handler = void (StudentsForm::*)(int, int, double, double);
    // Pairs each control with the member function that receives its mouse releases, so a further
    // control needs only one more line here.
    const std::pair<QWidget *, Handler> releases[] = {
        {lblStudent, &StudentsForm::lblStudent_MouseUp}, {StudentPhoto, &StudentsForm::StudentPhoto_MouseUp},
        {StudImgSex, &StudentsForm::StudImgSex_MouseUp}, {Grd_ETHSIA, &StudentsForm::Grd_ETHSIA_MouseUp},
        {Grd_YPMAU, &StudentsForm::Grd_YPMAU_MouseUp},   {Grd_Groups, &StudentsForm::Grd_Groups_MouseUp},
        {Grd_Debts, &StudentsForm::Grd_Debts_MouseUp},   {imgFolder, &StudentsForm::imgFolder_MouseUp}};
    for (const auto &[control, handler] : releases) {
        // Null for the labels, which report positions in their own area already. For a table the
        // viewport's offset is added: with a heading 24 pixels high, a release at y = 10 in the
        // rows is reported as 34. gridRowAt takes the same offset off again.
        auto *view = qobject_cast<QTableView *>(control);
        onMouseUp(control, [this, view, handler = handler](int button, int shift, QPointF pos) {
            if (view)
                pos += QPointF(view->viewport()->geometry().topLeft());
            (this->*handler)(button, shift, pos.x(), pos.y());
        });
    }
    studentToolsConnect();
}

StudentsForm::~StudentsForm() = default;

// The first show loads the form, and later ones only activate it. loaded_ is set before Form_Load
// runs, so a second show event arriving during the loading does not start it again.
void StudentsForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

bool StudentsForm::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // Coming back from another window activates the form as showing it does. The loaded_ test
    // keeps Form_Activate from running ahead of Form_Load.
    if (event->type() == QEvent::WindowActivate && loaded_ && isVisible())
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    return done;
}

// Runs for each new size, including one that arrives before the first show. That works because
// Form_Resize uses only widgets made in the constructor and no data.
void StudentsForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler(this, "Form_Resize", [this] { Form_Resize(); });
}

void StudentsForm::closeEvent(QCloseEvent *event)
{
    // The next opening shows the student that was shown last.
    if (position_ >= 0 && position_ < masterList_.count())
        State().StartStudentID = masterList_.idAt(position_);
    // Done while the comments box and commentsId_ still belong to the student on the card.
    CommentsWrite();
    // The form lives on for a moment after closing, so a search still waiting for its pause must
    // not start in it.
    Timer1->stop();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Loading, activation, layout, closing

void StudentsForm::Form_Load()
{
    // Must be set before showCurrentRow below, or Dt_M_Master_Reposition would return at once and
    // the card would stay blank.
    RepositionActive = true;
    // The data controls get the branch database first, since showCurrentRow refreshes them at the
    // end of this method.
    FormDataControlsBind(this, State().BranchDBPath, true);
    optMasterRec[0]->setChecked(true);
    setMasterList(0);
    {
        // loaded_ is already true here, so without the blocker StudentsMainTab_Click would write
        // back the setting that is just being read.
        const QSignalBlocker quiet(StudentsMainTab);
        StudentsMainTab->setCurrentIndex(StudentTabOf(UserField(QStringLiteral("STUD_SSTab"))));
    }
    // Rights 65 to 70 belong to tabs 0 to 5, for example 67 to the third tab.
    for (int i = 0; i < 6; ++i)
        StudentsMainTab->setTabEnabled(i, OperationAllowed(65 + i, false));
    // The pause between the last keystroke and the search. With 0 the timer stays unused and Enter
    // starts the search instead.
    searchPause_ = StudentSearchPause(SettingGet(QStringLiteral("SearchTimerInterval")));
    // An empty list gives -1, meaning no student. Otherwise the first student is taken, unless the
    // one remembered in StartStudentID is found in the list.
    int start = masterList_.count() > 0 ? 0 : -1;
    if (State().StartStudentID > 0 && masterList_.count() > 0) {
        const int p = masterList_.positionOfId(State().StartStudentID);
        if (p >= 0)
            start = p;
    }
    // Set directly and not through MasterMoveTo, which does nothing for an empty list or an
    // unchanged position; the card has to be drawn, or cleared, in those cases too.
    position_ = start;
    showCurrentRow();
}

void StudentsForm::Form_Activate()
{
    SizeTheStudentPhoto();
    // The box is disabled while there is no student, and also through Frame1 when the program was
    // started from a report view.
    if (StudSearchTextBox->isEnabled())
        StudSearchTextBox->setFocus();
}

void StudentsForm::Form_Resize()
{
    // The pixel size is turned into twips, StudentsFormLayoutFor works out the parts that depend
    // on the size, and place() turns the results back into pixels. The menu bar's height is taken
    // off first, because the designed places start below it.
    const int menu = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menu);
    const int w = pixelsToTwipsX(width(), this);
    const int h = pixelsToTwipsY(height() - menu, this);
    const StudentsFormLayout l = StudentsFormLayoutFor(w, h, kCommentsLeft, kNameLeft, kFolderWidth);
    // Adds the menu bar's height only for direct children of the form. Tables on a tab's page are
    // placed relative to that page and must not be shifted.
    const auto place = [this, menu](QWidget *c, int left, int top, int width, int height) {
        const QRect r = twipsToPixels({left, top, width, height}, this);
        c->setGeometry(r.translated(0, c->parentWidget() == this ? menu : 0));
    };
    place(StudentsMainTab, 120, kTabTop, l.tabWidth, l.tabHeight);
    // Takes off the row of tabs, the gap above the grid and 120 twips below it: a tab height of
    // 3252 leaves 3252 - 420 - 120 = 2712.
    const int gridHeight = l.tabHeight - (kTabBarTwips + kGridTop) - 120;
    for (QTableView *g : {Grd_ETHSIA, Grd_Debts, Grd_Groups, Grd_YPMAU})
        place(g, 60, kGridTop, l.gridWidth, gridHeight);
    // These two start lower, at 480, because a row of entry boxes and buttons fills their page
    // from 60 to 375. A tab height of 3252 leaves them 3252 - 840 - 120 = 2292.
    place(DBGrid1, 60, 480, l.gridWidth, l.tabHeight - (kTabBarTwips + 480) - 120);
    place(DBGridDocuments, 60, 480, l.gridWidth, l.tabHeight - (kTabBarTwips + 480) - 120);
    place(StudRichTextBox, kCommentsLeft, l.rowTop, l.commentsWidth, 1200);
    place(chkWriteComments, 4500, l.rowTop, 240, 400);
    place(Frame1, 120, l.rowTop, 4400, 1200);
    // Lies along the right edge over the full height below the menu bar, on top of other controls
    // while it is shown.
    place(lstSearchExtended, w - kExtendedListWidth, 0, kExtendedListWidth, h);
    place(lblStudent, kNameLeft, 60, l.nameWidth, 400);
    place(imgFolder, l.folderLeft, 1560, kFolderWidth, 375);
    place(imgSMS, l.folderLeft, 1140, kFolderWidth, 375);
    place(shpConfig, l.folderLeft, 1950, 120, 120);
    place(ShpStudentFolderHasDocs, l.folderLeft + 150, 1950, 120, 120);
    // The line is not a child of the photo, so it has to be fitted to it again and brought to the
    // front.
    Line_Diagr->setGeometry(StudentPhoto->geometry());
    Line_Diagr->raise();
}

// The degree titles of the current student, in the window that the titles area plugs in under
// its name; until it is plugged in the command says so.
void StudentsForm::mnuTitle_Click()
{
    registeredWindowShow(39, QStringLiteral("frmS_Titles"));
}

// The exam of the chosen enrolment; the student is read again once the window has closed.
void StudentsForm::mnuDoExam_Click()
{
    // When the rights check refuses, or the window is not registered, nothing can have changed and
    // the reading is spared.
    if (registeredWindowShow(40, QStringLiteral("frmStudExams")))
        MainStudRefresh();
}

// A registered window shown modally over the form after the rights check of its operation, with
// the hourglass while it is made; false when refused or not in the program.
bool StudentsForm::registeredWindowShow(long operation, const QString &name)
{
    // An operation number of 0 or less means a window without a rights check.
    if (operation > 0 && !OperationAllowed(operation, true))
        return false;
    const WindowMaker maker = MainWindowMaker(name);
    if (!maker) {
        platform::ui::messageBox(GetMessage(kMsgWindowNotBuilt, {platform::Variant(name)}), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Information);
        return false;
    }
    // The window is owned here and destroyed on return. It must not be set to delete itself on
    // closing, or it would be deleted twice.
    std::unique_ptr<QWidget> form;
    {
        // The inner block ends before exec(), so the hourglass covers only the making of the
        // window and not the time it is open.
        const platform::ui::PointerScope hourglass;
        form.reset(maker(this));
    }
    if (auto *dialog = qobject_cast<QDialog *>(form.get()))
        dialog->exec();
    platform::ui::setScreenPointer(platform::ui::kPointerDefault);
    return true;
}

// A new student in the student dialog; the list shows all students first, so that it can stand on
// the new one.
void StudentsForm::Eggrafh_Click()
{
    if (!OperationAllowed(26, true))
        return;
    // setChecked does not emit clicked, so the handler is called by hand to load the full list. In
    // the list of active students a newly added one might be missing.
    if (!optMasterRec[0]->isChecked()) {
        optMasterRec[0]->setChecked(true);
        optMasterRec_Click(0);
    }
    StudNewFormShow(this, QStringLiteral("NEW"));
}

// The current student's details in the student dialog.
void StudentsForm::EditStudent_Click()
{
    if (!OperationAllowed(27, true) || Dt_M_Master->rowCount() == 0)
        return;
    const qint64 id = Dt_M_Master->value(0, QStringLiteral("ID")).toInt();
    // The ID is passed twice: as the record to edit and as the student to which the form goes back
    // after saving.
    StudNewFormShow(this, QStringLiteral("EDIT"), id, id);
}

// The charges of the student in the lesson of the chosen row of the debts grid, in the debt
// editor; the menus are checked again once it has closed (it refreshes the charges itself).
void StudentsForm::mnuStudDebtEdit_Click()
{
    if (!OperationAllowed(52, true))
        return;
    const CardGrid *g = GridOf(Grd_Debts);
    const int r = g->row();
    // The grid's row may still be on the heading or outside the rows after the grid has been
    // filled again; the command then does nothing.
    if (r < CardGrid::kFixedRows || r >= g->rows() || Dt_M_Master->rowCount() == 0)
        return;
    const QString lesson = g->text(r, kDebtLessonColumn);
    const platform::Variant agm = Dt_M_Master->value(0, QStringLiteral("AGM"));
    // Student, lesson and school are bound as parameters, so the lesson's name from the grid may
    // contain quotes without harm to the statement.
    DebtEditShow(this, QStringLiteral("EDIT"),
                 GetSQL(20, {agm, platform::Variant(lesson), platform::Variant(qint64(State().CurrentSchoolID))}),
                 QStringLiteral(" - ") + lesson);
    CheckMenus();
}

// The student documents window for the enrolment of the grid's current row, through the window
// that the exams area plugs in under its name.
void StudentsForm::WordTemplatesOpen(DataSource *rows)
{
    if (!OperationAllowed(61, true))
        return;
    // Needs a current row and not just some rows, since the enrolment is read from the current
    // one.
    if (rows->rowCount() == 0 || rows->currentRow() < 0)
        return;
    // Either source can be passed in, the enrolments or the general lessons; both have to supply
    // an ETHSIA_ID column.
    const qint64 enrolment = rows->value(rows->currentRow(), QStringLiteral("ETHSIA_ID")).toInt();
    const QString name = QStringLiteral("frmS_TemplateReports");
    const WindowMaker maker = MainWindowMaker(name);
    if (!maker) {
        platform::ui::messageBox(GetMessage(kMsgWindowNotBuilt, {platform::Variant(name)}), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Information);
        return;
    }
    std::unique_ptr<QWidget> form(maker(this));
    form->setWindowTitle(lblStudent->text());
    // The window is known here only by its registered name, not by its type, so its inputs are
    // handed over as properties and through a named box.
    form->setProperty("FilePattern", QStringLiteral("*.docx"));  // the binary .doc format is not read
    form->setProperty("FilePath", State().TemplatesFolderPath);
    const BoundSql query = GetSQL(178, {platform::Variant(enrolment)});
    // The box can hold only the statement's text. Its values go separately in MainQueryParameters,
    // in the order of the placeholders, and both have to come from the same query.
    if (auto *box = form->findChild<QPlainTextEdit *>(QStringLiteral("txtMainQuery")))
        box->setPlainText(query.sql);
    QVariantList values;
    for (const platform::Variant &v : query.params)
        values.append(v.toQVariant());
    form->setProperty("MainQueryParameters", values);
    if (auto *dialog = qobject_cast<QDialog *>(form.get()))
        dialog->exec();
}

void StudentsForm::mnuClose_Click()
{
    // Both are read before close(), while the form is still in place. The later comparison with
    // this is valid because Qt defers the deletion of a closed form to the event loop. When the
    // form is its own top-level window, there is nothing further to close.
    const bool fromView = State().StartedFromView;
    QWidget *main = window();
    close();
    // Started on one student from a report view: closing the students ends the program.
    if (fromView && main != this)
        main->close();
}

// ---------------------------------------------------------------------------------------------
// The list and the change of student

void StudentsForm::setMasterList(int choice)
{
    // Remembered so that MasterRefresh can load the same list again. position_ is left alone
    // although it counts in the old list, so each caller has to work out a new one before
    // showCurrentRow.
    listChoice_ = choice;
    masterList_.load(State().BranchDBPath, choice == 0 ? GetSQL(10) : GetSQL(135));
}

// Without a valid position the ID asked for is 0. When the query returns no row,
// Dt_M_Master_Reposition takes its other branch, which disables and clears the card.
void StudentsForm::showCurrentRow()
{
    const qint32 id = position_ >= 0 && position_ < masterList_.count() ? masterList_.idAt(position_) : 0;
    Dt_M_Master->setParameters({platform::Variant(qint64(id))});
    Dt_M_Master->refresh();  // its change of record redraws the card
}

void StudentsForm::MasterMoveTo(int position)
{
    if (masterList_.count() == 0)
        return;
    // With ten students and the last one shown, a step forward asks for position 10, gets 9, and
    // the test below ends the move without a new reading.
    position = std::clamp(position, 0, masterList_.count() - 1);
    if (position == position_)
        return;  // past either end the list stays on its end, and so does the card
    // position_ has to change before showCurrentRow, because that method and the position bar both
    // read it; the old value is kept for the case that the reading fails.
    const int before = position_;
    position_ = position;
    try {
        showCurrentRow();
    } catch (...) {
        position_ = before;  // the list stays on the student the card shows
        throw;
    }
}

// True means that the student is in the current list, also when the card was on that student
// already. False leaves the card as it was.
bool StudentsForm::MasterFindId(qint32 id)
{
    const int p = masterList_.positionOfId(id);
    if (p < 0)
        return false;
    MasterMoveTo(p);
    return true;
}

// As MasterFindId, but by the student's AGM, the number shown on the card, instead of the table's
// ID.
bool StudentsForm::MasterFindAgm(double agm)
{
    const int p = masterList_.positionOfAgm(agm);
    if (p < 0)
        return false;
    MasterMoveTo(p);
    return true;
}

// Loads the list again and looks the student up by ID, since positions may have shifted: someone
// at 5 stands at 6 after a new entry ahead of them. If the student is gone, the first one is
// shown. showCurrentRow is called even when the position is unchanged, so the card gets fresh
// data.
void StudentsForm::MasterRefresh()
{
    const qint32 id = position_ >= 0 && position_ < masterList_.count() ? masterList_.idAt(position_) : 0;
    setMasterList(listChoice_);
    const int p = masterList_.positionOfId(id);
    position_ = p >= 0 ? p : (masterList_.count() > 0 ? 0 : -1);
    showCurrentRow();
}

void StudentsForm::Dt_M_Master_Reposition()
{
    // StudentSearch clears this flag while it looks through the list, so that the card is not
    // redrawn in between.
    if (!RepositionActive)
        return;
    if (Dt_M_Master->rowCount() > 0) {
        // A row with unsaved changes is left alone, and the card with it.
        if (Dt_M_Master->isModified())
            return;
        const double agm = Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble();
        // Sets the statements for the schedule and the lessons list as well as reading them;
        // MainStudRefresh can only refresh sources that already have one.
        GetHours(agm);
        placeOnMaster(lblShowPos, {0, 900, StudentPositionBarWidth(position_, masterList_.count()), 150});
        // The documents are read here and not in MainStudRefresh, so a refresh of the card's lists
        // alone does not renew them.
        setSource(dt_M_Documents, GetSQL(149, {platform::Variant(agm), platform::Variant(qint64(State().CurrentSchoolID)),
                                               platform::Variant(qint64(State().CurrentBranchID))}));
        dt_M_Documents->refresh();
        // Must come before PrepareStudentCard. This turns the card's commands on as a group, and
        // CheckMenus, reached from there, then turns off those that do not suit this student; the
        // other way round they would all end up enabled.
        StudentCardControlsEnable(true);
        MousePointerSet(kPointerHourglass);
        PrepareStudentCard();
        MousePointerSet(kPointerDefault);
    } else {
        // With no student the search box is switched off too, and the pictures for the folder and
        // messages disappear.
        StudentCardControlsEnable(false);
        StudentCardClear();
        MousePointerSet(kPointerDefault);
    }
}

// Converts without adding the menu bar's height. That suits lblShowPos, whose parent is Frame1; a
// direct child of the form would need the offset as well.
void StudentsForm::placeOnMaster(QWidget *w, const QRect &twips)
{
    w->setGeometry(twipsToPixels(twips, this));
}

void StudentsForm::Bt_Prev_Click()
{
    StudentPhoto->hide();
    // From the first student this asks for -1, which MasterMoveTo brings back to 0, so the card
    // stays and the photo simply reappears.
    MasterMoveTo(position_ - 1);
    StudentPhoto->show();
}

void StudentsForm::Bt_Next_Click()
{
    StudentPhoto->hide();
    MasterMoveTo(position_ + 1);
    StudentPhoto->show();
}

void StudentsForm::optMasterRec_Click(int Index)
{
    if (!OperationAllowed(73))
        return;  // the button shows the choice; the list stays as it was
    // Has to be taken from the old list, which the next line replaces.
    const qint32 id = position_ >= 0 && position_ < masterList_.count() ? masterList_.idAt(position_) : 0;
    setMasterList(Index);
    // A student missing from the new list, for example an inactive one after the switch to active
    // students, gives way to the first one in it. An empty list gives -1 and so a cleared card.
    const int p = id > 0 ? masterList_.positionOfId(id) : -1;
    position_ = p >= 0 ? p : (masterList_.count() > 0 ? 0 : -1);
    showCurrentRow();
}

// ---------------------------------------------------------------------------------------------
// Quick search

void StudentsForm::setSearchBoxGrey(bool grey)
{
    // The colour is set twice: in the palette for drawing, and as a number in the BackColor
    // property. 190 is 0xBE, so 0xBEBEBE is the same grey in either byte order.
    setBackColour(StudSearchTextBox, grey ? QColor(190, 190, 190) : palette().color(QPalette::Base));
    StudSearchTextBox->setProperty("BackColor", grey ? 0xBEBEBEu : kWindowColour);
}

void StudentsForm::StudentSearch()
{
    const PointerScope hourglass;
    StudentPhoto->hide();
    // Off only for the search itself. It has to be on again before MasterMoveTo at the end, or the
    // list would move while the card kept the former student.
    RepositionActive = false;
    const QString text = StudSearchTextBox->text();
    QList<StudentSearchMatch> found;
    try {
        found = StudentSearchFind(masterList_, text);
    } catch (...) {
        StudentPhoto->show();
        RepositionActive = true;
        throw;  // the handler's message; the card keeps its student
    }
    // Grey tells the operator that nothing was found. An empty box is not a failed search and goes
    // back to the normal colour.
    setSearchBoxGrey(!text.isEmpty() && found.isEmpty());
    RepositionActive = true;
    // Stays -1 when nothing is found or the pick list is left without a choice, and then no move
    // is made.
    int target = -1;
    if (found.size() >= 2) {
        // The result is shared between uses of the pick list, so an earlier choice has to be
        // cleared or it would pass for an answer to this one.
        PickListResult.clear();
        frmX_PickList pick(this);
        for (const StudentSearchMatch &m : found)
            pick.List1->addItem(m.line);
        QWidget *main = window();
        const int mainTop = pixelsToTwipsY(main->geometry().top(), this);
        const int mainLeft = pixelsToTwipsX(main->geometry().left(), this);
        const int mainHeight = pixelsToTwipsY(main->height(), this);
        const int lineHeight = pixelsToTwipsY(QFontMetrics(pick.List1->font()).boundingRect(QStringLiteral("Xp")).height(), this);
        // One line for each match plus 200, at most the main window's height less 900, and at
        // least 600. With lines of 240 and a main window of 7400, five matches give 1400, while
        // forty would need 9800 and are held at 6500.
        const int height = std::max(std::min(mainHeight - 900, int(found.size()) * lineHeight + 200), 600);
        // The list opens in line with the search box. These are screen positions, since the pick
        // list is a window of its own.
        const int left = mainLeft + pixelsToTwipsX(StudSearchTextBox->mapTo(main, QPoint(0, 0)).x(), this);
        // Leaves 900 twips between the list and the bottom of the main window, without going above
        // the screen's top edge: 0 + 7400 - 1400 - 900 = 5100 for the five matches above.
        const int top = std::max(mainTop + mainHeight - height - 900, 0);
        pick.setGeometry(twipsToPixels({left, top, 4170, height}, this));
        pick.exec();
        if (!PickListResult.isEmpty()) {
            // The choice comes back as the line's text, so the student is identified by the AGM in
            // it; the match with that AGM supplies the position in the list.
            const double agm = StudentSearchLineAgm(PickListResult);
            for (const StudentSearchMatch &m : found)
                if (m.agm == agm) {
                    target = m.position;
                    break;
                }
        }
    } else if (found.size() == 1) {
        target = found.first().position;
    }
    StudentPhoto->show();
    if (target >= 0)
        MasterMoveTo(target);  // else the student shown before stays
}

void StudentsForm::StudSearchTextBox_Change()
{
    // Each keystroke starts the pause again. With a pause of 500 ms, three letters typed quickly
    // cause one search, half a second after the last of them. When searchPause_ is 0 the timer
    // stays stopped.
    Timer1->stop();
    Timer1->setInterval(0);
    if (searchPause_ > 0) {
        Timer1->setInterval(searchPause_);
        Timer1->start();
    }
}

void StudentsForm::Timer1_Timer()
{
    // Stopped before the search, because the pick list runs its own event loop and a repeating
    // timer would start another search behind it.
    Timer1->stop();
    Timer1->setInterval(0);
    StudentSearch();
    // The text is left selected, so the next thing typed replaces it.
    StudSearchTextBox->setSelection(0, int(StudSearchTextBox->text().size()));
}

void StudentsForm::StudSearchTextBox_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The arrow keys go to the previous or next student and do not move the cursor in the text.
    // KeyCode is set to 0 for a key that was dealt with here.
    if (KeyCode == key::Left) {
        Bt_Prev_Click();
        KeyCode = 0;
    } else if (KeyCode == key::Right) {
        Bt_Next_Click();
        KeyCode = 0;
    } else if (KeyCode == key::Return && searchPause_ == 0) {
        // Reached only with no pause set. Otherwise the timer does the searching and Enter is left
        // as it is.
        KeyCode = 0;
        StudentSearch();
    }
}

// ---------------------------------------------------------------------------------------------
// Extended search

void StudentsForm::cmdExtendedStudentSearch_Click()
{
    if (!OperationAllowed(72))
        return;
    // A list of field names separated by commas, from the settings; it decides which columns are
    // searched.
    const QString setting = stringOf(SettingGet(QStringLiteral("StudentsExtendSearchFields")));
    cmdExtendedStudentSearch->setEnabled(false);
    // Turns the button on again when the method is left, whichever return or exception ends it.
    struct Enable {
        QPushButton *b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain{cmdExtendedStudentSearch};
    // Only names of the students' fields reach the statement, each as a name.
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    // The condition is never true, so no rows are read; the recordset is wanted for its field
    // names, against which the setting is checked.
    const platform::db::Recordset shape =
        db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER WHERE 0"), platform::db::RecordsetType::Snapshot);
    QStringList columns, names;
    // A setting of "EPVNYMO, PHOTO, xyz" leaves only EPVNYMO: the photo is excluded, and a name
    // that is not a field of the table is dropped. The spelling used is the table's own, not the
    // one in the setting.
    for (const QString &name : setting.split(QLatin1Char(','))) {
        const int i = shape.fieldIndex(name.trimmed());
        if (i >= 0 && name.trimmed().compare(QLatin1String("PHOTO"), Qt::CaseInsensitive) != 0) {
            names.append(shape.fields().at(i).name);
            columns.append(SqlFragment::identifier(names.last()).text());
        }
    }
    if (columns.isEmpty())
        return;  // no field to search in
    // The list's own statement is the inner query, so the search covers exactly the students of
    // the current choice, with the same parameters.
    const BoundSql &list = masterList_.listSql();
    // The rows come in the surname index's order, each from another page of the table: a page
    // cache that holds the whole table decrypts each page once instead of once per row.
    db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
    const platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                                            QStringLiteral(" FROM (") + list.sql + QStringLiteral(")"),
                                                        platform::db::RecordsetType::Snapshot, list.params);
    QString text = StudSearchTextBox->text();
    if (SearchListFill(text, names.join(QLatin1Char(',')), rs, lstSearchExtended, this, true)) {
        // No item is preselected, so the choice is made by a click and not by what the filling
        // left current.
        lstSearchExtended->setCurrentRow(-1);
        lstSearchExtended->clearSelection();
        const int menu = menuBar->sizeHint().height();
        lstSearchExtended->setGeometry(width() - twipsToPixelsX(kExtendedListWidth, this), menu,
                                       twipsToPixelsX(kExtendedListWidth, this), height() - menu);
        lstSearchExtended->show();
        lstSearchExtended->raise();
        // The list needs the focus to receive Esc, and it is hidden again once it loses it.
        lstSearchExtended->setFocus();
    }
}

void StudentsForm::lstSearchExtended_Click()
{
    const int row = lstSearchExtended->currentRow();
    if (row < 0)
        return;
    // The item's data is used as a position in masterList_. This holds only while the rows
    // searched and the loaded list have the same order, so they must go on sharing one statement.
    MasterMoveTo(listItemData(lstSearchExtended, row).toInt());
}

void StudentsForm::lstSearchExtended_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == key::Escape) {
        // The focus goes back to the search box, ready for another attempt.
        lstSearchExtended->hide();
        StudSearchTextBox->setFocus();
    }
}

void StudentsForm::lstSearchExtended_LostFocus()
{
    lstSearchExtended->hide();
}

void StudentsForm::StudentsMainTab_Click()
{
    // Stores the tab for the next opening, where StudentTabOf reads it. Changes before the first
    // show are not the operator's and are not stored.
    if (loaded_)
        UserField(QStringLiteral("STUD_SSTab"), platform::Variant(qint64(StudentsMainTab->currentIndex())));
}

// ---------------------------------------------------------------------------------------------
// Schedule entry boxes

void StudentsForm::Text1_GotFocus(int Index)
{
    ControlFocusHighlight({Text1[0], Text1[1], Text1[2]}, Index, true);
}

void StudentsForm::Text1_LostFocus(int Index)
{
    ControlFocusHighlight({Text1[0], Text1[1], Text1[2]}, Index, false);
}

void StudentsForm::Text1_KeyPress(int Index, int &KeyAscii)
{
    // The last argument tells the two callers apart: false for a typed character, true in
    // Text1_KeyDown for a key. The returned code replaces the original one.
    KeyAscii = KeyArrowsMoveInArray({Text1[0], Text1[1], Text1[2]}, Index, KeyAscii, false);
}

void StudentsForm::Text1_KeyDown(int Index, int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    KeyCode = KeyArrowsMoveInArray({Text1[0], Text1[1], Text1[2]}, Index, KeyCode, true);
}

// ---------------------------------------------------------------------------------------------
// The popup menus

namespace {

// The menu tree of the card: each head with its items in order ("-" a separator, "{" after an
// item opens its submenu, "}" closes it).
struct MenuLine {
    // A line of the menu table. For an ordinary item the name becomes the action's object name and
    // its key in menuItems_, so it has to be unique over all the menus.
    const char *name;
    const char *caption;
};
// One popup menu: member says which field of the form receives it. The items are only referred to,
// and their array lives as long as heads[] in menusBuild, so a MenuHead must not be kept after
// that method.
struct MenuHead {
    QMenu *StudentsForm::*member;
    const char *name;
    const char *caption;
    std::initializer_list<MenuLine> items;
};

const MenuLine kSeparator{"-", ""};
const MenuLine kSubEnd{"}", ""};

}  // namespace

void StudentsForm::menusBuild()
{
    // The names here are what the handlers, cardItems and the results of CardMenusFor look for. A
    // renamed item has to be renamed there too, or its command is no longer found.
    const MenuHead heads[] = {
        {&StudentsForm::PopUpStudent,
         "PopUpStudent",
         "Μαθητής",
         {{"mnuStudCancel", "« Άκυρο »"},
          kSeparator,
          {"Eggrafh", "Εγγραφή Νέου σπουδαστή"},
          {"EditStudent", "Αλλαγή στοιχείων σπουδαστή"},
          kSeparator,
          {"DestroyStudent", "Καταστροφή της καρτέλας"},
          kSeparator,
          {"mnuAitEggr", "Εκτύπωση Αίτησης Εγγραφής"},
          kSeparator,
          {"mnuStudentCardPrint", "Εκτύπωση Kάρτας Σπουδαστή"},
          {"mnuPresents", "Παρουσίες με κάρτα"}}},
        {&StudentsForm::PopUp_Grd_ETHSIA,
         "PopUp_Grd_ETHSIA",
         "Ειδικό Μάθημα",
         {{"mnuLessonName", "ΕΠΙΚΕΦΑΛΙΔΑ"},
          kSeparator,
          {"mnuDebtExpress", "Χρέωση - Είσπραξη €xpress"},
          kSeparator,
          {"EditLesson", "Διόρθωση"},
          {"Renewal", "Επανεγγραφή"},
          {"NewLesson", "Νέο Ειδικό μάθημα"},
          kSeparator,
          {"mnuPresence", "Παρουσία"},
          {"mnuAbsence", "Απουσία"},
          kSeparator,
          {"StudentHistory", "Ιστορικό"},
          {"mnuPapers", "Πιστοποιητικά - Εκτυπώσεις"},
          {"{", ""},
          {"mnuStudReport", "Δημιουργία εγγράφων χρήστη"},
          kSeparator,
          {"mnuAitEgrOneLesson", "Αίτηση Εγγραφής"},
          {"mnuCertificate", "Βεβαίωση σπουδών"},
          {"mnuTitle", "Τίτλος σπουδών"},
          kSeparator,
          {"mnuCardLessonPrint", "Κάρτα μαθήματος (εκτύπωση)"},
          kSubEnd,
          kSeparator,
          {"StudentExams", "Εξετάσεις"},
          {"{", ""},
          {"mnuDoExam", "Καταχώρηση εξέτασης"},
          kSeparator,
          {"mnuCancelExam", "Ακύρωση τελευταίας εξέτασης"},
          kSubEnd,
          kSeparator,
          {"Book_Off", "Διακοπή φοίτησης"},
          {"DestroyLesson", "Σβήσιμο"}}},
        {&StudentsForm::PopUp_Grd_YPMAU,
         "PopUp_Grd_YPMAU",
         "Γενικό Μάθημα",
         {{"mnu_YPMAU_LessonName", "ΕΠΙΚΕΦΑΛΙΔΑ"},
          kSeparator,
          {"mnuDebtExpressYpMath", "Χρέωση - Είσπραξη €xpress"},
          {"mnuAddYpMauDebt", "Χρέωση, Διδάσκων - Αμοιβή"},
          kSeparator,
          {"mnuYmPresence", "Παρουσία"},
          {"mnuYmAbcense", "Απουσία"},
          kSeparator,
          {"mnu_Std_YpMau_exams", "Εξετάσεις"},
          {"mnu_Std_YpMau_Active", "Ενεργό /  Ανενεργό"},
          kSeparator,
          {"mnuStudReportFromY", "Δημιουργία Εγγράφων Χρήστη"},
          {"mnuAitEggrOneYpLesson", "Αίτηση Εγγραφής"},
          {"mnuPrintYpMau", "Εκτύπωση"},
          kSeparator,
          {"mnu_Std_YpMau_Destroy", "Σβήσιμο"}}},
        {&StudentsForm::mnuStudDebts,
         "mnuStudDebts",
         "Οικονομικά",
         {{"mnuDebtCancel", "« Άκυρο »"},
          kSeparator,
          {"mnuStudPayment", "Εισπράξη - Εκδ. παραστατικού"},
          {"mnuRefundInvoice", "Πίστωση - Έκδοση Πιστωτικού"},
          {"mnuAutoAPY", "Μαζική έκδοση παραστατικών"},
          kSeparator,
          {"mnuStudDebtEdit", "Διόρθωση"},
          {"mnuStudDebtTotals", "Συνολική εικόνα"},
          kSeparator,
          {"mnuStudOldDebts", "Αναδρομή"},
          {"{", ""},
          {"mnuStudOldYearDebt", "Πίνακας ανά σχ. έτος"},
          {"mnuStudOldYearPayments", "Όλες οι εισπράξεις"},
          kSubEnd,
          {"mnuDebtPrints", "Εκτυπώσεις"},
          {"{", ""},
          {"mnuPrintDebt", "Πρόχειρη"},
          {"mnuPrintDebtOfficial", "Αναλυτική"},
          {"mnuPrintDebtSumLesson", "Καρτέλα"},
          kSubEnd}},
        {&StudentsForm::mnuGroups,
         "mnuGroups",
         "Ομάδες",
         {{"mnuGroupName", "ΕΠΙΚΕΦΑΛΙΔΑ"},
          kSeparator,
          {"mnuGroupAdd", "Προσθήκη"},
          kSeparator,
          {"mnuGroupDelete", "Αφαίρεση"}}},
        {&StudentsForm::mnuPopScanOpen,
         "mnuPopScanOpen",
         "Φάκελος Εγγράφων Σπουδαστή",
         {{"mnumnuPopScanOpenCancel", "« Άκυρο »"},
          kSeparator,
          {"mnuStudFolderOpen", "Άνοιγμα φακέλου"},
          {"mnuStudFolderScan", "Σάρωση εγγράφου"},
          {"mnuStudComments2", "Εκτυπώσιμα σχόλια"}}},
        {&StudentsForm::mnuNoLessonsInCurSchool,
         "mnuNoLessonsInCurSchool",
         "Πρώτο Νέο Ειδικό Μάθημα στην τρέχουσα σχολή",
         {{"mnuOtherSchoolLessonInfo", "« Πληροφορίες »"},
          kSeparator,
          {"mnuFirstNewLessonOnCurrentSchool", "Νέο ειδικό μάθημα"}}},
    };
    for (const MenuHead &h : heads) {
        auto *head = new QMenu(QString::fromUtf8(h.caption), this);
        head->setObjectName(QString::fromLatin1(h.name));
        // The head's own action is named and registered like an item, so that CheckMenus can reach
        // a whole menu by name.
        head->menuAction()->setObjectName(head->objectName());
        this->*h.member = head;
        menuItems_.insert(head->objectName(), head->menuAction());
        // A stack of the menus being filled, with the head at the bottom; new items go to the last
        // one. "{" adds a submenu and "}" takes it off, so the two have to be paired or later
        // items land in the wrong menu.
        QList<QMenu *> open{head};
        QAction *last = nullptr;
        for (const MenuLine &l : h.items) {
            const QString name = QString::fromLatin1(l.name);
            if (name == QLatin1String("-")) {
                open.last()->addSeparator();
            } else if (name == QLatin1String("{")) {
                // Turns the item just added into a submenu with the same caption and name.
                // "mnuPapers" followed by "{" thus becomes a menu that holds "mnuStudReport" and
                // the items after it. "{" must come directly after an ordinary item, since last is
                // used here and deleted below.
                auto *sub = new QMenu(last->text(), open.last());
                sub->setObjectName(last->objectName());
                open.last()->insertMenu(last, sub);
                open.last()->removeAction(last);
                // Replaces the entry of the plain action with that of the submenu. It has to
                // happen before the delete, or menuItems_ would keep a pointer to a deleted
                // action.
                menuItems_.insert(sub->objectName(), sub->menuAction());
                sub->menuAction()->setObjectName(sub->objectName());
                delete last;
                open.append(sub);
            } else if (name == QLatin1String("}")) {
                open.removeLast();
            } else {
                last = open.last()->addAction(QString::fromUtf8(l.caption));
                last->setObjectName(name);
                menuItems_.insert(name, last);
            }
        }
    }
    // What the card's enable switch turns on and off with the student, beside the heads.
    for (const char *name : {"NewLesson", "EditStudent", "DestroyStudent", "mnuStudentCardPrint", "mnuPresents",
                             "mnuPresence", "mnuYmPresence", "mnuAitEggr", "mnuAitEgrOneLesson", "mnuAitEggrOneYpLesson",
                             "mnuStudReport", "mnuStudReportFromY"})
        cardItems.append(MenuItem(QString::fromLatin1(name)));
}

// Collects the facts about the student and the current rows, lets CardMenusFor decide, and applies
// its captions, enabled states and visibility. The rules belong there and not here. It reads the
// sources' current rows, so it must run after a source has been refreshed or moved.
void StudentsForm::CheckMenus()
{
    // Gives null when the source has no current row, so a grid with rows but no chosen one is
    // passed on as unknown values.
    const auto current = [](DataSource *s, const char *field) {
        return s->rowCount() > 0 && s->currentRow() >= 0 ? s->value(s->currentRow(), QString::fromLatin1(field))
                                                         : platform::Variant::null();
    };
    CardMenuInput in;
    in.student = Dt_M_Master->rowCount() > 0;
    in.lessonRow = Dt_M_ETHSIA->rowCount() > 0;
    if (in.lessonRow) {
        in.lessonName = current(Dt_M_ETHSIA, "MAUHMA");
        in.aneggr = current(Dt_M_ETHSIA, "ANEGGR");
        in.lastIstId = current(Dt_M_ETHSIA, "LASTISTID");
    }
    in.generalRow = Dt_M_YPMAU->rowCount() > 0;
    if (in.generalRow) {
        in.generalName = current(Dt_M_YPMAU, "MAUHMA");
        in.generalActive = current(Dt_M_YPMAU, "ACTIVE");
        in.generalInDebt = current(Dt_M_YPMAU, "INDEBT");
        in.generalEdited = current(Dt_M_YPMAU, "EDITED");
    }
    in.groupRow = Dt_GROUPS->rowCount() > 0;
    if (in.groupRow)
        in.groupName = current(Dt_GROUPS, "Name");
    in.charges = Dt_M_DEBTS->rowCount() > 0;
    // Asks whether at least one charging scenario is marked as express; the number of them does
    // not matter.
    in.expressScenario = DbRecordCount(QStringLiteral("select * from TEMPLATE_DebtScenarios where IsExpress <> 0"),
                                       State().BranchDBPath) > 0;
    in.enrolledRows = in.student && StudentIsEnrolled(Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble());
    in.autoReceipts = SettingGet(QStringLiteral("ApodAutoEnable")).toBool();

    const CardMenuStates states = CardMenusFor(in);
    // A name that matches no action is passed over, here and in the two loops below.
    for (auto it = states.captions.cbegin(); it != states.captions.cend(); ++it)
        if (QAction *a = MenuItem(it.key()))
            a->setText(it.value());
    for (auto it = states.enabled.cbegin(); it != states.enabled.cend(); ++it) {
        // The one name in the result that is a button on the schedule page and not a menu item.
        if (it.key() == QLatin1String("cmdHmAdd")) {
            cmdHmAdd->setEnabled(it.value());
        } else if (QAction *a = MenuItem(it.key())) {
            // The menu is switched as well as its action, because PopupMenu opens the heads
            // directly and does not go through their actions.
            a->setEnabled(it.value());
            if (QMenu *m = a->menu())
                m->setEnabled(it.value());
        }
    }
    for (auto it = states.visible.cbegin(); it != states.visible.cend(); ++it)
        if (QAction *a = MenuItem(it.key()))
            a->setVisible(it.value());
}

void StudentsForm::PopupMenu(QMenu *menu)
{
    // Returns only when the menu has closed. imgFolder_MouseUp counts on this when it renews the
    // folder mark afterwards.
    menu->exec(QCursor::pos());
}

// ---------------------------------------------------------------------------------------------
// The grids

CardGrid *StudentsForm::GridOf(const QTableView *grid) const
{
    // Null for a table that has no CardGrid, such as DBGrid1 or DBGridDocuments.
    return grids_.value(grid);
}

// Carries the layout kept in a CardGrid, in twips, over to its view: column widths, row heights
// and joined cells. It runs through onLayout, which the constructor sets for each card grid.
void StudentsForm::gridShow(QTableView *view)
{
    const CardGrid *g = GridOf(view);
    if (!g)
        return;
    for (int c = 0; c < g->cols(); ++c) {
        const int w = g->colWidth(c);
        // A width of 0 means a hidden column. Such columns still hold text that the code reads, so
        // hiding one does not remove it from the grid.
        view->setColumnHidden(c, w == 0);
        if (w > 0)
            view->setColumnWidth(c, twipsToPixelsX(w, this));
    }
    // Grid row 0 is the heading, which the view draws as its horizontal header; the rows from
    // kFixedRows on are the view's own rows. A height of 0 leaves the view's default.
    if (g->rowHeight(0) > 0)
        view->horizontalHeader()->setFixedHeight(twipsToPixelsY(g->rowHeight(0), this));
    for (int r = CardGrid::kFixedRows; r < g->rows(); ++r)
        if (g->rowHeight(r) > 0)
            view->setRowHeight(r - CardGrid::kFixedRows, twipsToPixelsY(g->rowHeight(r), this));
    // Spans belong to the rows shown before and would otherwise join cells of the new ones.
    view->clearSpans();
    if (g->mergeColumn0()) {
        int start = CardGrid::kFixedRows;
        // Joins neighbouring rows with the same text in column 0. The loop goes one step past the
        // last row so that the final run is closed too. Texts A, A, B give a span of two rows for
        // A and none for B, as a run of one needs no span.
        for (int r = CardGrid::kFixedRows + 1; r <= g->rows(); ++r) {
            if (r < g->rows() && g->text(r, 0) == g->text(start, 0))
                continue;
            if (r - start > 1)
                view->setSpan(start - CardGrid::kFixedRows, 0, r - start, 1);
            start = r;
        }
    }
}

void StudentsForm::LessonsGridLayout()
{
    // The varto:: is needed: inside the class the plain name means this method, which would hide
    // the free function that does the layout.
    varto::LessonsGridLayout(*GridOf(Grd_ETHSIA), CardGridLookupsOfBranch());
    CheckMenus();
}

void StudentsForm::ExamsGridLayout()
{
    varto::ExamsGridLayout(*GridOf(Grd_YPMAU), CardGridLookupsOfBranch());
    CheckMenus();
}

void StudentsForm::DebtsGridLayout()
{
    varto::DebtsGridLayout(*GridOf(Grd_Debts), CardGridLookupsOfBranch());
}

void StudentsForm::GroupsGridLayout()
{
    varto::GroupsGridLayout(*GridOf(Grd_Groups), CardGridLookupsOfBranch());
    CheckMenus();
}

void StudentsForm::GridSymbolCell(QTableView *grid, int colouredColumn)
{
    // The commands depend on the chosen row, so the source has to stand on it before this is
    // called; CheckMenus then follows the mark.
    if (CardGrid *g = GridOf(grid))
        varto::GridSymbolCell(*g, colouredColumn);
    CheckMenus();
}

// Turns a height within the whole grid into a grid row: 0 for the heading, -1 for the empty space
// below the rows, otherwise the view's row plus kFixedRows. Callers that need a charge therefore
// test for more than 0.
int StudentsForm::gridRowAt(QTableView *view, double y) const
{
    const int top = view->viewport()->geometry().top();
    if (y < top)
        return 0;
    const int r = view->rowAt(int(y) - top);
    return r < 0 ? -1 : r + CardGrid::kFixedRows;
}

// ---------------------------------------------------------------------------------------------
// Mouse releases

void StudentsForm::studentPopup(QWidget *control, int Button, double X, double Y)
{
    // Qt sends the release to the control that was pressed, even if the pointer has left it by
    // then. The bounds make dragging away a way to call the menu off.
    if (Button == 1 && X >= 0 && Y >= 0 && X <= control->width() && Y <= control->height())
        PopupMenu(PopUpStudent);
}

void StudentsForm::lblStudent_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    studentPopup(lblStudent, Button, X, Y);
}

void StudentsForm::StudentPhoto_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    // A release over the sex picture, which lies on the photo, is that picture's.
    if (StudImgSex->isVisible() && StudImgSex->geometry().contains(QPoint(int(X), int(Y))))
        return;
    studentPopup(StudentPhoto, Button, X, Y);
}

void StudentsForm::StudImgSex_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    studentPopup(StudImgSex, Button, X, Y);
}

// Common part of three grids: moves the source to the clicked row, marks it and renews the menus.
// It returns false for another button or a release outside the height, and the caller then opens
// no menu.
bool StudentsForm::lessonsGridMouseUp(QTableView *view, DataSource *source, int colouredColumn, int Button, double Y)
{
    if (Button != 1 || Y < 0 || Y > view->height())
        return false;
    const CardGrid *g = GridOf(view);
    // Grid rows count the heading and source rows do not, so the first data row is source row 0.
    // The clamp keeps a marker on the heading, or beyond the end after a refresh, within the
    // source's rows.
    if (source->rowCount() > 0)
        source->setCurrentRow(std::clamp(g->row() - CardGrid::kFixedRows, 0, source->rowCount() - 1));
    GridSymbolCell(view, colouredColumn);
    return true;
}

void StudentsForm::Grd_ETHSIA_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    if (!lessonsGridMouseUp(Grd_ETHSIA, Dt_M_ETHSIA, kLessonsMarkColumn, Button, Y))
        return;
    // An enrolment of another school of the branch has the other-school menu.
    const bool otherSchool =
        Dt_M_ETHSIA->rowCount() > 0 &&
        !Dt_M_ETHSIA->value(Dt_M_ETHSIA->currentRow(), QStringLiteral("IsCurSchool")).toBool();
    // Asked after the source has moved to the clicked row. A student with no enrolments at all
    // gets the ordinary menu.
    PopupMenu(otherSchool ? mnuNoLessonsInCurSchool : PopUp_Grd_ETHSIA);
}

void StudentsForm::Grd_YPMAU_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    if (lessonsGridMouseUp(Grd_YPMAU, Dt_M_YPMAU, kExamsMarkColumn, Button, Y))
        PopupMenu(PopUp_Grd_YPMAU);
}

void StudentsForm::Grd_Groups_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    if (lessonsGridMouseUp(Grd_Groups, Dt_GROUPS, kGroupsMarkColumn, Button, Y))
        PopupMenu(mnuGroups);
}

void StudentsForm::Grd_Debts_MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(X);
    if (Y < 0 || Y > Grd_Debts->height())
        return;
    // Right button with Shift and Ctrl held, whose bits 1 and 2 add up to 3. It also needs the
    // setting; without it the release goes on as an ordinary right click.
    if (Button == 2 && Shift == 3 && SettingGet(QStringLiteral("Sys_IncludeExtendedD")).toBool()) {
        const int r = gridRowAt(Grd_Debts, Y);
        if (r >= 0)
            GridOf(Grd_Debts)->setRow(r);
        // The heading gives 0 and the space below the rows gives -1, so the editor opens only for
        // a charge.
        if (r > 0)
            HiddenDebtEditShow();
        return;
    }
    if (Button == 2) {
        const int r = gridRowAt(Grd_Debts, Y);
        // Right click shows the tip for the charge under the pointer, without moving the grid's
        // row marker.
        if (r > 0 && Dt_M_DEBTS->rowCount() > 0)
            chargeTipShow(r);
    }
    if (Button == 1)
        PopupMenu(mnuStudDebts);
}

void StudentsForm::imgFolder_MouseUp(int Button, int Shift, double X, double Y)
{
    if (Button == 2 && Shift == 3 && Dt_M_Master->rowCount() > 0) {
        // The student's configuration text, kept scrambled: for those who may change students.
        if (!OperationAllowed(27))
            return;
        // The condition is built from the ID as an integer, so no text from the record gets into
        // it.
        const QString where = QStringLiteral("ID=") + QString::number(Dt_M_Master->value(0, QStringLiteral("ID")).toInt());
        MemoEditShow(this, State().BranchDBPath, QStringLiteral("M_MASTER"), QStringLiteral("CONFIG"), where, true);
        // Read again from the table, because the editor is given the table and the condition and
        // not Dt_M_Master, whose row may now be out of date. A failed reading counts as no text
        // and hides the mark.
        const Variant config = GetField(State().BranchDBPath, QStringLiteral("M_MASTER"), where, QStringLiteral("CONFIG"), false);
        shpConfig->setVisible(!IsErrorValue(config) && !NullToDefault(config).toString().isEmpty());
        return;
    }
    if (Button == 1 && Shift == 0 && X >= 0 && Y >= 0 && X <= imgFolder->width() && Y <= imgFolder->height()) {
        PopupMenu(mnuPopScanOpen);
        // The commands of this menu open the student's folder and scan into it, so the mark is
        // checked again once the menu has closed.
        FolderMarkRenew();
    }
}

void StudentsForm::mnuStudComments2_Click()
{
    if (!OperationAllowed(63) || Dt_M_Master->rowCount() == 0)
        return;
    // The editor is given the table, the column and the condition instead of the data source. The
    // false says that this text is not scrambled, unlike CONFIG.
    MemoEditShow(this, State().BranchDBPath, QStringLiteral("M_MASTER"), QStringLiteral("Comments2"),
                 QStringLiteral("ID=") + QString::number(Dt_M_Master->value(0, QStringLiteral("ID")).toInt()), false,
                 lblStudent->text() + QStringLiteral(" - Εκτυπώσιμα σχόλια"));
}

// Gathers what is known about one charge and shows it as a tip. Each part is optional: one that is
// switched off or cannot be read stays empty in ChargeTipInput, and the others still appear.
void StudentsForm::chargeTipShow(int row)
{
    const CardGrid *g = GridOf(Grd_Debts);
    ChargeTipInput in;
    in.reason = g->text(row, kDebtReasonColumn);
    const double agm = Dt_M_Master->rowCount() > 0 ? Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble() : 0;
    // The charge's key is read as a whole number and bound; any other text finds nothing.
    const std::optional<qint64> charge = GridCellInteger(g->text(row, kDebtIdColumn));
    const QString branch = State().BranchDBPath;
    // Runs one query on its own connection and joins the rows into one text with the given
    // separator. A null value appears as the word NULL.
    const auto rowsText = [&branch](const QString &sql, const QList<platform::Variant> &params, const QString &sep) {
        platform::db::Database db = OpenDB(branch, false, true);
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot, params);
        return RecordsetToText(rs, false, sep, false, 0, QStringLiteral("NULL"));
    };
    in.presencesShown = SettingGet(QStringLiteral("DebtsChargeByPresencesShow")).toBool();
    if (in.presencesShown && charge)
        in.presences = rowsText(QStringLiteral("SELECT strftime('%d/%m/%Y', InputDate) || '-' || strftime('%H:%M:%S', "
                                               "InputTime) FROM DCardDetect WHERE M_DEBT_IDConnection = ?"),
                                {platform::Variant(*charge)}, QStringLiteral(";"));
    // Becomes true only when the cell holds a readable date. An empty cell or other text leaves it
    // false, and the part about the charge's period is left out.
    bool dateRead = false;
    const QString dateText = g->text(row, kDebtDateColumn).trimmed();
    const QDate date = dateText.isEmpty() ? QDate() : platform::Variant(dateText).toDate(&dateRead);
    if (dateRead && date.isValid()) {
        in.chargeDate = date;
        const QString lessons = SettingGet(QStringLiteral("LessonsIDListChargedByPresentation")).toString().trimmed();
        // The period of the charge runs from its own date to the next fee date; both go to
        // CardDetectionsGet, which lists the presences for it.
        in.nextDate = NextFeeDateGet(qint32(agm), date, lessons);
        in.presenceList = CardDetectionsGet(qint32(agm), date, in.nextDate, QStringLiteral("DATELIST")).toString();
    }
    if (charge) {
        const BoundSql q = GetSQL(176, {platform::Variant(*charge)});
        in.receipts = rowsText(q.sql, q.params, QStringLiteral(", "));
    }
    MessageTipShow(ChargeTipText(in), 10, 5000, 0);
}

long StudentsForm::PresencesPerCycle(long lessonID)
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    // 0 stands for a lesson with no number of presences, so a caller that divides by the result
    // has to test it first.
    return LessonPresencesPerCycle(db, lessonID).value_or(0);
}

void StudentsForm::SizeTheStudentPhoto()
{
    const QPixmap picture = StudentPhoto->pixmap();
    // Without a photo the box keeps the full size that PrepareStudentCard gave it for the sex
    // picture.
    if (picture.isNull())
        return;
    // A larger picture is cut at the box's largest size, not scaled.
    const int w = std::min(pixelsToTwipsX(picture.width(), this), kPhotoMaxWidthTwips);
    const int h = std::min(pixelsToTwipsY(picture.height(), this), kPhotoMaxHeightTwips);
    // A picture smaller than the limits makes the box shrink to it. The diagonal has to follow,
    // hence the next line.
    StudentPhoto->resize(twipsToPixelsX(w, this), twipsToPixelsY(h, this));
    Line_Diagr->setGeometry(StudentPhoto->geometry());
}

// Reads the schedule and the lessons that can be chosen for it, for this student and the current
// school. Their resets in turn set the delete button and fill DBCombo1.
void StudentsForm::GetHours(double AGM)
{
    const QList<SqlArg> args{platform::Variant(AGM), platform::Variant(qint64(State().CurrentSchoolID))};
    setSource(Dt_M_HMERES, GetSQL(24, args));
    Dt_M_HMERES->refresh();
    setSource(Dt_M_Lessons, GetSQL(40, args));
    Dt_M_Lessons->refresh();
}

void StudentsForm::PrepareStudentCard()
{
    // Takes back what the student before may have left: the diagonal, the struck-out name and the
    // grey of a deleted card.
    Line_Diagr->hide();
    QFont f = lblStudent->font();
    f.setStrikeOut(false);
    lblStudent->setFont(f);
    setTextColour(lblStudent, systemColour(0xC0));

    const auto field = [this](const char *name) { return Dt_M_Master->value(0, QString::fromLatin1(name)); };
    const double agm = field("AGM").toDouble();
    const QList<SqlArg> args{platform::Variant(agm), platform::Variant(qint64(State().CurrentSchoolID))};
    setSource(Dt_M_ETHSIA, GetSQL(2, args));
    setSource(Dt_M_YPMAU, GetSQL(1, args));
    setSource(Dt_M_DEBTS, GetSQL(16, args));
    setSource(Dt_GROUPS, GetSQL(21, args));
    // The four statements must be set before this call, which reads them. It also sets enrolled_,
    // used further down.
    MainStudRefresh();

    const StudentCardTexts t = StudentCardTextsOf(field);
    lblStudent->setText(t.name);
    LblStudentAddress->setText(t.address);
    LblStudentPhone->setText(t.phones);
    Lbl_BirthInfo->setText(t.birth + PublicSchoolClassText(field("PubSchoolClassID")));
    Lbl_Proffession->setText(t.profession);
    // The AGM is a double here; the conversion makes 1234.0 appear as 1234.
    Lbl_AGMNumber->setText(QString::number(qint64(agm)));

    const platform::Variant photo = field("PHOTO");
    QPixmap picture;
    if (!photo.isNull() && !photo.isEmpty())
        picture.loadFromData(photo.toBytes());
    // Also true when the field holds bytes that cannot be read as a picture, so a damaged photo is
    // shown like a missing one.
    if (picture.isNull()) {
        StudentPhoto->clear();
        StudentPhoto->resize(twipsToPixelsX(kPhotoMaxWidthTwips, this), twipsToPixelsY(kPhotoMaxHeightTwips, this));
        // The box has just been set to its largest size, and the picture lying on it has to cover
        // it.
        StudImgSex->resize(StudentPhoto->size());
        StudImgSex->show();
        // A missing picture file leaves the box empty.
        const QString file = field("FYLO").toBool() ? QStringLiteral("MAN.BMP") : QStringLiteral("WOMAN.BMP");
        StudImgSex->setPixmap(QPixmap(QDir(State().PicturesFolderPath).filePath(file)));
    } else {
        StudentPhoto->setPixmap(picture);
        // Needs the new picture in place, as it takes the size from the label itself.
        SizeTheStudentPhoto();
        StudImgSex->hide();
    }
    Line_Diagr->setGeometry(StudentPhoto->geometry());
    // The box still holds the text of the previous student and commentsId_ that student's ID, so
    // any writing has to happen before either changes. commentsId_ is set last for the same
    // reason.
    CommentsWrite();
    StudRichTextBox->setHtml(stringOf(field("COMMENTS")));
    // Text loaded from the table is not an edit and must not count as one.
    StudRichTextBox->document()->setModified(false);
    commentsId_ = field("ID").toInt();

    // Not being enrolled comes first: a student who is both not enrolled and marked as deleted
    // gets the diagonal and the struck-out name, not the deleted caption.
    if (!enrolled_) {
        Line_Diagr->show();
        Line_Diagr->raise();
        f.setStrikeOut(true);
        lblStudent->setFont(f);
    } else if (field("DELETED").toBool()) {
        // Puts the surname alone, with the prefix, in place of the full name set above.
        lblStudent->setText(QStringLiteral("Σβησμένη: ") + stringOf(field("EPVNYMO")));
        setTextColour(lblStudent, systemColour(0x808080));
    }
    // Shows only that there is a configuration text; its content is not displayed on the card.
    shpConfig->setVisible(!stringOf(field("CONFIG")).isEmpty());
    FolderMarkRenew();
}

void StudentsForm::MainStudRefresh()
{
    // A source without a statement has not been set up for a student yet and is passed over. Each
    // refresh fills its grid afresh without marks, so the layouts below have to come after this
    // loop.
    for (DataSource *s : {Dt_M_ETHSIA, Dt_M_YPMAU, Dt_M_DEBTS, Dt_GROUPS, Dt_M_HMERES, Dt_M_Lessons})
        if (!s->recordSource().isEmpty())
            s->refresh();
    // The four layouts, and the menus once for all of them.
    const CardGridLookups lookups = CardGridLookupsOfBranch();
    // The free functions are called, not the methods of the same names, since three of those would
    // each run CheckMenus again.
    varto::LessonsGridLayout(*GridOf(Grd_ETHSIA), lookups);
    varto::ExamsGridLayout(*GridOf(Grd_YPMAU), lookups);
    varto::DebtsGridLayout(*GridOf(Grd_Debts), lookups);
    varto::GroupsGridLayout(*GridOf(Grd_Groups), lookups);
    CheckMenus();
    // Kept for PrepareStudentCard. The diagonal and the struck-out name are set here too, because
    // mnuDoExam_Click calls this method alone, without a redraw of the whole card.
    enrolled_ = Dt_M_Master->rowCount() > 0 && StudentIsEnrolled(Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble());
    Line_Diagr->setVisible(!enrolled_);
    if (!enrolled_)
        Line_Diagr->raise();
    QFont f = lblStudent->font();
    f.setStrikeOut(!enrolled_);
    lblStudent->setFont(f);
}

void StudentsForm::StudentCardControlsEnable(bool enable)
{
    // A program started on one student from a report view keeps its navigation disabled, so the
    // operator cannot go to other students.
    Frame1->setEnabled(enable && !State().StartedFromView);
    // The folder's menu is not in this list; it opens from imgFolder, which is hidden below when
    // there is no student.
    for (QMenu *m : {PopUpStudent, PopUp_Grd_ETHSIA, PopUp_Grd_YPMAU, mnuStudDebts, mnuGroups})
        m->setEnabled(enable);
    // The single items that follow the student as a group. CheckMenus may then switch some of them
    // off, which is why it has to run later than this.
    for (QAction *a : cardItems)
        a->setEnabled(enable);
    StudentsMainTab->setEnabled(enable);
    StudRichTextBox->setEnabled(enable);
    StudSearchTextBox->setEnabled(enable);
    imgFolder->setVisible(enable);
    imgSMS->setVisible(enable);
}

void StudentsForm::StudentCardClear()
{
    for (QLabel *l : {lblStudent, LblStudentAddress, LblStudentPhone, Lbl_BirthInfo, Lbl_Proffession, Lbl_AGMNumber, Label1})
        l->setText(QString());
    StudImgSex->setPixmap(QPixmap());
    StudentPhoto->clear();
    // As in PrepareStudentCard, before the box is emptied and the ID is reset; afterwards the text
    // and its owner would be lost.
    CommentsWrite();
    StudRichTextBox->clear();
    // 0 means that the box belongs to no student.
    commentsId_ = 0;
    shpConfig->hide();
    ShpStudentFolderHasDocs->hide();
    // Brings the position bar down to no width and leaves its height for the next student.
    lblShowPos->resize(0, lblShowPos->height());
}

}  // namespace varto
