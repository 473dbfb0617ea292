#pragma once
// How the writes of enrolment run: every routine that writes the rows of an enrolment (charges,
// marks, history lines, related lessons, associated rows) works inside one write transaction on
// the branch database. Given the caller's database (a save that writes several of them in its
// own transaction), it joins that transaction as a savepoint of it; without one it opens the
// branch database and makes a transaction of its own. An error leaves nothing of the routine and
// reaches the caller, whose transaction then rolls back as a whole.

#include "platform/base/error.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <type_traits>
#include <utility>

namespace varto {

// Catalogue texts of enrolment that no other place numbers.
inline constexpr long kMsgInstanceMissing = 1015;  // no enrolment has the period number
inline constexpr long kMsgRegistrationLineMissing = 1016;  // the period has no registration line
inline constexpr long kMsgTemplateDateInvalid = 1017;  // a scenario line's "dd/mm" is no day and month
inline constexpr long kMsgTableNotMarkable = 1018;  // associated rows asked of another table

// A write of enrolment refused by the data (a missing enrolment, lesson, history line or period,
// a scenario line without a valid due day): the catalogue message as the error's description and
// its number as the error's number. Nothing of the routine is written; the caller's transaction
// rolls back and its handler shows the message.
class EnrolmentRefusal : public platform::Error {
public:
    EnrolmentRefusal(long messageNumber, const QString &text)
        : platform::Error(int(messageNumber), text, QStringLiteral("Enrolment")), messageNumber_(messageNumber)
    {
    }
    long messageNumber() const { return messageNumber_; }

private:
    long messageNumber_;
};

// The branch database of the working state, opened for one routine.
platform::db::Database EnrolmentBranchOpen();

// The hourglass pointer while a routine works; the previous pointer comes back at its end.
class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;

private:
    int previous_;
};

// Runs work(db) in a write transaction on the caller's database when one is given, else on the
// branch database; commits when work returns, rolls back when it raises.
template<typename Work> auto EnrolmentWriteRun(platform::db::Database *caller, Work &&work)
{
    platform::db::Database db = caller ? *caller : EnrolmentBranchOpen();
    platform::db::Transaction t(db);
    if constexpr (std::is_void_v<std::invoke_result_t<Work, platform::db::Database &>>) {
        std::forward<Work>(work)(db);
        t.commit();
    } else {
        auto result = std::forward<Work>(work)(db);
        t.commit();
        return result;
    }
}

}  // namespace varto
