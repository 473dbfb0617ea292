/*
 * Runs a caller's function inside one write transaction and turns the way it ends into a status or
 * an exception. run() opens the branch connection, attaches the files the write needs, begins the
 * transaction and then sets db_. execute(), insert(), step() and afterCommit() reach the
 * connection through db(), so they raise once db_ is cleared. Statements pass through step()
 * first, which lets a hook stop the write before the SQL runs. Queued actions run after the commit
 * and the detach, when db_ is null again.
 */
#include "payments/money_write.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/ui/prompts.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::sqlIdentifier;

namespace {

MoneyWriteStepHook &stepHook()
{
    // Built at first use and shared by every MoneyWrite in the program.
    static MoneyWriteStepHook hook;
    return hook;
}

const QString kCommon = QString::fromLatin1(kCommonSchema);

// Begins the write on the database. The engine's own wait polls less and less often (at last
// every 100 ms), so a program that saves again and again could keep taking the lock between the
// polls of another one; short tries keep the polls frequent until the busy timeout is spent.
void begin(std::optional<platform::db::Transaction> &t, Database &db)
{
    constexpr int kTryMs = 20;
    const int patience = db.busyTimeout();
    QElapsedTimer waited;
    waited.start();
    // One try waits at most 20 ms, or less when the busy timeout itself is shorter: a timeout of 5
    // gives tries of 5 ms.
    db.setBusyTimeout(std::min(kTryMs, patience));
    for (;;) {
        try {
            // A constructor that throws leaves the optional empty, so the next try can build the
            // transaction again.
            t.emplace(db);
            // The writer's statements and the commit wait with the full timeout again.
            db.setBusyTimeout(patience);
            return;
        } catch (const platform::Error &e) {
            // Tested after a try, so there is at least one: a timeout of 50 ms ends after about
            // three tries (20, 40, 60), a timeout of 0 after the first.
            if (!platform::db::isLockError(e) || waited.elapsed() >= patience) {
                db.setBusyTimeout(patience);
                throw;
            }
        }
    }
}

}  // namespace

MoneyRefusal::MoneyRefusal(long messageNumber, const QList<Variant> &params)
    : platform::Error(int(messageNumber), GetMessage(messageNumber, params), QStringLiteral("MoneyWrite")),
      messageNumber_(messageNumber)
{
}

bool CommonCountersInUse()
{
    for (const char *counter : {"AR_APOD", "AR_APOD2"})
        if (SettingGet(QString::fromLatin1(counter)).toString() == QLatin1String("Global"))
            return true;
    return false;
}

MoneyWriteStepHook SetMoneyWriteStepHook(MoneyWriteStepHook hook)
{
    return std::exchange(stepHook(), std::move(hook));
}

// The paths are read here, so a later change of the working state does not reach this object.
MoneyWrite::MoneyWrite() : MoneyWrite(State().BranchDBPath, State().CommonDBPath) {}

MoneyWrite::MoneyWrite(QString branchPath, QString commonPath)
    : branchPath_(std::move(branchPath)), commonPath_(std::move(commonPath))
{
}

MoneyWriteStatus MoneyWrite::run(const std::function<void(MoneyWrite &)> &writer)
{
    // An object can run again: the results of the last run are cleared, while the file given to
    // alsoAttach() stays.
    committed_ = false;
    refusal_.clear();
    after_.clear();
    steps_ = 0;
    Database db = OpenDB(branchPath_, false, false);
    if (db.inTransaction())
        throw platform::db::dbError(platform::db::err::InvalidArgument, QStringLiteral("MoneyWrite"));
    // COMMON.MDB is attached only while a write needs it (a receipt counter kept for all branches)
    // and only for as long as the write lasts: a transaction on the branch database takes the
    // write locks of every file attached, and other writes of the branch must not hold it.
    bool attachedHere = false;
    bool otherHere = false;
    // Detaches what this run attached; a file that was attached before the run stays. The engine
    // cannot detach a file inside a transaction, hence the tests.
    auto detach = [&] {
        db_ = nullptr;
        if (attachedHere && db.isOpen() && !db.inTransaction())
            db.detach(kCommon);
        attachedHere = false;
        if (otherHere && db.isOpen() && !db.inTransaction())
            db.detach(otherSchema_);
        otherHere = false;
    };
    try {
        if (CommonCountersInUse() && !db.isAttached(kCommon)) {
            db.attach(commonPath_, kCommon);
            attachedHere = true;
        }
        if (!otherPath_.isEmpty() && !db.isAttached(otherSchema_)) {
            db.attach(otherPath_, otherSchema_);
            otherHere = true;
        }
        // Declared inside the try block, so unwinding destroys it before a handler starts and
        // detach() there finds the transaction ended.
        std::optional<platform::db::Transaction> t;
        begin(t, db);
        db_ = &db;
        writer(*this);
        t->commit();
    } catch (const MoneyRefusal &refusal) {
        // MoneyRefusal derives from platform::Error, so its handler has to come first. The detach
        // precedes the message box, which waits for the user.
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
    // Set before the queued actions, so a caller that catches an error from one of them can tell
    // that the writes are stored.
    committed_ = true;
    detach();
    // Moved into a local list, so an action that calls run() on this same object cannot clear the
    // list being walked.
    const QList<std::function<void()>> after = std::exchange(after_, {});
    for (const std::function<void()> &action : after)
        action();
    return MoneyWriteStatus::Committed;
}

void MoneyWrite::alsoAttach(const QString &path, const QString &schema)
{
    otherPath_ = path;
    otherSchema_ = schema;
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
    // "abc.T" has its dot at 3 and is quoted as two names, abc and T; quoted whole it would name
    // one table with a dot in it. Without a dot indexOf() gives -1 and the name is quoted as it
    // is.
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    const QString target = dot > 0 ? sqlIdentifier(table.left(dot)) + QLatin1Char('.') + sqlIdentifier(table.mid(dot + 1))
                                   : sqlIdentifier(table);
    db().execute(QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") +
                     names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 values);
    // The engine keeps this value per connection, so it must be read on this one and before its
    // next insert; rows added by other programs do not change it.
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
