/*
 * Builds a year's fee statement as XML, CSV and spreadsheet files from one stored query, and reads
 * and stores the school's tax number. FeeStatementFilesWrite drives the run: it reads the rows,
 * has the text functions turn them into XML and CSV, writes each result to a temporary file and
 * renames the files to their targets once all have been made. The temporaries waiting for that
 * step are kept in one list, which the failure path deletes. The text functions touch neither
 * database nor disk; the branch number and database path come from State().
 */
#include "accounting/fee_statement.h"

#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/recordset_export.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"

#include <QDate>
#include <QFile>

namespace varto {

using platform::Variant;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Both stored texts get the same two bounds, so the grid and the files cover the same period: 2024
// gives 2024-01-01 and 2024-12-31.
QList<SqlArg> yearBounds(int year)
{
    return {Variant(QDate(year, 1, 1)), Variant(QDate(year, 12, 31))};
}

// Padded with zeros to four digits, so the file name and the XML's Year attribute agree: 987 gives
// "0987".
QString yearText(int year)
{
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// Null and empty fields both become "", so callers need only test isEmpty().
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Rounds once, before either text is made, so the XML and the CSV carry the same total.
Money amountOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return Money();
    return v.toMoney().rounded(2);
}

// A temporary file beside the target with the bytes in it; "" with the cause on failure.
QString temporaryWrite(const QString &target, const QByteArray &bytes, QString &cause)
{
    const QString temporary = platform::os::temporaryFileBeside(target, &cause);
    if (temporary.isEmpty())
        return QString();
    QFile f(temporary);
    // A short write counts as a failure. The error is tested again after close(), because closing
    // can report one that write and flush did not.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush()) {
        f.close();
        if (f.error() == QFileDevice::NoError)
            return temporary;
    }
    // The cause is read first: close() and remove() can reset the file's error.
    cause = f.errorString();
    f.close();
    QFile::remove(temporary);
    return QString();
}

}  // namespace

BoundSql FeeStatementGridQuery(int year)
{
    return GetSQL(145, yearBounds(year));
}

BoundSql FeeStatementRowsQuery(int year)
{
    return GetSQL(146, yearBounds(year));
}

// Works in a single pass over the source, so the "&" of an inserted reference is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c".
QString FeeStatementXmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else
            out += c;
    }
    return out;
}

// Text without a special character is returned unchanged. Otherwise the inner quotes are doubled
// before the outer pair is added, so a"b;c becomes "a""b;c".
QString FeeStatementCsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString FeeStatementXml(const QList<FeeStatementRow> &rows, int year, const QString &ns, const QString &companyTin)
{
    QString x;
    const auto line = [&x](const QString &text) { x += text + kCrLf; };
    const auto element = [&line](const char *name, const QString &text) {
        const QString n = QString::fromLatin1(name);
        line(QLatin1Char('<') + n + QLatin1Char('>') + FeeStatementXmlText(text) + QStringLiteral("</") + n +
             QLatin1Char('>'));
    };
    // The attribute's value is quoted with '"', so a quote in it is written as a reference too.
    QString nsText = FeeStatementXmlText(ns);
    nsText.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(QStringLiteral("<Pfd xmlns=\"%1\">").arg(nsText));
    line(QStringLiteral("<PrivateSchools>"));
    line(QStringLiteral("<PSDList Year=\"%1\">").arg(yearText(year)));
    for (const FeeStatementRow &r : rows) {
        line(QStringLiteral("<PSD>"));
        // Without a tax number the ID wrapper and its T are both left out, and F and S stand
        // directly under PSD. The same flag opens and closes the wrapper, so the tags stay
        // balanced.
        const bool withId = !r.afm.isEmpty();
        if (withId) {
            line(QStringLiteral("<ID>"));
            element("T", r.afm);
        }
        element("F", r.firstName);
        element("S", r.lastName);
        if (withId)
            line(QStringLiteral("</ID>"));
        element("A", r.total.toSqlText());
        line(QStringLiteral("</PSD>"));
    }
    line(QStringLiteral("</PSDList>"));
    line(QStringLiteral("</PrivateSchools>"));
    element("CompanyTIN", companyTin);
    line(QStringLiteral("</Pfd>"));
    return x;
}

QString FeeStatementCsv(const QList<FeeStatementRow> &rows)
{
    QString c = QStringLiteral("Α.Φ.Μ.;ΕΠΩΝΥΜΟ;ΟΝΟΜΑ;ΠΟΣΟΝ") + kCrLf;
    // The amount is written with a decimal comma and needs no quoting, since the separator is ";".
    for (const FeeStatementRow &r : rows)
        c += FeeStatementCsvField(r.afm) + QLatin1Char(';') + FeeStatementCsvField(r.lastName) + QLatin1Char(';') +
             FeeStatementCsvField(r.firstName) + QLatin1Char(';') + r.total.toText(-1, QLatin1Char(',')) + kCrLf;
    return c + kCrLf;
}

// Branch 3 and year 2024 give "3_POL1195_2024".
QString FeeStatementFileStem(qint32 branchId, int year)
{
    return QString::number(branchId) + QStringLiteral("_POL1195_") + yearText(year);
}

CompanyTaxNumber FeeStatementCompanyTaxNumber()
{
    const Variant v = GetField(State().BranchDBPath, QStringLiteral("FIRMA"), QStringLiteral("1"),
                               QStringLiteral("AFM"), false);
    // The error value has to be caught before textOf, or a missing row would look like a row
    // holding some number. The empty braces leave `exists` at its default, false.
    if (IsErrorValue(v))
        return {};
    return {true, textOf(v)};
}

bool FeeStatementCompanyTaxNumberStore(const QString &afm)
{
    const Variant v = PutField(State().BranchDBPath, QStringLiteral("FIRMA"), QStringLiteral("1"),
                               QStringLiteral("AFM"), Variant(afm), false);
    return !IsErrorValue(v);
}

FeeStatementFiles FeeStatementFilesWrite(const QString &folder, int year, const QString &companyTin)
{
    FeeStatementFiles out;
    const QString stem = platform::os::joinPath(folder, FeeStatementFileStem(State().CurrentBranchID, year));
    out.xmlPath = stem + QStringLiteral(".XML");
    out.csvPath = stem + QStringLiteral(".CSV");
    out.xlsxPath = stem + QStringLiteral(".XLSX");

    struct Pending {
        QString temporary, target;
    };
    // Temporaries not yet renamed, in the order they will be. Whatever is listed here is deleted
    // by fail().
    QList<Pending> pending;
    const auto dropPending = [&pending] {
        for (const Pending &p : pending)
            QFile::remove(p.temporary);
    };
    const auto fail = [&](const QString &file, const QString &cause) {
        dropPending();
        out.failedFile = file;
        out.cause = cause;
        return out;
    };

    QList<FeeStatementRow> rows;
    try {
        platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
        const BoundSql q = FeeStatementRowsQuery(year);
        platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params);
        // The tax number is trimmed, so one made of blanks becomes "" and FeeStatementXml then
        // writes no ID for that payer.
        for (; !rs.eof(); rs.moveNext())
            rows.append({textOf(rs.value(QStringLiteral("AFM"))).trimmed(), textOf(rs.value(QStringLiteral("FY_LastName"))),
                         textOf(rs.value(QStringLiteral("FY_FirstName"))), amountOf(rs.value(QStringLiteral("TOTAL")))});
        out.rows = int(rows.size());

        QString cause;
        const QString ns = SettingGet(kFeeStatementNamespaceSetting).toString();
        // The byte-order mark is put in front of the encoded bytes, and UTF-8 matches the encoding
        // the XML declares.
        const QString xml = temporaryWrite(
            out.xmlPath, QByteArray("\xEF\xBB\xBF") + FeeStatementXml(rows, year, ns, companyTin).toUtf8(), cause);
        if (xml.isEmpty())
            return fail(out.xmlPath, cause);
        pending.append({xml, out.xmlPath});
        const QString csv = temporaryWrite(
            out.csvPath, platform::os::toCodePage(FeeStatementCsv(rows), platform::os::CodePage::Windows1253), cause);
        if (csv.isEmpty())
            return fail(out.csvPath, cause);
        pending.append({csv, out.csvPath});
        if (!rows.isEmpty()) {
            const QString xlsx = platform::os::temporaryFileBeside(out.xlsxPath, &cause);
            if (xlsx.isEmpty())
                return fail(out.xlsxPath, cause);
            // Listed before the export fills it, so an export that fails or throws still has its
            // partial file deleted.
            pending.append({xlsx, out.xlsxPath});
            if (!RecordsetToExcel(rs, xlsx, QString()))
                return fail(out.xlsxPath, QStringLiteral("Η εξαγωγή διακόπηκε."));
        }
        // The spreadsheet export reads this same recordset, so it is closed only after that step.
        rs.close();
        db.close();
    } catch (const platform::Error &e) {
        // An exception names the last listed target: an error while opening the query, with
        // nothing listed, names the XML, and one thrown by the export names the XLSX.
        return fail(pending.isEmpty() ? out.xmlPath : pending.constLast().target, e.description());
    }

    // Reached only when every file was made. Each entry leaves the list before its rename, so on a
    // failure fail() deletes just the temporaries not yet tried.
    while (!pending.isEmpty()) {
        const Pending p = pending.takeFirst();
        QString cause;
        if (!platform::os::renameOver(p.temporary, p.target, &cause))
            return fail(p.target, cause);
    }
    // The existence test keeps a year that never had a spreadsheet from counting as a failed
    // removal.
    if (rows.isEmpty() && QFile::exists(out.xlsxPath) && !QFile::remove(out.xlsxPath))
        return fail(out.xlsxPath, QStringLiteral("Το παλιό αρχείο δεν διαγράφηκε."));
    out.ok = true;
    return out;
}

}  // namespace varto
