// The printed student list of 5,000 lines (2,500 students with two lessons each, sorted by
// teacher so that the lines fall in 40 groups) laid out and written to PDF, with a running number
// on every line.
#include "bench_common.h"
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lists/list_output.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/render.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Two enrolments for each student make the 5,000 lines.
constexpr int kStudents = 2500;

void fillBranch(const QString &path, const QString &user)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    // Runs on across students: student 1 gets enrolments 1 and 2, student 2 gets 3 and 4. The same
    // number goes into M_ETHSIA and LISTLINKS and ties the two rows together.
    int enrolment = 0;
    for (int s = 1; s <= kStudents; ++s) {
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) VALUES (?, ?, 'Άννα', 'Πέτρος', ?)"),
                   {Variant(s), Variant(QStringLiteral("Μαθητής %1").arg(s)), Variant(QStringLiteral("ΜΑΘΗΤΗΣ %1").arg(s))});
        for (int e = 0; e < 2; ++e) {
            ++enrolment;
            db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, TAJH) VALUES (?, ?, ?, 'A')"),
                       {Variant(enrolment), Variant(s), Variant(e ? QStringLiteral("Θεωρία") : QStringLiteral("Πιάνο"))});
            // The remainder gives 40 names, 00 to 39, padded to two digits so that their text
            // order is their number order. With 2,500 students a name gets 62 or 63 of them, that
            // is 124 or 126 lines.
            const QString teacher = QStringLiteral("Καθηγητής %1").arg(s % 40, 2, 10, QLatin1Char('0'));
            // The teacher's name is stored as SORTTEXT too, the first sort key of the print, which
            // brings the lines of a teacher together. DEBT runs from 0 to 240 in steps of 40: s =
            // 8 leaves remainder 1 and gives 40.
            db.execute(QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID, Sign, TEACHER, SORTTEXT, DEBT) "
                                      "VALUES (?, ?, ?, '101', ?, ?, ?)"),
                       {Variant(user), Variant(s), Variant(enrolment), Variant(teacher), Variant(teacher), Variant(s % 7 * 40)});
        }
    }
    t.commit();
}

void BM_StudentList5000LinesToPdf(benchmark::State &state, const QString &pdf)
{
    varto::ListCriteria c;
    c.output = varto::kOutList;
    c.sortOrdering = QStringLiteral("ORDER BY LISTLINKS.SORTTEXT, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA");
    int pages = 0;
    for (auto _ : state) {
        // Opened and closed inside the loop, so the cost of the connection is part of the measured
        // time.
        platform::db::Database db = varto::OpenDB(varto::State().BranchDBPath, false, false);
        {
            // The inner block ends the list, the recordset and the laid-out document before db is
            // closed below it.
            varto::StudentListPrint list(db, c);
            platform::db::Recordset rs =
                db.openRecordset(list.sql().sql, platform::db::RecordsetType::Snapshot, list.sql().params);
            // This source reads from rs, so rs stays open until the layout is made and the PDF
            // written.
            const platform::report::RecordsetSource records(rs);
            const auto doc = platform::report::layoutReport(list.report(), &records);
            platform::report::writePdf(*doc, pdf);
            pages = doc->pageCount();
            rs.close();
        }
        db.close();
    }
    state.counters["pages"] = pages;
    // Counts lines, not students, so the reported rate is printed lines per second.
    state.SetItemsProcessed(state.iterations() * kStudents * 2);
}

}  // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which chooses the platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    // Set before fillBranch, which receives it and stores it as USER_CODE in every LISTLINKS row.
    s.CurrentUserCode = QStringLiteral("H1$bench");
    fillBranch(data + QStringLiteral("/P001.MDB"), s.CurrentUserCode);
    const QString pdf = tmp.filePath(QStringLiteral("list.pdf"));
    // Registered here because the PDF path is known only at run time. The lambda keeps its own
    // copy of the path and passes it on with the state.
    benchmark::RegisterBenchmark("BM_StudentList5000LinesToPdf",
                                 [pdf](benchmark::State &st) { BM_StudentList5000LinesToPdf(st, pdf); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Apply(bench::bestOfThree);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
