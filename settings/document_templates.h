#pragma once
// The text templates of printed documents (receipts, invoices and the other cash documents): one
// plain-text file per document type in the data folder's InvTemplates folder, in the Windows
// Greek code page without a byte-order mark, lines joined by CR LF and no line end after the last
// line. Every character counts: the spaces place the text in the receipt printer's columns.
//
// The template editor (frmT_APOD) offers the document types of the current school and the ones
// shared by every school, reads a type's file whole and writes it back whole.

#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

// The ruler above the editor: one character a column, 143 columns.
QString TemplateRulerText();

// The lines of the type choice: "code, description", one for each active type with a code and
// a file name that serves the school or every school (SchoolID 0), in the order of the table.
QStringList TemplateTypeLines(const QString &branchDbPath, qint32 schoolId);
// The code of a chosen line: the text before its first ",", trimmed ("" for none).
QString TemplateLineCode(const QString &line);
// The description of a chosen line: the text between its first and second "," as it stands.
QString TemplateLineDescription(const QString &line);

// The editor keeps bare line feeds; the file keeps CR LF.
QString TemplateTextForEditor(const QString &fileText);
QString TemplateTextForFile(const QString &editorText);
// What the test print shows of the editor's text: the file's text with every space drawn as "·".
QString TemplateTextAsPrinted(const QString &editorText);

// The first character of the text that the Windows Greek code page cannot hold.
std::optional<QChar> TemplateCharacterNotHeld(const QString &text);

enum class TemplateWrite { Written, CharacterNotHeld, Failed };
// Writes the text whole into the file: first into a new file beside it, which then takes the
// template's name, so that a failed write leaves the old file as it was. A character that the
// code page cannot hold writes nothing (it would become "?").
TemplateWrite TemplateFileWrite(const QString &path, const QString &fileText);

}  // namespace varto
