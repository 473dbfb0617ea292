// The lines of a main registry book of 5,000 enrolments on a new data folder: the candidates read,
// each one's class, teacher, placement and repeat exams looked up, and the lines written into a
// work table of the encrypted work database. A semester-B book also asks each enrolment for its
// promotion. The target is 2 s for a main book. Each iteration drops its work table afterwards.
// The printing of that book: its 5,000 lines numbered, laid out once with each line's page
// stored, and archived with the semester's register numbers in one transaction (target 3 s).
#include "bench_branch.h"
#include "bench_common.h"
#include "books/book_archive.h"
#include "books/book_lines.h"
#include "books/book_print.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEnrolments = 5000;

using platform::Variant;

// Fills the branch with 20 lessons, each with a teacher of the same number, and with 5,000
// enrolments of 2,500 students.
void fillBranch(const QString &path)
{
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO LEVELS (CLASSCODE, GREEK, STATUS, CLASSORDER) VALUES ('Α1', 'Α'' τάξη', 0, 1), "
                              "('Β1', 'Β'' τάξη', 0, 2), ('ΑΝ', 'Ανώτερη', 1, 9)"));
    for (int l = 1; l <= 20; ++l) {
        db.execute(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, SCHOOL_ID, BOOK_ORDER, SXOLH, TMHMA) VALUES (?, ?, 1, ?, "
                                  "'Σχολή', 'Τμήμα')"),
                   {Variant(l), Variant(QStringLiteral("Μάθημα %1").arg(l)), Variant(l)});
        db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA) VALUES (?, 'Καθηγητής', ?)"),
                   {Variant(l), Variant(QStringLiteral("Όνομα %1").arg(l))});
        // The yearly row ties teacher l to lesson l; the numbers divisible by 3, six of the 20,
        // get EPIBLEPVN 1.
        db.execute(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, SCHOOL, EPIBLEPVN) VALUES (?, ?, ?, 1, ?)"),
                   {Variant(l), Variant(l), Variant(QStringLiteral("Μάθημα %1").arg(l)), Variant(l % 3 == 0 ? 1 : 0)});
    }
    for (int e = 1; e <= kEnrolments; ++e) {
        // Two enrolments in a row share a student: 1 and 2 give student 1, 4999 and 5000 give
        // student 2500. The student's own row is written at the odd one, before the first
        // enrolment that refers to it.
        const int student = (e + 1) / 2;
        if (e % 2)
            db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, BIRTHDATE, ODOS, TK, POLH) "
                                      "VALUES (?, ?, 'Μαρία', 'Γιώργος', '2010-04-02', 'Ερμού  10', '10563', 'Αθήνα')"),
                       {Variant(student), Variant(QStringLiteral("Παπαδοπούλου %1").arg(student))});
        // Lesson and teacher get the same number, so the enrolment agrees with the yearly rows
        // above. The dates run from 1 September 2024 over 150 days to 28 January 2025, inside the
        // period that input() asks for. Every tenth enrolment is in class ΑΝ and every seventh is
        // a transfer.
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, INSTANCE, LESSON_ID, MAUHMA, TAJH, HMEG, SCHOOL_ID, "
                                  "ANEGGR, TYPOS_EGGR, METEGGRAFH, KAUHGHTHS, LASTISTID) VALUES (?, ?, ?, ?, 'Μάθημα', ?, ?, 1, "
                                  "'+', ?, 'Ωδείο', ?, 0)"),
                   {Variant(e), Variant(student), Variant(e), Variant(e % 20 + 1),
                    Variant(e % 10 == 0 ? QStringLiteral("ΑΝ") : QStringLiteral("Α1")), Variant(QDate(2024, 9, 1).addDays(e % 150)),
                    Variant(e % 7 == 0 ? QStringLiteral("Από Μετεγγραφή") : QStringLiteral("Νέα")), Variant(e % 20 + 1)});
        // One enrolment in five gets a history row. The even ones among them are multiples of 10,
        // so the 500 rows of type 240 belong to class ΑΝ and the 500 of type 220 to class Α1.
        if (e % 5 == 0)
            db.execute(QStringLiteral("INSERT INTO M_IST (ETHSIA_ID, INSTANCE, LINE_TYPE, HMEJ) VALUES (?, ?, ?, ?)"),
                       {Variant(e), Variant(e), Variant(e % 2 ? 220 : 240), Variant(QDate(2024, 11, 3))});
    }
    t.commit();
}

// Both semesters get the same school, branch and periods, so the two line benchmarks differ only
// in the semester asked for.
varto::BookBuildInput input(bool semesterA)
{
    varto::BookBuildInput in;
    in.semesterA = semesterA;
    in.currentSchoolId = 1;
    in.currentBranchId = 1;
    in.enrolledFrom = in.promotedFrom = QDate(2024, 9, 1);
    in.enrolledTo = in.promotedTo = QDate(2025, 3, 15);
    return in;
}

void BM_MainBookLines5000(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state) {
        const varto::BookBuildResult r = varto::MainBookLinesBuild(input(true));
        // Dropping the work table is kept out of the time, yet it must be done, or each run would
        // leave its table behind in the work database.
        state.PauseTiming();
        lines = r.lines;
        varto::BookWorkTableDrop(r.table);
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    // The rate counts the enrolments filled in, not the lines written; those are in the counter
    // "lines".
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_MainBookLines5000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

void BM_SemesterBBookLines5000(benchmark::State &state)
{
    for (auto _ : state) {
        const varto::BookBuildResult r = varto::MainBookLinesBuild(input(false));
        state.PauseTiming();
        varto::BookWorkTableDrop(r.table);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_SemesterBBookLines5000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

// Numbered, laid out and archived: the part of the printing before the viewer shows the book.
void BM_MainBookNumberedLaidOutArchived5000(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        // The lines are built with the clock stopped, as BM_MainBookLines5000 measures that step
        // already.
        state.PauseTiming();
        const varto::BookBuildResult built = varto::MainBookLinesBuild(input(true));
        state.ResumeTiming();
        varto::BookArchiveInput in;
        in.workTable = built.table;
        // Numbering comes before archiving because the archive takes the line numbers it gives.
        // The page count is read from the same result afterwards.
        varto::BookNumberedLines lines = varto::BookLinesNumber(in.workTable, in.orderSuffix, varto::BookReport());
        in.lines = lines.numbers;
        in.title = varto::BookTitle(false, true, QStringLiteral("2024-2025"));
        in.sumText = varto::BookSumTextBuild(in.workTable);
        in.schoolYear = QStringLiteral("2024-2025");
        in.schoolId = 1;
        in.clearNumbers = true;
        const varto::BookArchiveResult r = varto::BookArchiveSave(in);
        state.PauseTiming();
        pages = lines.pages;
        if (r.status != varto::BookArchiveStatus::Archived)
            state.SkipWithError("not archived");
        // Takes the archived book out again, its REGIST row and its table, so that the next
        // repetition starts with an empty register. This is not timed.
        auto books = platform::db::Database::open(varto::State().RegistryBookDBPath);
        books.execute(QStringLiteral("DELETE FROM REGIST"));
        // A table name cannot be bound as a parameter, so it is joined into the text, in brackets
        // because it need not be a plain identifier.
        books.execute(QStringLiteral("DROP TABLE [") + r.tableName + QStringLiteral("]"));
        books.close();
        varto::BookWorkTableDrop(built.table);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * kEnrolments);
}
BENCHMARK(BM_MainBookNumberedLaidOutArchived5000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is made, which picks its platform then; offscreen lets
    // the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::dataFolderCreateAndUse(tmp, QDate(2024, 9, 1));
    // Holds the program's clock at the last day of the period in input(), within the school year
    // set up above, so that the result does not depend on the day of the run.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
    varto::WorkingState &s = varto::State();
    // Filled once, after the data folder has given the path and before any benchmark starts; the
    // three benchmarks share these rows.
    fillBranch(s.BranchDBPath);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
