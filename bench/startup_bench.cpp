// Launch to the first painted frame and to the painted sign-in screen: the app against a bare
// QMainWindow, in pairs, each in a fresh process (dynamic loading included). Reports the medians,
// the ratios of the app to the bare window, and the same for the peak resident set at the sign-in
// screen and for the shared libraries loaded by then.

#include "child_launch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

void launchToFirstPaint(benchmark::State &state)
{
    QList<double> firstMs, loginMs, bareMs, appKb, bareKb, appLibraries, firstPaintLibraries, bareLibraries;
    for (auto _ : state) {
        const std::optional<ChildFigure> bare = launchChild(QStringLiteral("startup_probe_bare"));
        const std::optional<QList<ChildFigure>> app = launchChildLines(QStringLiteral("startup_probe_app"), {}, 2);
        if (!bare || !app) {
            state.SkipWithError("a probe did not report its paints");
            return;
        }
        bareMs << bare->launchMs;
        firstMs << app->at(0).launchMs;
        loginMs << app->at(1).launchMs;
        // Each line: peak resident set in KiB, then the shared libraries loaded.
        const auto figure = [](const ChildFigure &child, int field) {
            return child.line.split(' ').value(field).toDouble();
        };
        bareKb << figure(*bare, 0);
        appKb << figure(app->at(1), 0);
        bareLibraries << figure(*bare, 1);
        firstPaintLibraries << figure(app->at(0), 1);
        appLibraries << figure(app->at(1), 1);
        state.SetIterationTime(app->at(1).launchMs / 1000);
    }
    state.counters["bareMs"] = medianOf(bareMs);
    state.counters["firstPaintMs"] = medianOf(firstMs);
    state.counters["loginMs"] = medianOf(loginMs);
    state.counters["firstPaintRatio"] = medianOf(firstMs) / medianOf(bareMs);
    state.counters["loginRatio"] = medianOf(loginMs) / medianOf(bareMs);
    state.counters["appRssMB"] = medianOf(appKb) / 1024;
    state.counters["bareRssMB"] = medianOf(bareKb) / 1024;
    state.counters["rssRatio"] = medianOf(appKb) / medianOf(bareKb);
    state.counters["bareLibs"] = medianOf(bareLibraries);
    state.counters["firstPaintLibs"] = medianOf(firstPaintLibraries);
    state.counters["loginLibs"] = medianOf(appLibraries);
}

} // namespace

BENCHMARK(launchToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
