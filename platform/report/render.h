#pragma once
// Drawing a laid-out report: one page on any painter (screen, printer, PDF), and whole documents
// to a PDF file or a printer.

#include "platform/report/document.h"

class QPainter;
class QPrinter;

namespace platform::report {

// Draws a page (1-based) with the painter's units taken as twips; the caller scales the painter
// to its device.
void paintPage(QPainter &painter, const Document &doc, int page);

// Writes pages `from` to `to` (1-based; `to` 0 means the last) to a PDF file. False when the file
// cannot be written.
bool writePdf(const Document &doc, const QString &path, int from = 1, int to = 0);

// Prints pages `from` to `to` on the printer, with the document's paper and orientation. False
// when the printer cannot start the job.
bool printDocument(const Document &doc, QPrinter &printer, int from = 1, int to = 0);

}  // namespace platform::report
