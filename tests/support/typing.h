#pragma once
// Types text into a widget one key event per character, with the character as the event's text;
// QTest::keyClicks cannot type characters that have no Latin key.

#include <QString>

class QWidget;

namespace testsupport {

void typeText(QWidget *widget, const QString &text);

}  // namespace testsupport
