#pragma once
// A small reader of rich text (RTF) for showing documents on screen: paragraphs and line breaks,
// alignment, bold, italic, underline, strike-through, font faces and sizes, text in the code page
// of its font (Greek 1253 and the other Windows code pages) and in Unicode escapes, and tables as
// plain lines with their cells separated by tabs. Everything else (pictures, objects, headers,
// styles, colours, fields' instructions, unknown words) is passed over; nothing in the input makes
// the reader fail.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform::office {

// Fills the document with the text of the RTF data (the document is cleared first). Data that is
// not RTF at all is shown as plain text in Windows Greek.
void readRtf(const QByteArray &data, QTextDocument *document);

// Whether the data starts as an RTF document does.
bool looksLikeRtf(const QByteArray &data);

// The text alone, paragraphs separated by "\n".
QString rtfToPlainText(const QByteArray &data);

}  // namespace platform::office
