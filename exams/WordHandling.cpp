/*
 * Fills a Word template from one recordset row and the results of stored table queries, and can
 * add a PDF copy. ReportCreateWord leads: it checks the template, the row and the student's
 * folder, builds the output name and passes the open recordset to WordCreateDoc. That one waits
 * for lock files, settles the final name, gathers the fields and the TemplateQueryRun texts, and
 * only then calls the merge and, if set, WordPdfExport. Progress lines from these steps go through
 * one shared writer, and outcomes travel back in result structs whose failures the operator has
 * already seen.
 */
#include "exams/WordHandling.h"

#include "core/messages_counters.h"
#include "core/person_folders.h"
#include "core/settings.h"
#include "core/text_log.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/recordset_export.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/installation.h"
#include "platform/os/launcher.h"
#include "platform/office/docx_merge.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace varto {

using platform::Variant;
using platform::db::Recordset;
using platform::db::RecordsetType;
using namespace platform::ui;

namespace {

// The one writer of the program, returned by reference so that TemplateDebugWriterSet can replace
// it. It starts empty, and while it is empty progress lines are dropped. A window that sets its
// own should put the returned previous one back before it goes away.
TemplateDebugWriter &debugWriter()
{
    static TemplateDebugWriter writer;
    return writer;
}

// A yes/no setting; a missing one, or Null, counts as no.
bool settingOn(const char *name)
{
    const Variant v = SettingGet(QString::fromLatin1(name));
    if (v.isNull() || v.isEmpty())
        return false;
    // A setting stored as text is on only for "True" in any casing; the texts "1" or "yes" count
    // as no.
    if (v.type() == Variant::Type::String)
        return v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

// The value of a field as the document shows it: its ordinary text, a blank for Null or empty.
QString fieldText(const Variant &v)
{
    const QString s = v.isNull() || v.isEmpty() ? QString() : v.toString();
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// The markers of a table query with the number each stands for, and the parameter it becomes.
struct Marker {
    const char *text;
    int parameter;
};
// The numbers are one-based places in the array at the top of TemplateQueryRun (school, AGM,
// enrolment). A change of order in one must be made in the other.
const Marker kMarkers[] = {{"%School%", 1}, {"%AGM%", 2}, {"%ETHSIAID%", 3}};

bool singleSelect(const QString &sql)
{
    // Judges by the first word, leading blanks skipped, so "  with t as ..." gives WITH. WITH is
    // accepted because a SELECT may open with common table expressions. Empty text, or text that
    // opens with a bracket or a comment, gives no word and is refused.
    static const QRegularExpression first(QStringLiteral("^\\s*(\\w+)"));
    const QString word = first.match(sql).captured(1).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH");
}

// Settles the result, the operator's message and the progress line together, so a caller has
// nothing left to do but return r.
void failShown(WordDocResult &r, const QString &why)
{
    r.ok = false;
    r.why = why;
    messageBox(why, Buttons::Ok, Icon::Exclamation);
    TemplateDebugAdd(GetMessage(1117, {Variant(why)}));
}

}  // namespace

QString WordMergeFailureText(const platform::office::DocxMergeResult &m, const QString &templatePath, const QString &output)
{
    using S = platform::office::DocxMergeResult::Status;
    // There is no default branch, so compilers that check enum switches can point out a new status
    // that has no message yet.
    switch (m.status) {
    case S::TemplateMissing: return GetMessage(285, {Variant(templatePath)});
    case S::OldWordFormat: return GetMessage(1103, {Variant(templatePath)});
    case S::BrokenTemplate: return GetMessage(1104, {Variant(templatePath), Variant(m.detail)});
    case S::OutputNotWritten: return GetMessage(1105, {Variant(output), Variant(m.detail)});
    case S::Done: break;
    }
    return QString();
}

// ---- progress lines ----

TemplateDebugWriter TemplateDebugWriterSet(TemplateDebugWriter writer)
{
    TemplateDebugWriter previous = std::move(debugWriter());
    debugWriter() = std::move(writer);
    return previous;
}

QString TemplateDebugLine(const QString &text, const QTime &time)
{
    return time.toString(QStringLiteral("mm:ss")) + QLatin1Char('-') + text;
}

void TemplateDebugAdd(const QString &text)
{
    // Calling an empty std::function would throw, so the writer is tested first; the merge can
    // therefore run with no window listening.
    if (debugWriter())
        debugWriter()(TemplateDebugLine(text, platform::os::now().time()), false);
}

void TemplateDebugSet(const QString &text)
{
    if (debugWriter())
        debugWriter()(text, true);
}

// ---- the school's named tables ----

QString TemplateQueryRun(QString &query, qint32 schoolId, qint32 agm, qint32 enrolmentId, TemplateQueryFault *fault,
                         QString *detail)
{
    const qint32 numbers[] = {schoolId, agm, enrolmentId};
    // Two texts grow side by side: bound, which is run, and the caller's query, which shows the
    // numbers. With school 3 and AGM 120, "AGM=%AGM%" becomes "AGM=?2" in the first and "AGM=120"
    // in the second.
    QString bound = query;
    int parameters = 0;
    for (const Marker &m : kMarkers) {
        const QString marker = QString::fromLatin1(m.text);
        if (!bound.contains(marker))
            continue;
        bound.replace(marker, QStringLiteral("?%1").arg(m.parameter));
        query.replace(marker, QString::number(numbers[m.parameter - 1]));
        // Holds the highest place used, not the number of markers: a query with only %AGM% gives
        // 2, so school and AGM are both bound and ?2 meets the right value.
        parameters = std::max(parameters, m.parameter);
    }
    if (fault)
        *fault = TemplateQueryFault::None;
    const auto refuse = [fault, detail](TemplateQueryFault f, const QString &why) {
        if (fault)
            *fault = f;
        if (detail)
            *detail = why;
        return QString();
    };
    // The markers are already written out in the caller's query by now, so it has its numbers even
    // when the query is refused.
    if (!singleSelect(bound))
        return refuse(TemplateQueryFault::NotOneSelect, QString());
    QList<Variant> params;
    for (int i = 0; i < parameters; ++i)
        params.append(Variant(qint64(numbers[i])));
    // An error in opening the database, running the query or reading its rows becomes the fault
    // Failed with the engine's description; it does not reach the caller as an exception.
    try {
        // A connection of its own that cannot write: whatever the text holds, the data stays.
        platform::db::Database db = platform::db::Database::open(State().BranchDBPath, false, true);
        Recordset rs = db.openRecordset(bound, RecordsetType::Snapshot, params);
        const QString text = RecordsetToText(rs, true, QStringLiteral("\t"), true, 0, QStringLiteral("NULL"));
        rs.close();
        db.close();
        return text;
    } catch (const platform::Error &e) {
        return refuse(TemplateQueryFault::Failed, e.description());
    }
}

// ---- documents held open ----

QStringList WordLockFiles(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    QStringList found;
    // For "report.docx" the candidates are "~$report.docx", ".~lock.report.docx#" and, as the name
    // with its extension has more than eight characters, "~$port.docx".
    QStringList candidates = {QStringLiteral("~$") + name, QStringLiteral(".~lock.") + name + QLatin1Char('#')};
    // Word shortens the name of its lock file for longer names: "~$" and the name's end.
    if (name.size() > 8)
        candidates.append(QStringLiteral("~$") + name.mid(2));
    for (const QString &c : candidates) {
        const QString p = folder + QLatin1Char('/') + c;
        if (QFileInfo(p).isFile() && !found.contains(p))
            found.append(p);
    }
    return found;
}

bool WordWindowsClose(const QStringList &paths)
{
    for (const QString &path : paths) {
        // The folder is looked at again after each Retry, so the loop ends once the word processor
        // has removed its lock file. A lock file left behind by a crash keeps the question coming
        // until someone deletes it or answers Cancel. A path with no file yet simply has no lock
        // files.
        while (!WordLockFiles(path).isEmpty()) {
            if (messageBox(GetMessage(1114, {Variant(path)}), Buttons::RetryCancel, Icon::Exclamation) != Answer::Retry)
                return false;
        }
    }
    return true;
}

// ---- the PDF copy ----

bool FileIsPdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.size() > 0 && f.read(4) == "%PDF";
}

PdfCopy WordPdfExport(const QString &documentPath, const QString &pdfPath)
{
    PdfCopy r;
    // Every failure leaves through here, so an earlier PDF of the same name is removed even when
    // no converter is set.
    const auto fail = [&r, &pdfPath](int cause, const QString &description) {
        r.cause = cause;
        r.description = description;
        QFile::remove(pdfPath);  // nothing half-written stays beside the document
        return r;
    };
    const QString converter = platform::os::installationSetting(QString::fromLatin1(kPdfConverterSetting)).trimmed();
    if (converter.isEmpty())
        return fail(1, GetMessage(1108));
    const QFileInfo program(converter);
    // A bare program name is refused with cause 2 even if the system could find it, so the choice
    // of program does not depend on the search path or the working folder.
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return fail(2, GetMessage(1109, {Variant(converter)}));
    LogWrite(QStringLiteral("PDF converter: ") + converter + QStringLiteral(" -> ") + pdfPath);
    QFile::remove(pdfPath);  // an older copy must not pass for the new one
    const platform::os::LaunchOutcome out =
        platform::os::launcher().run({converter, {documentPath, pdfPath}, QString()}, kPdfConverterSeconds * 1000);
    using St = platform::os::LaunchOutcome::Status;
    // The status is read before the exit code, which has a meaning only for a program that started
    // and ended by itself.
    if (out.status == St::FailedToStart)
        return fail(3, GetMessage(1110, {Variant(converter)}));
    if (out.status == St::TimedOut)
        return fail(5, GetMessage(1112, {Variant(qint64(kPdfConverterSeconds))}));
    if (out.exitCode != 0)
        return fail(4, GetMessage(1111, {Variant(qint64(out.exitCode))}));
    // An exit code of 0 is not enough: a converter may report success and write nothing usable.
    if (!FileIsPdf(pdfPath))
        return fail(6, GetMessage(1113));
    r.made = true;
    return r;
}

// ---- the merge ----

WordDocResult WordCreateDoc(const QString &templatePath, QString &outputPath, Recordset &mainRecord)
{
    WordDocResult r;
    // The table format number has one look here (noted in the decisions); the colour flag shades
    // the header rows.
    const bool coloured = settingOn("UserTemplateReportsTableIsColored");

    // Both files are checked before anything is read or written. After a Cancel the operator has
    // just seen the question, so the reason goes to the progress lines without a second message
    // box.
    if (!WordWindowsClose({templatePath, outputPath})) {
        r.why = GetMessage(1114, {Variant(templatePath)});
        TemplateDebugAdd(GetMessage(1117, {Variant(r.why)}));
        return r;
    }
    if (FileExists(outputPath)) {
        const QString name = FileNameOfPath(outputPath);
        const Answer a = messageBox(GetMessage(270, {Variant(outputPath)}), Buttons::YesNo, Icon::Question,
                                    GetMessage(269, {Variant(name)}), 2);
        if (a == Answer::No) {
            const QString free = FileNewNameIfExist(outputPath);
            // FileNewNameIfExist reports failure inside its returned text; without this test that
            // text would be taken as the document's path.
            if (free.isEmpty() || free.contains(QLatin1String("-error FileNewNameIfExist-"))) {
                failShown(r, GetMessage(1105, {Variant(outputPath), Variant(QStringLiteral("(1)…(999999)"))}));
                return r;
            }
            outputPath = free;
            TemplateDebugAdd(GetMessage(277, {Variant(outputPath)}));
        } else {
            // The old document is replaced only by a complete new one.
            TemplateDebugAdd(GetMessage(278, {Variant(outputPath)}));
        }
    }
    TemplateDebugAdd(GetMessage(279, {Variant(templatePath), Variant(outputPath)}));

    platform::office::DocxMergeData data;
    data.headerShaded = coloured;
    data.found = [](const QString &placeholder) { TemplateDebugAdd(GetMessage(283, {Variant(placeholder)})); };
    const QList<platform::db::FieldInfo> fields = mainRecord.fields();
    // Name and value are paired by position, so two columns of the same name would each keep their
    // own value.
    for (int i = 0; i < fields.size(); ++i)
        data.fields.append({fields.at(i).name, fieldText(mainRecord.field(i).value())});

    // The record must stand on a row and have both columns. ReportCreateWord checks this
    // beforehand; another caller has to do the same.
    const qint32 agm = qint32(mainRecord.value(QStringLiteral("M_MASTER.AGM")).toInt());
    const qint32 enrolment = qint32(mainRecord.value(QStringLiteral("ETHSIA_ID")).toInt());
    {
        platform::db::Database common = OpenDB(State().CommonDBPath, false, false);
        const BoundSql tables = GetSQL(179);
        Recordset rs = common.openRecordset(tables.sql, RecordsetType::Snapshot, tables.params);
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.value(QStringLiteral("Name")).toString();
            QString query = rs.value(QStringLiteral("Query")).toString();
            TemplateQueryFault fault = TemplateQueryFault::None;
            QString detail;
            const QString text = TemplateQueryRun(query, State().CurrentSchoolID, agm, enrolment, &fault, &detail);
            // One failing table stops the whole document. The merge has not begun, so an existing
            // document at the output path is still untouched.
            if (fault != TemplateQueryFault::None) {
                failShown(r, fault == TemplateQueryFault::NotOneSelect ? GetMessage(1106, {Variant(name)})
                                                                       : GetMessage(1107, {Variant(name), Variant(detail)}));
                return r;
            }
            data.tables.append({name, platform::office::MergeTable::fromText(text)});
        }
        rs.close();
        common.close();
    }

    TemplateDebugAdd(GetMessage(280));
    const platform::office::DocxMergeResult merged = platform::office::mergeDocx(templatePath, outputPath, data);
    if (!merged.ok()) {
        failShown(r, WordMergeFailureText(merged, templatePath, outputPath));
        return r;
    }
    TemplateDebugAdd(GetMessage(281));
    // The result is settled before the PDF step: when the copy fails, the operator is told, the
    // document still counts as made and pdfPath stays empty.
    r.ok = true;
    r.path = outputPath;

    if (settingOn("UserTemplateReportsExportAsPDF")) {
        const QString pdf = FileNameWithoutExtension(outputPath) + QStringLiteral(".pdf");
        const PdfCopy copy = WordPdfExport(outputPath, pdf);
        if (copy.made) {
            r.pdfPath = pdf;
            TemplateDebugAdd(GetMessage(288));
        } else {
            const QList<Variant> why = {Variant(qint64(copy.cause)), Variant(copy.description)};
            TemplateDebugAdd(GetMessage(287, why));
            messageBox(GetMessage(286, why), Buttons::Ok, Icon::Exclamation);
        }
    }
    return r;
}

// ---- the student's document ----

QString StudentDocumentName(const QDate &day, const QString &templateName)
{
    // 9 March 2025 with "Form.docx" gives "25-03-09 Form.docx", so names sort by date. A second
    // issue on the same day gives the same name and leads to the replace question in
    // WordCreateDoc.
    return day.toString(QStringLiteral("yy-MM-dd")) + QLatin1Char(' ') + templateName;
}

StudentDocumentOutcome ReportCreateWord(const QString &templateName, const BoundSql &mainQuery)
{
    StudentDocumentOutcome out;
    const QString templatePath = State().TemplatesFolderPath + QLatin1Char('/') + templateName;
    if (!FileExists(templatePath)) {
        messageBox(GetMessage(285, {Variant(templatePath)}), Buttons::Ok, Icon::Exclamation);
        return out;
    }
    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset record = db.openRecordset(mainQuery.sql, RecordsetType::Snapshot, mainQuery.params);
    if (record.eof()) {
        messageBox(GetMessage(284), Buttons::Ok, Icon::Exclamation);
        TemplateDebugAdd(GetMessage(284));
        TemplateDebugAdd(mainQuery.sql);
        return out;
    }
    TemplateDebugSet(QStringLiteral("Παρακαλώ περιμένετε"));
    // A main query without one of these columns is refused here with a message that names the
    // column, before the folder is opened or a value read.
    for (const char *needed : {"M_MASTER.AGM", "ETHSIA_ID"}) {
        if (record.fieldIndex(QString::fromLatin1(needed)) < 0) {
            const QString why = GetMessage(1116, {Variant(QString::fromLatin1(needed))});
            messageBox(why, Buttons::Ok, Icon::Exclamation);
            TemplateDebugAdd(GetMessage(1117, {Variant(why)}));
            return out;
        }
    }
    const qint32 agm = qint32(record.value(QStringLiteral("M_MASTER.AGM")).toInt());
    TemplateDebugAdd(GetMessage(275));
    QString personName;
    const QString folder = PersonFolderOpen(Variant(qint64(agm)), personName, false);
    if (folder.isEmpty()) {
        const QString why = GetMessage(1115);
        messageBox(why, Buttons::Ok, Icon::Exclamation);
        TemplateDebugAdd(GetMessage(1117, {Variant(why)}));
        return out;
    }
    // Not const, because WordCreateDoc may change it to a free name; from there on doc.path is the
    // one to use.
    QString output = folder + QLatin1Char('/') + StudentDocumentName(platform::os::today(), templateName);
    const WordDocResult doc = WordCreateDoc(templatePath, output, record);
    if (!doc.ok)
        return out;  // the merge said why; nothing half-made is opened

    QString dbPath = State().BranchDBPath;
    QString actionQuery = QStringLiteral("M_MASTER WHERE AGM=") + QString::number(agm);
    // Reached only once the document exists, so refusals and failed merges log no issue.
    UserActionLog(QStringLiteral("Έκδοση εγγράφου σπουδαστή"), actionQuery, true, dbPath);
    out.made = true;
    out.document = doc.path;

    const bool pdfOnly = settingOn("UserTemplateReportsKeepOnlyPDF") && settingOn("UserTemplateReportsExportAsPDF");
    // The PDF is tested once more right before the document is deleted, since it will then be the
    // only copy. If there is no valid PDF, the other branch keeps and opens the document even in
    // PDF-only mode.
    if (pdfOnly && !doc.pdfPath.isEmpty() && FileIsPdf(doc.pdfPath)) {
        TemplateDebugAdd(GetMessage(289));
        FileKill(doc.path);
        out.document = doc.pdfPath;
        ShellOpen(0, QStringLiteral("Open"), QStringLiteral("Explorer.exe"),
                  QStringLiteral("/select, \"") + doc.pdfPath + QLatin1Char('"'), QString(), 1);
    } else {
        TemplateDebugAdd(GetMessage(276));
        ShellOpen(0, QStringLiteral("Open"), doc.path, QString(), QString(), 1);
        TemplateDebugAdd(GetMessage(282));
    }
    record.close();
    db.close();
    return out;
}

}  // namespace varto
