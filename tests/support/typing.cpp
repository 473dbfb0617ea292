/*
 * Sends key presses and releases straight to the widget, one pair per UTF-16 unit, so neither
 * focus nor keyboard layout matters.
 */
#include "support/typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        const QString s(c);
        // Qt's key codes for ASCII letters are the capitals' codes: 'a' gives 65, Qt::Key_A.
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
    QApplication::processEvents();
}

}  // namespace testsupport
