/*
 * Shows the list of groups and, for the current one, its members, timetable and details on three
 * tabs. Dt_Groups drives the rest: when its row changes, Dt_Groups_Reposition queries the members
 * and timetable of that group, then GroupDisplayRefresh sets labels, tabs and buttons from the
 * three sources. The sources are read-only; changes go through functions that write to the branch
 * database, after which the handler refreshes the source concerned. Form_Load must bind the
 * sources before the first refresh. Most button handlers ask OperationAllowed before they do
 * anything.
 */
#include "teachers/frmGR_Main.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/windows_processes.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "teachers/entry_boxes.h"
#include "teachers/frmGR_AddEdit.h"
#include "teachers/groups.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using namespace platform::ui;

namespace {

// The designed places, in twips, that the resize rules start from.
constexpr int kGridLeft = 120;
// The tabs and the kind column keep these widths whatever the window size; layoutApply gives the
// groups grid and its name column what GroupsLayoutOf works out from them.
constexpr int kTabWidth = 4700;
constexpr int kKindColumn = 1100;
// Tab positions, fixed by the order of the addTab calls in the constructor: members 0, timetable
// 1, general 2.
constexpr int kSlotsTable = 1;
constexpr int kGeneralTab = 2;

// Null and empty both become an empty text.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Text and parameters belong together and are always set as a pair here; callers refresh the
// source afterwards to read the rows.
void setSource(DataSource *source, const BoundSql &q)
{
    source->setRecordSource(q.sql);
    source->setParameters(q.params);
}

// True for Yes alone, so closing the question in any other way counts as a refusal.
bool askYesNo(const QString &text, const QString &title, Icon icon)
{
    return messageBox(text, Buttons::YesNo, icon, title, 2) == Answer::Yes;
}

// Reports a change that could not be made and passes the outcome on. GroupDelete stops on false,
// while the row removals ignore the result and refresh their grid in both cases.
bool doneOrBusy(const MarkOutcome &outcome)
{
    if (!outcome.done) {
        messageBox(outcome.busyText, Buttons::Ok, Icon::Exclamation);
        MsgFileBusy();
    }
    return outcome.done;
}

// A missing amount shows as nothing, which keeps it apart from a stored zero, shown with two
// decimals.
QString amountShown(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : platform::formatNumber(v.toDouble(), 2);
}

// A value that is not a date is shown as the text it holds instead of being dropped.
QString dateShown(const Variant &v)
{
    return v.isDate() ? platform::formatDate(v.toDate()) : textOf(v);
}

}  // namespace

// Creates the controls and sources and connects them, but reads no rows; that waits for Form_Load
// at the first show.
frmGR_Main::frmGR_Main(QWidget *parent) : QWidget(parent)
{
    FormBuilder b(this, "frmGR_Main", QStringLiteral("Ομάδες - Κατηγορίες"), 9252, 6900);
    // Closing destroys the window, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the menu bar inside the window on every platform. The shift at the end of the
    // constructor counts on its height being part of the window.
    menuBar->setNativeMenuBar(false);
    mnuClose = menuBar->addAction(QStringLiteral("[<]"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    mnuClose->setToolTip(QStringLiteral("Κλείσιμο"));

    lblCaption = b.add<QLabel>("lblCaption", QString(), {kGridLeft, 60, 9020, 360});
    // Without this the label would not paint the Window colour set in its palette below.
    lblCaption->setAutoFillBackground(true);
    {
        QPalette p = lblCaption->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::white);
        lblCaption->setPalette(p);
        QFont f = lblCaption->font();
        f.setBold(true);
        lblCaption->setFont(f);
    }

    // The groups and what lies under them.
    DBGrid1 = GridOn(this, "DBGrid1", {kGridLeft, 480, 4208, 4300}, b);
    lblCancellation = b.add<QLabel>("lblCancellation", QString(), {kGridLeft, 4860, 4208, 255});
    lblTeacher = b.add<QLabel>("lblTeacher", QString(), {kGridLeft, 5140, 4208, 255});
    txtSearch = b.add<QLineEdit>("txtSearch", QString(), {kGridLeft, 5440, 4208, 315});
    txtSearch->setMaxLength(50);
    txtSearch->setToolTip(QStringLiteral("Εύρεση με μέρος της περιγραφής"));
    const char *groupButtons[][2] = {{"Νέα", "Νέα ομάδα ή κατηγορία"}, {"Διόρθωση", "Διόρθωση στοιχείων"},
                                     {"Διαγραφή", "Διαγραφή ομάδας ή κατηγορίας"}};
    // The index is the meaning: 0 new, 1 correct, 2 delete, as cmdGroup_Click reads it. A step of
    // 1420 with buttons 1360 wide leaves gaps of 60, at lefts 120, 1540 and 2960.
    for (int i = 0; i < 3; ++i) {
        auto *c = b.add<QPushButton>("cmdGroup", i, QString::fromUtf8(groupButtons[i][0]), {kGridLeft + i * 1420, 5900, 1360, 420});
        c->setToolTip(QString::fromUtf8(groupButtons[i][1]));
        cmdGroup.append(c);
    }

    // The tabs of the current group.
    SSTab1 = b.add<QTabWidget>("SSTab1", QString(), {4443, 480, kTabWidth, 6300});
    QWidget *members = new QWidget(SSTab1), *timetable = new QWidget(SSTab1), *general = new QWidget(SSTab1);
    SSTab1->addTab(members, QStringLiteral("Μαθητές"));
    SSTab1->addTab(timetable, QStringLiteral("Πρόγραμμα"));
    SSTab1->addTab(general, QStringLiteral("Γενικά"));

    DBGrid2 = GridOn(members, "DBGrid2", {60, 60, 4480, 3700}, b);
    lblMembersCount = b.add<QLabel>("lblMembersCount", QStringLiteral("0"), {60, 3820, 1500, 285}, members);
    DBCboStudents = b.add<QComboBox>("DBCboStudents", QString(), {60, 4200, 3300, 315}, members);
    DBCboStudents->setProperty("controlType", QStringLiteral("DBCombo"));
    DBCboStudents->setEditable(true);
    // Typed text is for finding a student and must not become an entry of its own; StudentChosen
    // matches it against the entries.
    DBCboStudents->setInsertPolicy(QComboBox::NoInsert);
    cmdStudentAdd = b.add<QPushButton>("cmdStudentAdd", QStringLiteral("Προσθήκη"), {3420, 4170, 1120, 380}, members);
    cmdStudentAdd->setToolTip(QStringLiteral("Προσθέτει τον υποδεδειγμένο σπουδαστή στην Ομάδα"));
    // Stays hidden until DBCboStudents_Change finds that the text names a student.
    cmdStudentAdd->hide();
    cmdStudentRemove = b.add<QPushButton>("cmdStudentRemove", QStringLiteral("Αφαίρεση"), {60, 4700, 1400, 420}, members);
    cmdStudentRemove->setToolTip(QStringLiteral("Αφαιρεί το σπουδαστή από την ομάδα"));
    cmdStudentsRemoveAll = b.add<QPushButton>("cmdStudentsRemoveAll", QStringLiteral("Αφαίρεση όλων"), {1520, 4700, 1500, 420}, members);
    cmdStudentsRemoveAll->setToolTip(QStringLiteral("Αφαιρεί ΟΛΟΥΣ τους σπουδαστές από την ομάδα"));
    cmdStudentsPrint = b.add<QPushButton>("cmdStudentsPrint", QStringLiteral("Εκτύπωση"), {3080, 4700, 1460, 420}, members);
    cmdStudentsPrint->setToolTip(QStringLiteral("Τυπώνει τους μαθητές και τις Ομάδες"));

    fraTimetable = b.add<QGroupBox>("fraTimetable", QString(), {60, 60, 4480, 5000}, timetable);
    DBGrid3 = GridOn(fraTimetable, "DBGrid3", {60, 200, 4360, 3500}, b);
    const struct {
        const char *tip;
        int left, width, maxLength;
    } slotBoxes[] = {{"Τα δύο πρώτα γράμματα της ημέρας (ΔΕ, ΤΡ,...)", 60, 600, 2},
                 {"Η ώρα έναρξης σε μορφή ωω:λλ", 720, 900, 5},
                 {"Η ώρα λήξης σε μορφή ωω:λλ", 1680, 900, 5}};
    for (const auto &s : slotBoxes) {
        // size() is read before the append, so the boxes get the indexes 0, 1 and 2: day, start,
        // end. cmdSlotAdd_Click passes them on in that order.
        auto *t = b.add<QLineEdit>("txtSlot", int(txtSlot.size()), QString(), {s.left, 3840, s.width, 315}, fraTimetable);
        t->setToolTip(QString::fromUtf8(s.tip));
        t->setMaxLength(s.maxLength);
        txtSlot.append(t);
    }
    cmdSlotAdd = b.add<QPushButton>("cmdSlotAdd", QStringLiteral("Προσθήκη"), {2640, 3800, 860, 400}, fraTimetable);
    cmdSlotAdd->setToolTip(QStringLiteral("Προσθέτει μία γραμμή με τα στοιχεία που έχετε εισάγει στα κουτάκια αριστερά"));
    cmdSlotRemove = b.add<QPushButton>("cmdSlotRemove", QStringLiteral("Διαγραφή"), {3560, 3800, 860, 400}, fraTimetable);
    cmdSlotRemove->setToolTip(QStringLiteral("Διαγράφει τη γραμμή του προγράμματος που έχετε επιλέξει"));

    fraGeneral = b.add<QGroupBox>("fraGeneral", QStringLiteral("Στοιχεία Ομάδας"), {60, 60, 4480, 3560}, general);
    // Makes a caption and the value label beside it and returns the value label. The caption's
    // name is the value's with "Caption" added; the temporary QByteArray lives to the end of the
    // statement, long enough for constData().
    const auto dataLabel = [&](QWidget *frame, const char *name, const char *caption, int top) {
        b.add<QLabel>((QByteArray(name) + "Caption").constData(), QString::fromUtf8(caption), {120, top, 1500, 285}, frame);
        return b.add<QLabel>(name, QString(), {1680, top, 2700, 285}, frame);
    };
    lblMAUHMA = dataLabel(fraGeneral, "lblMAUHMA", "Μάθημα:", 300);
    lblCLASSCODE = dataLabel(fraGeneral, "lblCLASSCODE", "Τάξη:", 660);
    lblGeneralTeacher = dataLabel(fraGeneral, "lblGeneralTeacher", "Καθηγητής:", 1020);
    lblGANA_MHNA = dataLabel(fraGeneral, "lblGANA_MHNA", "ανά μήνα:", 1380);
    lblGANA_MAUHTH = dataLabel(fraGeneral, "lblGANA_MAUHTH", "ανά μαθητή:", 1740);
    lblGANA_VRA = dataLabel(fraGeneral, "lblGANA_VRA", "ανά ώρα:", 2100);
    lblKRATHS_POS = dataLabel(fraGeneral, "lblKRATHS_POS", "Κρατήσεις %:", 2460);
    lblKRATHS_DRX = dataLabel(fraGeneral, "lblKRATHS_DRX", "Κρατήσεις €:", 2820);
    fraGeneralPeriod = b.add<QGroupBox>("fraGeneralPeriod", QStringLiteral("Διάστημα λειτουργίας"), {60, 3720, 4480, 1000}, general);
    lblGSTART = dataLabel(fraGeneralPeriod, "lblGSTART", "από:", 300);
    lblGEND = dataLabel(fraGeneralPeriod, "lblGEND", "μέχρι:", 620);

    // Data sources.
    const auto source = [this](const char *name) {
        // The window is the parent, so the sources go with it.
        auto *s = new DataSource(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setReadOnly(true);
        return s;
    };
    Dt_Groups = source("Dt_Groups");
    Dt_Members = source("Dt_Members");
    Dt_Timetable = source("Dt_Timetable");
    Dt_Students = source("Dt_Students");
    // The students that may be chosen; a student marked deleted is not offered.
    Dt_Students->setRecordSource(QStringLiteral(
        "SELECT AGM, CASE WHEN EPVNYMO IS NULL OR ONOMA IS NULL THEN '' ELSE EPVNYMO || ' ' || ONOMA END AS VIEWFIELD "
        "FROM M_MASTER WHERE NOT DELETED ORDER BY EPVNYMO_INDEX, EPVNYMO, ONOMA, AGM"));

    GridFollowSource(this, DBGrid1, Dt_Groups);
    GridFollowSource(this, DBGrid2, Dt_Members);
    GridFollowSource(this, DBGrid3, Dt_Timetable);
    // A re-read source gives the grid its columns anew, so the shown columns, headings and widths
    // are set again after each reset. The widths come from layoutApply, which also serves a
    // resize.
    connectHandler(Dt_Groups, &DataSource::reset, this, "Dt_Groups_Reset", [this] {
        GridColumnsShow(DBGrid1, Dt_Groups, {QStringLiteral("Category"), QStringLiteral("NAME")},
                        {QStringLiteral("Είδος"), QStringLiteral("Περιγραφή")});
        layoutApply();
    });
    connectHandler(Dt_Members, &DataSource::reset, this, "Dt_Members_Reset", [this] {
        GridColumnsShow(DBGrid2, Dt_Members, {QStringLiteral("ONOMEPVN")}, {QStringLiteral("Ονοματεπώνυμο")});
    });
    connectHandler(Dt_Timetable, &DataSource::reset, this, "Dt_Timetable_Reset", [this] {
        GridColumnsShow(DBGrid3, Dt_Timetable, {QStringLiteral("Day"), QStringLiteral("From"), QStringLiteral("To")},
                        {QStringLiteral("Ημέρα"), QStringLiteral("Από ώρα"), QStringLiteral("Μέχρι ώρα")});
    });

    // Handlers.
    connectHandler(Dt_Groups, &DataSource::repositioned, this, "Dt_Groups_Reposition", [this] { Dt_Groups_Reposition(); });
    connectHandler(mnuClose, &QAction::triggered, this, "mnuClose_Click", [this] { close(); });
    connectHandler(txtSearch, &QLineEdit::textChanged, this, "txtSearch_Change", [this] { txtSearch_Change(); });
    // The index is captured by value; a reference to i would be dead by the time a button is
    // clicked.
    for (int i = 0; i < 3; ++i)
        connectHandler(cmdGroup[i], &QPushButton::clicked, this, "cmdGroup_Click", [this, i] { cmdGroup_Click(i); });
    connectHandler(cmdSlotAdd, &QPushButton::clicked, this, "cmdSlotAdd_Click", [this] { cmdSlotAdd_Click(); });
    connectHandler(cmdSlotRemove, &QPushButton::clicked, this, "cmdSlotRemove_Click", [this] { cmdSlotRemove_Click(); });
    // Typing and picking from the list raise different signals, and one action may raise both. The
    // handler works out the state from scratch, so running twice gives the same result.
    connectHandler(DBCboStudents, &QComboBox::editTextChanged, this, "DBCboStudents_Change", [this] { DBCboStudents_Change(); });
    connectHandler(DBCboStudents, &QComboBox::currentIndexChanged, this, "DBCboStudents_Change",
                   [this] { DBCboStudents_Change(); });
    connectHandler(cmdStudentAdd, &QPushButton::clicked, this, "cmdStudentAdd_Click", [this] { cmdStudentAdd_Click(); });
    connectHandler(cmdStudentRemove, &QPushButton::clicked, this, "cmdStudentRemove_Click", [this] { cmdStudentRemove_Click(); });
    connectHandler(cmdStudentsRemoveAll, &QPushButton::clicked, this, "cmdStudentsRemoveAll_Click",
                   [this] { cmdStudentsRemoveAll_Click(); });
    connectHandler(cmdStudentsPrint, &QPushButton::clicked, this, "cmdStudentsPrint_Click", [this] { cmdStudentsPrint_Click(); });
    connectHandler(SSTab1, &QTabWidget::currentChanged, this, "SSTab1_Click", [this] { SSTab1_Click(); });
    EntryArrayConnect(txtSlot);

    // The designed places lie under the menu bar.
    const int menu = menuBar->sizeHint().height();
    // Moves direct children only, since controls inside a frame or tab move with it. It has to
    // come after the last control is made: one added later at its designed place would lie too
    // high by the menu's height.
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != menuBar && !c->isWindow())
            c->move(c->x(), c->y() + menu);
    // The window grows by what the controls moved, so the space below them stays as designed.
    resize(width(), height() + menu);
}

frmGR_Main::~frmGR_Main() = default;

void frmGR_Main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        // Set before Form_Load so that another show event during loading does not load twice. Tab
        // changes are stored from here on, which is why Form_Load blocks the signal when it
        // restores the tab.
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    MousePointerSet(kPointerDefault);
}

void frmGR_Main::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutApply();
}

void frmGR_Main::layoutApply()
{
    // There is nothing to place until the tabs have been made.
    if (!SSTab1)
        return;
    // GroupsLayoutOf calculates in twips, so the window width is converted on the way in and its
    // results are converted back to pixels by px.
    const GroupsLayout l = GroupsLayoutOf(pixelsToTwipsX(width(), this), kTabWidth, kKindColumn, kGridLeft);
    const auto px = [this](int twips) { return twipsToPixelsX(twips, this); };
    // Only the horizontal place changes here; the vertical one was shifted for the menu bar in the
    // constructor and must be left as it is.
    SSTab1->move(px(l.tabLeft), SSTab1->y());
    SSTab1->resize(px(kTabWidth), SSTab1->height());
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, lblCancellation, lblTeacher, txtSearch})
        w->resize(px(l.gridWidth), w->height());
    lblCaption->resize(px(l.captionWidth), lblCaption->height());
    if (Dt_Groups->isOpen()) {
        // With stretching on, Qt would widen the last column and override the width given to it
        // below.
        DBGrid1->horizontalHeader()->setStretchLastSection(false);
        // The field's index in the source serves as the column number in the grid. It is negative
        // for a field the source lacks, which is then passed over.
        const int kind = Dt_Groups->fieldIndex(QStringLiteral("Category")), name = Dt_Groups->fieldIndex(QStringLiteral("NAME"));
        if (kind >= 0)
            DBGrid1->setColumnWidth(kind, px(kKindColumn));
        if (name >= 0)
            DBGrid1->setColumnWidth(name, px(l.nameColumnWidth));
    }
}

// ---------------------------------------------------------------------------------------------
// Loading and the current group

void frmGR_Main::Form_Load()
{
    // Comes first: the sources need their database before studentsFill and the refresh of
    // Dt_Groups read from it.
    FormDataControlsBind(this, State().BranchDBPath, true);
    studentsFill();
    // Kept in the member because the search runs over this same query, so it finds only groups
    // that belong to the list.
    listSql_ = GetSQL(45, {Variant(qint64(State().CurrentSchoolID))});
    setSource(Dt_Groups, listSql_);
    Dt_Groups->refresh();  // the group row change follows
    {
        // Restoring the tab is not a choice by the operator, and loaded_ is already true, so an
        // open signal would store it right away.
        const QSignalBlocker quiet(SSTab1);
        const Variant tab = UserField(QStringLiteral("G_SSTab1"));
        // A stored tab counts only when it is a number from 0 to 2. A missing value, a text or a 3
        // opens the first tab.
        SSTab1->setCurrentIndex(tab.isNumeric() && tab.toInt() >= 0 && tab.toInt() <= 2 ? int(tab.toInt()) : 0);
    }
    // Called outright so that the controls are also set when the list has no row to stand on.
    GroupDisplayRefresh();
    bool any = false;
    // The call stands before the || so that all three rights are asked for; the other way round
    // the first one granted would end the asking. Without 121, 122 and 123 the tabs are hidden
    // altogether.
    for (int i = 0; i < 3; ++i)
        any = OperationAllowed(121 + i, false) || any;
    SSTab1->setVisible(any);
}

void frmGR_Main::studentsFill()
{
    // Clearing and filling change the current entry and the text many times over;
    // DBCboStudents_Change must not run for these.
    const QSignalBlocker quiet(DBCboStudents);
    Dt_Students->refresh();
    // Reads the remaining rows so that rowCount() covers all students and not just those fetched
    // so far.
    Dt_Students->fetchAll();
    DBCboStudents->clear();
    for (int r = 0; r < Dt_Students->rowCount(); ++r)
        DBCboStudents->addItem(textOf(Dt_Students->value(r, QStringLiteral("VIEWFIELD"))),
                               QString::number(Dt_Students->value(r, QStringLiteral("AGM")).toInt()));
    // Qt makes the first entry added to an empty box the current one. Without this reset a student
    // would stand chosen before the operator picked one; the empty text also lets the placeholder
    // show.
    DBCboStudents->setCurrentIndex(-1);
    DBCboStudents->setEditText(QString());
    DBCboStudents->lineEdit()->setPlaceholderText(QStringLiteral("Επιλέξτε σπουδαστή..."));
}

// Gives kNoGroupId when the list is empty or has no current row, so callers can ask at any time
// and test for that one value.
qint32 frmGR_Main::GroupId() const
{
    if (Dt_Groups->rowCount() == 0 || Dt_Groups->currentRow() < 0)
        return kNoGroupId;
    return qint32(Dt_Groups->value(Dt_Groups->currentRow(), QStringLiteral("GROUP_ID")).toInt());
}

// Re-reads the list and makes the group with this id current; the dialog calls it after a save. An
// id that is not in the list leaves the row that the refresh chose.
void frmGR_Main::GroupListRefresh(qint32 groupId)
{
    Dt_Groups->refresh();
    // The group may lie beyond the rows fetched at first, so all are read before the search.
    Dt_Groups->fetchAll();
    for (int r = 0; r < Dt_Groups->rowCount(); ++r)
        if (Dt_Groups->value(r, QStringLiteral("GROUP_ID")).toInt() == groupId) {
            Dt_Groups->setCurrentRow(r);
            break;
        }
}

void frmGR_Main::Dt_Groups_Reposition()
{
    // With no current group this is kNoGroupId, and both queries run with it, replacing the rows
    // of the group shown before.
    const Variant id{qint64(GroupId())};
    setSource(Dt_Members, GetSQL(46, {id}));
    Dt_Members->refresh();
    setSource(Dt_Timetable, GetSQL(48, {id}));
    Dt_Timetable->refresh();
    // Has to follow both refreshes, because it takes the state of the buttons from the row counts
    // of members and timetable.
    GroupDisplayRefresh();
}

// Sets the labels, tabs and buttons from the current rows of the sources. It can be called after
// any change and depends on nothing from an earlier call.
void frmGR_Main::GroupDisplayRefresh()
{
    if (!Dt_Groups->isOpen())
        return;
    // Cleared first, so that nothing of the previous group remains when there is no group now.
    lblTeacher->clear();
    lblGeneralTeacher->clear();
    lblCaption->clear();
    lblMembersCount->setText(QStringLiteral("0"));
    Dt_Groups->fetchAll();
    const bool hasGroups = Dt_Groups->rowCount() > 0 && Dt_Groups->currentRow() >= 0;
    const bool hasMembers = Dt_Members->isOpen() && Dt_Members->rowCount() > 0;
    const bool hasSlots = Dt_Timetable->isOpen() && Dt_Timetable->rowCount() > 0;
    bool isCategory = false;
    const int r = Dt_Groups->currentRow();
    // Reads from the row fixed in r, so it may be used only under hasGroups, where r is known to
    // be a row.
    const auto field = [this, r](const char *name) { return Dt_Groups->value(r, QString::fromLatin1(name)); };
    if (hasGroups) {
        isCategory = textOf(field("Category")) == GroupKindCategory();
        const Variant code = field("K_MA_TEACH_CODE");
        // A group without a teacher code asks for the name of code 0.
        const QString teacher = TeacherNameGet(code.isNull() || code.isEmpty() ? 0 : long(code.toInt()));
        lblTeacher->setText(teacher);
        lblGeneralTeacher->setText(teacher);
        lblCaption->setText(QLatin1Char(' ') + textOf(field("NAME")));
        lblCancellation->setText(GetMessage(field("CANCELLATION").toBool() ? 154 : 155));
        lblMAUHMA->setText(textOf(field("MAUHMA")));
        lblCLASSCODE->setText(textOf(field("CLASSCODE")));
        lblGANA_MHNA->setText(amountShown(field("GANA_MHNA")));
        lblGANA_MAUHTH->setText(amountShown(field("GANA_MAUHTH")));
        lblGANA_VRA->setText(amountShown(field("GANA_VRA")));
        lblKRATHS_POS->setText(amountShown(field("KRATHS_POS")));
        lblKRATHS_DRX->setText(amountShown(field("KRATHS_DRX")));
        lblGSTART->setText(dateShown(field("GSTART")));
        lblGEND->setText(dateShown(field("GEND")));
    } else {
        lblCancellation->clear();
        for (QLabel *l : {lblMAUHMA, lblCLASSCODE, lblGANA_MHNA, lblGANA_MAUHTH, lblGANA_VRA, lblKRATHS_POS, lblKRATHS_DRX,
                          lblGSTART, lblGEND})
            l->clear();
    }
    // The rules for what may be used are kept in GroupControlsStateOf; the lines below only apply
    // its answer, combined with the operator's rights for the tabs.
    const GroupControlsState s = GroupControlsStateOf(hasGroups, isCategory, hasMembers, hasSlots);
    {
        // Greying a tab moves the tabs away from it; that is not the operator's choice of tab.
        const QSignalBlocker quiet(SSTab1);
        SSTab1->setTabEnabled(0, OperationAllowed(121, false));
        // Both conditions must hold: the current row has to allow a timetable, and the operator
        // needs the right to see it.
        SSTab1->setTabEnabled(kSlotsTable, s.timetableAndGeneral && OperationAllowed(122, false));
        SSTab1->setTabEnabled(kGeneralTab, s.timetableAndGeneral && OperationAllowed(123, false));
    }
    // The contents are hidden as well as the tabs greyed, so a page left in view does not show
    // frames that do not apply.
    fraTimetable->setVisible(s.timetableAndGeneral);
    fraGeneral->setVisible(s.timetableAndGeneral);
    fraGeneralPeriod->setVisible(s.timetableAndGeneral);
    cmdGroup[1]->setEnabled(s.editGroup);
    cmdGroup[2]->setEnabled(s.deleteGroup);
    cmdStudentRemove->setEnabled(s.memberButtons);
    cmdStudentsRemoveAll->setEnabled(s.memberButtons);
    cmdStudentsPrint->setEnabled(s.memberButtons);
    cmdSlotRemove->setEnabled(s.removeSlot);
    DBCboStudents->setVisible(s.chooserAndSearch);
    txtSearch->setVisible(s.chooserAndSearch);
    if (hasMembers) {
        // Going to the last row makes the source read all members, so the count is the full one.
        // The return to the first row means that each call of this method also moves the member
        // selection back to the top.
        Dt_Members->moveLast();
        lblMembersCount->setText(QString::number(Dt_Members->rowCount()));
        Dt_Members->moveFirst();
    }
}

// ---------------------------------------------------------------------------------------------
// Search

void frmGR_Main::txtSearch_Change()
{
    // The hourglass lasts until the method returns, by whichever path.
    const PointerScope hourglass;
    const QString text = txtSearch->text();
    // The search goes to the database and returns ids, not rows, so the loop below has to find
    // where they stand in the grid.
    const QSet<qint32> found = GroupSearchMatches(State().BranchDBPath, listSql_, text);
    int first = -1;
    if (!found.isEmpty()) {
        Dt_Groups->fetchAll();
        // Stops at the first match in list order. With the ids 7, 3, 9 in the grid and 9 and 3
        // found, first becomes 1, the row of id 3.
        for (int r = 0; r < Dt_Groups->rowCount() && first < 0; ++r)
            if (found.contains(qint32(Dt_Groups->value(r, QStringLiteral("GROUP_ID")).toInt())))
                first = r;
    }
    // No match keeps the group shown before.
    if (first >= 0)
        Dt_Groups->setCurrentRow(first);
    // Grey tells the operator that the text matches nothing. An empty box is no failed search and
    // gets the form's normal colour back.
    const bool grey = !text.isEmpty() && first < 0;
    QPalette p = txtSearch->palette();
    p.setColor(QPalette::Base, grey ? QColor(190, 190, 190) : palette().color(QPalette::Base));
    txtSearch->setPalette(p);
    DBGrid1->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Groups

void frmGR_Main::cmdGroup_Click(int Index)
{
    // The rights follow the button order: 124 for new, 125 for correcting, 126 for deleting. A new
    // button in between would shift them.
    if (!OperationAllowed(124 + Index))
        return;
    if (Index == 2) {
        GroupDelete(GroupId());
        return;
    }
    // Shown while the dialog is built and loaded; the dialog sets the pointer back in its own
    // showEvent.
    MousePointerSet(kPointerHourglass);
    frmGR_AddEdit dialog(this);
    if (Index == 0) {
        dialog.PrpAction = QStringLiteral("NEW");
        dialog.PrpName = QString();
    } else {
        const int r = Dt_Groups->currentRow();
        dialog.PrpAction = QStringLiteral("EDIT");
        dialog.PrpRecID = GroupId();
        // The name as the list shows it now. The dialog hands it to the entry check and puts it
        // back when the check resets the name.
        dialog.PrpName = r < 0 ? QString() : textOf(Dt_Groups->value(r, QStringLiteral("NAME")));
    }
    dialog.exec();
    MousePointerSet(kPointerDefault);
    DBGrid1->viewport()->update();
    // After a save the dialog has already refreshed the list and chosen the row; this call runs
    // after a cancel too.
    GroupDisplayRefresh();
}

// The question takes kind and name from the current row while the deletion uses groupId, so the
// caller must pass the id of the current group.
void frmGR_Main::GroupDelete(qint32 groupId)
{
    const int r = Dt_Groups->currentRow();
    if (r < 0 || groupId == kNoGroupId)
        return;
    const QList<Variant> params{Variant(textOf(Dt_Groups->value(r, QStringLiteral("Category")))),
                                Variant(textOf(Dt_Groups->value(r, QStringLiteral("NAME"))))};
    if (!askYesNo(GetMessage(35, params), GetMessage(36, params), Icon::Exclamation))
        return;
    // When the deletion did not go through, the list is left as it is, with the group still
    // current.
    if (!doneOrBusy(GroupDeleteMark(State().BranchDBPath, groupId)))
        return;
    // The row change that follows brings members, timetable and controls into line, so
    // GroupDisplayRefresh is not called here.
    Dt_Groups->refresh();
}

// ---------------------------------------------------------------------------------------------
// Timetable

void frmGR_Main::cmdSlotAdd_Click()
{
    if (!OperationAllowed(129))
        return;
    // The day letters come from a setting, so the accepted days follow what is stored there.
    const TimetableCheck slot = TimetableEntryCheck(txtSlot[0]->text(), txtSlot[1]->text(), txtSlot[2]->text(),
                                                    textOf(SettingGet(QStringLiteral("WeekDaysFirstLetters"))));
    // Message 0 means that the entry is in order. Otherwise the boxes keep their texts, so the
    // operator can correct them and try again.
    if (slot.message != 0) {
        messageBox(GetMessage(slot.message), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const qint32 id = TimetableRowAdd(State().BranchDBPath, GroupId(), State().CurrentSchoolID, slot);
    Dt_Timetable->refresh();
    Dt_Timetable->fetchAll();
    // The refresh may put the new row anywhere in the order, so it is found by the id
    // TimetableRowAdd returned and made current.
    for (int r = 0; r < Dt_Timetable->rowCount(); ++r)
        if (Dt_Timetable->value(r, QStringLiteral("ID")).toInt() == id)
            Dt_Timetable->setCurrentRow(r);
    for (QLineEdit *t : txtSlot)
        t->clear();
    GroupDisplayRefresh();
    // Back to the day box, ready for the next line of the timetable.
    txtSlot[0]->setFocus();
}

void frmGR_Main::cmdSlotRemove_Click()
{
    if (!OperationAllowed(130))
        return;
    const int r = Dt_Timetable->currentRow();
    if (r < 0)
        return;
    if (!askYesNo(GetMessage(28), GetMessage(31), Icon::Exclamation))
        return;
    // The outcome only decides whether a message appears. The grid is read again either way and
    // shows what the table really holds.
    doneOrBusy(TimetableRowRemove(State().BranchDBPath, qint32(Dt_Timetable->value(r, QStringLiteral("ID")).toInt())));
    Dt_Timetable->refresh();
    GroupDisplayRefresh();
}

// ---------------------------------------------------------------------------------------------
// Members

QString frmGR_Main::StudentChosen() const
{
    // The current index can lag behind the typed text: after picking one student and typing
    // another's name it may still point to the first. It counts only while its text equals the
    // box; otherwise the exact text is looked up. Trying the index first matters for two students
    // with the same name, where a lookup alone would always give the earlier one.
    const QString text = DBCboStudents->currentText();
    int at = DBCboStudents->currentIndex();
    if (at < 0 || DBCboStudents->itemText(at) != text)
        at = DBCboStudents->findText(text, Qt::MatchExactly);
    return at < 0 || text.isEmpty() ? QString() : DBCboStudents->itemData(at).toString();
}

void frmGR_Main::DBCboStudents_Change()
{
    // The button appears as soon as the text names a student exactly and goes again with the next
    // letter that breaks the match.
    cmdStudentAdd->setVisible(MemberChoiceIsStudent(StudentChosen()));
}

void frmGR_Main::cmdStudentAdd_Click()
{
    if (!OperationAllowed(128))
        return;
    const QString agm = StudentChosen();
    const qint32 group = GroupId();
    // Tested again here although the button is hidden without a student, because there may still
    // be no current group to add to.
    if (!MemberChoiceIsStudent(agm) || group == kNoGroupId)
        return;
    // Being a member already is reported but is no reason to stop; the grid is refreshed in both
    // cases.
    if (GroupMemberAdd(State().BranchDBPath, group, qint32(agm.toLongLong())) == MemberAddResult::AlreadyMember)
        messageBox(GetMessage(181), Buttons::Ok, Icon::Information);
    Dt_Members->refresh();
    GroupDisplayRefresh();
}

void frmGR_Main::cmdStudentRemove_Click()
{
    if (!OperationAllowed(127))
        return;
    // Both rows are needed: the group gives the name for the question, the member row gives what
    // is removed.
    const int g = Dt_Groups->currentRow(), m = Dt_Members->currentRow();
    if (g < 0 || m < 0)
        return;
    const QString name = textOf(Dt_Groups->value(g, QStringLiteral("NAME")));
    // This is the ID of the row in the members list, not the student's AGM; the removal works on
    // that link between student and group.
    const qint32 link = qint32(Dt_Members->value(m, QStringLiteral("ID")).toInt());
    if (!askYesNo(GetMessage(10, {Variant(name)}), QStringLiteral("Σβήσιμο από την ομάδα"), Icon::Exclamation))
        return;
    doneOrBusy(GroupMemberRemove(State().BranchDBPath, link));
    Dt_Members->refresh();
    GroupDisplayRefresh();
}

void frmGR_Main::cmdStudentsRemoveAll_Click()
{
    if (!OperationAllowed(127))
        return;
    const int g = Dt_Groups->currentRow();
    if (g < 0)
        return;
    const QList<Variant> name{Variant(textOf(Dt_Groups->value(g, QStringLiteral("NAME"))))};
    // Asked twice: the whole membership goes at once.
    if (!askYesNo(GetMessage(195, name), GetMessage(196, name), Icon::Question) ||
        !askYesNo(GetMessage(195, name), GetMessage(196, name), Icon::Exclamation))
        return;
    // Works on the whole group by its id, so the row selected in the members grid plays no part.
    GroupMembersRemoveAll(State().BranchDBPath, GroupId());
    Dt_Members->refresh();
    GroupDisplayRefresh();
}

void frmGR_Main::cmdStudentsPrint_Click()
{
    // The members are written to a file in the scrap folder, and printing is left to the program
    // that opens it. An empty failure text means the file was written.
    const MembersExport out = GroupMembersExport(State().BranchDBPath, GroupId(), State().ScrapFolderPath);
    if (!out.failure.isEmpty()) {
        messageBox(GetMessage(kMsgGroupsExportFailed, {Variant(out.path), Variant(out.failure)}), Buttons::Ok, Icon::Critical);
        return;
    }
    // The quotes keep a path with spaces together as one argument.
    ShellOpen(0, QStringLiteral("Open"), QStringLiteral("Excel"), QLatin1Char('"') + out.path + QLatin1Char('"'), QString(), 1);
}

void frmGR_Main::SSTab1_Click()
{
    // Remembers the tab under the key Form_Load reads at the next opening. Changes made by
    // restoring or greying tabs do not arrive here, since both block the signal.
    if (loaded_)
        UserField(QStringLiteral("G_SSTab1"), Variant(qint64(SSTab1->currentIndex())));
}

}  // namespace varto
