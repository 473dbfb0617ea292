#pragma once
// The all-or-nothing money write: every save that touches money (a payment, a credit note, a
// cancellation, a settlement, an income or expense document) runs its writes as the steps of one
// MoneyWrite.
//
// run() opens the branch database and runs the writer inside one write transaction on it. When a
// receipt counter is kept for all branches (the setting AR_APOD or AR_APOD2 is "Global"), COMMON.MDB
// is attached to that connection (as kCommonSchema) for the length of the write, and the
// transaction holds the write locks of both files from its start; the writer takes its document numbers inside it (DocumentNumberTake), so a counter moves
// only together with the rows that use its number, Global counters included: the engine commits
// the two files together or neither. Only after the commit do the steps that the writer queued
// with afterCommit() run, in order: printing, user actions, the e-invoice hand-off, refreshes.
//
// Outcomes:
// - Committed: every write is stored; the queued steps have run. A queued step that raises ends
//   the run there and its error reaches the caller, whose writes stay stored (committed() says so).
// - Busy: another program held the database beyond the busy timeout (at the start, or at any
//   write or the commit): MsgFileBusy was shown and nothing was written, no number was used.
// - Refused: the writer refused the save with a catalogue message (MoneyRefusal): the message was
//   shown (OK, exclamation) and nothing was written.
// Any other error rolls everything back and reaches the caller (a killed program leaves nothing
// either: the rollback journal undoes it at the next open).
//
// A money write never nests: run() raises err::InvalidArgument while a transaction is under way on
// the branch database. Inside the writer, write the branch database only through this object's
// connection (execute, insert, or the procedures that join it: InvoiceTypeGet with db(),
// Increase_Counter with db()), and never write COMMON.MDB through a connection of its own: its
// write lock is this write's until the commit.

#include "platform/base/error.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace varto {

using platform::Variant;

enum class MoneyWriteStatus { Committed, Busy, Refused };

// Raised by a writer to refuse the save: the catalogue message of that number with its values.
class MoneyRefusal : public platform::Error {
public:
    MoneyRefusal(long messageNumber, const QList<Variant> &params = {});
    long messageNumber() const { return messageNumber_; }

private:
    long messageNumber_;
};

class MoneyWrite {
public:
    // On the working state's branch and common databases.
    MoneyWrite();
    MoneyWrite(QString branchPath, QString commonPath);
    MoneyWrite(const MoneyWrite &) = delete;
    MoneyWrite &operator=(const MoneyWrite &) = delete;

    MoneyWriteStatus run(const std::function<void(MoneyWrite &)> &writer);
    // Another data file to attach (as schema) for the runs of this object: attached before the
    // transaction begins, so that the write holds its lock too and the engine commits both files
    // together or neither; detached at the end of each run. A file that cannot be attached fails
    // the run before anything is written.
    void alsoAttach(const QString &path, const QString &schema);
    // True once the writes of the last run are stored (also when a queued step failed after).
    bool committed() const { return committed_; }
    // The text shown for the last refusal.
    const QString &refusalText() const { return refusal_; }

    // ---- for the writer ----
    // The branch database's connection in the write (COMMON.MDB attached as kCommonSchema).
    platform::db::Database &db();
    // One step: a statement that writes.
    void execute(const QString &sql, const QList<Variant> &params = {});
    // One step: adds a row with these fields (names written by the code) and gives its counter;
    // "schema.table" adds it to an attached file.
    qint64 insert(const QString &table, const QList<std::pair<QString, Variant>> &fields);
    // Counts one step that writes by other means (a counter raised through a procedure).
    void step(const QString &what);
    // Queues an action for after the commit.
    void afterCommit(std::function<void()> action);
    const QString &branchPath() const { return branchPath_; }

private:
    QString branchPath_, commonPath_;
    QString otherPath_, otherSchema_;
    platform::db::Database *db_ = nullptr;
    QList<std::function<void()>> after_;
    int steps_ = 0;
    bool committed_ = false;
    QString refusal_;
};

// For tests: called at the start of every step of every money write with the step's number
// (from 1) and what it does; a hook that raises fails the write at that step. Returns the
// previous hook; an empty hook removes it.
// True when a receipt counter lives in COMMON.MDB (its scope setting is "Global"): a money write
// then attaches that file.
bool CommonCountersInUse();

using MoneyWriteStepHook = std::function<void(int step, const QString &what)>;
MoneyWriteStepHook SetMoneyWriteStepHook(MoneyWriteStepHook hook);

}  // namespace varto
