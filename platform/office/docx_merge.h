#pragma once
// Fills a Word document (.docx) template: every "@NAME@" of the main text is replaced by the value
// of that name, and the placeholder of a table by a table. A general merge, knowing nothing of the
// data it places.
//
// - Placeholders are sought in the body (word/document.xml, tables included), never in headers,
//   footers, notes or text boxes; names match without regard to case, and a placeholder that the
//   word processor split over several runs (formatting, spelling marks) is found whole.
// - One pass over the text: what a value brings in is never searched again, so a value that holds
//   a placeholder is placed as it stands.
// - A value takes the formatting of the placeholder's first run; line breaks and tabs in it become
//   the document's own; characters that XML cannot carry are left out (xmlSafeText).
// - A table placeholder becomes a table in place of its paragraph; text beside it stays in
//   paragraphs of its own before and after the table. The table has a header row repeated on every
//   page, single borders, bold header cells (shaded when asked) and automatic width.
// - Automatic hyphenation and hyphenation of words in capitals are switched on (word/settings.xml);
//   every other part of the package is copied unchanged.
// - The output is written completely under a temporary name in its folder and then renamed into
//   place: a failed merge leaves no output and the previous file of that name as it was.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::office {

struct MergeTable {
    QStringList header;          // the header row
    QList<QStringList> rows;     // rows shorter than the widest are filled with empty cells

    // A table from text: lines separated by CR LF (or LF), cells by TAB; the first line is the
    // header row.
    static MergeTable fromText(const QString &text);
};

struct DocxMergeData {
    QList<QPair<QString, QString>> fields;     // name → value; a name given twice keeps the first
    QList<QPair<QString, MergeTable>> tables;  // name → table; a field of the same name wins
    bool headerShaded = false;                 // shade the header rows
    // Told each placeholder found, with its two "@", the first time it is found.
    std::function<void(const QString &placeholder)> found;
};

struct DocxMergeResult {
    enum class Status {
        Done,
        TemplateMissing,    // no file at the template's path
        OldWordFormat,      // a .doc (binary Word) file
        BrokenTemplate,     // not a readable .docx package
        OutputNotWritten,   // the output could not be written
    };
    Status status = Status::Done;
    QString detail;  // why, for the operator (from the zip and XML readers, in English)
    int replaced = 0;  // placeholders replaced (fields and tables)
    bool ok() const { return status == Status::Done; }
};

// Merges the template into the output (replaced when it exists).
DocxMergeResult mergeDocx(const QString &templatePath, const QString &outputPath, const DocxMergeData &data);

// The merge of word/document.xml alone, for checks and measurements: the part's bytes in, the
// merged bytes out; false with `detail` when the XML cannot be read.
bool mergeDocumentXml(const QByteArray &in, const DocxMergeData &data, QByteArray &out, int *replaced = nullptr,
                      QString *detail = nullptr);

}  // namespace platform::office
