// What the user waits for on the annuity tab, at the longest terms the pages
// take (32,767 periods): Calc on the Savings and the Distributions page, the
// schedule page brought to the front, and opening each chart. Each case
// times the action and the frame that shows its result.

#include "ui_bench_app.h"

#include "annuity/annuity_chart_window.h"
#include "annuity/annuity_tab.h"
#include "common/chart/chart_view.h"
#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr int kSavingsPage = 0;
constexpr int kDistributionsPage = 1;
constexpr int kSchedulePage = 2;

void Fill(UiBenchApp& app, std::initializer_list<std::pair<const char*, const char*>> fields)
{
    for (auto [name, text] : fields)
        app.Find<QLineEdit>(name)->setText(QString::fromLatin1(text));
}

// Picks a list entry as the user does (its handler runs).
void Pick(UiBenchApp& app, const char* name, const QString& item)
{
    auto* box = app.Find<QComboBox>(name);
    const int index = box->findText(item);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void ShowAnnuityPage(UiBenchApp& app, int page)
{
    app.tabs.tabMain->setCurrentIndex(MainTabs::Annuity);
    app.tabs.tabAnn->setCurrentIndex(page);
}

// A result field that shows a figure.
bool Shows(UiBenchApp& app, const char* name)
{
    const QString text = app.Find<QLineEdit>(name)->text();
    return !text.isEmpty() && text != QStringLiteral("N/A");
}

// 100 a year for `years` years at 1 % on top of 1,000: at 32,767 the longest
// savings schedule. Growing deposits add 0.01 % with every deposit.
void Savings(UiBenchApp& app, const char* years, bool growing)
{
    ShowAnnuityPage(app, kSavingsPage);
    Fill(app, {{"txtPV", "1,000.00"}, {"txtEachDep", "100.00"}, {"txtInstRate", "1"}, {"txtNumYears", years}});
    Pick(app, "cboDepositType", growing ? QStringLiteral("Percentage Increase") : QStringLiteral("Level Deposits"));
    Fill(app, {{"txtIncreaseRate", "0.01"}});
    Pick(app, "cboDepPerYear", QStringLiteral("Annually (1)"));
}

// 1,000,000 paid out yearly over 32,767 years at 1 %: the longest payout schedule.
void LongestPayout(UiBenchApp& app)
{
    ShowAnnuityPage(app, kDistributionsPage);
    Fill(app, {{"txtPV_d", "1,000,000.00"}, {"txtInstRate_d", "1"}});
    app.Find<QAbstractButton>("optCalculated_dd(0)")->click();
    Fill(app, {{"txtNumYears_d", "32767"}});
    Pick(app, "cboDepPerYear_d", QStringLiteral("Annually (1)"));
}

// A new opening balance or present value before each Calc, so that the
// result changes and is painted.
void Alternate(UiBenchApp& app, const char* field)
{
    auto* edit = app.Find<QLineEdit>(field);
    edit->setText(edit->text() == QStringLiteral("2,000.00") ? QStringLiteral("1,000.00")
                                                             : QStringLiteral("2,000.00"));
}

// Calc on the Savings page at 32,767 years; Arg 1: growing deposits.
void BM_AnnuitySavingsCalc(benchmark::State& state)
{
    const bool growing = state.range(0) != 0;
    UiBenchApp& app = UiBenchApp::For("annuity-savings" + std::to_string(state.range(0)),
                                      [growing](UiBenchApp& app) { Savings(app, "32767", growing); });
    TimeFrames(state, app, [&] { Alternate(app, "txtPV"); }, [&] { app.buttons->Button(13)->click(); });
    if (!Shows(app, "txtFV"))
        state.SkipWithError("no future value");
}
UI_BENCHMARK(BM_AnnuitySavingsCalc)->Arg(0)->Arg(1);

// Calc with the most deposits: 52 a year for 630 years, each 0.01 % more.
void BM_AnnuitySavingsCalcWeekly(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("annuity-weekly", [](UiBenchApp& app) {
        Savings(app, "630", true);
        Pick(app, "cboDepPerYear", QStringLiteral("Weekly (52)"));
    });
    TimeFrames(state, app, [&] { Alternate(app, "txtPV"); }, [&] { app.buttons->Button(13)->click(); });
    if (!Shows(app, "txtFV"))
        state.SkipWithError("no future value");
}
UI_BENCHMARK(BM_AnnuitySavingsCalcWeekly);

// Calc on the Distributions page: the payout over 32,767 years.
void BM_AnnuityPayoutCalc(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("annuity-payout", LongestPayout);
    auto* pv = app.Find<QLineEdit>("txtPV_d");
    TimeFrames(
        state, app,
        [&] {
            pv->setText(pv->text() == QStringLiteral("2,000,000.00") ? QStringLiteral("1,000,000.00")
                                                                     : QStringLiteral("2,000,000.00"));
        },
        [&] { app.buttons->Button(16)->click(); });
    if (!Shows(app, "txtEachDep_d"))
        state.SkipWithError("no payout");
}
UI_BENCHMARK(BM_AnnuityPayoutCalc);

// The schedule page brought to the front with 32,767 years in its grid.
void BM_AnnuitySchedulePage(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("annuity-schedule", [](UiBenchApp& app) {
        Savings(app, "32767", false);
        app.buttons->Button(13)->click();
    });
    TimeFrames(
        state, app, [&] { app.tabs.tabAnn->setCurrentIndex(kSavingsPage); },
        [&] { app.tabs.tabAnn->setCurrentIndex(kSchedulePage); });
}
UI_BENCHMARK(BM_AnnuitySchedulePage);

// Opening a chart from a closed window: the button, the refill and the first frame.
void OpenChart(benchmark::State& state, UiBenchApp& app, int button)
{
    auto chart = [&app] { return app.window->findChild<AnnuityChartWindow*>(); };
    TimeFrames(
        state, app,
        [&] {
            if (AnnuityChartWindow* window = chart())
                window->close();
        },
        [&] { app.buttons->Button(button)->click(); });
    if (!chart() || chart()->Chart(1)->Model().Rows() == 0)
        state.SkipWithError("nothing charted");
}

// The savings chart; Arg: the years (80 is the longest schedule charted year
// by year, 30 a common one).
void BM_AnnuitySavingsChart(benchmark::State& state)
{
    const std::string years = std::to_string(state.range(0));
    UiBenchApp& app = UiBenchApp::For("annuity-savings-chart" + years, [years](UiBenchApp& app) {
        Savings(app, years.c_str(), false);
        app.buttons->Button(13)->click();
    });
    OpenChart(state, app, 12);
}
UI_BENCHMARK(BM_AnnuitySavingsChart)->Arg(32767)->Arg(80)->Arg(30);

void BM_AnnuityPayoutChart(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("annuity-payout-chart", [](UiBenchApp& app) {
        LongestPayout(app);
        app.buttons->Button(16)->click();
    });
    OpenChart(state, app, 15);
}
UI_BENCHMARK(BM_AnnuityPayoutChart);

// A change of the chart tab (0 Schedule, 1 Summary) in the open savings
// chart of 32,767 years.
void BM_AnnuityChartTabChange(benchmark::State& state)
{
    const int page = int(state.range(0));
    UiBenchApp& app = UiBenchApp::For("annuity chart tab" + std::to_string(page), [](UiBenchApp& app) {
        Savings(app, "32767", false);
        app.buttons->Button(13)->click();
        app.buttons->Button(12)->click();
    });
    auto* tabs = app.window->findChild<AnnuityChartWindow*>()->findChild<QTabWidget*>(QStringLiteral("tabMain"));
    TimeFrames(
        state, app, [&] { tabs->setCurrentIndex(1 - page); }, [&] { tabs->setCurrentIndex(page); });
}
UI_BENCHMARK(BM_AnnuityChartTabChange)->DenseRange(0, 1);

}  // namespace
