/*
 * Finds the yearly archive databases that hold charges of a student and reads those charges as
 * display-ready rows. OldYearArchivesList picks files by name, sorts them by year and keeps those
 * in which StudentExist finds the student; OldYearChargesRead then takes one of the listed paths.
 * Each call opens its archive anew and read-only, and no state is kept between calls.
 */
#include "enrolment/old_years.h"

#include "core/text_log.h"
#include "enrolment/debt_fields.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace varto {

using platform::Money;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

using debtfields::blank;

// A blank amount shows as a zero amount, while other blanks stay empty. A date that cannot be
// converted shows its stored text, so the operator still sees what is there.
QString cellText(const Variant &v, bool amount, bool date)
{
    if (blank(v))
        return amount ? Money().toGreekText() : QString();
    if (amount)
        return v.toMoney().toGreekText();
    if (date) {
        bool ok = false;
        const QDate d = v.toDate(&ok);
        return ok ? platform::formatDate(d) : v.toString();
    }
    return v.toString();
}

// A year archive, read-only (an encrypted one with the installation key); raises when it cannot be
// opened.
Database archiveOpen(const QString &path)
{
    SqlFunctionsRegister();
    return Database::open(path, false, true);
}

}  // namespace

// One charge not marked deleted is enough, and LIMIT 1 ends the search there. A student whose
// charges in the archive are all marked deleted counts as absent.
bool StudentExist(const QString &archivePath, const Variant &agm)
{
    Database db = archiveOpen(archivePath);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT 1 FROM M_DEBTS WHERE AGM = ? AND NOT DELETED LIMIT 1"),
                                    RecordsetType::ForwardOnly, {agm});
    return !rs.eof();
}

QList<OldYearArchive> OldYearArchivesList(const QString &folder, const QString &branchCode, const Variant &agm)
{
    // For branch code "A1" this matches "a1sy98_99.mdb" in any letter case. The code is escaped so
    // that its characters are taken literally, and the years may be any two characters so that a
    // misnamed file reaches the log instead of vanishing silently.
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(branchCode) +
                                         QStringLiteral("SY(..)_(..)\\.MDB$"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    struct Found {
        QString key, years, name;
    };
    QList<Found> found;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        if (!twoDigits.match(m.captured(1)).hasMatch() || !twoDigits.match(m.captured(2)).hasMatch()) {
            LogWrite(QStringLiteral("Year archive skipped, its years are not digits: ") + name);
            continue;
        }
        // The years of the last century (81..99) come before those of this one.
        const QString key = (m.captured(1).toInt() > 80 ? QStringLiteral("A") : QStringLiteral("B")) + name.toUpper();
        found.append({key, m.captured(1) + QLatin1Char('_') + m.captured(2), name});
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.key < b.key; });
    QList<OldYearArchive> out;
    for (const Found &f : std::as_const(found)) {
        const QString path = QDir(folder).filePath(f.name);
        // The error is caught per file, so one unreadable archive is logged and left out while the
        // rest are still listed.
        try {
            if (StudentExist(path, agm))
                out.append({f.years, path});
        } catch (const platform::Error &e) {
            LogWrite(QStringLiteral("Year archive skipped, it cannot be read: ") + f.name + QStringLiteral(" (") +
                     e.description() + QLatin1Char(')'));
        }
    }
    return out;
}

QList<OldYearCharge> OldYearChargesRead(const QString &archivePath, const Variant &agm, qint64 schoolId)
{
    Database db = archiveOpen(archivePath);
    const BoundSql q = GetSQL(16, {agm, Variant(schoolId)});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    // Prepared once and run again for each charge with that charge's id.
    platform::db::PreparedQuery onCredit(
        db, QStringLiteral("SELECT 1 FROM O_TAMEIO WHERE M_DEBT_ID = ? AND ONCREDIT AND NOT CANCELED LIMIT 1"));
    QList<OldYearCharge> out;
    for (; !rs.eof(); rs.moveNext()) {
        OldYearCharge c;
        // Cells follow the column order of stored query 16: columns 2 to 4 are amounts, 7 and 8
        // dates. Column 9 is used below as the charge's id, so changing that query's order means
        // changing these positions too.
        for (int i = 0; i < 11; ++i)
            c.cells << cellText(rs.field(i).value(), i >= 2 && i <= 4, i == 7 || i == 8);
        const Variant balance = rs.field(4).value();
        // Grey marks a charge with nothing left to pay: a blank, zero or negative balance.
        // Rounding comes first, so a remainder of 0.004 counts as paid and 0.01 does not.
        c.grey = blank(balance) || balance.toMoney().rounded(2) <= Money();
        const Variant id = rs.field(9).value();
        c.onCredit = !blank(id) && onCredit.exists({id});
        // Replaces whatever the query gave in the last cell.
        if (c.onCredit)
            c.cells[10] = QString::fromUtf16(kOldYearOnCreditText);
        out.append(c);
    }
    return out;
}

}  // namespace varto
