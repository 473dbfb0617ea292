// The restore copy that a bulk change asks for first: a branch database of 200,000 charges (with
// the students and enrolments they belong to), encrypted, copied through UndoCopyMake into the
// UNDO folder and recorded in the common database. Target: at most 2 s a copy.
#include "bench_installation.h"
#include "core/undo_copies.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "platform/db/database.h"
#include "platform/os/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Dividing by kChargesPerStudent gives 20,000 students. Keep it a multiple of that number, or the
// integer division drops the remainder and fewer charges are inserted.
constexpr int kCharges = 200000;
constexpr int kChargesPerStudent = 10;

void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    // One transaction holds all 220,000 inserts; otherwise each would be committed on its own and
    // the set-up would take far longer.
    platform::db::Transaction t(db);
    const int students = kCharges / kChargesPerStudent;
    for (int s = 1; s <= students; ++s) {
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO) VALUES (?, ?, ?, ?)"),
                   {Variant(s), Variant(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ %1").arg(s)), Variant(QStringLiteral("Νικόλαος")),
                    Variant(QStringLiteral("Γεώργιος"))});
        // Charges 3, 6 and 9 get a PISTVSH of 0, the other seven 40.95, which is 45.5 less 10
        // percent. HMER_XRE runs monthly from 1 September 2024 to 1 June 2025.
        for (int c = 1; c <= kChargesPerStudent; ++c)
            db.execute(
                QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, LESSON_ID, AITIA, XREVSH, DISCOUNT, "
                               "PISTVSH, HMER_XRE, DEBTORDER, TEMPLATE_ID) VALUES (?, ?, 3, ?, 45.5, 10, ?, ?, ?, 7)"),
                {Variant(s), Variant(s), Variant(QStringLiteral("Δόση %1 Πιάνο 2024-25").arg(c)),
                 Variant(c % 3 == 0 ? 0.0 : 40.95), Variant(QDate(2024, 9, 1).addMonths(c - 1)), Variant(c)});
    }
    t.commit();
}

void BM_UndoCopyOfBranchDatabase(benchmark::State &state)
{
    const varto::WorkingState &s = varto::State();
    for (auto _ : state) {
        const QString copy = varto::UndoCopyMake(s.BranchDBPath, QStringLiteral("frmO_AutoAPY-Start_Click"));
        // SkipWithError does not leave the loop by itself, so the break is needed.
        if (copy.isEmpty()) {
            state.SkipWithError("no copy was made");
            break;
        }
        // The delete stays off the clock, and it keeps the folder from growing by one database
        // with each iteration.
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFileInfo(s.BranchDBPath).size()) / (1024 * 1024);
}
// Wall-clock time is reported because CPU time would leave out waits for the disk.
BENCHMARK(BM_UndoCopyOfBranchDatabase)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    bench::installationPrepare(tmp);
    const QString data = tmp.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/UNDO"));
    varto::WorkingState &s = varto::State();
    // The folder must be set before the builds below, which take their target paths from the
    // working state.
    s.setDataFolder(data);
    s.setPreparedFolders();
    varto::ModelDatabaseBuild(QStringLiteral("COMMON"), s.CommonDBPath);
    varto::ModelDatabaseBuild(QStringLiteral("P001"), s.BranchDBPath);
    fillBranch(s.BranchDBPath);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
