// The student lists' selection run over 20,000 candidate rows (10,000 students with two
// enrolments each, five charges per enrolment, 50 groups of 100 members) with the first name,
// the general lessons, the debts and the groups lit, under "Διάζευξη", so that most rows pass and
// are written.
#include "bench_common.h"
#include "bench_branch.h"
#include "bench_data.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "lists/list_selection.h"
#include "lists/list_sources.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The one benchmark runs the selection over a branch that main fills once, with no reset between
// passes. fillBranch links teachers, students, enrolments, charges and groups by computed numbers,
// so a change to one loop's range can leave links of another without a target. The criteria name
// texts and dates that exist in this data, and the school set in the working state is the one the
// enrolments carry.
constexpr int kStudents = 10000;

void fillBranch(const QString &path)
{
    using platform::Variant;
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    const QStringList names = {QStringLiteral("Άννα"), QStringLiteral("Γιώργος"), QStringLiteral("Μαριάννα"),
                               QStringLiteral("Νίκος"), QStringLiteral("Ελένη")};
    // The forty teacher numbers cover all that enrolment % 40 + 1 gives the enrolments below.
    for (int k = 1; k <= 40; ++k) {
        db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, PATRVNYMO, ONOMA) VALUES (?, ?, 'Πέτρος', 'Μαρία')"),
                   {Variant(k), Variant(QStringLiteral("Καθηγητής %1").arg(k))});
        db.execute(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA) VALUES (?, ?, 'Πιάνο')"),
                   {Variant(k), Variant(k)});
    }
    int enrolment = 0;
    for (int s = 1; s <= kStudents; ++s) {
        // The remainder of s by five picks the first name: student 5 is Άννα, student 1 Γιώργος
        // and student 2 Μαριάννα.
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, BIRTHDATE) VALUES (?, ?, ?, '2010-01-01')"),
                   {Variant(s), Variant(QStringLiteral("Μαθητής %1").arg(s)), Variant(names.at(s % names.size()))});
        // The first enrolment is piano with Ε and the second theory with Υ. The counter runs on
        // across students, so student 3 gets enrolments 5 and 6.
        for (int e = 0; e < 2; ++e) {
            ++enrolment;
            db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS, "
                                      "SCHOOL_ID, TAJH, HMEG) VALUES (?, ?, ?, ?, '+', ?, 1, 'A', '2025-09-10')"),
                       {Variant(enrolment), Variant(s), Variant(e ? QStringLiteral("Θεωρία") : QStringLiteral("Πιάνο")),
                        Variant(e ? QStringLiteral("Υ") : QStringLiteral("Ε")), Variant(enrolment % 40 + 1)});
            // The first three charges of 40 are paid in full, the last two only for every third
            // student. Student 1 thus owes 80 on each enrolment, 160 in all, and student 3
            // nothing. The dates run from 1 September 2025 to 1 January 2026, within the period
            // the criteria ask for.
            for (int c = 0; c < 5; ++c)
                db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, XREVSH, DISCOUNT, PISTVSH, HMER_XRE) "
                                          "VALUES (?, ?, 40, 0, ?, ?)"),
                           {Variant(s), Variant(enrolment), Variant(c < 3 || s % 3 == 0 ? 40 : 0),
                            Variant(QDate(2025, 9, 1).addMonths(c))});
        }
    }
    for (int g = 1; g <= 50; ++g) {
        db.execute(QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (?, ?)"),
                   {Variant(g), Variant(QStringLiteral("Ομάδα %1").arg(g))});
        // Groups do not overlap: group 7 holds students 701 to 800 and group 50 holds 5001 to
        // 5100. Students up to 100 and above 5100 are in no group.
        for (int m = 1; m <= 100; ++m)
            db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, ?)"),
                       {Variant(g), Variant(g * 100 + m)});
    }
    t.commit();
}

void BM_ListSelection20000Candidates(benchmark::State &state)
{
    varto::ListCriteria c;
    // Each criterion has a switch in lit and its value in a field of its own, so a newly lit one
    // needs its value filled in below as well.
    for (int k : {varto::kCritFirstName, varto::kCritGeneralLessons, varto::kCritOwing, varto::kCritGroups})
        c.lit[size_t(k)] = true;
    c.firstName = QStringLiteral("αννα");
    c.generalLessons = varto::ChosenItemsText({QStringLiteral("Θεωρία")});
    c.groups = varto::ChosenItemsText({QStringLiteral("Ομάδα 7"), QStringLiteral("Ομάδα 9")});
    c.debtFrom = QDate(2025, 9, 1);
    c.debtTo = QDate(2026, 6, 30);
    // With this set, a row need not meet all the lit criteria at once.
    c.anyCriterion = true;
    c.sortKey = QStringLiteral("DEBT");
    int written = 0;
    for (auto _ : state)
        written = varto::ListSelectionRun(c).written;
    state.counters["written"] = written;
    // The items are candidate rows, two enrolments for each student, not the rows written.
    state.SetItemsProcessed(state.iterations() * kStudents * 2);
}
BENCHMARK(BM_ListSelection20000Candidates)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    // The file is opened, not created, so the data folder must have been set up just before.
    fillBranch(data + QStringLiteral("/P001.MDB"));
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.CurrentUserCode = QStringLiteral("H1$bench");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
