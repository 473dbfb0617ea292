// The viewer's column sum over 100,000 rows (target: at most 1 s): the data source opened as the
// grid opens it, then every amount of the column added exactly and the grid put back on its first
// row, as a heading click does.
#include "bench_common.h"

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/installation.h"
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
        data.setRecordSource(QStringLiteral("[M_DEBTS]"));
        data.refresh();
        data.setCurrentRow(100);
        sum = tabscope::ColumnSum(data, data.fieldIndex(QStringLiteral("AMOUNT")));
    }
    state.SetLabel(tabscope::SumText(sum).toStdString());
}
BENCHMARK(BM_ColumnSumOf100000Amounts)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("benchmark password"));
    g_db = tmp.filePath(QStringLiteral("P001.MDB"));
    {
        auto db = platform::db::Database::create(g_db);
        db.execute(QStringLiteral("CREATE TABLE M_DEBTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, AGM DOUBLE, "
                                  "DESCR TEXT(50), AMOUNT CURRENCY, PAID CURRENCY)"));
        db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, DESCR, AMOUNT, PAID) WITH RECURSIVE "
                                  "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                                  "SELECT x, 'Δόση ' || x, (x % 9000) / 100.0 + 25, NULL FROM c"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
