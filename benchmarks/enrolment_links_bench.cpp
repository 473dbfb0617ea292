// The exit's scrambling of the enrolment links of three databases of 20,000 enrolments each, and
// the restore of one of them when it is made current. Each iteration starts from fresh copies.
#include "bench_installation.h"
#include "core/enrolment_links.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "platform/db/database.h"
#include "platform/os/installation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the scrambling of enrolment links over a whole data folder and the restoring of one
// database. main builds a plain master, fills it, and makes a scrambled copy of it. Both
// operations change the files they work on, so each iteration first copies a master over its
// targets with the clock stopped. The timed calls take no path and depend on the working state
// that main sets.
constexpr int kEnrolments = 20000;
const QStringList kDatabases{QStringLiteral("P001.MDB"), QStringLiteral("P002.MDB"), QStringLiteral("001SY24_25.MDB")};
QString g_masters;  // the plain and scrambled originals
QString g_data;  // the data folder the runs work on

// QFile::copy does not overwrite an existing file, so the old target has to go first. On the first
// pass there may be none, and the failed removal does no harm.
void copyOver(const QString &source, const QString &target)
{
    QFile::remove(target);
    QFile::copy(source, target);
}

void BM_ExitScrambling3x20000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &name : kDatabases)
            copyOver(g_masters + QStringLiteral("/plain.MDB"), g_data + QLatin1Char('/') + name);
        state.ResumeTiming();
        varto::EnrolmentLinksEncodeAll();
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments * 3);
}
BENCHMARK(BM_ExitScrambling3x20000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Restore20000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The target is the file main sets as the current branch, the one the restore is meant to
        // work on.
        copyOver(g_masters + QStringLiteral("/scrambled.MDB"), g_data + QStringLiteral("/P001.MDB"));
        state.ResumeTiming();
        varto::EnrolmentLinksDecode();
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_Restore20000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::installationPrepare(tmp);
    g_masters = tmp.filePath(QStringLiteral("masters"));
    g_data = tmp.filePath(QStringLiteral("data"));
    QDir().mkpath(g_masters);
    QDir().mkpath(g_data);
    const QString plain = g_masters + QStringLiteral("/plain.MDB");
    varto::ModelDatabaseBuild(QStringLiteral("P001"), plain);
    {
        auto db = platform::db::Database::open(plain);
        platform::db::Transaction t(db);
        // Integer division gives up to three enrolments the same student: i = 3, 4 and 5 all get
        // AGM 2 and MASTER_ID 101.
        for (int i = 1; i <= kEnrolments; ++i)
            db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, MAUHMA) VALUES (?, ?, 'Πιάνο')"),
                       {platform::Variant(i / 3 + 1), platform::Variant(i / 3 + 100)});
        t.commit();
    }
    varto::State().setDataFolder(g_data);
    varto::State().setBranchDBFileName(QStringLiteral("P001.MDB"));
    // Copied only after the fill is committed and its handle has gone out of scope, so the
    // scrambled master holds the same enrolments as the plain one.
    copyOver(plain, g_masters + QStringLiteral("/scrambled.MDB"));
    varto::EnrolmentLinksEncodeDB(g_masters + QStringLiteral("/scrambled.MDB"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
