// Reading rich text whose one paragraph holds 80,000 formatting runs (every word bold or not,
// in turn), as a letter pasted from a word processor can: the reader must stay linear in its input.
#include "platform/office/rtf_reader.h"

#include "benchmarks/gui_benchmark_main.h"
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRuns = 80000;

QByteArray manyRuns()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset161 Arial;}}\\pard ";
    rtf.reserve(kRuns * 12);
    for (int i = 0; i < kRuns; ++i)
        rtf += (i % 2 == 0 ? "\\b word " : "\\b0 \\'e1\\'e2 ");
    rtf += "\\par}";
    return rtf;
}

void BM_ReadRtf80000Runs(benchmark::State &state)
{
    const QByteArray rtf = manyRuns();
    for (auto _ : state) {
        QTextDocument doc;
        platform::office::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_ReadRtf80000Runs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
