#pragma once
// A small window that tells how far a long step has come ("12000 από 100000"), so that the
// operator sees the program working and knows that Esc stops it. It appears only when the step
// has lasted longer than the show delay, is redrawn at most ten times a second, and keeps the
// other windows from input while it is up (the step lets window messages through as it goes).
// The step itself takes the Esc key; this window never acts on a key.

#include <QString>
#include <memory>

namespace platform::ui {

class ProgressNote {
public:
    ProgressNote(const QString &title, const QString &what, int total);
    ~ProgressNote();
    ProgressNote(const ProgressNote &) = delete;
    ProgressNote &operator=(const ProgressNote &) = delete;

    // How many of the total are done; cheap enough to call for every record.
    void setValue(int done);
    bool isShown() const;

    // The time a step runs before the window appears (0: at once); returns the previous delay.
    static int setShowDelayMs(int milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform::ui
