/*
 * Makes a degree title document by merging a student's data into a Word template, then starts the
 * program registered for it. DegreeTitleDocumentMake runs the steps in order: check the template,
 * build the merge lines, write them to a text file, fill a new .docx and start the program. A
 * failed step is told to the user; a class without a name is just a warning. DegreeMergeData
 * carries the lines between the steps, and the document is filled from it in memory, not from the
 * text file. DegreeTitleTemplateOpen uses the same checks to open the template itself.
 */
#include "exams/degree_merge.h"

#include "core/messages_counters.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "exams/WordHandling.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/docx_merge.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/ui/prompts.h"

#include <QFile>
#include <QFileInfo>

namespace varto {

using platform::db::Database;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::RecordsetType;
using namespace platform::ui;

namespace {

// The pause falls between attempts, so ten tries wait nine times, about 0.9 seconds at most.
constexpr int kWriteTries = 10;
constexpr int kWriteRetryMs = 100;
// "(1)" … before the extension when the document's name is taken.
constexpr int kMaxDocumentNumber = 9999;

MergeFileLine rLine(const QString &name, const Variant &value)
{
    return {QStringLiteral("R"), name, value.toString()};  // Null and Empty give ""
}

// The first match wins. Title fields are added before the exam lines, so they take precedence when
// a name occurs twice. The SEX line is passed over because its kind is not "R".
QString lineValue(const QList<MergeFileLine> &lines, const QString &name)
{
    for (const MergeFileLine &l : lines)
        if (l.kind == QLatin1String("R") && l.name.compare(name, Qt::CaseInsensitive) == 0)
            return l.value;
    return QString();
}

// The full name of a class; "" with the code added to `missing` when LEVELS has no such class or
// the code is empty.
QString levelName(Database &db, const Variant &code, QStringList *missing)
{
    const QString c = code.toString();
    // A class that exists with an empty FULL_NAME gives "" without being reported as missing.
    if (!c.trimmed().isEmpty()) {
        Recordset rs = db.openRecordset(QStringLiteral("SELECT FULL_NAME FROM LEVELS WHERE CLASSCODE = ?"),
                                        RecordsetType::ForwardOnly, {Variant(c)});
        if (!rs.eof())
            return rs.value(QStringLiteral("FULL_NAME")).toString();
    }
    // `missing` may be null, as when ExamMergeLines calls. A code is noted once, even when the old
    // and the new class share it.
    if (missing && !missing->contains(c))
        missing->append(c);
    return QString();
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // The bytes go to a temporary file in the same folder, which then takes the place of the
    // target. A failed write thus leaves the earlier file as it was.
    const QString temporary = platform::os::temporaryFileBeside(path, error);
    if (temporary.isEmpty())
        return false;
    QFile f(temporary);
    // A short write counts as a failure, and flush is checked because buffered data may fail only
    // when it reaches the disk.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        // The error text is taken before close(), which can reset it.
        if (error)
            *error = f.errorString();
        f.close();
        QFile::remove(temporary);
        return false;
    }
    f.close();
    return platform::os::renameOver(temporary, path, error);
}

void refuse(const QString &text)
{
    messageBox(text, Buttons::Ok, Icon::Exclamation);
}

// Starts the program on the one file, not waiting for it; a program that does not start is told.
bool programStart(const QString &program, const QString &file)
{
    // Logged before the start, so an attempt that fails is on record as well.
    LogWrite(QStringLiteral("Degree title program: ") + program + QStringLiteral(" \"") + file + QLatin1Char('"'));
    if (platform::os::launcher().start({program, {file}, QString()}).started())
        return true;
    refuse(GetMessage(1121, {Variant(program)}));
    return false;
}

}  // namespace

QString MergeLine(const QString &kind, const QString &name, const QString &value)
{
    QString v = value;
    // A double quote would end the quoted field early, so it becomes a single one: the value a "b"
    // is written as "a 'b'". Kind and name are written as given and must hold no double quote.
    v.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + kind + QStringLiteral("\",\"") + name + QStringLiteral("\",\"") + v + QStringLiteral("\"\r\n");
}

QString MergeFileText(const QList<MergeFileLine> &lines)
{
    QString text;
    for (const MergeFileLine &l : lines)
        text += MergeLine(l.kind, l.name, l.value);
    return text;
}

QList<MergeFileLine> ExamMergeItems(const Variant &instance, const QString &schoolYear, QStringList *missingLevels)
{
    QList<MergeFileLine> lines;
    const BoundSql q = GetSQL(110, {Variant(instance.toDouble()), Variant(schoolYear)});
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    // Without an exam row the list stays empty, so the merge data lacks these names altogether,
    // and no class is reported as missing.
    if (rs.eof())
        return lines;
    // When the query returns several rows the last one counts, so the order of stored SQL 110
    // decides which exam is printed.
    rs.moveLast();
    lines.append(rLine(QStringLiteral("COMMENT1"), rs.value(QStringLiteral("PARATHRHS"))));
    lines.append(rLine(QStringLiteral("COMMENT2"), rs.value(QStringLiteral("PARATHRHS2"))));
    lines.append(rLine(QStringLiteral("DATEOFEXAM"), rs.value(QStringLiteral("HMEJ"))));
    // The remaining values are copied out before the recordset is closed, because levelName then
    // opens recordsets of its own on the same database.
    const Variant before = rs.value(QStringLiteral("TAJH"));
    const Variant after = rs.value(QStringLiteral("NEA_TAJH"));
    const Variant points[] = {rs.value(QStringLiteral("BAUMOS_A")), rs.value(QStringLiteral("BAUMOS_B")),
                              rs.value(QStringLiteral("BAUMOS_C"))};
    const Variant rank = rs.value(QStringLiteral("Rank"));
    rs.close();
    lines.append(rLine(QStringLiteral("CURLEVEL"), Variant(levelName(db, before, missingLevels))));
    lines.append(rLine(QStringLiteral("NEWLEVEL"), Variant(levelName(db, after, missingLevels))));
    for (int i = 0; i < 3; ++i)
        lines.append(rLine(QStringLiteral("POINT") + QString::number(i + 1), points[i]));
    lines.append(rLine(QStringLiteral("POINTRANK"), rank));
    return lines;
}

QString ExamMergeLines(const Variant &instance, const QString &schoolYear)
{
    return MergeFileText(ExamMergeItems(instance, schoolYear));
}

Variant DegreeTitleRows::value(const QString &field) const
{
    // `fields` and `values` are parallel lists, matched by index. The first name that fits wins,
    // and an unknown name gives Null.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return values.value(i);
    return Variant::null();
}

DegreeMergeData DegreeMergeLinesBuild(const DegreeTitleRows &title)
{
    DegreeMergeData d;
    const bool male = title.student.value(QStringLiteral("FYLO")).toBool();
    // This line carries its value in the name position, with "-" as a filler, and
    // DegreeDocumentWrite reads it from there. The two words reach the document exactly as spelled
    // here.
    d.lines.append({QStringLiteral("SEX"), male ? QStringLiteral("MAIL") : QStringLiteral("FEMAIL"), QStringLiteral("-")});

    // Memo fields are not passed on whole. MEMBERS and LESSONS are read by name below, whatever
    // their type, and split into numbered lines.
    for (int i = 0; i < title.fields.size(); ++i)
        if (title.fields.at(i).type != FieldType::Memo)
            d.lines.append(rLine(title.fields.at(i).name, title.values.value(i)));

    const QString members = title.value(QStringLiteral("MEMBERS")).toString();
    QString comma = QStringLiteral(",");
    const long memberCount = ListItemCount(members, comma);
    // "A, B" gives MEMBER1 = "A" and MEMBER2 = "B"; the trim takes off the blank after the comma.
    for (long i = 1; i <= memberCount; ++i)
        d.lines.append(rLine(QStringLiteral("MEMBER") + QString::number(i), Variant(TextTrim(ListItemGet(members, i, comma)))));

    // Items "full title\rank"; a title never holds "|" or "\" (they are written "/").
    const QString lessons = title.value(QStringLiteral("LESSONS")).toString();
    QString bar = QStringLiteral("|");
    const long lessonCount = ListItemCount(lessons, bar);
    for (long i = 1; i <= lessonCount; ++i) {
        const QString item = TextTrim(ListItemGet(lessons, i, bar));
        // The item "Algebra\Good" at place 1 gives LESSON1 = "Algebra" and RANK1 = "Good". Without
        // a backslash the rank is "", so the LESSON and RANK numbers stay in step.
        d.lines.append(rLine(QStringLiteral("LESSON") + QString::number(i), Variant(item.section(QLatin1Char('\\'), 0, 0))));
        d.lines.append(rLine(QStringLiteral("RANK") + QString::number(i), Variant(item.section(QLatin1Char('\\'), 1, 1))));
    }

    // The instance comes from the enrolment row but the school year from the title row. Classes
    // not found are collected in missingLevels for the warning in DegreeTitleDocumentMake.
    d.lines.append(ExamMergeItems(title.enrolment.value(QStringLiteral("INSTANCE")),
                                  title.value(QStringLiteral("SchoolYear")).toString(), &d.missingLevels));
    return d;
}

DegreeFileWrite DegreeMergeFileWrite(const DegreeMergeData &data)
{
    DegreeFileWrite w;
    w.path = platform::os::joinPath(State().ScrapFolderPath, QString::fromLatin1(kDegreeMergeFileName));
    // Converted once, before the loop, so each attempt writes the same bytes.
    const QByteArray bytes = platform::os::toCodePage(MergeFileText(data.lines), platform::os::CodePage::Windows1253);
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        if (attempt > 0)
            platform::os::waitMs(kWriteRetryMs);
        if (writeWhole(w.path, bytes, &w.error)) {
            w.ok = true;
            // Earlier attempts may have left an error text. If all ten fail, the last one's text
            // stays for the message.
            w.error.clear();
            break;
        }
    }
    return w;
}

DegreeDocument DegreeDocumentWrite(const QString &templatePath, const DegreeMergeData &data)
{
    DegreeDocument doc;
    platform::office::DocxMergeData merge;
    for (const MergeFileLine &l : data.lines) {
        // Undoes the swapped layout of the SEX line, whose value stands in `name`.
        if (l.kind == QLatin1String("SEX"))
            merge.fields.append({QStringLiteral("SEX"), l.name});
        else
            merge.fields.append({l.name, l.value});
    }

    const QString folder = State().ScrapFolderPath;
    // Either part may be "" when its line is absent; the blank between them is added before
    // FileNameSafe sees the name.
    const QString name = FileNameSafe(Variant(lineValue(data.lines, QStringLiteral("SNUM")) + QLatin1Char(' ') +
                                              lineValue(data.lines, QStringLiteral("STUDENTNAME"))));
    QString error;
    // Tries "name.docx", then "name(1).docx" and so on. The loop ends through its condition once
    // `path` is set, because the breaks below leave just the switch.
    for (int n = 0; n <= kMaxDocumentNumber && doc.path.isEmpty(); ++n) {
        const QString candidate = platform::os::joinPath(
            folder, name + (n == 0 ? QString() : QLatin1Char('(') + QString::number(n) + QLatin1Char(')')) + QStringLiteral(".docx"));
        // Creating the file claims the name in the same step, so an existing document is passed
        // over and not overwritten.
        switch (platform::os::createNewFile(candidate)) {
        case platform::os::CreateResult::Created: doc.path = candidate; break;
        case platform::os::CreateResult::Exists: break;
        // A folder that refuses a new file ends the search at once; further numbers are tried only
        // when the name exists.
        case platform::os::CreateResult::Failed:
            doc.why = GetMessage(1105, {Variant(candidate), Variant(QStringLiteral("ο φάκελος δεν δέχεται νέο αρχείο"))});
            return doc;
        }
    }
    if (doc.path.isEmpty()) {
        doc.why = GetMessage(1105, {Variant(platform::os::joinPath(folder, name + QStringLiteral(".docx"))),
                                    Variant(QStringLiteral("(1)…(") + QString::number(kMaxDocumentNumber) + QLatin1Char(')'))});
        return doc;
    }
    const platform::office::DocxMergeResult merged = platform::office::mergeDocx(templatePath, doc.path, merge);
    if (!merged.ok()) {
        QFile::remove(doc.path);  // the name taken goes back
        // The failure text names the document, so it is made before the path is cleared. An empty
        // path tells the caller that no document remains.
        doc.why = WordMergeFailureText(merged, templatePath, doc.path);
        doc.path.clear();
        return doc;
    }
    doc.ok = true;
    return doc;
}

DegreeTemplate DegreeTemplateFind(const QString &kind)
{
    DegreeTemplate t;
    QString docFile;
    {
        // The inner block closes the recordset and the database before the file checks and their
        // message boxes. If a degree has several rows, the one with the lowest ID is used.
        Database db = OpenDB(State().BranchDBPath, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT DOCFILE FROM AS_DEGREES WHERE DEGREE = ? ORDER BY ID LIMIT 1"),
                                        RecordsetType::ForwardOnly, {Variant(kind)});
        if (rs.eof()) {
            refuse(GetMessage(1119, {Variant(kind)}));
            return t;
        }
        docFile = TextTrim(rs.value(QStringLiteral("DOCFILE")).toString());
    }
    // A stored name reaches no file outside REPORTS and no other kind of file.
    const QString extension = FileExtensionOf(docFile).toLower();
    if (!platform::os::isPlainFileName(docFile) ||
        (extension != QLatin1String("docx") && extension != QLatin1String("doc"))) {
        refuse(GetMessage(1118, {Variant(docFile)}));
        return t;
    }
    const QString path = platform::os::joinPath(State().ReportsFolderPath, docFile);
    if (!FileExists(path)) {
        messageBox(GetMessage(128, {Variant(docFile)}), Buttons::Ok, Icon::Exclamation);
        return t;
    }
    // A .doc name passes the extension test above so that it gets this message of its own, once
    // the file is known to exist.
    if (extension == QLatin1String("doc")) {
        refuse(GetMessage(1103, {Variant(path)}));
        return t;
    }
    // The extension can only be "docx" here, the others having been turned away above.
    const QString program = ExtensionProgramGet(extension);
    if (program.isEmpty()) {
        messageBox(GetMessage(127), Buttons::Ok, Icon::Exclamation);
        return t;
    }
    const QFileInfo p(program);
    // The registered program must be a full path to an existing executable file; a bare name that
    // would need a path search is refused.
    if (!p.isAbsolute() || !p.isFile() || !p.isExecutable()) {
        refuse(GetMessage(1120, {Variant(program), Variant(extension)}));
        return t;
    }
    t.ok = true;
    t.path = path;
    t.program = program;
    return t;
}

QString DegreeTitleDocumentMake(const QString &kind, const DegreeTitleRows &title)
{
    const DegreeTemplate t = DegreeTemplateFind(kind);
    if (!t.ok)
        return QString();
    const DegreeMergeData data = DegreeMergeLinesBuild(title);
    // Only a warning: the document is still made, with the class names concerned left empty. An
    // empty code is shown as "(κενή)", since empty quotes would tell the user little.
    if (!data.missingLevels.isEmpty()) {
        QStringList codes;
        for (const QString &c : data.missingLevels)
            codes.append(c.isEmpty() ? QStringLiteral("(κενή)") : QStringLiteral("«") + c + QStringLiteral("»"));
        messageBox(GetMessage(1123, {Variant(codes.join(QStringLiteral(", ")))}), Buttons::Ok,
                   Icon::Exclamation);
    }
    // Although the document does not read this file, a failed write ends the run before a document
    // is created.
    const DegreeFileWrite file = DegreeMergeFileWrite(data);
    if (!file.ok) {
        refuse(GetMessage(1122, {Variant(file.path), Variant(file.error.isEmpty() ? QStringLiteral("-") : file.error)}));
        return QString();
    }
    const DegreeDocument doc = DegreeDocumentWrite(t.path, data);
    if (!doc.ok) {
        messageBox(doc.why, Buttons::Ok, Icon::Exclamation);
        return QString();
    }
    // The result is not used: programStart shows its own message, and the path is returned because
    // the document exists either way.
    programStart(t.program, doc.path);
    return doc.path;
}

bool DegreeTitleTemplateOpen(const QString &kind)
{
    const DegreeTemplate t = DegreeTemplateFind(kind);
    // DegreeTemplateFind has already told the user why a template was refused, so a false `t.ok`
    // needs no further message.
    return t.ok && programStart(t.program, t.path);
}

}  // namespace varto
