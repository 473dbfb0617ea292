// The save of a new enrolment: the row, its related general lessons, its history line and the
// twelve charges of its scenario with their marks, in one transaction, and the user action after.
#include "bench_common.h"
#include "bench_branch.h"
#include "bench_data.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The saving benchmark and the floor beside it share one temporary branch, which main fills before
// either runs. Each pass of the first builds a request with entry(), hands it to EnrolmentSave and
// checks the outcome; the second does a one-row update and logs one action, for comparison. Both
// reach the database through varto::State(), so the data folder, the school and the seeded
// scenario must be in place before the benchmarks start. kLines sizes the scenario and is also the
// number of charges the check expects.
constexpr int kLines = 12;

// Only the student number differs between requests: entry(7) has 7.0 in agm and 7 in masterId and
// instance.
varto::EnrolmentEntry entry(int student)
{
    varto::EnrolmentEntry e;
    e.action = QStringLiteral("NEW");
    e.agm = platform::Variant(double(student));
    e.masterId = platform::Variant(qint64(student));
    e.instance = student;
    e.lessonText = QStringLiteral("Πιάνο");
    // The value 1 is the LESSON_ID of the piano row that fillBranch inserts, and sceneId below is
    // its only scenario.
    e.lessonValue = 1;
    e.classText = QStringLiteral("Α΄ τάξη");
    e.classValue = QStringLiteral("Α1");
    e.typeText = QStringLiteral("Αρχάριος");
    e.statusValue = QStringLiteral("+");
    e.payMode = 1;
    e.hmeg = QDate(2024, 10, 5);
    e.dmark = platform::Variant::null();
    e.ef = QStringLiteral("1");
    e.startSemester = QStringLiteral("1");
    e.sceneId = 1;
    return e;
}

void BM_NewEnrolmentSaveTwelveLines(benchmark::State &state)
{
    int student = 0;
    for (auto _ : state) {
        // The increment comes first, so numbers run from 1 and no student repeats within one call
        // of the benchmark.
        const varto::EnrolmentSaveOutcome out = varto::EnrolmentSave(entry(++student), 1000);
        // The charge count is tested too, so a save that wrote fewer lines than the scenario holds
        // does not pass as a valid figure.
        if (out.result != varto::EnrolmentSaveOutcome::Saved || out.charges != kLines)
            state.SkipWithError("the save failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewEnrolmentSaveTwelveLines)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(bench::bestOfThree);

// The floor on this disk: one short write transaction of one row and one user action, the two
// commits every save makes whatever it writes.
void BM_FloorOneRowCommitAndOneAction(benchmark::State &state)
{
    for (auto _ : state) {
        platform::db::Database db = varto::OpenDB(varto::State().BranchDBPath, false, false);
        platform::db::Transaction t(db);
        // Setting the column to itself leaves the data alike for each pass.
        db.execute(QStringLiteral("UPDATE LESSONS SET CLASS_SET = CLASS_SET WHERE LESSON_ID = 1"));
        t.commit();
        varto::UserActionLog(QStringLiteral("Bench"), QString::fromLatin1(varto::kNoQuery), false, QString(),
                             QStringLiteral("LESSON_ID=1"));
    }
}
BENCHMARK(BM_FloorOneRowCommitAndOneAction)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(bench::bestOfThree);

void fillBranch(const QString &branch)
{
    using platform::Variant;
    auto db = platform::db::Database::open(branch);
    platform::db::Transaction t(db);
    // Lesson 1 names lesson 2 in RELATIVES, which gives the save a related lesson to handle.
    db.execute(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID, RELATIVES, CLASS_SET) "
                              "VALUES (1, 'Πιάνο', 'Ε', 1, '2', 1), (2, 'Θεωρία', 'Υ', 1, NULL, 1)"));
    db.execute(QStringLiteral("INSERT INTO TEMPLATE_DebtScenarios (SCENE_ID, DESCRIPTION) VALUES (1, 'Δόσεις')"));
    for (int l = 1; l <= kLines; ++l)
        db.execute(QStringLiteral("INSERT INTO TEMPLATE_DEBTS (SCENAR, AMMOUNT, DEBTORDER, dDate, Comments, ORDIN_FEE, "
                                  "ACCOUNT_NO) VALUES (1, ?, ?, ?, 'Δόση', 1, ?)"),
                   {Variant(l == 1 ? 50.0 : 120.0), Variant(l),
                    Variant(QStringLiteral("15/%1").arg((l + 7) % 12 + 1, 2, 10, QLatin1Char('0'))),
                    Variant(l == 1 ? QStringLiteral("73.01") : QStringLiteral("73.00"))});
    t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    // The object holds the clock until main returns, so the runs see the same day as the request's
    // hmeg, inside the school year set below.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 10, 5), QTime(9, 0)));
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.CurrentBranchID = 1;
    s.SchoolYearStart = platform::Variant(QDate(2024, 9, 1));
    fillBranch(data + QStringLiteral("/P001.MDB"));
    varto::UserActionsDBEnsure();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
