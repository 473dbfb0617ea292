// Charges from a debt scenario: 1,000 enrolments of a ten-line scenario inside one caller's
// transaction (10,000 charges with their marks and identification codes), and one enrolment's
// ten charges in a transaction of their own.
#include "bench_common.h"
#include "bench_branch.h"
#include "bench_data.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/model_databases.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the creation of charges from a stored scenario, in bulk and for a single enrolment. main
// prepares the scenario, the enrolments and the settings, and fixes the clock, before either
// benchmark runs. The bulk benchmark passes its open database to each call, so all the charges are
// committed together. The other passes none and leaves the transaction to the call.
constexpr int kEnrolments = 1000;
constexpr int kLines = 10;
QString g_branch;

// Empties both tables in one transaction, so no run starts with charges removed but their
// IntegrityCheck rows still there.
void clearCharges()
{
    auto db = platform::db::Database::open(g_branch);
    platform::db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM M_DEBTS"));
    db.execute(QStringLiteral("DELETE FROM IntegrityCheck"));
    t.commit();
}

void BM_ThousandEnrolmentsInOneTransaction(benchmark::State &state)
{
    for (auto _ : state) {
        // Every pass creates charges for the same 1,000 enrolments, so the earlier ones are
        // removed first, outside the timing.
        state.PauseTiming();
        clearCharges();
        state.ResumeTiming();
        // the save keeps its databases open for its whole length, as one write does
        auto common = platform::db::Database::open(varto::State().CommonDBPath);
        auto db = platform::db::Database::open(g_branch);
        platform::db::Transaction t(db);
        for (int e = 1; e <= kEnrolments; ++e)
            varto::DebtsFromTemplateCreate(e, e, 1, 1, &db);
        // Nothing from the thousand calls is kept until this commit, and its cost is part of the
        // measured time.
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments * kLines);
}
BENCHMARK(BM_ThousandEnrolmentsInOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(bench::bestOfThree);

void BM_OneEnrolmentInItsOwnTransaction(benchmark::State &state)
{
    // Cleared once, before timing starts. The table then grows by ten charges an iteration, and
    // after 1,000 iterations the enrolments come round again.
    clearCharges();
    int e = 0;
    for (auto _ : state)
        varto::DebtsFromTemplateCreate(++e % kEnrolments + 1, 1, 1, 1);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_OneEnrolmentInItsOwnTransaction)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void fillBranch()
{
    using platform::Variant;
    auto db = platform::db::Database::open(g_branch);
    platform::db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES (1, 'Πιάνο', 'Ε', 1)"));
    for (int l = 1; l <= kLines; ++l)
        db.execute(QStringLiteral("INSERT INTO TEMPLATE_DEBTS (SCENAR, AMMOUNT, DEBTORDER, dDate, Comments, ORDIN_FEE, "
                                  "ACCOUNT_NO) VALUES (1, ?, ?, ?, 'Δόση', 1, ?)"),
                   {Variant(l == 1 ? 50.0 : 120.0), Variant(l),
                    Variant(QStringLiteral("15/%1").arg((l + 8) % 12 + 1, 2, 10, QLatin1Char('0'))),
                    Variant(l == 1 ? QStringLiteral("73.01") : QStringLiteral("73.00"))});
    for (int e = 1; e <= kEnrolments; ++e)
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID, MAUHMA) VALUES (?, ?, 1, 'Πιάνο')"),
                   {Variant(e), Variant(e)});
    db.execute(QStringLiteral("INSERT INTO MoneyOrderActions (PeriodEndDate) VALUES ('2024-10-31')"));
    t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    g_branch = data + QStringLiteral("/P001.MDB");
    // Fixes today inside the school year set below and before the period end stored by fillBranch,
    // so the result does not depend on the day of the run. It must stay in scope until the
    // benchmarks finish.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 10, 5), QTime(9, 0)));
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.SchoolYearStart = platform::Variant(QDate(2024, 9, 1));
    fillBranch();
    {
        auto common = platform::db::Database::open(data + QStringLiteral("/COMMON.MDB"));
        // The same account code as the scenario's first line, so one charge in ten carries the
        // code named by this setting.
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '73.01' WHERE LINE_NAME = 'BooKingCode'"));
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
