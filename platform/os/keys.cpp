/*
 * Turns a text in send-keys notation into key events for the object that has the focus, and can
 * also pull one waiting key press out of the event queue. The notation is parsed as a whole into a
 * list of strokes before the first event is made, so a malformed text sends nothing. Key names
 * come from a table built on first use. A flag decides whether the events are delivered at once or
 * posted to the queue. The waiting-key test works the other way round: it lets pending events run
 * under an application-wide filter that swallows the first key press.
 */
#include "platform/os/keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QList>

namespace platform::os {

namespace {

// One key, sent as a press and a release. The text is what the event carries as typed characters
// and stays empty for keys that type nothing.
struct Stroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

struct Named {
    int key;
    const char *text;
};

// The names are in upper case, and parse() folds its text the same way before the lookup, so
// "{Tab}" and "{TAB}" are one key. A name added here in lower case would not be found.
const QHash<QString, Named> &namedKeys()
{
    static const QHash<QString, Named> keys = [] {
        QHash<QString, Named> k{
            {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, "\b"}},
            {QStringLiteral("BS"), {Qt::Key_Backspace, "\b"}},
            {QStringLiteral("BKSP"), {Qt::Key_Backspace, "\b"}},
            {QStringLiteral("BREAK"), {Qt::Key_Pause, ""}},
            {QStringLiteral("CAPSLOCK"), {Qt::Key_CapsLock, ""}},
            {QStringLiteral("DELETE"), {Qt::Key_Delete, ""}},
            {QStringLiteral("DEL"), {Qt::Key_Delete, ""}},
            {QStringLiteral("DOWN"), {Qt::Key_Down, ""}},
            {QStringLiteral("END"), {Qt::Key_End, ""}},
            {QStringLiteral("ENTER"), {Qt::Key_Return, "\r"}},
            {QStringLiteral("ESC"), {Qt::Key_Escape, "\x1b"}},
            {QStringLiteral("ESCAPE"), {Qt::Key_Escape, "\x1b"}},
            {QStringLiteral("HELP"), {Qt::Key_Help, ""}},
            {QStringLiteral("HOME"), {Qt::Key_Home, ""}},
            {QStringLiteral("INSERT"), {Qt::Key_Insert, ""}},
            {QStringLiteral("INS"), {Qt::Key_Insert, ""}},
            {QStringLiteral("LEFT"), {Qt::Key_Left, ""}},
            {QStringLiteral("NUMLOCK"), {Qt::Key_NumLock, ""}},
            {QStringLiteral("PGDN"), {Qt::Key_PageDown, ""}},
            {QStringLiteral("PGUP"), {Qt::Key_PageUp, ""}},
            {QStringLiteral("PRTSC"), {Qt::Key_Print, ""}},
            {QStringLiteral("RIGHT"), {Qt::Key_Right, ""}},
            {QStringLiteral("SCROLLLOCK"), {Qt::Key_ScrollLock, ""}},
            {QStringLiteral("TAB"), {Qt::Key_Tab, "\t"}},
            {QStringLiteral("UP"), {Qt::Key_Up, ""}},
            {QStringLiteral("ADD"), {Qt::Key_Plus, "+"}},
            {QStringLiteral("SUBTRACT"), {Qt::Key_Minus, "-"}},
            {QStringLiteral("MULTIPLY"), {Qt::Key_Asterisk, "*"}},
            {QStringLiteral("DIVIDE"), {Qt::Key_Slash, "/"}},
        };
        // The function keys follow one another in Qt's key codes: i = 5 gives Qt::Key_F1 + 4,
        // which is Qt::Key_F5.
        for (int i = 1; i <= 16; ++i)
            k.insert(QStringLiteral("F%1").arg(i), {Qt::Key_F1 + i - 1, ""});
        return k;
    }();
    return keys;
}

Stroke characterStroke(QChar c, Qt::KeyboardModifiers mods)
{
    const QChar up = c.toUpper();
    // Qt's code for a letter is that of its upper case, so 'a' becomes 0x41, Qt::Key_A. A letter
    // beyond Latin-1, such as a Greek one, gets Key_unknown and is carried by its text alone.
    const int key = up.unicode() < 0x100 ? int(up.unicode()) : int(Qt::Key_unknown);
    return {key, mods, QString(c)};
}

Stroke namedStroke(const Named &n, Qt::KeyboardModifiers mods)
{
    // Qt reports Shift+Tab as its own key.
    if (n.key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
        return {Qt::Key_Backtab, mods, QString()};
    return {n.key, mods, QString::fromLatin1(n.text)};
}

// Parses the notation; nothing on a malformed text.
std::optional<QList<Stroke>> parse(const QString &keys)
{
    QList<Stroke> out;
    // The prefixes read since the last stroke; those that stood before an open parenthesis are
    // kept apart in groupMods.
    Qt::KeyboardModifiers mods;
    bool inGroup = false;
    Qt::KeyboardModifiers groupMods;
    // Outside a group a prefix serves one stroke: "^cv" is Ctrl+C and then a plain v. Inside a
    // group it holds until the closing parenthesis.
    auto push = [&](const Stroke &s) {
        out.append(s);
        if (!inGroup)
            mods = {};
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        // A stroke gets the prefixes of its group and its own. In "+(a^b)" the a has Shift, and
        // the b has Shift and Ctrl.
        const Qt::KeyboardModifiers now = (inGroup ? groupMods : Qt::KeyboardModifiers()) | mods;
        if (c == QLatin1Char('+')) {
            mods |= Qt::ShiftModifier;
        } else if (c == QLatin1Char('^')) {
            mods |= Qt::ControlModifier;
        } else if (c == QLatin1Char('%')) {
            mods |= Qt::AltModifier;
        } else if (c == QLatin1Char('(')) {
            // Groups do not nest; a second "(" makes the whole text malformed.
            if (inGroup)
                return std::nullopt;
            inGroup = true;
            groupMods = mods;
            mods = {};
        } else if (c == QLatin1Char(')')) {
            if (!inGroup)
                return std::nullopt;
            inGroup = false;
            mods = {};
        } else if (c == QLatin1Char('~')) {
            push(namedStroke(namedKeys().value(QStringLiteral("ENTER")), now));
        } else if (c == QLatin1Char('{')) {
            // "{}}" and "{{}" name the braces themselves.
            qsizetype close = keys.indexOf(QLatin1Char('}'), i + 2);
            if (i + 2 < keys.size() && keys.at(i + 1) == QLatin1Char('}') && keys.at(i + 2) == QLatin1Char('}'))
                close = i + 2;
            if (close < 0)
                return std::nullopt;
            const QString inside = keys.mid(i + 1, close - i - 1);
            i = close;
            QString name = inside;
            int count = 1;
            // The last blank parts the name from a repeat count: "{left 3}" gives "left" and 3. A
            // blank in first place parts nothing, so "{ }" is the space character itself.
            const qsizetype blank = inside.lastIndexOf(QLatin1Char(' '));
            if (blank > 0) {
                bool ok = false;
                count = inside.mid(blank + 1).toInt(&ok);
                // A count of 0 is accepted and gives no stroke, though it still uses up the
                // prefixes.
                if (!ok || count < 0)
                    return std::nullopt;
                name = inside.left(blank);
            }
            std::optional<Stroke> s;
            // One character in braces is taken literally, which is how "{+}" or "{~}" types a sign
            // that has a meaning of its own outside them.
            if (name.size() == 1)
                s = characterStroke(name.at(0), now);
            else if (auto it = namedKeys().constFind(name.toUpper()); it != namedKeys().constEnd())
                s = namedStroke(*it, now);
            else
                return std::nullopt;
            for (int n = 0; n < count; ++n)
                out.append(*s);
            if (!inGroup)
                mods = {};
        } else if (c == QLatin1Char('}') || c == QLatin1Char('[') || c == QLatin1Char(']')) {
            return std::nullopt;
        } else {
            push(characterStroke(c, now));
        }
    }
    if (inGroup)
        return std::nullopt;
    return out;
}

// Installed on the application object, it sees events before their receivers do. Returning true
// stops the first key press there; later ones find `seen` already set and are delivered as usual.
class FirstKeyCatcher final : public QObject {
public:
    WaitingKey seen = WaitingKey::None;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (seen == WaitingKey::None && e->type() == QEvent::KeyPress) {
            seen = static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape ? WaitingKey::Escape : WaitingKey::Other;
            return true;
        }
        return false;
    }
};

}  // namespace

bool sendKeys(const QString &keys, bool wait)
{
    const auto strokes = parse(keys);
    if (!strokes)
        return false;
    // Without a GUI application there is no focus to send to. That still counts as success,
    // because false is kept for notation that cannot be parsed.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    for (const Stroke &s : *strokes) {
        // Asked anew for each stroke, because with `wait` a key just handled may have moved the
        // focus: in "{tab}x" the x can go to the next field.
        QObject *target = QGuiApplication::focusObject();
        if (!target)
            return true;
        if (wait) {
            QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
            QCoreApplication::sendEvent(target, &release);
        } else {
            // postEvent takes ownership and deletes the event after delivery, so these must be on
            // the heap; sendEvent does not, so the events above can live on the stack.
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, s.key, s.modifiers, s.text));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, s.key, s.modifiers, s.text));
        }
    }
    return true;
}

WaitingKey takeWaitingKey()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return WaitingKey::None;
    FirstKeyCatcher catcher;
    app->installEventFilter(&catcher);
    // Handles what is pending and does not wait for more. Other events are delivered too, so
    // handlers and timers of the program may run during this call.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&catcher);
    return catcher.seen;
}

}  // namespace platform::os
