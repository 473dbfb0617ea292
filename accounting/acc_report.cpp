/*
 * Turns an AccReportChoice into what a list needs. AccReportCondition and AccountPatternLike feed
 * AccReportQuery, which fills a numbered stored text, while the title and period texts feed
 * AccReportPrepared, which sets them on a shared report object. Captions and condition read the
 * same option numbers, so they have to change together. The general-ledger output has neither
 * stored text nor report here: GenAccountExport takes its query from a setting, turns the date
 * marks into parameters, checks that it reads, runs it and writes the rows to a spreadsheet.
 */
#include "accounting/acc_report.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/core_log_hook.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/recordset_export.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "reports/CR_O_IncomePerLesson.h"
#include "reports/CR_O_Tameio1.h"
#include "reports/CR_O_Tameio2.h"
#include "reports/CR_R_TameioPerSchool.h"
#include "reports/cash_list_layout.h"

#include <QFile>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::report::Report;

// Any value other than 0 and 1 reads as "all", matching AccReportCondition, which adds no CHECKED
// piece for such a value.
QString AccEntriesCaption(int entries)
{
    switch (entries) {
    case 0:
        return QStringLiteral("που έχουν κλείσει");
    case 1:
        return QStringLiteral("που είναι στο προσωρινό ταμείο");
    default:
        return QStringLiteral("όλες");
    }
}

// Any value other than 1 counts as income, the same rule AccReportCondition uses, so the caption
// agrees with the rows.
QString AccKindCaption(int kind)
{
    return kind == 1 ? QStringLiteral("Έξοδα") : QStringLiteral("Έσοδα");
}

// Builds the condition from fixed pieces and a number, never from typed text, because it is pasted
// into the statement. Entries 1, kind 1 and current school 3 for the list by account give NOT
// CHECKED, then O_APOD.EXPENSE, then O_APOD.SCHOOL_ID = 3, joined by AND.
SqlFragment AccReportCondition(const AccReportChoice &c)
{
    if (c.output == AccOutput::PerLesson)
        return c.onlyCurrentSchool ? SqlFragment(" AND M_DEBTS.SCHOOL_ID =") + SqlFragment::number(c.schoolId)
                                   : SqlFragment(" ");
    // Stays empty when all entries are wanted; the AND below is then left out, so the condition
    // starts with the kind.
    SqlFragment condition("");
    if (c.entries == 0)
        condition = SqlFragment(" CHECKED ");
    else if (c.entries == 1)
        condition = c.output == AccOutput::ByDate ? SqlFragment(" (NOT CHECKED AND NOT O_APOD.CANCELED) ")
                                                  : SqlFragment(" (NOT CHECKED) ");
    if (!condition.text().isEmpty())
        condition = condition + SqlFragment(" AND ");
    condition = condition + (c.kind == 1 ? SqlFragment(" O_APOD.EXPENSE ") : SqlFragment(" (NOT O_APOD.EXPENSE) "));
    if (c.onlyCurrentSchool && c.output != AccOutput::BySchool)
        condition = condition + SqlFragment(" AND O_APOD.SCHOOL_ID =") + SqlFragment::number(c.schoolId);
    return condition;
}

// A "%" or "_" already in the pattern passes through unchanged. "38*" becomes "38%" and "3?.*"
// becomes "3_.%".
QString AccountPatternLike(const QString &pattern)
{
    QString like = pattern;
    like.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
    return like;
}

// The order of the arguments is the parameter order of all four stored texts: condition, pattern,
// first date, last date.
BoundSql AccReportQuery(const AccReportChoice &c)
{
    const QList<SqlArg> args{AccReportCondition(c), AccountPatternLike(c.accountPattern), c.from, c.to};
    switch (c.output) {
    case AccOutput::ByDate:
        return GetSQL(57, args);
    case AccOutput::ByAccount:
        return GetSQL(122, args);
    case AccOutput::BySchool:
        return GetSQL(147, args);
    case AccOutput::PerLesson:
        return GetSQL(151, args);
    default:
        throw platform::Error(5, QStringLiteral("AccReportQuery: the general-ledger export has no stored text"));
    }
}

// A cash list for March 2024 with pattern 38* reads "01/03/2024 - 31/03/2024 / 38* / ", then the
// entries caption, " / ", the kind caption and a closing " / ".
QString AccReportPeriodText(const AccReportChoice &c)
{
    const QString period = c.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                           c.to.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" / ") + c.accountPattern;
    if (c.output == AccOutput::PerLesson)
        return period;
    return period + QStringLiteral(" / ") + AccEntriesCaption(c.entries) + QStringLiteral(" / ") + AccKindCaption(c.kind) +
           QStringLiteral(" / ");
}

QString AccReportTitle(const AccReportChoice &c)
{
    switch (c.output) {
    case AccOutput::BySchool:
        return QStringLiteral("Κατάλογος οικονομικών κινήσεων κατά σχολή- ") + AccKindCaption(c.kind);
    case AccOutput::PerLesson:
        return QStringLiteral("Κατάλογος εισπράξεων ανά μάθημα");
    default:
        return QStringLiteral("Κατάλογος οικονομικών κινήσεων - ") + AccKindCaption(c.kind);
    }
}

QString AccReportCaption(const AccReportChoice &c)
{
    return c.output == AccOutput::PerLesson ? QStringLiteral("Κατάλογος εισπράξεων ανά μάθημα")
                                            : QStringLiteral("Κατάλογος οικονομικών κινήσεων");
}

// The reference points to the shared object, so the next call for the same output replaces the
// texts and sections set here.
Report &AccReportPrepared(const AccReportChoice &c)
{
    // One object of each report for the program, made when first used.
    static std::unique_ptr<Report> reports[4];
    const int output = int(c.output);
    // The output value is the index into the array of four, so it has to be checked before the
    // array is touched.
    if (output < 0 || output > 3)
        throw platform::Error(5, QStringLiteral("AccReportPrepared: the general-ledger export has no report"));
    std::unique_ptr<Report> &r = reports[output];
    if (!r) {
        switch (c.output) {
        case AccOutput::ByDate:
            r = CR_O_Tameio1Create();
            break;
        case AccOutput::ByAccount:
            r = CR_O_Tameio2Create();
            break;
        case AccOutput::BySchool:
            r = CR_R_TameioPerSchoolCreate();
            break;
        default:
            r = CR_O_IncomePerLessonCreate();
            break;
        }
    }
    // Set on every call, not just when the report is made, since the object still carries the
    // texts of the previous choice.
    CashListTextsSet(*r, AccReportTitle(c), AccReportPeriodText(c), c.brief,
                     c.output == AccOutput::ByDate && c.additionalInfo);
    return *r;
}

// The last day is one day before the first of the next month, which handles month lengths and leap
// years: 15/02/2024 gives 01/02, then 01/03, then 29/02/2024.
AccMonth AccReportMonth(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

// Scans the query once from left to right, so the parameters end up in the order of their "?"
// signs. "D >= '@DFrom@' AND D <= @DTo@" becomes "D >= ? AND D <= ?" with the two dates. A mark
// used twice gets two parameters, and marks match by exact letter case.
BoundSql GenAccountExportStatement(const QString &query, const QDate &from, const QDate &to)
{
    // Each mark, with the quotes or "#" signs an installation may have put around it, becomes a
    // parameter; nothing of the dates is written into the statement.
    BoundSql out;
    const QString marks[] = {QStringLiteral("@DFrom@"), QStringLiteral("@DTo@")};
    const QDate dates[] = {from, to};
    int i = 0;
    while (i < query.size()) {
        int which = -1;
        int start = i, length = 0;
        for (int m = 0; m < 2; ++m) {
            const QString &mark = marks[m];
            // The wrapped form has to be recognised at its opening sign. Were the sign copied
            // first, the "?" would land inside quotes and be plain text instead of a parameter.
            // The same sign must stand on both sides.
            for (const QChar q : {QLatin1Char('\''), QLatin1Char('#'), QLatin1Char('"')}) {
                const QString wrapped = q + mark + q;
                if (QStringView(query).mid(i).startsWith(wrapped)) {
                    which = m;
                    length = int(wrapped.size());
                }
            }
            if (which < 0 && QStringView(query).mid(i).startsWith(mark)) {
                which = m;
                length = int(mark.size());
            }
            if (which >= 0)
                break;
        }
        if (which < 0) {
            out.sql += query.at(i);
            ++i;
            continue;
        }
        out.sql += QLatin1Char('?');
        // Bound as ISO text, such as 2024-03-01.
        out.params.append(Variant(dates[which].toString(Qt::ISODate)));
        i = start + length;
    }
    return out;
}

// An empty result with an empty `failure` means the operator stopped the export; with a text in
// `failure` it means a refusal or a file that could not be made.
QString GenAccountExport(const QDate &from, const QDate &to, QString &failure)
{
    failure.clear();
    const Variant setting = SettingGet(QStringLiteral("GenAccountExportQuery"));
    const QString query = setting.isNull() || setting.isEmpty() ? QString() : setting.toString().trimmed();
    const BoundSql statement = GenAccountExportStatement(query, from, to);
    // The one way out for a refused query: it logs reason and query, sets the operator's message
    // and gives the empty path to return.
    const auto refuse = [&](const QString &reason) {
        CoreLogWrite(QStringLiteral("GenAccountExportQuery refused (%1): %2").arg(reason, query));
        failure = GetMessage(1212, {reason});
        return QString();
    };
    Database db;
    Recordset rs;
    try {
        db = Database::open(State().BranchDBPath, false, true);
        const QString notOneRead = QStringLiteral("δεν είναι μία εντολή ανάγνωσης δεδομένων (SELECT)");
        if (statement.sql.trimmed().isEmpty())
            return refuse(notOneRead);
        try {
            if (!platform::db::PreparedQuery(db, statement.sql).readsOnly())
                return refuse(notOneRead);
        } catch (const platform::Error &e) {
            // More text after the first statement gets the same reason as a statement that writes;
            // other errors go on to the outer catch and are reported with their own description.
            if (e.number() == platform::db::err::CharactersAfterStatement)
                return refuse(notOneRead);
            throw;
        }
        rs = db.openRecordset(statement.sql, RecordsetType::Snapshot, statement.params);
    } catch (const platform::Error &e) {
        return refuse(e.description());
    }
    QString folder = State().ScrapFolderPath, prefix = QStringLiteral("GenAccExport"), extension = QStringLiteral("xlsx");
    // Made after the query has opened, so a refused query uses up no numbered file.
    const QString path = FileCreateNumbered(folder, prefix, extension);
    if (path.isEmpty() || path.endsWith(QLatin1String("@ERROR"))) {
        failure = GetMessage(1213, {folder});
        return QString();
    }
    const ExportResult written = RecordsetToExcel(rs, path, QString());
    rs.close();
    db.close();
    // The file already exists at this point, perhaps with part of the rows, so it is removed.
    if (written.abandoned()) {  // stopped with Esc: nothing to open
        QFile::remove(path);
        return QString();
    }
    return path;
}

}  // namespace varto
