// The structure upgrade of a branch database whose charges table differs from the model (a field
// the model lacks): 200,000 M_DEBTS rows rebuilt into the model's table, the indexes made and the
// file compacted, in one transaction. Target: at most 5 s.
#include "bench_installation.h"
#include "bench_common.h"

#include "tools/upgrade/structure_upgrade.h"

#include "lib/model_databases.h"
#include "platform/db/database.h"
#include "platform/os/installation.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCharges = 200000;

// Paths set by main before the benchmarks run; the registered function receives nothing but the
// state, so it reads them from here.
QString g_model, g_prepared, g_target;

void fillOldBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    // The extra column is what makes the table differ from the model. It has to exist before the
    // inserts below, which name it.
    db.execute(QStringLiteral("ALTER TABLE M_DEBTS ADD COLUMN OLDNOTE TEXT(20)"));
    platform::db::Transaction t(db);
    // Integer division gives AGM 1 to c = 1 to 9 and AGM 2 to c = 10 to 19. For c = 3 the row has
    // AGM 1, nothing paid because 3 divides c, date 2024-12-01 and DEBTORDER 3.
    for (int c = 1; c <= kCharges; ++c)
        db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, LESSON_ID, AITIA, XREVSH, DISCOUNT, PISTVSH, "
                                  "HMER_XRE, DEBTORDER, TEMPLATE_ID, OLDNOTE) VALUES (?, ?, 3, ?, 45.5, 10, ?, ?, ?, 7, 'x')"),
                   {Variant(c / 10 + 1), Variant(c / 10 + 1), Variant(QStringLiteral("Δόση %1 Πιάνο 2024-25").arg(c % 10)),
                    Variant(c % 3 == 0 ? 0.0 : 40.95), Variant(QDate(2024, 9, 1).addMonths(c % 10)), Variant(c % 10)});
    t.commit();
}

void BM_BranchDatabaseRebuiltToTheModel(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite an existing file, so the target of the last pass must go
        // first. Each pass then upgrades a fresh copy of the old structure, since the upgrade
        // changes the file it is given.
        QFile::remove(g_target);
        QFile::copy(g_prepared, g_target);
        state.ResumeTiming();
        upgrade::DatabaseUpgradeFromModel(g_model, g_target, false);
    }
    state.counters["rows"] = kCharges;
}
// Wall-clock time is used, so that waiting for the disk counts as well as processor time.
BENCHMARK(BM_BranchDatabaseRebuiltToTheModel)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    bench::installationPrepare(tmp);
    g_model = tmp.filePath(QStringLiteral("Pmodel.mdb"));
    g_prepared = tmp.filePath(QStringLiteral("prepared.MDB"));
    g_target = tmp.filePath(QStringLiteral("P001.MDB"));
    varto::ModelDatabaseBuild(QStringLiteral("P001"), g_model, false);
    // Built like the model and then altered by fillOldBranch, while g_model itself never gets
    // OLDNOTE.
    varto::ModelDatabaseBuild(QStringLiteral("P001"), g_prepared);
    fillOldBranch(g_prepared);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
