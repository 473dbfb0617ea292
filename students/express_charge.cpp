/*
 * Takes an amount for one lesson, writes it as a charge under the express scenario and opens its
 * payment at once. ExpressChargePayment drives the sequence: prompt, scenario lookup, charge,
 * payment, and, if no document results, an offer to take the charge back through
 * ExpressChargeRemove. The charge is written before the payment starts, so an abandoned payment
 * leaves a charge that has to be dealt with.
 */
#include "students/express_charge.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "payments/payments.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/presences.h"

namespace varto {

using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

qint64 numberOf(const Variant &v)
{
    // The conversion goes through double and drops any fraction: 7.9 gives 7.
    return v.isNull() || v.isEmpty() ? 0 : qint64(v.toDouble());
}

}  // namespace

QString ExpressPromptText(const QString &lesson)
{
    return QStringLiteral("Παρακαλώ πληκτρολογήστε το ποσόν που πλήρωσε\r\n"
                          "Το ποσόν αυτό θα χρεωθεί και θα εισπραχθεί άμεσα και θα καταχωρηθεί στο μάθημα: ") +
           lesson;
}

QString ExpressAmountText(Money amount)
{
    return amount.toText(-1, QLatin1Char(','));
}

// With several express scenarios the lowest SCENE_ID wins, so the choice is stable; 0 means there
// is none.
qint64 ExpressSceneGet(Database &db)
{
    PreparedQuery q(db, QStringLiteral("SELECT SCENE_ID FROM TEMPLATE_DebtScenarios WHERE IsExpress <> 0 "
                                       "ORDER BY SCENE_ID LIMIT 1"));
    const QList<QList<Variant>> rows = q.rows({});
    return rows.isEmpty() ? 0 : numberOf(rows.first().value(0));
}

// Marks the row as deleted rather than erasing it, and returns true only after the commit.
bool ExpressChargeRemove(qint64 chargeId)
{
    const QString branch = State().BranchDBPath;
    Database db = OpenDB(branch, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, db.busyTimeout());
    if (!t)
        return false;
    // The conditions sit in the UPDATE itself, so test and change are one step. A charge already
    // deleted, with a PISTVSH other than 0, or with an O_TAMEIO line not cancelled matches no row;
    // a null PISTVSH counts as 0.
    db.execute(QStringLiteral("UPDATE M_DEBTS SET DELETED = 1 WHERE M_DEBT_ID = ? AND NOT DELETED AND "
                              "ifnull(PISTVSH, 0) = 0 AND NOT EXISTS (SELECT 1 FROM O_TAMEIO WHERE "
                              "O_TAMEIO.M_DEBT_ID = M_DEBTS.M_DEBT_ID AND NOT O_TAMEIO.CANCELED)"),
               {Variant(chargeId)});
    if (db.recordsAffected() != 1)
        return false;
    t->commit();
    // Logged after the commit, so a refused removal leaves no entry.
    UserActionLog(QStringLiteral("Express charge removed unpaid"),
                  QStringLiteral("M_DEBTS WHERE M_DEBT_ID=") + QString::number(chargeId), true, branch);
    return true;
}

// Returns the charge key, or 0 when no charge was made. A key does not prove payment: it is also
// returned when the charge stayed unpaid or was removed at the end.
qint64 ExpressChargePayment(QWidget *parent, const QMap<QString, Variant> &enrolment)
{
    const QString lesson = textOf(enrolment.value(QStringLiteral("MAUHMA")));
    Money amount;
    QString typed;
    // Repeats until the amount can be read; an empty or blank entry leaves the whole function.
    for (;;) {
        typed = platform::ui::inputBox(ExpressPromptText(lesson), QStringLiteral("Χρέωση - Είσπραξη Express"))
                    .trimmed();
        if (typed.isEmpty())
            return 0;  // cancelled: nothing written
        if (const std::optional<Money> m = ChargeAmountRead(typed)) {
            amount = *m;
            break;
        }
        platform::ui::messageBox(GetMessage(1165, {Variant(typed)}), Buttons::Ok, Icon::Exclamation);
    }
    qint64 scene = 0;
    {
        Database db = OpenDB(State().BranchDBPath, false, true);
        scene = ExpressSceneGet(db);
    }
    // Tested before DebtExpressAdd, so a missing scenario ends the run with nothing written.
    if (scene == 0) {
        platform::ui::messageBox(GetMessage(1166), Buttons::Ok, Icon::Exclamation);
        return 0;
    }
    const qint64 charge =
        DebtExpressAdd(numberOf(enrolment.value(QStringLiteral("AGM"))), numberOf(enrolment.value(QStringLiteral("ETHSIA_ID"))),
                       numberOf(enrolment.value(QStringLiteral("LESSON_ID"))), scene, amount);
    if (charge == 0)
        return 0;  // the scenario has no line: its message was shown, nothing to pay
    qint64 document = 0;
    {
        // The block ends the pointer scope before the question below can appear.
        const platform::ui::PointerScope hourglass;
        document = ChargePaymentShow(parent, charge, ExpressAmountText(amount));
    }
    // No document came back, so the row is read again: the question makes sense only while the
    // charge still stands with PISTVSH at 0.
    if (document == 0) {
        Database db = OpenDB(State().BranchDBPath, false, true);
        PreparedQuery paid(db, QStringLiteral("SELECT 1 FROM M_DEBTS WHERE M_DEBT_ID = ? AND NOT DELETED AND "
                                              "ifnull(PISTVSH, 0) = 0"));
        const bool unpaid = paid.exists({Variant(charge)});
        // Closed first, so this connection is not held while the question waits for an answer.
        db.close();
        if (unpaid &&
            platform::ui::messageBox(GetMessage(1170, {Variant(amount.toGreekText()), Variant(lesson)}), Buttons::YesNo,
                                     Icon::Exclamation, QString(), 2) == platform::ui::Answer::Yes)
            ExpressChargeRemove(charge);
    }
    return charge;
}

}  // namespace varto
