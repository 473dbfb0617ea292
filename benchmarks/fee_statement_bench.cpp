// The yearly fee statement of a branch of 5,000 students with 20,000 receipts of the year (and
// receipts of other years, expenses and cancelled ones around them): the three files written.
#include "accounting/accounting.h"
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each pass writes the statement files for 2011 into the scrap folder and fails the run if the
// result is not ok; the row count of the last pass becomes the payers counter. main prepares what
// it reads: it makes the scrap folder, fills students and receipts in one transaction and closes
// that connection before the benchmarks start. The paths come from varto::State(), so the data
// folder must be in use first.
void BM_FeeStatementFiles(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        const varto::FeeStatementFiles r =
            varto::FeeStatementFilesWrite(varto::State().ScrapFolderPath, 2011, QStringLiteral("094019245"));
        if (!r.ok)
            state.SkipWithError("the files were not written");
        rows = r.rows;
    }
    state.counters["payers"] = rows;
}
BENCHMARK(BM_FeeStatementFiles)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    QDir().mkpath(s.ScrapFolderPath);
    {
        auto db = varto::OpenDB(s.BranchDBPath, false, false);
        platform::db::Transaction t(db);
        // Every seventh student has no AFM and every third has a separate last name for tax:
        // student 21 has both, student 1 neither.
        db.execute(QStringLiteral(
            "INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, AFM, TaxObligedLastName, TaxObligedFirstName) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000) "
            "SELECT x, 'Επώνυμο ' || x, 'Όνομα ' || x, CASE WHEN x % 7 = 0 THEN NULL ELSE printf('%09d', x) END, "
            "CASE WHEN x % 3 = 0 THEN 'Γονέας ' || x ELSE NULL END, NULL FROM c"));
        // Receipts 1 to 20000 spread over the days of 2011, four to each student. The 6000 after
        // them fall in 2012, where even numbers are expenses and multiples of three are cancelled,
        // so 20004 is both.
        db.execute(QStringLiteral(
            "INSERT INTO O_APOD (AR_APOD, DATE, AGM, AMMOUNT, SCHOOL_ID, EXPENSE, CANCELED) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 26000) "
            "SELECT 'Β' || x, CASE WHEN x <= 20000 THEN date('2011-01-01', '+' || (x % 365) || ' days') "
            "ELSE date('2012-01-01', '+' || (x % 300) || ' days') END, 1 + x % 5000, 10.5 + (x % 70), 1, "
            "x > 20000 AND x % 2 = 0, x > 20000 AND x % 3 = 0 FROM c"));
        t.commit();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
