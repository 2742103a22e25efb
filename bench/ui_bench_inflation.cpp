// The Inflation tab on the UI benchmark's shell, at its largest table
// (200 years): what the user waits for after a click, the action and the
// repaint that shows its result.
//   BM_InflationConvert200: cmd(10) over all 200 years, mid-year convention.
//   BM_InflationApply200:   Apply of a new 200-year table with a default rate.

#include "ui_bench_app.h"

#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The Inflation tab in front, a new table of 200 years at 2.5 % from start.
void NewTable(UiBenchApp& app, int start)
{
    app.tabs.tabMain->setCurrentIndex(MainTabs::Inflation);
    app.Find<QAbstractButton>("cmdNewInfFile")->click();
    app.Find<QLineEdit>("txtInfRate")->setText(QStringLiteral("2.5"));
    app.Find<QLineEdit>("txtStartYear")->setText(QString::number(start));
    app.Find<QLineEdit>("txtEndYear")->setText(QString::number(start + 199));
    app.Find<QAbstractButton>("cmdApply")->click();
}

void BM_InflationConvert200(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("inflation-convert", [](UiBenchApp& app) {
        NewTable(app, 1801);
        app.Find<QAbstractButton>("optMidYr")->click();
    });
    // A new amount each time, so that the result field changes and repaints.
    // Each repetition is a new call: the amount alternates on what the field holds.
    auto* amount = app.Find<QLineEdit>("txtYear1");
    TimeFrames(
        state, app,
        [&] { amount->setText(amount->text() == QLatin1String("100") ? QStringLiteral("101") : QStringLiteral("100")); },
        [&] { app.buttons->DispatchButton(10); });
    if (app.Find<QLineEdit>("txtYear2")->text().isEmpty())
        state.SkipWithError("no result");
}
UI_BENCHMARK(BM_InflationConvert200);

void BM_InflationApply200(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("inflation-apply", [](UiBenchApp& app) { NewTable(app, 1801); });
    // Other years each time, so that every heading and list entry changes.
    auto* first = app.Find<QComboBox>("cmboYear1");
    TimeFrames(
        state, app,
        [&] {
            app.Find<QAbstractButton>("cmdNewInfFile")->click();
            app.Find<QLineEdit>("txtInfRate")->setText(QStringLiteral("2.5"));
            const int start = first->itemText(0) == QLatin1String("1801") ? 1701 : 1801;
            app.Find<QLineEdit>("txtStartYear")->setText(QString::number(start));
            app.Find<QLineEdit>("txtEndYear")->setText(QString::number(start + 199));
        },
        [&] { app.Find<QAbstractButton>("cmdApply")->click(); });
    if (app.Find<QComboBox>("cmboYear2")->count() != 200)
        state.SkipWithError("the table did not get 200 years");
}
UI_BENCHMARK(BM_InflationApply200);

}  // namespace
