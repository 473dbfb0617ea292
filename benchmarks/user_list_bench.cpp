// An operator's own list type of six student fields run over 20,000 listed students into a
// spreadsheet (.xlsx): the field checks on the view, the read-only query, the workbook written
// with its headings and column widths, and the hand-off to the desktop (a launcher that starts
// nothing).
#include "bench_branch.h"
#include "bench_common.h"
#include "books/user_reports.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/launcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using platform::Variant;

constexpr int kStudents = 20000;
// The fill stores this code in LISTLINKS and the report is run with it. If the two differed, the
// list would have no students.
const QString kCode = QStringLiteral("H1$bench");
// Set by fill() and read by the benchmark, which receives nothing but its State and so cannot take
// it as an argument.
qint32 g_listType = 0;

// Answers each request with a successful outcome without creating a process, so the hand-off runs
// its course and no program's start-up enters the time.
class NoLaunch final : public platform::os::Launcher {
public:
    platform::os::LaunchOutcome start(const platform::os::LaunchRequest &) override
    {
        return {platform::os::LaunchOutcome::Status::Started, 0, 1};
    }
    platform::os::LaunchOutcome run(const platform::os::LaunchRequest &, int) override
    {
        return {platform::os::LaunchOutcome::Status::Finished, 0, 1};
    }
};

void fill(const QString &branch, const QString &common)
{
    auto db = platform::db::Database::open(branch);
    platform::db::Transaction t(db);
    const QStringList names = {QStringLiteral("Άννα"), QStringLiteral("Γιώργος"), QStringLiteral("Μαριάννα"),
                               QStringLiteral("Νίκος"), QStringLiteral("Ελένη")};
    for (int s = 1; s <= kStudents; ++s) {
        const QString surname = QStringLiteral("Μαθητόπουλος %1").arg(s);
        // The phone is 69 and the number padded to eight digits: student 1 gets 6900000001,
        // student 20000 gets 6900020000.
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX, BIRTHDATE, ODOS, ADV_SMSPHONE) "
                                  "VALUES (?, ?, ?, ?, '2010-01-01', ?, ?)"),
                   {Variant(s), Variant(surname), Variant(names.at(s % names.size())), Variant(surname.toUpper()),
                    Variant(QStringLiteral("Πατησίων %1").arg(s)), Variant(QStringLiteral("69%1").arg(s, 8, 10, QLatin1Char('0')))});
        // This link puts the student on the list of kCode; M_MASTER rows alone would not.
        db.execute(QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES (?, ?, ?)"),
                   {Variant(kCode), Variant(s), Variant(s)});
    }
    t.commit();
    db.close();
    auto c = platform::db::Database::open(common);
    c.execute(QStringLiteral("INSERT INTO ReportDefinition (UserID, AllUsers, Description, FieldIDs) VALUES (1, 1, 'Όλα', '1,2,3,6,8,12')"));
    // The highest ID is that of the row just inserted, since nothing else writes to this temporary
    // database.
    g_listType = qint32(c.openRecordset(QStringLiteral("SELECT MAX(ID) AS ID FROM ReportDefinition")).value(QStringLiteral("ID")).toInt());
    c.close();
}

void BM_UserList20000ToXlsx(benchmark::State &state)
{
    for (auto _ : state) {
        const QString file = varto::UserReportRun(g_listType, kCode);
        if (file.isEmpty())
            state.SkipWithError("no file");
        // Deleting the workbook is not part of what an operator waits for, so it is left out of
        // the time.
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    // Lets the library report students per second beside the time.
    state.SetItemsProcessed(state.iterations() * kStudents);
}
// One pass per measurement, so the library does not search for an iteration count by running the
// long export again and again.
BENCHMARK(BM_UserList20000ToXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, because Qt picks its platform plugin there;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString data = bench::branchDataFolderUse(tmp);
    // The desktop opens .xlsx files with a program of its own list.
    const QString program = tmp.filePath(QStringLiteral("sheets"));
    QFile p(program);
    p.open(QIODevice::WriteOnly);
    p.write("#!/bin/sh\n");
    p.close();
    // The execute permission makes the file look like a real program to a lookup that checks for
    // one. NoLaunch means it is not run.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(tmp.filePath(QStringLiteral("xdg/config")));
    QDir().mkpath(tmp.filePath(QStringLiteral("xdg/data/applications")));
    // The lookup goes in steps: this list maps the .xlsx type to sheets.desktop, that entry in the
    // applications folder names the program, and the file names have to agree.
    QFile list(tmp.filePath(QStringLiteral("xdg/config/mimeapps.list")));
    list.open(QIODevice::WriteOnly);
    list.write("[Default Applications]\napplication/vnd.openxmlformats-officedocument.spreadsheetml.sheet=sheets.desktop;\n");
    list.close();
    QFile entry(tmp.filePath(QStringLiteral("xdg/data/applications/sheets.desktop")));
    entry.open(QIODevice::WriteOnly);
    entry.write("[Desktop Entry]\nType=Application\nName=Sheets\nExec=" + QFile::encodeName(program) + " %F\n");
    entry.close();
    // Both variables must be set before the first report, so that the desktop settings come from
    // the temporary folder and not from the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath(QStringLiteral("xdg/config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath(QStringLiteral("xdg/data"))));

    varto::WorkingState &s = varto::State();
    s.CurrentSchoolID = 1;
    // The same user number as in the ReportDefinition row that fill() inserts.
    s.CurrentUserID = 1;
    s.CurrentUserCode = kCode;
    QDir().mkpath(s.ScrapFolderPath);
    fill(data + QStringLiteral("/P001.MDB"), s.CommonDBPath);
    NoLaunch noLaunch;
    platform::os::setLauncher(&noLaunch);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The launcher is registered by address, so it is taken out before the local object ends.
    platform::os::setLauncher(nullptr);
    return 0;
}
