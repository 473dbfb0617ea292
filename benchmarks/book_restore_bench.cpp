// The register numbers put back from an archived main book of 5,000 lines in a school year of
// 20,000 enrolments (each with a history row): the semester's numbers of the year cleared and the
// book's pairs written into the enrolments and their history rows, in one transaction of the
// encrypted branch database. The target is 1 s.
#include "bench_branch.h"
#include "bench_common.h"
#include "books/book_archive.h"
#include "books/book_restore.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEnrolments = 20000;
constexpr int kLines = 5000;
// Stands both in the REGIST row and as the name of the book's table. Its slashes, hyphens and
// colons are why the statements put it in brackets.
const QString kTable = QStringLiteral("001A-2025/02/20-10:00:00");

using platform::Variant;

// Each enrolment and its history row share INSTANCE e * 10 and start with the numbers 9 and 9, so
// there are old numbers to clear on all 20,000.
void fillBranch(const QString &path)
{
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    for (int e = 1; e <= kEnrolments; ++e) {
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, INSTANCE, LESSON_ID, MAUHMA, SXOL_ETOS, SCHOOL_ID, ARIU_MAUHT, AA) "
                                  "VALUES (?, ?, ?, 1, 'Μάθημα', '2024-2025', 1, 9, 9)"),
                   {Variant(e), Variant(e), Variant(e * 10)});
        db.execute(QStringLiteral("INSERT INTO M_IST (ETHSIA_ID, INSTANCE, LINE_TYPE, ARIU_MAUHT, AA) VALUES (?, ?, 210, 9, 9)"),
                   {Variant(e), Variant(e * 10)});
    }
    t.commit();
}

void fillBooks(const QString &path)
{
    // The registry database has to exist before it is opened and filled.
    varto::BookRegistryDatabaseEnsure();
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO REGIST (TableName, Title, SchoolYear, BranchID, SchoolID, ShortOrder, Semester, \"To\", IsChild) "
                              "VALUES (?, 'Μαθητολόγιο', '2024-2025', 1, 1, 1, 'A', '2025-02-15', 0)"),
               {kTable});
    db.execute(QStringLiteral("CREATE TABLE [%1] (INSTANCE_ID DOUBLE, AGM DOUBLE, AA INTEGER, AM INTEGER, NAME TEXT(100))").arg(kTable));
    for (int l = 1; l <= kLines; ++l)
        db.execute(QStringLiteral("INSERT INTO [%1] VALUES (?, ?, ?, ?, 'Όνομα')").arg(kTable),
                   {Variant(l * 40), Variant(l), Variant((l - 1) % 25 + 1), Variant(l)});
    t.commit();
}

void BM_BookNumbersRestore5000Of20000(benchmark::State &state)
{
    for (auto _ : state) {
        const varto::BookRestoreResult r = varto::BookNumbersRestore(kTable);
        // A run that restored fewer lines would look faster than it is, so any count but 5,000
        // marks the benchmark as failed.
        if (r.status != varto::BookRestoreStatus::Restored || r.lines != kLines)
            state.SkipWithError("not restored");
    }
    // The rate is in book lines, although the clearing goes over the whole year's enrolments.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BookNumbersRestore5000Of20000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The data folder comes first because both fills take their database paths from the working
    // state it sets. The temporary folder lives until main ends, so the files stay there for all
    // repetitions.
    bench::dataFolderCreateAndUse(tmp, QDate(2024, 9, 1));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
    varto::WorkingState &s = varto::State();
    fillBranch(s.BranchDBPath);
    fillBooks(s.RegistryBookDBPath);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
