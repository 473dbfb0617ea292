/*
 * Answers the program's prompts from scripted orders and operates controls by their object names.
 * The constructor sorts the script's lines into one queue for each kind of prompt and one shared
 * queue for the control orders. The prompt overrides take from their queue when the program asks,
 * while a timer polls for the control that the front control order names. Both paths append to one
 * transcript through write(), so the log shows their entries in the order they were written.
 */
#include "platform/ui/script_file.h"

#include "platform/ui/prompts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>

namespace platform::ui {

namespace {

class ScriptFileAnswerer final : public Answerer {
public:
    explicit ScriptFileAnswerer(const QString &path) : log_(scriptTranscriptPath(path))
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                QString line = raw;
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
                if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                // Splits at the first blank only, so the line "input  a b " gives the word "input"
                // and the text " a b " with its own blanks kept. A line without a blank gives an
                // empty text. Words that match no branch below are passed over.
                const qsizetype blank = line.indexOf(QLatin1Char(' '));
                const QString word = blank < 0 ? line : line.left(blank);
                const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
                if (word == QLatin1String("answer"))
                    answers_.push_back(Answer(rest.trimmed().toInt()));
                else if (word == QLatin1String("input"))
                    inputs_.push_back({true, rest});
                else if (word == QLatin1String("cancel-input"))
                    inputs_.push_back({false, QString()});
                else if (word == QLatin1String("file"))
                    files_.push_back(rest);
                else if (word == QLatin1String("color"))
                    colors_.push_back(QColor(rest.trimmed()));
                else if (word == QLatin1String("cancel-color"))
                    colors_.push_back(std::nullopt);
                else if (word == QLatin1String("click"))
                    controls_.push_back({ControlOrder::Click, rest.trimmed(), QString()});
                else if (word == QLatin1String("items"))
                    controls_.push_back({ControlOrder::Items, rest.trimmed(), QString()});
                else if (word == QLatin1String("type"))
                    controls_.push_back({ControlOrder::Type, rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1)});
            }
        }
        if (!controls_.empty()) {
            // The timer is a child of the application object, which deletes it; the answerer only
            // keeps the pointer. The application object therefore has to exist before the answerer
            // is built. A script without control orders gets no timer.
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setInterval(50);
            QObject::connect(timer_, &QTimer::timeout, timer_, [this] { controlOrderRun(); });
            timer_->start();
        }
    }

    Answer message(const MessageRequest &r) override
    {
        const QList<Answer> buttons = buttonsOf(r.buttons);
        // The default button counts from 1 and is clamped to the buttons offered: of two buttons,
        // 0 picks the first and 5 the second. This choice stands only when no scripted answer is
        // left.
        Answer a = buttons.value(qBound(1, r.defaultButton, int(buttons.size())) - 1, Answer::Ok);
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
        }
        write(QStringLiteral("message"), QString::number(int(a)), r.text);
        return a;
    }

    InputAnswer input(const InputRequest &r) override
    {
        InputAnswer a;
        if (!inputs_.empty()) {
            a = inputs_.front();
            inputs_.pop_front();
        }
        // A masked input is a password: the transcript says it was typed, not what.
        const QString typed = r.masked ? QStringLiteral("(masked)") : a.text;
        write(QStringLiteral("input"), a.accepted ? typed : QStringLiteral("(cancel)"), r.prompt);
        return a;
    }

    QString file(const FileRequest &r) override
    {
        // Stays empty when the queue has run out, which gives the caller the same result as a
        // scripted "file" without a path.
        QString a;
        if (!files_.empty()) {
            a = files_.front();
            files_.pop_front();
        }
        write(QStringLiteral("file"), a, r.title);
        return a;
    }

    std::optional<QColor> color(const ColorRequest &r) override
    {
        // A scripted cancel-color takes a nullopt off the queue, and an empty queue leaves this
        // one in place, so the caller sees no difference between the two.
        std::optional<QColor> a;
        if (!colors_.empty()) {
            a = colors_.front();
            colors_.pop_front();
        }
        write(QStringLiteral("color"), a ? a->name() : QStringLiteral("(cancel)"), r.title);
        return a;
    }

private:
    // One order for a named control. The text is filled for Type only; Click and Items leave it
    // empty.
    struct ControlOrder {
        enum Kind { Type, Click, Items } kind = Type;
        QString control;
        QString text;
    };

    // The shown and enabled control of that name, in the active modal window first.
    static QWidget *shownControl(const QString &name)
    {
        // The order of this list sets the priority when several windows hold a control of the same
        // name. A window can be in it more than once, which does not alter the result, since the
        // first match wins.
        QList<QWidget *> windows;
        if (QWidget *modal = QApplication::activeModalWidget())
            windows << modal;
        if (QWidget *active = QApplication::activeWindow())
            windows << active;
        windows << QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!window->isVisible())
                continue;
            // findChildren() searches all levels below the window but does not return the window
            // itself, so that one is checked by name and put in front.
            QList<QWidget *> candidates = window->findChildren<QWidget *>(name);
            if (window->objectName() == name)
                candidates.prepend(window);
            for (QWidget *w : candidates)
                if (w->isVisible() && w->isEnabled())
                    return w;
        }
        return nullptr;
    }

    // Runs at most one control order per timer tick and stops the timer at the first tick that
    // finds the queue empty.
    void controlOrderRun()
    {
        if (controls_.empty()) {
            timer_->stop();
            return;
        }
        // An order whose control is not there yet stays at the front and holds back those behind
        // it; the next tick looks again. A name that never appears therefore blocks the rest of
        // the control orders, but not the prompts' queues.
        QWidget *w = shownControl(controls_.front().control);
        if (!w)
            return;
        // Taken before it runs: a click may open a window whose own orders come next.
        const ControlOrder order = controls_.front();
        controls_.pop_front();
        if (order.kind == ControlOrder::Items) {
            write(QStringLiteral("items"), order.control, itemsOf(w).join(QLatin1Char('\n')));
            return;
        }
        if (order.kind == ControlOrder::Click) {
            // Written before the click is made, so that the transcript lists it ahead of a prompt
            // that the click itself brings up.
            write(QStringLiteral("click"), order.control, QString());
            if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                button->click();
            } else {
                // A widget that is no button has no click() to call, so it gets a press and a
                // release at its centre, sent directly to it. On the release the left button is no
                // longer among the held buttons, as with a real mouse.
                const QPointF at = QRectF(w->rect()).center();
                const QPointF global = w->mapToGlobal(at);
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent e(type, at, global, Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(w, &e);
                }
            }
            return;
        }
        const auto *edit = qobject_cast<QLineEdit *>(w);
        // Every echo mode but Normal counts as masked, so the modes that show nothing or hide the
        // text later are covered too.
        const bool masked = edit && edit->echoMode() != QLineEdit::Normal;
        write(QStringLiteral("type"), order.control, masked ? QStringLiteral("(masked)") : order.text);
        w->setFocus();
        // Each character goes out as a key press that carries the text but key code 0, so a
        // handler that looks at the key code does not recognise it. sendEvent() delivers at once,
        // without the event queue, so the characters arrive in order before this tick ends.
        for (const QChar c : order.text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &e);
        }
    }

    // The texts of a list's or a combo box's items, in their order.
    static QStringList itemsOf(QWidget *w)
    {
        QStringList items;
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                items.append(combo->itemText(i));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            // A QListView can show a column other than the first, so its own column is read; other
            // item views give column 0. Only the rows directly under the view's root index are
            // listed.
            const auto *list = qobject_cast<QListView *>(view);
            const int column = list ? list->modelColumn() : 0;
            for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
                items.append(view->model()->index(i, column, view->rootIndex()).data().toString());
        }
        return items;
    }

    void write(const QString &kind, const QString &answer, QString text) const
    {
        // The pair CR LF has to go first: replacing the single LF before it would leave a stray CR
        // in the text. Items "A" and "B", joined by a line end, come out as A\nB on one transcript
        // line.
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        // Opened and closed again for each entry, so a line is already in the file when the
        // prompt's answer goes back, and a test can read it while the program is still running.
        QFile f(log_);
        if (f.open(QIODevice::Append))
            f.write((kind + QLatin1Char('\t') + answer + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
    }

    QString log_;
    std::deque<Answer> answers_;
    std::deque<InputAnswer> inputs_;
    std::deque<QString> files_;
    std::deque<std::optional<QColor>> colors_;
    std::deque<ControlOrder> controls_;
    QTimer *timer_ = nullptr;
};

}  // namespace

QString scriptTranscriptPath(const QString &scriptPath)
{
    return scriptPath + QStringLiteral(".log");
}

bool installScriptFileFromEnvironment()
{
    const QString path = qEnvironmentVariable(kTestScriptVariable);
    if (path.isEmpty())
        return false;
    // Lives as long as the program: the answerer is asked until the last prompt.
    static ScriptFileAnswerer answerer(path);
    // The static object is built at the first call that finds a path. A later call installs the
    // same object again without rereading the script, so its queues go on from where they stood.
    setAnswerer(&answerer);
    return true;
}

}  // namespace platform::ui
