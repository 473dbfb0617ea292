// The student register book's list of lines to print over a school of 10,000 numbered enrolments
// (each student with an address and three charges, every line stored when it was printed): every
// line composed again and compared with its stored one, on the encrypted branch database. The
// target is 1 s.
#include "bench_branch.h"
#include "bench_common.h"
#include "books/tax_book.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEnrolments = 10000;

using platform::Variant;

void fillBranch(const QString &path)
{
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    for (int e = 1; e <= kEnrolments; ++e) {
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, ODOS, TK, POLH) "
                                  "VALUES (?, ?, 'Ελένη', 'Γεώργιος', 'Ερμού 12', '10563', 'Αθήνα')"),
                   {Variant(e), QStringLiteral("Επώνυμο %1").arg(e)});
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, INSTANCE, LESSON_ID, MAUHMA, HMEG, SXOL_ETOS, SCHOOL_ID) "
                                  "VALUES (?, ?, ?, 1, 'Πιάνο', '2024-10-15', '2024-2025', 1)"),
                   {Variant(e), Variant(e), Variant(e * 10)});
        for (int m = 0; m < 3; ++m)
            db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, AITIA, XREVSH, PISTVSH, HMER_XRE, HMER_PLHR, AR_APOD) "
                                      "VALUES (?, ?, 'Δίδακτρα', 45, 45, ?, ?, ?)"),
                       {Variant(e), Variant(e), QDate(2024, 10 + m, 1), QDate(2024, 10 + m, 5), QString::number(e * 3 + m)});
    }
    t.commit();
}

void BM_TaxBookLinesToPrint10000(benchmark::State &state)
{
    for (auto _ : state) {
        const varto::RegisterListResult r = varto::RegisterLinesList({false, false, false});
        if (r.status != varto::RegisterListStatus::Listed || !r.lines.isEmpty())
            state.SkipWithError("unexpected lines");
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_TaxBookLinesToPrint10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::dataFolderCreateAndUse(tmp, QDate(2024, 9, 1));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
    varto::SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(QStringLiteral("01/09/2024")));
    fillBranch(varto::State().BranchDBPath);
    // numbered and stored once, as a first printing run does
    if (varto::RegisterLinesList({false, false, true}).lines.size() != kEnrolments)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
