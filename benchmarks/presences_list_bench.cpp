// The presences list of all students over a school year: 20,000 entries (400 students, 50 each)
// read into the window's data source, and the same list laid out as its report and written to PDF.
#include "bench_common.h"
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "reports/CR_S_PRESENTS.h"
#include "students/presences_list.h"

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/render.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 400 students with 50 entries each give the 20,000 rows; the benchmark names registered in main
// carry that figure as plain text, so a change here has to be made there too.
constexpr int kStudents = 400, kEach = 50;
// Both ends belong to the year: kTo is kFrom plus 364 days, so day offsets 0 to 364 stay inside
// the range asked for.
const QDate kFrom(2024, 9, 1), kTo(2025, 8, 31);

void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    // One transaction holds all 20,400 inserts, so the setup pays for a single commit instead of
    // one per row.
    platform::db::Transaction t(db);
    for (int s = 1; s <= kStudents; ++s) {
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, THLEFVNA, EPVNYMO_INDEX) "
                                  "VALUES (?, ?, 'Άννα', 'Πέτρος', '2101234567', ?)"),
                   {Variant(s), Variant(QStringLiteral("Μαθητής %1").arg(s)), Variant(QStringLiteral("ΜΑΘΗΤΗΣ %1").arg(s))});
        for (int e = 0; e < kEach; ++e) {
            // The remainder by 365 keeps each date within kFrom to kTo, so the date range drops no
            // entry. Student 400, entry 49: 2800 + 294 = 3094, remainder 174, which is 22 February
            // 2025. One student's entries lie 6 days apart over 294 days, so no day repeats for
            // him.
            const QDate day = kFrom.addDays((s * 7 + e * 6) % 365);
            // The time is stored as a date-time on 30 December 1899, the zero day of Access dates;
            // the hours run from 9:15 to 18:15.
            db.execute(QStringLiteral("INSERT INTO DCardDetect (PersonAGM, Accepted, InputDate, InputTime) VALUES (?, 1, ?, ?)"),
                       {Variant(s), Variant(day), Variant(QDateTime(QDate(1899, 12, 30), QTime(9 + e % 10, 15)))});
        }
    }
    t.commit();
}

void BM_PresencesListFill(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // A new source in every pass makes each one pay for the statement, the opening and the
        // reading of the rows.
        platform::db::DataSource source;
        source.setDatabaseName(varto::State().BranchDBPath);
        source.setRecordsetType(platform::db::RecordsetType::Snapshot);
        const varto::BoundSql q = varto::PresencesListSql(kFrom, kTo, true, QStringLiteral("-1"), true);
        source.setRecordSource(q.sql);
        source.setParameters(q.params);
        source.refresh();
        source.fetchAll();
        rows = source.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_PresencesReportToPdf(benchmark::State &state, const QString &pdf)
{
    int pages = 0;
    for (auto _ : state) {
        platform::db::Database db = varto::OpenDB(varto::State().BranchDBPath, false, true);
        {
            // This inner block ends the report, the recordset and the document before the database
            // is closed.
            const auto report = varto::CR_S_PRESENTSCreate();
            report->object(QString::fromLatin1(varto::kPresentsSelection))
                ->setText(varto::PresencesSelectionText(kFrom, kTo, true, QStringLiteral("-1"), true));
            const varto::BoundSql q = varto::PresencesListSql(kFrom, kTo, true, QStringLiteral("-1"), true);
            platform::db::Recordset rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params);
            // The source reads through rs, so rs stays open until the pages are laid out and
            // written.
            const platform::report::RecordsetSource records(rs);
            const auto doc = platform::report::layoutReport(*report, &records);
            platform::report::writePdf(*doc, pdf);
            pages = doc->pageCount();
            rs.close();
        }
        db.close();
    }
    state.counters["pages"] = pages;
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    varto::State().CurrentSchoolID = 1;
    // The rows go into P001.MDB while the benchmarks open BranchDBPath, so both must name the same
    // file.
    fillBranch(data + QStringLiteral("/P001.MDB"));
    const QString pdf = tmp.filePath(QStringLiteral("presents.pdf"));
    // Registered here and not by macro because the PDF path is known only at run time; this must
    // come before RunSpecifiedBenchmarks.
    benchmark::RegisterBenchmark("BM_PresencesListFill20000", BM_PresencesListFill)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Apply(bench::bestOfThree);
    benchmark::RegisterBenchmark("BM_PresencesReport20000ToPdf",
                                 [pdf](benchmark::State &st) { BM_PresencesReportToPdf(st, pdf); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Apply(bench::bestOfThree);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
