#pragma once

// What every UI benchmark program shares: one application per case, kept
// over the case's repetitions; one timed action per iteration; and main.
//
//   class MyApp : public ShellHarness { ... void Frame(); };
//   MyApp& app = CachedApp<MyApp>("case", [](MyApp& app) { /* once per case */ });
//   TimeFrames(state, app, [&] { /* untimed */ }, [&] { /* the action */ });
//   int main(int argc, char** argv) { return RunUiBenchmarks(argc, argv, ReleaseCachedApp<MyApp>); }

#include "app/memory_tuning.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

template <class App> std::unique_ptr<App>& CachedAppSlot()
{
    static std::unique_ptr<App> app;
    return app;
}

// The application of the case named key (arguments included): built and set
// up on the case's first repetition, kept for the others, replaced when
// another case starts so that none inherits another's pages.
template <class App> App& CachedApp(const std::string& key, const std::function<void(App&)>& setUp = {})
{
    static std::string currentKey;
    std::unique_ptr<App>& app = CachedAppSlot<App>();
    if (!app || key != currentKey) {
        app.reset();
        app = std::make_unique<App>();
        currentKey = key;
        if (setUp)
            setUp(*app);
        app->Frame();
    }
    return *app;
}

// The last application goes while Qt is still there.
template <class App> void ReleaseCachedApp()
{
    CachedAppSlot<App>().reset();
}

// The process's first timed action, reported beside the median as
// "first_ms" when QUILLMARK_BENCH_FIRST is set. bench/first_and_again.sh runs
// each case alone in a fresh process with it set, so the figure is what the
// user meets the first time: fonts, glyph caches, lazily made pages and
// windows, first allocations of large models.
inline void NoteFirstAction(benchmark::State& state, double milliseconds)
{
    static const bool wanted = qEnvironmentVariableIsSet("QUILLMARK_BENCH_FIRST");
    static const double first = milliseconds;
    if (wanted)
        state.counters["first_ms"] = first;
}

// Times an action written out in a case's own loop for NoteFirstAction.
class FirstActionClock {
public:
    explicit FirstActionClock(benchmark::State& state) : state_(state) {}
    void Stop() const
    {
        NoteFirstAction(state_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    }

private:
    benchmark::State& state_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// One timed action per iteration: prepare (untimed), then the action and
// its frame. Each case runs as repetitions of one iteration, so the median
// reported is the median of single actions.
template <class App>
void TimeFrames(benchmark::State& state, App& app, const std::function<void()>& prepare,
                const std::function<void()>& action)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare)
            prepare();
        app.Frame();
        state.ResumeTiming();
        const FirstActionClock clock(state);
        action();
        app.Frame();
        clock.Stop();
    }
}

// 15, or QUILLMARK_BENCH_REPETITIONS (1 profiles the first action alone).
inline const int kUiRepetitions = [] {
    bool ok = false;
    const int repetitions = qEnvironmentVariableIntValue("QUILLMARK_BENCH_REPETITIONS", &ok);
    return ok && repetitions > 0 ? repetitions : 15;
}();

// Wall time, milliseconds, single-action repetitions, aggregates only.
#define UI_BENCHMARK(fn)                                                                                             \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kUiRepetitions)       \
        ->ReportAggregatesOnly(true)

// main of a UI benchmark program: the allocator as the program sets it,
// offscreen Qt, US number formats; release ends the cached application.
inline int RunUiBenchmarks(int argc, char** argv, void (*release)())
{
    if (!KeepFreedMemory())  // as the program does
        qWarning("the allocator keeps no freed memory here: times include fresh pages");
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    release();
    benchmark::Shutdown();
    return 0;
}
