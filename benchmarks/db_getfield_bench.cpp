// GetField as the program calls it: open the database (encrypted, with its sidecar lock), read one
// field of one row, close. 10,000 such calls per iteration.
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString g_db;

void BM_GetField10000(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 1; i <= 10000; ++i) {
            const varto::Variant v = varto::GetField(g_db, QStringLiteral("USERS"),
                                                     QStringLiteral("USER_ID = ") + QString::number(i % 50 + 1),
                                                     QStringLiteral("USER_NAME"), false);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetField10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenClose(benchmark::State &state)
{
    for (auto _ : state) {
        auto db = platform::db::Database::open(g_db);
        benchmark::DoNotOptimize(db);
    }
}
BENCHMARK(BM_OpenClose)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("benchmark password"));
    g_db = tmp.filePath(QStringLiteral("COMMON.MDB"));
    {
        auto db = platform::db::Database::create(g_db);
        db.execute(QStringLiteral("CREATE TABLE USERS (USER_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "USER_NAME VARCHAR(50), USER_CODE VARCHAR(20))"));
        platform::db::Transaction t(db);
        for (int i = 1; i <= 50; ++i)
            db.execute(QStringLiteral("INSERT INTO USERS (USER_NAME, USER_CODE) VALUES (?, ?)"),
                       {varto::Variant(QStringLiteral("Χειριστής %1").arg(i)), varto::Variant(QString::number(i))});
        t.commit();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
