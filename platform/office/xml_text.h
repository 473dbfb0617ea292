#pragma once
// Text for the XML parts of office files. XML cannot carry every character a text may hold: one
// such character makes the whole part unreadable, and the file with it.

#include <QString>

namespace platform::office {

// The text without the characters that an XML part must not carry: control characters other than
// tab, line feed and carriage return (the C1 controls and DEL as well), the non-characters
// (U+FFFE, U+FFFF, U+FDD0 to U+FDEF and the last two of every plane) and halves of surrogate
// pairs; everything else stays as it is.
QString xmlSafeText(const QString &text);

}  // namespace platform::office
