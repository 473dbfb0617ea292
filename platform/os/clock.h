#pragma once
// The clock every part of the programs reads; tests replace it with a fixed one.

#include <QDateTime>

namespace platform::os {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Replaces the clock (nullptr restores the system clock); returns the previous one.
Clock *setClock(Clock *clock);
// The date and time on the wall clock, without a zone (platform/base/dates.h).
QDateTime now();
QDate today();

// A clock that stands still until it is moved; for tests.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime &t) { t_ = t; }
    void advanceSecs(qint64 s) { t_ = t_.addSecs(s); }
    void advanceDays(qint64 d) { t_ = t_.addDays(d); }

private:
    QDateTime t_;
};

// Installs a FixedClock for the lifetime of the object.
class ScopedFixedClock {
public:
    explicit ScopedFixedClock(const QDateTime &t) : clock_(t), previous_(setClock(&clock_)) {}
    ~ScopedFixedClock() { setClock(previous_); }
    FixedClock &clock() { return clock_; }

private:
    FixedClock clock_;
    Clock *previous_;
};

// Waits the given milliseconds while window messages and timers go on being handled (an event
// loop, not a busy spin). Real time, whatever clock is installed.
void waitMs(int milliseconds);
// The same wait for code in the middle of a write (a database open or lock being retried): window
// messages and timers go on, but the operator's clicks, keys and wheel turns are dropped, so a
// second click on a button cannot start its work again in the middle of the first.
void waitMsWithoutInput(int milliseconds);

}  // namespace platform::os
