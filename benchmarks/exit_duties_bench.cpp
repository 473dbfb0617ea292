// The last instance's exit duties on a new data folder with a school year's enrolments: the
// scrambling of the enrolment links, the day's statistics and the copies of both databases
// (the one-second pause of the exit's farewell box is not part of the figure). Each iteration
// starts from a fresh copy of the folder's databases.
#include "bench_common.h"
#include "core/core_log_hook.h"
#include "core/working_state.h"
#include "lib/new_data_folder.h"
#include "platform/db/database.h"
#include "shell/exit_duties.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEnrolments = 3000;
QString g_data, g_masters, g_backup;

void BM_ExitDutiesAlone(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &name : {QStringLiteral("COMMON.MDB"), QStringLiteral("P001.MDB")}) {
            QFile::remove(g_data + QLatin1Char('/') + name);
            QFile::copy(g_masters + QLatin1Char('/') + name, g_data + QLatin1Char('/') + name);
        }
        QDir(g_backup).removeRecursively();
        state.ResumeTiming();
        varto::ExitQuestionDuties();
        varto::ExitUnloadDuties();
    }
}
BENCHMARK(BM_ExitDutiesAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // A new installation: the data-folder command makes its password and keys.
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    g_data = tmp.filePath(QStringLiteral("data"));
    g_masters = tmp.filePath(QStringLiteral("masters"));
    g_backup = tmp.filePath(QStringLiteral("backup"));
    qputenv("VARTO_EXIT_BACKUP_FOLDER", QFile::encodeName(g_backup));
    varto::NewDataFolderCreate(g_data, {QStringLiteral("Δοκιμαστής"), QStringLiteral("κωδικός-1")});
    varto::WorkingState &s = varto::State();
    s.setDataFolder(g_data);
    s.CurrentBranchID = 1;
    s.CurrentSchoolID = 1;
    s.InstanceGUID = QStringLiteral("bench-exit");
    {
        auto branch = platform::db::Database::open(s.BranchDBPath);
        platform::db::Transaction t(branch);
        for (int i = 1; i <= kEnrolments; ++i)
            branch.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, MAUHMA) VALUES (?, ?, ?)"),
                           {platform::Variant(i / 2 + 1), platform::Variant(i / 2 + 100),
                            platform::Variant(QStringLiteral("Μάθημα %1").arg(i % 25))});
        t.commit();
        auto common = platform::db::Database::open(s.CommonDBPath);
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME IN "
                                      "('StatWriteOnExit', 'BackUpAtTermination')"));
    }
    QDir().mkpath(g_masters);
    for (const QString &name : {QStringLiteral("COMMON.MDB"), QStringLiteral("P001.MDB")})
        QFile::copy(g_data + QLatin1Char('/') + name, g_masters + QLatin1Char('/') + name);
    varto::SetCoreLogHook([](const QString &) { return true; });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
