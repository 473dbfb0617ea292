// Teachers' pay over a whole school year on a new data folder of 100 teachers with 300 lessons and
// 6,000 enrolments (half of them paid by the hour, with one or two weekly slots each), 200 groups
// with timetables, 300 absences and bonuses, and holiday periods; each enrolment has ten monthly
// charges (60,000). (a) by lessons, groups and absences into KM1, target 1 s; (b) from the
// collected charges into KM2, target 1 s. Each iteration drops its work table afterwards.
// The pay tab of the teachers' window on the same folder: a press of the calculate button for
// September, all teachers, report (a), until the viewer shows the report, target 2 s; and report
// (a) of the whole year laid out and written to PDF (some 200 pages), target 5 s.
#include "bench_branch.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "reports/CR_K_misuoi1.h"
#include "shell/frmCRView.h"
#include "shell/main_commands.h"
#include "teachers/frmK_Main.h"
#include "teachers/teachers.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "platform/db/database.h"
#include "teachers/teacher_pay.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 100 teachers with 3 lessons of 20 enrolments give 6,000 enrolments, and 10 charges each give
// 60,000. The item counts of the benchmarks are worked out from the same constants.
constexpr int kTeachers = 100;
constexpr int kLessonsPerTeacher = 3;
constexpr int kEnrolmentsPerLesson = 20;
constexpr int kChargesPerEnrolment = 10;
const QDate kFrom(2025, 9, 1);
const QDate kTo(2026, 8, 31);

using platform::Variant;

void fillBranch(const QString &path)
{
    auto db = platform::db::Database::open(path);
    platform::db::Transaction t(db);
    // Holidays are stored as day and month without a year. The period from 24/12 to 06/01 runs
    // over the end of the year, so its end is earlier in the calendar than its start.
    for (const auto &[from, to] : {std::pair{"28/10", "28/10"}, {"24/12", "06/01"}, {"02/03", "02/03"}, {"25/03", "25/03"},
                                   {"10/04", "24/04"}, {"01/05", "01/05"}})
        db.execute(QStringLiteral("INSERT INTO AS_Holidays (HoFROM, HoTO) VALUES (?, ?)"),
                   {Variant(QString::fromLatin1(from)), Variant(QString::fromLatin1(to))});
    static const char *const days[] = {"ΔΕ", "ΤΡ", "ΤΕ", "ΠΕ", "ΠΑ", "ΣΑ"};
    // Runs over all teachers and lessons and serves as both ETHSIA_ID and AGM, so each enrolment
    // has a student of its own.
    int enrolment = 0;
    int lessonId = 0;
    for (int teacher = 1; teacher <= kTeachers; ++teacher) {
        db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, 'Όνομα', ?)"),
                   {Variant(teacher), Variant(QStringLiteral("Καθηγητής %1").arg(teacher, 3, 10, QLatin1Char('0'))),
                    Variant(QStringLiteral("ΚΑΘΗΓΗΤΗΣ %1").arg(teacher, 3, 10, QLatin1Char('0')))});
        for (int l = 0; l < kLessonsPerTeacher; ++l) {
            ++lessonId;
            db.execute(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, ANA_VRA, ANA_MAUHTH, ANA_MHNA, "
                                      "KRATHS_DRX, KRATHS_POS) VALUES (?, ?, ?, 12.5, 40, 300, 10, 2)"),
                       {Variant(lessonId), Variant(teacher), Variant(QStringLiteral("Μάθημα %1").arg(l))});
            for (int e = 0; e < kEnrolmentsPerLesson; ++e) {
                ++enrolment;
                // Even numbers are tested first, so 10 gets way 2 although 5 divides it; 15 gets 3
                // and 7 gets 1. Over 6,000 enrolments that is 3,000 of way 2, 600 of way 3 and
                // 2,400 of way 1.
                const int way = enrolment % 2 == 0 ? 2 : enrolment % 5 == 0 ? 3 : 1;
                db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) "
                                          "VALUES (?, ?, 'Μαρία', 'Γιώργος', ?)"),
                           {Variant(enrolment), Variant(QStringLiteral("Μαθήτρια %1").arg(enrolment)),
                            Variant(QStringLiteral("ΜΑΘΗΤΡΙΑ %1").arg(enrolment))});
                // HMEG is spread over the first 60 days of the year. Every ninth enrolment has a
                // DMARK of 2026-03-31 and the others null, and every seventh has CALC_FROM_HERE
                // set.
                db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, KAUHGHTHS, ANEGGR, HMEG, DMARK, "
                                          "TROPOS_PLHR_KAUHGHTH, CALC_FROM_HERE, TEACH_CRED) VALUES (?, ?, 'Μάθημα', ?, '+', ?, "
                                          "?, ?, ?, 20)"),
                           {Variant(enrolment), Variant(enrolment), Variant(lessonId), Variant(kFrom.addDays(enrolment % 60)),
                            enrolment % 9 == 0 ? Variant(QDate(2026, 3, 31)) : Variant::null(), Variant(way),
                            Variant(enrolment % 7 == 0)});
                // Way 2 means an even number, so the loop makes one slot, or two where 4 divides
                // it. Enrolment 4 gets ΠΑ 14:00 to 15:30 and ΣΑ 16:00 to 17:30; where 3 divides
                // the number a slot ends on the hour instead.
                if (way == 2)
                    for (int s = 0; s < 1 + enrolment % 2 + (enrolment % 4 == 0); ++s)
                        db.execute(QStringLiteral("INSERT INTO M_HMERES (ETHSIA_ID, Day, \"From\", \"To\") VALUES (?, ?, ?, ?)"),
                                   {Variant(enrolment), Variant(QString::fromUtf8(days[(enrolment + s) % 6])),
                                    Variant(QStringLiteral("%1:00").arg(14 + s * 2)),
                                    Variant(QStringLiteral("%1:%2").arg(15 + s * 2).arg(enrolment % 3 ? QStringLiteral("30")
                                                                                                       : QStringLiteral("00")))});
                // Charges fall due on the 5th and are paid on the 10th of each month, from
                // September 2025 (c = 0) to June 2026 (c = 9). The amount paid is 0, 7, 14 and so
                // on up to 56, then 63 % 61 = 2 for the last, so each stays below the charge of
                // 60.
                for (int c = 0; c < kChargesPerEnrolment; ++c)
                    db.execute(QStringLiteral("INSERT INTO M_DEBTS (ETHSIA_ID, AITIA, XREVSH, DISCOUNT, PISTVSH, TEACHER_CREDIT, "
                                              "HMER_XRE, HMER_PLHR) VALUES (?, 'Δίδακτρα', 60, ?, ?, '25,5', ?, ?)"),
                               {Variant(enrolment), Variant(enrolment % 4 == 0 ? 10.0 : 0.0), Variant(double((c * 7) % 61)),
                                Variant(kFrom.addMonths(c).addDays(4)), Variant(kFrom.addMonths(c).addDays(9))});
            }
        }
        for (int g = 0; g < 2; ++g) {
            // Two consecutive numbers for each teacher: 2 and 3 for teacher 1, 200 and 201 for
            // teacher 100, so no number is used twice.
            const int group = teacher * 2 + g;
            db.execute(QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME, INDEX_NAME, Category, K_MA_TEACH_CODE, MAUHMA, "
                                      "GANA_VRA, GANA_MAUHTH, GANA_MHNA) VALUES (?, ?, ?, 'Ομάδα', ?, 'Θεωρία', 20, 5, 100)"),
                       {Variant(group), Variant(QStringLiteral("Ομάδα %1-%2").arg(teacher).arg(g)),
                        Variant(QStringLiteral("ΟΜΑΔΑ %1-%2").arg(teacher).arg(g)), Variant(teacher)});
            db.execute(QStringLiteral("INSERT INTO G_HMERES (GROUP_ID, Day, \"From\", \"To\") VALUES (?, 'ΤΕ', '16:00', '18:00')"),
                       {Variant(group)});
            // Both groups of a teacher get the same eight students, AGM 10 to 17 for teacher 1.
            // The highest, 1007, is still within the 6,000 students inserted above.
            for (int m = 0; m < 8; ++m)
                db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, ?)"),
                           {Variant(group), Variant(teacher * 10 + m)});
        }
        // The dates lie 40 days apart, shifted by the teacher's number: teacher 1 has 2 September,
        // 12 October and 21 November 2025. The third row is the bonus.
        for (int a = 0; a < 3; ++a)
            db.execute(QStringLiteral("INSERT INTO K_ABSENCE (TEACH_CODE, Date, POSON, AITIA, BONUS) VALUES (?, ?, 25, 'Απουσία', ?)"),
                       {Variant(teacher), Variant(kFrom.addDays(40 * a + teacher)), Variant(a == 2)});
    }
    t.commit();
}

// Removes a result table from the work database through a connection of its own. The name is
// joined into the statement because SQL parameters stand for values, not for table names.
void dropTable(const QString &table)
{
    auto work = platform::db::Database::open(varto::State().WorkDBPath);
    work.execute(QStringLiteral("DROP TABLE ") + table);
    work.close();
}

void BM_TeachersPayLessonsGroupsYear(benchmark::State &state)
{
    for (auto _ : state) {
        // The calculation returns the name of the table it wrote, which is the handle for dropping
        // it.
        const QString table = varto::TeachersPayLessonsGroupsCalc(43, kFrom, kTo, 0);
        // The drop is housekeeping between passes and stays out of the measured time.
        state.PauseTiming();
        dropTable(table);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTeachers * kLessonsPerTeacher * kEnrolmentsPerLesson);
}
BENCHMARK(BM_TeachersPayLessonsGroupsYear)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

void BM_TeachersPayFromDebts60000(benchmark::State &state)
{
    for (auto _ : state) {
        const QString table = varto::TeachersPayFromDebtsCalc(43, kFrom, kTo, 0);
        state.PauseTiming();
        dropTable(table);
        state.ResumeTiming();
    }
    // Counted in charges here, 60,000 a pass, where the benchmark above counts enrolments.
    state.SetItemsProcessed(state.iterations() * kTeachers * kLessonsPerTeacher * kEnrolmentsPerLesson * kChargesPerEnrolment);
}
BENCHMARK(BM_TeachersPayFromDebts60000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

// From the press to the viewer showing the laid-out report; the viewer is closed at once.
void BM_PayTabPressToViewer(benchmark::State &state)
{
    // The windows must be registered before MainWindowMaker is asked for one by name.
    varto::MainWindowsRegisterAll();
    auto *f = static_cast<varto::frmK_Main *>(varto::MainWindowMaker(QStringLiteral("frmK_Main"))(nullptr));
    f->show();
    // The month is looked up by its item data, not its position in the list, with the number
    // wrapped as a 64-bit integer.
    f->DBCb_Months->setCurrentIndex(f->DBCb_Months->findData(QVariant(qlonglong(9))));
    f->Option1[0]->click();
    f->Option2[0]->click();
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 shown = 0;
        QTimer poll;
        poll.setInterval(1);
        // The viewer is modal, so the click below does not return while it is open. This timer
        // runs inside the viewer's event loop and is what closes it; without it the benchmark
        // would wait for an operator. Until the viewer reports itself loaded, the function returns
        // and looks again a millisecond later.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *view = dynamic_cast<varto::frmCRView *>(QApplication::activeModalWidget());
            if (!view || !view->isLoaded())
                return;
            // Taken first, so that reading the page count and closing the viewer are not measured.
            shown = clock.nsecsElapsed();
            // Stopped before reject, so that the timer does not fire again while the viewer is
            // closing.
            poll.stop();
            pages = int(view->CRViewer1()->document()->pages.size());
            view->reject();
        });
        // Has to run before the click, which comes back only after the viewer has been closed.
        poll.start();
        clock.start();
        f->cmdCalcPay->click();
        // SetIterationTime takes seconds, and the clock gave nanoseconds.
        state.SetIterationTime(double(shown) / 1e9);
    }
    state.counters["pages"] = pages;
    delete f;
}
// Manual time makes the library report the value set in the loop, up to the loaded viewer, instead
// of the whole pass with its closing.
BENCHMARK(BM_PayTabPressToViewer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Apply(bench::bestOfThree);

// Report (a) of the whole year, laid out and written to PDF.
void BM_PayReportAYearToPdf(benchmark::State &state)
{
    // Calculated once, ahead of the loop, so that the timing covers only the report: creating,
    // binding, laying out and writing it.
    const QString table = varto::TeachersPayLessonsGroupsCalc(43, kFrom, kTo, 0);
    auto work = platform::db::Database::open(varto::State().WorkDBPath);
    platform::db::Recordset rs = work.openRecordset(table, platform::db::RecordsetType::Snapshot);
    const platform::report::RecordsetSource records(rs);
    const QString pdf = varto::State().ScrapFolderPath + QStringLiteral("/pay.pdf");
    int pages = 0;
    for (auto _ : state) {
        // A new report object for each pass, bound to the same open records.
        auto report = varto::CR_K_misuoi1Create();
        varto::CR_K_misuoi1Bind(*report, records);
        const auto doc = platform::report::layoutReport(*report, &records);
        platform::report::writePdf(*doc, pdf);
        pages = int(doc->pages.size());
    }
    state.counters["pages"] = pages;
    // The recordset and its connection are closed first, because dropTable opens the same work
    // database again to remove the table they were reading.
    rs.close();
    work.close();
    dropTable(table);
    QFile::remove(pdf);
}
BENCHMARK(BM_PayReportAYearToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    // Comes before QApplication, which selects its platform plugin during construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::branchDataFolderUse(tmp);
    varto::WorkingState &s = varto::State();
    QDir().mkpath(s.ReportsFolderPath);
    // The PDF benchmark writes pay.pdf into this folder, so it must exist before the run.
    QDir().mkpath(s.ScrapFolderPath);
    varto::ModelDatabaseBuild(QStringLiteral("TEMPLATE"), s.TemplateDBPath);
    s.SchoolYearStart = Variant(kFrom);
    s.CurrentSchoolID = 1;
    s.CurrentUserID = 1;
    s.CurrentUserCode = QStringLiteral("*NOCODE*");
    // The start of the school year is held both in the working state and as a stored setting; both
    // are given kFrom, the first day of the period calculated.
    varto::SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(kFrom));
    fillBranch(s.BranchDBPath);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
