#pragma once

// The program's calculators on the shell harness the UI tests use, shown in
// an offscreen window, for benchmarks that time what the user waits for: an
// action and the repaint that shows its result.
//
// A new calculator adds its tab in the constructor and its decimal-places
// reaction in onDecimalPlaces; its cases use Find() by objectName and time
// with TimeFrames():
//
//   void BM_MyAction(benchmark::State& state)
//   {
//       UiBenchApp& app = UiBenchApp::For("my-action", [](UiBenchApp& app) { /* once per case */ });
//       TimeFrames(state, app, [&] { /* untimed, before each action */ }, [&] { /* the action */ });
//   }
//   UI_BENCHMARK(BM_MyAction);

#include "annuity/annuity_tab.h"
#include "depreciation/depreciation_tab.h"
#include "inflation/inflation_page.h"
#include "investment/investment_tab.h"
#include "loan/loan_tab.h"
#include "support/shell_harness.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

class UiBenchApp : public ShellHarness {
public:
    UiBenchApp()
    {
        investment = new InvestmentTab(tabs, *context, window.get());
        depreciation = new DepreciationTab(tabs, *context, window.get());
        loan = new LoanTab(tabs, *context, window.get());
        inflation = new InflationPage(*context, tabs.inflationPage);
        annuity = new AnnuityTab(tabs, *context, window.get());
        onDecimalPlaces = [this](const QString& format) {
            investment->OnDecimalPlacesChanged(format);
            depreciation->OnDecimalPlacesChanged(format);
            loan->OnDecimalPlacesChanged(format);
        };
        investment->Load();
        depreciation->Load();
        loan->Load();
        inflation->Load();
        annuity->Load();
        window->show();
        Frame();
    }

    // The application of the case named key (arguments included): built and
    // set up on the case's first repetition, kept for the others, replaced
    // when another case starts so that none inherits another's sheets.
    static UiBenchApp& For(const std::string& key, const std::function<void(UiBenchApp&)>& setUp = {})
    {
        static std::string currentKey;
        std::unique_ptr<UiBenchApp>& app = current();
        if (!app || key != currentKey) {
            app.reset();
            app = std::make_unique<UiBenchApp>();
            currentKey = key;
            if (setUp)
                setUp(*app);
            app->Frame();
        }
        return *app;
    }
    static void Release() { current().reset(); }

    // What a frame after an action does: the posted events run the layouts,
    // then the update request paints what changed into the window's backing
    // store and flushes it, as the screen would show it. An action whose
    // result looks the same as before paints nothing.
    void Frame()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    template <typename T>
    T* Find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    InvestmentTab* investment = nullptr;
    DepreciationTab* depreciation = nullptr;
    LoanTab* loan = nullptr;
    InflationPage* inflation = nullptr;
    AnnuityTab* annuity = nullptr;

private:
    static std::unique_ptr<UiBenchApp>& current()
    {
        static std::unique_ptr<UiBenchApp> app;
        return app;
    }
};

// One timed action per iteration: prepare (untimed), then the action and
// its frame. Each case runs as repetitions of one iteration, so the median
// reported is the median of single actions.
inline void TimeFrames(benchmark::State& state, UiBenchApp& app, const std::function<void()>& prepare,
                       const std::function<void()>& action)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare)
            prepare();
        app.Frame();
        state.ResumeTiming();
        action();
        app.Frame();
    }
}

inline constexpr int kUiRepetitions = 15;

// Wall time, milliseconds, single-action repetitions, aggregates only.
#define UI_BENCHMARK(fn)                                                                                             \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kUiRepetitions)       \
        ->ReportAggregatesOnly(true)
