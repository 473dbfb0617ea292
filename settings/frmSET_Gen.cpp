/*
 * Runs the dialog that edits the student sets of the working branch and starts add-on programs on
 * them. The set list drives the rest: a choice puts the set's ID into the parameters of dtStud,
 * whose rows fill the members grid, and moves dtSets so that the bound comment and labels follow.
 * Both sources are read-only; changes go through the set functions with the branch database path,
 * after which the rows are read again. Form_Load runs on the first show and must bind the sources
 * before they are refreshed.
 */
#include "settings/frmSET_Gen.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/frmX_PickList.h"
#include "lib/stored_sql.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "settings/addons.h"
#include "settings/settings.h"
#include "settings/student_sets.h"
#include "shell/view_start.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// Designed sizes in twips.
constexpr int kActionTop = 360;  // within the frame
constexpr int kActionsScrollTop = 300;  // the scrolled area begins below the frame's title
// Button tops are measured inside the scrolled widget, so the scroll area's own top is taken off:
// 360 - 300 leaves 60 twips above the first button.
constexpr int kActionTopInside = kActionTop - kActionsScrollTop;
constexpr int kActionHeight = 540;
constexpr int kActionLeft = 900;
constexpr int kActionWidth = 1200;
constexpr int kPickWidth = 6500;

// Indexed by the column order of the members query. A change of that order must be matched here,
// in the hidden columns and widths of the grid, and in the column numbers given to MemberColumn.
const char *const kMemberCaptions[] = {"M_SetLink.ID", "AGM", "ETHSIA_ID", "±", "Ονοματεπώνυμο", "Μάθημα", "Τάξη", "Ημ. εγγρ"};

// Dates of the members' grid as the office reads them.
class MemberCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the shown text changes; the model still holds the full date and time. Values of other
    // types keep the base class's formatting.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.metaType().id() == QMetaType::QDateTime)
            return platform::formatDate(value.toDateTime().date());
        return QStyledItemDelegate::displayText(value, locale);
    }
};

}  // namespace

frmSET_Gen::frmSET_Gen(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmSET_Gen", QStringLiteral("Σύνολα"), 15600, 9500);
    // A fixed border and no close box: cmdExit is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setProperty("BorderStyle", 3);

    lblSetsTitle = b.add<QLabel>("lblSetsTitle", QStringLiteral("Καταχωρημένα σύνολα"), {120, 120, 3600, 285});
    DBLSets = b.add<QListWidget>("DBLSets", QString(), {120, 420, 3600, 4200});
    Text1 = b.add<QTextEdit>("Text1", QString(), {120, 4740, 3600, 2300});
    Text1->setReadOnly(true);
    lblSets = {b.add<QLabel>("lblSets", 0, QString(), {120, 7140, 3600, 285}),
               b.add<QLabel>("lblSets", 1, QString(), {120, 7460, 3600, 285})};
    lblStudTitle = b.add<QLabel>("lblStudTitle", QStringLiteral("Σπουδαστές που ανήκουν στο αριστερά επιλεχθέν σύνολο"),
                                 {3900, 120, 8000, 285});
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {3900, 420, 8000, 7320});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection keeps one current member, the one that the remove, card and add-on commands
    // read through MemberColumn.
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    cmdAddStud = b.add<QPushButton>("cmdAddStud", QStringLiteral("+"), {3900, 7860, 600, 450});
    cmdAddStud->setToolTip(QStringLiteral("Προσθέτει σπουδαστή στο σύνολο"));
    cmdStudDelete = b.add<QPushButton>("cmdStudDelete", QStringLiteral("Αφαίρεση"), {4600, 7860, 1500, 450});
    cmdStudDelete->setToolTip(QStringLiteral("Αφαιρεί το σπουδαστή από το σύνολο"));
    cmdStudDeleteAll = b.add<QPushButton>("cmdStudDeleteAll", QStringLiteral("Αφαίρεση όλων"), {6200, 7860, 1800, 450});
    cmdStudDeleteAll->setToolTip(QStringLiteral("Αφαιρεί ΟΛΟΥΣ τους σπουδαστές από το σύνολο"));
    cmdXVA = b.add<QPushButton>("cmdXVA", QStringLiteral("Καρτέλα"), {8100, 7860, 1500, 450});
    cmdXVA->setToolTip(QStringLiteral("Μετάβαση στην καρτέλα του σπουδαστή"));
    cmdSetDelete = b.add<QPushButton>("cmdSetDelete", QStringLiteral("Διαγραφή συνόλου"), {120, 7860, 1750, 450});
    cmdSetDelete->setToolTip(QStringLiteral("Σβήνει το επιλεγμένο σύνολο"));
    cmdSetDeleteAll = b.add<QPushButton>("cmdSetDeleteAll", QStringLiteral("Διαγραφή όλων"), {1970, 7860, 1750, 450});
    cmdSetDeleteAll->setToolTip(QStringLiteral("Σβήνε όλα τα σύνολα"));

    fraActions = b.add<QGroupBox>("fraActions", QStringLiteral("Ενέργειες επί συνόλου (Actions)"), {12100, 120, 3380, 9135});
    fraActions->setToolTip(fraActions->title());
    // The frame scrolls, so that buttons past the sixteenth can be reached.
    scrActions = new QScrollArea(fraActions);
    scrActions->setObjectName(QStringLiteral("scrActions"));
    scrActions->setFrameShape(QFrame::NoFrame);
    scrActions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrActions->setGeometry(twipsToPixels(QRect(30, kActionsScrollTop, 3320, 8800), this));
    auto *actionsInside = new QWidget;
    actionsInside->setObjectName(QStringLiteral("picActions"));
    actionsInside->resize(twipsToPixels(QRect(0, 0, 3000, kActionTopInside + kActionHeight + 60), this).size());
    scrActions->setWidget(actionsInside);
    // The first button exists before the description files are known. AddOnButtonsLoad reuses it
    // for file 0 and copies its icon size to the buttons it adds.
    auto *first = b.add<QToolButton>("imgAction", 0, QString(), {kActionLeft, kActionTopInside, kActionWidth, kActionHeight},
                                     actionsInside);
    first->setIconSize(twipsToPixels(QRect(0, 0, kActionWidth - 120, kActionHeight - 90), this).size());
    imgAction = {first};
    imgActionMan = b.add<QLabel>("imgActionMan", QString(), {0, 0, 480, 480}, fraActions);
    imgActionMan->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    // The label stays hidden because it only holds the picture that AddOnButtonsLoad falls back
    // on.
    imgActionMan->hide();

    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {10400, 8900, 1500, 450});
    cmdExit->setDefault(true);
    // Enter and Esc both press cmdExit, which stands in for the missing close box.
    b.enterEsc(cmdExit, cmdExit);

    dtSets = new DataSource(this);
    dtSets->setObjectName(QStringLiteral("dtSets"));
    dtSets->setReadOnly(true);
    dtSets->setRecordSource(QString::fromLatin1(kLiveSetsSql));
    dtStud = new DataSource(this);
    dtStud->setObjectName(QStringLiteral("dtStud"));
    dtStud->setReadOnly(true);
    DBGrid1->setModel(new DataTableModel(dtStud, DBGrid1));
    DBGrid1->setItemDelegate(new MemberCells(DBGrid1));
    // Bound controls show the current row of dtSets, so DBLSets_Click has to move that row when
    // another set is chosen.
    bindControl(Text1, dtSets, QStringLiteral("SET_COMMENTS"));
    bindControl(lblSets[0], dtSets, QStringLiteral("SET_CREATION_PROGUSER"));
    bindControl(lblSets[1], dtSets, QStringLiteral("SET_CREATIONDATE"));

    // Runs on each reset of dtStud, because the columns come with the query: captions, hidden
    // columns and widths are set again after the rows are read.
    QObject::connect(dtStud, &DataSource::reset, DBGrid1, [this] {
        for (int c = 0; c < DBGrid1->model()->columnCount() && c < 8; ++c)
            DBGrid1->model()->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kMemberCaptions[c]));
        DBGrid1->setColumnHidden(0, true);
        DBGrid1->setColumnHidden(2, true);
        // A width of 0 means that the column is skipped here, which fits the two hidden ones. The
        // eighth column has no entry because the last section stretches over the space left.
        const int widths[] = {0, 700, 0, 350, 3000, 1800, 600};
        for (int c = 0; c < 7 && c < DBGrid1->model()->columnCount(); ++c)
            if (widths[c] > 0)
                DBGrid1->setColumnWidth(c, twipsToPixelsX(widths[c], this));
        // The reset leaves the grid without a current cell, so the source's current row is marked
        // again. Column 1 is used because column 0 is hidden.
        if (dtStud->rowCount() > 0)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(dtStud->currentRow(), 1));
    });
    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would stay silent. The handler carries the grid's row over to dtStud, where
    // MemberColumn reads it.
    QObject::connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex &current) {
                         if (current.isValid())
                             runHandler(this, "DBGrid1_RowColChange", [&] { dtStud->setCurrentRow(current.row()); });
                     });
    // The signal follows the current row, so the arrow keys choose a set as well as the mouse
    // does. Code that refills the list has to block it.
    connectHandler(DBLSets, &QListWidget::currentRowChanged, this, "DBLSets_Click", [this] { DBLSets_Click(); });
    connectHandler(cmdAddStud, &QPushButton::clicked, this, "SetMemberAdd", [this] { SetMemberAdd(); });
    connectHandler(cmdStudDelete, &QPushButton::clicked, this, "cmdStudDelete_Click", [this] { cmdStudDelete_Click(); });
    connectHandler(cmdStudDeleteAll, &QPushButton::clicked, this, "cmdStudDeleteAll_Click",
                   [this] { cmdStudDeleteAll_Click(); });
    connectHandler(cmdSetDelete, &QPushButton::clicked, this, "cmdSetDelete_Click", [this] { cmdSetDelete_Click(); });
    connectHandler(cmdSetDeleteAll, &QPushButton::clicked, this, "cmdSetDeleteAll_Click",
                   [this] { cmdSetDeleteAll_Click(); });
    connectHandler(cmdXVA, &QPushButton::clicked, this, "cmdXVA_Click", [this] { cmdXVA_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
    connectHandler(first, &QToolButton::clicked, this, "imgAction_Click", [this] { AddOnStart(0); });
}

// Loads the window on its first show only. The load waits until then, and not in the constructor,
// so that its messages have a shown window behind them.
void frmSET_Gen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before Form_Load runs, so that a second show event arriving during the load, for
    // instance around a message box, does not start it again.
    loaded_ = true;
    inLoad_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    inLoad_ = false;
}

void frmSET_Gen::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    // SetsRefresh refreshes dtStud before a set is picked, so the source needs a complete query by
    // then. The set ID -1 serves as the placeholder until DBLSets_Click puts in the chosen one.
    const BoundSql none = GetSQL(kSqlSetMembers, {qint64(-1)});
    dtStud->setRecordSource(none.sql);
    dtStud->setParameters(none.params);
    SetsRefresh(true);
    // With no set left the window is already on its way out, and the add-on folder need not be
    // read.
    if (!closing_)
        AddOnButtonsLoad();
}

// Gives nullopt, not 0, when no row is current, so that callers can tell "no set" from an ID and
// leave without touching the database.
std::optional<qint64> frmSET_Gen::SelectedSetId() const
{
    const QListWidgetItem *item = DBLSets->currentItem();
    if (!item || !item->data(Qt::UserRole).isValid())
        return std::nullopt;
    return item->data(Qt::UserRole).toLongLong();
}

// Reads the current row of dtStud, not the grid, so hidden columns can be asked for too. A closed
// source, no current row or a column past the last one gives an empty string.
QString frmSET_Gen::MemberColumn(int column) const
{
    if (!dtStud->isOpen() || dtStud->currentRow() < 0 || column >= dtStud->columnCount())
        return QString();
    const Variant v = dtStud->value(dtStud->currentRow(), column);
    // The first three columns hold keys, which are passed on as text and partly turned back into
    // numbers. Writing them as whole numbers keeps decimals and number formats out of them.
    if (v.isNumeric() && column <= 2)
        return QString::number(v.toInt());
    return v.toString();
}

void frmSET_Gen::closeNoSetLeft()
{
    closing_ = true;
    // From its own load the window's modal loop has not begun yet: it ends as soon as it begins.
    if (inLoad_)
        QTimer::singleShot(0, this, [this] { done(Rejected); });
    else
        done(Rejected);
    messageBox(GetMessage(kMsgNoSetLeft), Buttons::Ok, Icon::None);
}

// With reload the set list is read again and the first set chosen; without it only the buttons are
// brought into line. The two forms call each other through DBLSets_Click, which passes false, so
// the chain ends after one round.
void frmSET_Gen::SetsRefresh(bool reload)
{
    if (reload) {
        dtSets->refresh();
        // Comes before the loop over rowCount, so that the list is filled from the complete
        // result.
        dtSets->fetchAll();
        dtStud->refresh();
        {
            // Clearing the list and setting its current row would each fire the row signal and run
            // DBLSets_Click on a half-filled list. The signals are held for this block and the
            // pick is made once, by hand, below.
            const QSignalBlocker quiet(DBLSets);
            DBLSets->clear();
            for (int r = 0; r < dtSets->rowCount(); ++r) {
                auto *item = new QListWidgetItem(dtSets->value(r, QStringLiteral("SET_NAME")).toString(), DBLSets);
                // The ID travels with the item, so two sets with the same name are still told
                // apart.
                item->setData(Qt::UserRole, qlonglong(dtSets->value(r, QStringLiteral("SET_ID")).toInt()));
            }
            if (DBLSets->count() > 0)
                DBLSets->setCurrentRow(0);
        }
        if (DBLSets->count() == 0) {
            closeNoSetLeft();
            return;
        }
        DBLSets_Click();
        return;  // the pick refreshes the commands
    }
    // The key column is empty only when there is no current member, so it tells whether the member
    // commands have something to work on.
    const bool members = !MemberColumn(0).isEmpty();
    cmdStudDelete->setEnabled(members);
    cmdStudDeleteAll->setEnabled(members);
    cmdXVA->setEnabled(members);
    const bool set = SelectedSetId().has_value();
    cmdSetDelete->setEnabled(set);
    cmdSetDeleteAll->setEnabled(set);
    cmdAddStud->setEnabled(true);
}

void frmSET_Gen::DBLSets_Click()
{
    const auto setId = SelectedSetId();
    if (!setId)
        return;
    // Finds the row by ID and not by list position. Moving dtSets makes the comment, maker and
    // date follow the choice.
    for (int r = 0; r < dtSets->rowCount(); ++r)
        if (dtSets->value(r, QStringLiteral("SET_ID")).toInt() == *setId) {
            dtSets->setCurrentRow(r);
            break;
        }
    // The query and its parameters have to be in place before the refresh, which resets the grid
    // and marks its current row. The buttons are judged last, from the new members.
    const BoundSql q = GetSQL(kSqlSetMembers, {*setId});
    dtStud->setRecordSource(q.sql);
    dtStud->setParameters(q.params);
    dtStud->refresh();
    DBGrid1->viewport()->update();
    SetsRefresh(false);
}

// Any answer other than Yes counts as a refusal, so callers go on only after an explicit Yes.
bool frmSET_Gen::ask(const QString &prompt, const QString &title)
{
    return messageBox(prompt, Buttons::YesNo, Icon::Question, title, 2) == Answer::Yes;
}

void frmSET_Gen::cmdSetDelete_Click()
{
    const auto setId = SelectedSetId();
    if (!setId)
        return;
    // The name is taken from the list before the delete, and serves both the question and its
    // title.
    const Variant name(DBLSets->currentItem()->text());
    if (!ask(GetMessage(kMsgSetDeleteAsk, {name}), GetMessage(kMsgSetDeleteTitle, {name})))
        return;
    SetDelete(State().BranchDBPath, *setId);
    SetsRefresh(true);
}

void frmSET_Gen::cmdSetDeleteAll_Click()
{
    if (!ask(GetMessage(kMsgSetsDeleteAllAsk), GetMessage(kMsgSetsDeleteAllTitle)))
        return;
    SetsDeleteAll(State().BranchDBPath);
    messageBox(GetMessage(kMsgNoSetLeft), Buttons::Ok, Icon::Information);
    SetsRefresh(true);
}

// The link is named by the set's ID and the enrolment's key in column 2. The student's name from
// column 4 is only for the question. Without a set or a member nothing is asked.
void frmSET_Gen::cmdStudDelete_Click()
{
    const auto setId = SelectedSetId();
    const QString enrolment = MemberColumn(2);
    if (!setId || enrolment.isEmpty())
        return;
    const Variant student(MemberColumn(4));
    const Variant set(DBLSets->currentItem()->text());
    if (!ask(GetMessage(kMsgSetMemberRemoveAsk, {student, set}), GetMessage(kMsgSetMemberRemoveTitle, {student})))
        return;
    SetMemberRemove(State().BranchDBPath, *setId, enrolment.toLongLong());
    SetsRefresh(true);
}

void frmSET_Gen::cmdStudDeleteAll_Click()
{
    const auto setId = SelectedSetId();
    if (!setId)
        return;
    const Variant set(DBLSets->currentItem()->text());
    if (!ask(GetMessage(kMsgSetMembersRemoveAllAsk, {set}), GetMessage(kMsgSetMembersRemoveAllTitle)))
        return;
    SetMembersRemoveAll(State().BranchDBPath, *setId);
    // A reload chooses the first set again, so the set just emptied does not stay current unless
    // it is the first.
    SetsRefresh(true);
}

// Offers the candidates for the chosen set in a pick list, turns the picked line back into its
// keys and inserts the member. Without a set, candidates or a pick it ends with nothing changed.
void frmSET_Gen::SetMemberAdd()
{
    const auto setId = SelectedSetId();
    if (!setId)
        return;
    const PointerScope hourglass;
    const QStringList lines = SetCandidateLines(State().BranchDBPath, *setId);
    if (lines.isEmpty())
        return;
    // The result is shared with other users of the pick list. Emptying it first means that text
    // found after exec was chosen this time and is not left from an earlier list.
    PickListResult.clear();
    frmX_PickList pick(this);
    pick.List1->addItems(lines);
    // As high as this window's inside, beside the main window's left edge, at its top.
    const QWidget *main = parentWidget() ? parentWidget()->window() : this;
    const QRect mainTwips = pixelsToTwips(main->geometry(), this);
    pick.setGeometry(twipsToPixels(QRect(mainTwips.left() + kPickWidth, mainTwips.top(), kPickWidth,
                                         pixelsToTwipsY(height(), this)),
                                   this));
    pick.exec();
    if (PickListResult.isEmpty())
        return;
    // The line is the only thing the list gives back, so the keys are read out of its text. A line
    // that yields no keys is not inserted.
    const auto keys = SetCandidateLineKeys(PickListResult);
    if (!keys)
        return;
    SetMemberInsert(State().BranchDBPath, *setId, keys->agm, keys->ethsiaId);
    // Only the members are read again, so the chosen set stays current, unlike after the removals,
    // which reload the set list.
    dtStud->refresh();
    SetsRefresh(false);
}

// Column 1 holds the student's number, the one the card is opened by; the enrolment's key in
// column 2 is not used here.
void frmSET_Gen::cmdXVA_Click()
{
    const QString student = MemberColumn(1);
    if (!student.isEmpty())
        ReportViewStudentOpen(student);
}

void frmSET_Gen::cmdExit_Click()
{
    done(Accepted);
}

// Lays out one button per description file, from top to bottom, and creates those beyond the
// first. Each button carries its file's path in Tag, and AddOnStart reads the file again from
// there.
void frmSET_Gen::AddOnButtonsLoad()
{
    const QStringList files = AddOnDescriptionFiles(State().ActionsFolderPath);
    // Without add-ons the frame stays visible but disabled, and the button made in the constructor
    // is hidden since it has no file.
    if (files.isEmpty()) {
        fraActions->setEnabled(false);
        imgAction[0]->hide();
        return;
    }
    QWidget *inside = scrActions->widget();
    // The inner widget must be as tall as its buttons for the area to scroll. Sixteen files need
    // 60 + 16 * 540 + 60 = 8760 twips and fit in 8800; seventeen need 9300 and bring the scroll
    // bar.
    inside->resize(inside->width(), twipsToPixelsY(kActionTopInside + kActionHeight * files.size() + 60, this));
    const QPixmap fallback = imgActionMan->pixmap();
    for (int i = 0; i < files.size(); ++i) {
        QToolButton *button = i < imgAction.size() ? imgAction[i] : nullptr;
        if (!button) {
            button = new QToolButton(inside);
            button->setObjectName(QStringLiteral("imgAction"));
            button->setProperty("Index", i);
            button->setIconSize(imgAction[0]->iconSize());
            imgAction.append(button);
            // The index is captured by value, so each button keeps its own number after the loop
            // has moved on.
            connectHandler(button, &QToolButton::clicked, this, "imgAction_Click", [this, i] { AddOnStart(i); });
        }
        const QString &file = files[i];
        button->setProperty("Tag", file);
        // Tops go down in steps of one height: the third button, i = 2, starts at 60 + 2 * 540 =
        // 1140 twips.
        button->setGeometry(twipsToPixels(QRect(kActionLeft, kActionTopInside + i * kActionHeight, kActionWidth, kActionHeight), this));
        QString name, usage, dir, image;
        try {
            name = AddOnDescriptionValue(QStringLiteral("ProgName"), file);
            usage = AddOnDescriptionValue(QStringLiteral("Usage"), file);
            dir = AddOnDescriptionValue(QStringLiteral("ProgDir"), file);
            image = AddOnDescriptionValue(QStringLiteral("Image"), file);
        } catch (const platform::Error &) {
            // A file that went away since the listing: a button without a tooltip, whose click says so.
        }
        button->setToolTip(name + QStringLiteral(" - ") + usage);
        QPixmap picture;
        const QString imagePath = AddOnImagePath(State().ActionsFolderPath, dir, image);
        // A missing path and a picture that cannot be loaded are treated alike: the button gets
        // the default picture.
        if (imagePath.isEmpty() || !picture.load(imagePath))
            picture = fallback;
        button->setIcon(QIcon(picture));
        // Needed for the added buttons: a child made after its parent is visible stays hidden
        // until it is shown.
        button->show();
    }
}

// Asks first, then checks the program, builds the parameter line and launches. A platform error at
// one of these steps skips the rest and ends in a message.
void frmSET_Gen::AddOnStart(int index)
{
    if (index < 0 || index >= imgAction.size())
        return;
    const QString file = imgAction[index]->property("Tag").toString();
    try {
        const QString usage = AddOnDescriptionValue(QStringLiteral("Usage"), file);
        const QString name = AddOnDescriptionValue(QStringLiteral("ProgName"), file);
        if (messageBox(usage + GetMessage(kMsgAddOnStartAsk), Buttons::YesNo, Icon::Information, name) != Answer::Yes)
            return;
        const QString program = AddOnProgramCheck(State().ActionsFolderPath, AddOnDescriptionValue(QStringLiteral("ProgDir"), file),
                                                  AddOnDescriptionValue(QStringLiteral("Exename"), file));
        // The set and member are read at the moment of the start. An add-on can start without
        // them: a missing set or member goes into the parameters as empty text.
        const auto setId = SelectedSetId();
        const QString line = AddOnParameterLine(
            AddOnParametersNow(setId ? QString::number(*setId) : QString(), MemberColumn(1), MemberColumn(2)));
        AddOnLaunch(program, line);
    } catch (const platform::Error &e) {
        messageBox(AddOnErrorText(e.number(), e.description()), Buttons::Ok, Icon::Information);
    }
}

}  // namespace varto

namespace varto {

// Returns the window as a plain QWidget, so that callers need not know its class. With a parent
// given, Qt deletes the window together with it.
QWidget *SetsWindowCreate(QWidget *parent)
{
    return new frmSET_Gen(parent);
}

}  // namespace varto
