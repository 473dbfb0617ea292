// The cash book on a school of 100,000 documents (income and expense, some on credit, some
// waiting for myDATA, two lines each): the window opened to a filled first screen positioned on
// the last document with its lines, markers and totals; and a move to another document.
#include "accounting/accounting.h"
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills a temporary branch database with cash documents and times the cash book window over it.
// Before any window exists, main points the shared working state at that folder, sets the school
// and user, and commits the documents and their lines together. One benchmark builds, shows and
// deletes a window per iteration. The other keeps a single window and only moves the selection in
// its document grid.
constexpr int kDocuments = 100000;

void BM_OpenCashBook(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state) {
        auto *f = new varto::frmO_Tameio;
        f->resize(1100, 750);
        f->show();
        QApplication::processEvents();  // the first screen drawn
        benchmark::DoNotOptimize(f->Label1[2]->text());
        lines = f->Data1[1]->rowCount();
        // Deleting the window stays out of the timing, and the next iteration starts without it.
        state.PauseTiming();
        delete f;
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_OpenCashBook)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void BM_MoveToAnotherDocument(benchmark::State &state)
{
    auto *f = new varto::frmO_Tameio;
    f->resize(1100, 750);
    f->show();
    int i = 0;
    // The selection alternates between the second and third rows from the end, so each step lands
    // on a row not already selected: with 100 rows loaded, 98, then 97, then 98 again.
    for (auto _ : state)
        f->DBGrid1[0]->selectRow(f->Data1[0]->rowCount() - 2 - (i++ % 2));
    delete f;
}
BENCHMARK(BM_MoveToAnotherDocument)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.CurrentUserCode = QStringLiteral("*NOCODE*");
    s.CurrentUserID = 1;
    {
        auto db = varto::OpenDB(s.BranchDBPath, false, false);
        platform::db::Transaction t(db);
        // Integer division puts 30 documents on a day, so x = 100000 falls 3333 days after the
        // first date. Every 17th is on credit, every 9th an expense, and only x = 77777 is left
        // without a mark number.
        db.execute(QStringLiteral(
            "INSERT INTO O_APOD (AR_APOD, DATE, TIME, NAME, AGM, AMMOUNT, SCHOOL_ID, ONCREDIT, EXPENSE, SCRIPT, "
            "MDToBeSent, myDataMarkNumber, USER_NAME, Comments) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
            "SELECT 'Β' || x, date('2015-01-01', '+' || (x / 30) || ' days'), '1899-12-30 10:30:00', "
            "'Σπουδαστής ' || x, x % 5000, 10 + (x % 70), 1, x % 17 = 0, x % 9 = 0, x % 23 = 0, 1, "
            "CASE WHEN x = 77777 THEN NULL ELSE '4000' || x END, 'Δοκιμαστής', 'σχόλιο' FROM c"));
        db.execute(QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, AMMOUNT, COMMENT, AITIA) "
                                  "SELECT ID, AMMOUNT / 2, 'σχ', 'Δίδακτρα' FROM O_APOD UNION ALL "
                                  "SELECT ID, AMMOUNT / 2, 'σχ', 'Εγγραφή' FROM O_APOD"));
        t.commit();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return kDocuments > 0 ? 0 : 1;
}
