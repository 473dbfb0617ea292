#pragma once
// Writes a document as rich text (RTF) in the Windows Greek code page: Greek letters as the code
// page's byte escapes, any other character outside it as a Unicode escape, so that every word
// processor reads the text back unchanged.

#include "platform/office/flow_document.h"

#include <QByteArray>
#include <QString>

namespace platform::office {

QByteArray rtfBytes(const FlowDocument &document);

// A text made fit to stand in an RTF body that is kept as Windows Greek characters: "\", "{" and
// "}" escaped, a tab as \tab, other control characters dropped, the characters of Windows Greek
// kept as they are and every other character as a Unicode escape (\uN?).
QString rtfEscapedText(const QString &text);

// Writes the document to the file (replaced when it exists). False, with the reason in `error`
// when given, when the file cannot be written.
bool writeRtf(const FlowDocument &document, const QString &path, QString *error = nullptr);

}  // namespace platform::office
