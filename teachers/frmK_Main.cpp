/*
 * Shows one school's teachers and, for the selected one, the lessons, students, groups,
 * reductions, bonuses and pay run. Selection drives everything: a new teacher row re-reads
 * students, groups and lessons, a new lesson row re-reads reductions and bonuses, and each step
 * ends by counting the lists to enable the buttons. The constructor builds the controls and
 * connects the handlers, and the first show event then binds the sources to the branch database
 * and makes the first read, so that read already runs through the whole chain. Edits and deletes
 * go through dialogs and helper functions, after which the affected list is read again. The pay
 * run fills a temporary table, shows a report over it and drops it afterwards.
 */
#include "teachers/frmK_Main.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/frmCRView.h"
#include "shell/main_commands.h"
#include "reports/CR_K_misuoi1.h"
#include "reports/CR_K_misuoi2.h"
#include "platform/report/recordset_source.h"
#include "platform/db/recordset.h"
#include "platform/base/error.h"
#include "core/phrase_counts.h"
#include "core/school_calendar.h"
#include "teachers/entry_boxes.h"
#include "teachers/frmK_AbsEdit.h"
#include "teachers/frmK_New.h"
#include "teachers/frmK_NewLesson.h"
#include "teachers/pay_run.h"
#include "teachers/teacher_lists.h"
#include "teachers/teacher_contact.h"
#include "teachers/teacher_records.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// Turns null and empty values into an empty string, so labels and boxes show blank instead of
// whatever text conversion would give for them.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Statement and parameters are replaced together, because parameters left from an earlier
// statement would not fit the new one. Nothing is read here; the caller must call refresh()
// afterwards.
void setSource(DataSource *source, const BoundSql &q)
{
    source->setRecordSource(q.sql);
    source->setParameters(q.params);
}

// The display formats of the lists (short dates, amounts "#,#.00") and, for the absence and bonus
// lists, the in-place correction of a cell through the window's checks instead of the data
// source's buffer.
class GridCells : public QStyledItemDelegate {
public:
    using Commit = std::function<bool(int row, const QString &field, const QString &text)>;
    // Commit may be left out. The delegate then only formats, and text typed in an editor is
    // dropped in setModelData.
    GridCells(DataSource *source, QObject *parent, Commit commit = {})
        : QStyledItemDelegate(parent), source_(source), commit_(std::move(commit))
    {
    }

    // The same text serves for painting and for the start of an edit, so the operator corrects
    // exactly what the cell shows. The tests run in order: blank first, then dates, then the
    // amount column by its field name, and last the plain text of the value.
    QString cellText(const QModelIndex &index) const
    {
        const Variant v = source_->value(index.row(), index.column());
        if (v.isNull() || v.isEmpty())
            return QString();
        const QString field = source_->fields().at(index.column()).name;
        if (v.isDate())
            return platform::formatDate(v.toDateTime().date());
        // The amount is recognised by field name, not by type, so another numeric column keeps its
        // plain text. The comparison ignores case because the name comes from the source's own
        // field list.
        if (field.compare(QLatin1String("POSON"), Qt::CaseInsensitive) == 0)
            return platform::formatNumber(v.toDouble(), 2);
        return v.toString();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class must run first: it fills the option from the model, text included, and
        // would overwrite the formatted text if it came second.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = cellText(index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Every column gets a plain line editor, dates and amounts too. setEditorData and
        // setModelData cast to QLineEdit without a check, so another editor type here means
        // changing both of them.
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(cellText(index));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // The model is deliberately left untouched. The row, the field name and the raw text go to
        // the commit function, whose result is not used here; the cell shows the new value after
        // the list is read again.
        if (commit_)
            commit_(index.row(), source_->fields().at(index.column()).name, static_cast<QLineEdit *>(editor)->text());
    }

private:
    DataSource *source_;
    Commit commit_;
};

// Fields and captions below pair up by position, six of each, and serve both the reductions grid
// and the bonuses grid. Adding or moving a field means doing the same in the captions.
const QStringList kAbsenceFields{QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("To"),
                                 QStringLiteral("POSON"), QStringLiteral("AITIA"), QStringLiteral("MAUHMA")};
const QStringList kAbsenceCaptions{QStringLiteral("Ημερομηνία"), QStringLiteral("Από"), QStringLiteral("Έως"),
                                   QStringLiteral("Ποσόν"), QStringLiteral("Αιτία"), QStringLiteral("Μάθημα / Ομάδα")};

}  // namespace

// Builds the window in a fixed order: controls, data sources, the link of each grid to its source,
// handlers, and finally the shift below the menu bar. No list is read here; that waits for
// Form_Load, when the handlers are already in place.
frmK_Main::frmK_Main(QWidget *parent) : QWidget(parent)
{
    FormBuilder b(this, "frmK_Main", QStringLiteral("Καρτέλες καθηγητών"), 11400, 7200);
    // Closing the window destroys it, so it has to be created with new, and a pointer kept
    // elsewhere is invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the menu bar inside the window on platforms that would move it to the system bar; the
    // shift at the end of the constructor counts on its height here.
    menuBar->setNativeMenuBar(false);
    mnu_Close = menuBar->addAction(QStringLiteral("[<]"));
    mnu_Close->setObjectName(QStringLiteral("mnu_Close"));
    mnuPrintOut = menuBar->addMenu(QStringLiteral("Εκτυπώσεις"));
    mnuPrintOut->setObjectName(QStringLiteral("mnuPrintOut"));
    // Each pair holds the object name and the caption. mnuPrintOutItems takes the actions in this
    // order, so an index into it means the position in this table.
    const char *prints[][2] = {{"mnuKGen", "Γενικός κατάλογος διδασκόντων"},
                               {"mnuYPPOTeachList", "Κατάσταση διδακτικού προσωπικού ΥπΠο"},
                               {"mnuGenTeachList", "Κατάσταση διδακτικού προσωπικού (γενική)"},
                               {"mnuKLabels", "Ετικέτες αλληλογραφίας"}};
    for (const auto &p : prints) {
        QAction *a = mnuPrintOut->addAction(QString::fromUtf8(p[1]));
        a->setObjectName(QString::fromLatin1(p[0]));
        mnuPrintOutItems.append(a);
    }
    mnuPopScanOpen = new QMenu(QStringLiteral("Φάκελος Εγγράφων Καθηγητή"), this);
    mnuPopScanOpen->setObjectName(QStringLiteral("mnuPopScanOpen"));

    // The teachers' list and what lies under it.
    DBGrid1 = GridOn(this, "DBGrid1", {120, 120, 3600, 3900}, b);
    // The index of the button is the choice handed on to listOfTeachers: 0 lists all teachers, 1
    // the active ones.
    obActive = {b.add<QRadioButton>("obActive", 0, QStringLiteral("Όλοι"), {120, 4100, 1000, 300}),
                b.add<QRadioButton>("obActive", 1, QStringLiteral("Ενεργοί"), {1200, 4100, 1200, 300})};
    obActive[0]->setToolTip(QStringLiteral("Εμφανίζονται και τυπώνονται όλοι"));
    obActive[1]->setToolTip(QStringLiteral("Εμφανίζονται και τυπώνονται μόνον οι ενεργοί"));
    obActive[0]->setChecked(true);
    // Label1 is filled by explicit index: 0 to 3 here, 8 and 9 on the money tabs. The numbers
    // between stay unused, so code must not run through it as if it were continuous.
    Label1.insert(0, b.add<QLabel>("Label1", 0, QStringLiteral("Εύρεση =>"), {120, 4480, 1000, 285}));
    txtTeacherSearch = b.add<QLineEdit>("txtTeacherSearch", QString(), {1200, 4450, 2520, 315});
    txtTeacherSearch->setMaxLength(50);
    Label1.insert(1, b.add<QLabel>("Label1", 1, QString(), {120, 4850, 3600, 255}));
    Label1.insert(2, b.add<QLabel>("Label1", 2, QString(), {120, 5120, 3600, 255}));
    Label1.insert(3, b.add<QLabel>("Label1", 3, QString(), {120, 5390, 3600, 255}));
    // The three pictures share top, size and icon scale; the caller gives just the icon, the left
    // edge and the tip.
    const auto picture = [&](const char *name, QStyle::StandardPixmap icon, int left, const QString &tip) {
        auto *l = b.add<QLabel>(name, QString(), {left, 5750, 420, 420});
        l->setPixmap(style()->standardIcon(icon).pixmap(24));
        l->setToolTip(tip);
        return l;
    };
    imgFolder = picture("imgFolder", QStyle::SP_DirIcon, 120, QStringLiteral("Φάκελος αρχείων - Σαρώσεις"));
    imgSMS = picture("imgSMS", QStyle::SP_MessageBoxInformation, 600, QStringLiteral("Αποστολή SMS"));
    imgZoom = picture("imgZoom", QStyle::SP_FileDialogInfoView, 1080, QStringLiteral("Περισσότερες πληροφορίες"));
    const char *teacherButtons[][2] = {{"Νέος", "Νέος καθηγητής"}, {"Διόρθωση", "Διόρθωση στοιχείων καθηγητή"},
                                       {"Διαγραφή", "Διαγραφή καθηγητή"}};
    for (int i = 0; i < 3; ++i) {
        // Left edges come out at 120, 1320 and 2520; with a width of 1150 this leaves a gap of 50
        // between the buttons. The index 0, 1, 2 stands for new, edit and delete in
        // Command1_Click.
        auto *c = b.add<QPushButton>("Command1", i, QString::fromUtf8(teacherButtons[i][0]), {120 + i * 1200, 6300, 1150, 420});
        c->setToolTip(QString::fromUtf8(teacherButtons[i][1]));
        Command1.append(c);
    }

    // The tabs of the current teacher.
    SSTab1 = b.add<QTabWidget>("SSTab1", QString(), {3900, 120, 7380, 6600});
    QWidget *lessons = new QWidget(SSTab1), *people = new QWidget(SSTab1), *money = new QWidget(SSTab1);
    SSTab1->addTab(lessons, QStringLiteral("Μαθήματα"));
    SSTab1->addTab(people, QStringLiteral(" Μαθητές / Ομάδες"));
    SSTab1->addTab(money, QStringLiteral("Οικονομικά"));

    DBGrid2 = GridOn(lessons, "DBGrid2", {60, 60, 3000, 5200}, b);
    const char *lessonButtons[] = {"Νέο", "Διόρθωση", "Διαγραφή"};
    for (int i = 0; i < 3; ++i)
        cmdLessons.append(b.add<QPushButton>("cmdLessons", i, QString::fromUtf8(lessonButtons[i]), {60 + i * 1000, 5400, 960, 400}, lessons));
    cmdLessons[0]->setToolTip(QStringLiteral("Προσθέτει μία γραμμή με τα στοιχεία που έχετε εισάγει στα κουτάκια αριστερά"));
    fraInfo = b.add<QGroupBox>("fraInfo", QStringLiteral("Πληροφορίες"), {3200, 60, 4000, 5740}, lessons);
    // Makes a read-only box with its caption label. The label's name is derived by replacing the
    // first three letters of the box's name, so "txtRank" gives "lblRank"; a name passed here
    // therefore needs a three-letter prefix.
    const auto infoBox = [&](const char *name, const QString &caption, int top, int left = 1500, int width = 1200) {
        b.add<QLabel>((QByteArray("lbl") + (name + 3)).constData(), caption, {120, top + 30, 1350, 285}, fraInfo);
        auto *t = b.add<QLineEdit>(name, QString(), {left, top, width, 315}, fraInfo);
        t->setReadOnly(true);
        return t;
    };
    txtANA_MAUHTH = infoBox("txtANA_MAUHTH", QStringLiteral("Μαθητή"), 300);
    txtANA_VRA = infoBox("txtANA_VRA", QStringLiteral("Ώρα"), 700);
    txtANA_MHNA = infoBox("txtANA_MHNA", QStringLiteral("Μήνα"), 1100);
    b.add<QLabel>("lblKrathseis", QStringLiteral("Κρατήσεις"), {120, 1500, 1500, 285}, fraInfo);
    txtKRATHS_POS = infoBox("txtKRATHS_POS", QStringLiteral("%"), 1850);
    txtKRATHS_DRX = infoBox("txtKRATHS_DRX", QStringLiteral("€"), 2250);
    txtRank = infoBox("txtRank", QStringLiteral("Βαθμός διδάσκοντα"), 2650, 1500, 2350);
    txtSupervisor = infoBox("txtSupervisor", QStringLiteral("Επιβλέπων"), 3050, 1500, 2350);
    b.add<QLabel>("lblComments", QStringLiteral("Σχόλια μαθήματος"), {120, 3450, 3000, 285}, fraInfo);
    txtComments = b.add<QTextEdit>("txtComments", QString(), {120, 3750, 3750, 900}, fraInfo);
    txtComments->setReadOnly(true);
    txtYPPO_REGIST = infoBox("txtYPPO_REGIST", QStringLiteral("Αρ και ημερομηνία έγκρισης"), 4800, 1500, 2350);

    DBGrid3 = GridOn(people, "DBGrid3", {60, 60, 7100, 2900}, b);
    DBGrid4 = GridOn(people, "DBGrid4", {60, 3050, 7100, 2300}, b);
    b.add<QLabel>("lblStudents", QStringLiteral("μαθητές"), {60, 5480, 900, 285}, people);
    // Both counters start at 0 and are written by TeacherControlsEnable from the number of rows in
    // the two lists.
    txtStudentsCount = b.add<QLineEdit>("txtStudentsCount", QStringLiteral("0"), {1000, 5450, 800, 315}, people);
    b.add<QLabel>("lblGroups", QStringLiteral("ομάδες"), {2000, 5480, 900, 285}, people);
    txtGroupsCount = b.add<QLineEdit>("txtGroupsCount", QStringLiteral("0"), {2900, 5450, 800, 315}, people);
    txtStudentsCount->setReadOnly(true);
    txtGroupsCount->setReadOnly(true);
    cmdPrintStudGroup = b.add<QPushButton>("cmdPrintStudGroup", QStringLiteral("Εκτύπωση"), {5800, 5420, 1300, 400}, people);
    cmdPrintStudGroup->setToolTip(QStringLiteral("Τυπώνει τους μαθητές και τις Ομάδες"));

    SSTab2 = b.add<QTabWidget>("SSTab2", QString(), {60, 60, 7180, 5800}, money);
    QWidget *absences = new QWidget(SSTab2), *bonuses = new QWidget(SSTab2), *pay = new QWidget(SSTab2);
    SSTab2->addTab(absences, QStringLiteral("Μειώσεις"));
    SSTab2->addTab(bonuses, QStringLiteral("Επιπλέον"));
    SSTab2->addTab(pay, QStringLiteral("Μισθοδοσία"));
    const QString gridTip = QStringLiteral("Μπορείτε να διορθώσετε τα πεδία με 'κλικ' στο αντίστοιχο κουτί");
    const char *rowButtons[] = {"Νέα", "Διόρθωση", "Διαγραφή"};
    Label1.insert(8, b.add<QLabel>("Label1", 8, QString(), {60, 60, 6900, 285}, absences));
    DBGrid5 = GridOn(absences, "DBGrid5", {60, 400, 6950, 4400}, b);
    Label1.insert(9, b.add<QLabel>("Label1", 9, QString(), {60, 60, 6900, 285}, bonuses));
    DBGrid6 = GridOn(bonuses, "DBGrid6", {60, 400, 6950, 4400}, b);
    // The two rows of buttons stand at the same places on their own tabs and use the same indexes:
    // 0 new, 1 edit, 2 delete. One handler, cmdAbs_Click, serves both and is told by a flag which
    // list is meant.
    for (int i = 0; i < 3; ++i) {
        cmdAbs.append(b.add<QPushButton>("cmdAbs", i, QString::fromUtf8(rowButtons[i]), {60 + i * 1000, 4900, 960, 400}, absences));
        cmdBonus.append(b.add<QPushButton>("cmdBonus", i, QString::fromUtf8(rowButtons[i]), {60 + i * 1000, 4900, 960, 400}, bonuses));
    }
    for (QTableView *g : {DBGrid5, DBGrid6}) {
        g->setToolTip(gridTip);
        // A double click, a click on an already selected cell or the edit key opens the editor.
        // Selection is by cell and not by row, since the correction concerns a single field.
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed);
        g->setSelectionBehavior(QAbstractItemView::SelectItems);
    }

    auto *period = b.add<QGroupBox>("fraPeriod", QStringLiteral("Επιλογή χρονικού διαστήματος"), {60, 60, 3400, 1900}, pay);
    DBCb_Months = b.add<QComboBox>("DBCb_Months", QString(), {120, 300, 3100, 315}, period);
    DBCb_Months->setProperty("controlType", QStringLiteral("DBCombo"));
    for (int i = 0; i < 2; ++i) {
        auto *d = b.add<QDateEdit>("DTPicker1", i, QString(), {120, 800 + i * 450, 1800, 315}, period);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        DTPicker1.append(d);
    }
    auto *way = b.add<QGroupBox>("fraPayWay", QStringLiteral("Ο καθηγητής πληρώνεται"), {3600, 60, 3400, 1100}, pay);
    // Each pair of radio buttons lies in its own group box, which keeps the pairs exclusive
    // independently of each other. Their captions are more than labels: cmdCalcPay_Click puts the
    // text of the chosen ones into the report heading.
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Ανεξάρτητα από την είσπραξη"), {120, 300, 3200, 300}, way),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("Μόνο αν έχει πληρώσει ο μαθητής"), {120, 650, 3200, 300}, way)};
    auto *who = b.add<QGroupBox>("fraPayWho", QStringLiteral("Στον κατάλογο να περιληφθούν"), {3600, 1250, 3400, 1100}, pay);
    Option2 = {b.add<QRadioButton>("Option2", 0, QStringLiteral("Όλοι οι καθηγητές"), {120, 300, 3200, 300}, who),
               b.add<QRadioButton>("Option2", 1, QStringLiteral("Μόνο ο καθηγητής: "), {120, 650, 3200, 300}, who)};
    Option1[0]->setChecked(true);
    Option2[0]->setChecked(true);
    PBar1 = b.add<QProgressBar>("PBar1", QString(), {60, 2600, 6900, 300}, pay);
    PBar1->hide();
    cmdCalcPay = b.add<QPushButton>("cmdCalcPay", QStringLiteral("Υπολογισμός"), {60, 3100, 1800, 450}, pay);
    cmdCalcPay->setToolTip(QStringLiteral("Υπολογίζει και τυπώνει τις αμοιβές"));

    // Data sources.
    const auto source = [this](const char *name, bool readOnly = true) {
        auto *s = new DataSource(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setReadOnly(readOnly);
        return s;
    };
    Dt_K_Master = source("Dt_K_Master");
    Dt_K_ETHSIA = source("Dt_K_ETHSIA");
    dt_K_Students = source("dt_K_Students");
    dt_K_Groups = source("dt_K_Groups");
    dt_K_Absence = source("dt_K_Absence", false);
    dt_K_Bonus = source("dt_K_Bonus", false);
    dt_K_Check = source("dt_K_Check");
    dt_AS_Months = source("dt_AS_Months");
    // This statement never changes, so it is set once here; the read itself happens in Form_Load,
    // after the source has its database.
    dt_AS_Months->setRecordSource(QStringLiteral("SELECT * FROM AS_MONTHS ORDER BY MonthNO"));
    dt_Rep1 = source("dt_Rep1");

    // Pairs each grid with its source. The loop below depends on this table for both the link and
    // the delegate, so a new grid needs a line here.
    const std::pair<QTableView *, DataSource *> grids[] = {{DBGrid1, Dt_K_Master},   {DBGrid2, Dt_K_ETHSIA},
                                                           {DBGrid3, dt_K_Students}, {DBGrid4, dt_K_Groups},
                                                           {DBGrid5, dt_K_Absence},  {DBGrid6, dt_K_Bonus}};
    for (const auto &[grid, src] : grids) {
        GridFollowSource(this, grid, src);
        GridCells::Commit commit;
        // Only reductions and bonuses get a commit function. For the other four grids it stays
        // empty and their delegate just formats.
        if (src == dt_K_Absence || src == dt_K_Bonus)
            commit = [this, src](int row, const QString &field, const QString &text) {
                // Starts as false and changes only when AbsenceCellCommit returns, so a commit
                // that breaks off inside the handler is reported as not saved.
                bool saved = false;
                runHandler(this, "DBGrid_AfterColEdit", [&] { saved = AbsenceCellCommit(src, row, field, text); });
                return saved;
            };
        grid->setItemDelegate(new GridCells(src, grid, commit));
    }
    // The visible columns and their captions are chosen again on each reset of a source, not once
    // at the start, because a list gets its fields when it is read and may be read with another
    // statement.
    connectHandler(Dt_K_Master, &DataSource::reset, this, "Dt_K_Master_Reset", [this] {
        gridColumns(DBGrid1, {QStringLiteral("EPVNYMO"), QStringLiteral("ONOMA")}, {QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα")});
    });
    connectHandler(Dt_K_ETHSIA, &DataSource::reset, this, "Dt_K_ETHSIA_Reset",
                   [this] { gridColumns(DBGrid2, {QStringLiteral("MAUHMA")}, {QStringLiteral("Μάθημα")}); });
    connectHandler(dt_K_Students, &DataSource::reset, this, "dt_K_Students_Reset", [this] {
        gridColumns(DBGrid3, {QStringLiteral("ONOMEPVN"), QStringLiteral("MAUHMA")},
                    {QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Μάθημα")});
    });
    connectHandler(dt_K_Groups, &DataSource::reset, this, "dt_K_Groups_Reset",
                   [this] { gridColumns(DBGrid4, {QStringLiteral("NAME")}, {QStringLiteral("Ονομασία")}); });
    connectHandler(dt_K_Absence, &DataSource::reset, this, "dt_K_Absence_Reset",
                   [this] { gridColumns(DBGrid5, kAbsenceFields, kAbsenceCaptions); });
    connectHandler(dt_K_Bonus, &DataSource::reset, this, "dt_K_Bonus_Reset",
                   [this] { gridColumns(DBGrid6, kAbsenceFields, kAbsenceCaptions); });
    bindControl(Label1[1], Dt_K_Master, QStringLiteral("ODOS"));
    bindControl(Label1[2], Dt_K_Master, QStringLiteral("POLH"));
    bindControl(Label1[3], Dt_K_Master, QStringLiteral("THLEFVNA"));

    // Handlers.
    connectHandler(Dt_K_Master, &DataSource::repositioned, this, "Dt_K_Master_Reposition", [this] { Dt_K_Master_Reposition(); });
    connectHandler(Dt_K_ETHSIA, &DataSource::repositioned, this, "Dt_K_ETHSIA_Reposition", [this] { Dt_K_ETHSIA_Reposition(); });
    for (auto [list, label] : {std::pair{dt_K_Absence, 8}, std::pair{dt_K_Bonus, 9}})
        connectHandler(list, &DataSource::repositioned, this, "dt_K_Absence_Reposition", [this, list, label] {
            // The label above the list names the lesson or group of the current row. With no rows
            // it is cleared if the teacher has lessons; if there are none it is left alone, so
            // that the "Χωρίς μάθημα" written by Dt_K_ETHSIA_Reposition stays visible.
            if (list->rowCount() > 0)
                Label1[label]->setText(textOf(list->value(list->currentRow(), QStringLiteral("MAUHMA"))));
            else if (Dt_K_ETHSIA->rowCount() > 0)
                Label1[label]->clear();
        });
    connectHandler(mnu_Close, &QAction::triggered, this, "mnu_Close_Click", [this] { close(); });
    for (int i = 0; i < 2; ++i) {
        connectHandler(obActive[i], &QRadioButton::clicked, this, "obActive_Click", [this, i] { obActive_Click(i); });
        // Stores the choice for the next opening. The signal used is clicked, which Qt does not
        // emit for setChecked, so restoring the choice in Form_Load does not write it back.
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click",
                       [i] { UserField(QStringLiteral("KPayWay"), Variant(qint64(i))); });
        connectHandler(Option2[i], &QRadioButton::clicked, this, "Option2_Click",
                       [i] { UserField(QStringLiteral("KPayInclude"), Variant(qint64(i))); });
    }
    connectHandler(txtTeacherSearch, &QLineEdit::textChanged, this, "txtTeacherSearch_Change", [this] { txtTeacherSearch_Change(); });
    for (int i = 0; i < 3; ++i) {
        connectHandler(Command1[i], &QPushButton::clicked, this, "Command1_Click", [this, i] { Command1_Click(i); });
        connectHandler(cmdLessons[i], &QPushButton::clicked, this, "cmdLessons_Click", [this, i] { cmdLessons_Click(i); });
        connectHandler(cmdAbs[i], &QPushButton::clicked, this, "cmdAbs_Click", [this, i] { cmdAbs_Click(i, false); });
        connectHandler(cmdBonus[i], &QPushButton::clicked, this, "cmdBonus_Click", [this, i] { cmdAbs_Click(i, true); });
    }
    connectHandler(SSTab1, &QTabWidget::currentChanged, this, "SSTab1_Click", [this] { SSTab1_Click(); });
    connectHandler(SSTab2, &QTabWidget::currentChanged, this, "SSTab2_Click", [this] { SSTab2_Click(); });
    TeacherListsConnect(this);  // the print menu and cmdPrintStudGroup
    connectHandler(cmdCalcPay, &QPushButton::clicked, this, "cmdCalcPay_Click", [this] { cmdCalcPay_Click(); });
    // Unlike clicked, currentIndexChanged also fires when code changes the month. Form_Load uses
    // this to fill the dates; other places that must not trigger it block the signals.
    connectHandler(DBCb_Months, &QComboBox::currentIndexChanged, this, "DBCb_Months_Click", [this] { DBCb_Months_Click(); });
    for (int i = 0; i < 2; ++i)
        connectHandler(DTPicker1[i], &QDateEdit::dateChanged, this, "DTPicker1_Change", [this, i] { DTPicker1_Change(i); });
    TeacherContactConnect(this);

    // The designed places lie under the menu bar.
    const int menu = menuBar->sizeHint().height();
    // Moves just the direct children, since whatever lies in a tab or group box moves with its
    // parent. The popup menu is a child too, but counts as a window and is skipped. This has to
    // come after all controls are created, or later ones would lie too high by the height of the
    // menu.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    // Adds the same height to the window, so the lowest controls are not cut off by the shift.
    resize(width(), height() + menu);
}

frmK_Main::~frmK_Main() = default;

// Loads the data at the first show only; showing the window again after hiding it keeps lists and
// selection. The pointer is set back to the default at every show.
void frmK_Main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        // Set before the load, so a further show event arriving while Form_Load runs does not
        // start it a second time. The tab handlers also look at this flag and therefore count as
        // active during the load.
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    MousePointerSet(kPointerDefault);
}

// The cast is unchecked: the grid must already have a DataTableModel as its model. Fields and
// captions pair up by position.
void frmK_Main::gridColumns(QTableView *grid, const QStringList &fields, const QStringList &captions)
{
    GridColumnsShow(grid, static_cast<DataTableModel *>(grid->model())->source(), fields, captions);
}

// ---------------------------------------------------------------------------------------------
// Loading

void frmK_Main::Form_Load()
{
    // The sources need their database before anything is refreshed, so this comes before the list
    // of teachers and the months.
    FormDataControlsBind(this, State().BranchDBPath, true);
    // Choice 0 matches the radio button checked in the constructor. The refresh inside starts the
    // whole chain of dependent lists.
    listOfTeachers(0);
    // The pay run's choices.
    dt_AS_Months->refresh();
    {
        // Clearing the box and adding its first item both change the current index, and each
        // change would otherwise run DBCb_Months_Click with a half-filled list.
        const QSignalBlocker quiet(DBCb_Months);
        DBCb_Months->clear();
        for (int r = 0; r < dt_AS_Months->rowCount(); ++r)
            DBCb_Months->addItem(textOf(dt_AS_Months->value(r, QStringLiteral("MonthName"))),
                                 QVariant(qlonglong(dt_AS_Months->value(r, QStringLiteral("MonthNO")).toInt())));
        // Adding the first item makes it current. Without this reset, a wanted month that stands
        // first, say 1 in January, would be no change of index, the handler would not run and the
        // dates would stay unset.
        DBCb_Months->setCurrentIndex(-1);
    }
    // Placed outside the blocked part on purpose: the change of index runs DBCb_Months_Click,
    // which fills both dates. If the current month is not in the table, findData gives -1 and no
    // month is selected.
    DBCb_Months->setCurrentIndex(DBCb_Months->findData(QVariant(qlonglong(platform::os::now().date().month()))));
    // Accepts 1 as the second choice and takes everything else as the first, so a null, a text or
    // a 5 gives 0 and never an index outside the two buttons.
    const auto choice = [](const char *field) {
        const Variant v = UserField(QString::fromLatin1(field));
        return v.isNumeric() && v.toInt() == 1 ? 1 : 0;
    };
    Option1[choice("KPayWay")]->setChecked(true);
    Option2[choice("KPayInclude")]->setChecked(true);
    // The tabs the operator chose last.
    const auto tab = [](const char *field) {
        const Variant v = UserField(QString::fromLatin1(field));
        return v.isNumeric() && v.toInt() >= 0 && v.toInt() <= 2 ? int(v.toInt()) : 0;
    };
    {
        // loaded_ is already true at this point, so without the blockers restoring the tabs would
        // run their handlers and store the values just read.
        const QSignalBlocker quiet1(SSTab1), quiet2(SSTab2);
        SSTab1->setCurrentIndex(tab("K_SSTab1"));
        SSTab2->setCurrentIndex(tab("K_SSTab2"));
    }
    fraInfo->setVisible(SettingGet(QStringLiteral("ShowInfoOnTeacherLesson")).toBool());
    // The rights of the tabs, silently: a tab that may not be used is greyed.
    mnuPrintOut->setEnabled(OperationAllowed(114, false));
    // The number of the right follows the tab index: 115, 116, 117 for the outer tabs and 118,
    // 119, 120 for the inner ones. Reordering tabs therefore changes which right governs them.
    for (int i = 0; i < 3; ++i)
        SSTab1->setTabEnabled(i, OperationAllowed(115 + i, false));
    // The inner tabs lie on the third outer tab, so they are hidden altogether when that one is
    // not allowed.
    SSTab2->setVisible(SSTab1->isTabEnabled(2));
    for (int i = 0; i < 3; ++i)
        SSTab2->setTabEnabled(i, OperationAllowed(118 + i, false));
}

void frmK_Main::listOfTeachers(int choice)
{
    // The statement is kept in a member because the search runs against the same one and so finds
    // only teachers of the list now shown.
    listSql_ = choice == 0 ? GetSQL(28) : GetSQL(141);
    setSource(Dt_K_Master, listSql_);
    Dt_K_Master->refresh();  // the teacher row change follows
}

void frmK_Main::obActive_Click(int Index)
{
    listOfTeachers(Index);
}

// The code of the selected teacher, or kNoTeacherCode when the list is empty or has no current
// row. Callers compare with that constant before using the result as a key.
qint32 frmK_Main::TeacherCode() const
{
    if (Dt_K_Master->rowCount() == 0 || Dt_K_Master->currentRow() < 0)
        return kNoTeacherCode;
    return qint32(Dt_K_Master->value(Dt_K_Master->currentRow(), QStringLiteral("TEACH_CODE")).toInt());
}

// Reads the list again and puts it on the row with the given key. All rows are fetched first,
// since the wanted one may lie beyond those loaded so far. The first match ends the search;
// without a match the row that refresh() left current stays.
void frmK_Main::listMoveTo(DataSource *list, const QString &keyField, qint32 id)
{
    list->refresh();
    list->fetchAll();
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->value(r, keyField).toInt() == id) {
            list->setCurrentRow(r);
            break;
        }
}

void frmK_Main::TeacherListRefresh(qint32 teachCode)
{
    // No call of TeacherControlsEnable is needed here, as the handler of the teacher row change
    // ends with it.
    listMoveTo(Dt_K_Master, QStringLiteral("TEACH_CODE"), teachCode);
}

void frmK_Main::LessonListRefresh(qint32 kEtId)
{
    listMoveTo(Dt_K_ETHSIA, QStringLiteral("K_ET_ID"), kEtId);
    TeacherControlsEnable();
}

void frmK_Main::AbsenceListRefresh(bool bonus, qint32 kAbId)
{
    // The row change of these two lists updates only the label above the grid, so the buttons have
    // to be set by the explicit call that follows.
    listMoveTo(bonus ? dt_K_Bonus : dt_K_Absence, QStringLiteral("K_AB_ID"), kAbId);
    TeacherControlsEnable();
}

// ---------------------------------------------------------------------------------------------
// Changes of the current rows

void frmK_Main::Dt_K_Master_Reposition()
{
    // May be kNoTeacherCode. The three lists are then still read again with that code, so they do
    // not go on showing the previous teacher's rows.
    const qint32 code = TeacherCode();
    if (code != kNoTeacherCode) {
        const int r = Dt_K_Master->currentRow();
        // The caption carries the name because the pay run copies it into the report heading when
        // one teacher is chosen.
        Option2[1]->setText(QStringLiteral("Μόνο ο καθηγητής: ") + textOf(Dt_K_Master->value(r, QStringLiteral("EPVNYMO"))) +
                            QLatin1Char(' ') + textOf(Dt_K_Master->value(r, QStringLiteral("ONOMA"))));
    }
    // One argument list serves all three statements: the teacher first, the school second. The
    // order matters to each of them.
    const QList<SqlArg> args{Variant(qint64(code)), Variant(qint64(State().CurrentSchoolID))};
    setSource(dt_K_Students, GetSQL(32, args));
    dt_K_Students->refresh();
    setSource(dt_K_Groups, GetSQL(33, args));
    dt_K_Groups->refresh();
    // Lessons come last. Their refresh sets off Dt_K_ETHSIA_Reposition, which counts all lists for
    // the buttons, and by then students and groups must already be those of the new teacher.
    setSource(Dt_K_ETHSIA, GetSQL(29, args));
    Dt_K_ETHSIA->refresh();  // the lesson row change follows
    TeacherControlsEnable();
}

void frmK_Main::Dt_K_ETHSIA_Reposition()
{
    const int r = Dt_K_ETHSIA->currentRow();
    // Reads from the row fixed at the start. It is used only inside the branch that has checked
    // for a valid row.
    const auto field = [this, r](const char *name) { return Dt_K_ETHSIA->value(r, QString::fromLatin1(name)); };
    if (Dt_K_ETHSIA->rowCount() > 0 && r >= 0) {
        // Reductions and bonuses are asked for by the teacher's code and not by the lesson, so
        // moving between lessons of one teacher passes the same argument again.
        const Variant teacher{qint64(field("TEACH_CODE").toInt())};
        setSource(dt_K_Absence, GetSQL(37, {teacher}));
        setSource(dt_K_Bonus, GetSQL(38, {teacher}));
        const Variant title = field("TITLOS");
        // A lesson without a title skips the lookup. The condition is built from the integer
        // value, so nothing but a number gets into the text; a title of 3 gives "ID = 3".
        txtRank->setText(title.isNull() || title.isEmpty()
                             ? QString()
                             : textOf(GetField(State().BranchDBPath, QStringLiteral("K_RANKS"),
                                               QStringLiteral("ID = ") + QString::number(title.toInt()), QStringLiteral("RANK"), false)));
        const Variant supervisor = field("EPIBLEPVN");
        // Zero counts as no supervisor, just like null and empty, and leaves the box blank instead
        // of looking for a teacher with code 0.
        const bool hasSupervisor = !supervisor.isNull() && !supervisor.isEmpty() && supervisor.toInt() != 0;
        txtSupervisor->setText(hasSupervisor ? TeacherNameGet(long(supervisor.toInt())) : QString());
        txtANA_MAUHTH->setText(textOf(field("ANA_MAUHTH")));
        txtANA_VRA->setText(textOf(field("ANA_VRA")));
        txtANA_MHNA->setText(textOf(field("ANA_MHNA")));
        txtKRATHS_POS->setText(textOf(field("KRATHS_POS")));
        txtKRATHS_DRX->setText(textOf(field("KRATHS_DRX")));
        txtComments->setPlainText(textOf(field("COMMENTS")));
        txtYPPO_REGIST->setText(textOf(field("YPPO_REGIST")));
    } else {
        for (DataSource *s : {dt_K_Absence, dt_K_Bonus}) {
            // A condition that is never true gives an open list with no rows, which can be
            // refreshed and counted like the others. The parameters are cleared too, as this
            // statement has no place for the teacher's code.
            s->setRecordSource(QStringLiteral("SELECT * FROM K_ABSENCE WHERE 0"));
            s->setParameters({});
        }
        for (QLineEdit *t : {txtANA_MAUHTH, txtANA_VRA, txtANA_MHNA, txtKRATHS_POS, txtKRATHS_DRX, txtRank, txtSupervisor,
                             txtYPPO_REGIST})
            t->clear();
        txtComments->clear();
        // Written before the two refreshes below. The handler of the list row change leaves these
        // labels alone while there are no lessons.
        Label1[8]->setText(QStringLiteral("Χωρίς μάθημα"));
        Label1[9]->setText(QStringLiteral("Χωρίς μάθημα"));
    }
    // Both branches only set the statements; the reading is done here once for either case.
    dt_K_Absence->refresh();
    dt_K_Bonus->refresh();
    TeacherControlsEnable();
}

// Counts the rows of the six lists and sets buttons, pictures and counters from the counts. It has
// to run after every change in a list, and may be called repeatedly without harm to the selection
// logic, since it takes everything from the current state of the sources.
void frmK_Main::TeacherControlsEnable()
{
    const auto rows = [](DataSource *s) {
        // A source not opened yet counts as empty, which happens when the first list changes
        // before the others are read.
        if (!s->isOpen())
            return 0;
        // rowCount() covers only the rows fetched so far, so without this the counters could show
        // too few students or groups.
        s->fetchAll();
        return s->rowCount();
    };
    TeacherListCounts counts;
    counts.teachers = rows(Dt_K_Master);
    counts.lessons = rows(Dt_K_ETHSIA);
    counts.absences = rows(dt_K_Absence);
    counts.bonuses = rows(dt_K_Bonus);
    counts.students = rows(dt_K_Students);
    counts.groups = rows(dt_K_Groups);
    // The rules themselves lie in TeacherControlsStateOf, which sees nothing but the counts. A
    // change of rule belongs there, while this method only carries the result to the controls.
    const TeacherControlsState s = TeacherControlsStateOf(counts);
    txtTeacherSearch->setEnabled(s.search);
    // Does not depend on the counts, so that the first teacher can be entered into an empty list.
    Command1[0]->setEnabled(true);
    Command1[1]->setEnabled(s.editTeacher);
    Command1[2]->setEnabled(s.deleteTeacher);
    // Folder and card are hidden, not greyed, when the state does not allow them.
    imgFolder->setVisible(s.folderAndCard);
    imgZoom->setVisible(s.folderAndCard);
    cmdLessons[0]->setEnabled(s.newLesson);
    cmdLessons[1]->setEnabled(s.editDeleteLesson);
    cmdLessons[2]->setEnabled(s.editDeleteLesson);
    cmdAbs[0]->setEnabled(s.newAbsenceBonus);
    cmdBonus[0]->setEnabled(s.newAbsenceBonus);
    cmdAbs[1]->setEnabled(s.editDeleteAbsence);
    cmdAbs[2]->setEnabled(s.editDeleteAbsence);
    cmdBonus[1]->setEnabled(s.editDeleteBonus);
    cmdBonus[2]->setEnabled(s.editDeleteBonus);
    cmdPrintStudGroup->setEnabled(s.printStudentsGroups);
    txtStudentsCount->setText(QString::number(counts.students));
    txtGroupsCount->setText(QString::number(counts.groups));
}

// ---------------------------------------------------------------------------------------------
// Search

void frmK_Main::txtTeacherSearch_Change()
{
    const PointerScope hourglass;
    const QString text = txtTeacherSearch->text();
    // Gives a set of codes without any order. The loop below goes through the list from the top
    // and stops at the first code in the set, so the topmost matching teacher on the screen is
    // selected.
    const QSet<qint32> found = TeacherSearchMatches(State().BranchDBPath, listSql_, text);
    int first = -1;
    if (!found.isEmpty()) {
        Dt_K_Master->fetchAll();
        for (int r = 0; r < Dt_K_Master->rowCount() && first < 0; ++r)
            if (found.contains(qint32(Dt_K_Master->value(r, QStringLiteral("TEACH_CODE")).toInt())))
                first = r;
    }
    // No match keeps the teacher shown before.
    if (first >= 0)
        Dt_K_Master->setCurrentRow(first);
    // Grey means that something was typed and nobody was found. An empty box is never grey, even
    // though it may have no match either.
    const bool grey = !text.isEmpty() && first < 0;
    QPalette p = txtTeacherSearch->palette();
    // The normal colour is taken from the window's palette and not from the box's own, which may
    // still hold the grey of the previous letter.
    p.setColor(QPalette::Base, grey ? QColor(190, 190, 190) : palette().color(QPalette::Base));
    txtTeacherSearch->setPalette(p);
    DBGrid1->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Buttons

void frmK_Main::Command1_Click(int Index)
{
    // The right follows the button: 106 for new, 107 for edit, 108 for delete. Without it nothing
    // is opened or changed.
    if (!OperationAllowed(106 + Index))
        return;
    if (Index == 2) {
        TeacherDelete();
        return;
    }
    frmK_New dialog(this);
    dialog.PrpAction = Index == 0 ? QStringLiteral("NEW") : QStringLiteral("EDIT");
    // A new teacher is passed as record 0; for an edit the selected teacher's code is the key.
    // Both properties must be set before exec(), which returns only when the dialog closes.
    dialog.PrpRecID = Index == 0 ? 0 : TeacherCode();
    dialog.exec();
    DBGrid1->viewport()->update();
}

void frmK_Main::cmdLessons_Click(int Index)
{
    // Rights 109, 110 and 111 stand for new, edit and delete of a lesson.
    if (!OperationAllowed(109 + Index))
        return;
    {
        const PointerScope hourglass;
        if (Index == 2) {
            TeacherLessonDelete();
        } else {
            const int r = Dt_K_ETHSIA->currentRow();
            frmK_NewLesson dialog(this);
            dialog.PrpAction = Index == 0 ? QStringLiteral("NEW") : QStringLiteral("EDIT");
            // The check of r keeps value() from being asked for row -1 when no lesson is selected;
            // the dialog then gets 0.
            dialog.PrpRecID = Index == 0 || r < 0 ? 0 : qint32(Dt_K_ETHSIA->value(r, QStringLiteral("K_ET_ID")).toInt());
            dialog.exec();
        }
    }
    // Runs after each of the three actions, also when a dialog was cancelled, since the counts are
    // simply taken again.
    TeacherControlsEnable();
}

// Serves the buttons of both money lists: the flag picks the list and, for new and edit, tells the
// dialog which kind of row it handles.
void frmK_Main::cmdAbs_Click(int Index, bool bonus)
{
    DataSource *list = bonus ? dt_K_Bonus : dt_K_Absence;
    if (Index == 2) {
        // The list is read again only if the row was really marked; after a "no" or a busy file it
        // stays as it is.
        if (AbsenceDelete(list))
            list->refresh();
    } else {
        const int r = list->currentRow();
        frmK_AbsEdit dialog(this);
        // PrpBonus is given as text, which its assignment operator turns into a yes/no value. All
        // three properties have to be set before exec(), because the dialog reads its row while
        // opening.
        dialog.PrpBonus = bonus ? QStringLiteral("True") : QStringLiteral("False");
        dialog.PrpAction = Index == 0 ? QStringLiteral("NEW") : QStringLiteral("EDIT");
        dialog.PrpRecID = Index == 0 || r < 0 ? 0 : qint32(list->value(r, QStringLiteral("K_AB_ID")).toInt());
        dialog.exec();
    }
    TeacherControlsEnable();
}

void frmK_Main::SSTab1_Click()
{
    // Before the first show there is no restored tab yet, and storing the index then would
    // overwrite the operator's last choice.
    if (loaded_)
        UserField(QStringLiteral("K_SSTab1"), Variant(qint64(SSTab1->currentIndex())));
}

void frmK_Main::SSTab2_Click()
{
    if (loaded_)
        UserField(QStringLiteral("K_SSTab2"), Variant(qint64(SSTab2->currentIndex())));
}

// ---------------------------------------------------------------------------------------------
// The pay run

void frmK_Main::DBCb_Months_Click()
{
    // With no month selected there is no period to set, and the dates keep their values.
    const QVariant month = DBCb_Months->currentData();
    if (DBCb_Months->currentIndex() < 0 || !month.isValid())
        return;
    // The school year of the working state, or (before one is set) that of the setting.
    bool ok = false;
    const Variant current = State().SchoolYearStart;
    // ok stays false when there is no stored start, since toDate() is not called then. The single
    // test below thus covers a missing start as well as one that cannot be read as a date.
    QDate start = current.isNull() || current.isEmpty() ? QDate() : current.toDate(&ok);
    if (!ok || !start.isValid())
        start = SchoolYearStartDateGet();
    const PayPeriod p = PayMonthPeriod(int(month.toLongLong()), start);
    // Each setDate() runs DTPicker1_Change. Without the flag the first of them would be taken for
    // a change by hand, which corrects the second date and clears the month just chosen.
    datesSetting_ = true;
    DTPicker1[0]->setDate(p.from);
    DTPicker1[1]->setDate(p.to);
    datesSetting_ = false;
}

// Handles a date changed by the operator; the index is not needed because both dates are always
// judged together. Only the end date is written back, so the start date remains as entered.
void frmK_Main::DTPicker1_Change(int)
{
    if (datesSetting_)
        return;
    const PayPeriod p = PayPeriodAfterHandChange({DTPicker1[0]->date(), DTPicker1[1]->date()});
    datesSetting_ = true;
    DTPicker1[1]->setDate(p.to);
    datesSetting_ = false;
    // A period set by hand no longer belongs to a month, and the pay run learns this from the
    // empty selection. The blocker keeps the change from running the month handler.
    const QSignalBlocker quiet(DBCb_Months);
    DBCb_Months->setCurrentIndex(-1);
}

void frmK_Main::cmdCalcPay_Click()
{
    // The run handles events while it works, so this handler could be entered again; a second call
    // ends here.
    if (payRunning_)
        return;
    PayRunRequest q;
    q.period = {DTPicker1[0]->date(), DTPicker1[1]->date()};
    // Follows the rule of the date handler: a selected month means that the dates are still those
    // the month gave.
    q.monthChosen = DBCb_Months->currentIndex() >= 0;
    q.fromCollected = Option1[1]->isChecked();
    q.oneTeacher = Option2[1]->isChecked();
    if (q.oneTeacher) {
        q.teacherCode = TeacherCode();
        // Checked before the button is disabled and the bar shown, so this early return has
        // nothing to restore.
        if (q.teacherCode == kNoTeacherCode) {
            messageBox(GetMessage(1046), Buttons::Ok, Icon::Exclamation);
            return;
        }
    }
    const QString heading =
        PayRunHeading(q.period, Option1[q.fromCollected ? 1 : 0]->text(), Option2[q.oneTeacher ? 1 : 0]->text());

    // One run at a time; the button, the bar and the flag come back however the run ends.
    payRunning_ = true;
    cmdCalcPay->setEnabled(false);
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->show();
    // Runs whenever the method is left, by an early return or an exception too. In a successful
    // run this is after the report window closes, so the button stays disabled while the report is
    // open.
    const auto restore = qScopeGuard([this] {
        PBar1->hide();
        cmdCalcPay->setEnabled(true);
        payRunning_ = false;
    });

    PayRunOutcome run;
    {
        const PointerScope hourglass;
        QElapsedTimer sinceYield;
        sinceYield.start();
        run = PayRunTableMake(q, [this, &sinceYield](int value, int maximum) {
            // The maximum goes first, as QProgressBar ignores a value outside its range. The value
            // is also capped: 105 reported against a maximum of 100 sets the bar to 100.
            PBar1->setMaximum(maximum);
            PBar1->setValue(std::min(value, maximum));
            // The window repaints and the bar moves; the operator's input waits for the end.
            if (sinceYield.elapsed() >= 50) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceYield.restart();
            }
        });
    }
    if (!run.ok()) {
        messageBox(run.failure, Buttons::Ok, Icon::Exclamation);
        return;
    }
    // Declared before the recordset, the report and the view, which are destroyed in reverse
    // order. They are therefore gone by the time the source is closed and the table dropped, and
    // the close comes first because the source reads that table.
    const auto dropTable = qScopeGuard([this, &run] {
        dt_Rep1->close();
        PayRunTableDrop(run.table);
    });
    // Set at each run, since the table lies in the work database while the other lists read the
    // branch, and its name comes from the outcome of this run.
    dt_Rep1->setDatabaseName(State().WorkDBPath);
    dt_Rep1->setRecordSource(run.table);
    dt_Rep1->setParameters({});
    dt_Rep1->refresh();
    platform::db::Recordset rs = dt_Rep1->recordset();
    const platform::report::RecordsetSource records(rs);
    // The two report forms differ in their fields, so the Create and Bind functions must come from
    // the same pair, chosen by the same flag.
    const std::unique_ptr<platform::report::Report> report = q.fromCollected ? CR_K_misuoi2Create() : CR_K_misuoi1Create();
    if (q.fromCollected)
        CR_K_misuoi2Bind(*report, records);
    else
        CR_K_misuoi1Bind(*report, records);
    report->object(QString::fromLatin1(kPayHeading))->setText(heading);
    report->object(QString::fromLatin1(kPaySchool))->setText(SchoolNameGet(State().CurrentSchoolID));
    frmCRView view(this);
    view.PrpCaption = q.fromCollected ? QStringLiteral("Μισθοδοσία Καθηγητών (β)") : QStringLiteral("Μισθοδοσία Καθηγητών");
    // The view gets plain pointers and does not take over the unique_ptr. Report and records are
    // locals of this method and live until after exec() returns.
    view.PrpReport = report.get();
    view.PrpRecSet = &records;
    view.exec();
}

// ---------------------------------------------------------------------------------------------
// Deletes

namespace {

// True for an explicit yes; any other answer counts as no. The value, a name or a kind of entry,
// goes into the title and not into the question.
bool askYesNo(long text, long title, const QString &titleValue)
{
    return messageBox(GetMessage(text), Buttons::YesNo, Icon::Exclamation, GetMessage(title, {Variant(titleValue)}), 2) ==
           Answer::Yes;
}

// Shows the reason when a row could not be marked and returns whether it was, so that the callers
// read their list again only after a real change.
bool markedOrBusy(const MarkOutcome &outcome)
{
    if (!outcome.done) {
        messageBox(outcome.busyText, Buttons::Ok, Icon::Exclamation);
        MsgFileBusy();
    }
    return outcome.done;
}

}  // namespace

// The order of the steps matters: entries that still depend on the teacher are counted first, so
// the operator is not asked about a delete that would be refused. Then come the question, the
// marking and the refresh, and each failure ends the method with the list unchanged.
void frmK_Main::TeacherDelete()
{
    const int r = Dt_K_Master->currentRow();
    if (r < 0)
        return;
    const QString name = textOf(Dt_K_Master->value(r, QStringLiteral("EPVNYMO"))) + QLatin1Char(' ') +
                         textOf(Dt_K_Master->value(r, QStringLiteral("ONOMA")));
    const qint32 code = TeacherCode();
    const int blockers = TeacherDeleteBlockers(State().BranchDBPath, code);
    if (blockers > 0) {
        // The message takes the name and the number of blocking entries, in this order.
        messageBox(GetMessage(24, {Variant(name), Variant(qint64(blockers))}), Buttons::Ok);
        return;
    }
    if (!askYesNo(22, 23, name))
        return;
    if (!markedOrBusy(TeacherDeleteMark(State().BranchDBPath, code)))
        return;
    // Brings up another current teacher, or none, and through the row change also the lists that
    // depend on it.
    Dt_K_Master->refresh();
}

// Follows the steps of TeacherDelete for the selected lesson, with its K_ET_ID as the key. The
// caller sets the buttons afterwards.
void frmK_Main::TeacherLessonDelete()
{
    const int r = Dt_K_ETHSIA->currentRow();
    if (r < 0)
        return;
    const QString name = textOf(Dt_K_ETHSIA->value(r, QStringLiteral("MAUHMA")));
    const qint32 id = qint32(Dt_K_ETHSIA->value(r, QStringLiteral("K_ET_ID")).toInt());
    const int blockers = LessonDeleteBlockers(State().BranchDBPath, id);
    if (blockers > 0) {
        messageBox(GetMessage(25, {Variant(name), Variant(qint64(blockers))}), Buttons::Ok);
        return;
    }
    if (!askYesNo(26, 27, name))
        return;
    if (markedOrBusy(LessonDeleteMark(State().BranchDBPath, id)))
        Dt_K_ETHSIA->refresh();
}

// Returns true only when the row was marked, and leaves the refresh to the caller. Nothing is
// counted beforehand as for teachers and lessons; the question is the one step before the marking.
bool frmK_Main::AbsenceDelete(DataSource *list)
{
    const int r = list->currentRow();
    if (r < 0)
        return false;
    // The word in the question's title comes from the row's own BONUS field and not from the tab
    // on which the button was pressed.
    const QString kind = list->value(r, QStringLiteral("BONUS")).toBool() ? QStringLiteral("Επιπλέον") : QStringLiteral("Μείωσης");
    if (!askYesNo(28, 29, kind))
        return false;
    return markedOrBusy(AbsenceDeleteMark(State().BranchDBPath, qint32(list->value(r, QStringLiteral("K_AB_ID")).toInt())));
}

// Checks one corrected cell, stores it by the row's key and has the list read again. The typed
// text never enters the source's buffer, so a refused entry needs no undo: the cell simply shows
// the stored value again.
bool frmK_Main::AbsenceCellCommit(DataSource *list, int row, const QString &field, const QString &text)
{
    const AbsenceCellValue checked = AbsenceCellCheck(field, text);
    if (!checked.ok) {
        // Some refusals carry no message number and end silently; in both cases nothing is
        // written.
        if (checked.message > 0)
            messageBox(GetMessage(checked.message), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    // The key is read now, while the row number still matches the list the operator edited; after
    // the refresh it could point to another row.
    const qint32 id = qint32(list->value(row, QStringLiteral("K_AB_ID")).toInt());
    // What is stored is the value converted by the check, not the text as typed.
    const bool saved = AbsenceCellSave(State().BranchDBPath, id, field, checked.value);
    // The list shows what is stored, on the same row.
    QTimer::singleShot(0, list, [this, list, row] {
        runHandler(this, "DBGrid_AfterUpdate", [&] {
            list->refresh();
            list->setCurrentRow(row);
        });
    });
    return saved;
}

}  // namespace varto
