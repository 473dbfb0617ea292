/*
 * Lists the groups of the current school in a grid and writes a membership for the student on the
 * students' form when one is added. The grid's selection and Data1's current row are kept equal in
 * both directions, and a move of Data1 ends in AddButtonEnable, which asks the database whether
 * the student is already in that group. The search box moves Data1 too and so takes the same path.
 * Loading waits for the first show and takes the branch database and school from State() at that
 * moment. An add is stored at once, so closing has nothing left to save.
 */
#include "students/frmStudGroupAdd.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "students/StudentsForm.h"
#include "students/group_add.h"
#include "students/students.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace varto {

using platform::Variant;
using platform::db::DataSource;
using namespace platform::ui;

namespace {

constexpr int kWidth = 11200, kHeight = 5200;
const QString kLineEnd = QStringLiteral("\n");  // one line per group name

// Read again from the students' form at each call, so the window keeps no copy of the number. The
// value may be null or empty, which cmdAdd_Click tests before it writes.
Variant shownAgm()
{
    return StudentsFormCurrentStudent().value(QStringLiteral("AGM"));
}

}  // namespace

frmStudGroupAdd::frmStudGroupAdd(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmStudGroupAdd", QStringLiteral("Προσθήκη Ομάδων"), kWidth, kHeight);
    setModal(true);
    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 120, 7980, 4100});
    Image1 = b.add<QLabel>("Image1", QString(), {120, 4380, 375, 375});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(Image1->size()));
    txtGroupSearch = b.add<QLineEdit>("txtGroupSearch", QString(), {600, 4380, 7500, 375});
    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {8280, 120, 2800, 4100});
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFocusPolicy(Qt::NoFocus);
    cmdAdd = b.add<QPushButton>("cmdAdd", QStringLiteral("Προσθήκη"), {8280, 4380, 1350, 600});
    cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Κλείσιμο"), {9730, 4380, 1350, 600});
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    b.enterEsc(cmdAdd, cmdCancel);
    setFixedSize(size());

    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setVisible(false);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setReadOnly(true);
    DBGrid1->setModel(new platform::db::DataTableModel(Data1, DBGrid1));
    connectHandler(Data1, &DataSource::reset, this, "Data1_Reset", [this] {
        GridColumnsShow(DBGrid1, Data1,
                        {QStringLiteral("CATEGORY"), QStringLiteral("Name"), QStringLiteral("SumOfMembers")},
                        {QString(), QString(), QString()});
        // Twips, for the shown columns from left to right. They add up to 7680 of the grid's 7980,
        // which leaves 300 for the frame and a scroll bar.
        const int widths[] = {990, 5820, 870};
        // Walks the columns by their place on screen and counts the visible ones, so a hidden
        // column uses up no width. With the first column hidden, the second one gets 990.
        for (int c = 0, shown = 0; c < Data1->columnCount() && shown < 3; ++c)
            if (!DBGrid1->isColumnHidden(DBGrid1->horizontalHeader()->logicalIndex(c)))
                DBGrid1->setColumnWidth(DBGrid1->horizontalHeader()->logicalIndex(c),
                                        twipsToPixelsX(widths[shown++], this));
    });
    // The selection model exists once setModel has run, so this has to follow it. Another setModel
    // later would bring a new selection model without this connection.
    QObject::connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex &current) {
                         // Without the comparison of rows, a move that started in Data1 would be
                         // sent back to it.
                         if (current.isValid() && current.row() != Data1->currentRow())
                             runHandler(this, "DBGrid1_RowColChange", [&] { Data1->setCurrentRow(current.row()); });
                     });
    connectHandler(Data1, &DataSource::repositioned, this, "Data1_Reposition", [this] {
        if (Data1->currentRow() >= 0 && DBGrid1->currentIndex().row() != Data1->currentRow()) {
            // Selecting the row would otherwise raise currentRowChanged and run the handler above
            // in the middle of this one.
            const QSignalBlocker quiet(DBGrid1->selectionModel());
            DBGrid1->selectRow(Data1->currentRow());
        }
        AddButtonEnable();
    });
    connectHandler(cmdAdd, &QPushButton::clicked, this, "cmdAdd_Click", [this] { cmdAdd_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    connectHandler(txtGroupSearch, &QLineEdit::textChanged, this, "txtGroupSearch_Change",
                   [this] { txtGroupSearch_Change(); });
}

void frmStudGroupAdd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is set before the load, so a further show event does not load a second time, even
    // one that arrives while the load is running.
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    AddButtonEnable();
    txtGroupSearch->setFocus();
}

void frmStudGroupAdd::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    const BoundSql q = GetSQL(22, {Variant(qint64(State().CurrentSchoolID))});
    Data1->setRecordSource(q.sql);
    Data1->setParameters(q.params);
    Data1->refresh();
    // The search below walks rowCount() rows, so the whole list is fetched here and not just its
    // beginning.
    Data1->fetchAll();
    if (Data1->rowCount() > 0)
        Data1->setCurrentRow(0);
    // The names of the groups the student belongs to, from the card.
    QString names;
    // Without an open students' form the list of names stays empty.
    if (StudentsForm *f = StudentsFormInstance(false))
        for (int r = 0; r < f->Dt_GROUPS->rowCount(); ++r)
            names += NullToDefault(f->Dt_GROUPS->value(r, QStringLiteral("Name"))).toString() + kLineEnd;
    Text1->setPlainText(names);
    // With no groups, no row is made current above, so this call is what turns the button off.
    AddButtonEnable();
}

// The add is offered for a chosen group that the student is not a live member of.
void frmStudGroupAdd::AddButtonEnable()
{
    if (!Data1->isOpen() || Data1->rowCount() == 0 || Data1->currentRow() < 0) {
        cmdAdd->setEnabled(false);
        return;
    }
    const qint64 group = Data1->value(Data1->currentRow(), QStringLiteral("GROUP_ID")).toInt();
    // Asks the database and not the list in Text1, so a membership written elsewhere since the
    // load is also seen. This opens the branch database again at each change of row.
    cmdAdd->setEnabled(!StudentIsGroupMember(State().BranchDBPath, shownAgm(), group));
}

void frmStudGroupAdd::cmdAdd_Click()
{
    if (!cmdAdd->isEnabled() || Data1->currentRow() < 0)
        return;
    const int r = Data1->currentRow();
    const qint64 group = Data1->value(r, QStringLiteral("GROUP_ID")).toInt();
    const QString name = NullToDefault(Data1->value(r, QStringLiteral("Name"))).toString();
    const Variant agm = shownAgm();
    if (agm.isNull() || agm.isEmpty())
        return;
    // False means that the student was already a member, and then the name is not listed a second
    // time.
    if (StudentGroupAdd(State().BranchDBPath, group, agm, name)) {
        // insertPlainText writes at the cursor, so the cursor is first put after the last name.
        Text1->moveCursor(QTextCursor::End);
        Text1->insertPlainText(name + kLineEnd);
    }
    // The student is now in the group, so the button goes off until another group is chosen.
    AddButtonEnable();
}

void frmStudGroupAdd::cmdCancel_Click()
{
    accept();
}

void frmStudGroupAdd::txtGroupSearch_Change()
{
    const QString typed = txtGroupSearch->text();
    if (typed.trimmed().isEmpty())
        return;
    const PointerScope hourglass;
    QStringList names;
    // No row is skipped, even one without a search name, so that a position in names is also the
    // row in Data1.
    for (int r = 0; r < Data1->rowCount(); ++r)
        names.append(NullToDefault(Data1->value(r, QStringLiteral("INDEX_NAME"))).toString());
    const int found = GroupSearchRow(names, typed);
    if (found >= 0)
        Data1->setCurrentRow(found);
    QPalette p = txtGroupSearch->palette();
    // Grey marks a text that no group holds; the current group then stays where it was. A hit
    // brings back the dialog's own base colour.
    p.setColor(QPalette::Base, found >= 0 ? palette().color(QPalette::Base) : QColor(190, 190, 190));
    txtGroupSearch->setPalette(p);
    // The handler that moves the selection blocks the selection model's signals, so the view is
    // not told of the change and has to be repainted here.
    DBGrid1->viewport()->update();
}

}  // namespace varto
