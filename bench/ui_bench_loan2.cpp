// What the user of the balloon, APR and chart pages waits for: each case
// times one action on the real pages plus the repaint of the window that
// shows its result, at the largest sizes the program allows. Every case must
// fit in one frame (16 ms, median).

#include "common/chart/chart_view.h"
#include "loan/loan_chart_window.h"
#include "loan/loan_tab.h"
#include "shell/main_tabs.h"
#include "support/shell_harness.h"
#include "ui_bench_frames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The loan tab on the shell harness the UI tests use, shown offscreen.
class UiBenchApp : public ShellHarness {
public:
    UiBenchApp()
    {
        loan = new LoanTab(tabs, *context, window.get());
        onDecimalPlaces = [this](const QString& format) { loan->OnDecimalPlacesChanged(format); };
        loan->LoadAprAnalysis();
        loan->Load();
        tabs.tabMain->setCurrentIndex(MainTabs::Loan);
        window->show();
        Frame();
    }

    static UiBenchApp& For(const std::string& key, const std::function<void(UiBenchApp&)>& setUp = {})
    {
        return CachedApp<UiBenchApp>(key, setUp);
    }

    // A frame after an action: the posted events (layout) run, then every
    // shown window of the program paints as the screen would show it.
    void Frame()
    {
        QCoreApplication::sendPostedEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                top->repaint();
        QCoreApplication::processEvents();
    }

    template <typename T>
    T* Find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void Set(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
    void Click(int button) { buttons->Button(button)->click(); }

    LoanTab* loan = nullptr;
};

// The balloon example at `months` monthly periods with its page in front.
void BalloonLoan(UiBenchApp& app, int months)
{
    app.tabs.tabLoan0->setCurrentIndex(1);
    auto* units = app.Find<QComboBox>("cboPeri2(1)");
    units->setCurrentIndex(1);  // "Months"
    app.Set("txtP2", QStringLiteral("100,000.00"));
    app.Set("txtI2", QStringLiteral("6"));
    app.Set("txtN2", QString::number(months));
    app.Set("txtB", QStringLiteral("50,000.00"));
}

// cmd(18) "Calc" at 6,001 periods, again with the schedule already there
// (first = 0; its first run is the first Calc of the process) or right after
// a 60-period run (first = 1); the schedule page in front shows the new rows.
void BM_BalloonCalc6001(benchmark::State& state)
{
    const bool first = state.range(0) == 1;
    UiBenchApp& app = UiBenchApp::For(first ? "balloonFirst" : "balloon", [](UiBenchApp& app) {
        BalloonLoan(app, 6001);
        app.tabs.tabBalloon->setCurrentIndex(1);
    });
    TimeFrames(
        state, app,
        [&] {
            if (!first)
                return;
            app.Set("txtN2", QStringLiteral("60"));
            app.Click(18);
            app.Frame();
            app.Set("txtN2", QStringLiteral("6001"));
        },
        [&] { app.Click(18); });
}
UI_BENCHMARK(BM_BalloonCalc6001)->Arg(0)->Arg(1);

// cmd(19) "ReCalc" of the APR page with a new rate each time.
void BM_AprReCalc(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("apr", [](UiBenchApp& app) { app.tabs.tabLoan0->setCurrentIndex(2); });
    int k = 0;
    TimeFrames(
        state, app, [&] { app.Set("Entry(3)", (k++ % 2) ? QStringLiteral("8.25") : QStringLiteral("8.125")); },
        [&] { app.Click(19); });
}
UI_BENCHMARK(BM_AprReCalc);

// A 500-year monthly loan (6,000 payments) calculated.
void Loan6000(UiBenchApp& app)
{
    app.Set("txtP", QStringLiteral("200000"));
    app.Set("txtI", QStringLiteral("7.5"));
    app.Set("txtN", QStringLiteral("500"));
    app.Click(8);
}

QTabWidget* ChartTabs(UiBenchApp& app)
{
    return app.loan->ChartWindow()->findChild<QTabWidget*>(QStringLiteral("tabMain"));
}

// cmd(7) opens the loan charts of the 6,000-payment loan with the given
// chart tab in front: 0 Cumulative (500 yearly rows; the first open of the
// process), 1 per Payment (6,000 rows), 2 Summary.
void BM_LoanChartOpen6000(benchmark::State& state)
{
    const int page = int(state.range(0));
    UiBenchApp& app = UiBenchApp::For("chart" + std::to_string(page), [page](UiBenchApp& app) {
        Loan6000(app);
        if (page == 0)
            return;
        app.Click(7);
        ChartTabs(app)->setCurrentIndex(page);
        app.loan->ChartWindow()->close();
    });
    TimeFrames(
        state, app,
        [&] {
            if (QWidget* window = app.loan->ChartWindow())
                window->close();
        },
        [&] { app.Click(7); });
    state.counters["rows"] = app.loan->ChartWindow()->Chart(page == 1 ? 3 : 1)->Model().Rows();
}
UI_BENCHMARK(BM_LoanChartOpen6000)->DenseRange(0, 2);

// A change of the chart tab to tab k (from the tab before it) in the open
// charts of the 6,000-payment loan.
void BM_LoanChartTabChange(benchmark::State& state)
{
    const int page = int(state.range(0));
    UiBenchApp& app = UiBenchApp::For("chart tab" + std::to_string(page), [](UiBenchApp& app) {
        Loan6000(app);
        app.Click(7);
    });
    QTabWidget* tabs = ChartTabs(app);
    TimeFrames(
        state, app, [&] { tabs->setCurrentIndex((page + tabs->count() - 1) % tabs->count()); },
        [&] { tabs->setCurrentIndex(page); });
}
UI_BENCHMARK(BM_LoanChartTabChange)->DenseRange(0, 2);

// The per Payment chart of 6,000 payments from "Bar" to "Line".
void BM_LoanChartBarToLine(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("bar to line", [](UiBenchApp& app) {
        Loan6000(app);
        app.Click(7);
        ChartTabs(app)->setCurrentIndex(1);
    });
    const auto option = [&app](int index) {
        return app.loan->ChartWindow()->findChild<QAbstractButton*>(QStringLiteral("optChart3(%1)").arg(index));
    };
    TimeFrames(
        state, app, [&] { option(0)->click(); }, [&] { option(1)->click(); });
}
UI_BENCHMARK(BM_LoanChartBarToLine);

}  // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, ReleaseCachedApp<UiBenchApp>);
}
