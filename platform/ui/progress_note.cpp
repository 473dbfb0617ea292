/*
 * Shows the progress of a long step in a window that is created late and redrawn sparingly. The
 * constructor only stores the texts and starts the clock; setValue() does the rest, deciding on
 * each call whether to return, create the window or update it. The show delay is shared by all
 * notes and read at each call, so a change also reaches a note already running.
 */
#include "platform/ui/progress_note.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::ui {

namespace {

int g_showDelayMs = 700;
constexpr int kRedrawMs = 100;

}  // namespace

struct ProgressNote::Impl {
    QString title;
    QString what;
    int total = 0;
    QElapsedTimer clock;
    // Starting one interval back lets a first call at 0 ms pass the redraw limit, which a delay of
    // 0 needs.
    qint64 lastDrawn = -kRedrawMs;
    std::unique_ptr<QWidget> window;
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;

    void show()
    {
        window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window->setObjectName(QStringLiteral("ProgressNote"));
        window->setWindowTitle(title);
        window->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(window.get());
        label = new QLabel(window.get());
        bar = new QProgressBar(window.get());
        // A range of 0 to 0 would turn the bar into Qt's busy indicator, so an empty total counts
        // as 1.
        bar->setRange(0, std::max(total, 1));
        layout->addWidget(label);
        layout->addWidget(bar);
        layout->addWidget(new QLabel(QStringLiteral("Esc: διακοπή"), window.get()));
        window->setMinimumWidth(360);
        window->show();
    }
};

ProgressNote::ProgressNote(const QString &title, const QString &what, int total) : d_(std::make_unique<Impl>())
{
    d_->title = title;
    d_->what = what;
    d_->total = total;
    d_->clock.start();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
ProgressNote::~ProgressNote() = default;

void ProgressNote::setValue(int done)
{
    const qint64 now = d_->clock.elapsed();
    // After a draw at 700 ms, calls up to 799 ms return here, but the call that reaches the total
    // is let through so the end is shown.
    if (now - d_->lastDrawn < kRedrawMs && done < d_->total)
        return;
    if (!d_->window) {
        if (now < g_showDelayMs || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        d_->show();
    }
    d_->lastDrawn = now;
    d_->label->setText(d_->what + QStringLiteral(": %1 από %2").arg(done).arg(d_->total));
    // QProgressBar ignores a value beyond its range, so 120 of 100 is cut to 100; the label still
    // tells 120.
    d_->bar->setValue(std::min(done, std::max(d_->total, 1)));
}

bool ProgressNote::isShown() const
{
    return d_->window && d_->window->isVisible();
}

int ProgressNote::setShowDelayMs(int milliseconds)
{
    const int previous = g_showDelayMs;
    g_showDelayMs = milliseconds;
    return previous;
}

}  // namespace platform::ui
