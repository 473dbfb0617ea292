// Speed of the report engine on the payments list of 5,000 records in two group levels: pages
// laid out and written to PDF per second, and the peak memory of the process. Beside it, the floor
// measured in the same run: the same texts, lines and places drawn with a bare QPainter into a
// QPdfWriter (each text measured only where its alignment needs its width).
#include "bench_common.h"
#include "tests/platform/report_sample.h"

#include "platform/report/layout.h"
#include "platform/report/render.h"

#include "benchmarks/gui_benchmark_main.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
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

// Floor: the laid-out pages (made before the clock runs) drawn item by item with a bare painter.
void BM_BarePainterPdf5000(benchmark::State &state)
{
    QTemporaryDir dir;
    auto source = reportsample::payments(5000);
    auto report = reportsample::paymentsReport();
    const auto doc = layoutReport(*report, source.get());
    const QString file = dir.filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setResolution(kTwipsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        std::vector<std::unique_ptr<QFontMetricsF>> metrics(doc->styles.size());
        for (int page = 1; page <= doc->pageCount(); ++page) {
            if (page > 1)
                writer.newPage();
            for (const PageItem &it : doc->pages[size_t(page - 1)].items) {
                const ItemStyle &st = doc->styles[size_t(it.style)];
                if (it.kind == PageItem::Kind::Line) {
                    p.setPen(QPen(st.lineColor, std::max(1, st.lineWidth)));
                    const double y = it.rect.top() + it.rect.height() / 2.0;
                    p.drawLine(QPointF(it.rect.left(), y), QPointF(it.rect.left() + it.rect.width(), y));
                    continue;
                }
                if (it.kind != PageItem::Kind::Text)
                    continue;
                auto &fm = metrics[size_t(it.style)];
                if (!fm)
                    fm = std::make_unique<QFontMetricsF>(st.font);
                p.setFont(st.font);
                p.setPen(st.color);
                const QString text = it.deferred ? doc->itemText(page, it) : it.text;
                double x = it.rect.left();
                if (st.alignment & Qt::AlignRight)
                    x += it.rect.width() - fm->horizontalAdvance(text);
                else if (st.alignment & Qt::AlignHCenter)
                    x += (it.rect.width() - fm->horizontalAdvance(text)) / 2;
                p.drawText(QPointF(x, it.rect.top() + fm->ascent()), text);
            }
        }
        p.end();
    }
    state.counters["pages"] = double(doc->pageCount());
}

BENCHMARK(BM_LayoutPayments5000)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);
BENCHMARK(BM_RenderPdfPayments5000)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);
BENCHMARK(BM_BarePainterPdf5000)->Unit(benchmark::kMillisecond)->Apply(bench::bestOfThree);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
