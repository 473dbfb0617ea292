// The scanner program's save of a page: an A4 page scanned in colour at 300 dpi (2480 x 3508)
// written as a JPEG of quality 95. Target: at most 1 s a page.
#include "bench_common.h"
#include "gui_benchmark_main.h"
#include "tools/scanner/picture_files.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A page with text-like detail, so the encoder has real work (a flat page compresses to nothing).
QImage scannedPage()
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    QPainter p(&page);
    for (int y = 150; y < 3400; y += 48)
        for (int x = 150; x < 2330; x += 37)
            p.fillRect(x, y, 20 + (x * 7 + y) % 13, 26, QColor((x * 3) % 90, (y * 5) % 90, 60 + (x + y) % 120));
    p.fillRect(300, 400, 900, 600, QColor(200, 60, 40));
    return page;
}

void BM_JpegWriteOfAScannedPage(benchmark::State &state)
{
    const QImage page = scannedPage();
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("page.JPG"));
    for (auto _ : state)
        scanvelo::JpegFileWrite(page, path, 95);
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_JpegWriteOfAScannedPage)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
