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
#include "ui_bench_frames.h"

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

    // The application of the case named key, kept over its repetitions.
    static UiBenchApp& For(const std::string& key, const std::function<void(UiBenchApp&)>& setUp = {})
    {
        return CachedApp<UiBenchApp>(key, setUp);
    }
    static void Release() { ReleaseCachedApp<UiBenchApp>(); }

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
};
