// Exporting 100,000 rows of an open recordset to a spreadsheet (.xlsx) and to a delimited text
// file, as the lists and the collection-service files do: eight fields of the usual kinds, Greek
// text, the Esc test and the window messages, with a window system running. Each beside its floor
// in the same run: the same values written straight through iconv and fwrite, and straight
// through the spreadsheet library.
#include "bench_data.h"

#include "lib/recordset_export.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <iconv.h>
#include <xlsxwriter.h>

namespace {

using platform::Variant;

// Two exports and two floors read the same snapshot of kRows students, which main opens once and
// lends through g_rows. The exports take the recordset itself, rewound before each pass, while the
// floors fetch cells by row and column with valueAt. Each benchmark writes its own file in
// g_folder, so none overwrites the output of another. main must set both globals before the
// benchmarks run.
constexpr int kRows = 100000;
QString g_folder;
// Borrowed, not owned: it points to a local of main and is valid only while the benchmarks run.
platform::db::Recordset *g_rows = nullptr;

void BM_ExportXlsx100000(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/list.xlsx");
    for (auto _ : state) {
        // The recordset is shared by all passes, so the cursor is put back to the first row
        // wherever it was left.
        g_rows->moveFirst();
        const varto::ExportResult r = varto::RecordsetToExcel(*g_rows, file, QString());
        if (!r)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportXlsx100000)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// Floor: the same cells written straight through the library in constant-memory mode.
void BM_ExportXlsxFloor(benchmark::State &state)
{
    // The library takes a C string, so the encoded name is kept in a variable that outlives every
    // pass.
    const QByteArray file = QFile::encodeName(g_folder + QStringLiteral("/floor.xlsx"));
    const QList<platform::db::FieldInfo> fields = g_rows->fields();
    for (auto _ : state) {
        lxw_workbook_options options = {};
        // In this mode the library keeps only the current row in memory, so cells must be written
        // in row order. That is why the loop over rows is the outer one.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(file.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        // Formats belong to the workbook and are freed with it, so they are made again in each
        // pass.
        lxw_format *amount = workbook_add_format(book);
        format_set_num_format(amount, "#,##0.00");
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        // Row 0 holds the field names, which is why record k goes to row k + 1 below.
        for (int c = 0; c < fields.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), fields.at(c).name.toUtf8().constData(), nullptr);
        for (int k = 0; k < kRows; ++k) {
            for (int c = 0; c < fields.size(); ++c) {
                const Variant v = g_rows->valueAt(k, c);
                const auto row = lxw_row_t(k + 1);
                const auto col = lxw_col_t(c);
                // The order of the tests matters: null goes first, before any conversion, and
                // Money comes before the general numeric test so that amounts get the two-decimal
                // format.
                if (v.isNull()) {
                    worksheet_write_string(sheet, row, col, "-", nullptr);
                } else if (v.type() == Variant::Type::Bool) {
                    worksheet_write_string(sheet, row, col, v.toBool() ? "Yes" : "No", nullptr);
                } else if (v.isDate()) {
                    const QDate d = v.toDate();
                    // A spreadsheet stores a date as a number, so the cell needs the date format
                    // to show as a day; the time parts stay zero.
                    lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, row, col, &dt, date);
                } else if (v.type() == Variant::Type::Money) {
                    worksheet_write_number(sheet, row, col, v.toDouble(), amount);
                } else if (v.isNumeric()) {
                    worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                } else {
                    worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
                }
            }
        }
        // Closing is what assembles and writes the .xlsx file and frees the workbook, so it
        // belongs to the timed work.
        workbook_close(book);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportXlsxFloor)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

void BM_ExportText100000(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/orders.txt");
    for (auto _ : state) {
        g_rows->moveFirst();
        // The tab and the word NULL are the same ones the floor below writes, which keeps the two
        // outputs comparable.
        const varto::ExportResult r = varto::RecordsetExportText(
            *g_rows, file, QString(), Variant(false), QStringLiteral("\t"), QString(), QStringLiteral("NULL"));
        if (!r)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportText100000)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

// Floor: the same lines (values as text, dates by hand, tab-joined) converted to Windows Greek by
// iconv and written with fwrite.
void BM_ExportTextFloor(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(g_folder + QStringLiteral("/floor.txt"));
    const int columns = g_rows->fieldCount();
    for (auto _ : state) {
        // Binary mode keeps the "\r\n" added to each line as it is on every platform.
        FILE *out = std::fopen(file.constData(), "wb");
        // The source is named UTF-16LE because that is how a QString lies in memory on a
        // little-endian machine. One converter serves all lines of the pass.
        iconv_t cd = iconv_open("CP1253", "UTF-16LE");
        // Windows Greek takes one byte per character, so these 4096 bytes hold a line of up to
        // 4096 characters, the line end included.
        QByteArray bytes(1 << 12, Qt::Uninitialized);
        QString line;
        for (int k = 0; k < kRows; ++k) {
            line.clear();
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    line += QLatin1Char('\t');
                const Variant v = g_rows->valueAt(k, c);
                if (v.isNull()) {
                    line += QLatin1String("NULL");
                } else if (v.type() == Variant::Type::Bool) {
                    line += v.toBool() ? QLatin1String("Yes") : QLatin1String("No");
                } else if (v.isDate()) {
                    const QDate d = v.toDate();
                    // Day and month are padded to two digits: 5 October 2024 becomes 05/10/2024.
                    line += QString::asprintf("%02d/%02d/%04d", d.day(), d.month(), d.year());
                } else {
                    line += v.toString();
                }
            }
            line += QLatin1String("\r\n");
            // iconv moves both pointers and lowers both counts as it works, so all four are set
            // again for each line.
            char *in = reinterpret_cast<char *>(line.data());
            // iconv counts bytes and a QString counts two-byte units: a line of 80 characters
            // gives 160.
            size_t inLeft = size_t(line.size()) * 2;
            char *o = bytes.data();
            size_t outLeft = size_t(bytes.size());
            iconv(cd, &in, &inLeft, &o, &outLeft);
            // What iconv used of the buffer is its size less what is left: for 80 characters, 4096
            // - 4016 = 80 bytes.
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()) - outLeft, out);
        }
        iconv_close(cd);
        std::fclose(out);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportTextFloor)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    g_folder = tmp.path();
    bench::useInstallation(tmp);
    auto db = platform::db::Database::create(tmp.filePath(QStringLiteral("P001.MDB")));
    bench::fillStudents(db, kRows);
    // Declared after db and tmp, the recordset is destroyed before the database, and the database
    // before its folder is removed.
    platform::db::Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER ORDER BY AGM"),
                                                    platform::db::RecordsetType::Snapshot);
    g_rows = &rows;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_rows = nullptr;
    return 0;
}
