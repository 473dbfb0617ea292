// The duplicate search of a student save over two branches of 100,000 students each: the person
// has a namesake born the same day in each branch, both answered No, so the search goes through
// both branch databases to the end.
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "students/student_union.h"
#include "support/scripted_prompts.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStudents = 100000;

// The fill picks from these arrays with % 8 and % 6, so a change in their length needs the same
// change there.
const QString kSurnames[] = {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Οικονόμου"), QStringLiteral("Γεωργίου"),
                             QStringLiteral("Νικολάου"),    QStringLiteral("Ιωάννου"),   QStringLiteral("Δημητρίου"),
                             QStringLiteral("Κωνσταντίνου"), QStringLiteral("Αθανασίου")};
const QString kNames[] = {QStringLiteral("Γιώργος"), QStringLiteral("Μαρία"), QStringLiteral("Ελένη"),
                          QStringLiteral("Νίκος"), QStringLiteral("Κώστας"), QStringLiteral("Σοφία")};

void fillBranch(const QString &path, int branchCode)
{
    platform::db::Database db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    // Prepared once and executed 100,001 times, so the statement is not parsed again for each
    // student.
    platform::db::PreparedQuery add(
        db, QStringLiteral("INSERT INTO M_MASTER (ID, AGM, BRANCH_CODE, EPVNYMO, ONOMA, PATRVNYMO, MHTRVNYMO, "
                           "EPVNYMO_INDEX, BIRTHDATE, AT, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kStudents; ++i) {
        // A number follows the surname unless i is a multiple of 3: i = 8 gives the first surname
        // with 8 after it, i = 24 gives it bare.
        const QString surname = kSurnames[i % 8] + (i % 3 ? QString::number(i % 997) : QString());
        // The three name indexes are the last base-6 digits of i, so all 216 combinations occur.
        // The birthday 15 June 2010 falls on i % 7300 = 3818, and such an i leaves 2 or 6 when
        // divided by 8, never 0. No generated student therefore shares both the first surname and
        // that birthday, and the row added after the loop stays the one namesake of its branch.
        add.execute({i, i, branchCode, surname, kNames[i % 6], kNames[(i / 6) % 6], kNames[(i / 36) % 6],
                     varto::TextGreekUpper(surname), platform::Variant(QDate(2000, 1, 1).addDays(i % 7300)),
                     QStringLiteral("ΑΒ %1").arg(i), i % 50 == 0});
    }
    // the person searched for, once in each branch
    add.execute({kStudents + 1, kStudents + 1, branchCode, QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΓΙΩΡΓΟΣ"),
                 QStringLiteral("ΝΙΚΟΣ"), QStringLiteral("Μαρία"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"),
                 platform::Variant(QDate(2010, 6, 15)), QStringLiteral("ΑΒ 1"), false});
    t.commit();
    db.close();
}

void BM_DuplicateSearchTwoBranches(benchmark::State &state)
{
    // Made once per run, outside the loop, so its count adds up over the iterations.
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::No);
    // The entry is in mixed case with accents while the stored namesake's surname and first name
    // are in capitals, so the match has to look past both.
    const varto::DuplicateSearchEntry entry{QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"),
                                            QStringLiteral("Νίκος"), QDate(2010, 6, 15), 5, 1};
    QString answer;
    for (auto _ : state)
        answer = varto::DuplicateStudentSearch(entry);
    // Ten iterations must have asked 20 times. A search that stopped after the first branch would
    // be faster but wrong, and this check keeps its time from being reported.
    if (answer != QLatin1String(varto::kDuplicateNone) || prompts.count() != 2 * int(state.iterations()))
        state.SkipWithError("the search did not ask about both namesakes");
}
BENCHMARK(BM_DuplicateSearchTwoBranches)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = bench::branchDataFolderUse(tmp);
    varto::ModelDatabaseBuild(QStringLiteral("P001"), folder + QStringLiteral("/P002.MDB"));
    {
        // The second branch needs this row in BRANCHES as well as its file; the block closes the
        // common database before the fill and the timing start.
        platform::db::Database common = platform::db::Database::open(varto::State().CommonDBPath);
        common.execute(QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) "
                                      "VALUES (2, 'Βόρειο', 'P002.MDB', 1)"));
        common.close();
    }
    fillBranch(folder + QStringLiteral("/P001.MDB"), 1);
    // The code 2 matches the BRANCH_ID inserted above; keep the two the same.
    fillBranch(folder + QStringLiteral("/P002.MDB"), 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
