// The students' main form on a school of 100,000 students: opening the window, a typed surname
// or number (search pause 0, Enter) to the card drawn with its grids filled and laid out (the two
// students searched have 6 special lessons with teachers, 60 charges, some on credit or in
// money-order lists, and 4 groups), the next student, and the extended search over three fields.
#include "bench_branch.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/model_databases.h"
#include "lib/stored_sql.h"
#include "platform/db/database.h"
#include "students/StudentsForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// The recursive insert in main has 100000 written out in its SQL, so a change here must be made
// there as well.
constexpr int kStudents = 100000;

// The form has no parent, so the caller owns it; each benchmark below deletes the one it opened.
varto::StudentsForm *openForm()
{
    auto *f = new varto::StudentsForm;
    f->resize(1100, 750);
    f->show();
    return f;
}

void typeAndEnter(varto::StudentsForm *f, const QString &text)
{
    // Setting the text and sending Return to the same box drives the search as an operator would.
    // keyClick delivers the key before it returns, so the work done in the key's handler falls
    // inside the measured pass.
    f->StudSearchTextBox->setText(text);
    QTest::keyClick(f->StudSearchTextBox, Qt::Key_Return);
}

void BM_OpenStudentsWindow(benchmark::State &state)
{
    for (auto _ : state) {
        varto::StudentsForm *f = openForm();
        benchmark::DoNotOptimize(f->lblStudent->text());
        state.PauseTiming();
        // Destroying the window is kept out of the opening time.
        delete f;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStudentsWindow)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// Two students deep in the list, taken in turn, so that every search draws another card.
void BM_SurnamePrefixToCard(benchmark::State &state)
{
    varto::StudentsForm *f = openForm();
    // The keys are typed without accents and in mixed case, against the index values ΩΜΕΓΑΣ
    // (student 99999) and ΨΙΛΟΣ (student 54321). None of the twelve first syllables used in main
    // begins with Ω or Ψ, so each key fits one student.
    const QString names[2] = {QStringLiteral("ωμεγ"), QStringLiteral("Ψιλ")};
    int i = 0;
    for (auto _ : state)
        typeAndEnter(f, names[i++ % 2]);
    // Read after the loop, from the card of the last search. Both students get the same amount of
    // data in main, so it does not matter on which of them the loop ended.
    state.counters["charges"] = f->Grd_Debts->model()->rowCount();
    state.counters["lessons"] = f->Grd_ETHSIA->model()->rowCount();
    state.counters["groups"] = f->Grd_Groups->model()->rowCount();
    delete f;
}
BENCHMARK(BM_SurnamePrefixToCard)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void BM_NumberToCard(benchmark::State &state)
{
    varto::StudentsForm *f = openForm();
    // The same two students as in the surname search, now by AGM, so the two timings can be
    // compared.
    const QString numbers[2] = {QStringLiteral("99999"), QStringLiteral("54321")};
    int i = 0;
    for (auto _ : state)
        typeAndEnter(f, numbers[i++ % 2]);
    delete f;
}
BENCHMARK(BM_NumberToCard)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void BM_NextStudent(benchmark::State &state)
{
    varto::StudentsForm *f = openForm();
    // Starting in the middle leaves a neighbour on both sides.
    f->MasterMoveTo(kStudents / 2);
    int i = 0;
    // Next and Prev take turns, beginning with Next, so the form swings between two neighbouring
    // students and cannot run off the end of the list however many passes are made.
    for (auto _ : state)
        (i++ % 2 ? f->Bt_Prev : f->Bt_Next)->click();
    delete f;
}
BENCHMARK(BM_NextStudent)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void BM_ExtendedSearch(benchmark::State &state)
{
    varto::StudentsForm *f = openForm();
    // No key is sent here; the loop calls the button's handler directly. One of the twelve first
    // syllables is Παπα, used where x is a multiple of 12, so 8,333 of the surnames are generated
    // with it.
    f->StudSearchTextBox->setText(QStringLiteral("παπα"));
    int lines = 0;
    for (auto _ : state) {
        f->cmdExtendedStudentSearch_Click();
        lines = f->lstSearchExtended->count();
    }
    state.counters["lines"] = lines;
    delete f;
}
BENCHMARK(BM_ExtendedSearch)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    // Has to be in place before QApplication is constructed, since the platform plugin is chosen
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    s.CurrentUserCode = QStringLiteral("*NOCODE*");
    s.CurrentUserID = 1;
    {
        // The settings and the data are written before RunSpecifiedBenchmarks opens the first
        // form, and both connections end with this block.
        auto common = platform::db::Database::open(s.CommonDBPath);
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'SearchTimerInterval'"));
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'EPVNYMO,ONOMA,PATRVNYMO' "
                                      "WHERE LINE_NAME = 'StudentsExtendSearchFields'"));
        // The insert below calls TextGreekUpper, one of these functions, to fill EPVNYMO_INDEX.
        auto db = varto::OpenDB(s.BranchDBPath, false, false);  // with the program's SQL functions
        // The statements build on each other: enrolments are selected from the students and
        // charges from the enrolments, so their order matters. In the surnames, x = 1 takes Κωνσ,
        // δο and πουλος plus x / 540 = 0, giving Κωνσδοπουλος0. The 12 * 9 * 5 = 540 combinations
        // then repeat with the next number at the end.
        platform::db::Transaction t(db);
        // Surnames from syllables, so that a four-letter key matches a few hundred students; each
        // student has an address, two enrolments and six charges.
        db.execute(QStringLiteral(
            "INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, ODOS, TK, POLH, THLEFVNA, AFM, FYLO) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000), "
            "n(x, s) AS (SELECT x, substr('ΠαπαΚωνσΓεωρΔημηΝικοΙωάνΑλεξΜιχαΣταυΧρισΒασιΘεοδ', 1 + 4 * (x % 12), 4) || "
            "substr('δοσταγιτρόλάκορίνίμα', 1 + 2 * ((x / 12) % 9), 2) || "
            "substr('πουλοςντίνουίδης  άκης  ου    ', 1 + 6 * ((x / 108) % 5), 6) || (x / 540) FROM c) "
            "SELECT x, trim(s), 'Νίκος', 'Γιώργος', TextGreekUpper(trim(s)), 'Ερμού ' || x, '10563', 'Αθήνα', "
            "'210' || x, '123456789', x % 2 FROM n"));
        // The bulk insert has already derived the index from the generated surname, so both
        // columns are replaced together; otherwise the search index would still hold the old name.
        db.execute(QStringLiteral("UPDATE M_MASTER SET EPVNYMO = 'Ωμέγας', EPVNYMO_INDEX = 'ΩΜΕΓΑΣ' WHERE AGM = 99999"));
        db.execute(QStringLiteral("UPDATE M_MASTER SET EPVNYMO = 'Ψιλός', EPVNYMO_INDEX = 'ΨΙΛΟΣ' WHERE AGM = 54321"));
        // One enrolment of kind Ε and one of kind Υ for each student, 200,000 rows. The charges
        // below are made for kind Ε only.
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS) "
                                  "SELECT AGM, ID, 1, 'Πιάνο', 'Ε', '+', 0 FROM M_MASTER UNION ALL "
                                  "SELECT AGM, ID, 1, 'Θεωρία', 'Υ', '+', 0 FROM M_MASTER"));
        // Six charges for each Ε enrolment, 600,000 rows, dated 2025-04-01 for d = 1 to 2025-09-01
        // for d = 6. The month is built with a fixed leading 0, so the text is a valid date only
        // while d + 3 stays below 10.
        db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, SCHOOL_ID, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, "
                                  "HMER_XRE, DEBTORDER) WITH RECURSIVE k(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM k WHERE d < 6) "
                                  "SELECT AGM, ETHSIA_ID, 1, MAUHMA, 'Δόση ' || d, 45.5, 10, 20, '2025-0' || (d + 3) || '-01', d "
                                  "FROM M_ETHSIA, k WHERE XARAKTHRAS = 'Ε'"));
        // The two students searched: 5 more special lessons with teachers (6 in all), 10 charges
        // each (60), some paid on credit or sent in money-order lists, and 4 groups.
        db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) "
                                  "WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < 6) "
                                  "SELECT x, 'Διδάσκουσα' || x, 'Ελένη', 'Νίκος' FROM k"));
        // Lesson and teacher get the same number, so lesson 4 belongs to teacher 4 and the
        // KAUHGHTHS values 1 to 6 used below all have a teacher.
        db.execute(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE) SELECT TEACH_CODE, TEACH_CODE FROM K_MASTER"));
        // Runs before the next insert: the condition is on AGM alone, so afterwards it would also
        // reset the added lessons, which carry 2 to 6.
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 1 WHERE AGM IN (99999, 54321)"));
        // x from 2 to 6 adds five lessons to each of the two students. ANEGGR is + for x = 3 and 5
        // and - for x = 2, 4 and 6.
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR, KAUHGHTHS) "
                                  "WITH RECURSIVE k(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM k WHERE x < 6) "
                                  "SELECT AGM, ID, 1, 'Μάθημα ' || x, 'Ε', CASE WHEN x % 2 THEN '+' ELSE '-' END, x "
                                  "FROM M_MASTER, k WHERE AGM IN (99999, 54321)"));
        // Removes the six charges made in bulk for each of the two; left in place they would bring
        // the total to 66.
        db.execute(QStringLiteral("DELETE FROM M_DEBTS WHERE AGM IN (99999, 54321)"));
        // Six Ε lessons times ten charges make 60 for each student. An odd d is paid in full
        // (45.5) and an even one not at all. The last two characters of 0 followed by d give the
        // month, 01 for d = 1 and 10 for d = 10.
        db.execute(QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, SCHOOL_ID, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, "
                                  "HMER_XRE, DEBTORDER) WITH RECURSIVE k(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM k WHERE d < 10) "
                                  "SELECT AGM, ETHSIA_ID, 1, MAUHMA, 'Δόση ' || d, 45.5, 0, 45.5 * (d % 2), "
                                  "'2025-' || substr('0' || d, -2) || '-01', d FROM M_ETHSIA, k "
                                  "WHERE AGM IN (99999, 54321) AND XARAKTHRAS = 'Ε'"));
        // One charge in each lesson has DEBTORDER 3, so each student gets six of these rows; the
        // MoneyOrders insert does the same with DEBTORDER 5.
        db.execute(QStringLiteral("INSERT INTO O_TAMEIO (M_DEBT_ID, ONCREDIT, CANCELED) SELECT M_DEBT_ID, 1, 0 "
                                  "FROM M_DEBTS WHERE AGM IN (99999, 54321) AND DEBTORDER = 3"));
        db.execute(QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) SELECT M_DEBT_ID "
                                  "FROM M_DEBTS WHERE AGM IN (99999, 54321) AND DEBTORDER = 5"));
        db.execute(QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME, Category, K_MA_TEACH_CODE, SCHOOL_ID) VALUES "
                                  "(1, 'Χορωδία', 'Κατηγορία', 0, 1), (2, 'Ορχήστρα', 'Ομάδα', 2, 1), (3, 'Τρίο', 'Ομάδα', 3, 1), "
                                  "(4, 'Μουσική δωματίου', 'Ομάδα', 4, 1)"));
        // The join has no condition between the two tables, so each of the two students is put in
        // all four groups, eight rows in total.
        db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) SELECT GROUP_ID, AGM FROM GROUPS, M_MASTER "
                                  "WHERE AGM IN (99999, 54321)"));
        t.commit();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
