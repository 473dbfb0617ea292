#pragma once
// Writes a document as a Word document (.docx: a zip package of XML parts) that current word
// processors open as it is. Text is kept as Unicode, so Greek and any other script stay intact.

#include "platform/office/flow_document.h"

#include <QByteArray>
#include <QString>

namespace platform::office {

// Writes the document to the file (replaced when it exists). False, with the reason in `error`
// when given, when the file cannot be written.
bool writeDocx(const FlowDocument &document, const QString &path, QString *error = nullptr);

// The main part (word/document.xml) of the document, for checks.
QByteArray docxDocumentXml(const FlowDocument &document);

}  // namespace platform::office
