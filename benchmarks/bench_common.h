#pragma once
// How every benchmark of the project reports: the best of three runs, beside the mean.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace bench {

// Best of three runs, as the figures are compared.
inline double minOf(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline void bestOfThree(benchmark::internal::Benchmark *b)
{
    b->Repetitions(3)->ComputeStatistics("min", minOf)->DisplayAggregatesOnly(true);
}

}  // namespace bench
