// Reading a grid file the size of a full summary report: 255 cases of 361
// flows, some hundred thousand cell texts.

#include "common/grid/grid_file.h"
#include "common/grid/grid_model.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadReportSizedGridFile(benchmark::State& state)
{
    constexpr int rows = 380;
    constexpr int cols = 256;
    GridModel grid(rows, cols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            grid.SetText(r, c, QString::number((r + 1) * 1234.5678 + c, 'f', 2));
    }
    grid.SetBackground({1, 1, rows - 1, cols - 1}, CellColor::FromRgb(0xf0f0f0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.twg"));
    if (!SaveGridFile(path, grid).ok) {
        state.SkipWithError("cannot write the file");
        return;
    }
    GridModel loaded;
    for (auto _ : state) {
        if (!LoadGridFile(path, loaded).ok)
            state.SkipWithError("cannot read the file");
    }
}
BENCHMARK(BM_LoadReportSizedGridFile)->Unit(benchmark::kMillisecond);

}  // namespace
