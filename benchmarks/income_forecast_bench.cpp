// Speed of the income forecast (CR_O_Estimate1) on 20,000 charges: the records read from an
// encrypted branch database, laid out (grouped by date, with the subtotals) and written to PDF.
// The target is 5 s for the whole.
#include "bench_data.h"

#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/render.h"
#include "reports/CR_O_Estimate1.h"

#include "benchmarks/gui_benchmark_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace platform::report;
using platform::Variant;

// The charges are written once to a new branch database, then each pass opens it, reads the unpaid
// balances, lays out the report and writes the PDF. Opening and querying are inside the timed
// loop, while building the data and the report object is not. The report's order and the query's
// sorting must name the same date field for the grouping by date to hold.
constexpr int kCharges = 20000;

// The charges of a branch: instalments over a school year, some partly paid, a few deleted.
QString branchWithCharges(const QTemporaryDir &tmp)
{
    bench::useInstallation(tmp);
    const QString path = tmp.filePath(QStringLiteral("P001.MDB"));
    platform::db::Database db = platform::db::Database::create(path);
    // The table is made here with just the columns that the forecast's query and the rows below
    // use.
    db.execute(QStringLiteral("CREATE TABLE M_DEBTS (M_DEBT_ID INTEGER PRIMARY KEY AUTOINCREMENT, AITIA TEXT(60), "
                              "XREVSH CURRENCY, PISTVSH CURRENCY, HMER_XRE DATETIME, DEBTORDER SMALLINT, "
                              "DELETED YESNO DEFAULT 0)"));
    platform::db::Transaction t(db);
    // Charge 3 is 48.5 with 20 paid, which leaves 28.5; the smallest charge is 45.5, so no balance
    // falls to zero. Dates run from 1 September 2024 to 27 June 2025. Every 97th row from row 0 is
    // deleted, 207 in all, so 19793 reach the report.
    for (int i = 0; i < kCharges; ++i)
        db.execute(QStringLiteral("INSERT INTO M_DEBTS (AITIA, XREVSH, PISTVSH, HMER_XRE, DEBTORDER, DELETED) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {Variant(QStringLiteral("Δίδακτρα πιάνου %1η δόση").arg(i % 10 + 1)), Variant(45.5 + i % 40),
                    Variant(i % 3 == 0 ? 20.0 : 0.0), Variant(QDate(2024, 9, 1).addDays(i % 300)), Variant(i % 10 + 1),
                    Variant(i % 97 == 0)});
    t.commit();
    return path;
}

void BM_IncomeForecast20000ToPdf(benchmark::State &state)
{
    QTemporaryDir tmp;
    const QString branch = branchWithCharges(tmp);
    auto report = varto::CR_O_Estimate1Create();
    // The query below sorts by HMER_XRE first, so the charges of one date arrive together.
    varto::CR_O_Estimate1OrderSet(*report, QStringLiteral("HMER_XRE"));
    const QString file = tmp.filePath(QStringLiteral("forecast.pdf"));
    int pages = 0;
    for (auto _ : state) {
        platform::db::Database db = platform::db::Database::open(branch);
        platform::db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT ROUND(IFNULL(XREVSH, 0) - IFNULL(PISTVSH, 0), 2) AS YPOLOIPO, AITIA, HMER_XRE, "
                           "DEBTORDER FROM M_DEBTS WHERE NOT DELETED ORDER BY HMER_XRE, DEBTORDER"),
            platform::db::RecordsetType::Snapshot);
        const RecordsetSource records(rs);
        auto doc = layoutReport(*report, &records);
        if (!writePdf(*doc, file))
            state.SkipWithError("the PDF file could not be written");
        // Pages add up over the passes, so the counter after the loop divides by the iterations to
        // give the pages of one report.
        pages += doc->pageCount();
    }
    state.counters["pages"] = double(pages) / double(state.iterations());
    // The size is taken after the loop, from the file the last pass left.
    state.counters["pdf_KiB"] = double(QFile(file).size()) / 1024.0;
}

BENCHMARK(BM_IncomeForecast20000ToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
