// The Inflation tab of the real main window, offscreen, at its largest table
// (200 years): what the user waits for after a click, the action and the
// repaint that shows its result.
//   BM_InflationConvert200: cmd(10) over all 200 years, mid-year convention.
//   BM_InflationApply200:   Apply of a new 200-year table with a default rate.

#include "app/main_window.h"
#include "common/services/qt_desktop_services.h"
#include "settings/settings_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A first run in a scratch folder with the Inflation tab in front.
class InflationWindow {
public:
    InflationWindow()
        : settings_(scratch_.filePath(QStringLiteral("settings.conf"))),
          window_(settings_, services_, scratch_.filePath(QStringLiteral("data")))
    {
        window_.LoadMainWindow();
        window_.resize(960, 680);
        window_.show();
        window_.Tabs().tabMain->setCurrentIndex(3);
        QApplication::processEvents();
    }

    template <class T>
    T* Find(const char* name)
    {
        return window_.findChild<T*>(QString::fromLatin1(name));
    }
    // A new table from start to end at 2.5 %.
    void Apply(int start, int end)
    {
        Find<QLineEdit>("txtStartYear")->setText(QString::number(start));
        Find<QLineEdit>("txtEndYear")->setText(QString::number(end));
        Find<QAbstractButton>("cmdApply")->click();
    }
    void Repaint() { window_.repaint(); }
    MainWindow& Window() { return window_; }

private:
    QTemporaryDir scratch_;
    SettingsStore settings_;
    QtDesktopServices services_;
    MainWindow window_;
};

void BM_InflationConvert200(benchmark::State& state)
{
    InflationWindow w;
    w.Find<QAbstractButton>("cmdNewInfFile")->click();
    w.Find<QLineEdit>("txtInfRate")->setText(QStringLiteral("2.5"));
    w.Apply(1801, 2000);
    w.Find<QAbstractButton>("optMidYr")->click();
    w.Find<QLineEdit>("txtYear1")->setText(QStringLiteral("100"));
    int round = 0;
    for (auto _ : state) {
        // A new amount each round, so that the result field changes and repaints.
        w.Find<QLineEdit>("txtYear1")->setText(QString::number(100 + (++round % 2)));
        w.Window().DispatchButton(10);
        w.Repaint();
    }
    if (w.Find<QLineEdit>("txtYear2")->text().isEmpty())
        state.SkipWithError("no result");
}
BENCHMARK(BM_InflationConvert200)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InflationApply200(benchmark::State& state)
{
    InflationWindow w;
    w.Find<QAbstractButton>("cmdNewInfFile")->click();
    w.Find<QLineEdit>("txtInfRate")->setText(QStringLiteral("2.5"));
    int round = 0;
    for (auto _ : state) {
        // Other years each round, so that every heading and list entry changes.
        const int start = (++round % 2) ? 1801 : 1701;
        w.Apply(start, start + 199);
        w.Repaint();
    }
    if (w.Find<QComboBox>("cmboYear2")->count() != 200)
        state.SkipWithError("the table did not get 200 years");
}
BENCHMARK(BM_InflationApply200)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

#ifdef QUILLMARK_INFLATION_UI_BENCH_MAIN
// On its own the file is a program; joined to the UI benchmark program, that
// program's main runs these cases too.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#endif
