#pragma once
// Student documents from Word templates: a template of the templates folder is filled with the
// fields of one enrolment and the school's named tables, written beside the student's other
// documents, optionally with a PDF copy. No window here: the documents window (frmS_TemplateReports)
// asks, shows the progress lines and calls these procedures.

#include "lib/stored_sql.h"
#include "platform/office/docx_merge.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

namespace platform::db {
class Recordset;
}

namespace varto {

// ---- progress lines ----

// Where the progress lines go: the documents window's progress box. `replace` sets the box's whole
// text; otherwise the line is added below what it holds. Returns the previous writer.
using TemplateDebugWriter = std::function<void(const QString &text, bool replace)>;
TemplateDebugWriter TemplateDebugWriterSet(TemplateDebugWriter writer);
// A progress line: the time as minutes and seconds, "mm:ss-", and the text.
QString TemplateDebugLine(const QString &text, const QTime &time);
// Adds the line of the text at the current time.
void TemplateDebugAdd(const QString &text);
// Replaces the whole progress text.
void TemplateDebugSet(const QString &text);

// ---- the school's named tables ----

// The rows of a table query as text (TAB between values, a header line, CR LF between lines, Null
// as "NULL", "No record" without rows). The markers "%School%", "%AGM%" and "%ETHSIAID%" of the
// query stand for the three numbers: the query is run with them bound, and the caller's text takes
// them written out. Only one SELECT runs, on a read-only connection of the branch database: any
// other statement is refused. On a refusal or a failure the result is "" and `fault` (when given)
// says which, with the engine's description in `detail`.
enum class TemplateQueryFault { None, NotOneSelect, Failed };
QString TemplateQueryRun(QString &query, qint32 schoolId, qint32 agm, qint32 enrolmentId,
                         TemplateQueryFault *fault = nullptr, QString *detail = nullptr);

// ---- documents held open ----

// The lock files that word processors keep beside a document they hold open ("~$name" of Word,
// ".~lock.name#" of the office suites) that exist for the path.
QStringList WordLockFiles(const QString &path);
// While a lock file stands beside one of the paths, asks the operator to close the document and
// answer Retry or Cancel (message 1114). True when none is left; false on Cancel. Nothing is
// closed or ended by the program.
bool WordWindowsClose(const QStringList &paths);

// ---- the PDF copy ----

// The installation setting that names the PDF converter: an absolute path to a program that is
// started with the document and the PDF to write as its two arguments.
inline constexpr char kPdfConverterSetting[] = "Commands/PdfConverter";
inline constexpr int kPdfConverterSeconds = 60;

struct PdfCopy {
    bool made = false;
    int cause = 0;          // 0 when made; else 1 no converter, 2 not found, 3 did not start,
                            // 4 ended with an error, 5 not ended in time, 6 no PDF written
    QString description;    // the cause in Greek
};
// Makes the PDF copy of the document through the converter; the copy counts only when the file
// exists, is not empty and starts with "%PDF". A PDF that does not count is removed.
PdfCopy WordPdfExport(const QString &documentPath, const QString &pdfPath);
// True for a file that exists, is not empty and starts with "%PDF".
bool FileIsPdf(const QString &path);

// ---- the merge ----

struct WordDocResult {
    bool ok = false;
    QString path;         // the document written
    QString pdfPath;      // its PDF copy, when made
    QString why;          // when not ok: the reason, in Greek (already shown to the operator)
};
// Fills the template with the fields of the main record's current row (Null or empty as " ") and
// the school's named tables (stored SQL 179) and writes the document at the output path: an
// existing document is replaced, or with the operator's No the document takes the first free
// numbered name (the in/out path holds the path written). With the setting
// UserTemplateReportsExportAsPDF a PDF copy is made beside it. A failure is shown, leaves no
// document and returns not ok.
WordDocResult WordCreateDoc(const QString &templatePath, QString &outputPath, platform::db::Recordset &mainRecord);

// Why a merge failed, as the operator is told (285, 1103, 1104 or 1105); "" for a merge done.
QString WordMergeFailureText(const platform::office::DocxMergeResult &m, const QString &templatePath,
                             const QString &output);

// ---- the student's document ----

// "YY-MM-DD <template's file name>".
QString StudentDocumentName(const QDate &day, const QString &templateName);

struct StudentDocumentOutcome {
    bool made = false;
    QString document;   // the document kept: the .docx, or the PDF alone in PDF-only mode
};
// Makes the student's document from the template (file name in the templates folder) for the main
// query's first row, logs the issue and opens the result: the document, or in PDF-only mode
// (UserTemplateReportsKeepOnlyPDF and UserTemplateReportsExportAsPDF) the PDF's folder after
// the document is removed. Refusals and failures are shown to the operator.
StudentDocumentOutcome ReportCreateWord(const QString &templateName, const BoundSql &mainQuery);

}  // namespace varto
