// Speed of the debts list by teacher (CR_O_OfeilesAnaKauhghth), detailed, about 200 pages: the
// charges read through stored text 150 from an encrypted branch database, laid out and written
// to PDF. The target is 5 s for the whole.
#include "bench_branch.h"

#include "accounting/debts_list.h"
#include "lib/db_access.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include "benchmarks/gui_benchmark_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace platform::report;
using platform::Variant;

// Times a whole report run, from the query to the finished PDF file. The benchmark function does
// its own setup before the loop: a temporary branch folder, the current school, the data and the
// choices for the list. Each pass then builds the query and the report, opens the branch, lays the
// records out and writes the file. The sizes here give 400 x 2 x 10 = 8,000 charges.
constexpr int kTeachers = 12, kStudents = 400, kCharges = 10;

// Teachers with a lesson each; every student in two lessons with ten monthly charges, some paid.
void fill(const QString &branch)
{
    platform::db::Database db = varto::OpenDB(branch, false, false);
    platform::db::Transaction t(db);
    // The teacher's lesson gets the same number as the teacher, so the value an enrolment stores
    // below fits either key.
    for (int k = 1; k <= kTeachers; ++k) {
        db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, 'Γιώργος', ?)"),
                   {Variant(k), Variant(QStringLiteral("Καθηγητής%1").arg(k)), Variant(QStringLiteral("ΚΑΘΗΓΗΤΗΣ%1").arg(k))});
        db.execute(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA) VALUES (?, ?, 'Πιάνο')"), {Variant(k), Variant(k)});
    }
    // Runs on across students, so enrolments are numbered 1 to 800 without repeats.
    int enrolment = 0;
    for (int s = 1; s <= kStudents; ++s) {
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) VALUES (?, ?, 'Μαρία', 'Νίκος', ?)"),
                   {Variant(s), Variant(QStringLiteral("Μαθήτρια%1").arg(s)), Variant(QStringLiteral("ΜΑΘΗΤΡΙΑ%1").arg(s))});
        for (int l = 0; l < 2; ++l) {
            ++enrolment;
            // The last value spreads the enrolments over teachers 1 to 12. Student 1 gets 1 % 12 +
            // 1 = 2 and 6 % 12 + 1 = 7; the step of 5 means a student's two lessons never share a
            // teacher.
            db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, KAUHGHTHS, ANEGGR) VALUES (?, ?, 'Πιάνο', 1, ?, '+')"),
                       {Variant(enrolment), Variant(s), Variant((s + l * 5) % kTeachers + 1)});
            // Due dates cycle through the 10th of September to December. Charges 0, 3, 6 and 9
            // have a discount of 10, and 1, 5 and 9 a payment of 20. Charge 9 has both and still
            // leaves 65 - 10 - 20 = 35 open, so none is fully paid.
            for (int c = 0; c < kCharges; ++c)
                db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, AITIA, HMER_XRE, XREVSH, DISCOUNT, PISTVSH) "
                                          "VALUES (?, ?, ?, ?, 65, ?, ?)"),
                           {Variant(s), Variant(enrolment), Variant(QStringLiteral("Δίδακτρα %1ης δόσης").arg(c + 1)),
                            Variant(QDate(2024, 9, 10).addMonths(c % 4)), Variant(c % 3 == 0 ? 10.0 : 0.0),
                            Variant(c % 4 == 1 ? 20.0 : 0.0)});
        }
    }
    t.commit();
}

void BM_DebtsListByTeacherToPdf(benchmark::State &state)
{
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    varto::State().CurrentSchoolID = 1;
    fill(varto::State().BranchDBPath);
    varto::DebtsListChoices c;
    // These limits take in all four due dates made by fill, so no charge falls outside the period.
    c.from = QDate(2024, 9, 1);
    c.to = QDate(2024, 12, 31);
    c.categories = {true, true, true};
    c.schoolOptionCaption = QStringLiteral("Όλες");
    c.byTeacher = true;
    const QString file = tmp.filePath(QStringLiteral("debts.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const varto::BoundSql sql = varto::DebtsListSql(c);
        Report &report = varto::DebtsListReport(c);
        platform::db::Database db = varto::OpenDB(varto::State().BranchDBPath, false, true);
        platform::db::Recordset rs = db.openRecordset(sql.sql, platform::db::RecordsetType::Snapshot, sql.params);
        // The source reads from the recordset, which is declared first and so outlives it.
        const RecordsetSource records(rs);
        auto doc = layoutReport(report, &records);
        if (!writePdf(*doc, file))
            state.SkipWithError("the PDF file could not be written");
        // Summed over the passes and divided by their number below, so the counter stays the size
        // of one report.
        pages += doc->pageCount();
    }
    state.counters["pages"] = double(pages) / double(state.iterations());
}

BENCHMARK(BM_DebtsListByTeacherToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
