#pragma once
// The application object of every program with windows. Handlers report their own errors
// (runHandler); anything that still comes out of an event (an exception of a handler that was not
// run through the wrapper, or one that no handler should meet) goes to the last resort, which ends
// the program through its fatal-error procedure instead of unwinding through Qt's event loop.

#include <QApplication>
#include <functional>

namespace platform::ui {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    // Receives what an event let out, as a detail text; it is expected not to return (the
    // library's FatalError). Without one, notify lets exceptions pass. Returns the previous one.
    using LastResort = std::function<void(const QString &detail)>;
    static LastResort setLastResort(LastResort lastResort);

    bool notify(QObject *receiver, QEvent *event) override;
};

}  // namespace platform::ui
