// The main program's start: from the process start to its main window shown, on a new demo data
// folder (the login typed by the test script), measured as the operator sees it: the program
// runs as a process of its own and is timed until its main window is published. The window is then
// closed (answered Yes by the script) outside the measured time.
//
// Target: 2 s or less.

#include "gui_benchmark_main.h"

#include "lib/new_data_folder.h"
#include "lib/windows_processes.h"
#include "platform/db/database.h"
#include "platform/os/window_directory.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void StartToMainWindow(benchmark::State &state)
{
    QTemporaryDir tmp;
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    qputenv("VARTO_WINDOW_FOLDER", QFile::encodeName(tmp.filePath(QStringLiteral("windows"))));
    const QString programFolder = tmp.filePath(QStringLiteral("program"));
    const QString data = programFolder + QStringLiteral("/DB");
    varto::NewDataFolderCreate(data, {QStringLiteral("Διαχειριστής"), QStringLiteral("demo-1")});
    {
        // The demo as an operator finds it after its first day: the school year's start known.
        platform::db::Database common = platform::db::Database::open(data + QStringLiteral("/COMMON.MDB"));
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME = '_USED'"));
        common.execute(QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'SchoolYearStartDate'"),
                       {platform::Variant(QDate::currentDate().addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")))});
    }
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Varto2000");
    const QString scriptPath = tmp.filePath(QStringLiteral("script.txt"));
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the script");
        return;
    }
    script.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARTO_PROGRAM_FOLDER"), programFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VARTO_TEST_SCRIPT"), scriptPath);
    for (const char *name : {"VARTO_COMMON_APPDATA", "VARTO_EXIT_BACKUP_FOLDER", "VARTO_VIEW_TOKEN_FOLDER"})
        env.insert(QString::fromLatin1(name), tmp.filePath(QString::fromLatin1(name)));

    for (auto _ : state) {
        // A login for every run, then the exit question answered Yes.
        if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            script.write("type Text1 demo-1\nclick cmdOK\nanswer 6\n");
            script.close();
        }
        QProcess run;
        run.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        run.start(program, {});
        long window = 0;
        while (window == 0 && clock.elapsed() < 60000) {
            if (run.state() == QProcess::NotRunning)
                break;
            window = varto::WindowFindByTitlePart(QStringLiteral("Varto 2000 - *"), true);
            if (window == 0)
                QThread::msleep(10);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (window == 0) {
            state.SkipWithError("the main window did not show");
            run.kill();
            run.waitForFinished();
            break;
        }
        varto::WindowMessagePost(window, platform::os::kMessageClose);
        run.waitForFinished(60000);
    }
}

BENCHMARK(StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
