// The new-school-year changes of one branch of 10,000 enrolments and 100,000 charges (archive,
// year-end statements, pre-enrolment charges, in-debt marks, groups, purge, in one transaction),
// and the compaction that follows them, measured apart. Each iteration starts from a fresh copy.
#include "bench_common.h"
#include "bench_data.h"
#include "core/working_state.h"
#include "lib/db_maintenance.h"
#include "lib/model_databases.h"
#include "shell/new_school_year.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A filled master branch is kept apart from the data folder, and each pass starts by copying it
// there with the clock paused, because the run changes the branch it works on. One benchmark times
// the whole run; the other stops the clock through a step hook, so that the difference between
// them shows the cost of the commit and the compaction. main builds the master, fixes the date and
// sets the working state that the run reads.
constexpr int kEnrolments = 10000;
constexpr int kChargesEach = 10;
QString g_masters;
QString g_data;

void copyOver(const QString &source, const QString &target)
{
    // QFile::copy does not overwrite an existing file, so without this the branch changed by the
    // pass before would stay in place.
    QFile::remove(target);
    QFile::copy(source, target);
}

void freshBranch()
{
    copyOver(g_masters + QStringLiteral("/P001.MDB"), g_data + QStringLiteral("/P001.MDB"));
    // This file is no part of the master, so it is removed by name; otherwise one pass would leave
    // it to the next.
    QFile::remove(g_data + QStringLiteral("/001SY24_25.MDB"));
}

void BM_RollOverOneBranchWithoutCompaction(benchmark::State &state)
{
    // the compaction's own time is measured below and taken off here
    for (auto _ : state) {
        state.PauseTiming();
        freshBranch();
        // The hook holds a reference to state, so it must be cleared before this function returns,
        // as is done at the end of the pass.
        varto::SetNewSchoolYearStepHook([&state](qint32, int step) {
            if (step == 9)
                state.PauseTiming();  // what is left: the commit and the compaction
        });
        state.ResumeTiming();
        varto::NewSchoolYearBranchRun();
        // The library expects a paused clock here and a running one at the end of the pass, so
        // this relies on step 9 having been reached once during the run.
        state.ResumeTiming();  // balances the pause of step 9
        varto::SetNewSchoolYearStepHook({});
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_RollOverOneBranchWithoutCompaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(bench::bestOfThree);

void BM_RollOverOneBranchWhole(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshBranch();
        state.ResumeTiming();
        varto::NewSchoolYearBranchRun();
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_RollOverOneBranchWhole)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    // Template 1 is to be copied and template 2 is not; the charges below refer to these two
    // numbers.
    db.execute(QStringLiteral("INSERT INTO TEMPLATE_DEBTS (TEMPL_DEBT_ID, COPY_TO) VALUES (1, 1)"));
    db.execute(QStringLiteral("INSERT INTO TEMPLATE_DEBTS (TEMPL_DEBT_ID, COPY_TO) VALUES (2, 0)"));
    for (int rank = 1; rank <= 12; ++rank)
        db.execute(QStringLiteral("INSERT INTO PublicSchoolClass (ClassRank) VALUES (?)"), {Variant(rank)});
    // Every seventh student carries the mark @. The class number s % 13 runs from 0 to 12, while
    // the class rows have ranks 1 to 12.
    for (int s = 1; s <= kEnrolments / 2; ++s)
        db.execute(
            QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, MARK1, PubSchoolClassID) VALUES (?, 'Μαθητής', ?, ?)"),
            {Variant(s), Variant(s % 7 == 0 ? QStringLiteral("@") : QStringLiteral(" ")), Variant(s % 13)});
    for (int e = 1; e <= kEnrolments; ++e) {
        // Enrolments go to students in pairs: 1 and 2 to student 1, 3 and 4 to student 2, up to
        // 10000 for student 5000.
        const int student = (e + 1) / 2;
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS) "
                                  "VALUES (?, ?, 'Πιάνο', ?, '+', 3)"),
                   {Variant(e), Variant(student), Variant(e % 2 ? QStringLiteral("Ε") : QStringLiteral("Υ"))});
        db.execute(QStringLiteral("INSERT INTO M_HMERES (ETHSIA_ID, AGM, Active) VALUES (?, ?, 1)"),
                   {Variant(e), Variant(student)});
        for (int c = 0; c < kChargesEach; ++c) {
            // the first charge of each enrolment is a pre-enrolment fee, paid by every other student
            const bool fee = c == 0;
            // Charges 1 to 7 are paid in full, while 8 and 9 have 10 of 40 paid and leave 60
            // owing. The fee, charge 0, is paid only when e divides by four, so enrolment 4 owes
            // 60 and enrolment 1 owes 100.
            db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, XREVSH, PISTVSH, HMER_XRE, TEMPLATE_ID) "
                                      "VALUES (?, ?, 40, ?, ?, ?)"),
                       {Variant(student), Variant(e), Variant(fee ? (e % 4 == 0 ? 40 : 0) : (c < 8 ? 40 : 10)),
                        Variant(QDate(2024, 9, 1).addMonths(c)), Variant(fee ? 1 : 2)});
            // last_insert_rowid() gives the charge just inserted on this connection, so no other
            // insert may come between the two statements.
            db.execute(QStringLiteral("INSERT INTO IntegrityCheck (R) VALUES (last_insert_rowid())"));
        }
    }
    // Every fifth group is cancelled, ten of the fifty, and all groups have the same members,
    // students 1 to 100.
    for (int g = 1; g <= 50; ++g) {
        db.execute(QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME, CANCELLATION) VALUES (?, 'Ομάδα', ?)"),
                   {Variant(g), Variant(g % 5 == 0)});
        for (int m = 1; m <= 100; ++m)
            db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, ?)"),
                       {Variant(g), Variant(m)});
    }
    for (int l = 1; l <= 1000; ++l)
        db.execute(QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES ('H1$x', ?, ?)"),
                   {Variant(l), Variant(l)});
    t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::useInstallation(tmp);
    g_masters = tmp.filePath(QStringLiteral("masters"));
    g_data = tmp.filePath(QStringLiteral("data"));
    QDir().mkpath(g_masters);
    QDir().mkpath(g_data);
    varto::ModelDatabaseBuild(QStringLiteral("COMMON"), g_data + QStringLiteral("/COMMON.MDB"));
    // The branch is built and filled only among the masters; it reaches the data folder through
    // freshBranch, under the file name set in the working state below.
    varto::ModelDatabaseBuild(QStringLiteral("P001"), g_masters + QStringLiteral("/P001.MDB"));
    fillBranch(g_masters + QStringLiteral("/P001.MDB"));
    // The clock stands one year after the SchoolYearStart set below, so the run finds the old year
    // finished.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 9, 1), QTime(9, 0)));
    varto::WorkingState &s = varto::State();
    s.setDataFolder(g_data);
    s.setBranchDBFileName(QStringLiteral("P001.MDB"));
    s.CurrentBranchID = 1;
    s.SchoolYearStart = platform::Variant(QDate(2024, 9, 1));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
