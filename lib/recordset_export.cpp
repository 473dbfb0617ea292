#include "lib/recordset_export.h"

#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/office/xlsx_table_writer.h"
#include "platform/os/codepage.h"
#include "platform/ui/pointer.h"
#include "platform/ui/progress_note.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace varto {

using platform::Error;
using platform::db::FieldInfo;
using platform::db::FieldType;
using platform::db::Recordset;
namespace ui = platform::ui;

namespace {

const QString kAbandonQuestion = QStringLiteral("You want to abandon?");
const QString kProgressTitle = QStringLiteral("Εξαγωγή");
const QString kProgressWhat = QStringLiteral("Εγγραφές");
const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kFlushAt = 1 << 16;  // characters gathered before they go to the file

QList<int> chosenFields(const Recordset &rs, const QString &fieldList)
{
    QList<int> chosen;
    const QList<FieldInfo> fields = rs.fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fieldList.isEmpty() || ListContainsItem(fields.at(i).name, fieldList, QStringLiteral(","), true))
            chosen.append(i);
    return chosen;
}

QString dateText(const Variant &v)
{
    bool ok = false;
    const QDateTime d = v.toDateTime(&ok);
    return ok ? platform::formatDate(d.date()) : v.toString();
}

// The value as the text writers show it; `memo` is what a memo field gives.
QString valueText(const Variant &v, FieldType type, const QString &nullText, const QString &memo)
{
    if (v.isNull())
        return nullText;
    if (type == FieldType::Boolean || v.type() == Variant::Type::Bool)
        return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (type == FieldType::Date || v.isDate())
        return dateText(v);
    if (type == FieldType::Memo)
        return memo;
    return v.toString();
}

void replaceAll(QString &text, const QString &find, const QString &by)
{
    if (!find.isEmpty())
        text.replace(find, by);
}

// Appends a value to a line of a text file: line feeds, carriage returns and the separator become
// ".", in one pass over the value (a separator made of those characters or of "." itself is
// replaced after them, as its own pass, so that the outcome stays the same).
void appendValue(QString &line, const QString &text, const QString &separator)
{
    const bool plainSeparator = !separator.contains(QLatin1Char('\n')) && !separator.contains(QLatin1Char('\r')) &&
                                !separator.contains(QLatin1Char('.'));
    if (!plainSeparator) {
        QString t = text;
        t.replace(QLatin1Char('\n'), QLatin1Char('.'));
        t.replace(QLatin1Char('\r'), QLatin1Char('.'));
        replaceAll(t, separator, QStringLiteral("."));
        line += t;
        return;
    }
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    const QChar first = separator.isEmpty() ? QChar() : separator.at(0);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            line += QLatin1Char('.');
        } else if (!separator.isEmpty() && c == first && QStringView(p + i, n - i).startsWith(separator)) {
            line += QLatin1Char('.');
            i += separator.size() - 1;
        } else {
            line += c;
        }
    }
}

// Esc during a long export: asked at the first record and then at most every 50 ms, since each
// asking handles all the input waiting for the program.
class EscWatch {
public:
    bool pressed()
    {
        if (last_.isValid() && last_.elapsed() < kEveryMs)
            return false;
        last_.start();
        return EscPressedConfirm(kAbandonQuestion);
    }

private:
    static constexpr qint64 kEveryMs = 50;
    QElapsedTimer last_;
};

// The fields of the recordset, taken once for a whole export.
QList<platform::db::Field> fieldsOf(const Recordset &rs, const QList<int> &chosen)
{
    QList<platform::db::Field> out;
    out.reserve(chosen.size());
    for (int i : chosen)
        out.append(rs.field(i));
    return out;
}

// A file that cannot be written, with the system's reason: the folder is missing, it may not be
// written, or the disk is full.
Error fileError(const QSaveFile &file)
{
    const QString path = file.fileName();
    const QString why = QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
    if (!QFileInfo(path).absoluteDir().exists())
        return Error(Error::PathNotFound, QStringLiteral("Path not found") + why, path);
    if (file.error() == QFileDevice::OpenError)
        return Error(Error::PermissionDenied, QStringLiteral("Permission denied") + why, path);
    return Error(Error::DiskFull, QStringLiteral("Disk full") + why, path);
}

// A text file written in chunks, in Windows Greek or in UTF-16 little-endian with its mark. It is
// written beside its name and takes the place of an older file of that name only when complete:
// a failed export leaves the older file as it was.
class TextFileWriter {
public:
    TextFileWriter(const QString &path, bool unicode) : file_(path), unicode_(unicode)
    {
        // Unbuffered: the chunks are large already, and every failed write is seen where it happens.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw fileError(file_);
        if (unicode_)
            put(QByteArray("\xFF\xFE", 2));
    }
    void line(const QString &text)
    {
        pending_ += text;
        endLine();
    }
    // A line built in place: `text()` gathers it, `endLine()` ends it.
    QString &text() { return pending_; }
    void endLine()
    {
        pending_ += kCrLf;
        if (pending_.size() >= kFlushAt)
            flush();
    }
    void close()
    {
        flush();
        if (!file_.commit())
            throw fileError(file_);
    }
    // Drops the unfinished file; an older file of that name stays.
    void cancel() { file_.cancelWriting(); }

private:
    void flush()
    {
        if (pending_.isEmpty())
            return;
        put(unicode_ ? QByteArray(encoder_(pending_))
                     : platform::os::toCodePage(pending_, platform::os::CodePage::Windows1253));
        pending_.clear();
    }
    void put(const QByteArray &bytes)
    {
        // A short write is written on, so that the write that fails tells the system's reason.
        for (qsizetype done = 0; done < bytes.size();) {
            const qint64 n = file_.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                throw fileError(file_);
            done += n;
        }
    }

    QSaveFile file_;
    bool unicode_;
    QString pending_;
    QStringEncoder encoder_{QStringConverter::Utf16LE};
};

// The recordset from its first record, and how many records the writers go through.
int rewind(Recordset &rs)
{
    rs.moveLast();
    rs.moveFirst();
    return rs.recordCount();
}

}  // namespace

ExportResult RecordsetExportText(Recordset &rs, const QString &path, const QString &fieldList, const Variant &unicode,
                                 const QString &separator, const QString &firstLine, const QString &nullText)
{
    if (rs.recordCount() < 1)
        return {ExportResult::NoRecord};
    ui::PointerScope hourglass;
    const QList<int> chosen = chosenFields(rs, fieldList);
    const QList<FieldInfo> fields = rs.fields();
    TextFileWriter out(path, unicode.toBool());
    try {
        if (!firstLine.isEmpty())
            out.line(firstLine);
        QStringList names;
        for (int i : chosen) {
            QString name = fields.at(i).name;
            replaceAll(name, separator, QStringLiteral("."));
            names.append(name);
        }
        out.line(names.join(separator));

        const int count = rewind(rs);
        const QList<platform::db::Field> values = fieldsOf(rs, chosen);
        const QString memo = QStringLiteral("Memo");
        ui::ProgressNote progress(kProgressTitle, kProgressWhat, count);
        EscWatch esc;
        for (int k = 0; k < count; ++k) {
            if (esc.pressed()) {
                out.cancel();
                QFile::remove(path);  // an abandoned export leaves no file at its path
                return {ExportResult::Abandoned};
            }
            QString &line = out.text();
            for (int c = 0; c < chosen.size(); ++c) {
                if (c > 0)
                    line += separator;
                appendValue(line, valueText(values.at(c).value(), fields.at(chosen.at(c)).type, nullText, memo),
                            separator);
            }
            out.endLine();
            progress.setValue(k + 1);
            rs.moveNext();
        }
        out.close();
    } catch (...) {
        out.cancel();
        throw;
    }
    return {ExportResult::Written};
}

QString RecordsetToText(Recordset &rs, bool hideMemo, const QString &separator, bool header, int columnWidth,
                        const QString &nullText)
{
    if (rs.recordCount() < 1)
        return QStringLiteral("No record");
    Recordset copy = rs.clone();
    const int count = rewind(copy);
    const QList<FieldInfo> fields = copy.fields();
    QStringList lines;
    if (header) {
        QStringList names;
        for (const FieldInfo &f : fields)
            names.append(columnWidth > 0 ? TextPadRight(f.name, columnWidth) : f.name);
        lines.append(names.join(separator));
    }
    QStringList values;
    for (int k = 0; k < count; ++k) {
        values.clear();
        for (int i = 0; i < fields.size(); ++i) {
            const Variant v = copy.field(i).value();
            QString text;
            if (fields.at(i).type == FieldType::Memo && !v.isNull()) {
                text = hideMemo ? QStringLiteral("{Memo}") : v.toString();
                replaceAll(text, separator, QStringLiteral("|"));
            } else {
                text = valueText(v, fields.at(i).type, QStringLiteral("NULL"), QString());
            }
            if (text.toUpper() == QLatin1String("NULL"))
                text = nullText;
            if (columnWidth > 0)
                text = TextPadRight(text, columnWidth);
            replaceAll(text, separator, QStringLiteral("|"));
            values.append(text);
        }
        lines.append(values.join(separator));
        copy.moveNext();
    }
    copy.close();
    return lines.join(kCrLf);
}

QString SqlToText(const QString &dbPath, const QString &sql, bool hideMemo, const QString &separator, bool header,
                  int columnWidth, const QString &nullText)
{
    platform::db::Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
    const QString text = RecordsetToText(rs, hideMemo, separator, header, columnWidth, nullText);
    rs.close();
    db.close();
    return text;
}

ExportResult RecordsetToExcel(Recordset &rs, const QString &path, const QString &fieldList)
{
    if (rs.recordCount() < 1)
        return {ExportResult::NoRecord};
    ui::PointerScope hourglass;
    const QList<int> chosen = chosenFields(rs, fieldList);
    const QList<FieldInfo> fields = rs.fields();
    platform::office::XlsxTableWriter sheet(path);
    QStringList names;
    for (int i : chosen)
        names.append(fields.at(i).name);
    sheet.writeHeader(names);

    const int count = rewind(rs);
    const QList<platform::db::Field> values = fieldsOf(rs, chosen);
    ui::ProgressNote progress(kProgressTitle, kProgressWhat, count);
    EscWatch esc;
    for (int k = 0; k < count; ++k) {
        if (esc.pressed()) {
            sheet.discard();
            QFile::remove(path);  // a file the caller made ready for the export goes too
            return {ExportResult::Abandoned};
        }
        const int row = k + 1;
        for (int c = 0; c < chosen.size(); ++c) {
            const FieldInfo &f = fields.at(chosen.at(c));
            const Variant v = values.at(c).value();
            if (v.isNull())
                sheet.writeText(row, c, QStringLiteral("-"));
            else if (f.type == FieldType::Boolean || v.type() == Variant::Type::Bool)
                sheet.writeText(row, c, v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
            else if (f.type == FieldType::Memo)
                sheet.writeText(row, c, QStringLiteral("Memo"));
            else if (f.type == FieldType::Date || v.isDate()) {
                bool ok = false;
                const QDateTime d = v.toDateTime(&ok);
                if (ok)
                    sheet.writeDate(row, c, d);
                else
                    sheet.writeText(row, c, v.toString());
            } else if (f.type == FieldType::Currency || v.type() == Variant::Type::Money)
                sheet.writeAmount(row, c, v.toMoney().toDouble());
            else if (v.isNumeric())
                sheet.writeNumber(row, c, v.toDouble());
            else
                sheet.writeText(row, c, v.toString());
        }
        progress.setValue(k + 1);
        rs.moveNext();
    }
    sheet.save();
    return {ExportResult::Written};
}

QString ExcelVersion()
{
    return platform::office::xlsxWriterVersion();
}

Variant RecordsetFindAll(Recordset &rs, const QString &criteria, const QString &fieldName)
{
    Recordset copy = rs.clone();
    Variant result;
    if (copy.recordCount() < 1) {
        result = Variant::null();
    } else if (copy.findFirst(criteria)) {
        copy.moveNext();
        if (copy.eof()) {
            result = Variant::null();
        } else {
            const QList<FieldInfo> fields = copy.fields();
            for (int i = 0; i < fields.size(); ++i) {
                if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0) {
                    result = NullToDefault(copy.field(i).value());
                    break;
                }
            }
        }
    }
    copy.close();
    return result;
}

}  // namespace varto
