// The save of one payment over a student's 12 instalments (one numbered document, 12 cash lines,
// 12 charges paid, the user action after the commit), in a branch of 2,000 students with 12
// charges each. Each iteration pays a student not paid before; the target is 20 ms.
#include "bench_common.h"
#include "bench_branch.h"
#include "bench_data.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "payments/money_write.h"
#include "payments/payment_save.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStudents = 2000;
constexpr int kInstalments = 12;

void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    for (int s = 1; s <= kStudents; ++s)
        for (int c = 0; c < kInstalments; ++c)
            db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, HMER_XRE, "
                                      "ACCOUNT_NO, SCHOOL_ID) VALUES (?, 'Πιάνο', ?, 40, 10, 0, ?, '73.00', 1)"),
                       {Variant(s), Variant(QStringLiteral("Δόση %1").arg(c + 1)), Variant(QDate(2025, 9, 1).addMonths(c))});
    t.commit();
}

// The payment of every instalment of the student, as the dialog hands it over.
varto::PaymentSave paymentOf(int student)
{
    varto::PaymentSave p;
    p.rows = varto::ChargeRowsLoad(varto::State().BranchDBPath, {}, student, 1);
    QString box = QStringLiteral("%1").arg(kInstalments * 36);
    varto::AmountDistribute(p.rows, box);
    p.typeId = 1;
    p.typeHasCounter = true;
    p.date = QDate(2025, 10, 1);
    p.paymentSource = platform::Variant(1);
    p.paymentSourceText = QStringLiteral("Μετρητά");
    p.nameLabel = QStringLiteral("Παπαδόπουλος Γιώργος");
    p.agmLabel = QString::number(student);
    return p;
}

void BM_PaymentSaveOverTwelveInstalments(benchmark::State &state)
{
    static int student = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const varto::PaymentSave p = paymentOf(++student % kStudents + 1);
        state.ResumeTiming();
        if (varto::SaveDebt(p) == 0)
            state.SkipWithError("the payment was not saved");
    }
    state.SetItemsProcessed(state.iterations() * kInstalments);
}
BENCHMARK(BM_PaymentSaveOverTwelveInstalments)->Unit(benchmark::kMillisecond)->Iterations(50)->Apply(bench::bestOfThree);

// The floors on this disk: a money write of one changed row (open, lock, commit), and one user
// action (the diagnostic line every save records after its commit).
void BM_FloorMoneyWriteOfOneRow(benchmark::State &state)
{
    for (auto _ : state) {
        varto::MoneyWrite w;
        w.run([](varto::MoneyWrite &mw) { mw.execute(QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = AGM")); });
    }
}
BENCHMARK(BM_FloorMoneyWriteOfOneRow)->Unit(benchmark::kMillisecond)->Iterations(50)->Apply(bench::bestOfThree);

void BM_FloorOneUserAction(benchmark::State &state)
{
    for (auto _ : state)
        varto::UserActionLog(QStringLiteral("Bench"), QString::fromLatin1(varto::kNoQuery), false, QString(),
                             QStringLiteral("O_APOD_ID=1"));
}
BENCHMARK(BM_FloorOneUserAction)->Unit(benchmark::kMillisecond)->Iterations(50)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    fillBranch(data + QStringLiteral("/P001.MDB"));
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.CurrentUserID = 1;
    s.CurrentUserName = QStringLiteral("Ταμίας");
    varto::UserActionsDBEnsure();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
