#pragma once
// The certificate of studies of a student in a special lesson, without windows: the enrolment's
// history text and the student's general lessons text (lines 89 characters wide, one RTF paragraph
// each), the average grade of an enrolment or a history line, the filling of the RTF template
// PIS_01.RTF and the making of a numbered certificate file that the word processor opens.
//
// Every value put into the RTF goes through rtfEscapedText: a "\", "{" or "}" of a name or a
// remark cannot break the document, and a character outside Windows Greek survives as a Unicode
// escape. The texts are laid out on plain characters and escaped line by line; only the paragraph
// marks between the lines are RTF.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace varto {

using platform::Money;
using platform::Variant;

using CertificateRow = QMap<QString, Variant>;

// What stands before every line of the texts: CR LF and the RTF paragraph mark.
inline constexpr char kCertificateSeparator[] = "\r\n\\par ";
inline constexpr int kCertificateLineWidth = 89;
inline constexpr int kCertificateIndent = 62;
inline constexpr char kCertificateTemplate[] = "PIS_01.RTF";
// The word processor's text of a window that found no program.
inline constexpr char kCertificateDesignEditor[] = "C:\\Program files\\Accessories\\Wordpad.exe\r\n";

// The average of the grades BAUMOS_A, BAUMOS_B and BAUMOS_C of the M_ETHSIA row (an ETHSIA_ID) or
// the M_IST row (an M_IST_ID): the grades above 0 added up and divided by their count, rounded
// to cents halfway to even (8,125 gives 8,12); -1 when the row is missing or has no such grade.
// Any other table name is -1.
Money M_GetMO(const QString &table, qint64 id);
// The same average of three grade values (Null as 0).
Money GradesAverage(const Variant &a, const Variant &b, const Variant &c);
// An average as the certificate writes it: decimal comma, no trailing zeros (8,5; 9; 8,67).
QString GradeText(Money average);

// "DD/MM/YY", "" for a value without date.
QString CertificateDateText(const Variant &value);
// Runs of blanks made one, then cut or filled with blanks on the right to n characters.
QString CertificateFitted(const QString &text, int n);
// The line kind of a history code: "E" registration (100-199), "H" exam (200-299), "D"
// deregistration (300-399), "" for any other code.
QString CertificateKind(long lineType);

// The lines of one row of kind "E", "H", "D" or "YM" (a general lesson), each preceded by the
// separator: the fields placed at their columns of an 89-character line, trailing blanks removed,
// a line of 90 characters or more wrapped at its last blank of columns 63 to 89 (or after column
// 88 without one) and continued after 62 blanks. The plain lines are escaped for RTF. An unknown
// kind gives "".
QString CertificateLine(const QString &kind, const CertificateRow &row);

// Message 71 (75), a separator, 89 hyphens and the lines of the enrolment's history (stored SQL
// 73), with a year line "* yyyy-yyyy" before the first line of each school year (the general
// lessons of the student, stored SQL 74). The heading alone when there are no rows.
QString CertificateHistoryText(qint64 enrolmentId);
QString CertificateGeneralLessonsText(const Variant &agm);

// Every word of the comma list (message 72, items untrimmed) that the text holds broken by a CR LF
// before one of its letters, from the second on, made whole and followed by the CR LF.
QString CertificatePlaceholdersRejoin(const QString &text, const QString &words);

// The 22 placeholders with their values, in the order of their filling: the student's and the
// enrolment's fields escaped for RTF, the school's name, and the two texts as they are (RTF).
QList<QPair<QString, QString>> CertificatePlaceholders(const CertificateRow &student, const CertificateRow &enrolment,
                                                       const Variant &schoolName, const QString &history,
                                                       const QString &generalLessons);
// The template with every placeholder replaced, case-sensitive, in one pass from the start, so
// that a value that holds a placeholder's word stays as it is.
QString CertificateFill(const QString &templateText, const QList<QPair<QString, QString>> &placeholders);

// The word processor that a window may start: an absolute path of an existing file (blanks and
// line breaks around it ignored).
bool CertificateEditorUsable(const QString &path);
// The word processor the certificate window opens with: this computer's setting RTFEditor when it
// names a usable program, else the program registered for "rtf" files when usable, else the
// design text. An empty setting is given that text.
QString CertificateEditorInitial();
// The path of the template in the reports folder.
QString CertificateTemplatePath();

struct CertificateOutcome {
    bool made = false;
    QString path;     // the certificate written
    QString message;  // when not made, or when the word processor did not start: what to show
};
// Makes the certificate of the student and the special-lesson enrolment (the students' window's
// rows) from the template of the reports folder into the next free SCRAP/PI000001.RTF ...
// written as Windows Greek, then starts the word processor (through the launcher, the file as its
// one argument, logged). A missing student or enrolment, a missing or unreadable template, no free
// name or a failed write make nothing, leave no file and start nothing.
CertificateOutcome CertificateCreate(const CertificateRow &student, const CertificateRow &enrolment,
                                     const QString &wordProcessor);
// Starts the word processor on the document, logged; false when it did not start.
bool CertificateEditorStart(const QString &wordProcessor, const QString &document);

}  // namespace varto
