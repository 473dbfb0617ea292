/*
 * Connects the presence, absence, express charge and presences list items of the students' form to
 * their commands. Two lesson lists, Dt_M_ETHSIA and Dt_M_YPMAU, share the same three functions and
 * differ in the operation number that is checked. Each command tests the right first, then reads
 * the current row, and does nothing without one.
 */
#include "students/presence_menus.h"

#include "core/lookups.h"
#include "core/operators.h"
#include "platform/db/data_source.h"
#include "platform/ui/handlers.h"
#include "students/StudentsForm.h"
#include "students/express_charge.h"
#include "students/presences.h"
#include "students/students.h"

#include <QAction>

namespace varto {

using platform::Variant;
using platform::db::DataSource;

namespace {

// The fields of the current row of a card's data source; empty without one.
QMap<QString, Variant> currentRow(const DataSource *s)
{
    // An empty map stands for "no current row", which is what the callers test.
    QMap<QString, Variant> row;
    if (s->rowCount() == 0 || s->currentRow() < 0)
        return row;
    for (const platform::db::FieldInfo &f : s->fields())
        row.insert(f.name, s->value(s->currentRow(), f.name));
    return row;
}

// Null and empty count as 0, and decimals are cut off: 12.9 gives 12.
qint64 numberOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0 : qint64(v.toDouble());
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

void presence(StudentsForm *form, long operation, const DataSource *lessons)
{
    if (!OperationAllowed(operation, true))
        return;
    const QMap<QString, Variant> row = currentRow(lessons);
    if (row.isEmpty())
        return;
    // Starts as false and is handed over by address; the form is refreshed just when PresenceEntry
    // has set it, since otherwise no charge was added.
    bool charged = false;
    PresenceEntry(numberOf(row.value(QStringLiteral("AGM"))), numberOf(row.value(QStringLiteral("ETHSIA_ID"))), &charged);
    if (charged)
        form->MainStudRefresh();
}

void absence(StudentsForm *form, long operation, const DataSource *lessons)
{
    if (!OperationAllowed(operation, true))
        return;
    const QMap<QString, Variant> row = currentRow(lessons);
    // The lesson's row gives the numbers and the student's row gives the name, so both are needed.
    const QMap<QString, Variant> student = currentRow(form->Dt_M_Master);
    if (row.isEmpty() || student.isEmpty())
        return;
    const QString name = textOf(student.value(QStringLiteral("EPVNYMO"))) + QLatin1Char(' ') +
                         textOf(student.value(QStringLiteral("ONOMA")));
    AbsenceEntry(row.value(QStringLiteral("AGM")).toDouble(), numberOf(row.value(QStringLiteral("LESSON_ID"))),
                 TeacherCodeOfAssignment(long(numberOf(row.value(QStringLiteral("KAUHGHTHS"))))),
                 numberOf(row.value(QStringLiteral("ETHSIA_ID"))), name);
}

void express(StudentsForm *form, long operation, const DataSource *lessons)
{
    if (!OperationAllowed(operation, true))
        return;
    const QMap<QString, Variant> row = currentRow(lessons);
    if (row.isEmpty())
        return;
    // Zero means that there is nothing new to show among the debts.
    if (ExpressChargePayment(form, row) != 0)
        DebtsRefresh();
}

}  // namespace

void PresenceMenusConnect(StudentsForm *form)
{
    // The item's name serves both to find the menu action and to name the handler.
    const auto on = [form](const char *item, std::function<void()> command) {
        platform::ui::connectHandler(form->MenuItem(QString::fromLatin1(item)), &QAction::triggered, form, item,
                                     std::move(command));
    };
    // The data source is read from the form when the item is chosen, not when it is connected.
    on("mnuPresence", [form] { presence(form, 36, form->Dt_M_ETHSIA); });
    on("mnuAbsence", [form] { absence(form, 36, form->Dt_M_ETHSIA); });
    on("mnuYmPresence", [form] { presence(form, 46, form->Dt_M_YPMAU); });
    on("mnuYmAbcense", [form] { absence(form, 46, form->Dt_M_YPMAU); });
    on("mnuDebtExpress", [form] { express(form, 32, form->Dt_M_ETHSIA); });
    on("mnuDebtExpressYpMath", [form] { express(form, 44, form->Dt_M_YPMAU); });
    on("mnuPresents", [form] {
        if (!OperationAllowed(31, true) || form->Dt_M_Master->rowCount() == 0)
            return;
        // The list takes the number as text without decimals; a null AGM becomes "0", not the "-1"
        // that stands for no student.
        PresencesShow(form, QString::number(numberOf(form->Dt_M_Master->value(0, QStringLiteral("AGM")))));
    });
}

}  // namespace varto
