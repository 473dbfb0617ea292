// Speed of the printed absences log grouped by teacher, about 200 pages: the absences of a month
// read through stored text 119 from an encrypted branch database, laid out and written to PDF.
// The target is 5 s for the whole.
#include "bench_branch.h"

#include "lib/db_access.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "teachers/absences_log.h"

#include "benchmarks/gui_benchmark_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace platform::report;
using platform::Variant;

// 6,000 absences over 600 students and 15 teachers make 10 for each student and 400 for each
// teacher's group.
constexpr int kTeachers = 15, kStudents = 600, kAbsences = 6000;

void fill(const QString &branch)
{
    platform::db::Database db = varto::OpenDB(branch, false, false);
    // One transaction around the inserts spares a separate commit for each row, which would make
    // the preparation far slower.
    platform::db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, SCHOOL_ID) VALUES (1, 'Πιάνο', 1), (2, 'Βιολί', 1)"));
    for (int k = 1; k <= kTeachers; ++k)
        db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, 'Γιώργος', ?)"),
                   {Variant(k), Variant(QStringLiteral("Καθηγητής%1").arg(k)), Variant(QStringLiteral("ΚΑΘΗΓΗΤΗΣ%1").arg(k))});
    for (int s = 1; s <= kStudents; ++s)
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, 'Μαρία', ?)"),
                   {Variant(s), Variant(QStringLiteral("Μαθήτρια%1").arg(s)), Variant(QStringLiteral("ΜΑΘΗΤΡΙΑ%1").arg(s))});
    for (int a = 0; a < kAbsences; ++a) {
        // 600 is a multiple of both 15 and 2, so a student keeps the same teacher and lesson in
        // all ten absences: student 1 has teacher 1 and lesson 1 at a = 0, 600, 1200 and so on.
        // The dates run through the 31 days of March, which is the period the benchmark asks for,
        // and every third absence carries a comment.
        const int student = a % kStudents + 1, teacher = a % kTeachers + 1;
        db.execute(QStringLiteral("INSERT INTO ABSENCES (AGM, LESSON_ID, TEACHER_ID, DateTime, STUDENT, TEACHER, COMMENTS) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(student), Variant(a % 2 + 1), Variant(teacher), Variant(QDate(2024, 3, 1).addDays(a % 31)),
                    Variant(QStringLiteral("Μαθήτρια%1 Μαρία").arg(student)),
                    Variant(QStringLiteral("Καθηγητής%1 Γ. Γιώργος").arg(teacher)),
                    Variant(a % 3 == 0 ? QStringLiteral("Ασθένεια, ενημέρωσε η μητέρα") : QString())});
    }
    t.commit();
}

void BM_AbsencesLogByTeacherToPdf(benchmark::State &state)
{
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    // The folder set-up chooses the branch but no school; the lessons filled in below belong to
    // school 1.
    varto::State().CurrentSchoolID = 1;
    fill(varto::State().BranchDBPath);
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    const QString file = tmp.filePath(QStringLiteral("absences.pdf"));
    int pages = 0;
    // The statement, the opening of the database, the layout and the PDF are all inside the timed
    // loop. The folder and its rows are made before it and do not count.
    for (auto _ : state) {
        const varto::BoundSql sql = varto::AbsencesLogSql(from, to, varto::AbsencesSortList(varto::AbsencesOrder::Teacher));
        auto report = varto::AbsencesLogReport(from, to, varto::AbsencesOrder::Teacher);
        platform::db::Database db = varto::OpenDB(varto::State().BranchDBPath, false, true);
        platform::db::Recordset rs = db.openRecordset(sql.sql, platform::db::RecordsetType::Snapshot, sql.params);
        // The source reads from the recordset and the recordset from the database, so they are
        // declared in this order and destroyed in the reverse one at the end of each pass.
        const RecordsetSource records(rs);
        auto doc = layoutReport(*report, &records);
        if (!writePdf(*doc, file))
            state.SkipWithError("the PDF file could not be written");
        pages += doc->pageCount();
    }
    // Pages are summed over the passes and divided by their number, so the counter shows the size
    // of one log.
    state.counters["pages"] = double(pages) / double(state.iterations());
}

BENCHMARK(BM_AbsencesLogByTeacherToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
