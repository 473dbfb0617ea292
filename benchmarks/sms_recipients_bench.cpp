// Adding all students of a branch of 100,000 to the operator's SMS folder, each through the
// queueing rule (a phone already in the folder is not queued again) with the Escape check of the
// window after every row.
#include "bench_common.h"
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/windows_processes.h"
#include "settings/sms_folder.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Phones exist for nine students in ten: fillBranch leaves ADV_SMSPHONE empty where s is a
// multiple of 10, so 90,000 of the 100,000 rows carry a number.
constexpr int kStudents = 100000;

void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    // One transaction spans all the inserts, and the rows are kept by the commit after the loop.
    platform::db::Transaction t(db);
    // The phone is 69 followed by s padded to eight digits, so s = 7 gives 6900000007. No two
    // students share a number, and the rule against queueing twice drops none of them within a
    // run.
    for (int s = 1; s <= kStudents; ++s)
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, ADV_SMSPHONE) VALUES (?, ?, 'Άννα', ?)"),
                   {Variant(s), Variant(QStringLiteral("Μαθητής %1").arg(s)),
                    Variant(s % 10 == 0 ? QString() : QStringLiteral("69%1").arg(s, 8, 10, QLatin1Char('0')))});
    t.commit();
}

void BM_AllStudentsToSmsFolder(benchmark::State &state)
{
    int queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The folder is emptied with the clock stopped. Phones left from an earlier pass would not
        // be queued again, and the next pass would measure a different job.
        varto::DbExecute(QStringLiteral("DELETE FROM SMS"), varto::State().CommonDBPath);
        state.ResumeTiming();
        varto::RecipientsAddAll(3, [] { return varto::EscPressedConfirm(QStringLiteral("Να διακόψω τη διαδικασία;")); });
        state.PauseTiming();
        queued = int(varto::DbRecordCount(QStringLiteral("SELECT * FROM SMS"), varto::State().CommonDBPath));
        state.ResumeTiming();
    }
    state.counters["queued"] = queued;
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    varto::State().CurrentUserID = 1;
    fillBranch(data + QStringLiteral("/P001.MDB"));
    benchmark::RegisterBenchmark("BM_AllStudentsToSmsFolder100000", BM_AllStudentsToSmsFolder)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Apply(bench::bestOfThree);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
