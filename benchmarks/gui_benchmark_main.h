#pragma once
// The main of a benchmark program that needs the window system's fonts (text layout, reports):
// a QGuiApplication on the offscreen platform unless another one is asked for, then the benchmarks.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

inline int runGuiBenchmarks(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
