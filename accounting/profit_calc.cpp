/*
 * Reads the charges of a period into memory and works out the teacher's fee and the profit of
 * each. The two condition functions feed ProfitSql, whose statement ProfitRowsRead runs; there
 * each row passes through ProfitTeacherFee and has its amounts replaced. The rows outlive the
 * database connection, so ProfitGridSpans and ProfitPrint work on them alone. Fields are fetched
 * by name and changed by number, so ProfitColumns, the ProfitColumn values and the field names of
 * stored text 143 must stay in step.
 */
#include "accounting/profit_calc.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "reports/CR_ProfitCalc1.h"
#include "shell/frmCRView.h"
#include "teachers/teachers.h"

namespace varto {

using platform::Variant;
using platform::report::MemorySource;
using platform::report::RecordSource;
using platform::report::Report;

QStringList ProfitColumns()
{
    return {QStringLiteral("Διδάσκων"),         QStringLiteral("Σπουδαστής"),     QStringLiteral("Μάθημα"),
            QStringLiteral("Αιτιολογία"),       QStringLiteral("Χρέωση"),         QStringLiteral("Αμοιβή καθηγητή"),
            QStringLiteral("Κέρδος"),           QStringLiteral("Μέθοδος αμοιβής"), QStringLiteral("Σχόλιο αμοιβής"),
            QStringLiteral("Καρτέλα καθηγητή"), QStringLiteral("Καρτέλα μαθητή"), QStringLiteral("Καρτέλα χρεώσεων"),
            QStringLiteral("TROPOS_PLHR_KAUHGHTH")};
}

SqlFragment ProfitChargesCondition(int option)
{
    // An enrolment without a date holds no charge back, as the older comparison of texts did not.
    const SqlFragment fromEnrolmentMonth(" AND (IFNULL(date(M_ETHSIA.HMEG, 'start of month'), '') <= date(M_DEBTS.HMER_XRE))");
    // With option 1 an enrolment of 15 March 2024 counts from 2024-03-01: a charge of 1 March
    // passes, one of 29 February does not. Options other than 1 and 2 add no limit.
    switch (option) {
    case 1:
        return fromEnrolmentMonth;
    case 2:
        return fromEnrolmentMonth + SqlFragment(" AND M_DEBTS.XREVSH<>0");
    default:
        return SqlFragment(" AND 1");
    }
}

SqlFragment ProfitEnrolledCondition(bool enrolledOnly)
{
    // The brackets keep the OR from loosening the conditions that AND joins to it; a Null INDEBT
    // counts as 0.
    return enrolledOnly ? SqlFragment(" AND (M_ETHSIA.ANEGGR='+' OR coalesce(M_ETHSIA.INDEBT, 0))") : SqlFragment(" ");
}

BoundSql ProfitSql(const QDate &from, const QDate &to, bool enrolledOnly, int chargesOption)
{
    return GetSQL(143, {Variant(from), Variant(to), ProfitEnrolledCondition(enrolledOnly), ProfitChargesCondition(chargesOption)});
}

Money ProfitTeacherFee(bool calcFromHere, Money enrolmentAmount, const QString &chargeAmountText, Money cardRate,
                       int payWay)
{
    if (payWay != 1)
        return Money();
    if (calcFromHere)
        return enrolmentAmount.rounded(2);
    // Blank text falls through to the card's rate; any other text decides the fee, whatever value
    // it yields.
    const QString written = chargeAmountText.trimmed();
    if (!written.isEmpty())
        return TeacherCreditValue(written).rounded(2);
    return cardRate.rounded(2);
}

namespace {

Money moneyOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? Money() : v.toMoney();
}

}  // namespace

std::unique_ptr<MemorySource> ProfitRowsRead(const BoundSql &sql)
{
    auto rows = std::make_unique<MemorySource>(ProfitColumns());
    const QStringList columns = ProfitColumns();
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(sql.sql, platform::db::RecordsetType::Snapshot, sql.params);
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<Variant> row;
        row.reserve(size_t(columns.size()));
        for (const QString &c : columns)
            row.push_back(rs.value(c));
        const Variant way = rs.value(columns[kProfitPayWay]);
        const Variant credit = rs.value(columns[kProfitChargeCard]);
        const Money charge = moneyOf(row[kProfitCharge]);
        const Variant own = rs.value(QStringLiteral("CALC_FROM_HERE"));
        // A Null way becomes 0 and gives no fee; a Null amount on the charge becomes empty text
        // and leads to the card's rate. With way 1, no enrolment amount of its own, a charge of
        // 40.00 and a card rate of 15.00, the fee is 15.00 and the profit 25.00.
        const Money fee = ProfitTeacherFee(!own.isNull() && !own.isEmpty() && own.toBool(), moneyOf(row[kProfitStudentCard]),
                                           credit.isNull() || credit.isEmpty() ? QString() : credit.toString(),
                                           moneyOf(row[kProfitTeacherCard]), way.isNull() || way.isEmpty() ? 0 : int(way.toInt()));
        row[kProfitCharge] = Variant(charge);
        row[kProfitFee] = Variant(fee);
        row[kProfitProfit] = Variant((charge - fee).rounded(2));
        rows->addRow(std::move(row));
    }
    rs.close();
    db.close();
    return rows;
}

QPair<QDate, QDate> ProfitPeriodOf(const QDate &day)
{
    // Counting back from the first of the next month finds the month's length: 17 February 2024
    // gives 1 and 29 February.
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

QList<ProfitSpan> ProfitGridSpans(const RecordSource &rows)
{
    QList<ProfitSpan> spans;
    const int n = rows.rowCount();
    // starts[c][r]: the row where the run of column c holding row r begins
    std::vector<std::vector<int>> starts(3, std::vector<int>(size_t(n), 0));
    const auto text = [&](int r, int c) {
        const Variant v = rows.value(r, c);
        return v.isNull() || v.isEmpty() ? QString() : v.toString();
    };
    // Columns go left to right because each one reads the finished runs of the column before it.
    // With teachers A, A, A, students X, X, Y and lessons P, P, P the spans are 3, 2 and 2 rows:
    // the third P stays apart because its student starts a new run.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < n; ++r) {
            const bool joins = r > 0 && text(r, c) == text(r - 1, c) && (c == 0 || starts[size_t(c - 1)][size_t(r)] == starts[size_t(c - 1)][size_t(r - 1)]);
            starts[size_t(c)][size_t(r)] = joins ? starts[size_t(c)][size_t(r - 1)] : r;
        }
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < n;) {
            int end = r + 1;
            while (end < n && starts[size_t(c)][size_t(end)] == r)
                ++end;
            if (end - r > 1)
                spans.append({r, c, end - r});
            r = end;
        }
    return spans;
}

Report &ProfitReport(bool teacherSums, bool lessonSums)
{
    static std::unique_ptr<Report> report;
    if (!report)
        report = CR_ProfitCalc1Create();
    // The report keeps its state between calls, so both sections are set each time, also when they
    // are to be shown again.
    report->section(QStringLiteral("TeacherSectionSum"))->setSuppressed(!teacherSums);
    report->section(QStringLiteral("LessonSectionSum"))->setSuppressed(!lessonSums);
    return *report;
}

void ProfitPrint(const RecordSource &rows, bool teacherSums, bool lessonSums, QWidget *parent)
{
    frmCRView view(parent);
    view.PrpCaption = QString::fromUtf8(kProfitCaption);
    view.PrpReport = &ProfitReport(teacherSums, lessonSums);
    view.PrpRecSet = &rows;
    view.PrpPaperOrient = 1;
    view.exec();
}

}  // namespace varto
