// The workbook import at its largest: 255 worksheets (as many cases as the
// summary report holds) of 361 flows each. Target: under 2 s for the whole
// import, with the progress window stepped at least every 100 ms.

#include "common/grid/grid_file.h"
#include "common/workbook/workbook_reader.h"
#include "investment/cash_flow_import.h"
#include "investment/investment_tab.h"
#include "investment/report_grid_panel.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"
#include "support/shell_harness.h"
#include "support/test_workbooks.h"
#include "ui_bench_frames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kSheets = 255;
constexpr int kFlows = 361;

// The workbook, written once: sheet s holds its rate in A1 and its flows
// down column B from row 2.
const QString& Workbook()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("projects.xlsx"));
        std::vector<TestSheet> sheets;
        for (int s = 1; s <= kSheets; ++s) {
            TestSheet sheet{QStringLiteral("Project %1").arg(s), {}};
            sheet.cells.push_back({1, 1, 0.05 + s / 10000.0, {}, {}});
            for (int k = 0; k < kFlows; ++k)
                sheet.cells.push_back({2 + k, 2, k == 0 ? -100000.0 * s : 1000.0 + k, {}, {}});
            sheets.push_back(std::move(sheet));
        }
        if (!WriteTestXlsx(file, sheets))
            qFatal("cannot write the benchmark workbook");
        return file;
    }();
    return path;
}

ImportPlan Plan()
{
    ImportPlan plan;
    plan.flows = *ParseFlowRange(QStringLiteral("B2:B362"), FlowLayout::ColumnWise).range;
    plan.rateCell = ImportCell{1, 1};
    plan.title = ImportTitle::SheetName;
    plan.firstSheet = 1;
    plan.lastSheet = kSheets;
    return plan;
}

// Opening the workbook and reading every set, the part the progress window
// covers; max_step_ms is the longest wait between two progress steps.
void BM_ReadWorkbookSets(benchmark::State& state)
{
    const QString& path = Workbook();
    double maxStep = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const WorkbookProgress progress = [&](int, int) {
            maxStep = std::max(maxStep, double(clock.restart()));
            return true;
        };
        const WorkbookOpenResult opened = OpenWorkbook(path, progress);
        if (!opened.reader)
            state.SkipWithError("the workbook did not open");
        const ImportRead read = ReadImportSets(*opened.reader, Plan(), progress);
        maxStep = std::max(maxStep, double(clock.elapsed()));
        benchmark::DoNotOptimize(read.sets.data());
    }
    state.counters["max_step_ms"] = maxStep;
}
BENCHMARK(BM_ReadWorkbookSets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole import as the user waits for it: "Import to Summary" on the real
// page until the report page is in front with its 255 cases.
class ImportBenchApp : public ShellHarness {
public:
    ImportBenchApp()
    {
        QDir().mkpath(context->dataFolder + QStringLiteral("/Reports"));
        SaveGridFile(context->dataFolder + QStringLiteral("/Reports/Report.twg"), EmptyReport());
        investment = new InvestmentTab(tabs, *context, window.get());
        investment->Load();
        // The start-up message about the worksheet template missing from this
        // scratch data folder is not the import's.
        services.messages.clear();
        const auto box = [this](int index) {
            return window->findChild<QLineEdit*>(QStringLiteral("txt(%1)").arg(index));
        };
        box(0)->setText(Workbook());
        window->findChild<QWidget*>(QStringLiteral("Option1(1)"))->setProperty("checked", true);
        box(4)->setText(QStringLiteral("B2:B362"));
        window->findChild<QWidget*>(QStringLiteral("Option1(5)"))->setProperty("checked", true);
        box(3)->setText(QStringLiteral("A1"));
        window->findChild<QWidget*>(QStringLiteral("Option1(7)"))->setProperty("checked", true);
        tabs.tabInvst->setCurrentIndex(3);
        window->show();
        QApplication::processEvents();
    }
    InvestmentTab* investment = nullptr;
};

void BM_ImportToSummaryReport(benchmark::State& state)
{
    ImportBenchApp app;
    auto* import = app.window->findChild<QPushButton*>(QStringLiteral("cmdBtn(1)"));
    for (auto _ : state) {
        state.PauseTiming();
        // Each import starts from an empty report: a second one would not fit.
        app.investment->Report().Panel().Report() = EmptyReport();
        app.tabs.tabInvst->setCurrentIndex(3);
        QApplication::processEvents();
        state.ResumeTiming();
        const FirstActionClock clock(state);
        import->click();
        QApplication::processEvents();
        app.window->repaint();
        clock.Stop();
    }
    const GridModel& report = app.investment->Report().Panel().Report();
    if (report.Cols() != kSheets + 1 || !app.services.messages.isEmpty())
        state.SkipWithError("the import did not give 255 cases");
    state.counters["cases"] = report.Cols() - 1;
    state.counters["max_step_ms"] = double(app.services.longestProgressGapMs);
}
BENCHMARK(BM_ImportToSummaryReport)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Workbook();  // written before any case is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
