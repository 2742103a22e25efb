// The summary report and the cash-flow charts at their largest: each case
// times one action on the real pages plus the repaint of the windows that
// show its result. Every case must fit in one frame (16 ms, median).

#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_undo.h"
#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_chart_window.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/cross_case_chart_window.h"
#include "investment/investment_tab.h"
#include "investment/report_grid_panel.h"
#include "investment/report_irr_check.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"
#include "support/shell_harness.h"
#include "ui_bench_frames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kFlows = CashFlowEntryPage::kMaxFlowRow;

// The investment tab on the shell harness, shown offscreen, with 361 flows
// taken at 10 % (a cost, then monthly returns).
class ReportBenchApp : public ShellHarness {
public:
    ReportBenchApp()
    {
        QDir().mkpath(context->dataFolder + QStringLiteral("/Reports"));
        SaveGridFile(context->dataFolder + QStringLiteral("/Reports/Report.twg"), EmptyReport());
        investment = new InvestmentTab(tabs, *context, window.get());
        onDecimalPlaces = [this](const QString& format) { investment->OnDecimalPlacesChanged(format); };
        investment->Load();
        Sheet& entry = investment->Entry().EntrySheet();
        for (int row = 1; row <= kFlows; ++row)
            entry.SetNumber(row, 1, row == 1 ? -100000.0 : 1000.0 + row);
        investment->Entry().findChild<QLineEdit*>(QStringLiteral("txtDiscRate"))->setText(QStringLiteral("10"));
        investment->Entry().TakeRows(1, kFlows);
        window->show();
        Frame();
    }

    GridModel& Report() const { return investment->Report().Panel().Report(); }

    // A report of `cases` cases of 361 flows each: two added as the page
    // adds them (shaded and plain), then copied across.
    void FillReport(int cases)
    {
        GridModel report = EmptyReport();
        const ReportCaseInput input = investment->Entry().ReportInput();
        AddCaseToReport(report, input);
        AddCaseToReport(report, input);
        report.SetCols(cases + 1);
        for (int col = 3; col <= cases; ++col) {
            report.SetColumnWidth(col, report.ColumnWidth(1));
            for (int row = 0; row < report.Rows(); ++row)
                report.SetCell(row, col, report.Cell(row, 2 - col % 2));
            report.SetText(0, col, QStringLiteral("Case %1").arg(col));
        }
        Report() = report;
    }

    // What a frame after an action does: the posted events (layouts, chart
    // redraws), then every shown window painted as the screen would show it.
    void Frame()
    {
        QCoreApplication::sendPostedEvents();
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible())
                shown->repaint();
        }
        QCoreApplication::processEvents();
    }

    InvestmentTab* investment = nullptr;
};

ReportBenchApp& AppFor(const char* key, const std::function<void(ReportBenchApp&)>& setUp = {})
{
    return CachedApp<ReportBenchApp>(key, setUp);
}

// "Add to Summary" (cmd(2)) on the entry page with 10 or 250 cases of 361
// flows in the report; the added case is removed again before the next add.
// An add costs the same whatever the number of cases.
void BM_AddToSummaryOf(benchmark::State& state)
{
    const int cases = int(state.range(0));
    ReportBenchApp& app =
        CachedApp<ReportBenchApp>("add" + std::to_string(cases), [cases](ReportBenchApp& app) { app.FillReport(cases); });
    TimeFrames(
        state, app, [&] { app.Report().SetCols(cases + 1); }, [&] { app.buttons->Button(2)->click(); });
}
UI_BENCHMARK(BM_AddToSummaryOf)->Arg(10)->Arg(250);

// "Add to Summary" of a case not in the report yet, with 250 cases of 361
// flows and the report page in front, without (0) and with (1) the IRR check
// rows shown: with them, only the new case is checked, so the two differ by
// one check.
void BM_AddToSummaryWithIrrRows(benchmark::State& state)
{
    const int cases = 250;
    const bool rows = state.range(0) != 0;
    ReportBenchApp& app = CachedApp<ReportBenchApp>("addrows" + std::to_string(rows), [rows](ReportBenchApp& app) {
        app.FillReport(cases);
        app.tabs.tabInvst->setCurrentIndex(1);
        app.investment->Report().Panel().ShowIrrChecks(rows);
    });
    Sheet& entry = app.investment->Entry().EntrySheet();
    static double flow = 2000.0;  // a new case every repetition
    const int checksBefore = app.investment->Report().Panel().IrrCheckCache().ChecksRun();
    TimeFrames(
        state, app,
        [&] {
            app.Report().SetCols(cases + 1);
            entry.SetNumber(2, 1, ++flow);
            app.investment->Entry().TakeRows(1, kFlows);
        },
        [&] { app.buttons->Button(2)->click(); });
    // Cases checked by the add: 1 with the rows shown, 0 without.
    state.counters["checks"] = app.investment->Report().Panel().IrrCheckCache().ChecksRun() - checksBefore;
}
UI_BENCHMARK(BM_AddToSummaryWithIrrRows)->Arg(0)->Arg(1);

// "Show IRR Check Rows" over 255 cases of 361 flows none of which was
// checked before: each turn of the window's events checks cases for about
// 12 ms and leaves the rest to the next turns, so the window never stalls
// for the whole report. The frame timed here runs the first few turns;
// "checks" counts the cases they checked.
void BM_ShowIrrRowsOf255NewCases(benchmark::State& state)
{
    const int cases = 255;
    ReportBenchApp& app = AppFor("showrows", [](ReportBenchApp& app) {
        app.FillReport(cases);
        app.tabs.tabInvst->setCurrentIndex(1);
    });
    ReportGridPanel& panel = app.investment->Report().Panel();
    static int round = 0;
    int checksBefore = 0;
    TimeFrames(
        state, app,
        [&] {
            panel.ShowIrrChecks(false);
            ++round;
            for (int col = 1; col <= cases; ++col)
                app.Report().SetText(ReportRow::FirstFlow + 1, col, QStringLiteral("%1.00").arg(round * 1000 + col));
            checksBefore = panel.IrrCheckCache().ChecksRun();
        },
        [&] { panel.ShowIrrChecks(true); });
    state.counters["checks"] = panel.IrrCheckCache().ChecksRun() - checksBefore;
}
UI_BENCHMARK(BM_ShowIrrRowsOf255NewCases);

// Open of a saved report of 255 cases of 361 flows, the report page in front,
// replacing a report as large whose every cell has been read (its texts are
// strings of their own, all to be freed).
void BM_OpenReportOf255(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("open", [](ReportBenchApp& app) {
        app.FillReport(255);
        SaveGridFile(app.context->dataFolder + QStringLiteral("/Reports/Cases.twg"), app.Report());
        app.tabs.tabInvst->setCurrentIndex(1);
    });
    const QString path = app.context->dataFolder + QStringLiteral("/Reports/Cases.twg");
    QAction* open = app.investment->Report().Panel().openItem;
    const auto replaceWithReadReport = [&] {
        GridModel report;
        if (!LoadGridFile(path, report).ok)
            state.SkipWithError("cannot read the report");
        for (int row = 0; row < report.Rows(); ++row)
            benchmark::DoNotOptimize(report.Cell(row, 0));
        app.Report() = std::move(report);
        app.services.openFileNames.enqueue(path);
    };
    TimeFrames(state, app, replaceWithReadReport, [&] { open->trigger(); });
}
UI_BENCHMARK(BM_OpenReportOf255);

// A key in the discount-rate box (10 % <-> 12 %) with the DCFROR window
// showing the cumulative DCF of 361 flows.
void BM_DcfrorRefreshOf361(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("dcfror", [](ReportBenchApp& app) {
        app.buttons->Button(0)->click();
        app.investment->CashFlowChart()->findChild<QTabWidget*>(QStringLiteral("tabChart"))->setCurrentIndex(1);
    });
    auto* rate = app.investment->Entry().findChild<QLineEdit*>(QStringLiteral("txtDiscRate"));
    QString next;
    TimeFrames(
        state, app, [&] { next = rate->text() == QStringLiteral("12") ? QStringLiteral("10") : QStringLiteral("12"); },
        [&] { rate->setText(next); });
}
UI_BENCHMARK(BM_DcfrorRefreshOf361);

// Taking the 361 flows anew (alternately rows 1-361 and 1-360) with the IRR
// check beside the results: the engine, the result sheets and the check's
// scan for every root, then the repaint.
void BM_IrrCheckOf361(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("irrcheck", [](ReportBenchApp& app) {
        // A maintenance cost every five years gives the flows more sign changes to check.
        for (int row = 61; row <= kFlows; row += 60)
            app.investment->Entry().EntrySheet().SetNumber(row, 1, -12000.0);
    });
    int last = kFlows;
    TimeFrames(
        state, app, [&] { last = last == kFlows ? kFlows - 1 : kFlows; },
        [&] { app.investment->Entry().TakeRows(1, last); });
}
UI_BENCHMARK(BM_IrrCheckOf361);

// The cross-case chart of the NPV row over 255 cases, alternating with the
// IRR row so that every action draws anew.
void BM_CrossCaseChartOf255(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("cross", [](ReportBenchApp& app) { app.FillReport(255); });
    GridView* grid = app.investment->Report().Panel().Grid();
    int row = ReportRow::Irr;
    TimeFrames(
        state, app, [&] { row = row == ReportRow::Npv ? ReportRow::Irr : ReportRow::Npv; },
        [&] { app.investment->ShowCrossCaseChart(grid, row); });
}
UI_BENCHMARK(BM_CrossCaseChartOf255);

// Undo and redo in turn of the largest steps of the report: Delete All of
// 255 cases of 361 flows, and an import that replaced 255 such cases by 255
// others. Each brings back the whole report, the page and the zoom window.
void TimeUndoAndRedo(benchmark::State& state, ReportBenchApp& app, QUndoStack* history)
{
    TimeFrames(state, app, {}, [&] {
        if (history->canUndo())
            history->undo();
        else
            history->redo();
    });
}

void BM_UndoDeleteAllOf255(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("undo delete all", [](ReportBenchApp& app) {
        app.FillReport(255);
        app.investment->Report().History().Reset();
        app.tabs.tabInvst->setCurrentIndex(1);
        app.investment->Report().ZoomReport();
        app.investment->Report().ClearCases();
    });
    TimeUndoAndRedo(state, app, app.investment->Report().History().Stack());
}
UI_BENCHMARK(BM_UndoDeleteAllOf255);

void BM_UndoImportOf255(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("undo import", [](ReportBenchApp& app) {
        app.FillReport(255);
        app.investment->Report().History().Reset();
        app.tabs.tabInvst->setCurrentIndex(1);
        app.investment->Report().ZoomReport();
        // Every case replaced: no column of the report stays as it was.
        app.investment->Report().RecordStep(QStringLiteral("Import"), [&] {
            GridModel& report = app.Report();
            for (int col = 1; col < report.Cols(); ++col) {
                for (int row = ReportRow::FirstFlow; row < report.Rows(); ++row)
                    report.SetText(row, col, QStringLiteral("%L1").arg(500.0 + row * col, 0, 'f', 2));
                report.SetText(ReportRow::Title, col, QStringLiteral("Sheet %1").arg(col));
            }
        });
    });
    TimeUndoAndRedo(state, app, app.investment->Report().History().Stack());
}
UI_BENCHMARK(BM_UndoImportOf255);

// Undo and redo in turn of Clear All on the entry page with 361 flows
// taken: the flows, both rates and every result come back.
void BM_UndoClearAllOf361(benchmark::State& state)
{
    ReportBenchApp& app = AppFor("undo clear all", [](ReportBenchApp& app) {
        app.services.answers.enqueue(DesktopServices::Answer::Yes);
        app.investment->Entry().ClearAll();
    });
    auto* entry = app.investment->Entry().findChild<SheetView*>(QStringLiteral("F1Book(0)"));
    QUndoStack* history = entry->Undo().Stack();
    if (!history->canUndo())
        state.SkipWithError("Clear All left no step");
    TimeUndoAndRedo(state, app, history);
}
UI_BENCHMARK(BM_UndoClearAllOf361);

}  // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, ReleaseCachedApp<ReportBenchApp>);
}
