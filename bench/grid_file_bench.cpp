// Reading a grid file the size of a full summary report: 255 cases of 361
// flows, some hundred thousand cell texts.

#include "common/grid/grid_file.h"
#include "common/grid/grid_model.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 380;
constexpr int kCols = 256;

// Writes the report-sized grid to a file in dir; empty on failure.
QString WriteReportSizedFile(const QTemporaryDir& dir)
{
    GridModel grid(kRows, kCols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            grid.SetText(r, c, QString::number((r + 1) * 1234.5678 + c, 'f', 2));
    }
    grid.SetBackground({1, 1, kRows - 1, kCols - 1}, CellColor::FromRgb(0xf0f0f0));
    const QString path = dir.filePath(QStringLiteral("report.twg"));
    return SaveGridFile(path, grid).ok ? path : QString();
}

// Loading, then reading the first range(0) rows: 30 (a screenful, as an
// open shows it; the texts of other rows are decoded when first read) or
// every row (as a save or a change to the whole report does).
void BM_LoadReportSizedGridFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = WriteReportSizedFile(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const int rowsRead = int(state.range(0));
    GridModel loaded;
    for (auto _ : state) {
        if (!LoadGridFile(path, loaded).ok)
            state.SkipWithError("cannot read the file");
        for (int r = 0; r < rowsRead; ++r)
            benchmark::DoNotOptimize(loaded.Cell(r, 0));
    }
}
BENCHMARK(BM_LoadReportSizedGridFile)->Arg(30)->Arg(kRows)->Unit(benchmark::kMillisecond);

}  // namespace
