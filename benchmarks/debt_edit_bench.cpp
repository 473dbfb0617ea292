// OK of the debt editor over one enrolment's 12 instalments, every one changed: the 12 charges and
// the enrolment's open-debt mark written in one transaction, then the user action after the
// commit; in a branch of 2,000 enrolments with 12 charges each. Each iteration edits another
// enrolment (the edits made outside the timing); the target is 20 ms.
#include "bench_branch.h"
#include "bench_common.h"
#include "bench_data.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"

#include "platform/db/data_source.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times saving an edited set of instalments and sets it beside the smallest write of the same
// kind. main fills the branch database and prepares the user actions database before the runs
// start. The edit benchmark loads one enrolment's charges into a data source, changes them through
// an edit session with the clock stopped, then times the save and the log entry. The floor
// benchmark times opening the branch, a one-row commit and one log entry.
constexpr int kEnrolments = 2000;
constexpr int kInstalments = 12;

// The enrolment numbers are given explicitly as 1 to 2000, because the charges link to them and
// the edit benchmark picks enrolments by number. All 26,000 inserts share one transaction, which
// avoids a commit for each row.
void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    for (int e = 1; e <= kEnrolments; ++e) {
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID, MAUHMA, INSTANCE, SCHOOL_ID) "
                                  "VALUES (?, ?, 1, 'Πιάνο', ?, 1)"),
                   {Variant(e), Variant(e), Variant(e)});
        for (int c = 0; c < kInstalments; ++c)
            db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, "
                                      "HMER_XRE, ORDIN_FEE, DEBTORDER, USER, SCHOOL_ID) VALUES (?, ?, 'Πιάνο', ?, 40, "
                                      "0, 0, ?, 1, ?, 'op', 1)"),
                       {Variant(e), Variant(e), Variant(QStringLiteral("Δόση %1").arg(c + 1)),
                        Variant(QDate(2025, 9, 20).addMonths(c)), Variant(c + 1)});
    }
    t.commit();
}

void BM_DebtEditOkOverTwelveChangedInstalments(benchmark::State &state)
{
    // Static, so a repeated run goes on to further enrolments instead of editing again those whose
    // charges already hold the new amount.
    static int enrolment = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Keeps the number between 1 and 2000: the first pass edits enrolment 2, the 1999th edits
        // 2000 and the 2000th wraps to 1.
        const int e = ++enrolment % kEnrolments + 1;
        // Held by pointer so that it can be freed further down while the clock is stopped.
        auto rows = std::make_unique<platform::db::DataSource>();
        rows->setDatabaseName(varto::State().BranchDBPath);
        rows->setOpener(&varto::OpenDB);
        const varto::BoundSql q = varto::GetSQL(14, {platform::Variant(e), platform::Variant(e)});
        rows->setRecordSource(q.sql);
        rows->setParameters(q.params);
        rows->refresh();
        varto::DebtEditSession session(*rows, false);
        // The session starts on the stored values, before the loop below changes them.
        session.start();
        // The fill stored 40 as the charge, so 45 is a real change in each of the 12 rows.
        for (int r = 0; r < rows->rowCount(); ++r)
            rows->setValue(r, QStringLiteral("XREVSH"), platform::Variant(platform::Money::fromUnits(45)));
        state.ResumeTiming();
        // A save with any other result marks the run as failed, so a time for unsaved work is not
        // reported.
        if (session.save(3000) != varto::DebtEditSession::SaveResult::Saved)
            state.SkipWithError("the changes were not saved");
        varto::UserActionLog(QStringLiteral("Debts changed"),
                             QStringLiteral("SELECT * FROM M_DEBTS WHERE ETHSIA_ID = %1").arg(e), false);
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInstalments);
}
BENCHMARK(BM_DebtEditOkOverTwelveChangedInstalments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Apply(bench::bestOfThree);

// The floor on this disk: one short write transaction of one row and one user action, the two
// commits every OK makes whatever it writes.
void BM_FloorOneRowCommitAndOneAction(benchmark::State &state)
{
    for (auto _ : state) {
        platform::db::Database db = varto::OpenDB(varto::State().BranchDBPath, false, false);
        platform::db::Transaction t(db);
        // Writes the row with the value it already has, so every iteration does the same work and
        // leaves the data as it was.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET INDEBT = INDEBT WHERE ETHSIA_ID = 1"));
        t.commit();
        varto::UserActionLog(QStringLiteral("Bench"), QString::fromLatin1(varto::kNoQuery), false, QString(),
                             QStringLiteral("ETHSIA_ID=1"));
    }
}
BENCHMARK(BM_FloorOneRowCommitAndOneAction)->Unit(benchmark::kMillisecond)->Iterations(50)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    // The benchmarks open the branch through BranchDBPath, so this path must name the same file.
    fillBranch(data + QStringLiteral("/P001.MDB"));
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.CurrentUserID = 1;
    s.CurrentUserName = QStringLiteral("Γραμματεία");
    varto::UserActionsDBEnsure();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
