#include "payments/auto_receipts.h"

#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/undo_copies.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "payments/money_documents.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

namespace {

const QString kActionTitle = QStringLiteral("Αυτόματα παραστατικά");

void runAction(const QString &data)
{
    UserActionLog(kActionTitle, QString::fromLatin1(kNoQuery), false, State().BranchDBPath, data);
}

}  // namespace

AutoReceiptsPeriod AutoReceiptsPeriodOf(const QDate &day)
{
    AutoReceiptsPeriod p;
    p.from = QDate(day.year(), day.month(), 1);
    p.to = p.from.addMonths(1).addDays(-1);
    p.documentDate = p.to;
    return p;
}

QString AutoReceiptStudent::line() const
{
    return QString::number(agm) + QStringLiteral(" - ") + surname + QLatin1Char(' ') + name;
}

Money AutoReceiptAmount(qint64 agm, const QDate &from, const QDate &to)
{
    const BoundSql q = GetSQL(195, {Variant(agm), Variant(from), Variant(to)});
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::ForwardOnly, q.params);
    return rs.eof() ? Money() : MoneyOf(rs.field(0).value());
}

ChargeSelection AutoReceiptCharges(qint64 agm, const QDate &from, const QDate &to)
{
    return ChargeSelection::ofStoredQuery(194, {Variant(agm), Variant(from), Variant(to)});
}

QString AutoReceiptSkipLine(const AutoReceiptStudent &student, Money amount)
{
    return GetMessage(kMsgAutoReceiptSkipped, {Variant(student.line()), Variant(amount.toGreekText())});
}

AutoReceiptsSummary AutoReceiptsRun(AutoReceiptsWalk &walk)
{
    AutoReceiptsSummary summary;
    WorkingState &s = State();
    // Taking payments for a whole list asks the right that taking one payment asks.
    if (!OperationAllowed(51, true))
        return summary;
    // Without the copy to go back to, nothing is issued.
    if (UndoCopyMake(s.BranchDBPath, QStringLiteral("frmO_AutoAPY-Start_Click")).isEmpty())
        return summary;
    summary.started = true;
    walk.runningShow(true);
    runAction(QStringLiteral("Εκκίνηση"));
    s.AutoReceiptsRunning = true;

    const int count = walk.listCount();
    const qint64 startAgm = count > 0 ? walk.listCurrent().agm : 0;
    try {
        for (int position = 0; position < count; ++position) {
            walk.listMoveTo(position);
            const AutoReceiptStudent student = walk.listCurrent();
            const Money amount = walk.amountOf(student);
            walk.studentShow(student.line());
            if (amount > Money()) {
                walk.logLine(student.line());
                const AutoReceiptResult result = walk.documentIssue(student, amount);
                if (result.documentId > 0) {
                    ++summary.documents;
                } else {
                    ++summary.failed;
                    const QString reason =
                        result.failure.isEmpty() ? GetMessage(kMsgAutoReceiptNotSaved) : result.failure;
                    walk.logLine(GetMessage(kMsgAutoReceiptFailed, {Variant(student.line()), Variant(reason)}));
                }
            } else {
                ++summary.skipped;
                walk.logLine(AutoReceiptSkipLine(student, amount));
            }
            walk.pause();
            if (!State().AutoReceiptsRunning) {
                summary.stopped = true;
                break;
            }
        }
    } catch (...) {
        // The end steps still run: the flag must not stay set for the rest of the program.
        s.AutoReceiptsRunning = false;
        if (count > 0)
            walk.listFindAgm(startAgm);
        walk.runningShow(false);
        throw;
    }

    if (!MyDataSenderProgram().isEmpty() &&
        platform::parseBool(SettingGet(QStringLiteral("MyDataIncomeActive"))).value_or(false))
        MyDataInvoiceSend(kMyDataAllWaiting, 0, false);
    s.AutoReceiptsRunning = false;
    if (count > 0)
        walk.listFindAgm(startAgm);
    walk.runningShow(false);
    return summary;
}

void AutoReceiptsStop()
{
    State().AutoReceiptsRunning = false;
    runAction(QStringLiteral("Διακοπή"));
}

}  // namespace varto
