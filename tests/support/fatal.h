#pragma once
// FatalError in tests: the exit hook throws FatalExit, so a test catches the end of the program
// without the test process dying.

#include <QString>
#include <exception>

namespace testsupport {

struct FatalExit : std::exception {
    explicit FatalExit(QString d) : detail(std::move(d)) {}
    QString detail;
    const char *what() const noexcept override { return "FatalError"; }
};

void installFatalHook();

}  // namespace testsupport

// Runs the statement and expects it to end the program through FatalError; the detail is
// stored in `detailVar` (a QString) for further checks.
#define EXPECT_FATAL(statement, detailVar)                                                                             \
    do {                                                                                                               \
        bool fatal_seen_ = false;                                                                                      \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const ::testsupport::FatalExit &e_) {                                                                 \
            fatal_seen_ = true;                                                                                        \
            detailVar = e_.detail;                                                                                     \
        }                                                                                                              \
        EXPECT_TRUE(fatal_seen_) << "expected FatalError from: " #statement;                                           \
    } while (0)
