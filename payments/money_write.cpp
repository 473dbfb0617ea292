#include "payments/money_write.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/ui/prompts.h"

#include <QStringList>

namespace varto {

using platform::db::Database;
using platform::db::sqlIdentifier;

namespace {

MoneyWriteStepHook &stepHook()
{
    static MoneyWriteStepHook hook;
    return hook;
}

const QString kCommon = QString::fromLatin1(kCommonSchema);

}  // namespace

MoneyRefusal::MoneyRefusal(long messageNumber, const QList<Variant> &params)
    : platform::Error(int(messageNumber), GetMessage(messageNumber, params), QStringLiteral("MoneyWrite")),
      messageNumber_(messageNumber)
{
}

MoneyWriteStepHook SetMoneyWriteStepHook(MoneyWriteStepHook hook)
{
    return std::exchange(stepHook(), std::move(hook));
}

MoneyWrite::MoneyWrite() : MoneyWrite(State().BranchDBPath, State().CommonDBPath) {}

MoneyWrite::MoneyWrite(QString branchPath, QString commonPath)
    : branchPath_(std::move(branchPath)), commonPath_(std::move(commonPath))
{
}

MoneyWriteStatus MoneyWrite::run(const std::function<void(MoneyWrite &)> &writer)
{
    committed_ = false;
    refusal_.clear();
    after_.clear();
    steps_ = 0;
    Database db = OpenDB(branchPath_, false, false);
    if (db.inTransaction())
        throw platform::db::dbError(platform::db::err::InvalidArgument, QStringLiteral("MoneyWrite"));
    // The attachment lasts as long as this write: a transaction on the branch database takes the
    // write locks of every attached file, and other writes of the branch must not hold COMMON.MDB.
    const bool attachedHere = !db.isAttached(kCommon);
    if (attachedHere)
        db.attach(commonPath_, kCommon);
    auto detach = [&] {
        db_ = nullptr;
        if (attachedHere && db.isOpen() && !db.inTransaction())
            db.detach(kCommon);
    };
    try {
        platform::db::Transaction t(db);
        db_ = &db;
        writer(*this);
        t.commit();
    } catch (const MoneyRefusal &refusal) {
        detach();
        refusal_ = refusal.description();
        platform::ui::messageBox(refusal_, platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
        return MoneyWriteStatus::Refused;
    } catch (const platform::Error &e) {
        detach();
        if (!platform::db::isLockError(e))
            throw;
        MsgFileBusy();
        return MoneyWriteStatus::Busy;
    } catch (...) {
        detach();
        throw;
    }
    committed_ = true;
    detach();
    const QList<std::function<void()>> after = std::exchange(after_, {});
    for (const std::function<void()> &action : after)
        action();
    return MoneyWriteStatus::Committed;
}

Database &MoneyWrite::db()
{
    if (!db_)
        throw platform::db::dbError(platform::db::err::ObjectClosed, QStringLiteral("MoneyWrite"));
    return *db_;
}

void MoneyWrite::step(const QString &what)
{
    db();  // only inside the write
    ++steps_;
    if (stepHook())
        stepHook()(steps_, what);
}

void MoneyWrite::execute(const QString &sql, const QList<Variant> &params)
{
    step(sql);
    db().execute(sql, params);
}

qint64 MoneyWrite::insert(const QString &table, const QList<std::pair<QString, Variant>> &fields)
{
    step(QStringLiteral("INSERT INTO ") + table);
    QStringList names, marks;
    QList<Variant> values;
    for (const auto &[name, value] : fields) {
        names.append(sqlIdentifier(name));
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    db().execute(QStringLiteral("INSERT INTO ") + sqlIdentifier(table) + QStringLiteral(" (") +
                     names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 values);
    return db()
        .openRecordset(QStringLiteral("SELECT last_insert_rowid()"), platform::db::RecordsetType::ForwardOnly)
        .field(0)
        .value()
        .toInt();
}

void MoneyWrite::afterCommit(std::function<void()> action)
{
    db();
    after_.append(std::move(action));
}

}  // namespace varto
