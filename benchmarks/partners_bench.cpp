// The partners window on a branch of 100,000 enrolments (50,000 students with two each, each with
// a payment): the student search of the links tab, from a typed prefix to the filled list, and the
// detailed partners report of 500 partners with 20 links each, written to its file.
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/data_source.h"
#include "settings/frmCO_MAIN.h"
#include "settings/partners.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Typing a surname prefix into the search box until the list shows its lines.
void BM_PartnerStudentSearch(benchmark::State &state)
{
    // The window is built and shown once, and its first events are handled before the loop, so its
    // opening is not part of the figure.
    varto::frmCO_MAIN w;
    w.show();
    QApplication::processEvents();
    const QString prefixes[] = {QStringLiteral("Παπα"), QStringLiteral("Κων"), QStringLiteral("Γ")};
    int i = 0, lines = 0;
    for (auto _ : state) {
        // The prefixes take turns, Παπα, Κων, Γ and again Παπα, so the figure is an average over
        // searches of different width.
        w.txtStudentSearch->setText(prefixes[i++ % 3]);
        // Events still waiting after the text changes are handled inside the timed part, before
        // the lines are counted.
        QApplication::processEvents();
        lines = w.dtFound->rowCount();
        state.PauseTiming();
        // The box is emptied with the clock paused, so each search starts from an empty text and
        // the events of the clearing are not counted.
        w.txtStudentSearch->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // This is the count of the last search only, so it depends on which prefix came last.
    state.counters["lines read"] = lines;
}
BENCHMARK(BM_PartnerStudentSearch)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void BM_PartnersDetailedReport(benchmark::State &state)
{
    const varto::WorkingState &s = varto::State();
    for (auto _ : state) {
        const QString path = varto::PartnersReportWrite(s.BranchDBPath, s.ScrapFolderPath, 2);
        // An empty path is how the report tells that no file was written.
        if (path.isEmpty()) {
            state.SkipWithError("no report file");
            // SkipWithError does not leave the loop by itself, and the removal below needs a real
            // path.
            break;
        }
        state.PauseTiming();
        // The file is deleted off the clock, so each pass writes its report anew.
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PartnersDetailedReport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    varto::WorkingState &s = varto::State();
    s.CurrentUserID = 1;
    s.CurrentSchoolID = 1;
    QDir().mkpath(s.ScrapFolderPath);
    {
        auto db = varto::OpenDB(s.BranchDBPath, false, false);
        platform::db::Transaction t(db);
        // A surname joins one of 12 beginnings, one of 9 middles, ίδης and x / 108. As 12 x 9 =
        // 108, the number changes when the pairs run out, which keeps surnames apart: student 1 is
        // Κωνσδοίδης0.
        db.execute(QStringLiteral(
            "INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, DELETED) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50000) "
            "SELECT x, substr('ΠαπαΚωνσΓεωρΔημηΝικοΙωάνΑλεξΜιχαΣταυΧρισΒασιΘεοδ', 1 + 4 * (x % 12), 4) || "
            "substr('δοσταγιτρόλάκορίνίμα', 1 + 2 * ((x / 12) % 9), 2) || 'ίδης' || (x / 108), "
            "substr('ΝίκοςΆνναΕλένηΓιώργ', 1 + 5 * (x % 4), 5), 'Κωνσταντίνος', 0 FROM c"));
        // TextGreekUpper is not built into SQLite, so this statement needs a connection on which
        // it is registered.
        db.execute(QStringLiteral("UPDATE M_MASTER SET EPVNYMO_INDEX = TextGreekUpper(EPVNYMO)"));
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, DELETED) "
                                  "SELECT AGM, 'Πιάνο', 0 FROM M_MASTER UNION ALL SELECT AGM, 'Κιθάρα', 0 FROM M_MASTER"));
        // Payments run from 100 to 149 against 150, so every charge leaves something owing: 1 for
        // enrolment 49, 50 for enrolment 50.
        db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, XREVSH, PISTVSH, DELETED) "
                                  "SELECT AGM, ETHSIA_ID, 150, 100 + ETHSIA_ID % 50, 0 FROM M_ETHSIA"));
        db.execute(QStringLiteral(
            "INSERT INTO COOPERATORS (LNAME, FNAME, INDEXNAME, PH_HOME, PH_MOB, DefaultCommissionRate, DefaultCommissionPerStudent) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500) "
            "SELECT 'Συνεργάτης' || x, 'Όνομα', 'ΣΥΝΕΡΓΑΤΗΣ' || x || ' ΟΝΟΜΑ', '2101234567', '6971234567', 12.5, 10 FROM c"));
        // The remainder deals the first 10000 enrolments out in turn: 1, 501 and 1001 go to
        // partner 1, and each of the 500 ends with 20. It reads M_ETHSIA, so it must come after
        // the enrolments are inserted.
        db.execute(QStringLiteral("INSERT INTO CO_MA_link (COOP_ID, M_ET_ID, M_MA_AGM, CommissionRate, CommissionPerUnit) "
                                  "SELECT 1 + (ETHSIA_ID - 1) % 500, ETHSIA_ID, AGM, 12.5, 10 FROM M_ETHSIA WHERE ETHSIA_ID <= 10000"));
        t.commit();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
