// The candidates of a student set on a branch of 100,000 school enrolments (50,000 students with
// two each, some of them already members): the statement, the pick-list lines and a filled pick
// list, as the sets window's "+" makes them.
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/frmX_PickList.h"
#include "platform/db/database.h"
#include "settings/student_sets.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSetId = 1;

void BM_SetCandidateLines(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state)
        lines = varto::SetCandidateLines(varto::State().BranchDBPath, kSetId).size();
    state.counters["lines"] = lines;
}
BENCHMARK(BM_SetCandidateLines)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// From the statement to the pick list filled with its lines (the window is not shown).
void BM_SetCandidatesIntoPickList(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state) {
        varto::frmX_PickList pick;
        pick.List1->addItems(varto::SetCandidateLines(varto::State().BranchDBPath, kSetId));
        lines = pick.List1->count();
        state.PauseTiming();
        // the window goes as the pick list closes, outside the figure
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_SetCandidatesIntoPickList)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    const varto::WorkingState &s = varto::State();
    {
        auto db = varto::OpenDB(s.BranchDBPath, false, false);
        platform::db::Transaction t(db);
        db.execute(QStringLiteral(
            "INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50000) "
            "SELECT x, substr('ΠαπαΚωνσΓεωρΔημηΝικοΙωάνΑλεξΜιχαΣταυΧρισΒασιΘεοδ', 1 + 4 * (x % 12), 4) || "
            "substr('δοσταγιτρόλάκορίνίμα', 1 + 2 * ((x / 12) % 9), 2) || 'ίδης' || (x / 108), "
            "substr('ΝίκοςΆνναΕλένηΓιώργ', 1 + 5 * (x % 4), 5), 'Κωνσταντίνος' FROM c"));
        db.execute(QStringLiteral("UPDATE M_MASTER SET EPVNYMO_INDEX = TextGreekUpper(EPVNYMO)"));
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, XARAKTHRAS, ANEGGR, TAJH) "
                                  "SELECT AGM, 'Πιάνο', 'Ε', '+', 'Α' FROM M_MASTER UNION ALL "
                                  "SELECT AGM, 'Κιθάρα', 'Ε', '+', 'Β' FROM M_MASTER UNION ALL "
                                  "SELECT AGM, 'Θεωρία', 'Υ', '+', 'Α' FROM M_MASTER"));
        db.execute(QStringLiteral("INSERT INTO M_SET (SET_ID, SET_NAME) VALUES (1, 'Πιάνο')"));
        db.execute(QStringLiteral("INSERT INTO M_SETLink (SET_ID, M_ET_AGM, M_ET_ID) "
                                  "SELECT 1, AGM, ETHSIA_ID FROM M_ETHSIA WHERE ETHSIA_ID % 10 = 0"));
        t.commit();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
