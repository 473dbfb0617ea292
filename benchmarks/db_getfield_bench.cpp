// GetField as the program calls it: 10,000 lookups of one field of one row per iteration.
// - BM_GetField10000: nothing else has the file open, so every call opens the database (key,
//   sidecar lock, first read) and closes it again.
// - BM_GetField10000_FileOpen: a handle on the file stays open (a form's data source, a
//   transaction under way), so every call joins its connection.
// - BM_RawSelect10000_*: the floor, straight on the engine with one connection kept open: a
//   statement prepared once and run with a bound value, or prepared and finalized per call with
//   the value in its text (as GetField's criteria are).
#include "bench_installation.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

QString g_db;

// One connection on the benchmark file, keyed as the program keys it.
sqlite3 *rawOpen()
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_db).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const QByteArray key = platform::db::detail::rawKey();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    return db;
}

QString columnText(sqlite3_stmt *s)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
}

void BM_RawSelect10000_PreparedOnce(benchmark::State &state)
{
    sqlite3 *db = rawOpen();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT USER_NAME FROM USERS WHERE USER_ID = ?", -1, &s, nullptr);
    for (auto _ : state) {
        for (int i = 1; i <= 10000; ++i) {
            sqlite3_bind_int(s, 1, i % 50 + 1);
            if (sqlite3_step(s) == SQLITE_ROW)
                benchmark::DoNotOptimize(columnText(s));
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RawSelect10000_PreparedOnce)->Unit(benchmark::kMillisecond);

void BM_RawSelect10000_PreparedPerCall(benchmark::State &state)
{
    sqlite3 *db = rawOpen();
    for (auto _ : state) {
        for (int i = 1; i <= 10000; ++i) {
            const QByteArray sql = "SELECT USER_NAME FROM USERS WHERE USER_ID = " + QByteArray::number(i % 50 + 1);
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr);
            if (sqlite3_step(s) == SQLITE_ROW)
                benchmark::DoNotOptimize(columnText(s));
            sqlite3_finalize(s);
        }
    }
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RawSelect10000_PreparedPerCall)->Unit(benchmark::kMillisecond);

void getField10000(benchmark::State &state)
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

void BM_GetField10000_FileOpen(benchmark::State &state)
{
    const platform::db::Database kept = platform::db::Database::open(g_db);
    getField10000(state);
}
BENCHMARK(BM_GetField10000_FileOpen)->Unit(benchmark::kMillisecond);

void BM_GetField10000(benchmark::State &state)
{
    getField10000(state);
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
    bench::installationPrepare(tmp);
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
