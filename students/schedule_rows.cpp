/*
 * Checks, adds and removes the weekly lesson times on the schedule tab. The add button passes the
 * entry line through ScheduleEntryRefusal, and only an accepted entry reaches ScheduleRowAdd; the
 * remove button asks first and then calls ScheduleRowDelete. Both writes give up after a short
 * wait for another computer, and the handler then shows the busy message. The week days' setting
 * serves both the check and the stored sort order.
 */
#include "students/schedule_rows.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/numbers_dates.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "students/StudentsForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::DataSource;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

constexpr int kLockWaitMs = 500;

QString weekDaysSetting()
{
    const Variant v = SettingGet(QStringLiteral("WeekDaysFirstLetters"));
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The chosen enrolment of the tab: the key of DBCombo1's item, Empty without a choice.
Variant chosenEnrolment(const StudentsForm *form)
{
    const int i = form->DBCombo1->currentIndex();
    if (i < 0)
        return Variant();
    const QVariant key = form->DBCombo1->itemData(i);
    // An item with key 0 counts as no choice, so it is refused like an empty combo.
    return key.isValid() && key.toLongLong() != 0 ? Variant(qint64(key.toLongLong())) : Variant();
}

// Checks the entry line; shows the refusal (OK only, the default title) and gives false.
bool WeekDaysParse(StudentsForm *form)
{
    const long refusal = ScheduleEntryRefusal(chosenEnrolment(form), form->Text1[0]->text(), form->Text1[1]->text(),
                                              form->Text1[2]->text(), weekDaysSetting());
    if (refusal == 0)
        return true;
    platform::ui::messageBox(GetMessage(refusal));
    return false;
}

void cmdHmAdd_Click(StudentsForm *form)
{
    if (!WeekDaysParse(form))
        return;
    ScheduleEntry e;
    e.ethsiaId = chosenEnrolment(form).toInt();
    e.lesson = form->DBCombo1->currentText();
    e.agm = form->Dt_M_Master->rowCount() > 0 ? form->Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble() : 0;
    e.schoolId = State().CurrentSchoolID;
    e.day = form->Text1[0]->text();
    e.from = form->Text1[1]->text();
    e.to = form->Text1[2]->text();
    const std::optional<qint64> id = ScheduleRowAdd(e);
    // On a busy database the entry line keeps its text, so the operator can simply press the
    // button again.
    if (!id) {
        MsgFileBusy();
        return;
    }
    DataSource *rows = form->Dt_M_HMERES;
    rows->refresh();
    // The new row is searched by its ID, since its position after the refresh depends on the
    // list's order.
    for (int r = 0; r < rows->rowCount(); ++r)
        if (qint64(rows->value(r, QStringLiteral("ID")).toDouble()) == *id) {
            form->DBGrid1->selectRow(r);
            // Set directly as well, because the grid signals only a change of its current row and
            // stays silent when that row number was already current.
            rows->setCurrentRow(r);
            break;
        }
    for (int i = 0; i < 3; ++i)
        form->Text1[i]->clear();
}

void cmdHmDel_Click(StudentsForm *form)
{
    DataSource *rows = form->Dt_M_HMERES;
    if (rows->rowCount() < 1)
        return;
    if (platform::ui::messageBox(GetMessage(28), Buttons::YesNo, Icon::Exclamation, GetMessage(31), 2) != Answer::Yes)
        return;
    // When no row is current, the first one is taken.
    const Variant id = rows->value(rows->currentRow() >= 0 ? rows->currentRow() : 0, QStringLiteral("ID"));
    if (!ScheduleRowDelete(qint64(id.toDouble())))
        MsgFileBusy();
    rows->refresh();
}

}  // namespace

int WeekDaySortOrder(const QString &day, const QString &weekDays)
{
    // Without this test an empty day would match an empty piece of the text, such as the one in
    // "ΔΕ,,ΤΡ", and get a place.
    if (day.isEmpty())
        return 0;
    qsizetype start = 0;
    while (start <= weekDays.size()) {
        qsizetype end = weekDays.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = weekDays.size();
        qsizetype first = start, last = end;
        while (first < last && weekDays.at(first).isSpace())
            ++first;
        while (last > first && weekDays.at(last - 1).isSpace())
            --last;
        // The place is that of the name's first letter, not its number in the week: in "ΔΕ, ΤΡ" ΔΕ
        // gives 1 and ΤΡ gives 5, as the comma and the blank are counted. The values still rise in
        // the order of the text.
        if (QStringView(weekDays).mid(first, last - first) == day)
            return int(first + 1);
        start = end + 1;
    }
    return 0;
}

long ScheduleEntryRefusal(const Variant &ethsiaId, const QString &day, const QString &from, const QString &to,
                          const QString &weekDays)
{
    if (ethsiaId.isNull() || ethsiaId.isEmpty())
        return 34;
    // Only the typed day is upper-cased, so the names in the setting have to be in capitals to be
    // found.
    if (day.size() != 2 || WeekDaySortOrder(day.toUpper(), weekDays) == 0)
        return 14;
    const bool fromValid = TimeTextIsValid(Variant(from));
    const bool toValid = TimeTextIsValid(Variant(to));
    if (!fromValid || !toValid)
        return 15;
    return 0;
}

std::optional<qint64> ScheduleRowAdd(const ScheduleEntry &e)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kLockWaitMs);
    if (!t)
        return std::nullopt;
    // The same upper-casing as in the check, so the stored letters are the ones that were looked
    // up.
    const QString day = e.day.toUpper();
    const int order = WeekDaySortOrder(day, weekDaysSetting());
    // From and To are SQL keywords and need their quotes as column names.
    platform::db::PreparedQuery insert(
        db, QStringLiteral("INSERT INTO M_HMERES (ETHSIA_ID, MAUHMA, AGM, Active, SCHOOL_ID, Day, \"From\", \"To\", "
                           "SortOrder) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)"));
    insert.execute({Variant(e.ethsiaId), Variant(e.lesson.left(25)), Variant(e.agm), Variant(e.schoolId), Variant(day),
                    Variant(e.from), Variant(e.to), Variant(qint64(order))});
    const qint64 id = insert.lastInsertId();
    t->commit();
    return id;
}

bool ScheduleRowDelete(qint64 id)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kLockWaitMs);
    if (!t)
        return false;
    // The row stays in the table. True means that the write went through, even if no row has this
    // ID.
    db.execute(QStringLiteral("UPDATE M_HMERES SET DELETED = 1 WHERE ID = ?"), {Variant(id)});
    t->commit();
    return true;
}

// Call it once DBGrid1 has its model: before that there is no selection model to connect to, and a
// model set later brings a new one that this connection does not follow.
void ScheduleTabConnect(StudentsForm *form)
{
    using platform::ui::connectHandler;
    connectHandler(form->cmdHmAdd, &QPushButton::clicked, form, "cmdHmAdd_Click", [form] { cmdHmAdd_Click(form); });
    connectHandler(form->cmdHmDel, &QPushButton::clicked, form, "cmdHmDel_Click", [form] { cmdHmDel_Click(form); });
    // The list's current row follows the row chosen in the grid.
    QObject::connect(form->DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, form,
                     [form](const QModelIndex &current) {
                         // An invalid index, as when the grid loses its current row, leaves the
                         // list's current row as it was.
                         if (current.isValid())
                             form->Dt_M_HMERES->setCurrentRow(current.row());
                     });
}

}  // namespace varto
