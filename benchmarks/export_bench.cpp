// Exporting 100,000 rows of an open recordset to a spreadsheet (.xlsx) and to a delimited text
// file, as the lists and the collection-service files do: eight fields of the usual kinds, Greek
// text, the Esc test and the window messages once per record, with a window system running.
#include "lib/recordset_export.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/installation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
QString g_folder;
platform::db::Recordset *g_rows = nullptr;

void BM_ExportXlsx100000(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/list.xlsx");
    for (auto _ : state) {
        g_rows->moveFirst();
        const varto::ExportResult r = varto::RecordsetToExcel(*g_rows, file, QString());
        if (!r)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportXlsx100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ExportText100000(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/orders.txt");
    for (auto _ : state) {
        g_rows->moveFirst();
        const varto::ExportResult r = varto::RecordsetExportText(
            *g_rows, file, QString(), varto::Variant(false), QStringLiteral("\t"), QString(), QStringLiteral("NULL"));
        if (!r)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportText100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    g_folder = tmp.path();
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("benchmark password"));
    const QString path = tmp.filePath(QStringLiteral("P001.MDB"));
    auto db = platform::db::Database::create(path);
    db.execute(QStringLiteral("CREATE TABLE M_MASTER (AGM INTEGER PRIMARY KEY, EPVNYMO TEXT(50), ONOMA TEXT(50), "
                              "BIRTH DATETIME, ACTIVE YESNO, BALANCE CURRENCY, HOURS DOUBLE, PHONE TEXT(20))"));
    {
        platform::db::Transaction t(db);
        for (int i = 1; i <= kRows; ++i)
            db.execute(QStringLiteral("INSERT INTO M_MASTER VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {varto::Variant(i), varto::Variant(QStringLiteral("Παπαδόπουλος %1").arg(i)),
                        varto::Variant(QStringLiteral("Γεώργιος")), varto::Variant(QDate(2000, 1, 1).addDays(i % 7000)),
                        varto::Variant(i % 2 == 0), varto::Variant((i % 90000) / 100.0),
                        i % 5 == 0 ? varto::Variant::null() : varto::Variant(i / 7.0),
                        varto::Variant(QStringLiteral("210%1").arg(i, 7, 10, QLatin1Char('0')))});
        t.commit();
    }
    platform::db::Recordset rows =
        db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER ORDER BY AGM"), platform::db::RecordsetType::Snapshot);
    g_rows = &rows;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_rows = nullptr;
    return 0;
}
