// The viewer's column sum over 100,000 rows (target: at most 1 s): the data source opened as the
// grid opens it, then every amount of the column added exactly and the grid put back on its first
// row, as a heading click does.
#include "bench_data.h"

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "tools/dbtools/tabscope/viewer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString g_db;

void BM_ColumnSumOf100000Amounts(benchmark::State &state)
{
    platform::Money sum;
    for (auto _ : state) {
        platform::db::DataSource data;
        data.setDatabaseName(g_db);
        data.setRecordSource(QStringLiteral("[M_MASTER]"));
        data.refresh();
        data.setCurrentRow(100);
        sum = tabscope::ColumnSum(data, data.fieldIndex(QStringLiteral("BALANCE")));
    }
    state.SetLabel(tabscope::SumText(sum).toStdString());
}
BENCHMARK(BM_ColumnSumOf100000Amounts)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    bench::useInstallation(tmp);
    g_db = tmp.filePath(QStringLiteral("P001.MDB"));
    {
        auto db = platform::db::Database::create(g_db);
        bench::fillStudents(db, 100000);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
