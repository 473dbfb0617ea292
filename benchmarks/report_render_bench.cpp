// Speed of the report engine on the payments list of 5,000 records in two group levels: pages
// laid out and written to PDF per second, and the peak memory of the process.
#include "tests/platform/report_sample.h"

#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QFile>
#include "benchmarks/gui_benchmark_main.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace platform::report;

// The peak resident memory of the process so far, in MiB.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void BM_LayoutPayments5000(benchmark::State &state)
{
    auto source = reportsample::payments(5000);
    auto report = reportsample::paymentsReport();
    int pages = 0;
    for (auto _ : state) {
        auto doc = layoutReport(*report, source.get());
        pages += doc->pageCount();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMemoryMiB();
}

void BM_RenderPdfPayments5000(benchmark::State &state)
{
    QTemporaryDir dir;
    auto source = reportsample::payments(5000);
    auto report = reportsample::paymentsReport();
    const QString file = dir.filePath(QStringLiteral("payments.pdf"));
    int pages = 0;
    for (auto _ : state) {
        auto doc = layoutReport(*report, source.get());
        if (!writePdf(*doc, file))
            state.SkipWithError("the PDF file could not be written");
        pages += doc->pageCount();
    }
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pdf_KiB"] = double(QFile(file).size()) / 1024.0;
    state.counters["peak_MiB"] = peakMemoryMiB();
}

BENCHMARK(BM_LayoutPayments5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPdfPayments5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
