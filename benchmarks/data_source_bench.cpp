// A list of 100,000 students in a grid: the data source and its table model open with the first
// rows only, the rest read as the view scrolls; against reading every row at open.
#include "bench_installation.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/installation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times opening a long student list in two ways over the same query: through a data source with a
// table model, and through a recordset that covers every row. main creates and fills the database
// file and lets go of its handle before the runs. Both benchmarks find the file through the shared
// path, which is empty until main sets it.
QString g_db;
const QString kList = QStringLiteral("SELECT ID, AGM, EPVNYMO, ONOMA, PATRVNYMO, TEL FROM M_MASTER ORDER BY AGM");

void BM_OpenListOf100000InItsModel(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        platform::db::DataSource source;
        source.setDatabaseName(g_db);
        source.setRecordSource(kList);
        platform::db::DataTableModel model(&source);
        // The model is attached before the refresh, so it is in place when the rows arrive.
        source.refresh();
        // Taken before any cell is read, so the counter shows what the opening alone loaded.
        rows = model.rowCount();
        for (int r = 0; r < 40; ++r)  // a screenful
            benchmark::DoNotOptimize(model.data(model.index(r, 2)));
    }
    state.counters["rows_read"] = rows;
}
BENCHMARK(BM_OpenListOf100000InItsModel)->Unit(benchmark::kMillisecond);

void BM_ReadEveryRowOf100000(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // The Database is a temporary that ends with this statement, so the recordset has to carry
        // on without it.
        auto rs = platform::db::Database::open(g_db).openRecordset(kList, platform::db::RecordsetType::Dynaset);
        rows = rs.recordCount();
    }
    state.counters["rows_read"] = rows;
}
BENCHMARK(BM_ReadEveryRowOf100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    bench::installationPrepare(tmp);
    g_db = tmp.filePath(QStringLiteral("P001.MDB"));
    {
        auto db = platform::db::Database::create(g_db);
        db.execute(QStringLiteral("CREATE TABLE M_MASTER (ID INTEGER PRIMARY KEY AUTOINCREMENT, AGM DOUBLE, "
                                  "EPVNYMO TEXT(50), ONOMA TEXT(50), PATRVNYMO TEXT(50), TEL TEXT(20))"));
        // The list is ordered by AGM; with this index the first rows can be read in order without
        // sorting all 100,000.
        db.execute(QStringLiteral("CREATE INDEX M_MASTER_AGM ON M_MASTER (AGM)"));
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, TEL) WITH RECURSIVE "
                                  "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                                  "SELECT x, 'Παπαδόπουλος ' || x, 'Ελένη', 'Γεώργιος', '210' || x FROM c"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
