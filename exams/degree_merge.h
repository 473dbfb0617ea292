#pragma once
// The documents of the degree titles: the merge data file DEGREE.TXT of a title and the title's
// document filled from the same lines, without windows. The titles window (frmS_Titles) gives the
// title row it shows, the student and the enrolment, and calls these for its two document buttons.
//
// DEGREE.TXT lies in the scrap folder: Windows Greek (1253), one byte a character, no byte-order
// mark, every line "kind","name","value" ended by CR LF (the last one too). It is written whole
// under a temporary name and renamed over the old file, so a reader never meets half of it.
//
// The document is not filled by a macro reading that shared file: it is merged in this program
// from the title's own lines into a new file of the scrap folder, "@NAME@" in the template standing
// for the value of the line of that name ("@SEX@" gives MAIL or FEMAIL), and then opened with the
// program that opens files of the template's extension.

#include "exams/titles.h"
#include "platform/db/types.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace varto {

inline constexpr char kDegreeMergeFileName[] = "DEGREE.TXT";

// One line of the merge data file.
struct MergeFileLine {
    QString kind;
    QString name;
    QString value;
    bool operator==(const MergeFileLine &) const = default;
};

// A line as the file carries it: the three fields in double quotes, separated by commas, every
// double quote of the value turned into an apostrophe, CR LF at the end.
QString MergeLine(const QString &kind, const QString &name, const QString &value);
// The lines one after another.
QString MergeFileText(const QList<MergeFileLine> &lines);

// The exam lines of an enrolment (its INSTANCE) in a school year: the nine lines of the last row of
// stored query 110, or none when it gives no rows. A class code that LEVELS does not hold, or an
// empty one, gives an empty level name and is added to `missingLevels` ("" for an empty code).
QList<MergeFileLine> ExamMergeItems(const Variant &instance, const QString &schoolYear,
                                    QStringList *missingLevels = nullptr);
// The same lines as the file's text ("" for none).
QString ExamMergeLines(const Variant &instance, const QString &schoolYear);

// A title as the titles window shows it: the fields of its row in the order of the titles query,
// with their values, and the student (FYLO) and the enrolment (INSTANCE) of the window.
struct DegreeTitleRows {
    QList<platform::db::FieldInfo> fields;
    QList<Variant> values;  // one a field
    TitleValues student;
    TitleValues enrolment;

    Variant value(const QString &field) const;
};

struct DegreeMergeData {
    QList<MergeFileLine> lines;
    QStringList missingLevels;
};
// The lines of the title, in the file's order: SEX; every field of the row that is not long text;
// MEMBER1..n of the committee; LESSON1/RANK1.. of the related lessons; the exam lines.
DegreeMergeData DegreeMergeLinesBuild(const DegreeTitleRows &title);

struct DegreeFileWrite {
    bool ok = false;
    QString path;
    QString error;  // why, when not ok
};
// Writes the lines as the whole of scrap folder/DEGREE.TXT: up to 10 tries 0.1 s apart, each a
// temporary file renamed over the old one.
DegreeFileWrite DegreeMergeFileWrite(const DegreeMergeData &data);

// The template of a title kind and the program that opens it, checked in the order the operator
// is told: the kind (1119), the template's name (1118; a .doc 1103), its file (128), the program
// (127, then 1120 for one that is no absolute path of an existing program). A refusal is shown and
// gives ok false.
struct DegreeTemplate {
    bool ok = false;
    QString path;     // REPORTS/DOCFILE
    QString program;  // absolute path
};
DegreeTemplate DegreeTemplateFind(const QString &kind);

// The title's document: the template merged with the lines into a new file of the scrap folder,
// "<SNUM> <STUDENTNAME>.docx" made safe for a file name, or that name with "(n)" when it is taken
// (a name is taken in one step, so two programs never write the same file and none is
// overwritten). On failure nothing is left and `why` says so in Greek (not shown).
struct DegreeDocument {
    bool ok = false;
    QString path;
    QString why;
};
DegreeDocument DegreeDocumentWrite(const QString &templatePath, const DegreeMergeData &data);

// Button 1 of the titles window: the title's DEGREE.TXT, its document (returned; "" when none was
// made) and the document opened. Everything refused or failed is shown to the operator.
QString DegreeTitleDocumentMake(const QString &kind, const DegreeTitleRows &title);
// Button 5: the kind's template opened with its program; no merge file is written.
bool DegreeTitleTemplateOpen(const QString &kind);

}  // namespace varto
