// The recordsets every list and lookup of the program stands on, each beside its floor measured in
// the same run: loading 100,000 rows into a snapshot against a step loop reading them; seek in a
// table recordset of 1,000 to 100,000 keys against the same prepared statement; opening a table
// recordset in index order against reading its keys; FindFirst of the last row.
#include "bench_data.h"

#include "platform/db/recordset.h"

#include <QTemporaryDir>

namespace {

using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::Variant;

constexpr int kRows = 100000;
platform::db::Database *g_db = nullptr;
QString g_path;

const QString kLoadSql = QStringLiteral("SELECT * FROM M_MASTER ORDER BY AGM");

QString seekTable(int keys)
{
    return QStringLiteral("SEEK_%1").arg(keys);
}

QString keyText(int i)
{
    return QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0'));
}

void BM_SnapshotLoad(benchmark::State &state)
{
    for (auto _ : state) {
        Recordset rs = g_db->openRecordset(kLoadSql, RecordsetType::Snapshot);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// Floor: the engine's step loop reading every column as stored, texts decoded.
void BM_SnapshotLoadFloor(benchmark::State &state)
{
    bench::RawConnection raw(g_path);
    for (auto _ : state) {
        sqlite3_stmt *s = raw.prepare("SELECT * FROM M_MASTER ORDER BY AGM");
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, i)); break;
                case SQLITE_TEXT: {
                    const QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                                        sqlite3_column_bytes(s, i));
                    benchmark::DoNotOptimize(t.constData());
                    break;
                }
                default: break;
                }
            }
        }
        sqlite3_finalize(s);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SnapshotLoadFloor)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// Seeks on a text index; 1,000 seeks per iteration, spread over the keys.
void BM_Seek(benchmark::State &state)
{
    const int keys = int(state.range(0));
    Recordset rs = g_db->openRecordset(seekTable(keys), RecordsetType::Table);
    rs.setIndex(QStringLiteral("CODE"));
    int k = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            k = (k + 7919) % keys;
            if (!rs.seek(QStringLiteral("="), {Variant(keyText(k))}))
                state.SkipWithError("a key was not found");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Seek)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Apply(bench::bestOfThree);

// Floor: the statement that finds the key, prepared once, bound and stepped.
void BM_SeekFloor(benchmark::State &state)
{
    const int keys = int(state.range(0));
    bench::RawConnection raw(g_path);
    const QByteArray sql = QStringLiteral("SELECT _rowid_ FROM \"%1\" WHERE \"CODE\" = ? ORDER BY \"CODE\", _rowid_ LIMIT 1")
                               .arg(seekTable(keys))
                               .toUtf8();
    sqlite3_stmt *s = raw.prepare(sql.constData());
    int k = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            k = (k + 7919) % keys;
            const QByteArray key = keyText(k).toUtf8();
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) != SQLITE_ROW)
                state.SkipWithError("a key was not found");
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        }
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SeekFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Apply(bench::bestOfThree);

// Opening a table recordset and putting it in the order of an index, as the lookups do.
void BM_TableOpen(benchmark::State &state)
{
    for (auto _ : state) {
        Recordset rs = g_db->openRecordset(seekTable(kRows), RecordsetType::Table);
        rs.setIndex(QStringLiteral("CODE"));
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_TableOpen)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// Floor: the row keys read once in index order.
void BM_TableOpenFloor(benchmark::State &state)
{
    bench::RawConnection raw(g_path);
    const QByteArray sql =
        QStringLiteral("SELECT _rowid_ FROM \"%1\" ORDER BY \"CODE\", _rowid_").arg(seekTable(kRows)).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *s = raw.prepare(sql.constData());
        std::vector<qint64> keys;
        while (sqlite3_step(s) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_TableOpenFloor)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// FindFirst of the last row of a snapshot of 1,000 to 100,000 rows.
void BM_FindFirstLast(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Recordset rs = g_db->openRecordset(QStringLiteral("SELECT * FROM M_MASTER WHERE AGM <= ? ORDER BY AGM"),
                                       RecordsetType::Snapshot, {Variant(rows)});
    const QString criteria = QStringLiteral("AGM = %1").arg(rows);
    for (auto _ : state) {
        if (!rs.findFirst(criteria))
            state.SkipWithError("the last row was not found");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FindFirstLast)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    bench::useInstallation(tmp);
    g_path = tmp.filePath(QStringLiteral("P001.MDB"));
    auto db = platform::db::Database::create(g_path);
    bench::fillStudents(db, kRows);
    for (const int keys : {1000, 10000, kRows}) {
        db.execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, CODE TEXT(10), NAME TEXT(50))")
                       .arg(seekTable(keys)));
        db.execute(QStringLiteral("CREATE INDEX %1_CODE ON %1 (CODE)").arg(seekTable(keys)));
        platform::db::Transaction t(db);
        for (int i = 0; i < keys; ++i) {
            const int k = int((qint64(i) * 48271) % keys);  // keys out of row order
            db.execute(QStringLiteral("INSERT INTO %1 (CODE, NAME) VALUES (?, ?)").arg(seekTable(keys)),
                       {Variant(keyText(k)), Variant(QStringLiteral("Όνομα %1").arg(k))});
        }
        t.commit();
    }
    g_db = &db;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}
