// The quick search of the students' form: 100,000 students in an open recordset, a four-letter key
// typed, the list box filled with the matching lines (surname, first name, father's name), with a
// window system running.
#include "bench_installation.h"
#include "core/saved_queries.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/installation.h"

#include <QApplication>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStudents = 100000;
// Points at the recordset that main owns; it is set only while the benchmarks run, since a
// function registered by macro gets no argument of its own from main.
platform::db::Recordset *g_students = nullptr;

// The list box outlives the passes, so each later pass starts with whatever the one before left in
// it, while the key is built afresh every time. The key is lower case and the stored surnames
// begin with a capital, so lines can be found only if the matching ignores case. The counter
// reports the last pass.
void BM_SearchListFill100000(benchmark::State &state)
{
    QListWidget list;
    int lines = 0;
    for (auto _ : state) {
        QString key = QStringLiteral("παπα");
        varto::SearchListFill(key, QStringLiteral("EPVNYMO,ONOMA,PATRVNYMO"), *g_students, &list, nullptr, false);
        lines = list.count();
    }
    state.counters["lines"] = lines;
}
// The library picks the number of passes so that the timing lasts at least about two seconds.
BENCHMARK(BM_SearchListFill100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    // Set before QApplication, which reads it on construction; the list widget in turn needs the
    // application to exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::installationPrepare(tmp);
    auto db = platform::db::Database::create(tmp.filePath(QStringLiteral("P001.MDB")));
    db.execute(
        QStringLiteral("CREATE TABLE M_MASTER (ID INTEGER PRIMARY KEY AUTOINCREMENT, AGM DOUBLE, EPVNYMO TEXT(50), "
                       "ONOMA TEXT(50), PATRVNYMO TEXT(50), THLEFVNA TEXT(50), ODOS TEXT(50))"));
    // Surnames made of Greek syllables, so that a four-letter key matches a few hundred of them.
    const QStringList starts = {QStringLiteral("Παπα"), QStringLiteral("Κων"),  QStringLiteral("Γεωρ"),
                                QStringLiteral("Δημη"), QStringLiteral("Νικο"), QStringLiteral("Ιωάν"),
                                QStringLiteral("Αλεξ"), QStringLiteral("Μιχα"), QStringLiteral("Σταυ"),
                                QStringLiteral("Χρισ"), QStringLiteral("Βασι"), QStringLiteral("Θεο")};
    const QStringList middles = {QStringLiteral("δο"),  QStringLiteral("στα"), QStringLiteral("γι"),
                                 QStringLiteral("τρό"), QStringLiteral("λά"),  QStringLiteral("κο"),
                                 QStringLiteral("ρί"),  QStringLiteral("νί"),  QStringLiteral("μα")};
    const QStringList ends = {QStringLiteral("πουλος"), QStringLiteral("ντίνου"),  QStringLiteral("ίδης"),
                              QStringLiteral("άκης"),   QStringLiteral("όπουλος"), QStringLiteral("ου")};
    const QStringList names = {QStringLiteral("Γιώργος"), QStringLiteral("Μαρία"),    QStringLiteral("Ελένη"),
                               QStringLiteral("Νίκος"),   QStringLiteral("Κατερίνα"), QStringLiteral("Δημήτρης")};
    // The fixed seed repeats the same random sequence at every start, which keeps runs comparable.
    QRandomGenerator random(20);
    {
        // All 100,000 inserts share one commit, and the block ends the transaction before the
        // recordset is opened.
        platform::db::Transaction t(db);
        for (int i = 1; i <= kStudents; ++i) {
            // One surname in 50 takes starts.at(0), "Παπα", so about 2,000 of the 100,000 can
            // match the key; the others draw from indexes 1 to 11. The bounds 11, 9 and 6 are the
            // list sizes written out by hand, so they must follow any change to the lists, or at()
            // goes out of range or entries are never drawn.
            const QString surname = (random.bounded(50) == 0 ? starts.at(0) : starts.at(1 + random.bounded(11))) +
                                    middles.at(random.bounded(9)) + ends.at(random.bounded(6));
            // Student 1 gets the phone 2100000001, the number padded to seven digits, and the
            // street number cycles through 0 to 299.
            db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, THLEFVNA, ODOS) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {varto::Variant(double(i)), varto::Variant(surname), varto::Variant(names.at(random.bounded(6))),
                        varto::Variant(names.at(random.bounded(6))),
                        varto::Variant(QStringLiteral("210%1").arg(i, 7, 10, QLatin1Char('0'))),
                        varto::Variant(QStringLiteral("Οδός %1").arg(i % 300))});
        }
        t.commit();
    }
    // Opened once before the clock runs, so the figure leaves out the opening; declared after db,
    // it is also destroyed before it.
    platform::db::Recordset students =
        db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER ORDER BY AGM"), platform::db::RecordsetType::Dynaset);
    g_students = &students;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared while students still exists, so the pointer never outlives the recordset.
    g_students = nullptr;
    return 0;
}
